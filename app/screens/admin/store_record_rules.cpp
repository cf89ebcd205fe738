/*
 * Turns the store's JSON records into editor drafts and back, for buffet settings, dated opening
 * hours, discounts, notifications and category notes. Reading forgives wrong shapes by falling
 * back to defaults, and keeps the source object in the draft's `stored`. Writing builds a new
 * object with the known keys in a fixed order, then appends whatever else `stored` held, so an
 * editor must leave `stored` alone between the two. The small text, time and date helpers feed the
 * same editors' fields and pickers.
 */
#include "screens/admin/store_record_rules.h"

#include "generated/app_localizations.h"
#include "models/id_order.h"
#include "screens/admin/delivery_platform_rules.h"

#include <QSet>

#include <cmath>

#include <algorithm>

namespace talvorin::admin {

namespace {

// Gives a pointer into `object`, so it is good only while that object lives unchanged. A key that
// holds JSON null still gives a non-null pointer; callers for whom null means absent must test
// is_null() themselves.
const Json* entryOf(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A missing key and a stored null both end as the empty text here, so the editors cannot tell them
// apart.
QString textOf(const Json& object, const char* key) {
    const Json* value = entryOf(object, key);
    return value ? recordText(*value) : QString();
}

/// The keys of `stored` other than `written`, copied after them.
void carryOtherKeys(Json& out, const Json& stored, const QStringList& written) {
    if (!stored.is_object())
        return;
    // A key named in `written` is skipped even when `out` lacks it. That lets a writer drop a
    // stored key on purpose, as writeDiscount does with an emptied promo code.
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (!written.contains(QString::fromStdString(it.key())))
            out[it.key()] = it.value();
    }
}

} // namespace

QString recordText(const Json& value) {
    return value.is_null() ? QString() : jsonText(value);
}

// QMap sorts by language code, so the stored order of the languages is lost here; that is why the
// writers take or use an explicit language list.
LanguageTexts readLanguageTexts(const Json& map) {
    LanguageTexts texts;
    if (!map.is_object())
        return texts;
    for (auto it = map.begin(); it != map.end(); ++it)
        texts.insert(QString::fromStdString(it.key()), recordText(it.value()));
    return texts;
}

// Only the languages in `order` are taken from `texts`; any other comes from `stored`, so a change
// to such a language in the draft is not written. With order en, ja, texts {en: "Sale"} and stored
// {fr: "Solde", en: "Old"}, the result is en "Sale", ja "", fr "Solde".
Json writeLanguageTexts(const LanguageTexts& texts, const QStringList& order, const Json& stored) {
    Json map = Json::object();
    for (const QString& language : order)
        map[language.toStdString()] = texts.value(language).toStdString();
    // Callers pass a null Json when the record had no such map; it is not an object, so nothing is
    // added.
    if (stored.is_object()) {
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            if (!order.contains(QString::fromStdString(it.key())))
                map[it.key()] = it.value();
        }
    }
    return map;
}

QString trimmedText(const QString& text) {
    // QString::trimmed() knows the ideographic space (U+3000) as white space.
    return text.trimmed();
}

// The keys are compared with regard to case, so "dishes" counts as an unknown key and takes the
// fallback at the end.
QString menuCategoryName(const QString& key, const AppLocalizations& l10n, bool otherAsOthers) {
    if (key == QLatin1String("Dishes"))
        return l10n.dishes();
    if (key == QLatin1String("Desserts"))
        return l10n.desserts();
    if (key == QLatin1String("Appetizer"))
        return l10n.appetizer();
    if (key == QLatin1String("NonAlcoholicBeverages"))
        return l10n.nonAlcoholicBeverages();
    if (key == QLatin1String("AlcoholicBeverages"))
        return l10n.alcoholicBeverages();
    if (key == QLatin1String("BottledAlcohol"))
        return l10n.bottledAlcohol();
    if (key == QLatin1String("Others") || otherAsOthers)
        return l10n.others();
    return key;
}

// ---- buffet ---------------------------------------------------------------------

const QStringList& buffetLanguages() {
    static const QStringList languages = {QStringLiteral("ja"), QStringLiteral("zh-Hant"),
                                          QStringLiteral("zh"), QStringLiteral("en"),
                                          QStringLiteral("ko")};
    return languages;
}

