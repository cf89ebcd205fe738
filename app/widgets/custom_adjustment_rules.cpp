/*
 * Turns the adjustment dialog's field texts, the store's orders and the table links into what the
 * dialog offers, shows and sends, without touching a widget. The table chips come from
 * tableChoices, which asks joinsBill about each id and then sorts. On confirm, checkSubmission
 * trims the name, reads the amount through parseAmount and gives it its sign; until then an amount
 * is a positive magnitude beside a separate discount flag.
 */
#include "widgets/custom_adjustment_rules.h"

#include "models/adjustment_rules.h"
#include "models/money.h"
#include "models/order_display.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace talvorin::adjustmentdialog {

namespace {

const QString kLateFee = QStringLiteral("延时费");
const QString kDiscountName = QStringLiteral("优惠折扣");

bool isSlot(const QString& tableId) {
    const QString t = tableId.trimmed().toLower();
    return t.startsWith(QLatin1String("takeaway")) || t.contains(QStringLiteral("外卖")) ||
           t.contains(QStringLiteral("外带"));
}

/// Numbers first by value, then the rest as text: a total order.
bool tableBefore(const QString& a, const QString& b) {
    bool aNumber = false;
    bool bNumber = false;
    const qlonglong aValue = a.toLongLong(&aNumber);
    const qlonglong bValue = b.toLongLong(&bNumber);
    if (aNumber != bNumber)
        return aNumber;
    // Equal values fall through to the text comparison, so "03" and "3" still have a fixed order,
    // while "9" comes before "10" by value.
    if (aNumber && aValue != bValue)
        return aValue < bValue;
    return a < b;
}

QString masterOfTable(const QHash<QString, QString>& masterOf, const QString& tableId) {
    return masterOf.value(tableId, tableId);
}

} // namespace

const QList<Preset>& presets() {
    // Built once, on the first call, so the returned reference stays valid. Discounts are stored
    // as positive amounts too.
    static const QList<Preset> list = {
        {QStringLiteral("延时费 (30分钟)"), 1000, false},
        {QStringLiteral("延时费 (60分钟)"), 2000, false},
        {QStringLiteral("包厢服务费"), 1500, false},
        {QStringLiteral("自带酒水开瓶费"), 1000, false},
        {QStringLiteral("菜品品质减免"), 500, true},
        {QStringLiteral("经理特惠折扣"), 1000, true},
        {QStringLiteral("结账抹零"), 100, true},
    };
    return list;
}

QString presetAmountText(const Preset& preset) {
    return money::amountTruncated(preset.amount);
}

QString presetChipLabel(const Preset& preset) {
    return preset.label + QStringLiteral(" (") +
           (preset.isDiscount ? QLatin1Char('-') : QLatin1Char('+')) + QStringLiteral("¥") +
           presetAmountText(preset) + QLatin1Char(')');
}

bool presetMatches(const Preset& preset, const QString& nameText, const QString& amountText,
                   bool isDiscount) {
    // Compares the texts as typed, without trimming or parsing: "1000.0" does not match a preset
    // of 1000, though parseAmount reads the same value.
    return nameText == preset.label && amountText == presetAmountText(preset) &&
           isDiscount == preset.isDiscount;
}

QString initialName() {
    return kLateFee;
}

QString initialAmountText() {
    return QStringLiteral("1000");
}

QString nameAfterTypeSwitch(const QString& nameText, bool toDiscount) {
    // Only an exact match is swapped, so a preset label such as "延时费 (30分钟)" survives a switch of
    // type.
    if (toDiscount && nameText == kLateFee)
        return kDiscountName;
    if (!toDiscount && nameText == kDiscountName)
        return kLateFee;
    return nameText;
}

bool joinsBill(const QList<Order>& orders, const QHash<QString, QString>& masterOf,
               const QString& tableId, const std::optional<QString>& orderId, const DateTime& now) {
    // A given order decides alone: the table and its links are not looked at, and an order id that
    // is not in the list gives false.
    if (orderId) {
        return std::any_of(orders.cbegin(), orders.cend(), [&](const Order& order) {
            return order.id == *orderId && adjustment::acceptsChosenAdjustment(order);
        });
    }
    return adjustment::tableBill(orders, tableId, masterOfTable(masterOf, tableId), now) != nullptr;
}

