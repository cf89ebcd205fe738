#pragma once

#include "models/order.h"
#include "screens/cashier/receipt_preview_rules.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace talvorin {

class AppScope;

namespace cashier {

/// The body of the receipt print preview: the title and language dropdown,
/// then the pictures the printer would receive (rendered through
/// PrintingService::getReceiptImage, the same off-screen receipt capture
/// that prints), a progress indicator while rendering, or the failure in
/// red. Renders run one per event-loop turn after the dialog has shown;
/// only the latest render publishes (ReceiptPreviewState).
///
/// Element names: "receipt_preview_language" (the dropdown),
/// "receipt_preview_loading", "receipt_preview_image_<index>",
/// "receipt_preview_question", "receipt_preview_error".
class ReceiptPrintPreviewDialog : public QWidget {
    Q_OBJECT
public:
    ReceiptPrintPreviewDialog(AppScope& scope, Order order, std::optional<QString> operatorName,
                              bool isKitchen, QStringList buffetItemIds,
                              QWidget* parent = nullptr);

    const ReceiptPreviewState& state() const { return *state_; }
    /// The state outlives the dialog for the print that follows its close.
    std::shared_ptr<const ReceiptPreviewState> sharedState() const { return state_; }
    const std::optional<QString>& operatorName() const { return operatorName_; }

    /// The dropdown's change action (ignored for the entry already chosen).
    void onLanguageSelected(const QString& option);
    /// Starts rendering the previews of the current language.
    void loadImages();

Q_SIGNALS:
    /// A render published its pictures or its failure.
    void rendered();

private:
    void renderNext(int render, int index, std::shared_ptr<QList<QByteArray>> images);
    void showState();

    AppScope& scope_;
    std::shared_ptr<ReceiptPreviewState> state_;
    std::optional<QString> operatorName_;
    QStringList buffetItemIds_;
    QComboBox* language_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* images_ = nullptr;
    QVBoxLayout* imagesColumn_ = nullptr;
    QLabel* error_ = nullptr;
};

/// Opens the preview of `order` as a modal dialog ("receipt_preview_dialog")
/// with Cancel ("receipt_preview_cancel") and Print
/// ("receipt_preview_print"). Print, tapped once the previews are there,
/// closes the dialog and prints the tickets of the order in the chosen
/// language: on the local printer when one is connected, else through the
/// printer nodes (SmartPrintHelper), else it runs `onNoPrinter`. Held
/// down, Print closes the dialog and opens the printer selection for each
/// ticket, also while rendering.
///
/// What follows the close (messages, the selection sheet, `onNoPrinter`)
/// runs against `station`, never against the closed dialog, and only while
/// the station still exists.
void showReceiptPrintPreview(QWidget* station, AppScope& scope, const Order& order,
                             const std::optional<QString>& operatorName, bool isKitchen,
                             const QStringList& buffetItemIds, std::function<void()> onNoPrinter);

} // namespace cashier
} // namespace talvorin
