/*
 * Holds the fixed list of plan ids and the rule for free dishes built on it.
 */
#include "models/buffet.h"

namespace talvorin {

const QStringList& buffetPlanItemIds() {
    static const QStringList ids = {QStringLiteral("800"), QStringLiteral("801"),
                                    QStringLiteral("802"), QStringLiteral("803"),
                                    QStringLiteral("808")};
    return ids;
}

bool isBuffetPlanItemId(const QString& menuItemId) {
    return buffetPlanItemIds().contains(menuItemId);
}

// With a plan running, "800" is still charged even if includedIds contains it.
bool isBuffetFreeItem(const QString& menuItemId, const QStringList& includedIds, bool planRunning) {
    return planRunning && !isBuffetPlanItemId(menuItemId) && includedIds.contains(menuItemId);
}

} // namespace talvorin
