// The waiter station's own text table: every row in four languages, and the
// lookup's fall-backs by language and by key.
#include "screens/waiter/server_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace talvorin::waiter {
namespace {

// Pins the rule that a key's numeric value is its row's position in the table. A row added in the
// middle shifts each later one, so the first mismatch marks where rows and keys part ways.
TEST(ServerTexts, EveryKeyHasOneRowInKeyOrderWithAllFourTexts) {
    std::set<std::string> names;
    int index = 0;
    for (const TextRow& row : textRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(int(row.key), index++) << "text() finds a row by its key's position";
        // insert() reports false in second when the name is already in the set, so a duplicate
        // fails under the SCOPED_TRACE of the second row.
        EXPECT_TRUE(names.insert(row.name).second) << "a name is used once";
        // The null check comes first so that a missing text fails the expectation instead of being
        // dereferenced.
        for (const char* t : {row.en, row.zh, row.ja, row.ko})
            EXPECT_TRUE(t && *t) << "every row has all four texts";
    }
    // A lower bound, so new rows need no change here, while a table that shrinks below 87 names
    // fails.
    EXPECT_GE(names.size(), 87u);
}

TEST(ServerTexts, LookupFallsBackToEnglishThenToTheKey) {
    struct Case {
        AppLocale locale;
        QString key;
        QString expected;
        const char* guards;
    } cases[] = {
        {AppLocale::en(), "serverTerminal", "Server Terminal", "English"},
        {AppLocale::ja(), "serverTerminal", "接客端末", "Japanese"},
        {AppLocale::ko(), "serverTerminal", "서빙 터미널", "Korean"},
        {AppLocale::zh(), "serverTerminal", "服务员终端", "Simplified Chinese"},
        {AppLocale::zhHant(), "serverTerminal", "服务员终端",
         "Traditional Chinese reads the zh column"},
        {AppLocale(QStringLiteral("zh"), {}, QStringLiteral("TW")), "vacant", "空闲",
         "a region does not matter"},
        {AppLocale(QStringLiteral("fr")), "checkout", "Checkout",
         "a language without a column reads English"},
        {AppLocale::ja(), "noSuchKey", "noSuchKey", "a key the table lacks reads as itself"},
        {AppLocale::en(), "", "", "an empty key too"},
    };
    // The string-keyed lookup is used here, since only it can be asked for a key the table lacks,
    // such as "noSuchKey".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        EXPECT_EQ(text(c.key, c.locale), c.expected);
    }
}

TEST(ServerTexts, PlaceholdersAreFilledByPlainReplacement) {
    EXPECT_EQ(text(Text::appendToOrder, AppLocale::en(), "count", "3"),
              "Add to Active Order (3 items)");
    EXPECT_EQ(text(Text::linkedTo, AppLocale::ja(), "table", "4"), "4番席に連結中")
        << "the placeholder stands where the language puts it";
    // The text is filled for code alone, and the inserted "{count}" must come through literally.
    EXPECT_EQ(text(Text::dishCodeNotFound, AppLocale::en(), "code", "{count}"),
              "Dish code \"{count}\" not found")
        << "a value that looks like a placeholder stays as it is";
    EXPECT_EQ(text(Text::vacant, AppLocale::en(), "count", "3"), "Vacant")
        << "a text without the placeholder is unchanged";
}

} // namespace
} // namespace talvorin::waiter
