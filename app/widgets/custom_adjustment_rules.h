#pragma once

#include "models/order.h"
#include "platform/date_time.h"
#include "services/socket_service.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// The surcharge and discount dialog's rules as values: its presets, the
/// tables it offers, how a table is named, the name swap of the type
/// buttons and the checks before anything is sent. The dialog's texts are
/// fixed Simplified Chinese staff texts.
namespace talvorin::adjustmentdialog {

/// A preset: a label, the amount's magnitude and its kind.
struct Preset {
    QString label;
    double amount = 0;
    bool isDiscount = false;
};
/// The seven presets, surcharges first.
const QList<Preset>& presets();
/// "结账抹零 (-¥100)", "包厢服务费 (+¥1500)".
QString presetChipLabel(const Preset& preset);
/// The fields show the preset: its label, its amount as a whole number and
/// its kind.
bool presetMatches(const Preset& preset, const QString& nameText, const QString& amountText,
                   bool isDiscount);
/// The amount text a preset fills in: "100".
QString presetAmountText(const Preset& preset);

/// The first name and amount of a new dialog: "延时费", "1000".
QString initialName();
QString initialAmountText();
/// The name after switching the type: "延时费" becomes "优惠折扣" for a
/// discount and back for a surcharge; any other name stays.
QString nameAfterTypeSwitch(const QString& nameText, bool toDiscount);

/// One chip of the table section.
struct TableChoice {
    QString tableId;
    /// An adjustment for this table joins an open bill (the green dot and
    /// the dining hint).
    bool dining = false;
    bool operator==(const TableChoice&) const = default;
};
/// The tables offered: the store's tables (orderdisplay::storeTableIds) and
/// every other table of an open bill (adjustment::isOpenBill), each once;
/// dining tables first, then the rest, each group with numbers first by
/// value and then the other ids as text. `masterOf` maps a linked table to
/// its master, whose bill it shares.
QList<TableChoice> tableChoices(const QList<Order>& orders, const QHash<QString, QString>& masterOf,
                                const DateTime& now);
/// Whether an adjustment for `tableId` joins a bill: the chosen order when
/// `orderId` is given (adjustment::acceptsChosenAdjustment), else the
/// table's open bill (adjustment::tableBill).
bool joinsBill(const QList<Order>& orders, const QHash<QString, QString>& masterOf,
               const QString& tableId, const std::optional<QString>& orderId, const DateTime& now);

/// How a table is named in the dialog, by the first rule that fits: a
/// takeaway slot (trimmed, lower-cased, begins with "takeaway" or contains
/// "外卖" or "外带") "外卖/自取", with the slot's number when its id has one
/// ("外卖/自取 2" for "takeaway2"), so that the slots stay apart; a whole
/// number at least two digits wide and "号桌" ("03号桌" for 3); else the id
/// and "桌" ("R桌").
QString formatTableName(const QString& tableId);
/// "确认添加", then "至 " and the table's name when a table is chosen.
QString confirmText(const std::optional<QString>& tableId);

/// The amount typed: blanks around it removed, full-width digits and point
/// read as ASCII; digits with at most two decimals, above 0 and at most
/// adjustment::kMaxAmount. Anything else (signs, exponents, "inf", "nan",
/// several points) gives nothing.
std::optional<double> parseAmount(const QString& amountText);

/// What the confirm button sends, once the fields pass.
struct Submission {
    QString tableId; ///< the chosen id, as chosen
    QString name;    ///< trimmed
    double amount = 0; ///< negative for a discount
};
/// The checks in their order: the trimmed name is not empty, the amount
/// reads (parseAmount), a table is chosen and not blank. Returns the
/// submission or the message of the first check that fails.
struct Checked {
    std::optional<Submission> submission;
    QString message;
};
Checked checkSubmission(const QString& nameText, const QString& amountText, bool isDiscount,
                        const std::optional<QString>& tableId);

/// Why the store command added nothing, for "添加失败: ".
QString refusalText(AdjustmentRefusal refusal);
/// "添加失败: " and the reason.
QString failureText(const QString& reason);

} // namespace talvorin::adjustmentdialog
