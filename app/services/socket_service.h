#pragma once

#include "platform/app_locale.h"
#include "platform/socket_io_client.h"

#include <nlohmann/json.hpp>

#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace talvorin {

class AppScope;
struct Order;
struct RemotePrintRequest;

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

    /// One linked table: orders of the child go to the master's bill.
    struct TableLink {
        QString childTableId;
        QString masterTableId;
        bool operator==(const TableLink&) const = default;
    };
    /// Child table id to master table id, in insertion order.
    using TableLinks = std::vector<TableLink>;

    static constexpr std::chrono::milliseconds kDefaultLoginTimeout{5000};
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
    /// The client, for diagnostics and tests; null before connect().
    SocketIoClient* socketClient() const { return socket_; }

    /// The built-in server address: https on port 3001 at the host chosen at
    /// build time (CMake cache variable TALVORIN_DEFAULT_STORE_HOST).
    static QString defaultBaseUrl();

    // ---- identity and state ------------------------------------------------

    const std::optional<QString>& role() const { return role_; }
    const std::optional<QString>& operatorName() const { return operatorName_; }
    const std::optional<QString>& customerId() const { return customerId_; }
    const std::optional<QString>& tableId() const { return tableId_; }
    const std::optional<QString>& customerName() const { return customerName_; }
    const std::optional<QString>& customerPhone() const { return customerPhone_; }
    const std::optional<QString>& baseUrl() const { return baseUrl_; }
    const std::optional<QString>& kioskTableId() const { return kioskTableId_; }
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
    /// This terminal's id as a printer node.
    QString deviceId() const;
    /// This terminal's display name: the operator's "terminal_device_name",
    /// else a fixed name per role.
    QString deviceName() const;

    // ---- printer node registration (sending side) --------------------------

    void registerPrinterNode();
    void unregisterPrinterNode();
    void refreshOnlinePrinters();
    bool isPrinterNode() const { return isPrinterNode_; }

    // ---- table links -------------------------------------------------------

    /// The children of `masterTableId`, in map order.
    QStringList getLinkedChildTables(const QString& masterTableId) const;
    bool isChildTable(const QString& tableId) const;
    /// The master of a child table (one level deep), else the id itself.
    QString getMasterTableId(const QString& tableId) const;
    /// Links each child (other than the master) to the master, at once and
    /// locally; "link_tables" is sent only while connected.
    void linkTables(const QString& masterTableId, const QStringList& childTableIds);
    void unlinkTables(const QStringList& childTableIds);
    void unlinkMasterTable(const QString& masterTableId);
    /// The connection service's own takeaway-table test: trimmed and
    /// lower-cased the id begins with "takeaway", or it contains "外卖" or
    /// "外带".
    static bool isTakeawayTable(const QString& tableId);

    // ---- announcements -----------------------------------------------------

    /// The language of spoken announcements; replaced only when it differs,
    /// without a change notification.
    virtual void setLocale(const AppLocale& locale);
    const AppLocale& announcementLocale() const { return announcementLocale_; }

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

    /// Tells the listeners that the state changed.
    void notifyListeners() { Q_EMIT changed(); }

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
    using Handler = void (SocketService::*)(const Json& payload);
    struct EventBinding {
        const char* event;
        Handler handler;
    };
    static const std::vector<EventBinding>& storeEvents();

    // socket_service.cpp
    void initCustomerId();
    void resolveBaseUrl();
    void registerListeners();
    void runGuarded(const char* event, Handler handler, const Json& payload);
    static void debugLine(const QString& line);

    // socket_service_connection.cpp
    void onConnect();
    void onReconnect(const Json& args);
    void onDisconnect(const Json& args);
    void onConnectError(const Json& args);
    void onManagerError(const Json& args);
    void resendAfterConnection(bool reconnected);

    // socket_service_login.cpp
    void onLoginSuccess(const Json& payload);
    void onLoginFailure(const Json& payload);
    void sendJoinRole(const QString& role);
    void finishLogin(const std::shared_ptr<PendingLogin>& login, bool accepted);
    void loginTimedOut(const std::shared_ptr<PendingLogin>& login);
    void setPassword(const QString& password);
    void forgetPassword();
    static const QString& transientFallbackId();

    // socket_service_table_links.cpp
    void onTableLinksUpdated(const Json& payload);
    TableLinks::iterator findLink(const QString& childTableId);
    TableLinks::const_iterator findLink(const QString& childTableId) const;

    // Handlers of the events that the menu, order, printing and history
    // concerns fill in (socket_service_menu.cpp, socket_service_orders.cpp,
    // socket_service_printing.cpp, socket_service_history.cpp).
    void onMenuData(const Json& payload);
    void onDishLatestOrderTimes(const Json& payload);
    void onInitialOrders(const Json& payload);
    void onOrderReceived(const Json& payload);
    void onOrderConfirmed(const Json& payload);
    void onOrderError(const Json& payload);
    void onOrderStatusUpdated(const Json& payload);
    void onOrderDeleted(const Json& payload);
    void onStoreStatus(const Json& payload);
    void onGlobalDiscountsData(const Json& payload);
    void onActiveServiceCalls(const Json& payload);
    void onServiceCall(const Json& payload);
    void onServiceCallDismissed(const Json& payload);
    void onRemotePrintRequest(const Json& payload);
    void onRemotePrintSent(const Json& payload);
    void onRemotePrintFeedback(const Json& payload);
    void onOnlinePrintersUpdated(const Json& payload);
    void onRemotePrintError(const Json& payload);

    // ---- state -------------------------------------------------------------

    SocketIoClient* socket_ = nullptr;
    std::optional<QString> role_;
    std::optional<QString> operatorName_;
    std::optional<QString> customerId_;
    std::optional<QString> tableId_;
    std::optional<QString> customerName_;
    std::optional<QString> customerPhone_;
    std::optional<QString> baseUrl_;
    TableLinks tableLinks_;
    std::optional<QString> kioskTableId_;
    AppLocale announcementLocale_ = AppLocale::zh();
    std::optional<QString> terminalDeviceId_;
    std::optional<QString> terminalDeviceName_;

    /// The staff PIN, in memory only; never logged or written anywhere.
    std::optional<QString> password_;
    /// Bumped whenever password_ changes, so that a login only forgets the
    /// PIN it set itself.
    quint64 passwordGeneration_ = 0;
    std::shared_ptr<PendingLogin> loginCompleter_;
    std::chrono::milliseconds loginTimeout_ = kDefaultLoginTimeout;

    std::optional<QString> printerNodeName_;
    bool isPrinterNode_ = false;

    SocketIoClient::Options clientOptions_;
    bool disposed_ = false;
};

} // namespace talvorin
