#pragma once

#include "models/order.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace talvorin::cashier {

// The receipt preview's language choice and its state, without pixels.

/// A language and script handed to rendering and printing.
struct PrintLanguage {
    QString languageCode;
    /// "Hant" Traditional, "Hans" Simplified (chosen as such), none: the
    /// language alone.
    std::optional<QString> scriptCode;
    bool operator==(const PrintLanguage&) const = default;
};

/// The entries of the language dropdown, in order: "default" (the order's
/// own language), "ja", "zh_Hans", "zh_Hant", "en", "ko".
QList<QString> previewLanguageOptions();
/// The entry text of a non-default option ("日本語", "简体中文", ...).
QString previewLanguageOptionText(const QString& option);
/// The codes of an option: "default" is the order's language (else "ja")
/// with the order's script; "zh_Hans" carries "Hans" explicitly, so that
/// neither the order's nor the screen's script can turn it Traditional.
PrintLanguage previewLanguageOf(const QString& option, const Order& order);
/// "日本語", "简体中文"/"繁體中文" (script "Hant"), "English", "한국어", else
/// the code itself.
QString getLanguageLabel(const QString& languageCode, const std::optional<QString>& scriptCode);
/// The label of the order's own language (its code, else "ja").
QString orderLanguageLabel(const Order& order);

/// What a kitchen preview renders and prints, computed from the order
/// itself: with both kitchen and bar lines, a copy with the kitchen lines
/// and then one with the bar lines (adjustments on neither); otherwise the
/// whole order as one ticket. A bill is the whole order.
QList<Order> ticketOrders(const Order& order, bool isKitchen);

/// The preview dialog's state. Renders are numbered: only the latest one
/// may publish, so a slow earlier render never leaves pictures of a
/// language that is no longer chosen.
class ReceiptPreviewState {
public:
    explicit ReceiptPreviewState(Order order, bool isKitchen);

    const Order& order() const { return order_; }
    bool isKitchen() const { return isKitchen_; }
    const QString& selectedOption() const { return selected_; }
    const PrintLanguage& language() const { return language_; }
    bool isLoading() const { return loading_; }
    const QList<QByteArray>& images() const { return images_; }
    const std::optional<QString>& errorText() const { return error_; }
    /// The orders Print sends, from the order itself (ticketOrders).
    const QList<Order>& printOrders() const { return printOrders_; }

    /// Chooses a dropdown entry; false (nothing to render) when it is the
    /// one already chosen.
    bool choose(const QString& option);
    /// Starts a render of the current language: loading, no error; returns
    /// its number.
    int beginRender();
    /// A render finished with these pictures; ignored unless it is the latest.
    void publish(int render, QList<QByteArray> images);
    /// A render failed; ignored unless it is the latest. The pictures of the
    /// last success stay.
    void fail(int render, QString text);
    /// `render` is the latest render started.
    bool isLatest(int render) const { return render == lastRender_; }
    /// A tap on Print acts (not while rendering).
    bool canPrint() const { return !loading_; }

private:
    Order order_;
    bool isKitchen_;
    QString selected_;
    PrintLanguage language_;
    bool loading_ = true;
    QList<QByteArray> images_;
    std::optional<QString> error_;
    QList<Order> printOrders_;
    int lastRender_ = 0;
};

} // namespace talvorin::cashier
