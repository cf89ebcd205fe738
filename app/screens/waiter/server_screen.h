#pragma once

#include "models/menu_item.h"
#include "models/order.h"
#include "models/order_status.h"
#include "screens/waiter/server_state.h"
#include "screens/waiter/server_texts.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QStackedWidget;
class QTimer;
class QToolButton;
class QLabel;

namespace talvorin {

class AppScope;
class CoalescedCall;
class SocketService;
struct OrderDeliveryReport;
namespace ui {
class AppBar;
}

namespace waiter {
class ServerDetailsPanel;
class ServerTableDashboard;
class ServerTableOrderScreen;
struct LinkSave;
} // namespace waiter

/// The waiter station, the screen of the "server" role: the dashboard of the
/// restaurant's tables with the reservations waiting above them; a table
/// opens its order screen as a page of its own (the menu, and the details
/// panel with the pending cart, the open bill's lines and their serving
/// actions, printing and checkout), from which tables are also moved and
/// linked.
///
/// Configuration: `embedded` (the all-in-one workbench hosts the station:
/// no app bar, no exit, fee and discount or sound test of its own, and no
/// service-call banner).
///
/// State: ServerState, in memory only (lost when the station closes).
/// updateState() is the one way to change it: it runs the change, asks for
/// a refresh, then calls every state listener (in registration order, from
/// a copy of the list, a throwing listener skipped) and the order screen's
/// rebuild hook.
///
/// Refreshing: once per event-loop turn after any number of change
/// notifications of the connection service or the locale, after its own
/// changes, and every 10 seconds (elapsed times, served lines leaving). A
/// refresh updates the widgets in place, so what the waiter is typing (the
/// quick-add text, the platform id with its caret) and the scroll position
/// survive every store event.
///
/// Sending a cart: only while the connection stands (else a red message and
/// the cart stays). The portions that went out stay in the cart, marked as
/// on their way, until the store shows the order back; a refusal leaves the
/// cart as it was, and no answer in time is shown as "not confirmed yet"
/// (the connection service keeps the order and settles it later). While a
/// table's cart is on its way, its submit button sends nothing.
///
/// Moving an order and changing table links go out only while the
/// connection stands: otherwise a red message says nothing was sent and
/// nothing changes here. Moving onto a table that holds another open bill
/// asks first, naming both bills.
///
/// Object names: "server_screen"; the app bar's "server_exit_button",
/// "server_fee_discount_button", "server_sound_test_button" and
/// "server_operator_name"; the dashboard's (ServerTableDashboard).
class ServerScreen : public QWidget {
    Q_OBJECT
public:
    explicit ServerScreen(AppScope& scope, bool embedded = false, QWidget* parent = nullptr);
    ~ServerScreen() override;

    static constexpr int kRefreshIntervalMs = 10000;
    /// From this width on the app bar shows text buttons and the staff name.
    static constexpr int kWideAppBarWidth = 600;
    static constexpr int kLineFailureSnackMs = 2000;
    static constexpr int kAllLinesFailureSnackMs = 3000;

    bool embedded() const { return embedded_; }
    AppScope& scope() const { return scope_; }
    SocketService& socket() const;

    // ---- state -------------------------------------------------------------

    const waiter::ServerState& state() const { return state_; }
    /// Runs `change` on the state, then refreshes and tells the listeners.
    void updateState(const std::function<void(waiter::ServerState&)>& change);
    /// Registers `listener` for `owner` (one per owner; a second call
    /// replaces nothing); it is dropped when `owner` is destroyed.
    void addStateListener(QObject* owner, std::function<void()> listener);
    void removeStateListener(QObject* owner);
    /// The open table order screen's rebuild, called last after every state
    /// change; an empty function clears it.
    void setOrderScreenRebuildHook(std::function<void()> hook);

    /// The station's text in the UI language.
    QString t(waiter::Text key) const;

    // ---- tables --------------------------------------------------------------

    /// Selects the table and opens its order screen over the station (an
    /// empty id closes the one open).
    void openTable(const QString& tableId);
    /// The table whose order screen is open, or none.
    std::optional<QString> openedTable() const;
    waiter::ServerTableOrderScreen* orderScreen() const;
    waiter::ServerTableDashboard* dashboard() const { return dashboard_; }

