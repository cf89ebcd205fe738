#pragma once

// Which texts the menu documents print, and in which order: the language
// picks for dish names, descriptions, notes and category headings, the
// single-language texts and built-in buffet texts of the buffet menu, and the
// order of dishes and categories. Pure functions; none of them fails.

#include "models/menu_item.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin {

/// The language mode of the picture catalogue and the checklist.
enum class PdfLangMode {
    jaEnZh,       ///< Japanese, English, Traditional Chinese (the default)
    zhEnDual,     ///< Traditional Chinese with English
    jaZhDual,     ///< Japanese with Traditional Chinese
    currentLocale ///< the UI language, then English or Japanese, then Chinese
};

/// A name or description in up to three languages; any may be empty.
struct TextTriple {
    QString primary;
    QString secondary;
    QString tertiary;
    bool operator==(const TextTriple&) const = default;
};

/// The category's dishes in document order.
struct CategoryGroup {
    QString category;
    QList<MenuItem> items;
};

class MenuPdfTexts {
public:
    using Json = nlohmann::ordered_json;

    /// Names by mode. "First present" picks take the first language whose
    /// entry exists, even when it is empty; a primary name that is still
    /// empty becomes the English name when that is not empty, else the id.
    /// In currentLocale the primary is the display name for the UI language
    /// (Traditional script for "zh") with a leading "#" and the digits behind
    /// it (and blanks after them) removed.
    static TextTriple dishNames(const MenuItem& item, const QString& uiLanguage, PdfLangMode mode);
    /// Descriptions by the same picks, without the last fallback.
    static TextTriple dishDescriptions(const MenuItem& item, const QString& uiLanguage,
                                       PdfLangMode mode);
    /// A note in several languages (a JSON object of texts; anything else
    /// gives the empty text). currentLocale picks one language; every other
    /// mode joins the distinct non-empty Japanese, English and Chinese texts
    /// by line breaks.
    static QString localizedNote(const Json& note, const QString& uiLanguage, PdfLangMode mode);
    /// The heading printed above a category.
    static QString categoryHeading(const QString& category, PdfLangMode mode);

    /// The buffet menu's name of a dish in one language ("ja", "en",
    /// "zh-Hant", "zh", "ko"): for "zh-Hant" the Traditional or else the
    /// Simplified name, else that language's name, else the first present of
    /// English, Japanese and Simplified Chinese; never empty (the id last).
    static QString singleLanguageName(const MenuItem& item, const QString& language);
    /// The description by the same picks, possibly empty.
    static QString singleLanguageDescription(const MenuItem& item, const QString& language);

    /// The buffet's title, subtitle and rules for a language: the store's
    /// own text ("title", "subtitle" or "rules" of the buffet configuration)
    /// when it is not blank, else the built-in one. Never empty.
    static QString buffetTitle(const std::optional<Json>& config, const QString& language);
    static QString buffetSubtitle(const std::optional<Json>& config, const QString& language);
    static QString buffetRules(const std::optional<Json>& config, const QString& language);

    /// The order of dishes: ids that are whole numbers by value before all
    /// other ids, then by their text (code unit by code unit). A total order:
    /// for menus whose ids are all numbers or all texts it is the plain
    /// numeric or text order.
    static bool dishBefore(const MenuItem& a, const MenuItem& b);
    /// A copy sorted by dishBefore (stable).
    static QList<MenuItem> sortedDishes(QList<MenuItem> items);
    /// The sorted dishes grouped by category: the known categories in their
    /// fixed order (Dishes, Desserts, Appetizer, NonAlcoholicBeverages,
    /// AlcoholicBeverages, BottledAlcohol, Others), every other after them,
    /// categories of one rank in the order they first occur.
    static QList<CategoryGroup> categoryGroups(const QList<MenuItem>& items);
    /// The rank of a category in that order (999 for unknown ones).
    static int categoryRank(const QString& category);
};

} // namespace talvorin