BuffetDraft readBuffet(const Json& buffet) {
    BuffetDraft draft;
    if (!buffet.is_object())
        return draft;
    // Set after the shape check, so a value that is not an object leaves `stored` as the empty
    // object the draft starts with.
    draft.stored = buffet;
    const Json* enabled = entryOf(buffet, "enabled");
    // Only a stored boolean false switches the buffet off. A missing key, null or a value such as
    // 0 or "false" reads as on.
    draft.enabled = !enabled || !enabled->is_boolean() || enabled->get<bool>();
    if (const Json* title = entryOf(buffet, "title"))
        draft.title = readLanguageTexts(*title);
    if (const Json* subtitle = entryOf(buffet, "subtitle"))
        draft.subtitle = readLanguageTexts(*subtitle);
    if (const Json* rules = entryOf(buffet, "rules"))
        draft.rules = readLanguageTexts(*rules);
    if (const Json* ids = entryOf(buffet, "itemIds"); ids && ids->is_array()) {
        for (const Json& id : *ids) {
            const QString text = recordText(id);
            // Ids are compared as texts, so the number 7 and the text "7" become one entry. Null
            // turns into the empty text and is dropped.
            if (!text.isEmpty() && !draft.itemIds.contains(text))
                draft.itemIds.append(text);
        }
    }
    return draft;
}

Json writeBuffet(const BuffetDraft& draft) {
    // Trims the draft's texts before merging. Languages outside buffetLanguages() come straight
    // from `stored` and keep their white space.
    auto trimmedMap = [](const LanguageTexts& texts, const Json& stored) {
        LanguageTexts trimmed;
        for (auto it = texts.begin(); it != texts.end(); ++it)
            trimmed.insert(it.key(), trimmedText(it.value()));
        return writeLanguageTexts(trimmed, buffetLanguages(), stored);
    };
    const Json* storedTitle = entryOf(draft.stored, "title");
    const Json* storedSubtitle = entryOf(draft.stored, "subtitle");
    const Json* storedRules = entryOf(draft.stored, "rules");
    // The sort works on a copy, so the draft keeps the order in which the dishes were chosen.
    QStringList ids = draft.itemIds;
    std::sort(ids.begin(), ids.end(), idLess);
    // Starts as an array so that an empty choice is written as [] and not as null. Ids go out as
    // texts, even those that were read as numbers.
    Json idList = Json::array();
    for (const QString& id : ids)
        idList.push_back(id.toStdString());
    Json out = Json::object();
    out["enabled"] = draft.enabled;
    out["title"] = trimmedMap(draft.title, storedTitle ? *storedTitle : Json());
    out["subtitle"] = trimmedMap(draft.subtitle, storedSubtitle ? *storedSubtitle : Json());
    out["rules"] = trimmedMap(draft.rules, storedRules ? *storedRules : Json());
    out["itemIds"] = idList;
    // This list has to name every key set above. A key left out would be overwritten by its old
    // stored value, undoing the edit.
    carryOtherKeys(out, draft.stored,
                   {QStringLiteral("enabled"), QStringLiteral("title"), QStringLiteral("subtitle"),
                    QStringLiteral("rules"), QStringLiteral("itemIds")});
    return out;
}

QList<MenuItem> filterBuffetMenu(const QList<MenuItem>& menu, const QString& query) {
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return menu;
    QList<MenuItem> passed;
    for (const MenuItem& item : menu) {
        // The id matches on any part of it: the query "1" finds the ids 1, 10 and 21.
        bool match = item.id.toLower().contains(wanted);
        for (const auto& [language, name] : item.names)
            match = match || name.toLower().contains(wanted);
        if (match)
            passed.append(item);
    }
    return passed;
}

bool allMenuItemsChosen(const QStringList& chosen, const QList<MenuItem>& menu) {
    // all_of is true for an empty range. Without this check toggledBuffetChoice would take an
    // empty menu as fully chosen and clear the ids already picked.
    if (menu.isEmpty())
        return false;
    const QSet<QString> set(chosen.begin(), chosen.end());
    return std::all_of(menu.begin(), menu.end(),
                       [&set](const MenuItem& item) { return set.contains(item.id); });
}

