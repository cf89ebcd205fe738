// What a menu card shows, as values: drink rule, grid metrics, badges,
// states, prices and the editing buttons.
#include "customer_fixtures.h"
#include "generated/app_localizations.h"
#include "screens/customer/menu_item_card_model.h"
#include "screens/customer/sold_out_controls.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using test::dish;
using Kind = CardBadge::Kind;

// Checks both sides of each column change: 699 and 700, 1049 and 1050, 1399 and 1400. The picture
// widths fit one rule: take 20 off the page and 10 for each gap, divide by the columns, subtract
// 110, and keep the result between 120 and 240. For 700 with two columns that is 670 / 2 - 110 =
// 225, and for 200 it is 70, raised to 120.
TEST(MenuGrid, ColumnsAndPictureWidthByPageWidth) {
    struct Case {
        double width;
        int columns;
        double picture;
    } cases[] = {
        {500, 1, 240},
        {699, 1, 240},
        {700, 2, 225},
        {1049, 2, 240},
        {1050, 3, 1010.0 / 3 - 110},
        {1399, 3, 240},
        {1400, 4, 227.5},
        {1600, 4, 240},
        {300, 1, 170},
        {200, 1, 120},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menuGridColumns(c.width), c.columns) << c.width;
        // Uses the row's expected column count and not the computed one, so a wrong count does not
        // also show up as a wrong picture width.
        EXPECT_DOUBLE_EQ(menuPictureWidth(c.width, c.columns), c.picture) << c.width;
    }
    // The argument is the editing mode, which adds 40 pixels to the card for its extra buttons.
    EXPECT_EQ(menuCardHeight(true), 175);
    EXPECT_EQ(menuCardHeight(false), 135);
}

class CardModel : public ::testing::Test {
protected:
    // Twelve noon on Friday the 6th in Tokyo, which keeps states and times independent of the
    // machine's clock.
    const DateTime now = DateTime::utc(2026, 3, 6, 3, 0);
    MenuCardContext context(bool editing = false) const {
        MenuCardContext c;
        // The context keeps just a pointer, so the localizations object must outlive every model
        // built from it.
        c.l10n = &AppLocalizations::of(AppLocale::en());
        c.locale = AppLocale::en();
        c.referenceTime = now;
        c.storeZone = QStringLiteral("Asia/Tokyo");
        c.editing = editing;
        return c;
    }
    // Keeps the order of the badges, because the tests compare how they are stacked and not only
    // which ones are there.
    static QList<Kind> kinds(const MenuCardModel& m) {
        QList<Kind> k;
        for (const CardBadge& b : m.badges)
            k.append(b.kind);
        return k;
    }
};

TEST_F(CardModel, SoldOutUntilIsShownInStoreTime) {
    MenuItem d = dish("104", 900);
    // Handed over in the machine's local time on purpose. The line must still read 09:05 wherever
    // the test runs, since the store's zone decides.
    d.soldOutUntil = DateTime::utc(2026, 3, 7, 0, 5).toLocal(); // 09:05 on the 7th in Tokyo
    const MenuCardModel m = buildMenuCardModel(d, 0, context());
    EXPECT_TRUE(m.soldOut);
    EXPECT_EQ(m.soldOutUntilLine, "Sold out until 3/7 09:05");
    EXPECT_EQ(m.priceTone, PriceTone::SoldOut);

    d.soldOutUntil = now.subtract(Duration::minutes(1));
    EXPECT_FALSE(buildMenuCardModel(d, 0, context()).soldOut) << "an until-time already passed";
    d = soldOutIndefinitelyItem(d);
    const MenuCardModel indefinite = buildMenuCardModel(d, 0, context());
    EXPECT_TRUE(indefinite.soldOut);
    // Sold out without an end has no time to show, so the line is empty although the card is sold
    // out.
    EXPECT_TRUE(indefinite.soldOutUntilLine.isEmpty());
}

