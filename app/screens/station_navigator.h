#pragma once

#include "models/menu_item.h"
#include "platform/date_time.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace talvorin {

class AppScope;

/// The staff stations a role works at.
enum class Station {
    None,     ///< the role has no station (for example "customer")
    Kitchen,  ///< the kitchen display; serves the bar for "drink"
    Cashier,  ///< the cashier station
    Waiter,   ///< the waiter station
    AllInOne, ///< the all-in-one workbench
};

/// "kitchen" and "drink": Kitchen; "cashier": Cashier; "server": Waiter;
/// "all_in_one", "manager" and "admin": AllInOne; anything else: None.
Station stationForRole(const QString& role);

/// The object name of a station's page ("kitchen_screen", "cashier_screen",
/// "server_screen", "all_in_one_screen"); empty for None.
QString stationPageName(Station station);

/// Pushes the station of `role` onto the page stack of `from`, opened as a
/// page of its own. The joined role is whatever the connection service
/// holds: the caller joins it first. `onClosed` runs once when the station
/// leaves the stack. Returns false, opening nothing and not calling
/// `onClosed`, for a role without a station or when `from` has no page stack.
bool openStation(QWidget* from, AppScope& scope, const QString& role,
                 std::function<void()> onClosed = {});

/// Pushes a station by kind; `openStation` for callers that chose the
/// station themselves (a manager opening the cashier station).
bool openStation(QWidget* from, AppScope& scope, Station station,
                 std::function<void()> onClosed = {});

/// Pushes the order history (the cashier's OrderHistoryScreen) onto the page
/// stack of `from`, for `tableId` and `reservationContext` as that screen
/// takes them. `onClosed` runs once when the page leaves the stack, with the
/// reservation time the guest chose to order for ("Switch to Order"), or none
/// after the ordinary back navigation. Returns false, opening nothing and not
/// calling `onClosed`, when `from` has no page stack.
bool openOrderHistory(QWidget* from, AppScope& scope, const std::optional<QString>& tableId,
                      const std::optional<DateTime>& reservationContext,
                      std::function<void(const std::optional<DateTime>& chosen)> onClosed = {});

/// Pushes the menu item editor (the administration's EditMenuScreen) onto
/// the page stack of `from`, for `item` or, without one, for a new dish.
/// `onClosed` runs once when the editor leaves the stack, saved or not.
/// Returns false, opening nothing and not calling `onClosed`, when `from`
/// has no page stack.
bool openMenuEditor(QWidget* from, AppScope& scope, const std::optional<MenuItem>& item,
                    std::function<void()> onClosed = {});

/// Pushes the store information page (the administration's StoreInfoScreen)
/// onto the page stack of `from`. Returns false, opening nothing, when
/// `from` has no page stack.
bool openStoreInfo(QWidget* from, AppScope& scope);

} // namespace talvorin
