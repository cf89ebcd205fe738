#pragma once

#include "models/cart_item.h"
#include "models/order.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace talvorin {

class FilledButton;
class ServerScreen;

namespace waiter {

class HoldButton;
class Pill;
class ServerCartRow;
class ServerLineRow;
class TintedCard;

/// The working area of one table: its header (name, state, elapsed time,
/// total), the guests stepper or, at a takeaway slot, the cutlery choice and
/// the platform order id, the pending cart with its rows, steppers and the
/// submit button, and, with an open bill, the bill's lines with their
/// serving actions, the print row and the checkout button.
///
/// The panel keeps nothing of its own: refresh() reads the station's state
/// and the connection service's live state again and updates its widgets in
/// place (rows kept by key), so the platform id field keeps its focus and
/// caret and the rows keep their places across store events. Every action
/// goes through the station.
///
/// Object names: "server_details_panel"; "server_panel_title",
/// "server_panel_state", "server_panel_total"; "server_guests_minus",
/// "server_guests_count", "server_guests_plus"; "server_cutlery_yes",
/// "server_cutlery_no", "server_platform_id_field"; "server_cart_title",
/// "server_cart_clear", "server_cart_sum", "server_cart_empty", the rows'
/// "server_cart_<part>_<group key>", "server_submit_button"; the bill's
/// "server_order_card", "server_fee_button", "server_all_served_button",
/// "server_order_status", "server_served_toggle", "server_line_<id>",
/// "server_all_served_block", "server_view_all_button", "server_print_ja",
/// "server_print_bill", "server_print_language", "server_checkout_button".
class ServerDetailsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ServerDetailsPanel(ServerScreen& station, QWidget* parent = nullptr);

    void setTable(const QString& tableId);
    const QString& tableId() const { return tableId_; }
    /// Reads everything again and updates the widgets.
    void refresh();

    /// What the header's transfer (or seat) button does; without one the
    /// button is not shown.
    void setTransferHandler(std::function<void(const Order&)> handler);

    QLineEdit* platformIdField() const { return platformId_; }

private:
    void buildHeader();
    void buildGuests();
    void buildTakeaway();
    void buildCart();
    void buildOrderCard();
    void refreshHeader(const Order* bill);
    void refreshGuests(const Order* bill);
    void refreshTakeaway(const Order* bill);
    void refreshCart(const Order* bill);
    void refreshOrderCard(const Order* bill);
    void onPlatformIdEdited(const QString& text);
    void changeCart(const std::function<void(QList<CartItem>&)>& change);

    ServerScreen& station_;
    QString tableId_;
    std::optional<Order> bill_;
    std::function<void(const Order&)> transferHandler_;

    // header
    TintedCard* header_ = nullptr;
    QLabel* title_ = nullptr;
    Pill* platformBadge_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* linked_ = nullptr;
    QPushButton* transfer_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* items_ = nullptr;
    // guests
    TintedCard* guests_ = nullptr;
    QLabel* guestsLabel_ = nullptr;
    QToolButton* guestsMinus_ = nullptr;
    QLabel* guestsCount_ = nullptr;
    QToolButton* guestsPlus_ = nullptr;
    // takeaway
    TintedCard* takeaway_ = nullptr;
    QWidget* takeawayInputs_ = nullptr;
    QLabel* cutleryLabel_ = nullptr;
    QPushButton* cutleryYes_ = nullptr;
    QPushButton* cutleryNo_ = nullptr;
    QLabel* platformIdLabel_ = nullptr;
    QLineEdit* platformId_ = nullptr;
    QWidget* takeawayRead_ = nullptr;
    QLabel* readPlatformLabel_ = nullptr;
    Pill* readPlatform_ = nullptr;
    QLabel* readCutleryLabel_ = nullptr;
    Pill* readCutlery_ = nullptr;
    QLabel* readMessage_ = nullptr;
    // cart
    TintedCard* cart_ = nullptr;
    QLabel* cartTitle_ = nullptr;
    QToolButton* cartClear_ = nullptr;
    QLabel* cartSum_ = nullptr;
    QLabel* cartEmpty_ = nullptr;
    QVBoxLayout* cartRows_ = nullptr;
    QHash<QString, ServerCartRow*> cartRowByKey_;
    QPushButton* submit_ = nullptr;
    QLabel* sending_ = nullptr;
    // the bill
    TintedCard* order_ = nullptr;
    QLabel* orderTitle_ = nullptr;
    FilledButton* feeButton_ = nullptr;
    FilledButton* allServed_ = nullptr;
    Pill* orderStatus_ = nullptr;
    QPushButton* servedToggle_ = nullptr;
    QWidget* linesBox_ = nullptr;
    QVBoxLayout* lineRows_ = nullptr;
    QHash<QString, ServerLineRow*> lineRowById_;
    QWidget* allServedBlock_ = nullptr;
    QLabel* allServedText_ = nullptr;
    QPushButton* viewAll_ = nullptr;
    QPushButton* printJa_ = nullptr;
    HoldButton* printBill_ = nullptr;
    QToolButton* printLanguage_ = nullptr;
    QPushButton* checkout_ = nullptr;
};

} // namespace waiter
} // namespace talvorin
