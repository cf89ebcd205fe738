#pragma once

#include "screens/customer/customer_drawer.h"
#include "screens/customer/customer_ordering.h"
#include "screens/customer/customer_screen_state.h"
#include "screens/customer/sold_out_controls.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QTimer;

namespace talvorin {

class AppLocalizations;
class AppScope;
class CoalescedCall;
class CustomerAppBar;
class FilledButton;
class LongPressArea;
class MenuPage;
class PreOrderInfoBar;
class SocketService;
namespace ui {
class BottomSheet;
class SnackBarHost;
}
class CartSheet;

/// The app's home: the page a self-order kiosk shows all day. Guests browse
/// the menu by category, put dishes into the cart and call staff; staff
/// reach their tools by a long press on the title or the cart total.
///
/// The screen holds a CustomerScreenState; everything it shows is derived
/// from that state, the connection service and the UI language by the pure
/// functions of customer_screen_state.h, customer_screen_texts.h and
/// menu_item_card_model.h. It refreshes once per event-loop turn after any
/// number of change notifications of the connection service or the locale
/// and after its own changes; a refresh updates only the widgets whose
/// values changed, keeping the selected tab and every page's scroll
/// position.
///
/// Life cycle: the bound table is restored at construction, as the
/// connection service knows it (SocketService::savedKioskTableId); after the first
/// frame the terminal joins "customer" (unless a staff role is active), and
/// the screen starts following the service's notifications, confirmed
/// orders and order errors. Everything is released with the screen.
class CustomerScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerScreen(AppScope& scope, QWidget* parent = nullptr);
    ~CustomerScreen() override;

    const CustomerScreenState& state() const { return state_; }

    /// Puts one portion of `item` into the cart after the checks at the
    /// order time (snack bar on refusal) and, for a dish with options, the
    /// options dialog.
    void addToCart(const MenuItem& item);
    /// The reservation details, as the reservation dialog fills them.
    void setReservationDetails(const std::optional<DateTime>& reservationTime,
                               const std::optional<int>& needSeats,
                               const std::optional<QString>& customerName,
                               const std::optional<QString>& customerPhone);
    /// Where the sold-out controls send changed dishes (the connection
    /// service unless replaced).
    void setMenuItemSender(MenuItemSender sender);

    /// An order of this screen is on its way to the store: a further confirm
    /// waits until the store has confirmed or refused it. After the
    /// connection service's confirmation time-out the guest is told that it
    /// is not confirmed yet (hasUnconfirmedOrder()), and it stays on its way:
    /// the service settles it with the store, so a second copy is never sent.
    bool isOrderOnItsWay() const;
    /// An order on its way was not confirmed in time; its fate is not known.
    bool hasUnconfirmedOrder() const;

    /// Runs a refresh that is waiting, now.
    void refreshNow();
    int refreshCount() const { return refreshCount_; }

    CustomerAppBar* appBar() const { return appBar_; }
    QTabBar* tabBar() const { return tabs_; }
    MenuPage* page(const QString& category) const;
    CustomerDrawer* drawer() const { return drawer_; }

Q_SIGNALS:
    /// After every refresh.
    void refreshed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // customer_screen.cpp: life cycle, notifications, actions
    SocketService& socket() const;
    void loadKioskTableId();
    void afterFirstFrame();
    void onSocketServiceUpdate();
    void onOrderConfirmed(const Order& order);
    void onOrderError(const QString& message);
    void onOrderDelivery(const OrderDeliveryReport& report);
    void requestRefresh();
    QString storeZone() const;
    const MenuItem* findDish(const QString& id) const;
    void activateDish(const QString& id);
    void editDish(const QString& id);
    void soldOutAction(const QString& id);
    void sendMenuItemUpdate(const MenuItem& item);
    void showSnack(const QString& text, int kind, int durationMs = -1);
    void showReservationSuccessDialog(const Order& order);
    void openStoreInfo();
    void openOrderHistory(bool adoptReservation);
    void openMenuEditor(const std::optional<MenuItem>& item);
    void openMenuPdfDialog();
    void leaveStaffMode();
    void openDrawer();
    void chooseLanguage(int index);

    // customer_screen_staff.cpp: the staff entrance, the kiosk's table and
    // calling staff
    void showStaffPinDialog();
    void showStaffActionSheet(const QString& pin);
    void onStaffChoice(int choice, const QString& pin);
    void navigateToStaffScreen(const QString& role, const QString& pin);
    void rejoinCustomer();
    void showSetTableNumberDialog();
    void saveKioskTable(const QString& tableId);
    void confirmUnbindTable();
    void showCallServiceDialog();
    void callService(const QString& tableId, const QString& customerName, const QString& reason);

