/*
 * Splits an order into station tickets, resolves a dish to the menu entry its recipe comes from,
 * and picks dialog texts by language. No function keeps state, so calls need no order.
 * recipeDishIds looks dishes up through recipeItem, so both agree on the entry as long as they get
 * the same menu. Language-dependent texts fall back to English.
 */
#include "screens/kitchen/kitchen_dialog_rules.h"

namespace talvorin::kitchen {

QList<Order> ticketsForRole(const Order& order, const QString& stationRole) {
    QList<OrderItem> kitchenLines;
    QList<OrderItem> barLines;
    // A line that is neither kitchen nor bar lands in no list, so it reaches a ticket only through
    // the whole-order fallback.
    for (const OrderItem& line : order.items) {
        if (line.isKitchenItem())
            kitchenLines.append(line);
        else if (line.isBarItem())
            barLines.append(line);
    }
    QList<Order> tickets;
    const bool drink = stationRole == QLatin1String("drink");
    const bool kitchen = stationRole == QLatin1String("kitchen");
    // Each test excludes only the opposite station, so a role that is neither passes both: two
    // kitchen lines and one bar line give two tickets.
    if (!drink && !kitchenLines.isEmpty())
        tickets.append(order.copyWith(kitchenLines));
    if (!kitchen && !barLines.isEmpty())
        tickets.append(order.copyWith(barLines));
    // Keeps the result from ever being empty; a "drink" station with only kitchen lines gets those
    // lines too.
    if (tickets.isEmpty())
        tickets.append(order);
    return tickets;
}

PrintingLanguage printingLanguageOf(const AppLocale& uiLocale) {
    if (uiLocale.isTraditionalChinese())
        return {uiLocale.languageCode, QStringLiteral("Hant")};
    return {uiLocale.languageCode, std::nullopt};
}

MenuItem recipeItem(const QList<MenuItem>& menu, const MenuItem& own) {
    for (const MenuItem& item : menu) {
        if (item.id == own.id)
            return item;
    }
    return own;
}

QSet<QString> recipeDishIds(const std::vector<KitchenDishGroup>& cards,
                            const QList<MenuItem>& menu, const AppLocale& locale) {
    QSet<QString> ids;
    QSet<QString> seen;
    for (const KitchenDishGroup& card : cards) {
        const QString& id = card.menuItem.id;
        // The first card of a dish decides for it; a later card's differing copy is not consulted,
        // even when the menu lacks the dish.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        if (!recipeItem(menu, card.menuItem).getPractice(locale).isEmpty())
            ids.insert(id);
    }
    return ids;
}

QString recipeLabel(const QString& languageCode) {
    if (languageCode == QLatin1String("zh"))
        return QStringLiteral("制作方法");
    if (languageCode == QLatin1String("ja"))
        return QStringLiteral("作り方");
    if (languageCode == QLatin1String("ko"))
        return QStringLiteral("만드는 방법");
    return QStringLiteral("Recipe");
}

QString recipeTooltip() {
    return QStringLiteral("Recipe");
}

QString nothingToPrintText(const AppLocale& locale) {
    if (locale.languageCode == QLatin1String("ja"))
        return QStringLiteral("印刷する内容がありません");
    if (locale.languageCode == QLatin1String("ko"))
        return QStringLiteral("인쇄할 내용이 없습니다");
    // Must come before the "zh" test, which ignores the script and would choose the Simplified
    // text.
    if (locale.isTraditionalChinese())
        return QStringLiteral("沒有可列印的內容");
    if (locale.languageCode == QLatin1String("zh"))
        return QStringLiteral("没有可打印的内容");
    return QStringLiteral("There is nothing to print");
}

QString noPrinterReachableText(const AppLocale& locale) {
    if (locale.languageCode == QLatin1String("ja"))
        return QStringLiteral("プリンターが見つかりません。印刷されていません");
    if (locale.languageCode == QLatin1String("ko"))
        return QStringLiteral("프린터를 찾을 수 없어 인쇄하지 못했습니다");
    if (locale.isTraditionalChinese())
        return QStringLiteral("找不到印表機，未列印");
    if (locale.languageCode == QLatin1String("zh"))
        return QStringLiteral("找不到打印机，未打印");
    return QStringLiteral("No printer found: nothing was printed");
}

} // namespace talvorin::kitchen
