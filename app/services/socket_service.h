#pragma once

#include "models/menu_item.h"
#include "models/online_printer_device.h"
#include "models/order.h"
#include "models/read_result.h"
#include "models/remote_print_request.h"
#include "models/service_call.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"
#include "platform/socket_io_client.h"
#include "services/order_outbox.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QTimer;

namespace talvorin {

namespace ordermerge {
struct MergeOutcome;
}

class AppScope;
class AudioPlayer;
template <typename T> class PendingResult;

/// One portion of a dish as the ordering screens hand it to placeOrder and
/// appendToOrder. Being typed, a line cannot carry a value of the wrong kind.
struct CartLine {
    /// A status given as a value, or as the text the caller had.
    using Status = std::variant<OrderStatus, QString>;
    /// A time given as a value, or any other text the caller had.
    using Time = std::variant<DateTime, QString>;

    MenuItem item;
    std::optional<TextMap> selectedOptions; // option id to choice id
    bool isTakeaway = false;
    std::optional<Status> status;
    std::optional<Time> finishedAt;
    std::optional<Time> createdAt; // now when absent or not a time
};

/// The changeable details of SocketService::updateOrderInfo.
struct OrderInfo {
    std::optional<QString> customerName; // kept when absent
    std::optional<QString> phoneNumber;  // kept when absent
    std::optional<DateTime> reservationTime;
    bool clearReservationTime = false; // wins over reservationTime
};

/// The chime of a notification.
enum class NotificationSoundType { bar, kitchen, serviceCall };

/// A print job for other terminals (requestRemotePrint).
struct RemotePrintJob {
    QString orderId;
    /// The one node meant; none: every node of targetRole.
    std::optional<QString> targetDeviceId;
    QString targetRole;
    QString printType; // "bill" or "kitchen"
    QString operatorName;
    std::optional<QString> overrideLang;
    std::optional<QString> overrideScript;
};

/// A printer node's answer to a relayed job (sendRemotePrintAck).
struct RemotePrintAck {
    QString orderId;
    bool success = false;
    std::optional<QString> error;
    QString requestedBySocketId;
    QString deviceId;
    QString deviceName;
};

/// What became of a job this terminal sent, as the store reports it: a
/// node's acknowledgement ("remote_print_feedback"), or the store's refusal
/// to relay ("remote_print_error", which names no order).
struct RemotePrintOutcome {
    std::optional<QString> orderId;
    bool success = false;
    /// The same text that goes on remotePrintFeedbackStream (success) or
    /// orderErrorStream (failure).
    QString text;
};

/// A surcharge (positive amount) or discount (negative amount) for
/// SocketService::addCustomAdjustment.
struct CustomAdjustment {
    QString name;
    QString tableId;
    double amount = 0;
    /// The order it joins (the order card it was started from); absent: the
    /// table's open bill (adjustment::tableBill).
    std::optional<QString> orderId;
};

/// Why SocketService::addCustomAdjustment added nothing.
enum class AdjustmentRefusal {
    emptyName,     ///< the name is blank
    invalidAmount, ///< not finite, zero, or beyond adjustment::kMaxAmount
    orderClosed,   ///< the chosen order is paid, finished or no longer listed
    noBill,        ///< a discount for a table without an open bill
};

/// The named details of placeOrder.
struct PlaceOrderDetails {
    std::optional<QString> phoneNumber;
    std::optional<QString> message;
    std::optional<QString> metadata; // a JSON text
    std::optional<QString> platformOrderId;
    std::optional<QString> languageCode;
    std::optional<QString> scriptCode;
    std::optional<DateTime> reservationTime;
};

/// The one connection to the store server and the owner of all live store
/// state. Screens read its state, call its commands and refresh on changed().
///
/// Life cycle: created without a socket; connect() loads the terminal's
/// identity, resolves the server address, creates the Socket.IO client and
/// registers every listener before any event can arrive. The client then
/// reconnects by itself, without end; the state is never cleared on a
/// disconnection. dispose() (also run by the destructor) drops the socket and
/// closes the broadcast streams.
///
/// Sending: every command goes through one of two guards. "Connected" sends
/// only while the server has accepted the connection and drops the command
/// otherwise; "socket exists" sends whenever the socket object exists and
/// lets the client queue the packet during an outage. After every accepted
/// connection the role handshake ("join_role"), the printer-node
/// registration and "get_online_printers" go out first, then what was
/// queued.
///
/// Everything runs on the UI event loop.
class SocketService : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    /// Receives the outcome of login(): true when the server accepted the PIN.
    using LoginCallback = std::function<void(bool accepted)>;
    /// Receives the outcome of an item status update: true when the change
    /// holds (accepted, seen in a status broadcast, or kept after a time-out
    /// while connected), false when it was refused or taken back.
    using StatusCallback = std::function<void(bool holds)>;

    /// The answer to fetchRecentOrders.
    struct RecentOrders {
        /// Why no answer came (no socket, a refusal, a malformed answer, no
        /// answer in time); absent when the store answered.
        std::optional<QString> failure;
        /// The readable orders of the answer, in the store's order; empty on
        /// a failure.
        QList<Order> orders;
        bool ok() const { return !failure; }
    };
    using RecentOrdersCallback = std::function<void(const RecentOrders& result)>;

    /// One linked table: orders of the child go to the master's bill.
    struct TableLink {
        QString childTableId;
        QString masterTableId;
        bool operator==(const TableLink&) const = default;
    };
    /// Child table id to master table id, in insertion order.
    using TableLinks = std::vector<TableLink>;

