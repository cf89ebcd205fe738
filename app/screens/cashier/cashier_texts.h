#pragma once

#include "platform/app_locale.h"

#include <QString>
#include <QStringList>

namespace talvorin::cashier {

// The cashier station's own texts beside the catalogue: the fixed staff
// texts of the station and the few texts it words per UI language itself.

/// The tab labels of the embedded strip, fixed whatever the UI language:
/// "实时订单", "最近订单", "将来订单".
QStringList embeddedTabTexts();
/// The button that adds a surcharge or discount: "费用/折扣".
QString adjustmentButtonText();
/// "收起": folds an expanded grid card.
QString collapseText();
/// "菜品明细 (<count>)": the heading of an expanded card's lines.
QString lineDetailsHeading(int count);
/// "<count>品": the line badge of a folded grid card.
QString lineCountBadge(int count);
/// The future board's header: the tab title, then "：显示 12 小时以后的预约点单（共 ",
/// the count and " 笔预定）".
QString futureBoardHeader(const QString& tabTitle, int count);
/// " (约 <hours> 小时后)".
QString hoursToGoSuffix(qint64 hours);
/// " (🔗并: 4, 5号)": the children of a master table.
QString linkedTablesSuffix(const QStringList& children);
/// The edit button's tooltip, "Edit Order Info".
QString editOrderInfoText();
/// The price line of a buffet-free dish: "食べ放題対象 (¥0)" in Japanese,
/// "自助免费 (¥0)" in Chinese (either script), "Buffet (¥0)" otherwise.
QString buffetFreeText(const AppLocale& locale);
/// Why a preview has no picture: the receipt came out empty.
QString emptyReceiptText(const AppLocale& locale);

} // namespace talvorin::cashier
