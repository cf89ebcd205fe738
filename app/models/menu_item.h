#pragma once

#include "models/item_discount.h"
#include "models/line_role.h"
#include "models/menu_option.h"
#include "models/read_result.h"
#include "models/serving_time_slot.h"
#include "models/text_map.h"
#include "platform/date_time.h"

#include <QList>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace talvorin {

/// A three-state replacement of an optional field for copyWith: keep the
/// value (the default), clear it, or set a new one.
template <typename T> class FieldChange {
public:
    FieldChange() = default;
    static FieldChange keep() { return {}; }
    static FieldChange clear() { return FieldChange(Kind::clear, std::nullopt); }
    static FieldChange to(T value) { return FieldChange(Kind::set, std::move(value)); }

    std::optional<T> applyTo(const std::optional<T>& current) const {
        switch (kind_) {
        case Kind::keep:
            return current;
        case Kind::clear:
            return std::nullopt;
        case Kind::set:
            return value_;
        }
        return current;
    }

private:
    enum class Kind { keep, clear, set };
    FieldChange(Kind kind, std::optional<T> value)
        : kind_(kind)
        , value_(std::move(value)) {}
    Kind kind_ = Kind::keep;
    std::optional<T> value_;
};

struct MenuItemChanges;

/// One entry of the store's menu. Fields in the declared order
/// of the wire; times are device-local.
///
/// Reading is strict: fromJson refuses the whole record at the first value of
/// the wrong kind and reports it as a failed ReadResult (no exception leaves
/// it). Missing or null: "names"/"descriptions" empty maps, "imageUrl" the
/// empty text, "category" "General", every optional field absent; "id" and
/// "price" are required.
struct MenuItem {
    QString id; // the dish code shown before the name
    LanguageMap names;
    LanguageMap descriptions;
    std::optional<LanguageMap> practice; // preparation notes for the kitchen
    QString imageUrl;                    // absolute, or beginning with "/"
    QString category = QStringLiteral("General");
    double price = 0;                    // yen
    std::optional<double> discountPrice; // charged instead of price
    std::optional<DateTime> updatedAt;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> newUntil; // new before this time
    std::optional<QList<MenuOption>> options;
    std::optional<QList<int>> availableWeekdays; // 1 (Monday) to 7 (Sunday)
    std::optional<QList<ItemDiscount>> discounts;
    std::optional<DateTime> preReleaseDate; // not offered before this time
    std::optional<QList<ServingTimeSlot>> servingTimeSlots;
    std::optional<bool> soldOutIndefinite;
    std::optional<DateTime> soldOutUntil;
    std::optional<bool> canTakeaway; // only false forbids takeaway
    std::optional<QStringList> deliveryPlatforms;

    /// Strict reading. Beyond the kinds: "practice" given as a
    /// map gives the text forms of its values (null values are left out), as
    /// a plain text T gives {"zh": T, "en": T}, as anything else nothing;
    /// "deliveryPlatforms" is read from "platforms" only when it is missing
    /// or null; dates must be ISO-8601 texts that parse.
    static ReadResult<MenuItem> fromJson(const nlohmann::ordered_json& json);
    /// All 20 keys in declared order, absent values as null, price as a real,
    /// dates as device-local ISO-8601 text without zone; the platform list
    /// always under "deliveryPlatforms".
    nlohmann::ordered_json toJson() const;

    /// A copy with the given fields replaced (see MenuItemChanges).
    MenuItem copyWith(const MenuItemChanges& changes) const;

    /// The display name: the name by localizedText, with "#", the id and a
    /// blank before it unless the item is an adjustment ("#101 Gyoza"; "#101 "
    /// without any name). Every screen, ticket and list names dishes with it.
    QString getName(const QString& languageCode, const QString& scriptCode = {}) const;
    QString getName(const AppLocale& locale) const;
    /// The name without the prefix, by localizedText.
    QString getPlainName(const QString& languageCode, const QString& scriptCode = {}) const {
        return localizedText(names, languageCode, scriptCode);
    }
    QString getDescription(const QString& languageCode, const QString& scriptCode = {}) const {
        return localizedText(descriptions, languageCode, scriptCode);
    }
    QString getDescription(const AppLocale& locale) const {
        return localizedText(descriptions, locale);
    }
    /// The preparation note by localizedText; empty without a practice map.
    QString getPractice(const QString& languageCode, const QString& scriptCode = {}) const;
    QString getPractice(const AppLocale& locale) const {
        return getPractice(locale.languageCode, locale.scriptCode);
    }

    /// Sold out indefinitely, or soldOutUntil is set and at is strictly
    /// before it. Compares instants.
    bool isSoldOutAt(const DateTime& at) const;
    /// newUntil is set and at is strictly before it.
    bool isNewAt(const DateTime& at) const;

    /// Where a line of this item goes (lineRoleOf).
    LineRole role() const { return lineRoleOf(id, category); }
    bool isAdjustmentItem() const { return role() == LineRole::adjustment; }
    bool isBarItem() const { return role() == LineRole::bar; }
    bool isKitchenItem() const { return role() == LineRole::kitchen; }

    /// The first option group whose id equals optionId, or nullptr.
    const MenuOption* findOption(const QString& optionId) const;

    bool operator==(const MenuItem&) const = default;
};

/// The drink rule of the ordering stations (which dishes are shown as drinks,
/// in blue, and which the drink filters list): a drink category (exactly
/// "NonAlcoholicBeverages", "AlcoholicBeverages" or "BottledAlcohol", or one
/// whose lower-cased name contains "drink", "beverage", "饮品", "饮料",
/// "酒水", "瓶装酒" or "bottled"), or a whole-number id from 300 to 499.
/// Not the bar's rule (MenuItem::isBarItem): a dish 800 is a bar line but no
/// drink, a "NonAlcoholicBeverages" dish 120 a drink but a kitchen line.
bool isDrink(const MenuItem& item);

/// The replacements of MenuItem::copyWith. A field that is not
/// given stays; soldOutUntil can also be cleared:
///   restore:               {.soldOutIndefinite = false, .soldOutUntil =
///   FieldChange<DateTime>::clear()} sold out, no end:      {.soldOutIndefinite = true,
///   .soldOutUntil = FieldChange<DateTime>::clear()} sold out for a while:  {.soldOutIndefinite =
///   false, .soldOutUntil = FieldChange<DateTime>::to(end)}
struct MenuItemChanges {
    // (Default initialisers, so that designated initialisers may leave fields out.)
    std::optional<QStringList> deliveryPlatforms = std::nullopt;
    std::optional<QString> imageUrl = std::nullopt;
    std::optional<double> price = std::nullopt;
    std::optional<bool> soldOutIndefinite = std::nullopt;
    FieldChange<DateTime> soldOutUntil = FieldChange<DateTime>::keep();
};

} // namespace talvorin