// Gives one dish a reason for every badge at once, then takes reasons away. New is missing from
// the first list although its date is still ahead, because coming soon takes its place.
TEST_F(CardModel, BadgesInStackingOrderAndComingSoonWinsOverNew) {
    MenuItem d = dish("105", 1000);
    // A discount price equal to the full price still earns the offer badge: that the field is set
    // is what counts, not whether it is lower.
    d.discountPrice = 1000;
    d.canTakeaway = false;
    d.newUntil = now.add(Duration::days(3));
    d.preReleaseDate = now.add(Duration::days(1));
    // An empty weekday list counts as limited, while the empty slot list further down does not.
    // The two fields follow different rules and cannot share one check for emptiness.
    d.availableWeekdays = QList<int>{};
    MenuCardContext c = context();
    c.buffet = BuffetContext{{"105"}, true};
    EXPECT_EQ(kinds(buildMenuCardModel(d, 0, c)),
              (QList<Kind>{Kind::BuffetFree, Kind::DineInOnly, Kind::Offer, Kind::ComingSoon,
                           Kind::Limited}));
    d.preReleaseDate.reset();
    d.availableWeekdays.reset();
    d.servingTimeSlots = QList<ServingTimeSlot>{};
    EXPECT_EQ(kinds(buildMenuCardModel(d, 0, context())),
              (QList<Kind>{Kind::DineInOnly, Kind::Offer, Kind::New}))
        << "an empty slot list is not limited";
    d.canTakeaway.reset();
    d.discountPrice.reset();
    // The end is exclusive: a dish that is new until exactly the reference time has lost its
    // badge.
    d.newUntil = now;
    EXPECT_TRUE(buildMenuCardModel(d, 0, context()).badges.isEmpty()) << "new until now is over";
}

// Each row pairs the price text with its tone. The dish at 680.4 also shows that no fraction
// reaches the card, and the buffet dish keeps its ¥380 as the struck price beside ¥0.
TEST_F(CardModel, PriceForms) {
    MenuItem offer = dish("106", 1000);
    offer.discountPrice = 1000;
    MenuItem drink = dish("305", 500, "NonAlcoholicBeverages");
    MenuItem free = dish("201", 380);
    MenuCardContext buffet = context();
    buffet.buffet = BuffetContext{{"201"}, true};
    struct Case {
        const char* why;
        MenuItem item;
        MenuCardContext context;
        const char* price;
        const char* struck;
        PriceTone tone;
    } cases[] = {
        {"a discount equal to the price still reads as an offer", offer, context(), "¥1000",
         "¥1000", PriceTone::Discount},
        {"drink", drink, context(), "¥500", "", PriceTone::Drink},
        {"dish", dish("1", 680.4), context(), "¥680", "", PriceTone::Dish},
        {"buffet-free", free, buffet, "¥0", "¥380", PriceTone::Free},
    };
    for (const Case& c : cases) {
        const MenuCardModel m = buildMenuCardModel(c.item, 0, c.context);
        EXPECT_EQ(m.priceText, QString::fromUtf8(c.price)) << c.why;
        EXPECT_EQ(m.struckPriceText, QString::fromUtf8(c.struck)) << c.why;
        EXPECT_EQ(m.priceTone, c.tone) << c.why;
    }
    EXPECT_EQ(buildMenuCardModel(drink, 0, context()).drinkTag, "Drinks");
    EXPECT_EQ(buildMenuCardModel(drink, 0, context()).idTag, "#305");
}

TEST_F(CardModel, PictureFallbackAndEditingButtons) {
    MenuItem d = dish("107", 900);
    // The address already contains "/menu/", so the default picture takes the place of what
    // follows it.
    d.imageUrl = QStringLiteral("http://store:3001/menu/dish_107.png");
    EXPECT_EQ(buildMenuCardModel(d, 0, context()).fallbackUrl,
              "http://store:3001/menu/default.webp");
    // Without "/menu/" there is nothing to cut, and the default path is appended to the entire
    // address, file name included.
    d.imageUrl = QStringLiteral("http://cdn.example/pictures/107.png");
    EXPECT_EQ(buildMenuCardModel(d, 0, context()).fallbackUrl,
              "http://cdn.example/pictures/107.png/menu/default.webp");

    // The cart count is handed in by the caller and passed through unchanged. The model never
    // looks at a cart itself.
    const MenuCardModel customer = buildMenuCardModel(d, 2, context());
    EXPECT_EQ(customer.inCartCount, 2);
    EXPECT_TRUE(customer.editText.isEmpty());
    const MenuCardModel editing = buildMenuCardModel(d, 0, context(true));
    EXPECT_EQ(editing.editText, "Edit");
    EXPECT_EQ(editing.soldOutActionText, "Set Sold Out");
    // The same button serves both directions. Once the dish is sold out its text changes, and the
    // resume flag tells the card which action a press means.
    d.soldOutIndefinite = true;
    const MenuCardModel resume = buildMenuCardModel(d, 0, context(true));
    EXPECT_TRUE(resume.soldOutActionResumes);
    EXPECT_EQ(resume.soldOutActionText, "Resume");
}

