/*
 * Pins down how the texts of the documents are picked from the store's multilingual data, and in
 * which order dishes and categories come. The larger sets of cases are tables run under
 * SCOPED_TRACE, so a failure names its row. dish() builds the small items they work on, and
 * idsOf() reduces a sorted list to what the order tests compare. Nothing here needs fonts, files
 * or a network.
 */
#include "services/menu_pdf_texts.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using Json = nlohmann::ordered_json;

} // namespace

// googletest finds PrintTo through the namespace of its argument, so it has to stand in talvorin
// itself; in the unnamed namespace it would not be found. That is why the unnamed namespace is
// closed above and opened again below.
void PrintTo(const TextTriple& t, std::ostream* os) {
    *os << "{" << t.primary.toStdString() << " | " << t.secondary.toStdString() << " | "
        << t.tertiary.toStdString() << "}";
}

namespace {

// The id is the one field without a default: it stands in when a dish has no usable name.
MenuItem dish(const QString& id, LanguageMap names = {}, LanguageMap descriptions = {},
              const QString& category = QStringLiteral("Dishes")) {
    MenuItem item;
    item.id = id;
    item.names = std::move(names);
    item.descriptions = std::move(descriptions);
    item.category = category;
    return item;
}

struct NameCase {
    const char* what;
    LanguageMap names;
    PdfLangMode mode;
    const char* ui;
    TextTriple expected;
};

TEST(MenuPdfTexts, DishNamesFollowEachModesPicksAndNeverComeOutEmpty) {
    // Two kinds of "missing" are at work. Between zh-Hant and zh the first entry present wins,
    // even an empty one: {zh-Hant: "", zh: "炸鸡"} gives no Chinese text. When the primary name is
    // then filled, an empty text counts as missing, so the next language or finally the id steps
    // in.
    const NameCase cases[] = {
        {"jaEnZh: all three", {{"ja", "唐揚げ"}, {"en", "Karaage"}, {"zh-Hant", "炸雞"}, {"zh", "炸鸡"}},
         PdfLangMode::jaEnZh, "en", {"唐揚げ", "Karaage", "炸雞"}},
        {"jaEnZh: Traditional is first present even when empty",
         {{"ja", "唐揚げ"}, {"zh-Hant", ""}, {"zh", "炸鸡"}}, PdfLangMode::jaEnZh, "en",
         {"唐揚げ", "", ""}},
        {"jaEnZh: no Japanese and no English takes the Chinese name",
         {{"ja", ""}, {"zh", "炸鸡"}}, PdfLangMode::jaEnZh, "en", {"炸鸡", "", "炸鸡"}},
        {"jaEnZh: no names at all gives the id", {}, PdfLangMode::jaEnZh, "en", {"A7", "", ""}},
        {"zhEnDual: Simplified when no Traditional entry",
         {{"zh", "炸鸡"}, {"en", "Karaage"}}, PdfLangMode::zhEnDual, "en", {"炸鸡", "Karaage", ""}},
        {"zhEnDual: an empty Traditional entry is first present; English fills in last",
         {{"zh-Hant", ""}, {"zh", "炸鸡"}, {"en", "Karaage"}}, PdfLangMode::zhEnDual, "en",
         {"Karaage", "Karaage", ""}},
        {"jaZhDual: Japanese then Chinese", {{"ja", "唐揚げ"}, {"zh", "炸鸡"}, {"en", "Karaage"}},
         PdfLangMode::jaZhDual, "en", {"唐揚げ", "炸鸡", ""}},
        {"jaZhDual: English stands in for both", {{"en", "Karaage"}}, PdfLangMode::jaZhDual, "en",
         {"Karaage", "Karaage", ""}},
        {"currentLocale zh: only a Simplified name", {{"zh", "炸鸡"}, {"en", "Karaage"}},
         PdfLangMode::currentLocale, "zh", {"#A7 炸鸡", "Karaage", "炸鸡"}},
        {"currentLocale ko: Korean, then English, then Chinese",
         {{"ko", "닭튀김"}, {"en", "Karaage"}, {"zh-Hant", "炸雞"}}, PdfLangMode::currentLocale, "ko",
         {"#A7 닭튀김", "Karaage", "炸雞"}},
        {"an empty English name is no name: the id", {{"en", ""}}, PdfLangMode::zhEnDual, "en",
         {"A7", "", ""}},
    };
    // Each row uses the id A7, so an expected "A7" means that the id stood in for a name. In the
    // currentLocale rows the name keeps its "#A7 " prefix, because that id starts with a letter.
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MenuPdfTexts::dishNames(dish("A7", c.names), QString::fromLatin1(c.ui), c.mode),
                  c.expected);
    }
}