    /// The transfer dialog for `order` ("Seat Guest" for a reservation),
    /// over the window of `context`.
    void showTransferTableDialog(const Order& order, QWidget* context);
    /// The linking dialog of table `masterTableId`.
    void showLinkTableDialog(const QString& masterTableId, QWidget* context);
    /// Moves `order` to `tableId` with `guests`; asks first when another open
    /// bill stands there. Selects the destination and says so.
    void moveOrder(const Order& order, const QString& tableId, int guests, QWidget* context);
    /// Sends a saved link choice: the removed links first, then the links.
    void saveTableLinks(const QString& masterTableId, const waiter::LinkSave& plan);
    /// Dissolves the group of `masterTableId`.
    void unlinkMasterTable(const QString& masterTableId);
    /// Takes one linked table out of its group.
    void unlinkSingleTable(const QString& childTableId);
    /// The table's bill (waiter::billOrder at now), or null.
    const Order* billOf(const QString& tableId) const;

    // ---- the cart --------------------------------------------------------------

    /// Adds one portion of `item` to the table's cart, after the options
    /// dialog when the dish has options (nothing when it is cancelled).
    void addMenuItemToCart(const MenuItem& item, const QString& tableId);
    /// Adds the dish that `typed` designates by code or name; a red
    /// message when none does; nothing for an empty code.
    void addQuickItemByCode(const QString& typed, const QString& tableId);
    /// Sends the table's cart as a new order or as an addition to its bill.
    void submitOrder(const QString& tableId);
    /// Stores the guest count of a table and sends it to the table's bill.
    void updateGuestCount(int count, const QString& tableId);

    // ---- the bill ------------------------------------------------------------------

    /// Marks one line served (ready) or takes the mark back (preparing); a
    /// red message when the change does not hold.
    void setLineStatus(const QString& orderId, const QString& lineId, OrderStatus status);
    /// Marks every line of the order that is not served yet.
    void markAllServed(const Order& order);
    /// Checkout of an unpaid bill, the archive of a paid one.
    void checkout(const Order& order);
    /// Prints the bill through the print routing, with this station's page
    /// as the context.
    void handlePrintOrder(const Order& order, bool forceSelect = false,
                          const std::optional<QString>& overrideLang = std::nullopt,
                          const std::optional<QString>& overrideScript = std::nullopt);
    /// Opens the surcharge and discount dialog for `tableId` (fixed in the
    /// dialog); with `orderId` the entry joins that bill, else the table's
    /// open bill. The dialog sends the entry itself.
    void openAdjustmentDialog(const QString& tableId,
                              const std::optional<QString>& orderId = std::nullopt);

    // ---- refreshing ------------------------------------------------------------------

    /// Runs a waiting refresh now.
    void refreshNow();
    int refreshCount() const { return refreshCount_; }
    QTimer* refreshTimer() const { return refreshTimer_; }
    ui::AppBar* appBar() const { return appBar_; }
    waiter::ServerDetailsPanel* detailsPanel() const;

Q_SIGNALS:
    /// After every refresh.
    void refreshed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Listener {
        QPointer<QObject> owner;
        std::function<void()> callback;
    };

    void buildAppBar();
    void layoutAppBar();
    void requestRefresh();
    void refresh();
    void exitStation();
    void showSnack(const QString& text, int kind, int durationMs);
    /// A teal message, or a red one for an error.
    void tell(const QString& text, bool error = false);
    void transferNow(const Order& order, const QString& tableId, int guests);
    void onDelivery(const OrderDeliveryReport& report);
    void notifyListeners();
    QString storeZone() const;

    AppScope& scope_;
    const bool embedded_;
    waiter::ServerState state_;
    std::vector<Listener> listeners_;
    std::function<void()> rebuildHook_;
    QPointer<waiter::ServerTableOrderScreen> orderScreen_;

    CoalescedCall* refresh_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    ui::AppBar* appBar_ = nullptr;
    QToolButton* feeButton_ = nullptr;
    QToolButton* soundButton_ = nullptr;
    QLabel* operatorName_ = nullptr;
    waiter::ServerTableDashboard* dashboard_ = nullptr;
    int refreshCount_ = 0;
};

} // namespace talvorin
