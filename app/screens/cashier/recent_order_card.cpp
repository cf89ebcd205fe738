/*
 * Builds the widgets of one recent order from top to bottom: header chips, contact line, grouped
 * dishes, then total and action buttons. The constructor runs the build steps once, and the
 * context is read only while they run; a locked order skips the edit, add and delete buttons.
 * Button clicks go through trigger(), which emits one signal with the action, the order id and a
 * row index. Later resizes merely turn the header and footer between a row and a column, using the
 * layout pointers stored during the build.
 */
#include "screens/cashier/recent_order_card.h"

#include "generated/app_localizations.h"
#include "models/money.h"
#include "models/order_display.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "screens/cashier/cashier_card_rules.h"
#include "screens/cashier/cashier_texts.h"
#include "widgets/flow_layout.h"
#include "widgets/text_chip.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

namespace talvorin::cashier {

namespace P = ui::Palette;

namespace {

constexpr int kPadding = 14;
// Both limits are compared with the width of the whole card in resizeEvent(), not with the width
// of the header or footer itself. At 600 pixels the header is still one row while the footer is
// already stacked.
constexpr int kWideHeader = 580;
constexpr int kWideFooter = 620;

// Makes a coloured label that takes neither focus nor mouse events, so a click on it reaches the
// widget beneath. A chip that needs a tooltip has to switch the mouse attribute off again, as the
// reservation chip does. The parent owns the chip.
TextChip* chip(const QString& text, QRgb background, QRgb foreground,
               std::optional<ui::Icon::Kind> icon, QWidget* parent, int pixelSize = 13) {
    auto* c = new TextChip(parent);
    TextChip::Style style;
    style.background = QColor(background);
    style.foreground = QColor(foreground);
    style.icon = icon;
    style.pixelSize = pixelSize;
    style.height = 28;
    style.radius = 8;
    c->set(text, style);
    c->setFocusPolicy(Qt::NoFocus);
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    return c;
}

ActionLook outlinedLook(QRgb color) {
    return {QColor(Qt::transparent), QColor(color), QColor(color)};
}

ActionLook filledLook(QRgb color) {
    return {QColor(color), QColor(P::white), QColor()};
}

// Unpaid leaves the switch and shares the last return with values outside the enum, so a color
// comes back in any case.
QRgb statusColor(RecentStatusChip::Look look) {
    switch (look) {
    case RecentStatusChip::Look::paid:
        return P::green700;
    case RecentStatusChip::Look::cancelled:
        return P::grey600;
    case RecentStatusChip::Look::expired:
        return P::brown;
    case RecentStatusChip::Look::unpaid:
        break;
    }
    return P::orange800;
}

/// A widget whose children flow into rows.
QWidget* flowBox(QWidget* parent, int spacing, FlowLayout** layout) {
    // The caller needs two things: the returned box, which is the parent for the children and goes
    // into the outer layout, and the flow layout handed out through the pointer, to which the
    // children are added.
    auto* box = new QWidget(parent);
    *layout = new FlowLayout(box, spacing);
    return box;
}

} // namespace

// Keeps its own copy of the order, so later changes to the caller's order don't show here. The
// build steps add to the column in the order they are called, which is the order on screen.
RecentOrderCard::RecentOrderCard(const Order& order, const Context& context, QWidget* parent)
    : TintedCard(parent)
    , order_(order)
    , locked_(context.locked) {
    setObjectName(QStringLiteral("recent_card_") + order.id);
    setTint(QColor(locked_ ? P::grey50 : P::white));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, 10, kPadding, 12);
    column->setSpacing(8);
    buildHeader(column, context);
    column->addWidget(makeDivider(this));
    buildContact(column, context);
    buildRows(column, context);
    buildFooter(column, context);
}

// Single exit for all buttons. Actions on the whole order leave row at its default of -1;
// deleteRow passes an index into rows().
void RecentOrderCard::trigger(RecentCardAction action, int row) {
    Q_EMIT actionTriggered(action, order_.id, row);
}

