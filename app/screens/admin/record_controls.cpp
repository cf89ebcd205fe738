/*
 * Builds the widgets that the record editors have in common: a group of language fields, card
 * parts, the scrolling card list and the round add button. The free functions create their widgets
 * under the parent they are given and return the part the caller still has to connect or fill. The
 * list from cardListIn and the button from floatingAddButton are laid out to fit together, the
 * list leaving room at its end for the button.
 */
#include "screens/admin/record_controls.h"

#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_controls.h"
#include "widgets/filled_button.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QScrollArea>

namespace talvorin::admin {

namespace {

/// Keeps a button in the bottom right corner of the widget it watches.
class CornerKeeper : public QObject {
public:
    // Being a child of the button, the keeper is destroyed with it, and Qt then drops the event
    // filter as well.
    CornerKeeper(QWidget* button, QWidget* over)
        : QObject(button)
        , button_(button)
        , over_(over) {
        over->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == over_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        // The event is only observed, so `over_` still handles its own resize and show.
        return false;
    }

private:
    void place() {
        const QSize size = button_->size();
        // The button is a child of `over_`, so these are its coordinates: in a 400 x 600 widget a
        // 56 pixel button goes to (320, 520).
        button_->move(over_->width() - size.width() - 24, over_->height() - size.height() - 24);
        // Siblings created after the button would otherwise cover it.
        button_->raise();
    }

    QWidget* button_;
    QWidget* over_;
};

// The order here is the order on the screen; `fields_` is a hash and has no order of its own.
const QList<QPair<QString, QString>>& fieldLabels() {
    static const QList<QPair<QString, QString>> labels = {
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("zh"), QStringLiteral("简体中文")},
        {QStringLiteral("zh-Hant"), QStringLiteral("繁體中文")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
    };
    return labels;
}

} // namespace

LanguageFields::LanguageFields(const QString& prefix, QWidget* parent)
    : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    int at = 0;
    // The count gives the cell: field 3 goes to row 1, column 1, and field 4 to row 2, column 0.
    for (const auto& [language, label] : fieldLabels()) {
        auto* field = new TextField(label, QString(), 1, this);
        connect(field, &TextField::edited, this, &LanguageFields::edited);
        fields_.insert(language, field);
        // Two per line, Korean alone on the third.
        grid->addWidget(field, at / 2, at % 2, 1, at == 4 ? 1 : 1);
        ++at;
    }
    setPrefix(prefix);
}

void LanguageFields::setPrefix(const QString& prefix) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        it.value()->editor()->setObjectName(prefix + QLatin1Char('_') + it.key());
}

void LanguageFields::setTexts(const LanguageTexts& texts) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        it.value()->setText(texts.value(it.key()));
}

// Languages in `base` that have no field here pass through untouched, so a save does not lose
// them. A cleared field is stored as an empty text, not left out.
LanguageTexts LanguageFields::texts(LanguageTexts base) const {
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        base.insert(it.key(), it.value()->text());
    return base;
}

QToolButton* redIconButton(ui::Icon::Kind icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(ui::Icon::icon(icon, QColor(ui::Palette::red)));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    return button;
}

QToolButton* addCardHeader(QVBoxLayout* column, const QString& title, QWidget* card) {
    auto* header = new QHBoxLayout;
    auto* label = new QLabel(title, card);
    label->setFont(ui::appFont(15, true));
    header->addWidget(label, 1);
    QToolButton* remove = redIconButton(ui::Icon::Delete, card);
    header->addWidget(remove);
    column->addLayout(header);
    return remove;
}

QFrame* cardDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the text colour, so this colours the line itself.
    ui::StyleRoles::setTextColor(line, QColor(ui::Palette::grey300));
    return line;
}

QVBoxLayout* cardListIn(QWidget* body) {
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    // The bottom margin lets the last card scroll clear of the add button: 56 for the button, 24
    // for its gap to the edge and 8 to spare.
    cards->setContentsMargins(16, 16, 16, 88);
    cards->setSpacing(12);
    // Keeps a short list at the top. CardColumn inserts each card at an index equal to its card
    // count, which stays in front of this stretch.
    cards->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    return cards;
}

QAbstractButton* floatingAddButton(QWidget* over, const QString& objectName) {
    auto* button = new FilledButton(over);
    button->setObjectName(objectName);
    button->set(QString(), ui::Icon::Add, QColor(ui::Palette::blue), QColor(ui::Palette::white),
                15, true);
    button->setRound(true);
    button->setFixedSize(56, 56);
    button->setCursor(Qt::PointingHandCursor);
    // Created after setFixedSize, because the keeper places the button at once from its current
    // size.
    new CornerKeeper(button, over);
    return button;
}

} // namespace talvorin::admin
