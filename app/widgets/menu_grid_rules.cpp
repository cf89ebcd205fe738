/*
 * Turns a width into a column count and a category key into a translated label, by plain
 * comparisons without state.
 */
#include "widgets/menu_grid_rules.h"

#include "generated/app_localizations.h"

namespace talvorin {

int menuGridColumns(double width) {
    // The bounds are tested in rising order and belong to the wider step: 699.9 gives 1, 700 gives
    // 2.
    if (width < 700)
        return 1;
    if (width < 1050)
        return 2;
    if (width < 1400)
        return 3;
    return 4;
}

QString localizedCategory(const QString& key, const AppLocalizations& l10n) {
    // Keys must match exactly, case included; "dishes" would come back unchanged.
    if (key == QLatin1String("Appetizer"))
        return l10n.appetizer();
    if (key == QLatin1String("Dishes"))
        return l10n.dishes();
    if (key == QLatin1String("Desserts"))
        return l10n.desserts();
    if (key == QLatin1String("NonAlcoholicBeverages"))
        return l10n.nonAlcoholicBeverages();
    if (key == QLatin1String("AlcoholicBeverages"))
        return l10n.alcoholicBeverages();
    if (key == QLatin1String("BottledAlcohol"))
        return l10n.bottledAlcohol();
    if (key == QLatin1String("Others"))
        return l10n.others();
    return key;
}

} // namespace talvorin
