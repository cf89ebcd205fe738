#pragma once

// What the ordering screens' menus share: how many columns of dish cards a
// width holds, and the words of the known menu categories.

#include <QString>

namespace talvorin {

class AppLocalizations;

/// 1 column below 700 pixels, 2 below 1050, 3 below 1400, 4 from 1400 on.
int menuGridColumns(double width);

/// The label of a category key: the catalogue's word for "Dishes",
/// "Appetizer", "Desserts", "NonAlcoholicBeverages", "AlcoholicBeverages",
/// "BottledAlcohol" and "Others"; an unknown key is shown as it is.
QString localizedCategory(const QString& key, const AppLocalizations& l10n);

} // namespace talvorin