    // customer_screen_ordering.cpp: the cart sheet, placing and appending,
    // reservations
    BuffetContext buffetContext(const DateTime& now) const;
    void showCartSheet();
    void refreshCartSheet(const AppLocalizations& l10n, const BuffetContext& buffet);
    void cartSheetAction(const QString& key, void (*action)(QList<CartItem>&, const CartGroup&));
    void placeOrder();
    void placeOrderNow();
    bool executePlaceOrder(const QString& message);
    void executeAppendToOrder(const Order& order);
    void markSent(const QString& ticket, const QList<CartItem>& entries, const QString& note);
    bool refuseWhileOnItsWay();
    bool checkAndExpireReservationTime();
    void validateCartItems();
    void showPreOrderInfoDialog(bool clearCart = true, std::function<void(bool)> done = {});
    void executeReserveTableOnly();
    void refreshPreOrderBar(const AppLocalizations& l10n);
    void preOrderBarClicked();

    // customer_screen_frame.cpp: building and refreshing the frame
    void buildFrame();
    void refresh();
    void refreshAppBar(const AppLocalizations& l10n, const DateTime& now);
    void refreshTabs(const AppLocalizations& l10n);
    void refreshBanners(const AppLocalizations& l10n, const DateTime& now);
    void refreshPages(const AppLocalizations& l10n, const BuffetContext& buffet,
                      const DateTime& now);
    void refreshCartBar(const AppLocalizations& l10n, const BuffetContext& buffet);
    void refreshDrawer(const AppLocalizations& l10n);
    /// The call-staff button at the bottom right, lifted above a snack bar
    /// while one shows (the bar lies over the pages and would take its taps).
    void placeFloatingButton();
    /// Keeps the window's snack bars above the cart bar while it shows, so
    /// a message never lies over "View Cart"; gives the room back otherwise.
    void keepSnackBarsAboveCartBar();
    /// Starts following the window's snack bars once the screen is in one.
    void watchSnackBars();

    /// What the category pages were last built from. While all of it is
    /// the same (the menu by identity: the copy held here keeps the list
    /// from being changed or freed unnoticed) and no dish's state can have
    /// changed with the time, a refresh leaves the pages alone.
    struct PagesKey {
        QList<MenuItem> menu;
        AppLocale locale;
        QString zone;
        BuffetContext buffet;
        QHash<QString, int> counts;
        bool editing = false;
        std::optional<nlohmann::ordered_json> notes;
        std::optional<DateTime> reservationTime;
        std::optional<DateTime> validUntil;
        bool built = false;
        bool sameInputs(const PagesKey& other) const;
    };

    AppScope& scope_;
    CustomerScreenState state_;
    PagesKey pagesKey_;
    MenuItemSender sender_;
    CoalescedCall* refresh_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
    int refreshCount_ = 0;
    bool following_ = false;
    QPointer<ui::SnackBarHost> snackBars_;

    CustomerAppBar* appBar_ = nullptr;
    QWidget* tabStrip_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QScrollArea* tabScroll_ = nullptr;
    QFrame* closedBanner_ = nullptr;
    QLabel* closedText_ = nullptr;
    QWidget* closedStoreInfo_ = nullptr;
    QFrame* noticeBanner_ = nullptr;
    QLabel* noticeText_ = nullptr;
    QFrame* linkedBanner_ = nullptr;
    QLabel* linkedText_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QList<MenuPage*> pageList_;
    QFrame* cartBar_ = nullptr;
    LongPressArea* cartSummary_ = nullptr;
    QLabel* cartCount_ = nullptr;
    QLabel* cartTotal_ = nullptr;
    FilledButton* viewCart_ = nullptr;
    QFrame* reserveBar_ = nullptr;
    QLabel* reserveTitle_ = nullptr;
    QLabel* reserveDetail_ = nullptr;
    FilledButton* reserveButton_ = nullptr;
    FilledButton* fab_ = nullptr;
    QPointer<CustomerDrawer> drawer_;
    PreOrderInfoBar* preOrderBar_ = nullptr;
    QPointer<ui::BottomSheet> cartSheet_;
    QPointer<CartSheet> cartSheetContent_;
    /// Orders (or appended lines) handed to the store and not settled yet.
    QList<SentOrder> sent_;
};

} // namespace talvorin