    static constexpr std::chrono::milliseconds kDefaultLoginTimeout{5000};
    static constexpr std::chrono::milliseconds kDefaultItemStatusTimeout{10000};
    static constexpr std::chrono::milliseconds kDefaultRecentOrdersTimeout{8000};
    static constexpr std::chrono::milliseconds kDefaultDeleteItemsTimeout{8000};
    /// The printer name a printer node announces.
    static const QString kPrinterNodeName;

    explicit SocketService(AppScope& scope, QObject* parent = nullptr);
    ~SocketService() override;

    // ---- life cycle --------------------------------------------------------

    /// Loads the identity, resolves the base URL, creates and opens the
    /// socket and registers the listeners; returns at once. Only the first
    /// call does anything. (Named after the operation; inside this class use
    /// QObject::connect for signals.)
    virtual void connect();
    /// Drops the socket (no reconnection, listeners gone), closes the
    /// broadcast streams and cancels pending logins. Idempotent.
    void dispose();
    bool isDisposed() const { return disposed_; }

    /// The server has accepted the connection.
    bool isConnected() const;
    /// The socket exists (connect() ran and dispose() did not).
    bool hasSocket() const { return socket_ != nullptr; }

    /// Settings of the Socket.IO client; take effect at connect() (tests
    /// inject the back-off's random numbers or shorter delays).
    void setClientOptions(SocketIoClient::Options options) { clientOptions_ = std::move(options); }
    /// How long login() waits for its answer (5 s unless a test shortens it).
    void setLoginTimeout(std::chrono::milliseconds timeout) { loginTimeout_ = timeout; }
    /// How long an item status update waits for its answer (10 s).
    void setItemStatusTimeout(std::chrono::milliseconds timeout) { itemStatusTimeout_ = timeout; }
    /// How long fetchRecentOrders() waits for its answer (8 s).
    void setRecentOrdersTimeout(std::chrono::milliseconds timeout) {
        recentOrdersTimeout_ = timeout;
    }
    /// The client, for diagnostics and tests; null before connect().
    SocketIoClient* socketClient() const { return socket_; }

    /// The built-in server address: https on port 3001 at the host chosen at
    /// build time (CMake cache variable TALVORIN_DEFAULT_STORE_HOST).
    static QString defaultBaseUrl();

    // ---- identity and state ------------------------------------------------

    const std::optional<QString>& role() const { return role_; }
    /// The role the store gave at this terminal's last accepted login, as
    /// long as the terminal still holds that role (joining any other role
    /// ends it); none for a role that was only set on this terminal. Pages
    /// for staff only (the administration editors) check this, never role().
    std::optional<QString> confirmedRole() const;
    const std::optional<QString>& operatorName() const { return operatorName_; }
    const std::optional<QString>& customerId() const { return customerId_; }
    const std::optional<QString>& tableId() const { return tableId_; }
    const std::optional<QString>& customerName() const { return customerName_; }
    const std::optional<QString>& customerPhone() const { return customerPhone_; }
    const std::optional<QString>& baseUrl() const { return baseUrl_; }
    /// The kiosk's table as this service holds it: loaded by connect(),
    /// changed by saveKioskTableId().
    const std::optional<QString>& kioskTableId() const { return kioskTableId_; }
    /// The kiosk's table, trimmed, none when blank: the one this service
    /// holds, else the one saved under the preference "kiosk_table_id" (as
    /// before connect() loads it). Screens read the kiosk's table here, never
    /// from the preference store.
    std::optional<QString> savedKioskTableId() const;
    const TableLinks& tableLinks() const { return tableLinks_; }

    /// Stores each given value in its field and preference, then notifies.
    void updateCustomerContact(const std::optional<QString>& name,
                               const std::optional<QString>& phone);

    // ---- staff login, roles and terminal identity --------------------------

    /// Sends the PIN ("login", connected guard) and calls `done` once with
    /// the outcome: true on "login_success", false on "login_failure", after
    /// the login time-out, at once when not connected, or when a newer login
    /// took this one's place and this one's time ran out. `done` is never
    /// called from inside login() and is skipped once `context` is gone. The
    /// PIN is held only while needed: a refused or timed-out login forgets it.
    void login(const QString& password, QObject* context, LoginCallback done);
    /// Takes the role (and optionally the staff PIN and a table) and, while
    /// connected, sends "join_role". Joining "customer" forgets the staff
    /// PIN. Without a table, "customer" on a bound kiosk takes the kiosk's
    /// table; other roles keep the current table. Notifies.
    void joinRole(const QString& role, const std::optional<QString>& password = std::nullopt,
                  const std::optional<QString>& tableId = std::nullopt);
    /// Binds the kiosk to a table (blank or absent: no table), persists it as
    /// "kiosk_table_id", sends "join_role" while connected and notifies.
    void saveKioskTableId(const std::optional<QString>& tableId);
    /// The preference key under which the kiosk's table is kept.
    static const QString kKioskTablePreference;
    /// This terminal's id as a printer node.
    QString deviceId() const;
    /// This terminal's display name: the operator's "terminal_device_name",
    /// else a fixed name per role.
    QString deviceName() const;

    // ---- printer nodes and the remote print relay ----------------------------

