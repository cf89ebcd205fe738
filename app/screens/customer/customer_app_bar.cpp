/*
 * Lays out the top bar of the customer screen and turns clicks on it into signals. The widgets are
 * built once in the constructor; after that setModel() changes only their texts, styles,
 * visibility and places. The table chip and the press area sit in no layout here: placeTitleArea()
 * computes their geometry from where the leading area and the actions currently stand. It
 * therefore has to run after those two have been laid out, which event(), resizeEvent() and the
 * end of setModel() take care of.
 */
#include "screens/customer/customer_app_bar.h"

#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/theme.h"
#include "widgets/count_badge.h"
#include "widgets/language_menu.h"
#include "widgets/long_press_area.h"
#include "widgets/text_chip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

constexpr int kLeadingWidth = 160;
// Free space kept on each side of the title area; placeTitleArea() lets the press area reach half
// of it.
constexpr int kTitleSpacing = 16;

// Builds one square bar button. The fixed 48-pixel size matters beyond looks: setModel() places
// the history badge from the button's width.
QToolButton* iconButton(QWidget* parent, ui::Icon::Kind icon, const QString& objectName) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(ui::Icon::icon(icon, QColor(Palette::white)));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(48, 48);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Everything that depends on the Model starts hidden (open-now chip, table chip, service bell,
// staff tools), so nothing conditional shows before the first setModel().
CustomerAppBar::CustomerAppBar(QWidget* parent)
    : ui::AppBar(QString(), parent) {
    setLeading(Leading::None);

    leading_ = new QWidget;
    leading_->setObjectName(QStringLiteral("app_bar_leading"));
    leading_->setFixedSize(kLeadingWidth, barHeight);
    auto* leadingRow = new QHBoxLayout(leading_);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(2);
    auto* menu = iconButton(leading_, ui::Icon::Menu, QStringLiteral("drawer_menu_button"));
    openNow_ = new TextChip(leading_);
    openNow_->setObjectName(QStringLiteral("openNowChip"));
    openNow_->setCursor(Qt::PointingHandCursor);
    openNow_->hide();
    leadingRow->addWidget(menu);
    leadingRow->addWidget(openNow_, 1);
    leadingRow->addStretch(0);
    setLeadingWidget(leading_);
    connect(menu, &QToolButton::clicked, this, &CustomerAppBar::menuClicked);
    connect(openNow_, &QAbstractButton::clicked, this, &CustomerAppBar::openNowClicked);

    chip_ = new TextChip(this);
    chip_->setObjectName(QStringLiteral("app_bar_table_chip"));
    // The chip is display only: mouse events pass through it, so it cannot swallow the long press
    // meant for the title area.
    chip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    chip_->hide();
    press_ = new LongPressArea(this);
    press_->setObjectName(QStringLiteral("app_bar_title_press_area"));
    connect(press_, &LongPressArea::longPressed, this, &CustomerAppBar::titleLongPressed);

    actions_ = new QWidget;
    actions_->setObjectName(QStringLiteral("app_bar_actions"));
    auto* row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    callService_ =
        iconButton(actions_, ui::Icon::ServiceBell, QStringLiteral("call_service_button"));
    callService_->hide();
    history_ = iconButton(actions_, ui::Icon::History, QStringLiteral("orderHistoryButton"));
    // A child of the button rather than an item of the row, so the badge lies over the icon, takes
    // no width and moves along with the button.
    badge_ = new CountBadge(history_);
    badge_->setObjectName(QStringLiteral("history_badge"));
    // One container for both staff buttons, so a single visibility switch covers them. The add
    // button has its own flag on top and shows only when staffTools and canAddMenuItem are both
    // true.
    staffTools_ = new QWidget(actions_);
    staffTools_->setObjectName(QStringLiteral("staffTools"));
    auto* staffRow = new QHBoxLayout(staffTools_);
    staffRow->setContentsMargins(0, 0, 0, 0);
    staffRow->setSpacing(0);
    pdf_ = iconButton(staffTools_, ui::Icon::Pdf, QStringLiteral("staff_pdf_button"));
    addItem_ = iconButton(staffTools_, ui::Icon::Add, QStringLiteral("staff_add_menu_item_button"));
    staffRow->addWidget(pdf_);
    staffRow->addWidget(addItem_);
    staffTools_->hide();
    language_ = iconButton(actions_, ui::Icon::Language, QStringLiteral("language_menu_button"));
    languageMenu_ = new LanguageMenu(language_);
    languageMenu_->setObjectName(QStringLiteral("languageMenu"));
    connect(languageMenu_, &LanguageMenu::languageChosen, this, &CustomerAppBar::languageChosen);
    row->addWidget(callService_);
    row->addWidget(history_);
    row->addWidget(staffTools_);
    row->addWidget(language_);
    addTrailingWidget(actions_);

    connect(callService_, &QToolButton::clicked, this, &CustomerAppBar::callServiceClicked);
    connect(history_, &QToolButton::clicked, this, &CustomerAppBar::historyClicked);
    connect(pdf_, &QToolButton::clicked, this, &CustomerAppBar::exportPdfClicked);
    connect(addItem_, &QToolButton::clicked, this, &CustomerAppBar::addMenuItemClicked);
}

void CustomerAppBar::setModel(const Model& m) {
    // Comparing alone is not enough: a first Model equal to the default-constructed model_ would
    // be skipped and its state never applied, so applied_ forces the first one through.
    if (applied_ && m == model_)
        return;
    const bool first = !applied_;
    applied_ = true;
    // Keeps the old flags for the comparison at the end, as the next line overwrites them.
    const Model before = model_;
    model_ = m;

    openNow_->setVisible(m.openNow);
    openNow_->set(m.openNowText,
                  TextChip::Style{QColor(Palette::white), QColor(Palette::green900), std::nullopt,
                                  QColor(Palette::green), 13, true, 30, 15});

    if (m.title.kind == AppBarTitle::Kind::TableChip) {
        // Text and chip share the same area, so each branch clears or hides the other one.
        setTitle(QString());
        TextChip::Style style;
        style.background = QColor(m.title.linked ? Palette::teal : Palette::amber);
        style.foreground = m.title.linked ? QColor(Palette::white) : QColor(Palette::brown900);
        style.icon = m.title.linked ? ui::Icon::Link : ui::Icon::Table;
        style.pixelSize = 16;
        style.height = 34;
        style.radius = 17;
        chip_->set(m.title.text, style);
        chip_->show();
    } else {
        chip_->hide();
        setTitle(m.title.text);
    }
    titleLabel()->setToolTip(m.title.text);

    callService_->setVisible(m.hasTable);
    callService_->setToolTip(m.callServiceLabel);
    history_->setToolTip(m.historyTooltip);
    badge_->setCount(m.historyCount);
    // Done after setCount(), so the current badge width is used. With a 48-pixel button and an
    // 18-pixel badge, x is 48 - 18 - 2 = 28, leaving 2 pixels to the right edge.
    badge_->move(history_->width() - badge_->width() - 2, 2);
    staffTools_->setVisible(m.staffTools);
    addItem_->setVisible(m.canAddMenuItem);
    pdf_->setToolTip(m.exportMenuPdf);
    addItem_->setToolTip(m.addItem);
    language_->setToolTip(m.language);

    // Only these three flags show or hide action buttons. The open-now chip is left out because
    // the leading area has a fixed width and never shifts the title.
    if (first || before.hasTable != m.hasTable || before.staffTools != m.staffTools ||
        before.canAddMenuItem != m.canAddMenuItem) {
        // The actions' width changed: lay the bar out again now, so the
        // title does not wait for the next turn of the event loop.
        actions_->adjustSize();
        // sendEvent() delivers at once, and event() calls placeTitleArea() after the base class
        // has handled the request, so this branch needs no call of its own.
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
    } else {
        // The neighbours have not moved, but a new chip text can change the chip's width.
        placeTitleArea();
    }
}

bool CustomerAppBar::event(QEvent* event) {
    // The base class goes first, since placeTitleArea() reads geometry that this handling may
    // change.
    const bool handled = ui::AppBar::event(event);
    if (event->type() == QEvent::LayoutRequest)
        placeTitleArea();
    return handled;
}

void CustomerAppBar::resizeEvent(QResizeEvent* event) {
    ui::AppBar::resizeEvent(event);
    placeTitleArea();
}

// Example: leading area 0 to 159, actions from 640, bar 800 wide. Then left is 176, right is 624
// and room is 448; the press area starts at 168 and is 464 wide, ending 8 pixels short of the
// actions. The + 1 is there because QRect::right() is the last pixel inside the rectangle.
void CustomerAppBar::placeTitleArea() {
    const int left = leading_->geometry().right() + 1 + kTitleSpacing;
    const int right = actions_->isVisible() ? actions_->geometry().left() - kTitleSpacing
                                            : width() - kTitleSpacing;
    const int room = std::max(0, right - left);
    press_->setGeometry(left - kTitleSpacing / 2, 0, room + kTitleSpacing, height());
    // isVisibleTo() is true for a chip that is not hidden itself even while the window is not on
    // screen yet, so the chip is already placed before the first show.
    if (chip_->isVisibleTo(this)) {
        const int chipWidth = std::min(chip_->sizeHint().width(), room);
        // Centres the chip in the whole bar and shifts it only when a neighbour is in the way: bar
        // 800, left 176, right 464 and a 280-pixel chip give a centred x of 260, clamped to 184.
        // The inner max matters when right is less than left, as std::clamp needs its lower bound
        // not to exceed the upper.
        const int x =
            std::clamp((width() - chipWidth) / 2, left, std::max(left, right - chipWidth));
        chip_->setGeometry(x, (height() - chip_->height()) / 2, chipWidth, chip_->height());
    }
    // Keeps the press area above the chip and the title text, so a press anywhere in the area
    // reaches it.
    press_->raise();
}

} // namespace talvorin
