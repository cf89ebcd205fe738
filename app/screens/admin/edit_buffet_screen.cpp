/*
 * Edits the store's buffet record on two tabs, a searchable checklist of dishes and a page with
 * the switch and the texts by language. The gate hands a record to load(), which fills loaded_,
 * chosen_ and the widgets; user changes pass through edited() to the gate, and draft() lays the
 * widgets' state over loaded_ for save(). Socket changes, typing in the search and single ticks
 * ask refresh_ for a pass, while load() and the select-all button run refreshNow() at once. The
 * choice lives in chosen_, not in the check boxes, so rows can be hidden or deleted without
 * changing it.
 */
#include "screens/admin/edit_buffet_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/coalesced_call.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/icon.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/switch_button.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/admin_texts.h"
#include "screens/admin/store_data_gate.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace {

using Json = nlohmann::ordered_json;

const QString kSelectAll = QStringLiteral("全选");
const QString kSelectNone = QStringLiteral("全不选");

// A code without an entry comes back as it stands, so a language added to buffetLanguages() still
// gets a heading, if a bare one.
QString languageHeading(const QString& language) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("ja"), QStringLiteral("日本語 (Japanese)")},
        {QStringLiteral("zh-Hant"), QStringLiteral("繁體中文 (Traditional Chinese)")},
        {QStringLiteral("zh"), QStringLiteral("简体中文 (Simplified Chinese)")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("ko"), QStringLiteral("한국어 (Korean)")},
    };
    return names.value(language, language);
}

