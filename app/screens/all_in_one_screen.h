#pragma once

#include "screens/all_in_one_rules.h"
#include "screens/all_in_one_tabs.h"

#include <QList>
#include <QWidget>

class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace talvorin {

class AppScope;
class CashierScreen;
class CoalescedCall;
class KitchenScreen;
class QuickAppendScreen;
class ServerScreen;
class SocketService;
class WorkbenchBar;

/// The station of a device that does every job of the restaurant: the
/// cashier station, the kitchen display, the waiter station, the bar (the
/// kitchen display in the "drink" role) and the quick-add station in five
/// tabs, all built at once with `embedded` true and kept alive while their
/// tab is hidden, so their timers, subscriptions and sounds go on. It holds
/// no orders of its own.
///
/// App bar (dark): the exit button, the workbench's title and, 720 pixels
/// wide and more, the row of tab chips with their live counts; then the
/// printer button (bright green while a printer is connected), the test
/// sound button (while sound is on), the sound switch, the menu export and
/// the language menu. Narrower than 720 pixels a bottom navigation bar
/// takes the chips' place. Below the bar the service-call banner, the same
/// for every tab, over the stack of the five screens.
///
/// Refreshing: the counts and the bar once per event-loop turn after any
/// number of change notifications of the connection service, the printing
/// service or the locale, whichever tab shows. The hosted screens refresh
/// themselves; a hidden one waits until it is shown (CoalescedCall::
/// deferWhileHidden), so a busy store costs one refresh of the shown screen
/// per turn, not five.
///
/// Exit joins the customer role again and closes the page. While the
/// workbench exists it keeps the display awake (ScreenWakeLock), also after
/// one of its screens is gone.
///
/// Element names: "all_in_one_screen", "all_in_one_app_bar",
/// "all_in_one_exit_button", "all_in_one_title", "all_in_one_chip_<key>",
/// "all_in_one_printer_button", "all_in_one_test_sound_button",
/// "all_in_one_sound_button", "all_in_one_pdf_button",
/// "all_in_one_language_button", "all_in_one_stack",
/// "all_in_one_bottom_navigation", "all_in_one_bottom_<key>".
class AllInOneScreen : public QWidget {
    Q_OBJECT
public:
    explicit AllInOneScreen(AppScope& scope, QWidget* parent = nullptr);
    ~AllInOneScreen() override;

    /// The five tabs, in index order.
    static const QList<WorkbenchTab>& tabs();

    int selectedIndex() const { return selected_; }
    /// Shows the tab's screen; nothing is sent to the store.
    void selectTab(int index);
    /// The count on a tab as of the last refresh.
    int badgeCount(int index) const { return counts_.value(index); }
    bool isWide() const { return wide_; }

    /// Runs a waiting refresh now.
    void refreshNow();
    int refreshCount() const { return refreshCount_; }

    CashierScreen* cashierScreen() const { return cashier_; }
    KitchenScreen* kitchenScreen() const { return kitchen_; }
    ServerScreen* serverScreen() const { return server_; }
    KitchenScreen* barScreen() const { return barScreen_; }
    QuickAppendScreen* quickAppendScreen() const { return quickAppend_; }
    QWidget* hostedScreen(int index) const;
    QStackedWidget* stack() const { return stack_; }
    WorkbenchTabChip* chip(int index) const { return chips_.value(index); }
    WorkbenchBottomBar* bottomBar() const { return bottomBar_; }

    /// The workbench's printer dialog (PrinterDialogKind::Workbench).
    void showPrinterDialog();
    /// Joins the customer role, then closes the workbench's page.
    void exitWorkbench();

Q_SIGNALS:
    /// After every refresh of the counts and the bar.
    void refreshed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SocketService& socket() const;
    void buildBar();
    void requestRefresh();
    void refresh();
    void applyLayout();
    void sayNoSound();

    AppScope& scope_;
    CoalescedCall* refresh_ = nullptr;
    WorkbenchBar* topBar_ = nullptr;
    QScrollArea* chipScroll_ = nullptr;
    QList<WorkbenchTabChip*> chips_;
    QToolButton* printer_ = nullptr;
    QToolButton* testSound_ = nullptr;
    QToolButton* soundSwitch_ = nullptr;
    QToolButton* pdf_ = nullptr;
    QToolButton* language_ = nullptr;
    QToolButton* exit_ = nullptr;
    QWidget* title_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    WorkbenchBottomBar* bottomBar_ = nullptr;

    CashierScreen* cashier_ = nullptr;
    KitchenScreen* kitchen_ = nullptr;
    ServerScreen* server_ = nullptr;
    KitchenScreen* barScreen_ = nullptr;
    QuickAppendScreen* quickAppend_ = nullptr;

    int selected_ = 0;
    bool wide_ = true;
    QList<int> counts_;
    int refreshCount_ = 0;
};

} // namespace talvorin
