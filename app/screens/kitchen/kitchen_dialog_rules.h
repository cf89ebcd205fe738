#pragma once

#include "models/menu_item.h"
#include "models/order.h"
#include "platform/app_locale.h"
#include "screens/kitchen/kitchen_cards.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace talvorin::kitchen {

// The rules of the kitchen display's dialogs (ticket preview, recipe), as
// pure functions.

/// The tickets a preview shows and prints, kitchen before bar. A ticket is a
/// copy of the order with some of its lines; everything else stays.
/// - "drink": the bar lines, when there is one;
/// - "kitchen": the kitchen lines, when there is one;
/// - any other role: the kitchen lines (if any), then the bar lines (if any);
/// - nothing left (only adjustments, or no line of the station): the whole
///   order as the one ticket.
QList<Order> ticketsForRole(const Order& order, const QString& stationRole);

/// The language and script that the dialogs render and print in: the UI
/// locale's language, with the script "Hant" for Traditional Chinese and
/// none otherwise.
struct PrintingLanguage {
    QString languageCode;
    std::optional<QString> scriptCode;
    bool operator==(const PrintingLanguage&) const = default;
};
PrintingLanguage printingLanguageOf(const AppLocale& uiLocale);

/// The menu entry a card's recipe button shows: the live menu's entry with
/// the dish's id, else the card's own copy of the dish.
MenuItem recipeItem(const QList<MenuItem>& menu, const MenuItem& own);
/// The dish ids among `cards` whose recipe item has a preparation text in
/// `locale` (what shows a recipe button).
QSet<QString> recipeDishIds(const std::vector<KitchenDishGroup>& cards,
                            const QList<MenuItem>& menu, const AppLocale& locale);

/// The recipe dialog's label by language: "制作方法" (both scripts),
/// "作り方", "만드는 방법", else "Recipe".
QString recipeLabel(const QString& languageCode);
/// The recipe button's tooltip, "Recipe".
QString recipeTooltip();

/// Why a preview shows no ticket: the station has nothing to print.
QString nothingToPrintText(const AppLocale& locale);
/// Why Print printed nothing: no printer here and no printer node online.
QString noPrinterReachableText(const AppLocale& locale);

} // namespace talvorin::kitchen
