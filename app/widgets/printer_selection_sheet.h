#pragma once

#include "models/order.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace talvorin {

class AppScope;
class CoalescedCall;

/// The content of the printer selection sheet: the order and ticket kind
/// in the header, this terminal's printer while one is connected, the
/// online printer nodes with a refresh, and the fallback broadcasts to a
/// role. Refreshed after every change of the printing and connection
/// services, so nodes that come and go and the local printer show at once.
///
/// A tap closes the sheet (BottomSheet::of(this)) with a
/// SmartPrintHelper::Choice as its result; the close button dismisses it.
///
/// Element names: printer_sheet_close, printer_sheet_local,
/// printer_sheet_refresh, printer_sheet_node_<deviceId>,
/// printer_sheet_no_nodes, printer_sheet_broadcast_toggle,
/// printer_sheet_broadcast_cashier, printer_sheet_broadcast_kitchen.
class PrinterSelectionSheet : public QWidget {
    Q_OBJECT
public:
    PrinterSelectionSheet(AppScope& scope, Order order, bool isKitchen, QString languageCode,
                          std::optional<QString> scriptCode, QWidget* parent = nullptr);

    /// The subtitle of the header.
    QString subtitle() const;
    /// Rebuilds the local printer and node sections from the services now
    /// (otherwise done once per event-loop turn after a change).
    void refresh();

private:
    void choose(const QVariant& choice);
    QWidget* buildHeader();
    QWidget* buildBroadcastSection();

    AppScope& scope_;
    Order order_;
    bool isKitchen_;
    QString languageCode_;
    std::optional<QString> scriptCode_;
    CoalescedCall* refreshLater_ = nullptr;
    QWidget* localSection_ = nullptr;
    QLabel* nodesCaption_ = nullptr;
    QVBoxLayout* nodesLayout_ = nullptr;
};

} // namespace talvorin
