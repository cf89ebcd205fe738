/*
 * Edits the store's notes on a stack of pages, one per note key, with a text field per language
 * and a row of chips to switch between them. load() copies the record from the gate into loaded_
 * and the fields; draft() lays the fields' texts over loaded_ and serves both save() and the
 * chips' dots. select() merely shows another page, so texts typed elsewhere stay in their fields.
 * Building, loading and drafting walk the same noteKeys() and noteLanguages(), which keeps the
 * field lookups valid.
 */
#include "screens/admin/edit_category_notes_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/admin_texts.h"
#include "screens/admin/store_data_gate.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace {

using Json = nlohmann::ordered_json;

// A code without an entry comes back unchanged. The result serves as the field's label and, in
// brackets, as its placeholder.
QString languageName(const QString& language) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("zh"), QStringLiteral("简体中文 (Simplified Chinese)")},
        {QStringLiteral("zh-Hant"), QStringLiteral("繁體中文 (Traditional Chinese)")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("ja"), QStringLiteral("日本語 (Japanese)")},
        {QStringLiteral("ko"), QStringLiteral("한국어 (Korean)")},
    };
    return names.value(language, language);
}

/// The green dot of a key that holds a note.
QIcon noteDot() {
    // An 8 pixel circle with a 2 pixel margin on either side (2 + 8 + 2 = 12), which leaves room
    // for the smoothed edge. A new pixmap has undefined content, so it is cleared first.
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(ui::Palette::green));
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    return QIcon(dot);
}

} // namespace

// The fields' handlers use gate_, which is created after the pages. No text is set on a field
// before that, and code added here should keep to it.
EditCategoryNotesScreen::EditCategoryNotesScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent)
    , scope_(scope) {
    setObjectName(QStringLiteral("edit_category_notes_screen"));
    const AppLocalizations& l10n = scope_.l10n();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new ui::AppBar(l10n.manageCategoryNotes(), this);
    saveAction_ = bar->addAction(ui::Icon::Check, l10n.save(), QStringLiteral("notes_save"),
                                 [this] { save(); });
    column->addWidget(bar);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 8, 0, 0);
    bodyColumn->setSpacing(8);
    auto* chipScroll = new QScrollArea(body);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* chipRow = new QWidget;
    auto* chips = new QHBoxLayout(chipRow);
    chips->setContentsMargins(12, 0, 12, 0);
    chips->setSpacing(8);
    for (const QString& key : admin::noteKeys()) {
        auto* chip = new QPushButton(keyName(key), chipRow);
        chip->setObjectName(QStringLiteral("notes_chip_") + key);
        ui::StyleRoles::setChip(chip);
        connect(chip, &QPushButton::clicked, this, [this, key] { select(key); });
        chips->addWidget(chip);
        chips_.insert(key, chip);
    }
    chips->addStretch(1);
    chipScroll->setWidget(chipRow);
    // Measured after the chips are in, since the hint depends on them. With the vertical bar
    // switched off, the fixed height keeps the row fully visible: a hint of 32 gives 36.
    chipScroll->setFixedHeight(chipRow->sizeHint().height() + 4);
    bodyColumn->addWidget(chipScroll);

    auto* strip = new QFrame(body);
    ui::StyleRoles::setLook(strip, ui::Look::BoxInfo);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(12, 10, 12, 10);
    auto* info = new QLabel(strip);
    info->setPixmap(ui::Icon::icon(ui::Icon::Info, QColor(ui::Palette::blue)).pixmap(20, 20));
    stripRow->addWidget(info, 0, Qt::AlignTop);
    auto* instruction = new QLabel(l10n.noteInstruction(), strip);
    instruction->setWordWrap(true);
    stripRow->addWidget(instruction, 1);
    // The body has no side margins, so this extra layout insets the strip by 12 pixels.
    auto* stripBox = new QHBoxLayout;
    stripBox->setContentsMargins(12, 0, 12, 0);
    stripBox->addWidget(strip);
    bodyColumn->addLayout(stripBox);

    pages_ = new QStackedWidget(body);
    for (const QString& key : admin::noteKeys()) {
        auto* content = new QWidget;
        auto* fields = new QVBoxLayout(content);
        fields->setContentsMargins(16, 8, 16, 16);
        fields->setSpacing(12);
        auto* heading = new QLabel(keyName(key), content);
        heading->setObjectName(QStringLiteral("notes_heading"));
        heading->setFont(ui::appFont(20, true));
        fields->addWidget(heading);
        for (const QString& language : admin::noteLanguages()) {
            auto* card = new QFrame(content);
            ui::StyleRoles::setCard(card, ui::CardVariant::Outlined);
            auto* cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(12, 10, 12, 12);
            // Key "global" and language "ja" give the name "note_global_ja". Both values go into
            // one arg() call, so a percent sign in the first could not be taken for a placeholder.
            auto* field = new admin::TextField(languageName(language),
                                               QStringLiteral("note_%1_%2").arg(key, language),
                                               2, card);
            field->setPlaceholder(QStringLiteral("(") + languageName(language) + ')');
            // The chips are redrawn on each edit, so the dot appears with the first text and goes
            // when the last is cleared.
            connect(field, &admin::TextField::edited, this, [this] {
                gate_->markEdited();
                refreshChips();
            });
            cardColumn->addWidget(field);
            fields->addWidget(card);
            fields_[key].insert(language, field);
        }
        // Each page has its own save button under the same object name, which is therefore unique
        // just within a page.
        auto* pageSave = ui::StyleRoles::makeButton(l10n.save(), ui::ButtonVariant::Filled,
                                                    ui::ButtonTone::Primary, content);
        pageSave->setIcon(ui::Icon::icon(ui::Icon::Save, QColor(ui::Palette::white)));
        pageSave->setObjectName(QStringLiteral("notes_save_button"));
        pageSave->setMinimumHeight(44);
        connect(pageSave, &QPushButton::clicked, this, [this] { save(); });
        fields->addWidget(pageSave);
        fields->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(content);
        pages_->addWidget(scroll);
        // Files the scroll area, not the content inside it, because that is the widget the stack
        // holds and setCurrentWidget() expects.
        pageOf_.insert(key, scroll);
    }
    bodyColumn->addWidget(pages_, 1);

    gate_ = new admin::StoreDataGate(
        scope_, body,
        admin::StoreDataGate::statusRecord(scope_.socket(), "categoryNotes", Json::object()),
        [this](const Json& notes) { load(notes); }, this);
    gate_->guard(saveAction_);
    // The search starts from one page at a time, as a search from the screen would keep finding
    // the same button.
    for (QWidget* page : pageOf_)
        gate_->guard(page->findChild<QPushButton*>(QStringLiteral("notes_save_button")));
    column->addWidget(gate_, 1);
    // Marks the starting chip and page before a record has arrived. The initial key must be among
    // noteKeys(), or select() returns without choosing anything.
    select(selected_);
    gate_->start();
}