    /// Registers this terminal as a printer node: the intent holds until
    /// unregisterPrinterNode(), whatever the connection does; while not
    /// connected the registration waits for the next connection.
    void registerPrinterNode();
    /// Clears the intent and, while connected, tells the store.
    void unregisterPrinterNode();
    /// Asks for the node list ("get_online_printers"); connected guard.
    virtual void refreshOnlinePrinters();
    bool isPrinterNode() const { return isPrinterNode_; }
    /// The store's last node list, in its order; kept over disconnections.
    const QList<OnlinePrinterDevice>& onlinePrinters() const { return onlinePrinters_; }
    /// The online nodes other than this terminal, in list order (nodes that
    /// report no connected printer included).
    QList<OnlinePrinterDevice> remotePrinters() const;
    /// Asks the store to have a node (or every node of a role) print an
    /// order ("request_remote_print"; connected guard). Returns whether it
    /// was sent; the outcome arrives on remotePrintFeedbackStream or
    /// orderErrorStream, and on remotePrintOutcomeStream with its order.
    virtual bool requestRemotePrint(const RemotePrintJob& job);
    /// A printer node's answer to a relayed job ("remote_print_ack";
    /// connected guard). Returns whether it was sent.
    virtual bool sendRemotePrintAck(const RemotePrintAck& ack);

    // ---- table links -------------------------------------------------------

    /// The children of `masterTableId`, in map order.
    QStringList getLinkedChildTables(const QString& masterTableId) const;
    bool isChildTable(const QString& tableId) const;
    /// The master of a child table (one level deep), else the id itself.
    QString getMasterTableId(const QString& tableId) const;
    /// The same three lookups in a copy of the links (rules that take the
    /// store's state as values).
    static QStringList linkedChildTablesIn(const TableLinks& links, const QString& masterTableId);
    static bool isChildTableIn(const TableLinks& links, const QString& tableId);
    static QString masterTableIdIn(const TableLinks& links, const QString& tableId);
    /// Links each child (other than the master) to the master and sends
    /// "link_tables". Only while connected: otherwise nothing changes and the
    /// result is false, for the caller to show (a change made only here would
    /// be undone by the store's next broadcast).
    bool linkTables(const QString& masterTableId, const QStringList& childTableIds);
    /// The same for "unlink_tables".
    bool unlinkTables(const QStringList& childTableIds);
    /// The same for "unlink_master_table".
    bool unlinkMasterTable(const QString& masterTableId);
    /// The connection service's own takeaway-table test: trimmed and
    /// lower-cased the id begins with "takeaway", or it contains "外卖" or
    /// "外带".
    static bool isTakeawayTable(const QString& tableId);

    // ---- menu, store status and service calls ------------------------------

    /// The menu of the last readable "menu_data": sorted by id for staff
    /// roles, in the store's order for "customer"; picture URLs beginning
    /// with "/" lead with the base URL.
    const QList<MenuItem>& menu() const { return menu_; }
    /// The object of the last "store_status", whole; absent before the first.
    const std::optional<Json>& storeStatus() const { return storeStatus_; }
    /// The store-wide discounts (always a JSON list), from
    /// "global_discounts_data" or the store status's "globalDiscounts".
    const Json& globalDiscounts() const { return globalDiscounts_; }
    /// Active service calls, newest first.
    const QList<ServiceCall>& serviceCalls() const { return serviceCalls_; }
    /// A copy of serviceCalls().
    QList<ServiceCall> activeServiceCalls() const { return serviceCalls_; }

    // Readers of the store status. A key that is missing, or that holds a
    // value of another JSON kind, reads as absent or empty.

    /// The buffet's "itemIds" as texts (numbers give their digits); empty
    /// without a buffet or item list.
    QStringList buffetItemIds() const;
    /// The "buffet" object.
    std::optional<Json> buffetConfig() const;
    /// The "categoryNotes" object.
    std::optional<Json> categoryNotes() const;
    /// The "deliveryPlatforms" object.
    std::optional<Json> deliveryPlatformsConfig() const;
    /// The "notifications" list (a JSON list, empty when missing).
    Json notifications() const;

    /// Asks for the menu as it stands at `reservationTime` (now when absent);
    /// connected guard. The menu comes as "menu_data".
    void requestMenu(const std::optional<DateTime>& reservationTime = std::nullopt);
    /// Asks for the store-wide discounts; socket-exists guard.
    void fetchGlobalDiscounts();
    /// Calls staff to a table; socket-exists guard. The call joins the list
    /// when the store announces it.
    void callService(const QString& tableId, const QString& customerName, const QString& reason);
    /// Removes the calls with this id at once, notifies, then tells the
    /// store (socket-exists guard).
    void dismissServiceCall(const QString& callId);

    // ---- live orders ----------------------------------------------------------

    /// The store's open orders. Received orders replace their stored
    /// version in place; new ones are appended, except that an order first
    /// seen in a full status update goes first.
    const QList<Order>& orders() const { return orders_; }
    /// Menu item id to the latest time the dish is known to have been
    /// ordered; entries only ever move later.
    const QHash<QString, DateTime>& dishLatestOrderTimes() const { return dishLatestOrderTimes_; }
    std::optional<DateTime> getDishLatestOrderTime(const QString& menuItemId) const;

    // ---- placing and appending orders ---------------------------------------

