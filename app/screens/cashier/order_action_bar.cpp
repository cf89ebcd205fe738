/*
 * Arranges three print buttons and a status button in one row or two and turns taps into signals
 * for the owner. set() fills the buttons for an order and picks colours and icon from the status
 * element; place() then computes the geometry by hand, without a QLayout. The width and the
 * compact flag decide the number of rows through actionBarInOneRow(), which the height
 * calculation, the resize handling and the placing share, so the reported height and the rows on
 * screen agree.
 */
#include "screens/cashier/order_action_bar.h"

#include "generated/app_localizations.h"
#include "platform/ui/palette.h"
#include "screens/cashier/cashier_controls.h"

#include <QResizeEvent>

namespace talvorin::cashier {

namespace {

// Two rows need 34 + 6 + 36 = 76 pixels, or 34 + 5 + 36 = 75 when compact; one row needs only the
// status height of 36.
constexpr int kPrintHeight = 34;
constexpr int kStatusHeight = 36;
constexpr int kRowGap = 6;
constexpr int kCompactGap = 4;
constexpr int kCompactRowGap = 5;

ActionLook outlined(QRgb color) {
    return {QColor(Qt::transparent), QColor(color), QColor(color)};
}

ActionLook statusLook(const StatusElement& status) {
    namespace P = ui::Palette;
    QRgb tone = P::teal;
    switch (status.look) {
    case StatusElement::Look::teal:
        tone = P::teal;
        break;
    case StatusElement::Look::blue:
        tone = P::blue;
        break;
    case StatusElement::Look::orange:
        tone = P::orange800;
        break;
    case StatusElement::Look::green:
        tone = P::green700;
        break;
    }
    // The settled label is a state and not a button, so it gets a faint tint of the tone instead
    // of a solid fill.
    if (status.kind == StatusElement::Kind::settledLabel)
        return {ui::translucent(tone, 28), QColor(tone), QColor(tone)};
    return {QColor(tone), QColor(P::white), QColor()};
}

ui::Icon::Kind statusIcon(const StatusElement& status) {
    // The kind wins over the look: completeArchive has its own icon in whatever colour.
    if (status.kind == StatusElement::Kind::completeArchive)
        return ui::Icon::DoneAll;
    switch (status.look) {
    case StatusElement::Look::teal:
        return ui::Icon::Hourglass;
    case StatusElement::Look::blue:
        return ui::Icon::Restaurant;
    case StatusElement::Look::orange:
        return ui::Icon::Bell;
    case StatusElement::Look::green:
        break;
    }
    return ui::Icon::Check;
}

} // namespace

OrderActionBar::OrderActionBar(QWidget* parent)
    : QWidget(parent) {
    // The height follows the width (one row or two); a fixed vertical policy
    // would pin it to the one-row height.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Caps the bar at its tallest form, 76 pixels, so a parent layout with room to spare does not
    // stretch it.
    setMaximumHeight(kPrintHeight + kRowGap + kStatusHeight);
    quickJa_ = new ActionButton(this);
    receipt_ = new ActionButton(this);
    kitchen_ = new ActionButton(this);
    status_ = new ActionButton(this);
    for (ActionButton* b : {quickJa_, receipt_, kitchen_})
        b->setPreferredHeight(kPrintHeight);
    status_->setPreferredHeight(kStatusHeight);
    status_->setPixelSize(14);
    connect(quickJa_, &ActionButton::clicked, this, &OrderActionBar::quickPrintJapanese);
    connect(receipt_, &ActionButton::clicked, this, &OrderActionBar::printReceipt);
    connect(kitchen_, &ActionButton::clicked, this, &OrderActionBar::printKitchen);
    connect(status_, &ActionButton::clicked, this, &OrderActionBar::statusTapped);
}

void OrderActionBar::set(const QString& orderId, const StatusElement& status,
                         const AppLocalizations& l10n, bool compact) {
    namespace P = ui::Palette;
    quickJa_->setObjectName(QStringLiteral("cashier_quick_ja_") + orderId);
    receipt_->setObjectName(QStringLiteral("cashier_print_receipt_") + orderId);
    kitchen_->setObjectName(QStringLiteral("cashier_print_kitchen_") + orderId);
    status_->setObjectName(QStringLiteral("cashier_status_") + orderId);
    quickJa_->set(l10n.quickPrintReceiptJa(), ui::Icon::Bolt, outlined(P::lightBlue));
    quickJa_->setToolTip(l10n.quickPrintReceiptJaTooltip());
    receipt_->set(l10n.printReceipt(), ui::Icon::History, outlined(P::blue700));
    kitchen_->set(l10n.printKitchen(), ui::Icon::Restaurant, outlined(P::blue700));
    status_->set(status.text, statusIcon(status), statusLook(status));
    status_->setTappable(status.kind != StatusElement::Kind::settledLabel);
    // heightForWidth() depends on the compact flag, so the parent layout must ask again when it
    // flips.
    if (compact_ != compact) {
        compact_ = compact;
        updateGeometry();
    }
    // New texts or a flipped flag need not bring a resize, so the buttons are placed here as well.
    place();
}

bool OrderActionBar::inOneRow() const {
    return actionBarInOneRow(width(), compact_);
}

int OrderActionBar::heightForWidth(int width) const {
    if (actionBarInOneRow(width, compact_))
        return kStatusHeight;
    return kPrintHeight + (compact_ ? kCompactRowGap : kRowGap) + kStatusHeight;
}

QSize OrderActionBar::sizeHint() const {
    return {kActionBarOneRowWidth, heightForWidth(kActionBarOneRowWidth)};
}

QSize OrderActionBar::minimumSizeHint() const {
    return {120, heightForWidth(kActionBarOneRowWidth)};
}

void OrderActionBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a change between one row and two alters the wanted height, so other resizes skip the
    // relayout request. width() already holds the new size here, which is why the old width is
    // tested separately.
    if (event->oldSize().width() != event->size().width() &&
        actionBarInOneRow(event->oldSize().width(), compact_) != inOneRow())
        updateGeometry();
    place();
}

void OrderActionBar::place() {
    const int w = width();
    if (inOneRow()) {
        // Three gaps part four buttons. At a width of 500, (500 - 18) / 4 gives 120, the buttons
        // start at 0, 126, 252 and 378, and the status element ends up 122 wide.
        const int part = (w - 3 * kRowGap) / 4;
        int x = 0;
        for (ActionButton* b : {quickJa_, receipt_, kitchen_, status_}) {
            const int top = (kStatusHeight - b->height()) / 2;
            b->setGeometry(x, top, part, b->height());
            x += part + kRowGap;
        }
        // The last part takes what rounding left over.
        status_->setGeometry(status_->x(), 0, w - status_->x(), kStatusHeight);
        return;
    }
    const int gap = compact_ ? kCompactGap : kRowGap;
    const int part = (w - 2 * gap) / 3;
    int x = 0;
    for (ActionButton* b : {quickJa_, receipt_, kitchen_}) {
        // The kitchen button runs to the right edge and absorbs the rounding: at a width of 400
        // without compact the parts are 129, 129 and 130.
        b->setGeometry(x, 0, b == kitchen_ ? w - x : part, kPrintHeight);
        x += part + gap;
    }
    status_->setGeometry(0, kPrintHeight + (compact_ ? kCompactRowGap : kRowGap), w,
                         kStatusHeight);
}

} // namespace talvorin::cashier
