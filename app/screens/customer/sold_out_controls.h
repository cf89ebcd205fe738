#pragma once

#include "models/menu_item.h"
#include "platform/date_time.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace talvorin {

class AppLocalizations;

// The manager's sold-out controls of a menu card. Each choice sends a copy of
// the dish as the live menu holds it with the two sold-out fields set; the
// card changes only when the store's menu comes back.

/// On sale again at once: not indefinitely, no until-time.
MenuItem resumedMenuItem(const MenuItem& item);
/// Sold out for `span` from `now`.
MenuItem soldOutForSpan(const MenuItem& item, const DateTime& now, Duration span);
/// Sold out until further notice, without an until-time.
MenuItem soldOutIndefinitelyItem(const MenuItem& item);

/// The default span of the sold-out dialog.
inline constexpr Duration kDefaultSoldOutSpan = Duration::hours(8);
/// The longest span a number of hours may give.
inline constexpr Duration kLongestSoldOutSpan = Duration::days(365);

/// The whole minutes of a typed number of hours (hours × 60, halves away
/// from zero), or nothing when the text is not a finite number or gives less
/// than one minute or more than a year.
std::optional<qint64> soldOutMinutesFromHours(const QString& text);

/// Sends one changed dish to the store.
using MenuItemSender = std::function<void(const MenuItem& item)>;

/// The choice dialog: 8 hours, a number of hours, indefinitely, cancel.
/// `now` is read when a choice is made.
void showSoldOutDialog(QWidget* anyWidgetInWindow, const MenuItem& item,
                       const AppLocalizations& l10n, MenuItemSender send);
/// The hours dialog: a number field; confirm sends the dish sold out for
/// that many hours, or shows `invalidHours` and stays open.
void showCustomHoursDialog(QWidget* anyWidgetInWindow, const MenuItem& item,
                           const AppLocalizations& l10n, MenuItemSender send);

} // namespace talvorin