TEST_F(CardModel, AReservationTimeJudgesTheStates) {
    MenuItem d = dish("108", 900);
    d.soldOutUntil = now.add(Duration::hours(2));
    d.newUntil = now.add(Duration::hours(2));
    MenuCardContext later = context();
    // States are judged at the time the guest will eat, not at the present. Both periods end two
    // hours from now, so a day later the dish is on sale and no longer new.
    later.referenceTime = now.add(Duration::days(1));
    EXPECT_TRUE(buildMenuCardModel(d, 0, context()).soldOut);
    const MenuCardModel m = buildMenuCardModel(d, 0, later);
    EXPECT_FALSE(m.soldOut);
    EXPECT_TRUE(m.badges.isEmpty()) << "no longer new at the reservation time";
}

// Finds when the cards next need redrawing. Of the four times, one is past and one is exactly now,
// which leaves 2 and 3 hours ahead, and the nearer one wins.
TEST_F(CardModel, TheNextStateChangeIsTheEarliestTimeAhead) {
    MenuItem a = dish("1", 1);
    a.soldOutUntil = now.add(Duration::hours(3));
    a.newUntil = now.subtract(Duration::hours(1));
    MenuItem b = dish("2", 1);
    b.preReleaseDate = now.add(Duration::hours(2));
    b.newUntil = now;
    EXPECT_EQ(nextCardStateChange({a, b}, now), now.add(Duration::hours(2)));
    EXPECT_EQ(nextCardStateChange({a}, now), now.add(Duration::hours(3)));
    // Asked at the very moment of the release, nothing is left ahead. Returning a time equal to
    // now would give a caller a change that has already happened.
    EXPECT_FALSE(nextCardStateChange({b}, now.add(Duration::hours(2)))) << "times at or before";
    EXPECT_FALSE(nextCardStateChange({dish("3", 1)}, now));
}

// ---- sold-out controls ---------------------------------------------------------------

TEST(SoldOutControls, CopiesCarryOnlyTheTwoFields) {
    // Follows one dish through a timed stop, an open-ended stop and back on sale. The discount of
    // 800 is there to show that unrelated fields survive the copy.
    MenuItem d = dish("104", 900);
    d.discountPrice = 800;
    d.soldOutUntil = DateTime::utc(2026, 1, 1);
    const DateTime now = DateTime::utc(2026, 3, 6, 3, 0).toLocal();
    const MenuItem eight = soldOutForSpan(d, now, kDefaultSoldOutSpan);
    // The default span is 28800 seconds, eight hours, counted from the given time and not from the
    // old end date.
    EXPECT_EQ(eight.soldOutUntil, now.add(Duration::seconds(28800)));
    EXPECT_EQ(eight.soldOutIndefinite, false);
    EXPECT_EQ(eight.discountPrice, 800);
    const MenuItem forever = soldOutIndefinitelyItem(eight);
    EXPECT_EQ(forever.soldOutIndefinite, true);
    // Going indefinite clears the end time, so a leftover time cannot put the dish back on sale.
    EXPECT_FALSE(forever.soldOutUntil);
    const MenuItem back = resumedMenuItem(forever);
    EXPECT_EQ(back.soldOutIndefinite, false);
    EXPECT_FALSE(back.soldOutUntil);
    EXPECT_FALSE(back.isSoldOutAt(now));
}

// Hours are turned into minutes and rounded to the nearest one before the limits apply. 0.01 hours
// is 0.6 minutes and becomes 1, while 0.005 is 0.3, becomes 0 and is refused. 8760 hours gives
// 525600, the upper limit, and 8760.01 already lies beyond it.
TEST(SoldOutControls, HoursAreBoundedToAMinuteUpToAYear) {
    struct Case {
        const char* text;
        // No value means the text is refused. A decimal comma falls under this too, so "1,5" is
        // not read as 1.5.
        std::optional<qint64> minutes;
    } cases[] = {
        {"1.5", 90},
        {" 2 ", 120},
        {"0.01", 1},
        {"0.0125", 1},
        {"8760", 525600},
        {"0.005", std::nullopt},
        {"0", std::nullopt},
        {"-2", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e300", std::nullopt},
        {"8760.01", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soldOutMinutesFromHours(QString::fromUtf8(c.text)), c.minutes) << c.text;
}

} // namespace
} // namespace talvorin
