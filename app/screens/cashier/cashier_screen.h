#pragma once

#include "models/order.h"
#include "screens/cashier/order_card.h"

#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace talvorin {

class AppScope;
class CoalescedCall;
class SocketService;
namespace ui {
class AppBar;
}

namespace cashier {
class CashierTabStrip;
class OrderBoard;
class RecentOrdersView;
class ToggleSwitch;
} // namespace cashier

/// The cashier's working screen: three tabs of orders (live, recent,
/// future), the automatic kitchen printing switch, the printer dialog, the
/// sound controls, the menu export and the language menu.
///
/// Configuration: `embedded` (the all-in-one workbench hosts the screen: no
/// page, app bar, banner, printer button, sound controls, export or
/// language menu; a dark strip holds the tabs, with fixed Chinese labels,
/// and the kitchen printing switch).
///
/// Refreshing: once per event-loop turn after any number of change
/// notifications of the connection service, the printing service or the
/// locale, and every 10 seconds, so that orders enter and leave the boards
/// on that beat even when the store is quiet. The boards reuse their cards
/// by order id (OrderBoard), so a refresh touches only what changed.
///
/// The expansion of grid cards (expandedOrderIds) lives as long as the
/// screen and survives tab changes and every refresh; it is never pruned.
///
/// While the screen exists it keeps the display awake (ScreenWakeLock),
/// asking again when the application becomes active.
///
/// Element names: "cashier_screen", "cashier_app_bar", "cashier_tabs",
/// "cashier_auto_print_switch", "cashier_printer_button",
/// "cashier_test_sound_button", "cashier_sound_button",
/// "cashier_pdf_button", "cashier_language_button",
/// the boards (OrderBoard) and cards (OrderCard), the recent tab
/// (RecentOrdersView).
class CashierScreen : public QWidget {
    Q_OBJECT
public:
    explicit CashierScreen(AppScope& scope, bool embedded = false, QWidget* parent = nullptr);
    ~CashierScreen() override;

    static constexpr int kRefreshIntervalMs = 10000;
    enum Tab { liveTab = 0, recentTab = 1, futureTab = 2 };

    bool embedded() const { return embedded_; }
    int currentTab() const;
    void setCurrentTab(int tab);
    /// Runs a waiting refresh now.
    void refreshNow();
    int refreshCount() const { return refreshCount_; }

    const QSet<QString>& expandedOrderIds() const { return expandedOrderIds_; }
    cashier::OrderBoard* liveBoard() const { return live_; }
    cashier::OrderBoard* futureBoard() const { return future_; }
    cashier::RecentOrdersView* recentView() const { return recent_; }
    ui::AppBar* appBar() const { return appBar_; }
    QTimer* refreshTimer() const { return refreshTimer_; }

    // The station's print entry points, which every order card reaches.

    /// The printer dialog: the local printer's state, its device files and
    /// a rescan.
    void showPrinterDialog();
    /// The preview of the bill (or the kitchen tickets) of `order`, printed
    /// from there; `operatorName` is drawn on the previews and local prints.
    void showPrintPreview(const Order& order, const std::optional<QString>& operatorName,
                          bool isKitchen = false);
    /// The Japanese bill without a preview: on the local printer (a snack
    /// bar says it was sent at once; a failure later in red), else through
    /// the printer nodes, else the printer dialog opens.
    void directPrintJapanese(const Order& order, const std::optional<QString>& operatorName);

Q_SIGNALS:
    /// After every refresh.
    void refreshed();

private:
    SocketService& socket() const;
    void buildAppBar();
    void buildLanguageMenu(QToolButton* button);
    void requestRefresh();
    void refresh();
    void refreshAppBar();
    void onCardAction(cashier::CardAction action, const QString& orderId, const QString& lineId);
    const Order* shownOrder(const QString& orderId) const;

    AppScope& scope_;
    const bool embedded_;
    CoalescedCall* refresh_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    QSet<QString> expandedOrderIds_;
    int refreshCount_ = 0;

    ui::AppBar* appBar_ = nullptr;
    cashier::CashierTabStrip* tabs_ = nullptr;
    QLabel* autoPrintLabel_ = nullptr;
    cashier::ToggleSwitch* autoPrint_ = nullptr;
    QToolButton* printerButton_ = nullptr;
    QToolButton* testSound_ = nullptr;
    QToolButton* soundSwitch_ = nullptr;
    QToolButton* pdfButton_ = nullptr;
    QToolButton* language_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    cashier::OrderBoard* live_ = nullptr;
    cashier::OrderBoard* future_ = nullptr;
    cashier::RecentOrdersView* recent_ = nullptr;
};

} // namespace talvorin