// With menu 1, 2, 3 and 2, 9 chosen, the first toggle gives 2, 9, 1, 3. The next finds the whole
// menu chosen and returns nothing, which also drops 9 although it is not on the menu.
QStringList toggledBuffetChoice(const QStringList& chosen, const QList<MenuItem>& menu) {
    if (allMenuItemsChosen(chosen, menu))
        return {};
    QStringList out = chosen;
    for (const MenuItem& item : menu) {
        if (!out.contains(item.id))
            out.append(item.id);
    }
    return out;
}

// ---- opening-hour overrides -----------------------------------------------------

const QStringList& overrideNoteLanguages() {
    static const QStringList languages = {QStringLiteral("en"), QStringLiteral("zh"),
                                          QStringLiteral("ja"), QStringLiteral("ko"),
                                          QStringLiteral("zh-Hant")};
    return languages;
}

QList<OverrideDraft> readOverrides(const Json& list) {
    QList<OverrideDraft> days;
    if (!list.is_array())
        return days;
    for (const Json& entry : list) {
        if (!entry.is_object())
            continue;
        OverrideDraft day;
        day.stored = entry;
        day.date = textOf(entry, "date");
        // Missing hours, or hours that are not an array, leave the list empty, which the draft
        // treats as closed all day.
        if (const Json* hours = entryOf(entry, "hours"); hours && hours->is_array()) {
            for (const Json& range : *hours) {
                // A range that is not an object is left out, while one lacking "open" or "close"
                // stays with an empty text in that place.
                if (range.is_object())
                    day.hours.append({textOf(range, "open"), textOf(range, "close")});
            }
        }
        if (const Json* note = entryOf(entry, "note"))
            day.note = readLanguageTexts(*note);
        days.append(day);
    }
    return days;
}

// `hours` and `stored` stay empty: the day starts closed, and writeOverrides finds no further keys
// to carry over for it.
OverrideDraft newOverride(const QDate& today) {
    OverrideDraft day;
    day.date = dateText(today);
    return day;
}

Json writeOverrides(const QList<OverrideDraft>& days) {
    Json list = Json::array();
    for (const OverrideDraft& day : days) {
        // Begins as an array so that a closed day is written with "hours" as [] and not null.
        Json hours = Json::array();
        for (const auto& [open, close] : day.hours) {
            Json range = Json::object();
            range["open"] = open.toStdString();
            range["close"] = close.toStdString();
            hours.push_back(range);
        }
        // Looked up in the day's own stored record, so note languages outside
        // overrideNoteLanguages() return to the day they came from.
        const Json* storedNote = entryOf(day.stored, "note");
        Json out = Json::object();
        out["date"] = day.date.toStdString();
        out["hours"] = hours;
        out["note"] =
            writeLanguageTexts(day.note, overrideNoteLanguages(), storedNote ? *storedNote : Json());
        carryOtherKeys(out, day.stored,
                       {QStringLiteral("date"), QStringLiteral("hours"), QStringLiteral("note")});
        list.push_back(out);
    }
    return list;
}

// The opening time equals the fallback of pickerTimeOf, so a new range and an unreadable time
// start the picker at the same place.
QPair<QString, QString> defaultOverrideRange() {
    return {QStringLiteral("17:30"), QStringLiteral("22:30")};
}

QTime pickerTimeOf(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    // Parts after the minutes are ignored, so "17:30:00" reads as 17:30.
    if (parts.size() >= 2) {
        bool hourOk = false, minuteOk = false;
        const int hour = parts[0].toInt(&hourOk);
        const int minute = parts[1].toInt(&minuteOk);
        const QTime time(hour, minute);
        // toInt gives 0 on failure, so "ab:10" would pass as 00:10 if the two flags were not
        // tested. isValid() turns away values outside the day, such as 24:00 or 12:60.
        if (hourOk && minuteOk && time.isValid())
            return time;
    }
    return QTime(17, 30);
}

// Pads what pickerTimeOf accepts without a leading zero: "9:05" comes back as "09:05". An invalid
// QTime gives an empty text.
QString timeText(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm"));
}

QDate pickerDateOf(const QString& text, const QDate& today, const QDate& first, const QDate& last) {
    QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        date = today;
    // std::clamp requires that `first` is not after `last`. The fallback `today` is limited too:
    // with a range of 2025-01-01 to 2025-12-31, the text "2024-03-01" gives 2025-01-01.
    return std::clamp(date, first, last);
}