// What goes is the # with the digits right after it, not the id as such: "#12b Karaage" loses
// "#12" and keeps "b Karaage".
TEST(MenuPdfTexts, CurrentLocaleStripsOnlyANumericIdPrefix) {
    const struct {
        const char* id;
        const char* expected;
    } cases[] = {
        {"101", "Karaage"},       // "#101 Karaage"
        {"A7", "#A7 Karaage"},    // a letter first: the prefix stays
        {"12b", "b Karaage"},     // digits then letters: the letters stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const MenuItem item = dish(QString::fromLatin1(c.id), {{"en", "Karaage"}});
        EXPECT_EQ(MenuPdfTexts::dishNames(item, "en", PdfLangMode::currentLocale).primary,
                  QString::fromUtf8(c.expected));
    }
}

TEST(MenuPdfTexts, DescriptionsUseTheSamePicksWithoutAFallback) {
    const MenuItem none = dish("1");
    EXPECT_EQ(MenuPdfTexts::dishDescriptions(none, "en", PdfLangMode::jaEnZh), TextTriple{});
    // The missing fallback is the id: a dish without descriptions gives three empty texts. Chinese
    // still moves up into the primary place when Japanese and English are absent, as it does for
    // names.
    const MenuItem onlyChinese = dish("1", {}, {{"zh-Hant", "酥脆"}});
    EXPECT_EQ(MenuPdfTexts::dishDescriptions(onlyChinese, "en", PdfLangMode::jaEnZh),
              (TextTriple{"酥脆", "", "酥脆"}));
    // Under currentLocale a description carries no "#1 " prefix, unlike a name.
    const MenuItem japanese = dish("1", {}, {{"ja", "サクサク"}, {"en", "Crispy"}});
    EXPECT_EQ(MenuPdfTexts::dishDescriptions(japanese, "ja", PdfLangMode::currentLocale),
              (TextTriple{"サクサク", "Crispy", ""}));
}

TEST(MenuPdfTexts, NotesJoinDistinctLanguagesOrPickOneForTheUi) {
    // The blanks around the Japanese text are there to be trimmed. The Korean text appears in no
    // expected result, not even for a Korean UI, which gets the Chinese one.
    const Json note = {{"ja", " 税込 "}, {"en", "Tax included"}, {"zh", "含税"}, {"ko", "세금 포함"}};
    // Japanese and English are equal here, so "OK" must come out once, followed by the Chinese
    // text on its own line.
    const Json alike = {{"ja", "OK"}, {"en", "OK"}, {"zh-Hant", "好"}};
    const struct {
        const char* what;
        Json note;
        PdfLangMode mode;
        const char* ui;
        const char* expected;
    } cases[] = {
        {"every mode but the UI's: trimmed, by line", note, PdfLangMode::jaEnZh, "en",
         "税込\nTax included\n含税"},
        {"each distinct text once", alike, PdfLangMode::zhEnDual, "en", "OK\n好"},
        {"the UI's language", note, PdfLangMode::currentLocale, "ja", "税込"},
        {"Chinese UI", note, PdfLangMode::currentLocale, "zh", "含税"},
        {"Korean UI takes Chinese, not Korean", note, PdfLangMode::currentLocale, "ko", "含税"},
        {"plain text is no note", Json("Tax included"), PdfLangMode::jaEnZh, "en", ""},
        {"nothing", Json(), PdfLangMode::currentLocale, "en", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MenuPdfTexts::localizedNote(c.note, QString::fromLatin1(c.ui), c.mode),
                  QString::fromUtf8(c.expected));
    }
}

TEST(MenuPdfTexts, SingleLanguageNamesForTheBuffetMenu) {
    const struct {
        const char* what;
        LanguageMap names;
        const char* language;
        const char* expected;
    } cases[] = {
        {"own language", {{"ko", "닭튀김"}, {"en", "Karaage"}}, "ko", "닭튀김"},
        {"Traditional takes Simplified before any other",
         {{"en", "Karaage"}, {"zh", "炸鸡"}}, "zh-Hant", "炸鸡"},
        {"missing: English, Japanese, Simplified in that order", {{"ja", "唐揚げ"}, {"zh", "炸鸡"}},
         "ko", "唐揚げ"},
        {"no names: the id", {}, "en", "301"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MenuPdfTexts::singleLanguageName(dish("301", c.names), c.language),
                  QString::fromUtf8(c.expected));
    }
    // An empty description stays empty; the id stands in for names only.
    EXPECT_EQ(MenuPdfTexts::singleLanguageDescription(dish("301"), "en"), QString());
}

