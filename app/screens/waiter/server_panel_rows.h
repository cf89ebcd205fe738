#pragma once

// The rows of the table details panel: one cart row per group of equal
// portions, one line row per line of the open bill. Rows are kept by key
// (the group key, the line id) and updated in place on every refresh.

#include "models/cart_item.h"
#include "models/order.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

namespace talvorin {

class FilledButton;

namespace waiter {

class Pill;

/// What a cart row shows and may do.
struct CartRowView {
    QString key; ///< the group key
    CartGroup group;
    QString name;
    QString options;             ///< the chosen choices, may be empty
    bool discounted = false;     ///< the dish has a discount price
    bool takeawayToggle = false; ///< the takeaway check box shows
    bool editable = true;        ///< false while the cart is on its way
    QString takeawayText;
    QString deleteTooltip;
};

class ServerCartRow : public QWidget {
    Q_OBJECT
public:
    explicit ServerCartRow(QWidget* parent = nullptr);
    void set(const CartRowView& view);
    const CartRowView& view() const { return view_; }

Q_SIGNALS:
    void removeAll(const talvorin::CartGroup& group);
    void removeOne(const talvorin::CartGroup& group);
    void addOne(const talvorin::CartGroup& group);
    void flipTakeaway(const talvorin::CartGroup& group);

private:
    CartRowView view_;
    QLabel* name_ = nullptr;
    QToolButton* delete_ = nullptr;
    QLabel* options_ = nullptr;
    QLabel* basePrice_ = nullptr;
    QLabel* price_ = nullptr;
    QLabel* perPortion_ = nullptr;
    QCheckBox* takeaway_ = nullptr;
    QToolButton* minus_ = nullptr;
    QLabel* count_ = nullptr;
    QToolButton* plus_ = nullptr;
};

/// What a line row of the open bill shows.
struct LineRowView {
    OrderItem line;
    QString name;
    QString options;
    bool served = false;
    bool adjustment = false;
    bool fee = false; ///< adjustment of 0 or more
    QString tag;      ///< "费用", "折扣", the takeaway text, or empty
    QString priceText;
    QString badgeText;
    QColor badgeColor;
    QString age; ///< "5m ago" on a served dish, else empty
    QString amountText;
    QString undoText;
    QString serveText;
};

class ServerLineRow : public QWidget {
    Q_OBJECT
public:
    explicit ServerLineRow(QWidget* parent = nullptr);
    void set(const LineRowView& view);
    const LineRowView& view() const { return view_; }

Q_SIGNALS:
    /// The waiter asks for the line to become `status` (ready or preparing).
    void statusRequested(const QString& lineId, talvorin::OrderStatus status);

private:
    LineRowView view_;
    QToolButton* leading_ = nullptr;
    QLabel* name_ = nullptr;
    Pill* tag_ = nullptr;
    QLabel* options_ = nullptr;
    QLabel* price_ = nullptr;
    Pill* badge_ = nullptr;
    QLabel* age_ = nullptr;
    QLabel* amount_ = nullptr;
    FilledButton* action_ = nullptr;
};

/// The colour of a status: pending grey, preparing orange, ready blue,
/// completed teal, expired and cancelled red.
QColor statusColor(OrderStatus status);

} // namespace waiter
} // namespace talvorin