// Uses the same pattern that pickerDateOf parses, so the two must change together. An invalid date
// gives an empty text.
QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}


namespace {

QString localDate(const DateTime& moment) {
    // The conversion has to come before the day is taken: 20:00 UTC on 10 June is already 11 June
    // on a device at UTC+9.
    const DateTime local = moment.toLocal();
    return dateText(QDate(local.year(), local.month(), local.day()));
}

} // namespace

const QStringList& recordLanguages() {
    static const QStringList languages = {QStringLiteral("en"), QStringLiteral("ja"),
                                          QStringLiteral("ko"), QStringLiteral("zh"),
                                          QStringLiteral("zh-Hant")};
    return languages;
}

// ---- store-wide discounts -------------------------------------------------------

QList<GlobalDiscountDraft> readDiscounts(const Json& list) {
    QList<GlobalDiscountDraft> rules;
    if (!list.is_array())
        return rules;
    for (const Json& entry : list) {
        if (!entry.is_object())
            continue;
        GlobalDiscountDraft rule;
        rule.stored = entry;
        // Without a "labels" map the single "label" text becomes the English label, so such a rule
        // still opens with its name.
        const Json* labels = entryOf(entry, "labels");
        if (labels && labels->is_object())
            rule.labels = readLanguageTexts(*labels);
        else
            rule.labels.insert(QStringLiteral("en"), textOf(entry, "label"));
        const Json* category = entryOf(entry, "category");
        // A missing category becomes null, replacing the draft's default "All", so that a rule
        // without a category is not widened to one that names all of them.
        rule.category = category ? *category : Json();
        const Json* percent = entryOf(entry, "discountPercent");
        const Json* amount = entryOf(entry, "discountValue");
        // A percentage that is not null wins when both keys are present. {"discountValue": 500}
        // gives percent false and value "500"; with neither key the rule reads as a fixed amount
        // of "0".
        rule.percent = percent && !percent->is_null();
        if (rule.percent)
            rule.value = recordText(*percent);
        else if (amount && !amount->is_null())
            rule.value = recordText(*amount);
        else
            rule.value = QStringLiteral("0");
        rule.startDate = textOf(entry, "startDate");
        rule.endDate = textOf(entry, "endDate");
        rule.promoCode = textOf(entry, "promoCode");
        rules.append(rule);
    }
    return rules;
}

GlobalDiscountDraft newDiscount(const DateTime& now) {
    GlobalDiscountDraft rule;
    rule.labels.insert(QStringLiteral("en"), QStringLiteral("New Holiday Sale"));
    rule.category = "All";
    rule.percent = true;
    rule.value = QStringLiteral("10");
    rule.startDate = localDate(now);
    // 604800 seconds are 7 × 86400, so a rule made on 10 June normally ends on 17 June.
    rule.endDate = localDate(now.add(Duration::seconds(604800)));
    return rule;
}

std::optional<double> discountAmountOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// The number comes from `amount`; the draft's `value` text is not read here, so the caller has to
// parse it first, as discountAmountOf does.
Json writeDiscount(const GlobalDiscountDraft& draft, double amount) {
    const Json* storedLabels = entryOf(draft.stored, "labels");
    Json out = Json::object();
    out["labels"] = writeLanguageTexts(draft.labels, recordLanguages(),
                                       storedLabels ? *storedLabels : Json());
    // Repeats the English text under the key that readDiscounts falls back to when there is no
    // "labels" map.
    out["label"] = draft.labels.value(QStringLiteral("en")).toStdString();
    out["category"] = draft.category;
    out["startDate"] = draft.startDate.toStdString();
    out["endDate"] = draft.endDate.toStdString();
    // A code of nothing but spaces counts as none. The key is then omitted, and since it is also
    // in the list below, a stored code does not come back.
    const QString promo = draft.promoCode.trimmed();
    if (!promo.isEmpty())
        out["promoCode"] = promo.toStdString();
    // Only one of the two keys is set, but both are in the list below. A rule stored with
    // discountPercent 10 and switched to 500 yen thus loses the percentage, which readDiscounts
    // would otherwise prefer.
    out[draft.percent ? "discountPercent" : "discountValue"] = amount;
    carryOtherKeys(out, draft.stored,
                  {QStringLiteral("labels"), QStringLiteral("label"), QStringLiteral("category"),
                   QStringLiteral("startDate"), QStringLiteral("endDate"),
                   QStringLiteral("promoCode"), QStringLiteral("discountPercent"),
                   QStringLiteral("discountValue")});
    return out;
}