TEST(MenuPdfTexts, BuffetTextsPreferTheStoresOwnUnlessBlank) {
    // One config covers three troubles: a blank title in Japanese, no zh-Hant title, and rules
    // that are a string instead of a map.
    const Json config = {{"title", {{"ja", "  "}, {"en", "Eat All"}, {"zh", "自助"}}},
                         {"rules", "not a map"}};
    EXPECT_EQ(MenuPdfTexts::buffetTitle(config, "en"), QStringLiteral("Eat All"));
    // A blank text counts as absent and leads to the built-in title in the same language, not to
    // the store's English one. For zh-Hant the store's own zh title still comes before the
    // built-in text.
    EXPECT_EQ(MenuPdfTexts::buffetTitle(config, "ja"), QStringLiteral("食べ放題・飲み放題メニュー"));
    EXPECT_EQ(MenuPdfTexts::buffetTitle(config, "zh-Hant"), QStringLiteral("自助"));
    EXPECT_EQ(MenuPdfTexts::buffetTitle(std::nullopt, "ko"), QStringLiteral("뷔페 메뉴 (무제한 이용)"));
    // The config has no subtitle and "fr" has no built-in one, so the English text is used.
    EXPECT_EQ(MenuPdfTexts::buffetSubtitle(config, "fr"),
              QStringLiteral("Selected Items • All-You-Can-Eat & Drink"));
    EXPECT_TRUE(MenuPdfTexts::buffetRules(config, "zh").startsWith(QStringLiteral("• 用餐时间限定")));
}

QStringList idsOf(const QList<MenuItem>& items) {
    QStringList ids;
    for (const MenuItem& i : items)
        ids << i.id;
    return ids;
}

TEST(MenuPdfTexts, DishOrderIsATotalOrderNumbersFirst) {
    // Code units put capitals before small letters, so B1 precedes a10, and a10 precedes a9
    // because '1' is less than '9'. The ids 02 and 2 have the same value, so their texts decide.
    // Twenty nines exceed 64 bits and are therefore sorted among the texts.
    const struct {
        const char* what;
        QStringList ids;
        QStringList expected;
    } cases[] = {
        {"numbers by value", {"10", "2", "301", "0"}, {"0", "2", "10", "301"}},
        {"texts by code units", {"b2", "B1", "a10", "a9"}, {"B1", "a10", "a9", "b2"}},
        {"mixed: numbers before texts, whatever the input order",
         {"1a", "10", "A7", "9"}, {"9", "10", "1a", "A7"}},
        {"equal values keep a fixed order", {"02", "2", "-1"}, {"-1", "02", "2"}},
        {"too large for a number counts as text",
         {"99999999999999999999", "5"}, {"5", "99999999999999999999"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<MenuItem> items;
        for (const QString& id : c.ids)
            items << dish(id);
        EXPECT_EQ(idsOf(MenuPdfTexts::sortedDishes(items)), c.expected);
        // The reversed input must give the same result. If 02 and 2 compared as equal, their order
        // could follow the input and one of the two checks would fail.
        std::reverse(items.begin(), items.end());
        EXPECT_EQ(idsOf(MenuPdfTexts::sortedDishes(items)), c.expected);
    }
}

TEST(MenuPdfTexts, CategoriesComeInTheFixedOrderThenByFirstAppearance) {
    // First appearance is judged after the dishes are sorted: Seasonal leads this list with id 5,
    // yet Autumn comes before it in the result because its dish has id 1. Both follow Others, the
    // last of the fixed categories present here.
    const QList<MenuItem> items = {
        dish("5", {}, {}, "Seasonal"),  dish("3", {}, {}, "Others"),
        dish("1", {}, {}, "Autumn"),    dish("4", {}, {}, "Desserts"),
        dish("2", {}, {}, "Dishes"),    dish("6", {}, {}, "Desserts"),
        dish("7", {}, {}, "Appetizer"),
    };
    QStringList order;
    QList<QStringList> members;
    for (const CategoryGroup& g : MenuPdfTexts::categoryGroups(items)) {
        order << g.category;
        members << idsOf(g.items);
    }
    EXPECT_EQ(order, (QStringList{"Dishes", "Desserts", "Appetizer", "Others", "Autumn", "Seasonal"}));
    EXPECT_EQ(members[1], (QStringList{"4", "6"}));
    // A category outside the fixed ones gets a shared heading instead of its own name. The second
    // check shows that currentLocale still gives a heading in three languages.
    EXPECT_EQ(MenuPdfTexts::categoryHeading("Seasonal", PdfLangMode::jaZhDual),
              QStringLiteral("おすすめ / Special Selection / 特色推薦"));
    EXPECT_EQ(MenuPdfTexts::categoryHeading("Dishes", PdfLangMode::currentLocale),
              QStringLiteral("精選主菜 / Main Dishes / メイン"));
}

} // namespace
} // namespace talvorin