    // Delivery: a placed order or appended lines go into the order outbox
    // (a file in the terminal's data folder) and stay there until the store
    // shows them back ("order_confirmed", "order_received", an
    // "initial_orders" that holds them, or its recent orders) or answers
    // "order_error". They are written to the connection only while the
    // server has accepted it. After every reconnection, and after a restart
    // of the terminal, what may have been lost on the way is settled against
    // the store's orders first (its next "initial_orders", else the recent
    // orders from the oldest pending one on, asked for with
    // "fetch_recent_orders"); what the store lacks is sent again, once, in
    // the original order. The terminal knows its own orders by what it
    // wrote: its customer id and the lines' creation times, which it keeps
    // distinct to the millisecond (orderHoldsEntry()).
    //
    // The ticket that placeOrder() and appendToOrder() return names the
    // reports on orderDeliveryStream: "unconfirmed" once the confirmation
    // time-out has passed without an answer, then "confirmed" or "refused".
    // A store error names no order: it settles the oldest one still waiting
    // for an answer on the current connection.

    /// Prices the lines (buffet rule) and hands "place_order" to the outbox;
    /// the order arrives with the store's broadcast. Before the socket
    /// exists the order is made locally ("local_<ms>") instead and is
    /// reported confirmed at once (the store never hears of it). Returns the
    /// delivery ticket.
    QString placeOrder(const QList<CartLine>& lines, const QString& tableId,
                       const std::optional<QString>& customerName = std::nullopt,
                       const std::optional<int>& needSeats = std::nullopt,
                       const PlaceOrderDetails& details = {});
    /// Hands "append_to_order" with the appended lines' total to the outbox.
    /// Before the socket exists the lines join the stored order locally (an
    /// unknown order then changes nothing) and are reported confirmed.
    /// Returns the delivery ticket.
    QString appendToOrder(const QString& orderId, const QList<CartLine>& lines,
                          const std::optional<QString>& message = std::nullopt);

    /// What the store has not shown back yet, in the order it was handed over.
    const std::vector<OutboxEntry>& pendingOrders() const { return outbox_.entries(); }
    /// The delivery of a ticket is still open (sent or unconfirmed).
    bool isOrderPending(const QString& ticket) const;
    static constexpr std::chrono::milliseconds kDefaultOrderConfirmTimeout{15000};
    /// After how long without an answer an order is reported unconfirmed.
    void setOrderConfirmTimeout(std::chrono::milliseconds timeout) {
        orderConfirmTimeout_ = timeout;
    }
    static constexpr std::chrono::milliseconds kDefaultSettleListWait{3000};
    /// How long the settling after a reconnection waits for the store's
    /// "initial_orders" before it asks for the recent orders.
    void setSettleListWait(std::chrono::milliseconds wait) { settleListWait_ = wait; }
    /// Settling has found out what the store has, and nothing waits to be
    /// written to the connection.
    bool isOutboxSettled() const;

    // ---- order commands --------------------------------------------------------
    // Optimistic: the stored order changes and listeners are notified first,
    // then the event goes out (socket-exists guard); an order that is not
    // stored changes nothing but is still sent.

    /// What became of a line deletion.
    enum class DeletionOutcome {
        accepted,   ///< the store acknowledged it (or there was nothing to delete)
        refused,    ///< the store answered anything but "success" true; the lines are back
        unanswered, ///< no answer within the time-out: the store's state is unknown
        notSent,    ///< no socket: nothing went out; the lines are back
    };
    using DeletionCallback = std::function<void(DeletionOutcome outcome)>;
    /// Removes the lines (total and status recomputed; no lines left means
    /// cancelled) and sends "delete_item". On a refusal, and without a
    /// socket, the removed lines go back where they stood (and a cancellation by this deletion is undone);
    /// after the time-out (8 s) the removal stays until the store says
    /// otherwise, and an answer after it changes nothing. An empty list is
    /// accepted at once and changes nothing. Callback rules as
    /// updateItemStatus().
    void deleteItems(const QString& orderId, const QStringList& itemIds, QObject* context = nullptr,
                     DeletionCallback done = {});
    /// How long deleteItems() waits for its answer (8 s).
    void setDeleteItemsTimeout(std::chrono::milliseconds timeout) { deleteItemsTimeout_ = timeout; }
    /// Paid; when every line is exactly ready it is also completed, or, for
    /// a takeaway order, ready (waiting for pickup).
    void markAsPaid(const QString& orderId);
    void deleteOrder(const QString& orderId);
    /// Marks the order completed.
    void updateOrderStatus(const QString& orderId);
    void updateOrderInfo(const QString& orderId, int needSeats, const OrderInfo& info = {});
    /// Moves the order; does nothing at all before the socket exists.
    void transferOrderTable(const QString& orderId, const QString& newTableId, int needSeats);
    /// Sends "add_item"; the line comes with the store's next broadcast.
    void addItem(const QString& orderId, const MenuItem& item, bool isTakeaway,
                 const std::optional<TextMap>& selectedOptions);
    /// Receives nothing when the adjustment was handed over, else why it
    /// was refused (nothing was sent then).
    using AdjustmentCallback = std::function<void(const std::optional<AdjustmentRefusal>&)>;
    /// A surcharge (positive) or discount (negative) line, ready and finished
    /// now: appended to the chosen order, else to the table's open bill
    /// (adjustment::tableBill, the master table's for a linked table), else
    /// placed as a new order of the master table. Refused: a blank name, an
    /// amount that adjustment::isAcceptedAmount refuses, a chosen order that
    /// no longer accepts it (adjustment::acceptsChosenAdjustment), and a
    /// discount for a table without an open bill (it would open a bill with a
    /// negative total). `done` runs once, later on the loop, and is skipped
    /// once `context` is gone.
    void addCustomAdjustment(const CustomAdjustment& adjustment, QObject* context = nullptr,
                             AdjustmentCallback done = {});
    /// The same for the table's open bill.
    void addCustomAdjustment(const QString& name, const QString& tableId, double amount,
                             QObject* context = nullptr, AdjustmentCallback done = {});