// "global" is not a menu category and has a text of its own.
QString EditCategoryNotesScreen::keyName(const QString& key) const {
    if (key == QLatin1String("global"))
        return scope_.l10n().globalNote();
    return admin::menuCategoryName(key, scope_.l10n(), false);
}

// Overwrites the texts of all the keys shown. A key or language missing from the record yields an
// empty text, so its field is cleared rather than left with old input.
void EditCategoryNotesScreen::load(const Json& notes) {
    loaded_ = admin::readCategoryNotes(notes);
    for (const QString& key : admin::noteKeys()) {
        const admin::LanguageTexts texts = loaded_.notes.value(key);
        for (const QString& language : admin::noteLanguages())
            fields_[key].value(language)->setText(texts.value(language));
    }
    refreshChips();
}

// An unknown key leaves the current choice alone; going on would hand the stack a null page and
// leave no chip marked.
void EditCategoryNotesScreen::select(const QString& key) {
    if (!pageOf_.contains(key))
        return;
    selected_ = key;
    pages_->setCurrentWidget(pageOf_.value(key));
    refreshChips();
}

// Recomputes the chips from the current draft, so one method serves typing, loading and switching,
// and the dots reflect unsaved text too.
void EditCategoryNotesScreen::refreshChips() {
    const admin::CategoryNotesDraft current = draft();
    // Painted on first use and then shared. It cannot be a global, since a pixmap needs the
    // running GUI application.
    static const QIcon dot = noteDot();
    for (auto it = chips_.begin(); it != chips_.end(); ++it) {
        QPushButton* chip = it.value();
        const bool chosen = it.key() == selected_;
        // Set outright, because a click flips a checkable button: a second click on the chosen
        // chip would otherwise leave it unmarked.
        chip->setChecked(chosen);
        QFont font = chip->font();
        // The font is set just when the weight changes, which spares the chips a new layout on
        // each keystroke.
        if (font.bold() != chosen) {
            font.setBold(chosen);
            chip->setFont(font);
        }
        const bool hasNote = admin::hasNoteText(current.notes.value(it.key()));
        chip->setIcon(hasNote ? dot : QIcon());
        chip->setProperty("hasNote", hasNote);
    }
}

// Starts from the loaded notes, and within a key from its loaded texts, so keys and languages
// without a field survive. A note with "zh" and "fr" texts gets "zh" from its field and keeps
// "fr".
admin::CategoryNotesDraft EditCategoryNotesScreen::draft() const {
    admin::CategoryNotesDraft out = loaded_;
    for (const QString& key : admin::noteKeys()) {
        admin::LanguageTexts texts = out.notes.value(key);
        for (const QString& language : admin::noteLanguages())
            texts.insert(language, fields_.value(key).value(language)->text());
        out.notes.insert(key, texts);
    }
    return out;
}

// Returns true once the notes were handed to the socket, false when no record has loaded or the
// connection check fails. The page stays open in either case, and markSaved() is reached on
// success alone.
bool EditCategoryNotesScreen::save() {
    if (!gate_->isLoaded())
        return false;
    const admin::AdminTexts texts = admin::AdminTexts::of(scope_.locale().locale());
    if (!admin::requireConnection(scope_.socket(), this, texts.notConnected))
        return false;
    scope_.socket().updateCategoryNotes(admin::writeCategoryNotes(draft()));
    gate_->markSaved();
    if (ui::SnackBarHost* snack = ui::SnackBarHost::of(this))
        snack->show(scope_.l10n().categoryNotesSaved(), ui::SnackKind::Success);
    return true;
}

} // namespace talvorin
