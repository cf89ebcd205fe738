// The table details panel: its frame, the header, the guests and takeaway
// cards, and the pending cart. The open bill's card is in
// server_details_panel_order.cpp.
#include "screens/waiter/server_details_panel.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "models/money.h"
#include "models/order_display.h"
#include "platform/clock.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/waiter/server_panel_rows.h"
#include "screens/waiter/server_rules.h"
#include "screens/waiter/server_screen.h"
#include "screens/waiter/server_widgets.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::waiter {

namespace P = ui::Palette;

namespace {

// The object name identifies the button for lookups and style rules; the click action is connected
// by the caller.
QToolButton* stepButton(QWidget* parent, ui::Icon::Kind kind, const QString& objectName) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(ui::Icon::icon(kind, QColor(P::grey800)));
    button->setIconSize({22, 22});
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The layout is made without a parent, so the caller must add it to another layout, which then
// owns it. The margins are zeroed because the enclosing card already sets its own.
QHBoxLayout* row(int spacing = 8) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// Builds the cards once and stacks them from top to bottom. The panel holds on to `station`, which
// must outlive it, and nothing of a table is shown until setTable() passes an id that is not
// empty.
ServerDetailsPanel::ServerDetailsPanel(ServerScreen& station, QWidget* parent)
    : QWidget(parent)
    , station_(station) {
    setObjectName(QStringLiteral("server_details_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    // The build functions set the card pointers that addWidget() uses below, so they have to run
    // first. The header, guests, takeaway and cart cards are built without texts; their refresh
    // functions fill these in, so a change of table or language needs a refresh and no rebuild.
    buildHeader();
    buildGuests();
    buildTakeaway();
    buildCart();
    buildOrderCard();
    column->addWidget(header_);
    column->addWidget(guests_);
    column->addWidget(takeaway_);
    column->addWidget(cart_);
    column->addWidget(order_);
    // The stretch takes the spare height, so the cards stay together at the top when some of them
    // are hidden.
    column->addStretch(1);
}

// Passing the id already shown does nothing. To redraw the same table after its data changed, call
// refresh() instead.
void ServerDetailsPanel::setTable(const QString& tableId) {
    if (tableId == tableId_)
        return;
    tableId_ = tableId;
    refresh();
}

// Refreshes at once because the transfer button is visible only while a handler is set. Before a
// table is chosen that refresh does nothing, and the button follows with the first setTable().
void ServerDetailsPanel::setTransferHandler(std::function<void(const Order&)> handler) {
    transferHandler_ = std::move(handler);
    refresh();
}

// Looks up the bill once and hands the same pointer to all the cards, so they agree on whether the
// table is vacant. The pointer is null for a vacant table, and each card then shows its vacant
// form or hides.
void ServerDetailsPanel::refresh() {
    // Without a table there is nothing to look up, and the cards are left as they are.
    if (tableId_.isEmpty())
        return;
    const Order* found = station_.billOf(tableId_);
    // The order is copied, so the click handlers that run between two refreshes work on the order
    // the cards show and do not depend on how long the station's pointer stays valid.
    bill_ = found ? std::optional<Order>(*found) : std::nullopt;
    // Points into bill_, so it is good only until the next refresh assigns bill_ again.
    const Order* bill = bill_ ? &*bill_ : nullptr;
    refreshHeader(bill);
    refreshGuests(bill);
    refreshTakeaway(bill);
    refreshCart(bill);
    refreshOrderCard(bill);
}

// ---- header ------------------------------------------------------------------------

void ServerDetailsPanel::buildHeader() {
    header_ = new TintedCard(this);
    header_->setObjectName(QStringLiteral("server_panel_header"));
    auto* layout = new QVBoxLayout(header_);
    layout->setContentsMargins(16, 14, 16, 14);
    // The name and state on the left; the transfer button and the total at
    // the right end, or under them where a handheld has no room beside them.
    auto* arrangement = new NameTagLayout(12, 180);
    arrangement->setTagAlignment(Qt::AlignRight);
    layout->addLayout(arrangement);

    auto* leftBlock = new QWidget(header_);
    auto* left = new QVBoxLayout(leftBlock);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    // The platform's order id follows the table's name, or stands under it
    // where a handheld has no room beside it.
    auto* nameRow = new NameTagLayout(8);
    title_ = makeLabel(header_, 22, true, QColor(P::grey900));
    title_->setObjectName(QStringLiteral("server_panel_title"));
    platformBadge_ = new Pill(header_);
    platformBadge_->setObjectName(QStringLiteral("server_panel_platform_id"));
    nameRow->addWidget(title_);
    nameRow->addWidget(platformBadge_);
    left->addLayout(nameRow);
    state_ = makeLabel(header_, 14, true);
    state_->setObjectName(QStringLiteral("server_panel_state"));
    state_->setWordWrap(true);
    left->addWidget(state_);
    linked_ = makeLabel(header_, 13, true, QColor(P::indigo));
    linked_->setObjectName(QStringLiteral("server_panel_linked"));
    left->addWidget(linked_);
    arrangement->addWidget(leftBlock);

    auto* rightBlock = new QWidget(header_);
    auto* cluster = new QHBoxLayout(rightBlock);
    cluster->setContentsMargins(0, 0, 0, 0);
    cluster->setSpacing(12);
    transfer_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Outlined,
                                           ui::ButtonTone::Primary, rightBlock);
    transfer_->setObjectName(QStringLiteral("server_transfer_button"));
    cluster->addWidget(transfer_, 0, Qt::AlignVCenter);
    connect(transfer_, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, and a vacant table has no order to pass on, so
        // both are checked at the moment of the click and not only through the button's
        // visibility.
        if (transferHandler_ && bill_)
            transferHandler_(*bill_);
    });

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    total_ = makeLabel(header_, 22, true);
    total_->setObjectName(QStringLiteral("server_panel_total"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    items_ = makeLabel(header_, 12, false, QColor(P::grey600));
    items_->setObjectName(QStringLiteral("server_panel_items"));
    items_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(total_);
    right->addWidget(items_);
    cluster->addLayout(right);
    arrangement->addWidget(rightBlock);
}

// Chooses the tint from two facts, the kind of table and whether it has a bill: takeaway is orange
// or blue, dine-in red or green. The parts that need a bill are hidden without one, and their old
// texts stay in the hidden labels.
void ServerDetailsPanel::refreshHeader(const Order* bill) {
    const AppLocale locale = station_.scope().locale().locale();
    const bool takeaway = isTakeawayTable(tableId_);
    if (takeaway)
        header_->setTint(QColor(bill ? P::orange50 : P::blue50), QColor(bill ? P::orange : P::blue),
                         2);
    else
        header_->setTint(QColor(bill ? P::red50 : P::green50));

    setTextIfChanged(title_, tableDisplayName(tableId_, locale));
    // Empty for a dine-in table, for a vacant takeaway slot, and for a takeaway bill that carries
    // no platform id; in each case the badge is hidden.
    const std::optional<QString> platformId =
        takeaway && bill ? orderdisplay::platformOrderId(*bill) : std::nullopt;
    platformBadge_->setVisible(platformId.has_value());
    if (platformId)
        platformBadge_->set(QLatin1Char('#') + *platformId, QColor(P::white), QColor(P::orange));

    // Starts as the vacant text and is replaced when there is a bill. The duration is worked out
    // from the clock at this moment, so it moves on only with the next refresh.
    QString stateText = station_.t(Text::vacant);
    if (bill) {
        stateText = station_.t(bill->isPaid ? Text::paidOnline : Text::occupied) +
                    QStringLiteral(" • ") + station_.t(Text::duration) + QStringLiteral(": ") +
                    formatDuration(occupiedSince(*bill), Clock::now());
    }
    setTextIfChanged(state_, stateText);
    // Green covers two cases, a vacant table and a paid bill. Red is left for a bill that is still
    // to be paid.
    const bool settledLook = !bill || bill->isPaid;
    setTextColor(state_, QColor(settledLook ? P::green700 : P::red700));

    const SocketService& socket = station_.socket();
    // Only a child table gets this line, naming the master whose bill it shares; a master's own
    // children are not listed here.
    const bool child = socket.isChildTable(tableId_);
    linked_->setVisible(child);
    if (child)
        setTextIfChanged(linked_,
                         text(Text::linkedTo, locale, "table", socket.getMasterTableId(tableId_)));

    // Needs both a bill to move and a handler to call. This is why setTransferHandler() ends with
    // a refresh.
    transfer_->setVisible(bill && transferHandler_);
    if (bill) {
        // One button serves two situations: a reservation order gets the text and icon for seating
        // the customer, any other bill those for a table transfer. The click calls the same
        // handler for both.
        const bool seat = isReservationOrder(*bill);
        transfer_->setText(buttonLabel(station_.t(seat ? Text::seatCustomer : Text::transferTable)));
        transfer_->setIcon(
            ui::Icon::icon(seat ? ui::Icon::Seat : ui::Icon::SwapHoriz, QColor(P::blue)));
    }
    total_->setVisible(bill);
    items_->setVisible(bill);
    if (bill) {
        setTextIfChanged(total_, money::yen(bill->total));
        setTextColor(total_, QColor(bill->isPaid ? P::green700 : P::red700));
        setTextIfChanged(items_, QString::number(bill->items.size()) + QStringLiteral(" items"));
    }
}

// ---- guests --------------------------------------------------------------------------

void ServerDetailsPanel::buildGuests() {
    guests_ = new TintedCard(this);
    guests_->setObjectName(QStringLiteral("server_guests_card"));
    auto* layout = new QHBoxLayout(guests_);
    layout->setContentsMargins(16, 8, 16, 8);
    guestsLabel_ = makeLabel(guests_, 15, true, QColor(P::grey800));
    guestsMinus_ = stepButton(guests_, ui::Icon::Remove, QStringLiteral("server_guests_minus"));
    guestsCount_ = makeLabel(guests_, 20, true, QColor(P::grey900));
    guestsCount_->setObjectName(QStringLiteral("server_guests_count"));
    guestsCount_->setAlignment(Qt::AlignCenter);
    guestsCount_->setMinimumWidth(36);
    guestsPlus_ = stepButton(guests_, ui::Icon::Add, QStringLiteral("server_guests_plus"));
    layout->addWidget(guestsLabel_);
    layout->addStretch(1);
    layout->addWidget(guestsMinus_);
    layout->addWidget(guestsCount_);
    layout->addWidget(guestsPlus_);
    // The count is worked out again at the click, with the same inputs refreshGuests() uses, so a
    // step starts from the current value and not from the label's text. A shown 4 becomes 3; a
    // shown 1 stays 1.
    connect(guestsMinus_, &QToolButton::clicked, this, [this] {
        const int shown =
            shownGuestCount(station_.state().chosenGuests(tableId_), bill_ ? &*bill_ : nullptr);
        // Keeps the lower limit of one guest also when a click arrives before a refresh has
        // disabled the button.
        if (shown > 1)
            station_.updateGuestCount(shown - 1, tableId_);
    });
    connect(guestsPlus_, &QToolButton::clicked, this, [this] {
        const int shown =
            shownGuestCount(station_.state().chosenGuests(tableId_), bill_ ? &*bill_ : nullptr);
        // No upper limit is applied here; the new count goes to the station as it is.
        station_.updateGuestCount(shown + 1, tableId_);
    });
}

// Only dine-in tables have a guest count. For a takeaway slot the card is hidden and the rest is
// skipped.
void ServerDetailsPanel::refreshGuests(const Order* bill) {
    const bool shown = !isTakeawayTable(tableId_);
    guests_->setVisible(shown);
    if (!shown)
        return;
    guests_->setTint(QColor(P::grey100));
    setTextIfChanged(guestsLabel_, station_.t(Text::guests));
    const int count = shownGuestCount(station_.state().chosenGuests(tableId_), bill);
    setTextIfChanged(guestsCount_, QString::number(count));
    guestsMinus_->setEnabled(count > 1);
}

// ---- takeaway --------------------------------------------------------------------------

void ServerDetailsPanel::buildTakeaway() {
    // The card holds two blocks that take turns: inputs while the slot is vacant, and a read-only
    // view once there is a bill. refreshTakeaway() shows one of them at a time.
    takeaway_ = new TintedCard(this);
    takeaway_->setObjectName(QStringLiteral("server_takeaway_card"));
    auto* layout = new QVBoxLayout(takeaway_);
    layout->setContentsMargins(16, 12, 16, 12);

    takeawayInputs_ = new QWidget(takeaway_);
    auto* inputs = new QVBoxLayout(takeawayInputs_);
    inputs->setContentsMargins(0, 0, 0, 0);
    inputs->setSpacing(10);
    auto* cutleryRow = row(8);
    cutleryLabel_ = makeLabel(takeawayInputs_, 14, true, QColor(P::grey800));
    cutleryYes_ = new QPushButton(takeawayInputs_);
    cutleryYes_->setObjectName(QStringLiteral("server_cutlery_yes"));
    cutleryNo_ = new QPushButton(takeawayInputs_);
    cutleryNo_->setObjectName(QStringLiteral("server_cutlery_no"));
    // The exclusive group unchecks one chip when the other is checked, so yes and no cannot both
    // be on.
    auto* choice = new QButtonGroup(takeawayInputs_);
    for (QPushButton* chip : {cutleryYes_, cutleryNo_}) {
        ui::StyleRoles::setChip(chip);
        choice->addButton(chip);
    }
    choice->setExclusive(true);
    // The label over its chips, so both fit a handheld in every language.
    cutleryRow->addWidget(cutleryYes_);
    cutleryRow->addWidget(cutleryNo_);
    cutleryRow->addStretch(1);
    inputs->addWidget(cutleryLabel_);
    inputs->addLayout(cutleryRow);
    platformIdLabel_ = makeLabel(takeawayInputs_, 13, true, QColor(P::grey800));
    platformId_ = new QLineEdit(takeawayInputs_);
    platformId_->setObjectName(QStringLiteral("server_platform_id_field"));
    // These are only hints for an on-screen keyboard. A hardware keyboard or a paste ignores them,
    // which is why the text is also filtered in onPlatformIdEdited().
    platformId_->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    platformId_->setClearButtonEnabled(true);
    inputs->addWidget(platformIdLabel_);
    inputs->addWidget(platformId_);
    layout->addWidget(takeawayInputs_);

    takeawayRead_ = new QWidget(takeaway_);
    auto* read = new QVBoxLayout(takeawayRead_);
    read->setContentsMargins(0, 0, 0, 0);
    read->setSpacing(8);
    auto* platformRow = row(8);
    readPlatformLabel_ = makeLabel(takeawayRead_, 14, true, QColor(P::grey800));
    readPlatform_ = new Pill(takeawayRead_);
    readPlatform_->setObjectName(QStringLiteral("server_read_platform_id"));
    platformRow->addWidget(readPlatformLabel_);
    platformRow->addWidget(readPlatform_);
    platformRow->addStretch(1);
    auto* cutleryReadRow = row(8);
    readCutleryLabel_ = makeLabel(takeawayRead_, 14, true, QColor(P::grey800));
    readCutlery_ = new Pill(takeawayRead_);
    readCutlery_->setObjectName(QStringLiteral("server_read_cutlery"));
    cutleryReadRow->addWidget(readCutleryLabel_);
    cutleryReadRow->addWidget(readCutlery_);
    cutleryReadRow->addStretch(1);
    readMessage_ = makeLabel(takeawayRead_, 13, false, QColor(P::grey800));
    readMessage_->setObjectName(QStringLiteral("server_read_message"));
    readMessage_->setWordWrap(true);
    read->addLayout(platformRow);
    read->addLayout(cutleryReadRow);
    read->addWidget(readMessage_);
    layout->addWidget(takeawayRead_);

    // The state is updated only when the answer changes. Clicking the answer already in force just
    // keeps its chip checked. The flag is a single value in the station's state, not one per table
    // like the platform ids.
    connect(cutleryYes_, &QPushButton::clicked, this, [this] {
        if (!station_.state().needCutlery)
            station_.updateState([](ServerState& s) { s.needCutlery = true; });
        else
            cutleryYes_->setChecked(true);
    });
    connect(cutleryNo_, &QPushButton::clicked, this, [this] {
        if (station_.state().needCutlery)
            station_.updateState([](ServerState& s) { s.needCutlery = false; });
        else
            cutleryNo_->setChecked(true);
    });
    // textEdited is emitted for the user's edits but not for setText(). So neither the correction
    // in the handler nor the text set by refreshTakeaway() calls the handler again.
    connect(platformId_, &QLineEdit::textEdited, this, &ServerDetailsPanel::onPlatformIdEdited);
}

// Filters what was typed, puts the filtered text back into the field if it differs, and stores it
// under the current table. The field and the stored id are therefore equal afterwards, and a
// following refresh leaves the field alone.
void ServerDetailsPanel::onPlatformIdEdited(const QString& typed) {
    const FieldText kept = filterPlatformOrderId(typed, platformId_->cursorPosition());
    // setText() moves the caret to the end, so the position the filter worked out is restored
    // after it. Text that passed unchanged is not set again, which also keeps the field's undo
    // history.
    if (kept.text != typed) {
        platformId_->setText(kept.text);
        platformId_->setCursorPosition(kept.cursor);
    }
    const QString table = tableId_;
    station_.updateState([&](ServerState& s) {
        // An emptied field removes the table's entry instead of storing an empty string.
        // refreshTakeaway() reads a missing entry as empty text, so the field looks the same
        // either way.
        if (kept.text.isEmpty())
            s.platformOrderIds.remove(table);
        else
            s.platformOrderIds[table] = kept.text;
    });
}

// Works only for takeaway slots. Without a bill it fills the inputs from the station's state and
// returns early; with a bill it fills the read-only block from the order itself.
void ServerDetailsPanel::refreshTakeaway(const Order* bill) {
    const bool shown = isTakeawayTable(tableId_);
    takeaway_->setVisible(shown);
    if (!shown)
        return;
    takeaway_->setTint(QColor(P::grey100));
    takeawayInputs_->setVisible(!bill);
    takeawayRead_->setVisible(bill);
    if (!bill) {
        setTextIfChanged(cutleryLabel_, station_.t(Text::needCutlery));
        cutleryYes_->setText(buttonLabel(station_.t(Text::cutleryYes)));
        cutleryNo_->setText(buttonLabel(station_.t(Text::cutleryNo)));
        const bool wants = station_.state().needCutlery;
        // setChecked() does not emit clicked, so bringing the chips in line with the state does
        // not run the handlers that change the state.
        cutleryYes_->setChecked(wants);
        cutleryNo_->setChecked(!wants);
        setTextIfChanged(platformIdLabel_, station_.t(Text::platformOrderIdLabel));
        platformId_->setPlaceholderText(station_.t(Text::platformOrderIdHint));
        // Only a text that differs is set, so the caret stays where it is.
        const QString typed = station_.state().platformOrderIds.value(tableId_);
        if (platformId_->text() != typed)
            platformId_->setText(typed);
        return;
    }
    setTextIfChanged(readPlatformLabel_, station_.t(Text::platformOrderIdLabel));
    if (const auto id = orderdisplay::platformOrderId(*bill))
        readPlatform_->set(QLatin1Char('#') + *id, QColor(P::white), QColor(P::blue));
    else
        readPlatform_->set(station_.t(Text::noPlatformId), QColor(P::grey600), QColor(P::grey200),
                           QColor(), true);
    setTextIfChanged(readCutleryLabel_, station_.t(Text::needCutlery));
    if (orderNeedCutlery(*bill))
        readCutlery_->set(station_.t(Text::cutleryYes), QColor(P::white), QColor(P::green));
    else
        readCutlery_->set(station_.t(Text::cutleryNo), QColor(P::white), QColor(P::grey));
    // A missing message and an empty one are treated alike: the label is hidden and takes no room.
    const QString message = bill->message.value_or(QString());
    readMessage_->setVisible(!message.isEmpty());
    setTextIfChanged(readMessage_, message);
}

// ---- the cart ------------------------------------------------------------------------------

void ServerDetailsPanel::buildCart() {
    cart_ = new TintedCard(this);
    cart_->setObjectName(QStringLiteral("server_cart_card"));
    auto* layout = new QVBoxLayout(cart_);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);

    auto* titleRow = row(6);
    cartTitle_ = makeLabel(cart_, 17, true, QColor(P::grey900));
    cartTitle_->setObjectName(QStringLiteral("server_cart_title"));
    cartClear_ = new QToolButton(cart_);
    cartClear_->setObjectName(QStringLiteral("server_cart_clear"));
    cartClear_->setIcon(ui::Icon::icon(ui::Icon::Delete, QColor(P::grey600)));
    cartClear_->setIconSize({18, 18});
    cartSum_ = makeLabel(cart_, 18, true, QColor(P::green700));
    cartSum_->setObjectName(QStringLiteral("server_cart_sum"));
    titleRow->addWidget(cartTitle_);
    titleRow->addWidget(cartClear_);
    titleRow->addStretch(1);
    titleRow->addWidget(cartSum_);
    layout->addLayout(titleRow);

    cartEmpty_ = makeLabel(cart_, 13, false, QColor(P::grey));
    cartEmpty_->setObjectName(QStringLiteral("server_cart_empty"));
    QFont italic = cartEmpty_->font();
    italic.setItalic(true);
    cartEmpty_->setFont(italic);
    cartEmpty_->setAlignment(Qt::AlignCenter);
    cartEmpty_->setWordWrap(true);
    layout->addWidget(cartEmpty_);

    // Starts empty and is filled by refreshCart(). Its place in the card is fixed here, between
    // the empty-cart text and the sending notice.
    cartRows_ = new QVBoxLayout;
    cartRows_->setSpacing(0);
    layout->addLayout(cartRows_);

    sending_ = makeLabel(cart_, 13, true, QColor(P::orange800));
    sending_->setObjectName(QStringLiteral("server_cart_sending"));
    sending_->setWordWrap(true);
    layout->addWidget(sending_);
    submit_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Filled,
                                         ui::ButtonTone::Success, cart_);
    submit_->setObjectName(QStringLiteral("server_submit_button"));
    layout->addWidget(submit_);

    connect(cartClear_, &QToolButton::clicked, this,
            [this] { changeCart([](QList<CartItem>& cart) { cart.clear(); }); });
    // Only the table's id is passed, not the cart. It is read at the click, so the one connection
    // serves whichever table is shown.
    connect(submit_, &QPushButton::clicked, this, [this] { station_.submitOrder(tableId_); });
}

// The cart edits of this panel, from the clear button and from the rows, go through here, so they
// reach the stored cart by way of updateState(). Indexing creates an empty cart when the table has
// none yet, so `change` can always work on a list.
void ServerDetailsPanel::changeCart(const std::function<void(QList<CartItem>&)>& change) {
    const QString table = tableId_;
    station_.updateState([&](ServerState& s) { change(s.tableCarts[table]); });
}

// Redraws the cart from the station's state. Row widgets are matched to cart groups by key and
// reused, so a refresh creates widgets only for new groups and removes only those whose group is
// gone.
void ServerDetailsPanel::refreshCart(const Order* bill) {
    const AppLocale locale = station_.scope().locale().locale();
    const AppLocalizations& l10n = station_.scope().l10n();
    const ServerState& state = station_.state();
    const QList<CartItem> cart = state.cart(tableId_);
    // Null when no order of this table is being sent. While it is set, the clear button, the rows
    // and the submit button are all locked, so the cart on screen cannot be changed or sent again
    // from here.
    const SentCart* sending = state.sendingFor(tableId_);
    const bool takeawaySlot = isTakeawayTable(tableId_);
    // The bill is an input too, so the same cart can be priced differently on a table that already
    // has an order. The sum and the groups below use this one context, which keeps them
    // consistent.
    const BuffetContext buffet = cartBuffet(cart, station_.socket().buffetItemIds(), bill);

    cart_->setTint(QColor(P::white), QColor(P::grey300), 1);
    // Counts the cart's entries before grouping, so the number can be higher than the number of
    // rows: three entries that fall into one group show "(3)" above a single row.
    setTextIfChanged(cartTitle_, l10n.viewCart() + QStringLiteral(" (") +
                                     QString::number(cart.size()) + QLatin1Char(')'));
    cartClear_->setVisible(!cart.isEmpty());
    cartClear_->setEnabled(!sending);
    cartClear_->setToolTip(l10n.deleteLabel());
    cartSum_->setVisible(!cart.isEmpty());
    setTextIfChanged(cartSum_, money::yen(cartTotal(cart, buffet)));
    cartEmpty_->setVisible(cart.isEmpty());
    setTextIfChanged(cartEmpty_, station_.t(Text::emptyCart));

    // Rows by group key: kept across refreshes, in the groups' order.
    const QList<CartGroup> groups = groupCartItems(cart, buffet);
    // Collects the rows still in use while they are taken out of cartRowByKey_. With rows A, B, C
    // and new groups C, A, both C and A move into `kept`, and B is left behind as stale.
    QHash<QString, ServerCartRow*> kept;
    int position = 0;
    for (const CartGroup& group : groups) {
        CartRowView view;
        // The key has to differ between the groups of one cart and stay the same between
        // refreshes, because both maps hold one row per key.
        view.key = cartGroupKey(group.first);
        view.group = group;
        view.name = group.first.item.getName(locale);
        if (!group.first.selectedOptions.isEmpty() && group.first.item.options)
            view.options = cartOptionsText(group.first, locale, group.isBuffetFree);
        view.discounted = group.first.item.discountPrice.has_value();
        // The toggle is offered at dine-in tables only, and there for every item whose canTakeaway
        // is not false.
        view.takeawayToggle = !takeawaySlot && group.first.item.canTakeaway != false;
        view.editable = !sending;
        view.takeawayText = l10n.takeawayOption();
        view.deleteTooltip = l10n.deleteLabel();
        // take() returns null for an unknown key and otherwise removes the entry, so whatever
        // remains in the map after the loop has no group any more.
        ServerCartRow* rowWidget = cartRowByKey_.take(view.key);
        if (!rowWidget) {
            rowWidget = new ServerCartRow(cart_);
            // The signals are connected only when a row is created. Connecting a reused row again
            // would make one click act several times. The group arrives with the signal, so the
            // handlers do not rely on this loop's variables.
            connect(rowWidget, &ServerCartRow::removeAll, this, [this](const CartGroup& g) {
                changeCart([&](QList<CartItem>& c) { removeGroup(c, g); });
            });
            connect(rowWidget, &ServerCartRow::removeOne, this, [this](const CartGroup& g) {
                changeCart([&](QList<CartItem>& c) { removeOnePortion(c, g); });
            });
            connect(rowWidget, &ServerCartRow::addOne, this, [this](const CartGroup& g) {
                changeCart([&](QList<CartItem>& c) { addOnePortion(c, g); });
            });
            connect(rowWidget, &ServerCartRow::flipTakeaway, this, [this](const CartGroup& g) {
                changeCart([&](QList<CartItem>& c) { flipGroupTakeaway(c, g); });
            });
        }
        rowWidget->setObjectName(QStringLiteral("server_cart_row_") + view.key);
        rowWidget->set(view);
        // A new row has index -1 and is always inserted. A reused row moves only when out of
        // place: for A, B turning into B, A, B goes from 1 to 0, after which A already stands at 1
        // and is not touched.
        if (cartRows_->indexOf(rowWidget) != position) {
            cartRows_->removeWidget(rowWidget);
            cartRows_->insertWidget(position, rowWidget);
        }
        rowWidget->show();
        kept.insert(view.key, rowWidget);
        ++position;
    }
    // These rows belong to groups that are no longer in the cart, or to the cart of the table
    // shown before.
    for (ServerCartRow* stale : std::as_const(cartRowByKey_)) {
        cartRows_->removeWidget(stale);
        // The row is deleted only later, so it is hidden now; otherwise it would stay painted at
        // its old place outside the layout.
        stale->hide();
        // Deletion waits for the event loop, so a refresh reached from a row's own signal does not
        // destroy that row while it is still emitting.
        stale->deleteLater();
    }
    // Replaces the map and with it the last pointers to the stale rows, so the next refresh cannot
    // pick one up again.
    cartRowByKey_ = kept;

    submit_->setVisible(!cart.isEmpty());
    submit_->setEnabled(!sending);
    const QString count = QString::number(cart.size());
    // While sending, the button shows the state of the sending, in progress or not confirmed.
    // Otherwise it names the action: adding to the table's bill when there is one, or placing a
    // new order, with the number of cart entries.
    if (sending)
        submit_->setText(buttonLabel(
            station_.t(sending->unconfirmed ? Text::notConfirmedTag : Text::sendingOrder)));
    else
        submit_->setText(buttonLabel(
            text(bill ? Text::appendToOrder : Text::placeOrderForTable, locale, "count", count)));
    // The notice shows only for a sending marked unconfirmed; a normal sending is shown by the
    // button's text alone.
    sending_->setVisible(sending && sending->unconfirmed);
    setTextIfChanged(sending_, station_.t(Text::orderNotConfirmed));
}

} // namespace talvorin::waiter