    // ---- administration ------------------------------------------------------------
    // Saves are sent unchanged (socket-exists guard) and change nothing
    // locally; the store's next "menu_data" or "store_status" brings them.

    void addMenuItem(const MenuItem& item);
    void updateMenuItem(const MenuItem& item);
    /// Sends the held copy of the item with the given platforms; nothing
    /// when the item is not in the menu.
    void updateItemDeliveryPlatforms(const QString& menuItemId, const QStringList& platforms);
    void updateDeliveryPlatformsConfig(const Json& config);
    void updateGlobalDiscounts(const Json& discounts);
    void updateNotifications(const Json& notifications);
    void updateOverrides(const Json& overrides);
    void updateBuffetConfig(const Json& buffet);
    void updateCategoryNotes(const Json& categoryNotes);

    static constexpr std::chrono::milliseconds kDefaultMenuExportTimeout{20000};
    static constexpr std::chrono::milliseconds kDefaultUploadTimeout{15000};
    /// Pictures above this size are refused before anything is sent.
    static constexpr qsizetype kMaxUploadBytes = 10 * 1024 * 1024;
    void setMenuExportTimeout(std::chrono::milliseconds timeout) { menuExportTimeout_ = timeout; }
    void setUploadTimeout(std::chrono::milliseconds timeout) { uploadTimeout_ = timeout; }
    static constexpr std::chrono::milliseconds kDefaultHttpUploadTimeout{30000};
    /// How long the HTTP upload of a picture may take before it fails.
    void setHttpUploadTimeout(std::chrono::milliseconds timeout) { httpUploadTimeout_ = timeout; }
    /// Asks the store to export the menu; `done` gets the report ("success",
    /// "message", ...), or a failure report without a socket or after the
    /// time-out. Callback rules as updateItemStatus().
    void triggerMenuExport(QObject* context, std::function<void(const Json& report)> done);
    /// Uploads a menu picture: over the socket while connected, else (or
    /// when the socket answer is not a success or does not come in time) by
    /// HTTP POST to /upload-image/<id>. `done` gets true when the picture was
    /// accepted; false for a picture larger than kMaxUploadBytes, an HTTP
    /// status other than 200, or an HTTP upload without an answer in time.
    void uploadImage(const QString& menuItemId, const QByteArray& bytes, const QString& fileName,
                     QObject* context, StatusCallback done);

    // ---- item status ------------------------------------------------------------

    /// Sets one line's status optimistically: the stored line changes at
    /// once (finish time now for ready, the operator recorded), the order's
    /// status follows its lines, listeners are notified, and
    /// "update_item_status" goes out (connected only). `done` gets the
    /// outcome once, from the first of: the acknowledgement, a status
    /// broadcast that shows the line at the target, or the time-out (true
    /// while connected, false and taken back while not). A refusal takes the
    /// change back where nobody has changed the line since. False at once
    /// for an unknown order or line, or without a connection (which changes
    /// nothing). `done` never runs inside this call and is skipped once
    /// `context` is gone.
    void updateItemStatus(const QString& orderId, const QString& itemId, OrderStatus status,
                          QObject* context = nullptr, StatusCallback done = {});
    /// The same for several lines of one order ("batch_update_items_status");
    /// ids the order lacks are sent but count as short of the target. An
    /// empty list is true at once and sends nothing.
    void batchUpdateItemsStatus(const QString& orderId, const QStringList& itemIds,
                                OrderStatus status, QObject* context = nullptr,
                                StatusCallback done = {});

    // ---- recent orders, history and dish times -----------------------------------

    /// Asks for past orders ("fetch_recent_orders": "range" and "startDate"
    /// when not empty, "search" and "status" when given and not empty) and
    /// hands them to `done` without touching the live list. A missing
    /// socket, a refusal, a malformed answer and the time-out are failures,
    /// told apart from an empty answer. Same callback rules as
    /// updateItemStatus().
    void fetchRecentOrders(const QString& range, const std::optional<QString>& search,
                           const QString& startDate, const std::optional<QString>& status,
                           QObject* context, RecentOrdersCallback done);
    /// Asks the store to send the order list again; socket-exists guard.
    void fetchOrderHistory();
    /// Asks for the latest order time of every dish; connected guard.
    void fetchDishLatestOrderTimes();

    // ---- announcements -----------------------------------------------------

    /// The language of spoken announcements; replaced only when it differs,
    /// without a change notification.
    virtual void setLocale(const AppLocale& locale);
    const AppLocale& announcementLocale() const { return announcementLocale_; }

    // The role rules and sentences of the chimes. `newItems` are the lines
    // the update added (Order::newItems); `isNewOrder` whether the order was
    // new to the list.
    bool shouldPlaySoundForOrder(const Order& order,
                                 const std::optional<QList<OrderItem>>& newItems,
                                 bool isNewOrder) const;
    NotificationSoundType getOrderSoundType(const Order& order,
                                            const std::optional<QList<OrderItem>>& newItems,
                                            bool isNewOrder) const;
    QString getOrderAnnouncementText(const Order& order, bool isNewOrder) const;
    bool shouldPlaySoundForServiceCall() const;
    QString getServiceCallAnnouncementText(const ServiceCall& call) const;

