#pragma once

#include <QStringList>

namespace talvorin {

/// The menu ids of the buffet plans, in this order: "800", "801", "802",
/// "803", "808".
const QStringList& buffetPlanItemIds();

/// The id is one of buffetPlanItemIds.
bool isBuffetPlanItemId(const QString& menuItemId);

/// The one buffet-free rule of the app. A dish costs nothing, options
/// included, exactly when
///   - a plan is running (the order or the cart holds a plan line, or, on the
///     customer screen, the table has a running buffet order; the caller
///     decides that),
///   - the dish is not itself a plan (a plan line is always charged, also
///     when its id is listed among the included ids), and
///   - its id is among the included ids (the store status buffet "itemIds"
///     as texts).
/// Order::calculateEffectiveItemPrice, the cart prices of the ordering
/// screens and the lines that placing and appending send (where this rule
/// also decides which lines go out with price 0) all use it.
bool isBuffetFreeItem(const QString& menuItemId, const QStringList& includedIds, bool planRunning);

} // namespace talvorin
