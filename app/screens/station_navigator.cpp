/*
 * Maps a joined role or a station kind to its page and pushes that page onto the page stack found
 * from the calling widget. The role overload of openStation only translates the string through
 * stationForRole and hands over to the Station overload, which builds the page with makeStation.
 * The page stack is looked up before a page is constructed, so a false return for a missing stack
 * leaves no page behind. Close callbacks are moved into the lambda given to push, which turns the
 * popped QVariant into what the caller's callback takes.
 */
#include "screens/station_navigator.h"

#include "app_scope.h"
#include "platform/ui/page_stack.h"
#include "screens/all_in_one_screen.h"
#include "screens/cashier/cashier_screen.h"
#include "screens/admin/edit_menu_screen.h"
#include "screens/admin/store_info_screen.h"
#include "screens/cashier/order_history_screen.h"
#include "screens/kitchen/kitchen_screen.h"
#include "screens/waiter/server_screen.h"
#include "services/socket_service.h"

namespace talvorin {

namespace {

// No parent is passed to the new page, so the caller has to hand it to a page stack. The final
// return covers a value outside the enumerators.
QWidget* makeStation(AppScope& scope, Station station) {
    switch (station) {
    case Station::None:
        return nullptr;
    case Station::Kitchen:
        // The page takes its station role from the joined role.
        return new KitchenScreen(scope);
    case Station::Cashier:
        return new CashierScreen(scope);
    case Station::Waiter:
        // The joined role is "server"; the station leaves it by its exit.
        return new ServerScreen(scope);
    case Station::AllInOne:
        return new AllInOneScreen(scope);
    }
    return nullptr;
}

} // namespace

// The match is exact and case-sensitive, so an empty or differently cased role gives None. For
// example, "drink" gives Station::Kitchen, whose page name is "kitchen_screen".
Station stationForRole(const QString& role) {
    if (role == QLatin1String("kitchen") || role == QLatin1String("drink"))
        return Station::Kitchen;
    if (role == QLatin1String("cashier"))
        return Station::Cashier;
    if (role == QLatin1String("server"))
        return Station::Waiter;
    if (role == QLatin1String("all_in_one") || role == QLatin1String("manager") ||
        role == QLatin1String("admin"))
        return Station::AllInOne;
    return Station::None;
}

QString stationPageName(Station station) {
    switch (station) {
    case Station::None:
        return {};
    case Station::Kitchen:
        return QStringLiteral("kitchen_screen");
    case Station::Cashier:
        return QStringLiteral("cashier_screen");
    case Station::Waiter:
        return QStringLiteral("server_screen");
    case Station::AllInOne:
        return QStringLiteral("all_in_one_screen");
    }
    return {};
}

bool openStation(QWidget* from, AppScope& scope, const QString& role,
                 std::function<void()> onClosed) {
    return openStation(from, scope, stationForRole(role), std::move(onClosed));
}

bool openStation(QWidget* from, AppScope& scope, Station station, std::function<void()> onClosed) {
    ui::PageStack* stack = ui::PageStack::of(from);
    // None is turned away here, before makeStation runs, and both refusals leave `onClosed`
    // uncalled.
    if (!stack || station == Station::None)
        return false;
    QWidget* page = makeStation(scope, station);
    if (!page)
        return false;
    return stack->push(page, [onClosed = std::move(onClosed)](const QVariant&) {
        // Callers may omit the callback, and calling an empty std::function would throw, hence the
        // test.
        if (onClosed)
            onClosed();
    });
}

bool openOrderHistory(QWidget* from, AppScope& scope, const std::optional<QString>& tableId,
                      const std::optional<DateTime>& reservationContext,
                      std::function<void(const std::optional<DateTime>& chosen)> onClosed) {
    ui::PageStack* stack = ui::PageStack::of(from);
    if (!stack)
        return false;
    auto* history = new OrderHistoryScreen(scope, tableId, reservationContext);
    // The exact type is tested because value<DateTime>() on a variant that cannot be converted
    // returns a default-constructed DateTime, which a caller could not tell from a chosen time.
    // Any other result, including an invalid variant, is reported as nullopt.
    return stack->push(history, [onClosed = std::move(onClosed)](const QVariant& result) {
        if (!onClosed)
            return;
        // The history pops with the chosen reservation time as a DateTime.
        if (result.metaType() == QMetaType::fromType<DateTime>())
            onClosed(result.value<DateTime>());
        else
            onClosed(std::nullopt);
    });
}

bool openMenuEditor(QWidget* from, AppScope& scope, const std::optional<MenuItem>& item,
                    std::function<void()> onClosed) {
    ui::PageStack* stack = ui::PageStack::of(from);
    if (!stack)
        return false;
    return stack->push(new EditMenuScreen(scope, item),
                       [onClosed = std::move(onClosed)](const QVariant&) {
                           if (onClosed)
                               onClosed();
                       });
}

bool openStoreInfo(QWidget* from, AppScope& scope) {
    ui::PageStack* stack = ui::PageStack::of(from);
    if (!stack)
        return false;
    return stack->push(new StoreInfoScreen(scope));
}

} // namespace talvorin
