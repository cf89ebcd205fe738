#pragma once

// The menu side of the table order screen as pure functions, "now" passed
// in: the category chips, which dishes the grid shows and in which order,
// the grid's figures by width, and what one dish card shows. The grid and
// its painter only lay out what these give.

#include "models/cart_item.h"
#include "models/menu_item.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace talvorin {

class AppLocalizations;

namespace waiter {

// ---- categories ------------------------------------------------------------------

/// The key of the chip that shows every dish.
inline const QString kAllCategory = QStringLiteral("All");

/// The chips of a menu: "All"; then "Dishes", "Appetizer", "Desserts",
/// "NonAlcoholicBeverages", "AlcoholicBeverages", "BottledAlcohol" and
/// "Others" where some dish has them, in this order; then every other
/// category in order of first appearance. Categories are trimmed; empty
/// ones are left out; each appears once.
QStringList categoryChips(const QList<MenuItem>& menu);

/// A chip's text: the catalogue's word for the seven known keys and "All",
/// any other key unchanged.
QString categoryLabel(const QString& key, const AppLocalizations& l10n);

// ---- which dishes, in which order ------------------------------------------------

/// The latest order time of a dish by its id, or none for a dish not
/// ordered yet.
using LatestOrderTime = std::function<std::optional<DateTime>(const QString& dishId)>;

/// The dish is shown for `category` and the search text `query` (already
/// trimmed): the category is "All" or the dish's trimmed category; and the
/// query is empty, or, lower-cased and less one leading "#", it begins the
/// lower-cased id or is contained in a name or preparation text in any
/// language (lower-cased). A lone "#" matches every dish.
bool dishMatches(const MenuItem& item, const QString& category, const QString& query);

/// The order of the grid, a total order: dishes with a latest order time
/// first, the later time first; then (no time, or equal times) by the dish
/// id in the shared id order (numeric ids by value before other ids, then by
/// code units).
bool dishBefore(const MenuItem& a, const std::optional<DateTime>& aTime, const MenuItem& b,
                const std::optional<DateTime>& bTime);

/// The dishes of `menu` the grid shows, in grid order (dishes that compare
/// equal keep their menu order).
QList<MenuItem> gridDishes(const QList<MenuItem>& menu, const QString& category,
                           const QString& query, const LatestOrderTime& latest);

/// The text of an empty grid: with a search text, the not-found text naming
/// it unchanged (its "#" included); else "No dishes found".
QString emptyGridText(const QString& query, const AppLocale& locale);

// ---- the grid's figures ---------------------------------------------------------

/// 1 column below 700 pixels, 2 below 1050, 3 below 1400, 4 from 1400 on.
int dishGridColumns(int width);
/// Space between cards and around the grid.
inline constexpr int kDishGridSpacing = 8;
inline constexpr int kDishCardHeight = 135;
/// (width − 16 − (columns − 1) × 8) ÷ columns, cut to whole pixels.
int dishCardWidth(int width, int columns);
/// The card width less 110, at least 120 and at most 240.
int dishPictureWidth(int cardWidth);

// ---- one card -----------------------------------------------------------------------

/// "刚刚" under a minute (a time ahead of now too), else "5分钟前" under an
/// hour, "3小时前" under a day, else "03/07 09:05" (month/day hour:minute of
/// `at`'s own clock). Whole units, cut toward zero; the same in every
/// language.
QString formatRecentOrderTime(const DateTime& at, const DateTime& now);

/// Everything a dish card shows; equal views look the same.
struct DishCardView {
    QString id;
    /// "#101 Ramen" in the UI language.
    QString name;
    QString imageUrl;
    /// The store's default picture for imageUrl.
    QString fallbackUrl;
    bool drink = false;
    bool soldOut = false;
    bool withOptions = false;
    /// Entries of the table's cart with this dish, whatever their choices.
    int inCart = 0;
    /// "¥800": the discount price when the dish has one, else the price.
    QString price;
    /// "¥1000" struck through after it, only when the discount price is
    /// lower than the price.
    QString struckPrice;
    /// The last-ordered tag, empty when the dish was not ordered yet.
    QString lastOrdered;
    /// The drink tag's word.
    QString drinkTag;
    /// The options button's text.
    QString optionsText;
    /// The sold-out cover's text.
    QString soldOutText;

    bool operator==(const DishCardView&) const = default;
};

/// The card of `item` for a table whose cart is `cart`, at `now`.
DishCardView dishCardView(const MenuItem& item, const QList<CartItem>& cart,
                          const std::optional<DateTime>& lastOrdered, const DateTime& now,
                          const AppLocale& locale, const AppLocalizations& l10n);

// ---- the print menu of the order screen --------------------------------------------

/// What an entry of the print menu prints with.
struct PrintChoice {
    std::optional<QString> language;
    std::optional<QString> script;
    bool forceSelect = false;
    bool operator==(const PrintChoice&) const = default;
};

/// The entries' values in menu order: "ja_direct", "default", then the
/// languages "ja", "zh_Hans", "zh_Hant", "en", "ko", then "select_printer".
const QStringList& printMenuValues();

/// The print of an entry: "ja_direct" and "ja" in Japanese, "zh_Hans" in
/// Chinese, "zh_Hant" in Chinese in the traditional script, "en", "ko";
/// "default" without a language; "select_printer" choosing the printer.
/// None for a value the menu does not have.
std::optional<PrintChoice> printChoice(const QString& value);

} // namespace waiter
} // namespace talvorin