    bool isAudioEnabled() const { return isAudioEnabled_; }
    /// Why this terminal cannot play sound at all (its audio backend is
    /// missing or broken); none while it can or before that is known. Once
    /// set, chimes and announcements stay silent without a word more in the
    /// log, and listeners are told once.
    const std::optional<QString>& audioUnavailableReason() const { return audioUnavailable_; }
    bool isAudioAvailable() const { return !audioUnavailable_; }
    /// The master switch of chimes and announcements (on at every start).
    void toggleAudio(bool enabled);
    /// Plays the test chime and sentence past the throttle; `started` runs
    /// once the chime has started (or could not).
    void testSound(std::function<void()> started = {});
    /// How long the announcement waits after its chime has started.
    static std::chrono::milliseconds announcementDelay(NotificationSoundType type);
    /// Runs `task` once `delay` has passed, unless `context` is gone first.
    using DelayedRunner = std::function<void(std::chrono::milliseconds delay, QObject* context,
                                             std::function<void()> task)>;
    /// Replaces the timer that the announcement after a chime waits on (an
    /// empty function restores the event loop's timer). Tests release the
    /// delays themselves.
    void setAnnouncementDelayRunner(DelayedRunner runner) {
        announcementDelayRunner_ = std::move(runner);
    }
    static constexpr std::chrono::milliseconds kDefaultTtsDownloadTimeout{4000};
    /// How long a speech download may take before the announcement streams
    /// the speech URL instead.
    void setTtsDownloadTimeout(std::chrono::milliseconds timeout) { ttsDownloadTimeout_ = timeout; }
    /// The folder of the cached speech files.
    static QString ttsCacheDir();
    /// The cache file of a speech language and sentence (a stable hash of
    /// the text, never the text itself).
    static QString ttsCacheFile(const QString& speechLanguage, const QString& text);

Q_SIGNALS:
    /// Live state changed; emitted once per incoming event or command that
    /// changed it, synchronously, to every listener in connection order.
    void changed();

    // Broadcast streams. An element reaches the listeners connected when it
    // was added, on a later turn of the event loop (never from inside the
    // handler that added it); an element added while nobody listens is lost.
    // References are valid only during the call.
    void orderReceivedStream(const talvorin::Order& order);
    void orderConfirmedStream(const talvorin::Order& order);
    void orderErrorStream(const QString& message);
    void remotePrintRequestStream(const talvorin::RemotePrintRequest& request);
    void remotePrintFeedbackStream(const QString& message);
    /// The steps of an order's delivery (see placeOrder()), for the screen
    /// that holds the ticket; other screens ignore it.
    void orderDeliveryStream(const talvorin::OrderDeliveryReport& report);
    /// Every outcome of a job this terminal sent, with its order id.
    void remotePrintOutcomeStream(const talvorin::RemotePrintOutcome& outcome);

protected:
    // ---- the two guards every command uses ---------------------------------

    /// Sends only while connected; returns whether it was sent.
    bool emitWhileConnected(const char* event, const Json& payload,
                            SocketIoClient::AckCallback ack = {});
    /// The same for an event without a payload.
    bool emitWhileConnected(const char* event);
    /// Sends whenever the socket exists (the client queues it during an
    /// outage); returns whether the socket took it.
    bool emitWhenSocketExists(const char* event, const Json& payload,
                              SocketIoClient::AckCallback ack = {});

    /// The same for an event without a payload.
    bool emitWhenSocketExists(const char* event);

    /// Tells the listeners that the state changed.
    void notifyListeners() { Q_EMIT changed(); }

    /// Runs the handler of a store event as if `payload` had arrived on the
    /// socket, failures logged as "Error parsing <event>: ..."; an event
    /// without a handler does nothing. Tests and benchmarks feed events so.
    void deliverEvent(const char* event, const Json& payload);

    // Sound hooks: the chimes and spoken announcements hang here. Nothing
    // plays yet.

    /// A received order ("order_received" only), after the merge; its
    /// newItems are set, `isNewOrder` tells whether it was new to the list.
    virtual void announceReceivedOrder(const Order& order, bool isNewOrder);
    /// A service call the store announced, after it entered the list.
    virtual void announceServiceCall(const ServiceCall& call);

    /// Adds an element to a broadcast stream (see the signals above).
    template <typename T>
    void addToStream(void (SocketService::*stream)(const T&), const T& element) {
        if (disposed_ || !isSignalConnected(QMetaMethod::fromSignal(stream)))
            return;
        QMetaObject::invokeMethod(
            this,
            [this, stream, element] {
                if (!disposed_)
                    (this->*stream)(element);
            },
            Qt::QueuedConnection);
    }

    AppScope& scope_;

private:
    struct PendingLogin;
    struct ItemStatusCall;
    using ItemStatusCallPtr = std::shared_ptr<ItemStatusCall>;
    /// The single-line updates waiting under one order id and line id.
    struct PendingItemUpdate {
        QList<ItemStatusCallPtr> calls;
        OrderStatus target = OrderStatus::pending; // that of the latest call
    };
    /// One waiting batch update.
    struct PendingBatchUpdate {
        quint64 key = 0;
        QString orderId;
        QList<ItemStatusCallPtr> calls;
        QStringList itemIds;
        OrderStatus target = OrderStatus::pending;
    };
    struct PendingRecentOrders;
    /// What a store event's handler made of its payload: taken into the
    /// state, or refused with the reason (the path of the refused value),
    /// which the dispatch logs as "Error parsing <event>: <reason>". A
    /// refused payload leaves the state as far as the handler got and
    /// notifies nobody. Handlers never throw.
    using EventResult = ReadResult<void>;
    using Handler = EventResult (SocketService::*)(const Json& payload);
    struct EventBinding {
        const char* event;
        Handler handler;
    };
    static const std::vector<EventBinding>& storeEvents();

