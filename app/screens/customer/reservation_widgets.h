#pragma once

#include "models/order.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace talvorin {

class AppLocalizations;

/// The reservation bar of a kiosk without a table, under the banners:
/// a prompt to choose a time (orange), the chosen time waiting for its
/// reservation (blue), or the reservation that the store holds for it
/// (green, with the order's number and an edit button). Hidden while a table
/// is bound.
///
/// Element names: "pre_order_bar", "pre_order_bar_text",
/// "pre_order_bar_order", "pre_order_bar_detail", "pre_order_bar_edit".
class PreOrderInfoBar : public QFrame {
    Q_OBJECT
public:
    enum class Form { Hidden, Prompt, Pending, Active };
    struct Model {
        Form form = Form::Hidden;
        /// Prompt: the call to set a time; pending: the time and guests;
        /// active: `tableReservationActive`.
        QString text;
        /// Active: "#" and the order id.
        QString orderNumber;
        /// Active: the time and guests.
        QString detail;
        QString editText;
        bool operator==(const Model&) const = default;
    };

    explicit PreOrderInfoBar(QWidget* parent = nullptr);
    void setModel(const Model& model);
    const Model& model() const { return model_; }

Q_SIGNALS:
    /// A tap on the bar (outside the edit button).
    void clicked();
    /// The edit button of the active form.
    void editClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Model model_;
    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* order_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* trailing_ = nullptr;
    QPushButton* edit_ = nullptr;
};

/// The confirmation of a table reservation: a green check, the title, a box
/// with the date and time, the guests (`seats`), the name and phone when the
/// order has them and the order number, the tip and one confirm button.
/// Element names: "reservation_success_dialog", "reservation_success_time",
/// "reservation_success_guests", "reservation_success_order".
void showReservationSuccessDialog(QWidget* anyWidgetInWindow, const Order& order, int seats,
                                  const QString& storeZone, const AppLocalizations& l10n,
                                  const DateTime& now);

/// The question of an unbound kiosk whose time slot already has the guest's
/// unpaid order: the order number, its meal time and that the dishes join
/// it. `done` gets true only for confirm. Element names:
/// "existing_order_dialog", "existing_order_number", "existing_order_time",
/// "existing_order_cancel", "existing_order_confirm".
void askToAddToExistingOrder(QWidget* anyWidgetInWindow, const Order& order,
                             const QString& storeZone, const AppLocalizations& l10n,
                             std::function<void(bool)> done);

} // namespace talvorin
