// The list sections of the menu item editor: discount rules, weekdays,
// serving-time slots and option groups with their choices.
#include "screens/admin/edit_menu_rules.h"

#include <gtest/gtest.h>

namespace talvorin::admin {
namespace {

// A fixed day is handed to withDiscountType as today, so the expected date texts hold on whatever
// day the tests run.
const QDate kToday(2025, 6, 10);

TEST(DiscountRules, TypeChangesResetTheDayOrTheDatesAndKeepTheValue) {
    DiscountDraft rule = newDiscount();
    EXPECT_EQ(rule.rule.type, "weekly");
    EXPECT_EQ(rule.rule.dayOfWeek, "monday");
    EXPECT_EQ(rule.valueText, "0.0");
    rule.valueText = QStringLiteral("30");

    // Switching to dates drops the weekday and starts both ends at the given day, so the rule
    // spans 2025-06-10 to 2025-06-10 until someone edits it. The typed "30" must survive each
    // switch of type.
    rule = withDiscountType(rule, QStringLiteral("date"), kToday);
    EXPECT_EQ(rule.rule.type, "date");
    EXPECT_FALSE(rule.rule.dayOfWeek);
    EXPECT_EQ(rule.rule.date, "2025-06-10");
    EXPECT_EQ(rule.rule.endDate, "2025-06-10");
    EXPECT_EQ(rule.valueText, "30");

    rule = withDiscountType(rule, QStringLiteral("weekly"), kToday);
    EXPECT_EQ(rule.rule.dayOfWeek, "monday");
    EXPECT_FALSE(rule.rule.date);
    EXPECT_FALSE(rule.rule.endDate);
    EXPECT_EQ(rule.valueText, "30");

    rule = withDiscountDay(rule, QStringLiteral("friday"));
    EXPECT_EQ(rule.rule.dayOfWeek, "friday");
    rule = withDiscountType(rule, QStringLiteral("weekly"), kToday);
    EXPECT_EQ(rule.rule.dayOfWeek, "monday") << "choosing Weekly again resets the day";

    // An unknown type leaves neither a day nor dates. The joined condition is false only when all
    // three are unset.
    rule = withDiscountType(rule, QStringLiteral("bogus"), kToday);
    EXPECT_FALSE(rule.rule.dayOfWeek || rule.rule.date || rule.rule.endDate);
}

TEST(DiscountRules, DateTextsAreKeptAsTypedAndDropTheDay) {
    DiscountDraft rule = newDiscount();
    // This is a date caught halfway through typing. Storing it clears the weekday but leaves the
    // type at "weekly", since the two date setters don't touch the type.
    rule = withDiscountFrom(rule, QStringLiteral("2025-07-0"));
    EXPECT_EQ(rule.rule.date, "2025-07-0") << "no check while typing";
    EXPECT_FALSE(rule.rule.dayOfWeek);
    EXPECT_EQ(rule.rule.type, "weekly");
    rule = withDiscountTo(rule, QStringLiteral("2025-07-31"));
    EXPECT_EQ(rule.rule.endDate, "2025-07-31");
    EXPECT_EQ(rule.rule.date, "2025-07-0");
}

TEST(DiscountRules, AValueTextStandsForANumberOrZeroUnlessRefused) {
    // Text that is no number counts as 0.0, while a negative or infinite number is refused.
    // Callers have to tell the two apart: "abc" gives a usable zero, "-10" gives no value.
    EXPECT_EQ(discountValue(""), 0.0);
    EXPECT_EQ(discountValue("abc"), 0.0);
    EXPECT_EQ(discountValue("150.5"), 150.5);
    EXPECT_FALSE(discountValue("-10"));
    EXPECT_FALSE(discountValue("inf"));
    EXPECT_EQ(weekdayKeys().size(), 7);
    EXPECT_EQ(weekdayKeys().front(), "monday");
    EXPECT_EQ(weekdayKeys().back(), "sunday");
}

TEST(Weekdays, DaysKeepTheOrderTheyWereSelectedIn) {
    QList<int> days;
    days = withWeekday(days, 5, true);
    days = withWeekday(days, 1, true);
    // Selecting 5 a second time neither duplicates it nor moves it to the end, so the list stays
    // 5, 1.
    days = withWeekday(days, 5, true);
    EXPECT_EQ(days, (QList<int>{5, 1}));
    days = withWeekday(days, 5, false);
    days = withWeekday(days, 1, false);
    EXPECT_TRUE(days.isEmpty());
}

TEST(ServingSlots, NewSlotsSpanTheDayAndTextsOpenThePickerOnlyWhenReadable) {
    EXPECT_EQ(newServingSlot(), (ServingTimeSlot{"00:00", "23:59"}));
    // One-digit parts are accepted, and "24:70" is pulled back to 23:59 instead of being refused.
    // Seconds, a missing minute part, a minus sign or words give no time at all.
    const struct {
        const char* text;
        std::optional<QTime> time;
    } cases[] = {
        {"09:05", QTime(9, 5)},   {"9:5", QTime(9, 5)},      {"23:59", QTime(23, 59)},
        {"24:70", QTime(23, 59)}, {"", std::nullopt},        {"noon", std::nullopt},
        {"9", std::nullopt},      {"9:05:00", std::nullopt}, {"-1:30", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slotTime(QString::fromUtf8(c.text)), c.time) << c.text;
    EXPECT_EQ(slotText(QTime(9, 5)), "09:05");
    EXPECT_EQ(slotText(QTime(0, 0)), "00:00");
}

TEST(OptionGroups, NewIdsCountFromTheListAndNeverRepeatOneStillThere) {
    QList<OptionDraft> groups;
    // Each new group is built from the list as it stands, so it has to be appended before the next
    // one is made. An empty list gives opt_0, a list of one gives opt_1.
    groups.append(newOptionGroup(groups));
    groups.append(newOptionGroup(groups));
    EXPECT_EQ(groups[0].id, "opt_0");
    EXPECT_EQ(groups[1].id, "opt_1");
    EXPECT_EQ(groups[0].names,
              (LanguageMap{{"en", ""}, {"ja", ""}, {"ko", ""}, {"zh", ""}, {"zh-Hant", ""}}));
    EXPECT_TRUE(groups[0].choices.isEmpty());

    groups.removeFirst(); // opt_1 is left; counting gives opt_1 again
    groups.append(newOptionGroup(groups));
    EXPECT_EQ(groups[1].id, "opt_2") << "unique within the dish";

    // The reference is taken after the last append to groups, because appending to a QList can
    // move its elements and leave an earlier reference dangling.
    OptionDraft& group = groups[0];
    group.choices.append(newChoice(group));
    group.choices.append(newChoice(group));
    EXPECT_EQ(group.choices[0].id, "c_0");
    EXPECT_EQ(group.choices[1].id, "c_1");
    EXPECT_EQ(group.choices[0].priceText, "") << "no price adjustment";
    // With c_0 gone, one choice is left and the count suggests c_1, which is still in use, so the
    // next free id is c_2.
    group.choices.removeFirst();
    group.choices.append(newChoice(group));
    EXPECT_EQ(group.choices[1].id, "c_2");
    EXPECT_EQ(newChoice(groups[1]).id, "c_0") << "each group counts its own choices";
}

TEST(OptionGroups, APriceTextStandsForAnAdjustmentOrNone) {
    // The flag starts as true so that the first check proves choicePrice clears it on success, not
    // merely that it leaves it alone.
    bool refused = true;
    EXPECT_EQ(choicePrice("150", &refused), 150.0);
    EXPECT_FALSE(refused);
    EXPECT_EQ(choicePrice("-50", &refused), -50.0) << "a cheaper choice";
    EXPECT_FALSE(choicePrice("", &refused));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(choicePrice("abc", &refused));
    EXPECT_FALSE(refused);
    // 1e999 is written as a number but is beyond the range of a double, so it is refused. Empty or
    // unreadable text just means no adjustment and leaves the flag false.
    EXPECT_FALSE(choicePrice("1e999", &refused));
    EXPECT_TRUE(refused);
}

} // namespace
} // namespace talvorin::admin
