#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabBar;
class QToolButton;

namespace talvorin {

class CoalescedCall;
class CountBadge;
class ElidedText;
class ServerScreen;
struct Order;

namespace waiter {

class Pill;
class ServerChip;
class ServerDetailsPanel;
class ServerDishGrid;
class ServerOrderBar;

/// The page on which a waiter takes one table's order: the menu as a grid
/// of dish cards under the search and quick-add field and the category
/// chips, and beside it (or, narrower than 900 pixels, in a second tab) the
/// table's details panel with the pending cart and the open bill.
///
/// The page keeps only its own choices: the category, the search text (with
/// its focus and caret) and the tab. Everything else is read again from the
/// station and the connection service on every refresh, which comes once
/// per event-loop turn after any number of the service's change
/// notifications and the station's state changes (its listener and rebuild
/// hook); widgets are updated in place, so a store event keeps the tab, the
/// scroll positions, the search text and the focus.
///
/// The app bar is coloured by the table and its bill: at a takeaway slot
/// blue without and orange with an open bill, at a dine-in table green and
/// red. Its actions: link tables (dine-in tables), transfer and the print
/// menu (with an open bill), and the sound test.
///
/// Object names: "server_table_order_screen"; the bar's
/// "server_back_to_tables", "server_order_badge", "server_order_title",
/// "server_order_status_pill", "server_order_link_button",
/// "server_order_transfer_button", "server_order_print_button" (its menu
/// "server_print_menu"), "server_order_sound_button", "server_order_tabs";
/// "server_quick_add_field", "server_quick_add_button", the chips
/// "server_category_<key>", the grid (ServerDishGrid), "server_panel_scroll";
/// the bottom bar "server_bottom_bar" with "server_bottom_summary",
/// "server_view_bill_button", "server_bottom_cart" and "view_cart_button".
class ServerTableOrderScreen : public QWidget {
    Q_OBJECT
public:
    ServerTableOrderScreen(ServerScreen& station, const QString& tableId,
                           QWidget* parent = nullptr);
    ~ServerTableOrderScreen() override;

    const QString& tableId() const { return tableId_; }
    /// From this width on, menu and details stand side by side.
    static constexpr int kWideWidth = 900;
    bool isWide() const { return wide_; }

    /// Runs a waiting refresh now.
    void refreshNow();
    int refreshCount() const { return refreshCount_; }

    const QString& selectedCategory() const { return category_; }
    const QString& searchQuery() const { return query_; }
    /// 0: the menu, 1: the cart and bill (narrow layout).
    int currentTab() const;
    void setCurrentTab(int tab);

    ServerDetailsPanel* panel() const { return panel_; }
    ServerDishGrid* grid() const { return grid_; }
    QLineEdit* searchField() const { return search_; }
    QMenu* printMenu() const { return printMenu_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBar();
    void buildMenuColumn();
    void buildBottomBar();
    void requestRefresh();
    void refresh();
    void refreshBar(const Order* order, int cartCount);
    void refreshChips();
    void refreshGrid();
    void refreshBottomBar(const Order* order);
    void applyLayout();
    void onSearchEdited(const QString& text);
    void submitSearch();
    void chooseCategory(const QString& key);
    void printChosen(const QString& value);

    ServerScreen& station_;
    QPointer<ServerScreen> stationAlive_;
    const QString tableId_;
    QString category_;
    QString query_;
    bool wide_ = true;
    int refreshCount_ = 0;
    CoalescedCall* refresh_ = nullptr;

    ServerOrderBar* bar_ = nullptr;
    QToolButton* back_ = nullptr;
    Pill* badge_ = nullptr;
    ElidedText* title_ = nullptr;
    Pill* status_ = nullptr;
    QToolButton* link_ = nullptr;
    QToolButton* transfer_ = nullptr;
    QToolButton* print_ = nullptr;
    QMenu* printMenu_ = nullptr;
    QToolButton* sound_ = nullptr;
    QTabBar* tabs_ = nullptr;

    QWidget* menuColumn_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* add_ = nullptr;
    QWidget* chips_ = nullptr;
    QHash<QString, ServerChip*> chipByKey_;
    QStringList chipKeys_;
    ServerDishGrid* grid_ = nullptr;
    QWidget* divider_ = nullptr;
    QScrollArea* panelScroll_ = nullptr;
    ServerDetailsPanel* panel_ = nullptr;

    QWidget* bottomBar_ = nullptr;
    QLabel* bottomSummary_ = nullptr;
    QPushButton* viewBill_ = nullptr;
    QWidget* bottomCart_ = nullptr;
    CountBadge* bottomBadge_ = nullptr;
    QLabel* bottomSum_ = nullptr;
    QLabel* bottomSelected_ = nullptr;
    QPushButton* viewCart_ = nullptr;
};

} // namespace waiter
} // namespace talvorin
