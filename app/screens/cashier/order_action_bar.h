#pragma once

#include "screens/cashier/cashier_card_rules.h"

#include <QWidget>

namespace talvorin {

class AppLocalizations;

namespace cashier {

class ActionButton;

/// The action bar of an order card: the quick Japanese receipt, the receipt
/// preview, the kitchen-ticket preview and the status element (pay, the
/// settled label, or "Complete & Archive" for a paid takeaway order).
///
/// Layout: `compact`, or narrower than 460, the three print buttons share a
/// row and the status element takes the full width below; otherwise all
/// four share one row in equal parts. Labels shrink to fit their part.
///
/// It holds no order: the card that owns it answers its signals.
///
/// Element names: cashier_quick_ja_<id>, cashier_print_receipt_<id>,
/// cashier_print_kitchen_<id>, cashier_status_<id>.
class OrderActionBar : public QWidget {
    Q_OBJECT
public:
    explicit OrderActionBar(QWidget* parent = nullptr);

    /// Shows the controls of an order (`status` from buildStatusElement).
    void set(const QString& orderId, const StatusElement& status, const AppLocalizations& l10n,
             bool compact);
    bool isCompact() const { return compact_; }
    /// All four controls share one row at the current width.
    bool inOneRow() const;

    ActionButton* statusElement() const { return status_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void quickPrintJapanese();
    void printReceipt();
    void printKitchen();
    /// The pay button or "Complete & Archive" was tapped.
    void statusTapped();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ActionButton* quickJa_ = nullptr;
    ActionButton* receipt_ = nullptr;
    ActionButton* kitchen_ = nullptr;
    ActionButton* status_ = nullptr;
    bool compact_ = false;
};

} // namespace cashier
} // namespace talvorin