void RecentOrderCard::buildHeader(QBoxLayout* column, const Context& context) {
    const AppLocalizations& l10n = *context.l10n;
    header_ = new QBoxLayout(QBoxLayout::LeftToRight);
    header_->setSpacing(10);
    FlowLayout* left = nullptr;
    QWidget* leftBox = flowBox(this, 10, &left);

    // The edit button is not created at all for a locked order, so nothing has to disable it
    // later.
    if (!locked_) {
        auto* edit = new QToolButton(leftBox);
        edit->setObjectName(QStringLiteral("recent_edit_") + order_.id);
        edit->setIcon(ui::Icon::icon(ui::Icon::Edit, QColor(P::blueGrey)));
        edit->setIconSize(QSize(20, 20));
        edit->setAutoRaise(true);
        edit->setCursor(Qt::PointingHandCursor);
        edit->setToolTip(editOrderInfoText());
        connect(edit, &QToolButton::clicked, this, [this] { trigger(RecentCardAction::editInfo); });
        left->addWidget(edit);
    }
    left->addWidget(chip(l10n.orderNumberLabel(order_.id), P::blueGrey800, P::white, std::nullopt,
                         leftBox, 14));

    // Picks one place chip. A takeaway table shows its display name; an order on another table
    // whose lines are all takeaway shows the general takeaway text instead of its table; otherwise
    // the table id is shown, and a blank id gives no chip.
    if (isTakeawayRecentOrder(order_) && orderdisplay::isTakeawayTable(order_.tableId)) {
        left->addWidget(chip(getTableDisplayName(order_.tableId, {}, l10n), P::deepOrange,
                             P::white, ui::Icon::TakeawayBag, leftBox));
    } else if (isTakeawayRecentOrder(order_)) {
        left->addWidget(chip(l10n.takeaway(), P::deepOrange, P::white, ui::Icon::TakeawayBag,
                             leftBox));
    } else if (!order_.tableId.trimmed().isEmpty()) {
        left->addWidget(chip(l10n.table() + QStringLiteral(": ") + order_.tableId, P::indigo,
                             P::white, ui::Icon::Table, leftBox));
    }

    // A reservation replaces the creation time on the chip and moves it to the tooltip, so both
    // times stay available.
    if (order_.reservationTime) {
        TextChip* time = chip(monthDayTime(*order_.reservationTime), P::purple, P::white,
                              ui::Icon::Calendar, leftBox);
        // chip() made the label transparent to the mouse, and such a widget never gets the hover
        // that opens a tooltip.
        time->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        time->setToolTip(l10n.reservationTime() + QStringLiteral(" (") +
                         l10n.orderedAt(creationText(order_)) + QLatin1Char(')'));
        left->addWidget(time);
    } else {
        left->addWidget(
            chip(creationText(order_), P::grey200, P::grey800, ui::Icon::Clock, leftBox));
    }
    // The stretch gives the chips the spare width and so pushes the status chips to the right edge
    // while the header is a row.
    header_->addWidget(leftBox, 1);

    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    const RecentStatusChip state = recentStatusChip(order_, l10n);
    TextChip* stateChip = chip(state.text, statusColor(state.look), P::white, std::nullopt, this);
    stateChip->setObjectName(QStringLiteral("recent_status_") + order_.id);
    status->addWidget(stateChip);
    if (locked_) {
        TextChip* lock = chip(lockChipText(context.locale), P::grey300, P::grey800, ui::Icon::Lock,
                              this);
        lock->setObjectName(QStringLiteral("recent_lock_") + order_.id);
        status->addWidget(lock);
    }
    header_->addLayout(status);
    // Kept because resizeEvent() has to name this nested layout when it changes its alignment
    // within the header.
    status_ = status;
    column->addLayout(header_);
}

void RecentOrderCard::buildContact(QBoxLayout* column, const Context& context) {
    const AppLocalizations& l10n = *context.l10n;
    // Blank text counts as missing. The check also guards each dereference of these optionals
    // below.
    const auto hasText = [](const std::optional<QString>& text) {
        return text && !text->trimmed().isEmpty();
    };
    const std::optional<QString> platformId = orderdisplay::platformOrderId(order_);
    // Leaves before the box is created, so an order without contact details gets no empty strip
    // with its spacing.
    if (!platformId && !hasText(order_.customerName) && !hasText(order_.phoneNumber) &&
        !hasText(order_.message))
        return;
    FlowLayout* flow = nullptr;
    QWidget* box = flowBox(this, 16, &flow);
    box->setObjectName(QStringLiteral("recent_contact_") + order_.id);
    if (platformId) {
        // Icon and text share one widget so that the flow layout wraps them together and never
        // parts them at a line end.
        auto* item = new QWidget(box);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(makeIconLabel(ui::Icon::History, QColor(P::blue700), 16, item));
        row->addWidget(makeText(l10n.platformOrderIdLabel() + QStringLiteral(": #") + *platformId,
                                13, QColor(P::blue700), item, true));
        flow->addWidget(item);
    }
    if (hasText(order_.customerName))
        flow->addWidget(makeText(l10n.customerLabel(*order_.customerName), 13,
                                 QColor(P::grey800), box));
    if (hasText(order_.phoneNumber))
        flow->addWidget(makeText(l10n.phoneLabel(*order_.phoneNumber), 13, QColor(P::grey800), box));
    if (hasText(order_.message))
        flow->addWidget(makeText(l10n.noteLabel(*order_.message), 13, QColor(P::red700), box));
    column->addWidget(box);
}