// The scroll area takes ownership of content. Being resizable, it stretches content to the
// viewport, which the stretches and word-wrapped labels inside rely on. The parent may be null
// when the caller places the result in a container itself, as the constructor does with the rules
// tab.
QScrollArea* scrollOf(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

// The order matters: refresh_ exists before the widgets whose handlers call it, both tabs are
// built before the gate that feeds load(), and the gate starts last, when the widgets load()
// writes to are in place.
EditBuffetScreen::EditBuffetScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent)
    , scope_(scope) {
    setObjectName(QStringLiteral("edit_buffet_screen"));
    refresh_ = new CoalescedCall([this] { refreshNow(); }, this);
    const AppLocalizations& l10n = scope_.l10n();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new ui::AppBar(l10n.manageBuffet(), this);
    saveAction_ = bar->addAction(ui::Icon::Save, l10n.save(), QStringLiteral("buffet_save"),
                                 [this] { save(); });
    column->addWidget(bar);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    auto* strip = new QFrame(body);
    // A child widget does not paint its palette's window colour by itself; without this the blue
    // set below would not show.
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, QColor(ui::Palette::blue));
    strip->setPalette(stripPalette);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabBar(strip);
    tabs_->setObjectName(QStringLiteral("buffet_tabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(true);
    ui::StyleRoles::setLook(tabs_, ui::Look::TabsOnAppBar);
    const QColor white(ui::Palette::white);
    // The text stays empty here because refreshNow() writes it together with the number of chosen
    // dishes.
    tabs_->addTab(ui::Icon::icon(ui::Icon::Checklist, white), QString());
    tabs_->addTab(ui::Icon::icon(ui::Icon::PendingActions, white), l10n.buffetRules());
    stripRow->addWidget(tabs_, 1);
    bodyColumn->addWidget(strip);
    pages_ = new QStackedWidget(body);
    // The pages must be added in the order of the tabs: the tab index goes straight to the stack
    // as the page index.
    pages_->addWidget(buildItemsTab());
    pages_->addWidget(buildRulesTab());
    bodyColumn->addWidget(pages_, 1);
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

    gate_ = new admin::StoreDataGate(
        scope_, body,
        admin::StoreDataGate::statusRecord(scope_.socket(), "buffet", Json::object()),
        [this](const Json& buffet) { load(buffet); }, this);
    gate_->guard(saveAction_);
    column->addWidget(gate_, 1);

    // A burst of socket changes is folded into one pass. The page is the context object, so the
    // connection ends with it.
    connect(&scope_.socket(), &SocketService::changed, this, [this] { refresh_->request(); });
    gate_->start();
    // This first pass runs directly and gives the first tab its caption, which was left blank
    // above.
    refreshNow();
}

// Lays the search row over a scrolling list. No dish rows are made here: refreshNow() creates them
// when a dish is first shown and puts them in front of the empty label and the stretch.
QWidget* EditBuffetScreen::buildItemsTab() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    search_ = new QLineEdit(page);
    search_->setObjectName(QStringLiteral("buffet_search"));
    search_->setPlaceholderText(QStringLiteral("搜索菜品 (ID或名称)..."));
    search_->addAction(ui::Icon::icon(ui::Icon::Search, QColor(ui::Palette::grey700)),
                       QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    // The handler drops the new text, as refreshNow() reads the search field itself when the pass
    // runs.
    connect(search_, &QLineEdit::textChanged, this, [this] { refresh_->request(); });
    top->addWidget(search_, 1);
    toggleAll_ = ui::StyleRoles::makeButton(kSelectAll, ui::ButtonVariant::Outlined,
                                            ui::ButtonTone::Primary, page);
    toggleAll_->setObjectName(QStringLiteral("buffet_toggle_all"));
    // The toggle works on the whole menu, not on the rows a search has left visible. The pass runs
    // at once, so ticks, count and caption change with the click.
    connect(toggleAll_, &QPushButton::clicked, this, [this] {
        chosen_ = admin::toggledBuffetChoice(chosen_, scope_.socket().menu());
        edited();
        refreshNow();
    });
    top->addWidget(toggleAll_);
    column->addLayout(top);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("buffet_item_list"));
    rowList_ = new QVBoxLayout(list);
    rowList_->setContentsMargins(0, 0, 0, 16);
    rowList_->setSpacing(0);
    empty_ = new QLabel(QStringLiteral("未找到符合条件的菜品"), list);
    empty_->setObjectName(QStringLiteral("buffet_empty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(120);
    ui::StyleRoles::setTextColor(empty_, QColor(ui::Palette::grey600));
    // Rows are later inserted at index 0 and up, which pushes this label and the stretch behind
    // them.
    rowList_->addWidget(empty_);
    rowList_->addStretch(1);
    column->addWidget(scrollOf(list, page), 1);
    return page;
}

// Builds the switch card and one card per language, and files the fields by language code. load()
// and draft() look them up with the same buffetLanguages() and use the pointers unchecked, so a
// language missing from these hashes would mean a null dereference there.
QWidget* EditBuffetScreen::buildRulesTab() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(12);

    auto* switchCard = new QFrame(content);
    ui::StyleRoles::setCard(switchCard, ui::CardVariant::Outlined);
    auto* switchRow = new QHBoxLayout(switchCard);
    switchRow->setContentsMargins(16, 12, 16, 12);
    auto* switchTexts = new QVBoxLayout;
    auto* switchTitle = new QLabel(QStringLiteral("启用自助餐模式 (All-You-Can-Eat & Drink)"),
                                   switchCard);
    switchTitle->setFont(ui::appFont(15, true));
    switchTitle->setWordWrap(true);
    auto* switchHint = new QLabel(
        QStringLiteral("开启后可在导出 PDF 菜单时生成专属紧凑版自助餐画册/清单"), switchCard);
    switchHint->setWordWrap(true);
    ui::StyleRoles::setTextStyle(switchHint, QStringLiteral("caption"));
    switchTexts->addWidget(switchTitle);
    switchTexts->addWidget(switchHint);
    switchRow->addLayout(switchTexts, 1);
    enabled_ = new ui::SwitchButton(switchCard);
    enabled_->setObjectName(QStringLiteral("buffet_enabled"));
    // On until load() applies a record.
    enabled_->setChecked(true);
    // Uses clicked, not toggled, because setChecked() in load() emits the latter; filling the page
    // from the store must not count as an edit.
    connect(enabled_, &QAbstractButton::clicked, this, [this] { edited(); });
    switchRow->addWidget(enabled_);
    column->addWidget(switchCard);

    for (const QString& language : admin::buffetLanguages()) {
        auto* card = new QFrame(content);
        ui::StyleRoles::setCard(card, ui::CardVariant::Outlined);
        auto* fields = new QVBoxLayout(card);
        fields->setContentsMargins(16, 12, 16, 16);
        fields->setSpacing(8);
        fields->addWidget(admin::sectionTitle(languageHeading(language), card));
        auto* line = new QFrame(card);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        fields->addWidget(line);
        auto* title = new admin::TextField(QStringLiteral("自助餐主标题 (Buffet Title)"),
                                           QStringLiteral("buffet_title_") + language, 1, card);
        auto* subtitle =
            new admin::TextField(QStringLiteral("副标题 / 简要亮点 (Subtitle)"),
                                 QStringLiteral("buffet_subtitle_") + language, 1, card);
        auto* rules = new admin::TextField(
            QStringLiteral("用餐规则 / 时间限制 / 注意事项 (Rules & Notice)"),
            QStringLiteral("buffet_rules_") + language, 3, card);
        for (admin::TextField* field : {title, subtitle, rules}) {
            connect(field, &admin::TextField::edited, this, [this] { edited(); });
            fields->addWidget(field);
        }
        titles_.insert(language, title);
        subtitles_.insert(language, subtitle);
        rules_.insert(language, rules);
        column->addWidget(card);
    }
    column->addStretch(1);
    return scrollOf(content, nullptr);
}

// Tells the gate that the page holds input of its own. The switch, the text fields, single ticks
// and select-all all end here; load() makes no call to it.
void EditBuffetScreen::edited() {
    gate_->markEdited();
}

// Replaces the whole state of the page, typed texts and ticks included, so it relies on the gate
// to call it at the right moment. The record is kept in loaded_ as the base for draft().
void EditBuffetScreen::load(const Json& buffet) {
    loaded_ = admin::readBuffet(buffet);
    // A copy, so ticking changes chosen_ and leaves loaded_ as it was read.
    chosen_ = loaded_.itemIds;
    enabled_->setChecked(loaded_.enabled);
    for (const QString& language : admin::buffetLanguages()) {
        titles_.value(language)->setText(loaded_.title.value(language));
        subtitles_.value(language)->setText(loaded_.subtitle.value(language));
        rules_.value(language)->setText(loaded_.rules.value(language));
    }
    // The ticks, the count and the toggle's caption are drawn from chosen_ and need a pass to
    // follow it.
    refreshNow();
}

// Starts from loaded_ rather than from an empty draft, so whatever the record holds beyond the
// switch, the ids and the listed languages is carried through a save.
admin::BuffetDraft EditBuffetScreen::draft() const {
    admin::BuffetDraft out = loaded_;
    out.enabled = enabled_->isChecked();
    out.itemIds = chosen_;
    for (const QString& language : admin::buffetLanguages()) {
        out.title.insert(language, titles_.value(language)->text());
        out.subtitle.insert(language, subtitles_.value(language)->text());
        out.rules.insert(language, rules_.value(language)->text());
    }
    return out;
}

void EditBuffetScreen::setChosen(const QString& id, bool chosen) {
    // Ids keep the order in which they were ticked and are not added twice. From 3, 7, ticking 5
    // gives 3, 7, 5; unticking 3 then leaves 7, 5.
    if (chosen && !chosen_.contains(id))
        chosen_.append(id);
    else if (!chosen)
        chosen_.removeAll(id);
    edited();
    // The check box already shows its new state; the count and the toggle's caption can wait for
    // the coalesced pass.
    refresh_->request();
}

QString EditBuffetScreen::categoryName(const QString& category) const {
    return admin::menuCategoryName(category, scope_.l10n(), true);
}

// Brings the rows in line with the filtered menu: reuses or creates a row per dish id, moves it
// into place, then hides or deletes the rest. It reads chosen_ but does not change it, so it can
// run at any time once the tabs are built.
void EditBuffetScreen::refreshNow() {
    const AppLocalizations& l10n = scope_.l10n();
    const QList<MenuItem>& menu = scope_.socket().menu();
    // Counts the chosen ids whether or not they are on the menu: 3, 7 and 99 chosen with 99 gone
    // from the menu still gives "(3)".
    tabs_->setTabText(0, l10n.selectBuffetItems() + QStringLiteral(" (") +
                             QString::number(chosen_.size()) + QLatin1Char(')'));
    toggleAll_->setText(admin::allMenuItemsChosen(chosen_, menu) ? kSelectNone : kSelectAll);

    const QList<MenuItem> shown = admin::filterBuffetMenu(menu, search_->text());
    const AppLocale& locale = scope_.locale().locale();
    QSet<QString> present;
    int position = 0;
    for (const MenuItem& item : shown) {
        present.insert(item.id);
        QWidget* row = rows_.value(item.id);
        QCheckBox* check = checks_.value(item.id);
        if (!row) {
            // Built once per dish id. Name, category and tick may change later, so they are set
            // further down on each pass, for new and reused rows alike.
            row = new QFrame(rowList_->parentWidget());
            row->setObjectName(QStringLiteral("buffet_row_") + item.id);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(4, 6, 4, 6);
            line->setSpacing(10);
            check = new QCheckBox(row);
            check->setObjectName(QStringLiteral("buffet_check_") + item.id);
            // Copied for the handler, which outlives this pass and the item reference.
            const QString id = item.id;
            // Again clicked: the setChecked() below runs on each pass and would otherwise call
            // setChosen() and mark the page as edited.
            connect(check, &QCheckBox::clicked, this,
                    [this, id](bool on) { setChosen(id, on); });
            line->addWidget(check);
            auto* badge = new QLabel(QStringLiteral("#") + item.id, row);
            badge->setObjectName(QStringLiteral("buffet_id"));
            ui::StyleRoles::setLook(badge, ui::Look::TagGrey);
            line->addWidget(badge);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            auto* name = new QLabel(row);
            name->setObjectName(QStringLiteral("buffet_name"));
            name->setFont(ui::appFont(15));
            auto* category = new QLabel(row);
            category->setObjectName(QStringLiteral("buffet_category"));
            ui::StyleRoles::setTextLook(category, QColor(ui::Palette::grey600), ui::appFont(12));
            texts->addWidget(name);
            texts->addWidget(category);
            line->addLayout(texts, 1);
            rows_.insert(item.id, row);
            checks_.insert(item.id, check);
        }
        // The name in the UI's language alone: Traditional Chinese shows the
        // "zh" name.
        row->findChild<QLabel*>(QStringLiteral("buffet_name"))
            ->setText(item.getName(locale.languageCode));
        row->findChild<QLabel*>(QStringLiteral("buffet_category"))
            ->setText(categoryName(item.category));
        check->setChecked(chosen_.contains(item.id));
        // Moves a row only when it is out of place; a new one has index -1 and is inserted. With
        // rows A, B, C and a search leaving B, C: B goes from 1 to 0, giving B, A, C, then C from
        // 2 to 1, giving B, C, A, and A is hidden below.
        if (rowList_->indexOf(row) != position) {
            rowList_->removeWidget(row);
            rowList_->insertWidget(position, row);
        }
        row->show();
        ++position;
    }
    // erase() returns the next iterator, so the loop steps forward by hand in the branches that
    // keep a row.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        // A dish the search hides keeps its row; one gone from the menu loses it.
        bool onMenu = false;
        for (const MenuItem& item : menu)
            onMenu = onMenu || item.id == it.key();
        if (onMenu) {
            it.value()->hide();
            ++it;
        } else {
            // deleteLater() acts once control is back in the event loop, so the row is hidden at
            // once. Its check box dies with it, hence the entry in checks_ goes too. If the dish
            // returns, a new row takes its tick from chosen_.
            it.value()->hide();
            it.value()->deleteLater();
            checks_.remove(it.key());
            it = rows_.erase(it);
        }
    }
    // Covers an empty menu as well as a search without a hit.
    empty_->setVisible(shown.isEmpty());
}

// Before a record has loaded, the draft would hold just the page's starting values, so nothing is
// sent then.
void EditBuffetScreen::save() {
    if (!gate_->isLoaded())
        return;
    const admin::AdminTexts texts = admin::AdminTexts::of(scope_.locale().locale());
    // Leaving here skips markSaved(), so the page stays marked as edited and open.
    if (!admin::requireConnection(scope_.socket(), this, texts.notConnected))
        return;
    scope_.socket().updateBuffetConfig(admin::writeBuffet(draft()));
    gate_->markSaved();
    // The host is looked up while the page is still in its stack; closing comes last, and nothing
    // touches the page afterwards.
    if (ui::SnackBarHost* snack = ui::SnackBarHost::of(this))
        snack->show(scope_.l10n().buffetSaved(), ui::SnackKind::Success);
    ui::PageStack::popFrom(this);
}

} // namespace talvorin
