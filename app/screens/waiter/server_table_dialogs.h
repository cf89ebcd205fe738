#pragma once

// The table transfer dialog (move an open order to another dine-in table and
// set its guests; "Seat Guest" for a reservation) and the table linking
// dialog (choose which dine-in tables share a table's bill).

#include "models/order.h"
#include "screens/waiter/server_dashboard_rules.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace talvorin {

class ServerScreen;

namespace waiter {

class ServerChip;

/// The content of the transfer dialog. It takes the station's view of the
/// open orders when it opens (TransferSetup) and changes only its
/// destination and guest count afterwards.
///
/// Object names: "server_transfer_order_line", "server_transfer_chip_<id>",
/// "server_transfer_guests_minus", "server_transfer_guests",
/// "server_transfer_guests_plus"; the dialog is "server_transfer_dialog"
/// with the actions "server_transfer_cancel" and "server_transfer_confirm".
class ServerTransferContent : public QWidget {
public:
    ServerTransferContent(const Order& order, const TransferSetup& setup, const AppLocale& locale,
                          QWidget* parent = nullptr);
    const QString& destination() const { return destination_; }
    int guests() const { return guests_; }
    /// As wide as the dialog may be (420), so the chips wrap at its width
    /// and not at the widest chip's.
    QSize sizeHint() const override { return {420, QWidget::sizeHint().height()}; }

    /// Opens the dialog for `order` over `context`'s window. Confirming
    /// moves it (after asking, when another bill stands on the destination);
    /// while the station is not connected nothing moves and a red message
    /// says so.
    static void open(ServerScreen& station, const Order& order, QWidget* context);

private:
    void redraw();

    TransferSetup setup_;
    AppLocale locale_;
    QString destination_;
    int guests_ = 2;
    QHash<QString, ServerChip*> chips_;
    QToolButton* minus_ = nullptr;
    QLabel* count_ = nullptr;
};

/// The content of the linking dialog of master table M: the candidate
/// tables as chips, each chosen, free or blocked (with the reason).
///
/// Object names: "server_link_title", "server_link_note",
/// "server_link_chip_<id>"; the dialog is "server_link_dialog" with the
/// actions "server_unlink_all" (only with children at opening),
/// "server_link_cancel" and "server_link_save".
class ServerLinkContent : public QWidget {
public:
    ServerLinkContent(ServerScreen& station, const QString& master, QWidget* parent = nullptr);
    const QStringList& chosen() const { return chosen_; }
    /// As wide as the dialog may be (440).
    QSize sizeHint() const override { return {440, QWidget::sizeHint().height()}; }
    const QStringList& childrenAtOpening() const { return atOpening_; }
    /// The master is itself linked into another table's bill: nothing can
    /// be linked to it.
    bool refused() const { return !masterOfMaster_.isEmpty(); }

    /// Opens the dialog for table `master` over `context`'s window.
    static void open(ServerScreen& station, const QString& master, QWidget* context);

private:
    void redraw();

    ServerScreen& station_;
    QString master_;
    QString masterOfMaster_;
    QStringList atOpening_;
    QStringList chosen_;
    QHash<QString, ServerChip*> chips_;
    QLabel* hint_ = nullptr;
};

} // namespace waiter
} // namespace talvorin