void RecentOrderCard::buildRows(QBoxLayout* column, const Context& context) {
    const AppLocalizations& l10n = *context.l10n;
    // The index in this list is the row number used in the object names and in the deleteRow
    // signal. The list must therefore keep its order once the rows are built.
    rows_ = groupRecentOrderItems(order_.items, context.locale, context.buffetItemIds);
    for (int i = 0; i < rows_.size(); ++i) {
        const GroupedLine& group = rows_[i];
        const QString tag = order_.id + QLatin1Char('_') + QString::number(i);
        auto* rowWidget = new QWidget(this);
        rowWidget->setObjectName(QStringLiteral("recent_row_") + tag);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);

        // Three states per row: with 3 portions, 0 done shows pending, 1 or 2 done shows the half
        // icon, and 3 done shows the check mark.
        const bool someDone = group.doneCount > 0 && !group.allDone();
        const ui::Icon::Kind stateIcon = group.allDone() ? ui::Icon::CheckCircle
                                         : someDone      ? ui::Icon::HalfDone
                                                         : ui::Icon::Pending;
        const QRgb stateColor = group.allDone() ? P::green : someDone ? P::orange800 : P::orange;
        // Aligned to the top so that the icon stays beside the first line when the name wraps or
        // options follow.
        row->addWidget(makeIconLabel(stateIcon, QColor(stateColor), 20, rowWidget), 0,
                       Qt::AlignTop);

        auto* middle = new QVBoxLayout;
        middle->setSpacing(2);
        auto* nameRow = new QHBoxLayout;
        nameRow->setSpacing(6);
        QLabel* name = makeText(group.item.menuItem.getName(context.locale), 15,
                                QColor(group.allDone() ? P::grey900 : P::orange900), rowWidget,
                                true);
        name->setObjectName(QStringLiteral("recent_row_name_") + tag);
        name->setWordWrap(true);
        nameRow->addWidget(name);
        if (group.count > 1) {
            TextChip* badge = chip(QStringLiteral("×") + QString::number(group.count),
                                   group.allDone() ? P::grey300 : P::orange,
                                   group.allDone() ? P::grey800 : P::white, std::nullopt,
                                   rowWidget, 12);
            badge->setObjectName(QStringLiteral("recent_row_count_") + tag);
            nameRow->addWidget(badge);
            // Inside the count check because a single portion is either done or not. With 1 of 3
            // done the text reads "(1/3)".
            if (someDone) {
                QLabel* fraction =
                    makeText(QStringLiteral("(%1/%2)").arg(group.doneCount).arg(group.count), 13,
                             QColor(P::orange800), rowWidget, true);
                fraction->setObjectName(QStringLiteral("recent_row_fraction_") + tag);
                nameRow->addWidget(fraction);
            }
        }
        // The takeaway flag is part of the group key, so the first line's flag holds for the whole
        // group.
        if (group.item.isTakeaway)
            nameRow->addWidget(
                chip(l10n.takeawayOption(), P::deepOrange, P::white, std::nullopt, rowWidget, 11));
        // Takes up the spare width so that the badges stay next to the name.
        nameRow->addStretch(1);
        middle->addLayout(nameRow);
        if (!group.optionsLabel.isEmpty()) {
            QLabel* options = makeText(group.optionsLabel, 12, QColor(P::grey600), rowWidget);
            options->setWordWrap(true);
            middle->addWidget(options);
        }
        row->addLayout(middle, 1);

        auto* prices = new QVBoxLayout;
        prices->setSpacing(0);
        // One unit price serves the whole group, since lines are grouped only when their prices
        // agree to two decimals. Three portions at 500 give 1500 here and the unit price times 3
        // below.
        QLabel* sum = makeText(money::yen(group.unitPrice * group.count), 15, QColor(P::grey900),
                               rowWidget, true);
        sum->setAlignment(Qt::AlignRight);
        prices->addWidget(sum);
        if (group.count > 1) {
            QLabel* unit =
                makeText(money::yen(group.unitPrice) + QStringLiteral(" × ") +
                             QString::number(group.count),
                         12, QColor(P::grey600), rowWidget);
            unit->setAlignment(Qt::AlignRight);
            prices->addWidget(unit);
        }
        row->addLayout(prices);

        if (!locked_) {
            auto* remove = new QToolButton(rowWidget);
            remove->setObjectName(QStringLiteral("recent_row_delete_") + tag);
            remove->setIcon(ui::Icon::icon(ui::Icon::Delete, QColor(P::red)));
            remove->setIconSize(QSize(20, 20));
            remove->setAutoRaise(true);
            remove->setCursor(Qt::PointingHandCursor);
            remove->setToolTip(l10n.deleteLabel());
            // Captures the index by value, because the loop variable is gone by the time of a
            // click. The number is only meaningful against this card's rows(), not against the
            // lines of the order.
            connect(remove, &QToolButton::clicked, this,
                    [this, i] { trigger(RecentCardAction::deleteRow, i); });
            row->addWidget(remove, 0, Qt::AlignTop);
        }
        column->addWidget(rowWidget);
    }
}

