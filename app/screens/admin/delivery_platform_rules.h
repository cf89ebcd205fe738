#pragma once

#include "models/menu_item.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin::admin {

// The delivery-platform screen as values: the two platforms and their
// settings as the store status holds them, the derived prices, the item
// filter, listing changes one by one and in batches, the settings dialog's
// texts and save, and the export answer. Pure functions.

using Json = nlohmann::ordered_json;

/// One of the two platforms the screen knows, with its built-in settings.
struct DeliveryPlatform {
    QString key;          // "ubereats", "rocketnow"
    QString name;         // "UberEats", "RocketNow"
    QString japaneseName; // "Uber Eats", "Rocket Now"
    QString exportDir;    // "96", "95"
    double deliveryMultiplier = 1;
    double pickupMultiplier = 1;
};

/// UberEats first, then RocketNow.
const QList<DeliveryPlatform>& deliveryPlatforms();

/// The configuration to start a change from: a copy of the store's
/// "deliveryPlatforms" object when it is one and not empty, else both
/// platforms' built-in entries with all seven fields ("id", "name",
/// "nameJa", "exportDir", "deliveryMultiplier", "pickupMultiplier",
/// "enabled").
Json platformsConfig(const std::optional<Json>& storeConfig);

/// The four-field entry of a platform that the configuration lacks.
Json defaultPlatformEntry(const DeliveryPlatform& platform);

/// A platform as the page shows it.
struct PlatformSettings {
    /// The entry of the configuration (an object; the four-field default
    /// when the configuration has none, or holds something else there).
    Json entry;
    QString name;                  // "name" as text, else the built-in name
    QString exportDir;             // "exportDir" as text (a number as its digits), else built-in
    double deliveryMultiplier = 1; // a number of the entry, else built-in
    double pickupMultiplier = 1;
};
PlatformSettings platformSettings(const Json& config, const DeliveryPlatform& platform);

/// The price on a platform: the dine-in price times the multiplier, rounded
/// to the nearest whole yen, halves away from zero (at 1.15, 50 gives 57:
/// the product is 57.49999999999999).
double platformPrice(double price, double multiplier);

/// The items of `category` ("All": every category) whose id or any name
/// contains `search` (ignoring case; empty: every item), in menu order.
QList<MenuItem> filterItems(const QList<MenuItem>& items, const QString& category,
                            const QString& search);

/// The category filter's entries: value and label.
struct CategoryEntry {
    QString value;
    QString label;
};
const QList<CategoryEntry>& categoryEntries();

/// How many items of the menu are listed on the platform `key`.
int listedCount(const QList<MenuItem>& menu, const QString& key);

/// An item whose listings change, with its new list.
struct ListingChange {
    QString itemId;
    QStringList platforms;
    bool operator==(const ListingChange&) const = default;
};
/// The changes of listing (or unlisting) every item of `items` on `key`;
/// items already so are left out.
QList<ListingChange> batchListing(const QList<MenuItem>& items, const QString& key, bool listed);

/// The row's main name: "zh-Hant", else (when that is missing or empty)
/// "zh"; when that is empty, "ja", else "en". The second, grey line:
/// the "ja" name when it is not empty and differs from the main name
/// worked out without Japanese (so a dish named only in Japanese shows it
/// twice); else empty.
QString rowMainName(const MenuItem& item);
QString rowSecondName(const MenuItem& item);

/// A JSON value as the page shows it: a text as itself, a whole number
/// as its digits, a real as decimalText, anything else as its JSON.
QString jsonText(const Json& value);

// ---- the settings dialog ----------------------------------------------------------

/// The four texts of the dialog.
struct PlatformForm {
    QString name;
    QString exportDir;
    QString deliveryMultiplier;
    QString pickupMultiplier;
};
/// The dialog's texts for `entry` (the entry as the page had it).
PlatformForm platformForm(const Json& entry, const DeliveryPlatform& platform);

/// A field of the dialog that keeps it from saving.
enum class PlatformFormProblem {
    ExportDir,          ///< empty, or other than letters, digits, "-" and "_"
    DeliveryMultiplier, ///< not finite, or below zero
    PickupMultiplier,
};

struct SavedPlatforms {
    /// The whole configuration to send; absent when a field is refused.
    std::optional<Json> config;
    QList<PlatformFormProblem> problems;
};
/// The configuration a save sends: `fresh` (platformsConfig of the store's
/// object as it is now) with the platform's entry replaced by a copy of
/// `entry` whose name and directory are the trimmed texts and whose
/// multipliers are the texts read as reals (a text that is not a number
/// gives the built-in value).
SavedPlatforms savedPlatforms(const Json& fresh, const DeliveryPlatform& platform,
                              const Json& entry, const PlatformForm& form);

// ---- the export -------------------------------------------------------------------

struct ExportOutcome {
    bool success = false;          // "success" is true
    QString title;                 // "菜单导出成功" or "导出失败"
    QString message;               // "message" as text, else the default of the outcome
    std::optional<QString> output; // "output" as text, when given
};
ExportOutcome exportOutcome(const Json& answer);

} // namespace talvorin::admin
