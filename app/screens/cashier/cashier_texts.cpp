/*
 * Supplies the cashier station's own wording through stateless functions that build a new string
 * on each call. The staff labels ignore the UI language and insert only what the caller hands in.
 * The last two functions choose their text by locale and fall back to English.
 */
#include "screens/cashier/cashier_texts.h"

namespace talvorin::cashier {

QStringList embeddedTabTexts() {
    return {QStringLiteral("实时订单"), QStringLiteral("最近订单"), QStringLiteral("将来订单")};
}

QString adjustmentButtonText() {
    return QStringLiteral("费用/折扣");
}

QString collapseText() {
    return QStringLiteral("收起");
}

QString lineDetailsHeading(int count) {
    return QStringLiteral("菜品明细 (") + QString::number(count) + QLatin1Char(')');
}

QString lineCountBadge(int count) {
    return QString::number(count) + QStringLiteral("品");
}

QString futureBoardHeader(const QString& tabTitle, int count) {
    // The 12 hours are fixed wording and not computed here, so a different cut-off for the board
    // needs a new text.
    return tabTitle + QStringLiteral("：显示 12 小时以后的预约点单（共 ") + QString::number(count) +
           QStringLiteral(" 笔预定）");
}

QString hoursToGoSuffix(qint64 hours) {
    return QStringLiteral(" (约 ") + QString::number(hours) + QStringLiteral(" 小时后)");
}

QString linkedTablesSuffix(const QStringList& children) {
    // 号 stands once after the last child, not after each of them.
    return QStringLiteral(" (🔗并: ") + children.join(QStringLiteral(", ")) + QStringLiteral("号)");
}

QString editOrderInfoText() {
    return QStringLiteral("Edit Order Info");
}

QString buffetFreeText(const AppLocale& locale) {
    if (locale.languageCode == QLatin1String("ja"))
        return QStringLiteral("食べ放題対象 (¥0)");
    if (locale.languageCode == QLatin1String("zh"))
        return QStringLiteral("自助免费 (¥0)");
    return QStringLiteral("Buffet (¥0)");
}

QString emptyReceiptText(const AppLocale& locale) {
    if (locale.languageCode == QLatin1String("ja"))
        return QStringLiteral("レシートの画像が空になりました");
    if (locale.languageCode == QLatin1String("ko"))
        return QStringLiteral("영수증 이미지가 비어 있습니다");
    // The script test must come before the plain "zh" test, which matches both scripts and would
    // give traditional readers the simplified text.
    if (locale.isTraditionalChinese())
        return QStringLiteral("小票圖像為空");
    if (locale.languageCode == QLatin1String("zh"))
        return QStringLiteral("小票图像为空");
    return QStringLiteral("The receipt picture came out empty");
}

} // namespace talvorin::cashier
