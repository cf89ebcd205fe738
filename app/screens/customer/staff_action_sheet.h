#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace talvorin {

class AppLocalizations;
class AppScope;

/// The title of a staff role as the staff sheet shows it: "Kitchen" and
/// "Cashier" from the catalogue, fixed titles for the other known roles, any
/// other role as it is, "员工" without a role.
QString roleTitle(const std::optional<QString>& role, const AppLocalizations& l10n);

/// What staff chose in the staff sheet.
enum class StaffChoice {
    None,        ///< closed without a choice
    SetTable,    ///< bind or change the kiosk's table
    OpenStation, ///< the role's station (the all-in-one workbench for managers)
    OpenCashier, ///< managers and administrators: the cashier station directly
    EditMenu,    ///< managers and administrators: the menu-editing mode
    Unbind,      ///< release the kiosk's table
};

/// Opens the staff sheet ("staff_action_sheet") for the role and operator
/// name that SocketService holds: a header with the name, the role and a
/// close button; the table entry; for "manager" and "admin" the workbench,
/// cashier and menu-editing entries; for any other staff role its station
/// entry; while `kioskTableId` is not empty, the unbind entry. `onChoice`
/// runs once, after the sheet has closed.
void showStaffActionSheet(QWidget* from, AppScope& scope,
                          const std::optional<QString>& kioskTableId,
                          std::function<void(StaffChoice choice)> onChoice);

} // namespace talvorin