QString promoCaption(const QString& promoCode) {
    // Trimmed the same way as in writeDiscount, so the caption shows the code that will be saved.
    const QString code = promoCode.trimmed();
    if (code.isEmpty())
        return QStringLiteral("留空全员生效；若填口令，仅限对应扫码活动专享");
    return QStringLiteral("扫码参数: ?promo=") + code;
}

// The first entry matches the category newDiscount sets. A menu with Dishes, Desserts, Dishes
// gives All, Dishes, Desserts.
QStringList discountCategories(const QList<MenuItem>& menu) {
    QStringList categories = {QStringLiteral("All")};
    for (const MenuItem& item : menu) {
        if (!categories.contains(item.category))
            categories.append(item.category);
    }
    return categories;
}

// ---- customer notifications -----------------------------------------------------

QList<NotificationDraft> readNotifications(const Json& list,
                                           const std::function<QString()>& newId) {
    QList<NotificationDraft> notifications;
    if (!list.is_array())
        return notifications;
    for (const Json& entry : list) {
        if (!entry.is_object())
            continue;
        NotificationDraft n;
        n.stored = entry;
        const Json* id = entryOf(entry, "id");
        // The id stays a Json value, so a numeric id is written back as a number. `newId` is
        // called just for a missing or null id and must then hold a function, as calling an empty
        // std::function throws.
        n.id = id && !id->is_null() ? *id : Json(newId().toStdString());
        if (const Json* message = entryOf(entry, "message"))
            n.message = readLanguageTexts(*message);
        n.startTime = textOf(entry, "startTime");
        n.endTime = textOf(entry, "endTime");
        notifications.append(n);
    }
    return notifications;
}

// The parameter may be in any zone, since it is converted first. The text carries no offset, so a
// reader must take it as local time.
QString localIsoText(const DateTime& moment) {
    const DateTime local = moment.toLocal();
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(local.year(), 4, 10, QLatin1Char('0'))
                       .arg(local.month(), 2, 10, QLatin1Char('0'))
                       .arg(local.day(), 2, 10, QLatin1Char('0'))
                       .arg(local.hour(), 2, 10, QLatin1Char('0'))
                       .arg(local.minute(), 2, 10, QLatin1Char('0'))
                       .arg(local.second(), 2, 10, QLatin1Char('0'))
                       .arg(local.millisecond(), 3, 10, QLatin1Char('0'));
    // The microseconds are padded to three digits and follow the milliseconds directly: 7 ms and
    // 45 µs read ".007045".
    if (local.microsecond() != 0)
        text += QStringLiteral("%1").arg(local.microsecond(), 3, 10, QLatin1Char('0'));
    return text;
}

NotificationDraft newNotification(const DateTime& now, const QString& id) {
    NotificationDraft n;
    n.id = id.toStdString();
    n.message.insert(QStringLiteral("en"), QStringLiteral("New Notification"));
    n.startTime = localIsoText(now);
    // 31536000 seconds are 365 × 86400. Across a leap day the end falls one calendar day earlier:
    // from 10 January 2024 to 9 January 2025.
    n.endTime = localIsoText(now.add(Duration::seconds(31536000)));
    return n;
}

Json writeNotifications(const QList<NotificationDraft>& notifications) {
    Json list = Json::array();
    for (const NotificationDraft& n : notifications) {
        // Matched through the draft's own `stored`, not by position, so notifications can be
        // reordered or removed without mixing up their other languages.
        const Json* storedMessage = entryOf(n.stored, "message");
        Json out = Json::object();
        out["id"] = n.id;
        out["message"] = writeLanguageTexts(n.message, recordLanguages(),
                                            storedMessage ? *storedMessage : Json());
        out["startTime"] = n.startTime.toStdString();
        out["endTime"] = n.endTime.toStdString();
        carryOtherKeys(out, n.stored,
                      {QStringLiteral("id"), QStringLiteral("message"),
                       QStringLiteral("startTime"), QStringLiteral("endTime")});
        list.push_back(out);
    }
    return list;
}

