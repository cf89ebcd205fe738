#pragma once

#include <QString>

#include <functional>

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

} // namespace talvorin
