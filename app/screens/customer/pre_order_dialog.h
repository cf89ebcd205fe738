#pragma once

#include "platform/app_locale.h"
#include "platform/date_time.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

class QWidget;

namespace talvorin {

class AppLocalizations;

namespace ui {
class Dialog;
}

/// What the reservation dialog opens with.
struct PreOrderInput {
    QString name;
    QString phone;
    QString seats = QStringLiteral("0");
    std::optional<QDate> date; ///< store-local
    std::optional<QTime> time; ///< store-local
    QString storeZone = QStringLiteral("Asia/Tokyo");
    std::optional<nlohmann::ordered_json> storeStatus;
    bool hasTable = false;
    DateTime now;
};

/// What the guest confirmed.
struct PreOrderChoice {
    enum class Kind { Confirm, ReserveOnly };
    Kind kind = Kind::Confirm;
    std::optional<QString> name; ///< trimmed; absent when empty
    QString phone;               ///< trimmed
    std::optional<int> seats;    ///< absent when the text is no number
    DateTime reservationTime;    ///< UTC
};

/// The reservation dialog of an unbound kiosk: name, phone, seats (with the
/// "0 = takeaway" hint), the store's zone and offset, a date and a time
/// picked with the UI kit's pickers (dates from today to six months ahead in
/// the store's zone), and a warning while the time lies outside the opening
/// hours. The reserve-only button is offered without a table and with at
/// least one seat; both confirming buttons need a valid time, a phone and a
/// date and time. A phone number of another form shows `invalidPhoneNumber`
/// and keeps the dialog open.
///
/// `done` runs once: with the choice, or with nothing after cancel or
/// dismissal.
///
/// Element names: "pre_order_dialog" (the dialog), "pre_order_name",
/// "pre_order_phone", "pre_order_seats", "pre_order_zone", "pre_order_date",
/// "pre_order_time", "pre_order_warning", "pre_order_cancel",
/// "pre_order_reserve_only", "pre_order_confirm".
ui::Dialog* openPreOrderDialog(QWidget* anyWidgetInWindow, const PreOrderInput& input,
                               const AppLocalizations& l10n, const AppLocale& locale,
                               std::function<void(std::optional<PreOrderChoice>)> done);

} // namespace talvorin
