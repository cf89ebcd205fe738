/*
 * Turns the language dropdown of the receipt preview into print codes and labels, and keeps the
 * dialog's state while pictures are rendered. choose() changes the option and its codes together;
 * a render then takes a number from beginRender() and hands it back to publish() or fail(), which
 * drop the result when a newer render has started. The orders to print are split once, at
 * construction, from the same order that supplies the default language.
 */
#include "screens/cashier/receipt_preview_rules.h"

namespace talvorin::cashier {

namespace {

const QString kDefault = QStringLiteral("default");

} // namespace

QList<QString> previewLanguageOptions() {
    return {kDefault,         QStringLiteral("ja"), QStringLiteral("zh_Hans"),
            QStringLiteral("zh_Hant"), QStringLiteral("en"), QStringLiteral("ko")};
}

QString previewLanguageOptionText(const QString& option) {
    if (option == QLatin1String("ja"))
        return QStringLiteral("日本語");
    if (option == QLatin1String("zh_Hans"))
        return QStringLiteral("简体中文");
    if (option == QLatin1String("zh_Hant"))
        return QStringLiteral("繁體中文");
    if (option == QLatin1String("en"))
        return QStringLiteral("English");
    if (option == QLatin1String("ko"))
        return QStringLiteral("한국어");
    return option;
}

PrintLanguage previewLanguageOf(const QString& option, const Order& order) {
    if (option == QLatin1String("ja"))
        return {QStringLiteral("ja"), std::nullopt};
    if (option == QLatin1String("zh_Hans"))
        return {QStringLiteral("zh"), QStringLiteral("Hans")};
    if (option == QLatin1String("zh_Hant"))
        return {QStringLiteral("zh"), QStringLiteral("Hant")};
    if (option == QLatin1String("en"))
        return {QStringLiteral("en"), std::nullopt};
    if (option == QLatin1String("ko"))
        return {QStringLiteral("ko"), std::nullopt};
    // Reached by "default" and by an option that matches none above. A missing language code
    // becomes "ja", while the script code passes through as it is, present or not.
    return {order.languageCode.value_or(QStringLiteral("ja")), order.scriptCode};
}

QString getLanguageLabel(const QString& languageCode, const std::optional<QString>& scriptCode) {
    if (languageCode == QLatin1String("ja"))
        return QStringLiteral("日本語");
    // A Chinese code with no script, or with one other than "Hant", is labelled Simplified.
    if (languageCode == QLatin1String("zh"))
        return scriptCode == QStringLiteral("Hant") ? QStringLiteral("繁體中文")
                                                   : QStringLiteral("简体中文");
    if (languageCode == QLatin1String("en"))
        return QStringLiteral("English");
    if (languageCode == QLatin1String("ko"))
        return QStringLiteral("한국어");
    return languageCode;
}

QString orderLanguageLabel(const Order& order) {
    return getLanguageLabel(order.languageCode.value_or(QStringLiteral("ja")), order.scriptCode);
}

QList<Order> ticketOrders(const Order& order, bool isKitchen) {
    if (!isKitchen)
        return {order};
    QList<OrderItem> kitchen;
    QList<OrderItem> bar;
    for (const OrderItem& line : order.items) {
        if (line.isKitchenItem())
            kitchen.append(line);
        else if (line.isBarItem())
            bar.append(line);
    }
    // With one side empty the order goes out whole, so lines that are neither kitchen nor bar stay
    // on the ticket; a split leaves them off both.
    if (kitchen.isEmpty() || bar.isEmpty())
        return {order};
    return {order.copyWith(kitchen), order.copyWith(bar)};
}

// The later initialisers read the member order_, not the moved-from parameter, so order_ has to
// stay declared before them.
ReceiptPreviewState::ReceiptPreviewState(Order order, bool isKitchen)
    : order_(std::move(order))
    , isKitchen_(isKitchen)
    , selected_(kDefault)
    , language_(previewLanguageOf(kDefault, order_))
    , printOrders_(ticketOrders(order_, isKitchen_)) {}

bool ReceiptPreviewState::choose(const QString& option) {
    // Rejecting unknown options keeps selected_ within the dropdown's entries.
    if (option == selected_ || !previewLanguageOptions().contains(option))
        return false;
    selected_ = option;
    language_ = previewLanguageOf(option, order_);
    return true;
}

int ReceiptPreviewState::beginRender() {
    loading_ = true;
    error_.reset();
    // The first render gets 1, so 0 means none has begun; each increase makes the earlier numbers
    // stale.
    return ++lastRender_;
}

void ReceiptPreviewState::publish(int render, QList<QByteArray> images) {
    if (render != lastRender_)
        return;
    images_ = std::move(images);
    loading_ = false;
}

void ReceiptPreviewState::fail(int render, QString text) {
    if (render != lastRender_)
        return;
    error_ = std::move(text);
    loading_ = false;
}

} // namespace talvorin::cashier