QList<TableChoice> tableChoices(const QList<Order>& orders, const QHash<QString, QString>& masterOf,
                                const DateTime& now) {
    QStringList ids = orderdisplay::storeTableIds();
    // Starts with the store's tables, so neither an open bill on one of them nor a second bill on
    // an extra table adds another chip.
    QSet<QString> seen(ids.cbegin(), ids.cend());
    for (const Order& order : orders) {
        if (adjustment::isOpenBill(order, now) && !order.tableId.trimmed().isEmpty() &&
            !seen.contains(order.tableId)) {
            seen.insert(order.tableId);
            ids.append(order.tableId);
        }
    }
    QList<TableChoice> choices;
    choices.reserve(ids.size());
    for (const QString& id : ids)
        choices.append({id, joinsBill(orders, masterOf, id, std::nullopt, now)});
    std::sort(choices.begin(), choices.end(), [](const TableChoice& a, const TableChoice& b) {
        if (a.dining != b.dining)
            return a.dining;
        return tableBefore(a.tableId, b.tableId);
    });
    return choices;
}

QString formatTableName(const QString& tableId) {
    const QString trimmed = tableId.trimmed();
    if (isSlot(tableId)) {
        static const QRegularExpression numbered(QStringLiteral("^takeaway\\s*(\\d+)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        // "Takeaway 12" gives "外卖/自取 12"; a slot id without digits, or with more text after them,
        // gets the plain name.
        const QRegularExpressionMatch match = numbered.match(trimmed);
        return match.hasMatch() ? QStringLiteral("外卖/自取 ") + match.captured(1)
                                : QStringLiteral("外卖/自取");
    }
    bool number = false;
    const qlonglong value = trimmed.toLongLong(&number);
    // Pads to two digits without cutting longer numbers: 3 gives "03", 120 stays "120". A negative
    // number falls to the last rule, so -1 gives "-1桌".
    if (number && value >= 0)
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) + QStringLiteral("号桌");
    return tableId + QStringLiteral("桌");
}

QString confirmText(const std::optional<QString>& tableId) {
    QString text = QStringLiteral("确认添加");
    if (tableId && !tableId->trimmed().isEmpty())
        text += QStringLiteral("至 ") + formatTableName(*tableId);
    return text;
}

std::optional<double> parseAmount(const QString& amountText) {
    QString text = amountText.trimmed();
    // Full-width characters are mapped before the pattern runs, as it accepts ASCII only: "１２．５"
    // becomes "12.5".
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            c = QChar(char16_t(u'0' + (u - u'０')));
        else if (u == u'．')
            c = QLatin1Char('.');
    }
    static const QRegularExpression form(QStringLiteral("^[0-9]+(\\.[0-9]{1,2})?$"));
    // The pattern needs a digit before the point and one or two after it, so ".5", "12." and
    // "1.234" are refused here.
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !(value > 0) || value > adjustment::kMaxAmount)
        return std::nullopt;
    return value;
}

Checked checkSubmission(const QString& nameText, const QString& amountText, bool isDiscount,
                        const std::optional<QString>& tableId) {
    Checked checked;
    const QString name = nameText.trimmed();
    if (name.isEmpty()) {
        checked.message = QStringLiteral("请输入费用或折扣名称");
        return checked;
    }
    const std::optional<double> amount = parseAmount(amountText);
    if (!amount) {
        checked.message = QStringLiteral("请输入大于 0 的有效金额");
        return checked;
    }
    if (!tableId || tableId->trimmed().isEmpty()) {
        checked.message = QStringLiteral("请选择目标桌位");
        return checked;
    }
    // The table id goes out untrimmed, so it still equals the chosen one. A discount of 500
    // becomes -500; parseAmount has ruled out zero, so the sign alone tells the kind.
    checked.submission = Submission{*tableId, name, isDiscount ? -*amount : *amount};
    return checked;
}

QString refusalText(AdjustmentRefusal refusal) {
    switch (refusal) {
    case AdjustmentRefusal::emptyName:
        return QStringLiteral("名称为空");
    case AdjustmentRefusal::invalidAmount:
        return QStringLiteral("金额无效");
    case AdjustmentRefusal::orderClosed:
        return QStringLiteral("该订单已结账或已结束，无法再追加");
    case AdjustmentRefusal::noBill:
        return QStringLiteral("该桌没有未结账的订单，无法单独添加优惠减免");
    }
    // A value without a case above gives an empty reason.
    return QString();
}

QString failureText(const QString& reason) {
    return QStringLiteral("添加失败: ") + reason;
}

} // namespace talvorin::adjustmentdialog
