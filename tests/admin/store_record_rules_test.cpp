// The store records the administrator's editors change: read into drafts
// and written back in the store's key order, with texts trimmed or kept as
// each record wants and the keys an editor does not show carried through.
#include "generated/app_localizations.h"
#include "screens/admin/store_record_rules.h"

#include <gtest/gtest.h>

namespace talvorin::admin {
namespace {

// Malformed text throws, so a slip in a test's own JSON ends that test at once rather than reading
// as an empty record.
Json parse(const char* text) {
    return Json::parse(text);
}

// Lists the keys in the order the object yields them. The tests compare it with fixed lists that
// are not alphabetical, so it checks the order in which a record was written.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

// Only the id and two names are set; without a Japanese name the "ja" entry is there but empty.
// Tests that need a category set it afterwards.
MenuItem dish(const QString& id, const QString& en, const QString& ja = {}) {
    MenuItem item;
    item.id = id;
    item.names = LanguageMap{{"en", en}, {"ja", ja}};
    return item;
}

// The ids run from "1" to the count, in menu order; a count of 0 gives an empty menu.
QList<MenuItem> menuOf(int count) {
    QList<MenuItem> menu;
    for (int i = 1; i <= count; ++i)
        menu.append(dish(QString::number(i), QStringLiteral("Dish %1").arg(i)));
    return menu;
}

// ---- buffet ---------------------------------------------------------------------

TEST(BuffetRecord, WrittenInKeyOrderTrimmedAndSorted) {
    BuffetDraft draft = readBuffet(parse(R"({
        "itemIds": [12, "3", 101], "enabled": false,
        "title": {"en": "  All you can eat  ", "ja": "\u3000食べ放題\u3000", "fr": "Buffet"},
        "rules": {"zh": " 第一行\n第二行\n第三行 "},
        "pdfStyle": "compact"})"));
    EXPECT_FALSE(draft.enabled);
    EXPECT_EQ(draft.itemIds, QStringList({"12", "3", "101"})) << "numbers read as their digits";
    const Json out = writeBuffet(draft);
    // The record's own keys come first in a fixed order, with the absent subtitle filled in;
    // pdfStyle, which the draft only carries, follows them.
    EXPECT_EQ(keysOf(out),
              QStringList({"enabled", "title", "subtitle", "rules", "itemIds", "pdfStyle"}));
    // Sorted by number when written, and all as strings. Text order would have given "101", "12",
    // "3". Reading keeps the stored order, as the check on draft.itemIds shows.
    EXPECT_EQ(out["itemIds"], parse(R"(["3", "12", "101"])"));
    // The five languages of the editor are written even when the store had only some of them; a
    // further one, here "fr", comes after them.
    EXPECT_EQ(keysOf(out["title"]), QStringList({"ja", "zh-Hant", "zh", "en", "ko", "fr"}));
    EXPECT_EQ(out["title"]["en"], "All you can eat");
    EXPECT_EQ(out["title"]["ja"], "食べ放題") << "the ideographic space is white space too";
    EXPECT_EQ(out["title"]["fr"], "Buffet") << "a language the editor does not show is kept";
    EXPECT_EQ(out["subtitle"], parse(R"({"ja":"","zh-Hant":"","zh":"","en":"","ko":""})"));
    // Trimming touches only the two ends: the line breaks between the rules stay.
    EXPECT_EQ(out["rules"]["zh"], "第一行\n第二行\n第三行");
    EXPECT_EQ(out["pdfStyle"], "compact");
}

TEST(BuffetRecord, WhatTheStoreLacksReadsAsTheDefaults) {
    for (const char* stored : {"null", "[]", R"({"enabled": null, "itemIds": "12"})",
                               R"({"enabled": "no", "title": "text"})"}) {
        // Neither a missing record nor one of the wrong type may fail. Only a real false switches
        // the buffet off: null and the text "no" both read as enabled. An itemIds that is text
        // instead of a list gives no ids, and a title that is text gives blank titles.
        const BuffetDraft draft = readBuffet(parse(stored));
        EXPECT_TRUE(draft.enabled) << stored;
        EXPECT_TRUE(draft.itemIds.isEmpty()) << stored;
        const Json out = writeBuffet(draft);
        EXPECT_EQ(out["itemIds"], Json::array()) << stored;
        EXPECT_EQ(out["title"]["ja"], "") << stored;
    }
}

TEST(BuffetRecord, TheToggleComparesWhichDishesAreChosen) {
    struct Case {
        const char* what;
        QStringList chosen;
        int menuSize;
        bool allChosen;
        QStringList after;
    };
    const QStringList ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // The toggle asks whether each dish on the menu is chosen, not whether the counts match. Ids 1
    // to 9 with 999 are ten ids for ten dishes, yet dish 10 is missing, so it is appended and 999
    // stays. When all are chosen the result is empty, and 999 goes too. An empty menu never counts
    // as all chosen, so "5" is left alone.
    const Case cases[] = {
        {"all ten", ten, 10, true, {}},
        {"nine of ten", ten.mid(0, 9), 10, false, ten},
        {"every dish and one no longer on the menu", ten + QStringList{"999"}, 10, true, {}},
        {"as many ids as dishes, not the same ones", ten.mid(0, 9) + QStringList{"999"}, 10,
         false, ten.mid(0, 9) + QStringList{"999", "10"}},
        {"nothing chosen", {}, 3, false, {"1", "2", "3"}},
        {"an empty menu", {"5"}, 0, false, {"5"}},
    };
    for (const Case& c : cases) {
        const QList<MenuItem> menu = menuOf(c.menuSize);
        EXPECT_EQ(allMenuItemsChosen(c.chosen, menu), c.allChosen) << c.what;
        EXPECT_EQ(toggledBuffetChoice(c.chosen, menu), c.after) << c.what;
    }
}

TEST(BuffetRecord, SearchByIdOrAnyName) {
    const QList<MenuItem> menu = {dish("101", "Karaage", "唐揚げ"), dish("A12", "Edamame"),
                                  dish("205", "Beer")};
    struct Case {
        const char* query;
        QStringList ids;
    };
    // The query is trimmed and matched without regard to case against part of the id or of a name:
    // "a1" finds A12 and "20" finds 205. An empty query gives the whole menu in its order.
    const Case cases[] = {
        {"", {"101", "A12", "205"}},   {"  kara  ", {"101"}}, {"唐揚", {"101"}},
        {"a1", {"A12"}},               {"20", {"205"}},      {"nothing like it", {}},
    };
    for (const Case& c : cases) {
        QStringList ids;
        for (const MenuItem& item : filterBuffetMenu(menu, QString::fromUtf8(c.query)))
            ids.append(item.id);
        EXPECT_EQ(ids, c.ids) << c.query;
    }
}

// ---- opening-hour overrides -----------------------------------------------------

TEST(OverridesRecord, DaysGoBackWithTheirOwnKeysAndNotesAsTyped) {
    QList<OverrideDraft> days = readOverrides(parse(R"([
        {"id": "o1", "date": "2025-05-03", "hours": [{"open": "11:00", "close": "15:00",
          "openUTC": "2025-05-03T02:00:00Z"}], "note": {"ja": " 祝日 ", "de": "Feiertag"}},
        "not a day",
        {"date": "2025-05-04"}])"));
    // The entry that is plain text is dropped, while the day with only a date is kept, with no
    // hours and a blank note.
    ASSERT_EQ(days.size(), 2);
    days.append(newOverride(QDate(2025, 6, 10)));
    // This is the stored day 2025-05-04, which had no hours; the default range added here is the
    // 17:30 to 22:30 expected below.
    days[1].hours.append(defaultOverrideRange());
    const Json out = writeOverrides(days);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(keysOf(out[0]), QStringList({"date", "hours", "note", "id"}));
    EXPECT_EQ(out[0]["hours"], parse(R"([{"open": "11:00", "close": "15:00"}])"))
        << "a range goes back as open and close: the store works out its instants";
    // The languages stand in another order here than in the buffet record, so the two orders must
    // not be merged. "de", which the editor does not show, again comes last.
    EXPECT_EQ(keysOf(out[0]["note"]), QStringList({"en", "zh", "ja", "ko", "zh-Hant", "de"}));
    EXPECT_EQ(out[0]["note"]["ja"], " 祝日 ") << "notes are sent as typed";
    EXPECT_EQ(out[1]["hours"], parse(R"([{"open": "17:30", "close": "22:30"}])"));
    // A new day has no id key: the draft does not invent one.
    EXPECT_EQ(out[2], parse(R"({"date": "2025-06-10", "hours": [],
        "note": {"en": "", "zh": "", "ja": "", "ko": "", "zh-Hant": ""}})"));
    EXPECT_EQ(writeOverrides({}), Json::array());
}

TEST(OverridesRecord, PickerStarts) {
    struct Case {
        const char* text;
        QTime time;
    };
    // An hour may have one digit. Text that gives no valid time starts the picker at 17:30; 25:70
    // is not pulled back to the nearest valid time.
    const Case times[] = {{"09:05", QTime(9, 5)}, {"0:00", QTime(0, 0)}, {"23:59", QTime(23, 59)},
                          {"1730", QTime(17, 30)}, {"ab:cd", QTime(17, 30)},
                          {"25:70", QTime(17, 30)}, {"", QTime(17, 30)}};
    for (const Case& c : times)
        EXPECT_EQ(pickerTimeOf(QString::fromUtf8(c.text)), c.time) << c.text;
    // Written with two digits for hour and minute, so a stored "0:00" would go back as "00:00"
    // once it has been through the picker.
    EXPECT_EQ(timeText(QTime(9, 5)), "09:05");
    EXPECT_EQ(timeText(QTime(0, 0)), "00:00");

    const QDate today(2025, 6, 10);
    // With today at 2025-06-10 the range runs from 2024-06-10 to 2027-06-10.
    const QDate first = today.addDays(-365), last = today.addDays(730);
    EXPECT_EQ(pickerDateOf("2025-12-24", today, first, last), QDate(2025, 12, 24));
    EXPECT_EQ(pickerDateOf("someday", today, first, last), today);
    // 30 February is no calendar day, so it counts as unreadable and gives today; it does not roll
    // over into March. Only a real date outside the range moves to the nearer end.
    EXPECT_EQ(pickerDateOf("2025-02-30", today, first, last), today);
    EXPECT_EQ(pickerDateOf("2010-01-01", today, first, last), first) << "kept within the range";
    EXPECT_EQ(pickerDateOf("2040-01-01", today, first, last), last);
}

// ---- store-wide discounts -------------------------------------------------------

TEST(DiscountsRecord, ANewRuleSavedUnchanged) {
    // Late in the evening on purpose: in a zone behind UTC the UTC date may already be the 11th,
    // but the rule must start on the local day. It ends seven days later, on the 17th.
    const GlobalDiscountDraft rule = newDiscount(DateTime::local(2025, 6, 10, 23, 30));
    EXPECT_EQ(rule.value, "10");
    // The amount is read from the text field first and passed in apart from the draft. The
    // dereference needs a readable text, which the check on "10" above ensures.
    const Json out = writeDiscount(rule, *discountAmountOf(rule.value));
    EXPECT_EQ(out, parse(R"({"labels": {"en": "New Holiday Sale", "ja": "", "ko": "", "zh": "",
        "zh-Hant": ""}, "label": "New Holiday Sale", "category": "All",
        "startDate": "2025-06-10", "endDate": "2025-06-17", "discountPercent": 10.0})"));
    // JSON numbers 10 and 10.0 compare as equal, so the comparison above would not notice a whole
    // number being sent; the type needs its own check.
    EXPECT_TRUE(out["discountPercent"].is_number_float());
}

TEST(DiscountsRecord, StoredRulesReadAndWritten) {
    QList<GlobalDiscountDraft> rules = readDiscounts(parse(R"([
        {"label": "Lunch", "discountValue": 300, "category": "Dishes", "id": 7},
        {"labels": {"en": " Spring ", "ja": "春", "fr": "Printemps"}, "discountPercent": 10.0,
         "category": null, "startDate": "2025/4/1", "promoCode": "  TRIQ52 "},
        {"label": "Nothing", "discountPercent": null}])"));
    ASSERT_EQ(rules.size(), 3);
    // A rule is in percent only when discountPercent holds a number. The third rule has the key
    // with null, so it reads as a fixed amount of "0". A rule with only the old single label gets
    // that text as its English one.
    EXPECT_FALSE(rules[0].percent);
    EXPECT_EQ(rules[0].value, "300");
    EXPECT_EQ(rules[0].labels.value("en"), "Lunch");
    EXPECT_TRUE(rules[1].percent);
    // The text keeps the form of the stored number: 10.0 gives "10.0", while 300 gives "300".
    EXPECT_EQ(rules[1].value, "10.0");
    EXPECT_FALSE(rules[2].percent);
    EXPECT_EQ(rules[2].value, "0");

    rules[0].percent = true; // the mode button
    const Json first = writeDiscount(rules[0], 300);
    // After the switch only discountPercent is written; the stored discountValue must not go back
    // beside it, or the rule would carry two amounts. The dates appear although the stored rule
    // had none.
    EXPECT_EQ(keysOf(first), QStringList({"labels", "label", "category", "startDate", "endDate",
                                          "discountPercent", "id"}));
    EXPECT_EQ(first["labels"], parse(R"({"en":"Lunch","ja":"","ko":"","zh":"","zh-Hant":""})"));
    EXPECT_EQ(first["id"], 7) << "a key the editor does not show goes back";

    const Json second = writeDiscount(rules[1], 10);
    EXPECT_EQ(second["labels"]["en"], " Spring ") << "labels are sent as typed";
    EXPECT_EQ(second["labels"]["fr"], "Printemps");
    EXPECT_EQ(second["category"], Json()) << "no category stays none";
    EXPECT_EQ(second["startDate"], "2025/4/1") << "dates go as typed";
    // Unlike the labels, the code is trimmed when written.
    EXPECT_EQ(second["promoCode"], "TRIQ52");

    rules[1].promoCode = QStringLiteral("   ");
    EXPECT_FALSE(writeDiscount(rules[1], 10).contains("promoCode"))
        << "a blank code removes the stored one";
    // The caption trims the code as writing does, so it shows what will be sent; a blank code
    // gives the other text.
    EXPECT_EQ(promoCaption(QStringLiteral("  TRIQ52 ")), "扫码参数: ?promo=TRIQ52");
    EXPECT_EQ(promoCaption(QStringLiteral("  ")), "留空全员生效；若填口令，仅限对应扫码活动专享");
}

TEST(DiscountsRecord, AmountsThatDoNotReadAreRefused) {
    struct Case {
        const char* text;
        std::optional<double> amount;
    };
    // Zero and spaces around a number are accepted. Empty text, words, negative amounts and
    // anything not finite are refused; "1e999" is a well-formed number but too large for a double.
    const Case cases[] = {{"10", 10.0},  {" 12.5 ", 12.5}, {"0", 0.0},          {"", std::nullopt},
                          {"abc", std::nullopt}, {"-5", std::nullopt}, {"inf", std::nullopt},
                          {"1e999", std::nullopt}, {"nan", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(discountAmountOf(QString::fromUtf8(c.text)), c.amount) << c.text;
}

TEST(DiscountsRecord, CategoriesInTheMenusOrder) {
    QList<MenuItem> menu = {dish("1", "a"), dish("2", "b"), dish("3", "c"), dish("4", "d")};
    menu[0].category = QStringLiteral("Dishes");
    menu[1].category = QStringLiteral("Appetizer");
    menu[2].category = QStringLiteral("Dishes");
    menu[3].category = QStringLiteral("Others");
    // "All" comes first, then each category once, where the menu first has it: the second "Dishes"
    // adds nothing. An empty menu still offers "All".
    EXPECT_EQ(discountCategories(menu), QStringList({"All", "Dishes", "Appetizer", "Others"}));
    EXPECT_EQ(discountCategories({}), QStringList({"All"}));
}

// ---- customer notifications -----------------------------------------------------

TEST(NotificationsRecord, IdentifiersAreKeptAcrossSaves) {
    int made = 0;
    // Ids are handed out while reading, not while writing. If writing made them, the second save
    // below would send "new-2" for a notification that the first had sent as "new-1".
    auto newId = [&made] { return QStringLiteral("new-%1").arg(++made); };
    QList<NotificationDraft> list = readNotifications(parse(R"([
        {"id": "n-1", "message": {"en": " Hello ", "ja": "こんにちは"}, "startTime": "2025-06-01",
         "endTime": "2025-07-01T00:00:00", "priority": 2},
        {"message": null}])"),
                                                      newId);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(made, 1) << "one id for the notification without one, made once";
    const Json first = writeNotifications(list);
    const Json second = writeNotifications(list);
    EXPECT_EQ(first, second) << "a second save sends the same ids";
    EXPECT_EQ(first[0]["id"], "n-1");
    EXPECT_EQ(first[1]["id"], "new-1");
    // priority is not a field of the editor; it is carried and follows the record's own keys.
    EXPECT_EQ(keysOf(first[0]), QStringList({"id", "message", "startTime", "endTime", "priority"}));
    EXPECT_EQ(first[0]["message"]["en"], " Hello ") << "messages go as typed";
    EXPECT_EQ(first[0]["startTime"], "2025-06-01") << "a date alone goes unchanged";
    // A null message reads as five blank texts, so the notification can still be edited.
    EXPECT_EQ(first[1]["message"], parse(R"({"en":"","ja":"","ko":"","zh":"","zh-Hant":""})"));
}

TEST(NotificationsRecord, ANewNotification) {
    const NotificationDraft n =
        newNotification(DateTime::local(2025, 6, 10, 9, 5, 7, 120), QStringLiteral("abc"));
    EXPECT_EQ(n.id, "abc");
    EXPECT_EQ(n.message.value("en"), "New Notification");
    EXPECT_EQ(n.startTime, "2025-06-10T09:05:07.120");
    // The end is the same local time one year later.
    EXPECT_EQ(n.endTime, "2026-06-10T09:05:07.120");
    // Milliseconds alone give three decimals, as above; with microseconds there are six, so 6 ms
    // and 7 µs become .006007.
    EXPECT_EQ(localIsoText(DateTime::local(2025, 1, 2, 3, 4, 5, 6, 7)),
              "2025-01-02T03:04:05.006007");
}

// ---- category notes -------------------------------------------------------------

TEST(CategoryNotesRecord, NothingStoredSendsEmptyNotes) {
    for (const char* stored : {"null", "{}", R"({"global": null, "categories": null})"}) {
        const Json out = writeCategoryNotes(readCategoryNotes(parse(stored)));
        // Blank notes are left out instead of being sent as empty texts, but the seven known
        // categories are present even when nothing was stored.
        EXPECT_EQ(out, parse(R"({"global": {}, "categories": {"Dishes": {}, "Desserts": {},
            "Appetizer": {}, "NonAlcoholicBeverages": {}, "AlcoholicBeverages": {},
            "BottledAlcohol": {}, "Others": {}}})"))
            << stored;
    }
}

TEST(CategoryNotesRecord, TextsTrimmedBlanksDroppedTheRestCarried) {
    CategoryNotesDraft draft = readCategoryNotes(parse(R"({
        "global": {"en": "Tax included", "ja": 100, "fr": "TTC"},
        "categories": {"Dishes": {"zh": "old"}, "Seasonal": {"en": "Autumn menu"}},
        "version": 3})"));
    // The general note and those of the categories share one map; "global" is a key beside the
    // category names.
    EXPECT_EQ(draft.notes.value("global").value("ja"), "100") << "a number shows as its text";
    draft.notes["Dishes"].insert("zh", QStringLiteral("  辣度可调\n请告知店员  "));
    // Nothing but white space, so the language is left out when written. The ideographic space
    // below counts as blank too.
    draft.notes["Dishes"].insert("en", QStringLiteral(" \n\t "));
    draft.notes["Others"].insert("ko", QStringLiteral("\u3000"));
    const Json out = writeCategoryNotes(draft);
    EXPECT_EQ(keysOf(out), QStringList({"global", "categories", "version"}));
    // The number 100 goes back as the text "100", since the draft holds texts.
    EXPECT_EQ(out["global"], parse(R"({"en": "Tax included", "ja": "100", "fr": "TTC"})"));
    EXPECT_EQ(out["categories"]["Dishes"], parse(R"({"zh": "辣度可调\n请告知店员"})"));
    EXPECT_EQ(out["categories"]["Others"], Json::object());
    // A stored category outside the seven known ones is kept and placed after them, as version is
    // placed after the record's own two keys.
    EXPECT_EQ(keysOf(out["categories"]),
              QStringList({"Dishes", "Desserts", "Appetizer", "NonAlcoholicBeverages",
                           "AlcoholicBeverages", "BottledAlcohol", "Others", "Seasonal"}));
    // The draft still holds the ideographic space here, as writing does not change it, so
    // hasNoteText has to treat blank text as none by itself.
    EXPECT_FALSE(hasNoteText(draft.notes.value("Others")));
    EXPECT_TRUE(hasNoteText(draft.notes.value("Dishes")));
}

TEST(CategoryNotesRecord, LanguagesInTheirOrder) {
    CategoryNotesDraft draft = readCategoryNotes(Json());
    // Inserted out of order on purpose: the written order must come from the record's rules, not
    // from the order of editing.
    for (const char* language : {"ko", "ja", "en", "zh-Hant", "zh"})
        draft.notes["global"].insert(QString::fromLatin1(language), QString::fromLatin1(language));
    EXPECT_EQ(keysOf(writeCategoryNotes(draft)["global"]),
              QStringList({"zh", "zh-Hant", "en", "ja", "ko"}));
}

TEST(MenuCategories, DisplayNames) {
    const AppLocalizations& en = AppLocalizations::of(AppLocale::en());
    EXPECT_EQ(menuCategoryName("Desserts", en, true), "Dim Sum");
    // The last argument decides what an unknown category shows: with true it falls under "Others",
    // with false it keeps its own name.
    EXPECT_EQ(menuCategoryName("Seasonal", en, true), "Others");
    EXPECT_EQ(menuCategoryName("Seasonal", en, false), "Seasonal");
}

} // namespace
} // namespace talvorin::admin