void RecentOrderCard::buildFooter(QBoxLayout* column, const Context& context) {
    const AppLocalizations& l10n = *context.l10n;
    column->addWidget(makeDivider(this));
    footer_ = new QBoxLayout(QBoxLayout::LeftToRight);
    footer_->setSpacing(8);
    // Taken from effectiveTotal(), which recentFigures() also sums, so with the same buffet ids
    // the card and the figures agree on an order's amount.
    QLabel* total = makeText(
        l10n.totalAmountLabel() + money::yen(effectiveTotal(order_, context.buffetItemIds)), 20,
        QColor(P::red700), this, true);
    total->setObjectName(QStringLiteral("recent_total_") + order_.id);
    footer_->addWidget(total, 0, Qt::AlignVCenter);

    FlowLayout* buttons = nullptr;
    QWidget* box = flowBox(this, 8, &buttons);
    // This helper may capture by reference, as it is only called within this method. The click
    // handler inside it outlives the method and so copies this and the action.
    const auto add = [&](const QString& name, const QString& text, ui::Icon::Kind icon,
                         const ActionLook& look, RecentCardAction action) {
        auto* button = new ActionButton(box);
        button->setObjectName(name + order_.id);
        button->set(text, icon, look);
        button->setPreferredHeight(36);
        button->setMinimumWidth(button->sizeHint().width() + 12); // room for the bold label
        connect(button, &ActionButton::clicked, this, [this, action] { trigger(action); });
        buttons->addWidget(button);
    };
    if (!locked_) {
        add(QStringLiteral("recent_add_"), l10n.addItem(), ui::Icon::Add, outlinedLook(P::blue700),
            RecentCardAction::addItem);
        add(QStringLiteral("recent_delete_"), l10n.deleteLabel(), ui::Icon::Delete,
            outlinedLook(P::red), RecentCardAction::deleteOrder);
    }
    // Printing changes nothing on the order, so both print buttons are also there on a locked
    // card.
    add(QStringLiteral("recent_quick_ja_"), l10n.quickPrintReceiptJa(), ui::Icon::Bolt,
        outlinedLook(P::lightBlue), RecentCardAction::quickPrintJapanese);
    add(QStringLiteral("recent_print_"), l10n.printReceipt(), ui::Icon::Print,
        outlinedLook(P::blue700), RecentCardAction::printReceipt);
    // Depends on payment and cancellation alone: a locked or an expired order that is still unpaid
    // keeps the button.
    if (!order_.isPaid && order_.status != OrderStatus::cancelled)
        add(QStringLiteral("recent_paid_"), l10n.markAsPaid(), ui::Icon::Payments,
            filledLook(P::green700), RecentCardAction::markPaid);
    footer_->addWidget(box, 1);
    column->addLayout(footer_);
}

// Chooses the directions from the new width. Each is set only when it differs from the current
// one, so dragging within one range causes no repeated layout changes.
void RecentOrderCard::resizeEvent(QResizeEvent* event) {
    TintedCard::resizeEvent(event);
    const int width = event->size().width();
    const auto direction = [](bool wide) {
        return wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    };
    // The header is created as a row, so the first narrow size already counts as a change and sets
    // the alignment too. Direction and alignment must change together, or stacked status chips
    // would keep the alignment of the wide form.
    if (header_ && header_->direction() != direction(width >= kWideHeader)) {
        header_->setDirection(direction(width >= kWideHeader));
        // Narrow, the chips wrap and the status chips follow them on the left.
        header_->setAlignment(status_, width >= kWideHeader ? Qt::AlignRight : Qt::AlignLeft);
    }
    if (footer_ && footer_->direction() != direction(width >= kWideFooter))
        footer_->setDirection(direction(width >= kWideFooter));
}

} // namespace talvorin::cashier
