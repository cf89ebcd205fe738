#pragma once

#include "models/order.h"
#include "screens/cashier/recent_order_card.h"
#include "screens/cashier/recent_orders_rules.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace talvorin {

class AppScope;
class TextChip;
namespace ui {
class ProgressRing;
}

namespace cashier {

/// The recent orders tab of the cashier station: the orders of the business
/// day (from 04:00), the month or the year as the store reports them, with
/// the status filter, the search, the four sales figures and one
/// RecentOrderCard per order.
///
/// Loading: activate() starts from the initial state (today, all statuses,
/// no search) and loads once the first frame is drawn; every change of
/// range or status, a search, the refresh and retry buttons and every card
/// action load again. Only the latest load publishes its answer. A load the
/// store refuses or leaves unanswered shows its error with "Retry" and
/// keeps the figures of what was listed before; it never reads as a day
/// without orders. deactivate() (another tab shown) drops the state and
/// every load under way.
///
/// Element names: "recent_orders_view"; "recent_range_today",
/// "recent_range_month", "recent_range_year", "recent_refresh",
/// "recent_search", "recent_search_clear", "recent_status_filter",
/// "recent_search_button"; the figures "recent_figure_count",
/// "recent_figure_paid", "recent_figure_unpaid", "recent_figure_total";
/// "recent_loading", "recent_error" (its text "recent_error_text" and
/// "recent_retry"), "recent_empty", "recent_list"; the cards
/// (RecentOrderCard); the row deletion dialog "recent_delete_row_dialog"
/// with "recent_delete_one", "recent_delete_all", "dialog_cancel_button".
class RecentOrdersView : public QWidget {
    Q_OBJECT
public:
    using PrintPreview =
        std::function<void(const Order&, const std::optional<QString>& operatorName, bool isKitchen)>;
    using QuickPrint = std::function<void(const Order&, const std::optional<QString>& operatorName)>;

    RecentOrdersView(AppScope& scope, PrintPreview onPrintPreview, QuickPrint onQuickPrintJapanese,
                     QWidget* parent = nullptr);

    void activate();
    void deactivate();
    bool isActive() const { return active_; }

    /// Loads the orders for the current range, status and search text.
    void load();
    /// Lays the figures and cards out again from the listed orders (after a
    /// change of language or buffet), without loading.
    void rebuild();

    RecentRange range() const { return range_; }
    const QString& statusFilter() const { return statusFilter_; }
    const QList<Order>& orders() const { return orders_; }
    bool isLoading() const { return loading_; }
    const std::optional<QString>& errorText() const { return errorText_; }
    RecentOrderCard* card(const QString& orderId) const;
    int loadCount() const { return loadCount_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls(QVBoxLayout* column);
    void buildFigures(QVBoxLayout* column);
    void buildList(QVBoxLayout* column);
    void setRange(RecentRange range);
    void setStatusFilter(const QString& filter);
    void reset();
    void refreshControls();
    void refreshFigures();
    void refreshList();
    void clearCards();
    void layoutFigures();
    void onCardAction(RecentCardAction action, const QString& orderId, int row);
    void deleteRow(const Order& order, const GroupedLine& row);
    void removeLines(const QString& orderId, const QStringList& lineIds);
    void reloadSoon();

    AppScope& scope_;
    PrintPreview onPrintPreview_;
    QuickPrint onQuickPrintJapanese_;

    bool active_ = false;
    RecentRange range_ = RecentRange::today;
    QString statusFilter_ = QStringLiteral("all");
    QList<Order> orders_;
    bool loading_ = false;
    std::optional<QString> errorText_;
    LoadSequence loads_;
    int loadCount_ = 0;

    QList<std::pair<RecentRange, TextChip*>> rangeChips_;
    QPushButton* refresh_ = nullptr;
    ui::ProgressRing* refreshRing_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* clear_ = nullptr;
    QComboBox* status_ = nullptr;
    QToolButton* searchButton_ = nullptr;
    QWidget* figures_ = nullptr;
    QList<QWidget*> figureTiles_;
    QList<QLabel*> figureLabels_;
    QList<QLabel*> figureValues_;
    bool figuresInOneRow_ = true;
    QStackedWidget* states_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QPushButton* retry_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* listBox_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    QList<RecentOrderCard*> cards_;
    /// What the cards were made from: they are made again only when it
    /// changes (the station refreshes on every change of the store).
    struct Built {
        QList<Order> orders;
        AppLocale locale;
        QStringList buffetItemIds;
        QList<bool> locked;
        bool operator==(const Built&) const = default;
    };
    std::optional<Built> built_;
};

} // namespace cashier
} // namespace talvorin
