/*
 * Turns menu entries from JSON into records and back, and answers the questions screens ask of a
 * record, such as its shown name or whether it is sold out. Reading runs inside one readStrict
 * call over a StrictObject, with option groups taking a detour through a small per-thread store
 * that lets equal groups share one record. Writing always gives the same full set of keys,
 * whichever form was read. The queries take the time as an argument instead of reading a clock,
 * and copyWith leaves its source unchanged.
 */
#include "models/menu_item.h"

#include "models/json_snapshot.h"
#include "models/strict_reader.h"

#include <string>
#include <unordered_map>

namespace talvorin {

using namespace jsonread;

namespace {

// Unlike the required fields, a practice value of an unexpected kind does not refuse the dish. An
// empty map still gives a present but empty LanguageMap, which is written back as a map and not as
// null.
std::optional<LanguageMap> readPractice(const StrictObject& o) {
    const Json* v = o.get("practice");
    if (!hasValue(v))
        return std::nullopt;
    if (v->is_string()) {
        const QString text = fromUtf8(v->get_ref<const std::string&>());
        return LanguageMap{{QStringLiteral("zh"), text}, {QStringLiteral("en"), text}};
    }
    if (!v->is_object())
        return std::nullopt; // a number, truth value or list reads as absent
    LanguageMap map;
    for (const auto& [key, value] : v->items()) {
        if (auto text = textOf(&value))
            map.insert(repeatedText(key), *text);
    }
    return map;
}

// The option groups of a menu recur across its dishes (one "size" group on
// every drink). A group whose map is exactly the one read last under its id
// gives that record again, sharing its texts and choices, instead of being
// read and allocated anew; anything else is read by MenuOption::fromJson, so
// the record is always what that reading gives. Groups carry no dates, so
// the device's zone does not matter here.
ReadResult<MenuOption> readOptionGroup(const Json& map) {
    // Bounds the store per thread: when a new id arrives with 1024 groups held, all are dropped
    // and filling starts again.
    constexpr std::size_t kMostGroups = 1024;
    struct Kept {
        JsonSnapshot json;
        MenuOption group;
    };
    // One store per thread, so lookups and replacements need no lock.
    thread_local std::unordered_map<std::string, Kept> kept;
    const Json* id = member(map, "id");
    // Without a text id there is no key to keep the group under, so the strict reading alone
    // decides the outcome.
    if (!id || !id->is_string())
        return MenuOption::fromJson(map);
    const std::string& key = id->get_ref<const std::string&>();
    auto it = kept.find(key);
    // The id only finds the candidate; the whole map must match, since two dishes may use one id
    // for groups with different choices.
    if (it != kept.end() && it->second.json.sameAs(map))
        return ReadResult<MenuOption>::success(it->second.group);
    auto read = MenuOption::fromJson(map);
    // A refused group returns before the store is touched, so the record kept under this id stays
    // paired with its own snapshot.
    if (!read.ok())
        return read;
    // Clearing happens only on this path, where no kept entry is in use, because it would
    // invalidate the iterator of a found one.
    if (it == kept.end()) {
        if (kept.size() >= kMostGroups)
            kept.clear();
        it = kept.try_emplace(key).first;
    }
    // The record is replaced only once the snapshot has been taken, since a later match on the
    // snapshot hands out this record.
    if (it->second.json.take(map))
        it->second.group = read.value();
    return read;
}

// Keeps absent and empty apart: no list is written as null, a list without entries as [].
template <typename Record> Json listToJson(const std::optional<QList<Record>>& list) {
    if (!list)
        return nullptr;
    Json out = Json::array();
    for (const auto& r : *list)
        out.push_back(r.toJson());
    return out;
}

} // namespace

ReadResult<MenuItem> MenuItem::fromJson(const Json& json) {
    return readStrict<MenuItem>([&] {
        const StrictObject o(json);
        MenuItem m;
        m.id = o.requireText("id");
        m.names = o.languageMap("names");
        m.descriptions = o.languageMap("descriptions");
        m.practice = readPractice(o);
        m.imageUrl = o.textOr("imageUrl", QString());
        m.category = o.textOr("category", QStringLiteral("General"), Texts::repeated);
        m.price = o.requireNumber("price");
        m.discountPrice = o.optionalNumber("discountPrice");
        m.updatedAt = o.optionalDate("updatedAt");
        m.createdAt = o.optionalDate("createdAt");
        m.newUntil = o.optionalDate("newUntil");
        m.options = o.optionalRecordList<MenuOption>("options", readOptionGroup);
        m.availableWeekdays = o.optionalIntList("availableWeekdays");
        m.discounts = o.optionalRecordList<ItemDiscount>("discounts");
        m.preReleaseDate = o.optionalDate("preReleaseDate");
        m.servingTimeSlots = o.optionalRecordList<ServingTimeSlot>("servingTimeSlots");
        m.soldOutIndefinite = o.optionalBool("soldOutIndefinite");
        m.soldOutUntil = o.optionalDate("soldOutUntil");
        m.canTakeaway = o.optionalBool("canTakeaway");
        // The choice is made on presence, not content: an empty list under "deliveryPlatforms"
        // counts as given, and "platforms" is then not consulted.
        if (hasValue(o.get("deliveryPlatforms")))
            m.deliveryPlatforms = o.optionalTextList("deliveryPlatforms", Texts::repeated);
        else
            m.deliveryPlatforms = o.optionalTextList("platforms", Texts::repeated);
        return m;
    });
}

Json MenuItem::toJson() const {
    // The JSON type keeps insertion order, so the order of these assignments is the order of the
    // keys on the wire.
    Json j = Json::object();
    j["id"] = toUtf8(id);
    j["names"] = names.toJson();
    j["descriptions"] = descriptions.toJson();
    j["practice"] = practice ? practice->toJson() : Json(nullptr);
    j["imageUrl"] = toUtf8(imageUrl);
    j["category"] = toUtf8(category);
    j["price"] = price;
    j["discountPrice"] = discountPrice ? Json(*discountPrice) : Json(nullptr);
    j["updatedAt"] = writeDate(updatedAt);
    j["createdAt"] = writeDate(createdAt);
    j["newUntil"] = writeDate(newUntil);
    j["options"] = listToJson(options);
    if (availableWeekdays) {
        Json days = Json::array();
        for (int d : *availableWeekdays)
            days.push_back(d);
        j["availableWeekdays"] = std::move(days);
    } else {
        j["availableWeekdays"] = nullptr;
    }
    j["discounts"] = listToJson(discounts);
    j["preReleaseDate"] = writeDate(preReleaseDate);
    j["servingTimeSlots"] = listToJson(servingTimeSlots);
    j["soldOutIndefinite"] = soldOutIndefinite ? Json(*soldOutIndefinite) : Json(nullptr);
    j["soldOutUntil"] = writeDate(soldOutUntil);
    j["canTakeaway"] = canTakeaway ? Json(*canTakeaway) : Json(nullptr);
    if (deliveryPlatforms) {
        Json platforms = Json::array();
        for (const QString& p : *deliveryPlatforms)
            platforms.push_back(toUtf8(p));
        j["deliveryPlatforms"] = std::move(platforms);
    } else {
        j["deliveryPlatforms"] = nullptr;
    }
    return j;
}

MenuItem MenuItem::copyWith(const MenuItemChanges& changes) const {
    MenuItem copy = *this;
    // An empty optional means no change, so a given empty list replaces the old one, but this
    // field cannot be set back to absent.
    if (changes.deliveryPlatforms)
        copy.deliveryPlatforms = changes.deliveryPlatforms;
    if (changes.imageUrl)
        copy.imageUrl = *changes.imageUrl;
    if (changes.price)
        copy.price = *changes.price;
    if (changes.soldOutIndefinite)
        copy.soldOutIndefinite = changes.soldOutIndefinite;
    // Applied without a test because the default change returns the current value; clear gives
    // none and to gives the new time.
    copy.soldOutUntil = changes.soldOutUntil.applyTo(soldOutUntil);
    return copy;
}

QString MenuItem::getName(const QString& languageCode, const QString& scriptCode) const {
    const QString text = localizedText(names, languageCode, scriptCode);
    // The role comes from id and category, so an entry "adj_1" shows its bare name whatever its
    // category.
    if (isAdjustmentItem())
        return text;
    return QLatin1Char('#') + id + QLatin1Char(' ') + text;
}

QString MenuItem::getName(const AppLocale& locale) const {
    return getName(locale.languageCode, locale.scriptCode);
}

QString MenuItem::getPractice(const QString& languageCode, const QString& scriptCode) const {
    if (!practice)
        return {};
    return localizedText(*practice, languageCode, scriptCode);
}

bool MenuItem::isSoldOutAt(const DateTime& at) const {
    // The indefinite mark wins over a soldOutUntil that has already passed. Without it, a dish
    // sold out until 18:00 is available again at exactly 18:00.
    if (soldOutIndefinite.value_or(false))
        return true;
    return soldOutUntil && at.isBefore(*soldOutUntil);
}

bool MenuItem::isNewAt(const DateTime& at) const {
    return newUntil && at.isBefore(*newUntil);
}

bool isDrink(const MenuItem& item) {
    static const QStringList drinkCategories = {QStringLiteral("NonAlcoholicBeverages"),
                                                QStringLiteral("AlcoholicBeverages"),
                                                QStringLiteral("BottledAlcohol")};
    static const QStringList drinkWords = {QStringLiteral("drink"),  QStringLiteral("beverage"),
                                           QStringLiteral("饮品"),   QStringLiteral("饮料"),
                                           QStringLiteral("酒水"),   QStringLiteral("瓶装酒"),
                                           QStringLiteral("bottled")};
    // These three names would also match a word below ("beverage" or "bottled"), so the exact test
    // merely spares them the lower-casing and search.
    if (drinkCategories.contains(item.category))
        return true;
    // Lower-casing lets "Soft Drinks" match "drink"; the words in the list must therefore be lower
    // case themselves.
    const QString lower = item.category.toLower();
    for (const QString& word : drinkWords) {
        if (lower.contains(word))
            return true;
    }
    // The flag tells a real number from the 0 that toInt returns for text such as "A12". The range
    // includes 300 and 499 and leaves out 500.
    bool isNumber = false;
    const int id = item.id.toInt(&isNumber);
    return isNumber && id >= 300 && id < 500;
}

// The pointer refers into this item's own list, so it must not outlive the item or a change to its
// options.
const MenuOption* MenuItem::findOption(const QString& optionId) const {
    if (!options)
        return nullptr;
    for (const auto& o : *options) {
        if (o.id == optionId)
            return &o;
    }
    return nullptr;
}

} // namespace talvorin
