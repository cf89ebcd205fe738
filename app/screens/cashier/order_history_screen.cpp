/*
 * Shows the recent orders as a scrolling column of cards, or a placeholder when none pass the
 * filter. A change in the connection service or the language asks refresh_ for an update, and
 * refresh() then filters the live orders, throws the old cards away and builds new ones with
 * makeCard(). No card is updated in place, so what must survive a refresh has to live outside the
 * cards. The buttons on a card either leave the page with the reservation time or lead through
 * confirmDelete() to a delete command. Those handlers run long after the card was built and
 * therefore hold copies, not references to the order.
 */
#include "screens/cashier/order_history_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "models/money.h"
#include "models/order_display.h"
#include "platform/clock.h"
#include "platform/coalesced_call.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "screens/cashier/order_history_rules.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

const QColor kBlue(Palette::blue700);
const QColor kOrange(Palette::orange800);
const QColor kGreen(Palette::green700);
const QColor kGrey(Palette::grey600);

// Works on a copy, so the parent's font, which the callers pass in, stays as it is.
QFont sized(const QFont& base, int px, bool bold = false) {
    QFont f = base;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

QLabel* text(const QString& value, int px, const QColor& color, bool bold, QWidget* parent,
             const QString& objectName = {}) {
    auto* label = new QLabel(value, parent);
    label->setFont(sized(parent->font(), px, bold));
    ui::StyleRoles::setTextColor(label, color);
    // Dish names and customers' messages pass through here. Plain text shows them letter by
    // letter; by default a QLabel would render text that looks like markup.
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QLabel* badge(const QString& value, ui::Look look, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setObjectName(QStringLiteral("order_history_badge"));
    label->setFont(sized(parent->font(), 11, true));
    label->setAlignment(Qt::AlignCenter);
    ui::StyleRoles::setLook(label, look);
    return label;
}

/// The badge of a status: grey waiting, blue cooking, orange ready, green
/// completed, red gone.
ui::Look statusBadge(OrderStatus status) {
    switch (status) {
    case OrderStatus::pending:
        return ui::Look::BadgeGrey;
    case OrderStatus::preparing:
        return ui::Look::BadgeBlue;
    case OrderStatus::ready:
        return ui::Look::BadgeOrange;
    case OrderStatus::completed:
        return ui::Look::BadgeGreen;
    case OrderStatus::expired:
    case OrderStatus::cancelled:
        return ui::Look::BadgeRed;
    }
    return ui::Look::BadgeGrey;
}

} // namespace

// Builds the fixed frame once: bar, scroll area and placeholder. refresh_ is created before the
// signals are connected because their handlers use it, and the first refresh() comes last because
// it needs all the widgets.
OrderHistoryScreen::OrderHistoryScreen(AppScope& scope, std::optional<QString> tableId,
                                       std::optional<DateTime> reservationContext,
                                       QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , tableId_(std::move(tableId))
    , reservationContext_(std::move(reservationContext)) {
    setObjectName(QStringLiteral("order_history_screen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new ui::AppBar(scope_.l10n().recentOrders(), this);
    bar->setLeading(ui::AppBar::Leading::Back);
    column->addWidget(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    list_ = new QWidget(scroll_);
    cards_ = new QVBoxLayout(list_);
    cards_->setContentsMargins(16, 16, 16, 16);
    cards_->setSpacing(12);
    // This stretch keeps a few cards at the top instead of spreading them over the height. It must
    // stay the last item of the layout: refresh() counts on it when clearing and inserting.
    cards_->addStretch(1);
    scroll_->setWidget(list_);
    column->addWidget(scroll_, 1);

    // Shares the column with the scroll area. refresh() shows exactly one of the two, so the
    // visible one gets the free height.
    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("order_history_empty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    auto* icon = new QLabel(empty_);
    icon->setPixmap(ui::Icon::icon(ui::Icon::History, QColor(Palette::grey400)).pixmap(80, 80));
    icon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(icon);
    auto* none = text(scope_.l10n().noOrdersRecorded(), 18, kGrey, false, empty_);
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    emptyColumn->addStretch(1);
    column->addWidget(empty_, 1);

    refresh_ = new CoalescedCall([this] { refresh(); }, this);
    connect(&scope_.socket(), &SocketService::changed, this, [this] { refresh_->request(); });
    connect(&scope_.locale(), &LocaleProvider::changed, this, [this, bar] {
        // The bar is not rebuilt by refresh(), so its title is set here; the cards read their
        // texts again when they are made.
        bar->setTitle(scope_.l10n().recentOrders());
        refresh_->request();
    });
    // Waits for the event loop, so the request goes out after the constructor has returned. With
    // `this` as context the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { scope_.socket().fetchOrderHistory(); });
    // Shows the orders the service already holds without waiting for the fetch.
    refresh();
}

// Brings the list up to date at once when a requested refresh is still waiting, and does nothing
// otherwise.
void OrderHistoryScreen::refreshNow() {
    if (refresh_->isPending())
        refresh();
}

void OrderHistoryScreen::refresh() {
    SocketService& socket = scope_.socket();
    // Read once, so the whole list is judged against a single moment.
    const DateTime now = Clock::now().toLocal();
    const auto filter =
        orderhistory::Filter::of(socket, tableId_, reservationContext_.has_value(), now);
    const QList<Order> orders = orderhistory::listedOrders(socket.orders(), filter);

    // Read before the cards go, since emptying the list can move the bar; the position is put back
    // at the end.
    const int scrolled = scroll_->verticalScrollBar()->value();
    // Stops at one item, the closing stretch. Running down to zero would remove it, and later
    // cards would lose their place above it.
    while (cards_->count() > 1) {
        QLayoutItem* item = cards_->takeAt(0);
        if (QWidget* w = item->widget()) {
            // deleteLater() acts only once control is back in the event loop. Hiding keeps the old
            // card from showing beside the new ones until then, and the delay spares a button that
            // is still handling its click.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the layout item to the caller, and deleting the item does not delete its
        // widget; both need their own clean-up.
        delete item;
    }
    shown_.clear();
    int index = 0;
    for (const Order& order : orders) {
        // Counting up from 0 inserts the cards in list order, each one before the stretch. shown_
        // receives the ids in the same sequence.
        cards_->insertWidget(index++, makeCard(order, filter.staff));
        shown_.append(order.id);
    }
    scroll_->setVisible(!orders.isEmpty());
    empty_->setVisible(orders.isEmpty());
    scroll_->verticalScrollBar()->setValue(scrolled);
}

// Builds one card from top to bottom: header, lines, message, footer. The card is a child of
// list_, which owns it until refresh() removes it. `staff` decides two things here: whether the
// phone number is shown whole and whether a delete button can appear.
QWidget* OrderHistoryScreen::makeCard(const Order& order, bool staff) {
    const AppLocalizations& l10n = scope_.l10n();
    const AppLocale locale = scope_.locale().locale();

    auto* card = new QFrame(list_);
    card->setObjectName(QStringLiteral("order_history_card_") + order.id);
    ui::StyleRoles::setCard(card, ui::CardVariant::Elevated);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(6);

    // Header: number, table, times and contact on the left, badges right.
    auto* header = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(text(l10n.orderNumber(order.id), 17, QColor(Palette::grey900), true, card,
                             QStringLiteral("order_history_number")));
    if (!order.tableId.isEmpty()) {
        auto* tag = text(l10n.table() + QStringLiteral(": ") + order.tableId, 12, kGrey, false,
                         card, QStringLiteral("order_history_table"));
        ui::StyleRoles::setLook(tag, ui::Look::TagGrey);
        titleRow->addWidget(tag);
    }
    titleRow->addStretch(1);
    left->addLayout(titleRow);
    if (order.createdAt)
        left->addWidget(text(l10n.orderedAt(orderdisplay::shortDateTime(*order.createdAt)), 13, kGrey,
                             false, card, QStringLiteral("order_history_ordered_at")));
    if (order.reservationTime)
        left->addWidget(text(l10n.mealTime(orderdisplay::shortDateTime(*order.reservationTime)), 13,
                             kOrange, true, card, QStringLiteral("order_history_meal_time")));
    if (order.phoneNumber && !order.phoneNumber->isEmpty())
        left->addWidget(text(l10n.contact() + QStringLiteral(": ") +
                                 orderhistory::shownPhone(*order.phoneNumber, staff),
                             13, kGrey, false, card, QStringLiteral("order_history_contact")));
    // A count of 0 is treated like a missing one; the details dialog also turns unreadable input
    // into 0.
    if (order.needSeats && *order.needSeats > 0)
        left->addWidget(text(l10n.needSeats() + QStringLiteral(": ") +
                                 QString::number(*order.needSeats),
                             13, kGrey, false, card, QStringLiteral("order_history_seats")));
    header->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->setAlignment(Qt::AlignTop | Qt::AlignRight);
    // A finished order gets this badge alone. Any other shows its status, with a paid badge beside
    // it if it is paid, so a paid order with a line still cooking carries two.
    if (orderhistory::isFinished(order)) {
        right->addWidget(badge(l10n.finished().toUpper(), ui::Look::BadgeBlueGrey, card), 0,
                         Qt::AlignRight);
    } else {
        right->addWidget(badge(orderhistory::statusBadgeText(order.status, l10n),
                               statusBadge(order.status), card),
                         0, Qt::AlignRight);
        if (order.isPaid)
            right->addWidget(badge(l10n.paid().toUpper(), ui::Look::BadgeGreen, card), 0,
                             Qt::AlignRight);
        // Offered only for an unpaid reservation that is not finished, because the button sits in
        // the else branch.
        if (order.reservationTime && !order.isPaid) {
            auto* switchButton =
                new QPushButton(ui::Icon::icon(ui::Icon::Refresh, QColor(Palette::white)),
                                l10n.switchToOrder().toUpper(), card);
            switchButton->setObjectName(QStringLiteral("order_history_switch_") + order.id);
            ui::StyleRoles::setButton(switchButton, ui::ButtonVariant::Filled);
            // The time is copied for the click handler: `order` refers to an entry of refresh()'s
            // local list, which is gone when the button is pressed.
            const DateTime time = *order.reservationTime;
            QPointer<OrderHistoryScreen> self = this;
            connect(switchButton, &QPushButton::clicked, this, [self, time] {
                if (self)
                    ui::PageStack::popFrom(self, QVariant::fromValue(time));
            });
            right->addWidget(switchButton, 0, Qt::AlignRight);
        }
    }
    header->addLayout(right);
    column->addLayout(header);

    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    ui::StyleRoles::setTextColor(divider, QColor(Palette::grey200));
    column->addWidget(divider);

    // Lines.
    for (const OrderItem& line : orderdisplay::sortedOrderItems(order.items)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* nameRow = new QHBoxLayout;
        nameRow->setSpacing(6);
        nameRow->addWidget(text(line.menuItem.getName(locale), 15, QColor(Palette::grey900), false,
                                card, QStringLiteral("order_history_line_name")));
        if (line.isTakeaway) {
            auto* tag = text(l10n.takeaway(), 11, kOrange, true, card);
            ui::StyleRoles::setLook(tag, ui::Look::TagOrange);
            nameRow->addWidget(tag);
        }
        const MenuItem& dish = line.menuItem;
        // With a price of 1200 and a discount price of 980, 1200 is struck out and 980 follows in
        // bold blue. Without a discount the price stands alone in grey.
        if (dish.discountPrice) {
            auto* struck = text(money::yen(dish.price), 13, kGrey, false, card);
            QFont f = struck->font();
            f.setStrikeOut(true);
            struck->setFont(f);
            nameRow->addWidget(struck);
            nameRow->addWidget(text(money::yen(*dish.discountPrice), 13, kBlue, true, card));
        } else {
            nameRow->addWidget(text(money::yen(dish.price), 13, kGrey, false, card));
        }
        nameRow->addStretch(1);
        texts->addLayout(nameRow);
        const QString options = orderhistory::optionsText(line, locale);
        if (!options.isEmpty())
            texts->addWidget(text(options, 12, kGrey, false, card,
                                  QStringLiteral("order_history_line_options")));
        // Both conditions are needed: a finishing time on a line that is no longer ready is not
        // shown, and a ready line without a time has nothing to print.
        if (line.status == OrderStatus::ready && line.finishedAt)
            texts->addWidget(text(l10n.finishedAt(orderdisplay::shortDateTime(*line.finishedAt)), 12,
                                  kGreen, false, card));
        row->addLayout(texts, 1);
        row->addWidget(
            badge(orderhistory::statusBadgeText(line.status, l10n), statusBadge(line.status), card),
            0, Qt::AlignTop);
        column->addLayout(row);
    }

    if (order.message && !order.message->isEmpty()) {
        auto* box = new QFrame(card);
        box->setObjectName(QStringLiteral("order_history_message"));
        ui::StyleRoles::setLook(box, ui::Look::BoxNote);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(10, 8, 10, 8);
        boxColumn->addWidget(text(l10n.orderMessage(), 12, kGrey, true, box));
        auto* message = text(*order.message, 14, QColor(Palette::grey800), false, box);
        QFont f = message->font();
        f.setItalic(true);
        message->setFont(f);
        // Without wrapping, a long message would widen the card beyond the scroll area.
        message->setWordWrap(true);
        boxColumn->addWidget(message);
        column->addWidget(box);
    }

    // Footer.
    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    int ready = 0;
    for (const OrderItem& line : order.items)
        ready += line.status == OrderStatus::ready ? 1 : 0;
    // An order being prepared shows its progress: with five lines of which two are ready the text
    // gets 2 and 5. Any other status gets the number of lines and the total instead.
    const QString count =
        order.status == OrderStatus::preparing
            ? l10n.itemsReadyCount(ready, int(order.items.size()))
            : l10n.orderItemsCount(int(order.items.size()), money::fixed(order.total, 2));
    footer->addWidget(text(count, 13, kGrey, false, card, QStringLiteral("order_history_count")));
    footer->addStretch(1);
    footer->addWidget(
        text(l10n.totalWithColon(QString()), 14, QColor(Palette::grey800), false, card));
    // Label and amount are separate widgets, so the amount can have its own size, colour and
    // object name.
    footer->addWidget(text(money::yen(order.total), 18, kBlue, true, card,
                           QStringLiteral("order_history_total")));
    // Both must hold: a staff role, and an order that is not locked after completion.
    if (staff && !order.isLockedAfterCompletion()) {
        auto* remove = ui::StyleRoles::makeButton(l10n.deleteLabel(), ui::ButtonVariant::Text,
                                                  ui::ButtonTone::Error, card);
        remove->setObjectName(QStringLiteral("order_history_delete_") + order.id);
        // The handler keeps its own copy, since the reference does not outlive the refresh that
        // made the card.
        const Order copy = order;
        connect(remove, &QPushButton::clicked, this, [this, copy] { confirmDelete(copy); });
        footer->addWidget(remove);
    }
    column->addLayout(footer);
    return card;
}

// Opens the question and returns; the deletion itself happens in the callback. `order` belongs to
// the click handler of a card that a refresh may remove meanwhile, so the callback takes only the
// id with it.
void OrderHistoryScreen::confirmDelete(const Order& order) {
    const AppLocalizations& l10n = scope_.l10n();
    auto* content = text(l10n.areYouSureDelete() + QLatin1Char('\n') + QLatin1Char('(') +
                             l10n.orderNumber(order.id) + QLatin1Char(')'),
                         15, QColor(Palette::grey800), false, this);
    content->setWordWrap(true);
    ui::DialogOptions options;
    options.objectName = QStringLiteral("order_history_delete_dialog");
    options.maxWidth = 420;
    options.titleIcon = ui::Icon::icon(ui::Icon::Warning, QColor(Palette::red));
    const QString id = order.id;
    // The screen may be closed before the dialog answers. The guarded pointer is then null, and
    // the callback must test it before it touches scope_.
    QPointer<OrderHistoryScreen> self = this;
    ui::Dialog::open(
        this, l10n.deleteLabel(), content,
        {ui::DialogAction(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                          QStringLiteral("dialog_cancel_button")),
         ui::DialogAction(l10n.deleteLabel(), true, ui::ButtonVariant::Filled,
                          ui::ButtonTone::Error, QStringLiteral("dialog_ok_button"))},
        [self, id](const QVariant& result) {
            // The cancel button carries an empty value, which reads as false; only the delete
            // button's `true` gets past this test.
            if (!self || !result.toBool())
                return;
            // The cards are left alone here. The list changes when the service signals a change
            // and refresh() reads its orders again.
            self->scope_.socket().deleteOrder(id);
            // There may be no snack bar host for this screen; the message is then left out and the
            // delete command stands.
            if (auto* bars = ui::SnackBarHost::of(self.data()))
                bars->show(self->scope_.l10n().orderNumber(id) + QLatin1Char(' ') +
                           self->scope_.l10n().deleteLabel());
        },
        options);
}

} // namespace talvorin