// ---- category notes -------------------------------------------------------------

const QStringList& noteKeys() {
    // "global" shares this list with the categories but is stored beside the "categories" object,
    // so the loops that read and write categories skip it.
    static const QStringList keys = {
        QStringLiteral("global"),         QStringLiteral("Dishes"),
        QStringLiteral("Desserts"),       QStringLiteral("Appetizer"),
        QStringLiteral("NonAlcoholicBeverages"), QStringLiteral("AlcoholicBeverages"),
        QStringLiteral("BottledAlcohol"), QStringLiteral("Others")};
    return keys;
}

const QStringList& noteLanguages() {
    static const QStringList languages = {QStringLiteral("zh"), QStringLiteral("zh-Hant"),
                                          QStringLiteral("en"), QStringLiteral("ja"),
                                          QStringLiteral("ko")};
    return languages;
}

CategoryNotesDraft readCategoryNotes(const Json& record) {
    CategoryNotesDraft draft;
    // Every key gets an entry before the shape check, so the editor finds all of them even when
    // the record is unusable.
    for (const QString& key : noteKeys())
        draft.notes.insert(key, {});
    if (!record.is_object())
        return draft;
    draft.stored = record;
    if (const Json* global = entryOf(record, "global"))
        draft.notes.insert(QStringLiteral("global"), readLanguageTexts(*global));
    const Json* categories = entryOf(record, "categories");
    for (const QString& key : noteKeys()) {
        if (key == QLatin1String("global") || !categories)
            continue;
        // The temporary UTF-8 bytes live until the lookup is done; the pointer that remains refers
        // to `record`, not to them.
        if (const Json* note = entryOf(*categories, key.toUtf8().constData()))
            draft.notes.insert(key, readLanguageTexts(*note));
    }
    return draft;
}

Json writeCategoryNotes(const CategoryNotesDraft& draft) {
    // Unlike writeLanguageTexts this leaves empty texts out, so clearing a note removes its
    // language. Stored {en: "Hot", fr: "Chaud"} with the draft's en blank and ja " 辛い " gives {ja:
    // "辛い", fr: "Chaud"}.
    auto noteMap = [](const LanguageTexts& texts, const Json* stored) {
        Json map = Json::object();
        for (const QString& language : noteLanguages()) {
            const QString text = trimmedText(texts.value(language));
            if (!text.isEmpty())
                map[language.toStdString()] = text.toStdString();
        }
        if (stored && stored->is_object()) {
            for (auto it = stored->begin(); it != stored->end(); ++it) {
                // A known language is skipped here even when it was left out above; otherwise a
                // cleared note would return from the stored record.
                if (!noteLanguages().contains(QString::fromStdString(it.key())))
                    map[it.key()] = it.value();
            }
        }
        return map;
    };
    const Json* storedCategories = entryOf(draft.stored, "categories");
    Json out = Json::object();
    out["global"] = noteMap(draft.notes.value(QStringLiteral("global")),
                            entryOf(draft.stored, "global"));
    Json categories = Json::object();
    for (const QString& key : noteKeys()) {
        if (key == QLatin1String("global"))
            continue;
        const Json* stored =
            storedCategories ? entryOf(*storedCategories, key.toUtf8().constData()) : nullptr;
        // Written even when no text is left, so each of the seven categories is present, if need
        // be as {}.
        categories[key.toStdString()] = noteMap(draft.notes.value(key), stored);
    }
    // carryOtherKeys below skips "categories" as a whole, so categories outside noteKeys() have to
    // be copied here or they would be lost.
    if (storedCategories && storedCategories->is_object()) {
        for (auto it = storedCategories->begin(); it != storedCategories->end(); ++it) {
            if (!noteKeys().contains(QString::fromStdString(it.key())))
                categories[it.key()] = it.value();
        }
    }
    out["categories"] = categories;
    carryOtherKeys(out, draft.stored, {QStringLiteral("global"), QStringLiteral("categories")});
    return out;
}

// Looks at the languages of noteLanguages() alone; a text in another language does not make the
// result true.
bool hasNoteText(const LanguageTexts& texts) {
    for (const QString& language : noteLanguages()) {
        if (!trimmedText(texts.value(language)).isEmpty())
            return true;
    }
    return false;
}

} // namespace talvorin::admin
