#pragma once

// The quick-append station: staff put one more portion of a dish on a
// table's bill, or serve it at once, in two taps.
//
// Contracts:
// - The screen holds no order data of its own. Every refresh (at most one
//   per event-loop turn, after any change of the connection service, of the
//   language, of the chosen chip or of the search) works the dish list, the
//   chips and the counters out again from the service's orders, menu, latest
//   order times and table links, with "now" from Clock.
// - It builds no page frame, app bar or service-call banner of its own,
//   whatever `embedded` says: its host (the all-in-one workbench) supplies
//   them.
// - Once, on the event-loop turn after it is made, it asks the store for
//   the latest order time of every dish
//   (SocketService::fetchDishLatestOrderTimes; nothing is sent while the
//   connection is down, and it does not ask again).
// - A tap on a dish that is not sold out opens QuickAppendSheet; an open
//   sheet follows the store's changes as the screen does.
// - Orders it sends are followed by their delivery tickets: one the store
//   has not confirmed in time, or refuses, is reported by a warning that
//   names its table.
//
// Element names: "quick_append_screen", "quick_append_search_input",
// "quick_append_search_clear", "category_chip_<key>",
// "quick_append_custom_adjustment_button", "quick_append_dining_chip",
// "quick_append_dish_count", "quick_append_empty", and the grid's
// "quick_append_dish_<id>".

#include "platform/coalesced_call.h"
#include "screens/kitchen/quick_append_dish_grid.h"
#include "screens/kitchen/quick_append_rules.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace talvorin {

class AppScope;
class ElidedText;
class SocketService;
class TextChip;
class FlowLayout;
struct OrderDeliveryReport;

namespace ui {
class BottomSheet;
}

class QuickAppendScreen : public QWidget {
    Q_OBJECT
public:
    explicit QuickAppendScreen(AppScope& scope, bool embedded = true, QWidget* parent = nullptr);
    ~QuickAppendScreen() override;

    bool isEmbedded() const { return embedded_; }
    const QString& selectedCategory() const { return selectedCategory_; }
    void selectCategory(const QString& key);
    const QString& searchQuery() const { return searchQuery_; }
    /// The dishes listed now, in order.
    const QList<MenuItem>& listedDishes() const { return listed_; }
    const QList<quickappend::CategoryEntry>& categories() const { return categories_; }
    int diningTableCount() const { return diningTables_; }
    QuickAppendDishGrid* grid() const { return grid_; }
    /// The open append sheet's content, else null.
    class QuickAppendSheet* openSheet() const;
    /// Opens the append sheet for a dish of the list (or refuses a sold-out
    /// one with a snack bar); false for a dish that is not listed.
    bool tapDish(const QString& dishId);

    /// Runs a waiting refresh now (tests and the fixture's settle()).
    void refreshNow();

private:
    QWidget* buildHeader();
    QWidget* buildSearchPanel();
    void refresh();
    void refreshChips();
    void openAdjustmentDialog();
    void onDelivery(const OrderDeliveryReport& report);

    AppScope& scope_;
    const bool embedded_;
    QString selectedCategory_ = QStringLiteral("recent");
    QString searchQuery_;

    QList<MenuItem> listed_;
    QList<quickappend::CategoryEntry> categories_;
    QHash<QString, int> unfinished_;
    int diningTables_ = 0;
    /// Tickets of orders sent from here, with their table's label.
    QHash<QString, QString> sentTickets_;

    CoalescedCall* refreshCall_ = nullptr;
    ElidedText* title_ = nullptr;
    ElidedText* subtitle_ = nullptr;
    TextChip* countBadge_ = nullptr;
    QToolButton* adjustment_ = nullptr;
    TextChip* diningChip_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* clear_ = nullptr;
    QWidget* chipArea_ = nullptr;
    FlowLayout* chipLayout_ = nullptr;
    QHash<QString, TextChip*> chips_;
    QStackedWidget* body_ = nullptr;
    QuickAppendDishGrid* grid_ = nullptr;
    QLabel* emptyIcon_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QPointer<ui::BottomSheet> sheet_;
};

} // namespace talvorin
