#pragma once

#include "widgets/custom_adjustment_rules.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace talvorin {

class CoalescedCall;
class FilledButton;
class FlowLayout;
class SocketService;
class TextChip;
namespace ui {
class Dialog;
}

/// The staff dialog that adds one named surcharge or discount to a table's
/// bill: the table (chosen here, or fixed by the opener), surcharge or
/// discount, a preset or a typed name and amount, and confirm. Its texts are
/// fixed Simplified Chinese staff texts.
///
/// Opening: show() puts it over the window of `context` (at most 520 x 680);
/// a tap outside, the close button and "取消" close it without adding
/// anything. The waiter station, the cashier's order cards and the
/// quick-append screen open it.
///
/// Submitting: the fields are checked (adjustmentdialog::checkSubmission;
/// each failure is a snack bar and nothing is sent); then `onSubmit` is
/// called with the chosen table id, the trimmed name and the signed amount
/// (negative for a discount), or, without `onSubmit`, the entry goes to
/// SocketService::addCustomAdjustment (to `orderId` when given, else to the
/// table's open bill). While that runs the bottom buttons are disabled and
/// the confirm button turns; its end closes the dialog, a failure shows
/// "添加失败: " and the reason and keeps the inputs. A dialog closed
/// meanwhile shows nothing when the submission ends.
///
/// Following the store: the table chips and the dining hint are worked out
/// again, once per event-loop turn, on every change of the connection
/// service.
///
/// Element names: the dialog "custom_adjustment_dialog"; inside it
/// "adjustment_close", "adjustment_table_<table id>", "adjustment_hint",
/// "adjustment_surcharge", "adjustment_discount", "adjustment_preset_<index>",
/// "adjustment_name", "adjustment_amount", "adjustment_amount_prefix",
/// "adjustment_cancel", "adjustment_confirm".
class CustomAdjustmentDialog : public QWidget {
    Q_OBJECT
public:
    /// Ends an `onSubmit`: nothing when the entry was handled, else why not.
    using SubmitDone = std::function<void(const std::optional<QString>& failure)>;
    /// Handles an entry; calls `done` once, now or later.
    using SubmitHandler = std::function<void(const QString& tableId, const QString& name,
                                             double amount, SubmitDone done)>;

    struct Options {
        /// The table of the adjustment; when given it cannot be changed.
        std::optional<QString> tableId;
        /// The order the adjustment joins (an order card's), with its table.
        std::optional<QString> orderId;
        /// Takes the entry instead of SocketService::addCustomAdjustment.
        SubmitHandler onSubmit;
    };

    /// Opens the dialog over the window of `context`; null when there is no
    /// window. The dialog deletes itself when it closes.
    static ui::Dialog* show(QWidget* context, SocketService& socket, Options options = {});

    CustomAdjustmentDialog(SocketService& socket, Options options, QWidget* parent = nullptr);

    bool isDiscount() const { return isDiscount_; }
    QString nameText() const;
    QString amountText() const;
    const std::optional<QString>& selectedTable() const { return selectedTable_; }
    const QList<adjustmentdialog::TableChoice>& tableChoices() const { return choices_; }
    bool isSubmitting() const { return submitting_; }
    /// Runs a waiting refresh of the table chips now.
    void refreshNow();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    void buildHeader();
    void buildBody();
    void buildBottom();
    void refreshTables();
    void refreshLook();
    void selectTable(const QString& tableId);
    void setDiscount(bool discount);
    void applyPreset(const adjustmentdialog::Preset& preset);
    void submit();
    void endSubmit(const std::optional<QString>& failure);
    void closeDialog();

    SocketService& socket_;
    const Options options_;
    bool isDiscount_ = false;
    std::optional<QString> selectedTable_;
    bool submitting_ = false;
    QList<adjustmentdialog::TableChoice> choices_;
    CoalescedCall* refresh_ = nullptr;

    QWidget* header_ = nullptr;
    QLabel* typeIcon_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* tableChips_ = nullptr;
    FlowLayout* tableFlow_ = nullptr;
    QList<TextChip*> tableButtons_;
    QLabel* hint_ = nullptr;
    FilledButton* surcharge_ = nullptr;
    FilledButton* discount_ = nullptr;
    QList<TextChip*> presetButtons_;
    QLineEdit* name_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLabel* amountPrefix_ = nullptr;
    QWidget* bottom_ = nullptr;
    QPushButton* cancel_ = nullptr;
    FilledButton* confirm_ = nullptr;
};

} // namespace talvorin
