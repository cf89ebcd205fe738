/*
 * Turns the store's loosely typed platform configuration and menu into the values a
 * delivery-platform screen shows, and turns the user's edits back into JSON to send. Reads go
 * through field(), which treats a missing key, a null and a non-object alike, so each reader
 * supplies its own fallback. For a settings change, platformsConfig gives the base, platformForm
 * fills the dialog and savedPlatforms checks the texts and merges them into that base. Nothing
 * here sends or stores anything; the only lasting state is constant tables and one compiled
 * pattern.
 */
#include "screens/admin/delivery_platform_rules.h"

#include "screens/admin/admin_numbers.h"
#include "screens/admin/edit_menu_rules.h"

#include <QRegularExpression>

#include <cmath>

namespace talvorin::admin {

namespace {

// The pointer leads into `object` itself, so it is valid only while that value lives and is not
// changed. Callers need no separate null test on the JSON: a key holding null gives nullptr just
// like an absent one.
const Json* field(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// The fallback stands in only for a missing or null value. An empty text is kept as empty, and a
// number becomes its digits: 96 gives "96".
QString textField(const Json& object, const char* key, const QString& fallback) {
    const Json* value = field(object, key);
    return value ? jsonText(*value) : fallback;
}

// Only a JSON number counts. A number stored as text, such as "1.3", gives the fallback, so the
// price calculation never has to parse text.
double realField(const Json& object, const char* key, double fallback) {
    const Json* value = field(object, key);
    return value && value->is_number() ? value->get<double>() : fallback;
}

QString lower(const QString& text) {
    return text.toLower();
}

} // namespace

const QList<DeliveryPlatform>& deliveryPlatforms() {
    // The order matters beyond display: PlatformItemRow pairs its tiles and the settings it is
    // given with this list by index. The keys are also the configuration's member names and the
    // values looked for in an item's listings, so a changed key no longer matches stored data.
    static const QList<DeliveryPlatform> platforms = {
        {QStringLiteral("ubereats"), QStringLiteral("UberEats"), QStringLiteral("Uber Eats"),
         QStringLiteral("96"), 1.5, 1.2},
        {QStringLiteral("rocketnow"), QStringLiteral("RocketNow"), QStringLiteral("Rocket Now"),
         QStringLiteral("95"), 1.4, 1.15},
    };
    return platforms;
}

Json platformsConfig(const std::optional<Json>& storeConfig) {
    // An empty object counts as no configuration. One that holds a single platform is returned as
    // it is, without the other; platformSettings fills that gap when it reads.
    if (storeConfig && storeConfig->is_object() && !storeConfig->empty())
        return *storeConfig;
    Json config = Json::object();
    for (const DeliveryPlatform& platform : deliveryPlatforms()) {
        Json entry = Json::object();
        entry["id"] = platform.key.toStdString();
        entry["name"] = platform.name.toStdString();
        entry["nameJa"] = platform.japaneseName.toStdString();
        entry["exportDir"] = platform.exportDir.toStdString();
        entry["deliveryMultiplier"] = platform.deliveryMultiplier;
        entry["pickupMultiplier"] = platform.pickupMultiplier;
        entry["enabled"] = true;
        config[platform.key.toStdString()] = entry;
    }
    return config;
}

Json defaultPlatformEntry(const DeliveryPlatform& platform) {
    Json entry = Json::object();
    entry["name"] = platform.name.toStdString();
    entry["exportDir"] = platform.exportDir.toStdString();
    entry["deliveryMultiplier"] = platform.deliveryMultiplier;
    entry["pickupMultiplier"] = platform.pickupMultiplier;
    return entry;
}

PlatformSettings platformSettings(const Json& config, const DeliveryPlatform& platform) {
    PlatformSettings settings;
    // The temporary UTF-8 key lives until the end of this statement, which is long enough: the
    // returned pointer leads into `config`, not into the key.
    const Json* entry = field(config, platform.key.toUtf8().constData());
    // The entry is settled first and the four values are then read from it, so a missing entry and
    // an entry with missing fields take the same path to the built-in values.
    settings.entry = entry && entry->is_object() ? *entry : defaultPlatformEntry(platform);
    settings.name = textField(settings.entry, "name", platform.name);
    settings.exportDir = textField(settings.entry, "exportDir", platform.exportDir);
    settings.deliveryMultiplier =
        realField(settings.entry, "deliveryMultiplier", platform.deliveryMultiplier);
    settings.pickupMultiplier =
        realField(settings.entry, "pickupMultiplier", platform.pickupMultiplier);
    return settings;
}

double platformPrice(double price, double multiplier) {
    // Exact halves go up for a positive price: 333 at 1.5 is 499.5 and gives 500, while 333 at 1.4
    // is about 466.2 and gives 466.
    return std::round(price * multiplier);
}

QList<MenuItem> filterItems(const QList<MenuItem>& items, const QString& category,
                            const QString& search) {
    const QString needle = lower(search);
    QList<MenuItem> out;
    for (const MenuItem& item : items) {
        if (category != QLatin1String("All") && item.category != category)
            continue;
        // An empty search matches at once, and the loop over the names stops at the first hit. The
        // search is not trimmed here, so a typed space has to occur in the id or name too.
        bool matches = needle.isEmpty() || lower(item.id).contains(needle);
        for (auto it = item.names.begin(); !matches && it != item.names.end(); ++it)
            matches = lower(it->second).contains(needle);
        if (matches)
            out.append(item);
    }
    return out;
}

const QList<CategoryEntry>& categoryEntries() {
    // The value "All" has to stay the same as the literal that filterItems tests. The other values
    // are compared exactly, including case, with an item's category; the labels are for display
    // only.
    static const QList<CategoryEntry> entries = {
        {QStringLiteral("All"), QStringLiteral("全部分类")},
        {QStringLiteral("Dishes"), QStringLiteral("主菜")},
        {QStringLiteral("Appetizer"), QStringLiteral("前菜")},
        {QStringLiteral("Desserts"), QStringLiteral("点心/甜品")},
        {QStringLiteral("NonAlcoholicBeverages"), QStringLiteral("软饮")},
        {QStringLiteral("AlcoholicBeverages"), QStringLiteral("酒水")},
        {QStringLiteral("BottledAlcohol"), QStringLiteral("瓶装酒")},
        {QStringLiteral("Others"), QStringLiteral("其他")},
    };
    return entries;
}

int listedCount(const QList<MenuItem>& menu, const QString& key) {
    int count = 0;
    for (const MenuItem& item : menu) {
        // An item without any platform list counts as not listed.
        if (item.deliveryPlatforms && item.deliveryPlatforms->contains(key))
            ++count;
    }
    return count;
}

QList<ListingChange> batchListing(const QList<MenuItem>& items, const QString& key, bool listed) {
    QList<ListingChange> changes;
    for (const MenuItem& item : items) {
        const QStringList current = item.deliveryPlatforms.value_or(QStringList());
        // Skipping items already in the wanted state keeps needless changes out: listing three
        // dishes of which one is already listed gives two changes. Each change carries the item's
        // whole new list, not just the key.
        if (current.contains(key) == listed)
            continue;
        changes.append({item.id, withListing(current, key, listed)});
    }
    return changes;
}

namespace {

/// The Chinese name of a row: "zh-Hant", else "zh". An empty "zh-Hant"
/// counts as none: the menu editor writes every language, so a dish named
/// in Simplified Chinese alone carries an empty Traditional name.
QString chineseName(const MenuItem& item) {
    const QString traditional = item.names.valueOr(QStringLiteral("zh-Hant"));
    return traditional.isEmpty() ? item.names.valueOr(QStringLiteral("zh")) : traditional;
}

} // namespace

QString rowMainName(const MenuItem& item) {
    QString name = chineseName(item);
    if (name.isEmpty())
        name = item.names.valueOr(QStringLiteral("ja"));
    if (name.isEmpty())
        name = item.names.valueOr(QStringLiteral("en"));
    return name;
}

QString rowSecondName(const MenuItem& item) {
    const QString japanese = item.names.valueOr(QStringLiteral("ja"));
    const QString chinese = chineseName(item);
    return !japanese.isEmpty() && japanese != chinese ? japanese : QString();
}

QString jsonText(const Json& value) {
    // Texts are taken out directly because dump() would add quotes and escapes. Whole numbers do
    // use dump(), so large ones keep all their digits instead of passing through a double.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::fromStdString(value.dump());
    if (value.is_number_float())
        return decimalText(value.get<double>());
    return QString::fromStdString(value.dump());
}

// ---- the settings dialog ----------------------------------------------------------

PlatformForm platformForm(const Json& entry, const DeliveryPlatform& platform) {
    // Shows a stored value even when it is not a number, so the dialog presents what the
    // configuration holds; only a missing or null one gives the built-in multiplier.
    const auto numberText = [&](const char* key, double fallback) {
        const Json* value = field(entry, key);
        return value ? jsonText(*value) : decimalText(fallback);
    };
    return {textField(entry, "name", platform.key),
            textField(entry, "exportDir", platform.exportDir),
            numberText("deliveryMultiplier", platform.deliveryMultiplier),
            numberText("pickupMultiplier", platform.pickupMultiplier)};
}

SavedPlatforms savedPlatforms(const Json& fresh, const DeliveryPlatform& platform,
                              const Json& entry, const PlatformForm& form) {
    SavedPlatforms saved;
    const QString dir = form.exportDir.trimmed();
    // The text is trimmed before the match, so " 96 " is accepted and saved as "96", and a
    // trailing line break, which "$" alone would let through, is gone. The "+" refuses an empty
    // text; "a/b" fails on the slash.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!allowed.match(dir).hasMatch())
        saved.problems.append(PlatformFormProblem::ExportDir);
    const std::optional<double> delivery =
        amountOr(form.deliveryMultiplier, platform.deliveryMultiplier);
    if (!delivery)
        saved.problems.append(PlatformFormProblem::DeliveryMultiplier);
    const std::optional<double> pickup = amountOr(form.pickupMultiplier, platform.pickupMultiplier);
    if (!pickup)
        saved.problems.append(PlatformFormProblem::PickupMultiplier);
    // The return waits until all three fields are checked, so the dialog can mark every refused
    // one at once. It also guards the lines below, which read `delivery` and `pickup` without
    // testing them.
    if (!saved.problems.isEmpty())
        return saved;

    // Starting from the whole entry keeps members the dialog does not show, such as "enabled" or
    // "nameJa". The other platforms keep what `fresh` holds.
    Json changed = entry.is_object() ? entry : defaultPlatformEntry(platform);
    changed["name"] = form.name.trimmed().toStdString();
    changed["exportDir"] = dir.toStdString();
    changed["deliveryMultiplier"] = *delivery;
    changed["pickupMultiplier"] = *pickup;
    Json config = fresh.is_object() ? fresh : Json::object();
    config[platform.key.toStdString()] = changed;
    saved.config = config;
    return saved;
}

// ---- the export -------------------------------------------------------------------

ExportOutcome exportOutcome(const Json& answer) {
    ExportOutcome outcome;
    const Json* success = field(answer, "success");
    // Only a JSON true is success; 1, the text "true" or a missing member count as failure. An
    // answer that is not an object therefore gives the failure title, the default failure message
    // and no output.
    outcome.success = success && success->is_boolean() && success->get<bool>();
    outcome.title = outcome.success ? QStringLiteral("菜单导出成功") : QStringLiteral("导出失败");
    const Json* message = field(answer, "message");
    outcome.message = message           ? jsonText(*message)
                      : outcome.success ? QStringLiteral("已成功导出菜单")
                                        : QStringLiteral("导出出错");
    if (const Json* output = field(answer, "output"))
        outcome.output = jsonText(*output);
    return outcome;
}

} // namespace talvorin::admin
