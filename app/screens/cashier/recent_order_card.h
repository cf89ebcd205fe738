#pragma once

#include "models/order.h"
#include "platform/app_locale.h"
#include "screens/cashier/cashier_controls.h"
#include "screens/cashier/recent_orders_rules.h"

#include <QStringList>

class QBoxLayout;

namespace talvorin {

class AppLocalizations;

namespace cashier {

/// What a recent order card asks its tab to do.
enum class RecentCardAction {
    editInfo,
    addItem,
    deleteOrder,
    deleteRow, ///< with the row's index in rows()
    quickPrintJapanese,
    printReceipt,
    markPaid,
};

/// One order of the recent orders tab: number, table and time chips, the
/// payment and lock chips, the contact line, the grouped lines with their
/// fractions, options, prices and delete buttons, and the footer with the
/// total and the actions. Locked orders (finished more than three days ago)
/// show no editing control. The card holds no state of its own: the tab
/// builds it again from the order.
///
/// Element names, after "recent_card_<order id>": "recent_edit_<id>",
/// "recent_row_<id>_<row>", "recent_row_delete_<id>_<row>",
/// "recent_lock_<id>", "recent_status_<id>", "recent_total_<id>",
/// "recent_add_<id>", "recent_delete_<id>", "recent_quick_ja_<id>",
/// "recent_print_<id>", "recent_paid_<id>".
class RecentOrderCard : public TintedCard {
    Q_OBJECT
public:
    struct Context {
        AppLocale locale;
        const AppLocalizations* l10n = nullptr;
        QStringList buffetItemIds;
        bool locked = false;
    };
    RecentOrderCard(const Order& order, const Context& context, QWidget* parent = nullptr);

    const Order& order() const { return order_; }
    const QList<GroupedLine>& rows() const { return rows_; }
    bool isLocked() const { return locked_; }

Q_SIGNALS:
    void actionTriggered(cashier::RecentCardAction action, const QString& orderId, int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QBoxLayout* column, const Context& context);
    void buildContact(QBoxLayout* column, const Context& context);
    void buildRows(QBoxLayout* column, const Context& context);
    void buildFooter(QBoxLayout* column, const Context& context);
    void trigger(RecentCardAction action, int row = -1);

    const Order order_;
    const bool locked_;
    QList<GroupedLine> rows_;
    QBoxLayout* header_ = nullptr;
    QBoxLayout* status_ = nullptr;
    QBoxLayout* footer_ = nullptr;
};

} // namespace cashier
} // namespace talvorin