    // socket_service.cpp
    void initCustomerId();
    void resolveBaseUrl();
    void registerListeners();
    void runHandler(const char* event, Handler handler, const Json& payload);
    static void debugLine(const QString& line);

    // socket_service_connection.cpp
    void onConnect();
    void onReconnect(const Json& args);
    void onDisconnect(const Json& args);
    void onConnectError(const Json& args);
    void onManagerError(const Json& args);
    void resendAfterConnection(bool reconnected);

    // socket_service_login.cpp
    EventResult onLoginSuccess(const Json& payload);
    EventResult onLoginFailure(const Json& payload);
    void sendJoinRole(const QString& role);
    void finishLogin(const std::shared_ptr<PendingLogin>& login, bool accepted);
    void loginTimedOut(const std::shared_ptr<PendingLogin>& login);
    void setPassword(const QString& password);
    void forgetPassword();
    static const QString& transientFallbackId();

    // socket_service_menu.cpp
    void sortMenu(QList<MenuItem>& items) const;
    std::optional<Json> storeStatusObject(const char* key) const;

    // socket_service_orders.cpp
    void updateDishTimesFromOrder(const Order& order);
    /// Reads an incoming order ("order_received", "order_confirmed"), records
    /// its dish times and merges it into the live list.
    ReadResult<ordermerge::MergeOutcome> mergeIncomingOrder(const Json& payload);
    EventResult onFullStatusUpdate(const Json& object, const QString& id, qsizetype at);
    EventResult onPartialStatusUpdate(const Json& object, qsizetype at);

    // socket_service_place_order.cpp
    Json lineObject(const CartLine& line, const DateTime& createdAt, bool buffetPricing,
                    const QStringList& freeIds) const;
    Json lineObjects(const QList<CartLine>& lines, bool buffetPricing, const QStringList& freeIds);
    QString reportLocalDelivery(const Order* order);
    OrderItem localLine(const CartLine& line, const QString& id, bool buffetPricing,
                        const QStringList& freeIds, const DateTime& now) const;
    void placeLocalOrder(const QList<CartLine>& lines, const QString& tableId,
                         const std::optional<QString>& customerName,
                         const std::optional<int>& needSeats, const PlaceOrderDetails& details);
    void appendLocally(const QString& orderId, const QList<CartLine>& lines);

    // socket_service_audio_play.cpp
    void playNotificationSound(const QString& text, NotificationSoundType type, bool force,
                               std::function<void()> started = {});
    void getOrFetchTtsFile(const QUrl& url, const QString& file,
                           std::function<void(std::optional<QString>)> done);
    /// Asks the platform once whether sound can be played (constructor).
    void watchAudioAvailability();
    AudioPlayer* chimePlayer();
    AudioPlayer* ttsPlayer();

    // socket_service_order_commands.cpp
    struct RemovedLines {
        std::vector<std::pair<qsizetype, OrderItem>> lines; // with their former index
        OrderStatus statusBefore = OrderStatus::pending;
        bool cancelled = false; // the deletion left no line and cancelled the order
    };
    void restoreRemovedLines(const QString& orderId, const RemovedLines& removed);

    // socket_service_outbox.cpp
    QString enqueueOrder(const char* event, Json payload,
                         const std::optional<DateTime>& targetCreatedAt);
    void loadOutbox();
    void saveOutbox();
    bool flushOutbox();
    void outboxConnected();
    void startSettling(quint64 attempt);
    void settleAgainstRecentOrders(quint64 attempt, bool haveList);
    void finishSettling();
    void outboxConnectionLost();
    void settleFromOrderList();
    void settleHeld(const QList<Order>& orders);
    void settleHeldBy(const Order& order);
    void settleEntry(OrderDeliveryReport report);
    void refuseOldestInFlight(const QString& message);
    void armConfirmTimer();
    void reportUnconfirmed();

    // socket_service_admin.cpp
    Json menuItemPayload(const MenuItem& item) const;
    void uploadOverHttp(const QString& menuItemId, const QByteArray& bytes, const QString& fileName,
                        const std::shared_ptr<PendingResult<bool>>& result);

    // socket_service_item_status.cpp
    ItemStatusCallPtr newItemStatusCall(const QString& orderId, QStringList itemIds,
                                        OrderStatus target, bool batch, QObject* context,
                                        StatusCallback done);
    void startItemStatusCall(const ItemStatusCallPtr& call, const char* event, const Json& payload);
    void finishItemStatusCall(const ItemStatusCallPtr& call, bool holds);
    void onItemStatusAck(const ItemStatusCallPtr& call, const Json& args);
    void onItemStatusTimeout(const ItemStatusCallPtr& call);
    void forgetItemStatusCall(const ItemStatusCallPtr& call);
    bool itemStatusTargetReached(const ItemStatusCall& call) const;
    void rollbackItemStatus(const ItemStatusCall& call);
    void resolvePendingStatusUpdates(const Order& order);
    void dropPendingItemStatusCalls();

    // socket_service_history.cpp
    void finishRecentOrders(const std::shared_ptr<PendingRecentOrders>& pending,
                            RecentOrders result);
    void onRecentOrdersAck(const std::shared_ptr<PendingRecentOrders>& pending, const Json& args);

    // socket_service_table_links.cpp
    EventResult onTableLinksUpdated(const Json& payload);
    TableLinks::iterator findLink(const QString& childTableId);
    TableLinks::const_iterator findLink(const QString& childTableId) const;

    // Handlers of the events that the menu, order, printing and history
    // concerns fill in (socket_service_menu.cpp, socket_service_orders.cpp,
    // socket_service_printing.cpp, socket_service_history.cpp).
    EventResult onMenuData(const Json& payload);
    EventResult onDishLatestOrderTimes(const Json& payload);
    EventResult onInitialOrders(const Json& payload);
    EventResult onOrderReceived(const Json& payload);
    EventResult onOrderConfirmed(const Json& payload);
    EventResult onOrderError(const Json& payload);
    EventResult onOrderStatusUpdated(const Json& payload);
    EventResult onOrderDeleted(const Json& payload);
    EventResult onStoreStatus(const Json& payload);
    EventResult onGlobalDiscountsData(const Json& payload);
    EventResult onActiveServiceCalls(const Json& payload);
    EventResult onServiceCall(const Json& payload);
    EventResult onServiceCallDismissed(const Json& payload);
    EventResult onRemotePrintRequest(const Json& payload);
    EventResult onRemotePrintSent(const Json& payload);
    EventResult onRemotePrintFeedback(const Json& payload);
    EventResult onOnlinePrintersUpdated(const Json& payload);
    EventResult onRemotePrintError(const Json& payload);

    // ---- state -------------------------------------------------------------

    SocketIoClient* socket_ = nullptr;
    QList<Order> orders_;
    QList<MenuItem> menu_;
    QHash<QString, DateTime> dishLatestOrderTimes_;
    std::optional<QString> role_;
    std::optional<QString> loginRole_; // the role of the last accepted login
    std::optional<QString> operatorName_;
    std::optional<Json> storeStatus_;
    Json globalDiscounts_ = Json::array();
    std::optional<QString> customerId_;
    std::optional<QString> tableId_;
    std::optional<QString> customerName_;
    std::optional<QString> customerPhone_;
    std::optional<QString> baseUrl_;
    TableLinks tableLinks_;
    QList<ServiceCall> serviceCalls_;
    std::optional<QString> kioskTableId_;
    AppLocale announcementLocale_ = AppLocale::zh();
    std::optional<QString> terminalDeviceId_;
    std::optional<QString> terminalDeviceName_;

    /// Waiting single-line updates by order id and line id.
    std::map<std::pair<QString, QString>, PendingItemUpdate> pendingItemUpdates_;
    /// Waiting batch updates, in the order they were made.
    std::vector<PendingBatchUpdate> pendingBatchUpdates_;
    quint64 nextBatchKey_ = 1;
    std::chrono::milliseconds itemStatusTimeout_ = kDefaultItemStatusTimeout;
    std::chrono::milliseconds recentOrdersTimeout_ = kDefaultRecentOrdersTimeout;
    std::chrono::milliseconds deleteItemsTimeout_ = kDefaultDeleteItemsTimeout;
    bool isAudioEnabled_ = true;
    std::optional<QString> audioUnavailable_;
    std::optional<DateTime> lastSoundTime_;
    std::unique_ptr<AudioPlayer> chimePlayer_;
    std::unique_ptr<AudioPlayer> ttsPlayer_;
    DelayedRunner announcementDelayRunner_;
    std::chrono::milliseconds ttsDownloadTimeout_ = kDefaultTtsDownloadTimeout;
    std::chrono::milliseconds menuExportTimeout_ = kDefaultMenuExportTimeout;
    std::chrono::milliseconds uploadTimeout_ = kDefaultUploadTimeout;
    std::chrono::milliseconds httpUploadTimeout_ = kDefaultHttpUploadTimeout;
    /// Per menu item id: the picture URL as joined for display and as the
    /// store sent it (relative), from the latest menu.
    QHash<QString, std::pair<QString, QString>> relativeImageUrls_;

    /// The staff PIN, in memory only; never logged or written anywhere.
    std::optional<QString> password_;
    /// Bumped whenever password_ changes, so that a login only forgets the
    /// PIN it set itself.
    quint64 passwordGeneration_ = 0;
    std::shared_ptr<PendingLogin> loginCompleter_;
    std::chrono::milliseconds loginTimeout_ = kDefaultLoginTimeout;

    std::optional<QString> printerNodeName_;
    bool isPrinterNode_ = false;
    QList<OnlinePrinterDevice> onlinePrinters_;

    /// Orders and lines the store has not shown back yet.
    OrderOutbox outbox_;
    /// Counts the accepted connections of this run.
    quint64 connectionSerial_ = 0;
    /// After a connection: what may have been lost is being looked for in
    /// the store's orders; nothing from the outbox is written meanwhile.
    bool settling_ = false;
    /// Settling waits for the store's "initial_orders".
    bool awaitingOrderList_ = false;
    /// Bumped whenever a settling starts or ends, so a late answer of an
    /// earlier one changes nothing.
    quint64 settleAttempt_ = 0;
    QTimer* confirmTimer_ = nullptr;
    /// The last entries settled by an "order_error" (which names no order):
    /// should the store show one of them after all, it is reported
    /// confirmed.
    std::deque<OutboxEntry> recentlyRefused_;
    std::chrono::milliseconds orderConfirmTimeout_ = kDefaultOrderConfirmTimeout;
    std::chrono::milliseconds settleListWait_ = kDefaultSettleListWait;

    SocketIoClient::Options clientOptions_;
    bool disposed_ = false;
};

} // namespace talvorin
