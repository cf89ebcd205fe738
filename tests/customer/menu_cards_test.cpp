// The dish cards on the screen, with real clicks: adding portions, the
// options dialog, refused adds, sold-out cards, badges, pictures and the
// manager's sold-out controls.
#include "customer_screen_fixture.h"
#include "generated/app_localizations.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "widgets/app_network_image.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>

namespace talvorin {
namespace {

using test::dish;

// Adds nothing to the shared fixture. Each test first binds a table or leaves the kiosk unbound,
// because that decides whether a tap adds a dish or asks for a reservation.
class MenuCards : public test::CustomerScreenTest {};

// Fills the cart in three ways and checks that the card, the cart bar and the cart itself agree
// after each kind of tap.
TEST_F(MenuCards, TapAddsOnePortionAndTheCardCountsEveryEntryOfItsDish) {
    bindTable("3");
    start();
    setMenu({dish("101", 880), test::dishWithOptions("12", 900)});
    EXPECT_TRUE(find("call_service_fab")->isVisible()) << "a bound table with an empty cart";

    click(card("101"));
    ASSERT_EQ(screen->state().cart.size(), 1);
    EXPECT_FALSE(screen->state().cart[0].isTakeaway) << "a table's portions are eaten in";
    // The card's own model is checked as well as the cart, which proves that the count came back
    // to the card after the tap.
    EXPECT_EQ(card("101")->model().inCartCount, 1);
    EXPECT_TRUE(find("cart_bar")->isVisible());
    EXPECT_FALSE(find("call_service_fab")->isVisible()) << "the cart bar takes its place";
    EXPECT_EQ(find<QLabel>("cart_bar_count")->text(), "1 items");
    EXPECT_EQ(find<QLabel>("cart_bar_total")->text(), "¥880");

    // A dish with options asks for them: once changed, once as preselected.
    click(find("add_to_cart_button_12"));
    ASSERT_TRUE(dialog("options_dialog"));
    // Moves the spice away from its preselected "mild", which adds 50 to the price. The size is
    // left at its preselected "S".
    click("option_chip_spice_hot");
    click("options_confirm");
    // This time the card itself is tapped and not its add button. Both have to lead to the options
    // dialog.
    click(card("12"));
    ASSERT_TRUE(dialog("options_dialog"));
    click("options_confirm");
    ASSERT_EQ(screen->state().cart.size(), 3);
    // Entry 0 is the plain dish from before, so the two portions with options are entries 1 and 2,
    // in the order they were confirmed.
    EXPECT_EQ(screen->state().cart[1].selectedOptions, (TextMap{{"spice", "hot"}, {"size", "S"}}));
    EXPECT_EQ(screen->state().cart[2].selectedOptions, (TextMap{{"spice", "mild"}, {"size", "S"}}));
    // The card counts by dish and not by cart entry, so the two portions add up although their
    // options differ.
    EXPECT_EQ(card("12")->model().inCartCount, 2) << "two entries with different options";
    EXPECT_EQ(find<QLabel>("cart_bar_count")->text(), "3 items");
    // 880 for the plain dish, 900 + 50 for the hot portion and 900 for the mild one make 2730.
    EXPECT_EQ(find<QLabel>("cart_bar_total")->text(), "¥2730");
    shoot("cards_in_cart");

    // Cancelling the options dialog adds nothing.
    click(card("12"));
    click("options_cancel");
    // Still the three entries from before: opening the dialog must not put a portion in the cart
    // ahead of the confirmation.
    EXPECT_EQ(screen->state().cart.size(), 3);
}

TEST_F(MenuCards, OnlyTheSevenCategoriesHavePages) {
    bindTable("3");
    start();
    // Two dishes have a category that is shown. The other two differ from the known ones, one by
    // name and one merely by its lower-case first letter.
    setMenu({dish("101", 880, "Dishes"), dish("301", 400, "NonAlcoholicBeverages"),
             dish("901", 500, "Seasonal"), dish("902", 500, "dishes")});
    EXPECT_NE(card("101"), nullptr);
    // Compares the page's full list of ids, so a dish that had slipped onto the wrong page would
    // be noticed too.
    EXPECT_EQ(screen->page("NonAlcoholicBeverages")->dishIds(), QStringList{"301"});
    EXPECT_EQ(card("901"), nullptr) << "a category of its own is not shown";
    EXPECT_EQ(card("902"), nullptr) << "categories match exactly";
}

TEST_F(MenuCards, ChoicePricesShowUnlessTheDishIsBuffetFree) {
    bindTable("3");
    start();
    // Names dish 12 as covered by the buffet. That alone does not make it free: the first dialog
    // below still shows the extra price.
    setStoreStatus({{"isOpen", true}, {"buffet", {{"itemIds", {"12"}}}}});
    setMenu({test::dishWithOptions("12", 900), dish("800", 2980)});
    click(card("12"));
    ASSERT_NE(find<QAbstractButton>("option_chip_size_L"), nullptr);
    EXPECT_EQ(find<QAbstractButton>("option_chip_size_L")->text(), "L (+¥100)");
    // A choice without an extra price shows its name alone, not "(+¥0)".
    EXPECT_EQ(find<QAbstractButton>("option_chip_size_S")->text(), "S");
    click("options_cancel");

    // With this dish in the cart the plan applies, and the dialog opened next drops the extra
    // price of the large size.
    click(card("800"));
    click(card("12"));
    EXPECT_EQ(find<QAbstractButton>("option_chip_size_L")->text(), "L") << "free under the plan";
    click("options_confirm");
    // Dish 12 is now in the cart as well and adds nothing, so the total stays at the 2980 of dish
    // 800.
    EXPECT_EQ(find<QLabel>("cart_bar_total")->text(), "¥2980");
}

TEST_F(MenuCards, ASoldOutCardTakesNoTapAndShowsItsUntilTimeInStoreTime) {
    bindTable("3");
    start();
    MenuItem salmon = dish("104", 1480);
    // 125 minutes after the fixture's noon is 14:05, stored in local time so that the card has to
    // convert it to the store's zone.
    salmon.soldOutUntil = now.add(Duration::minutes(125)).toLocal(); // 14:05 in Tokyo
    setMenu({salmon});
    click(card("104"));
    // Both ways of adding are tried, the card and its button. Disabling the button alone would
    // still leave the card tap open.
    click(find("add_to_cart_button_104"));
    EXPECT_TRUE(screen->state().cart.isEmpty());
    EXPECT_FALSE(find<QAbstractButton>("add_to_cart_button_104")->isEnabled());
    EXPECT_EQ(card("104")->model().soldOutUntilLine, "Sold out until 3/6 14:05");
    shoot("card_sold_out");
}

// The picture of a sold-out dish is shown in grey under its veil, and in
// its colours again once the dish is back on sale: a loaded picture, and the
// box of a drink without one.
TEST(MenuCardSoldOutPicture, TurnsGreyAndBackAgain) {
    // A picture already in the shared cache (at the card's decode size: the
    // widest grid picture by the editing card's height) shows at once.
    QPixmap red(240, 175);
    // A strong red, so that losing the colour is easy to measure.
    red.fill(QColor(220, 40, 30));
    // The cache key is the address followed by the decode size. It must match what the card asks
    // for, or the picture would be loaded from an address where nothing listens.
    QPixmapCache::insert(QStringLiteral("http://127.0.0.1:1/red.png|240|175"), red);
    // The two rows cover both things that can fill the picture area: a loaded image, and the
    // coloured box drawn for a drink without one.
    struct Case {
        const char* what;
        const char* imageUrl;
        bool drink;
    } cases[] = {{"a loaded picture", "http://127.0.0.1:1/red.png", false},
                 {"a drink without a picture", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuCardModel model;
        model.id = QStringLiteral("101");
        model.name = QStringLiteral("#101 Gyoza");
        model.idTag = QStringLiteral("#101");
        model.priceText = QStringLiteral("¥500");
        model.imageUrl = QString::fromLatin1(c.imageUrl);
        model.drink = c.drink;
        model.soldOutLabel = QStringLiteral("SOLD OUT");
        MenuItemCard card(QStringLiteral("101"));
        card.setMetrics(200, 135);
        card.resize(400, 135);
        // Inside the picture, clear of the badges, the tag and the icon.
        auto pictureAt = [&card, &model](bool soldOut) {
            // Changes the sold-out flag on a copy and nothing else, so a difference between the
            // measured pixels comes from that flag.
            MenuCardModel m = model;
            m.soldOut = soldOut;
            card.apply(m);
            // Draws the card off screen and reads one pixel from the picture area, which needs no
            // visible window.
            return card.grab().toImage().pixelColor(30, 110);
        };
        const QColor onSale = pictureAt(false);
        const QColor soldOut = pictureAt(true);
        // Goes back to on sale on the same card, because a new card could not reveal a grey
        // picture that had stuck.
        const QColor again = pictureAt(false);
        // Saturation runs from 0 to 255. This first makes sure that there was colour to lose,
        // since a grey start would make the next check pass for nothing.
        EXPECT_GT(onSale.hsvSaturation(), 20) << onSale.name().toStdString();
        EXPECT_LE(soldOut.hsvSaturation(), 3) << soldOut.name().toStdString() << " is not grey";
        EXPECT_LT(soldOut.value(), onSale.value()) << "no veil over the picture";
        // Together with the line above this gives a range: darker than on sale because of the
        // veil, but not nearly black, which would mean that the veil covers an empty area.
        EXPECT_GT(soldOut.value(), 40) << "the grey picture is missing under the veil";
        EXPECT_EQ(again, onSale) << "the colours did not come back";
    }
}

TEST_F(MenuCards, BadgesAndPricesOnTheCards) {
    bindTable("3");
    start();
    MenuItem soon = dish("105", 860);
    soon.preReleaseDate = now.add(Duration::days(2)).toLocal();
    // New for longer than the dish is unreleased, so both reasons hold at once and the order of
    // preference has to decide.
    soon.newUntil = now.add(Duration::days(9)).toLocal();
    MenuItem offer = dish("106", 1280);
    offer.discountPrice = 1280;
    setMenu({soon, offer});
    QList<CardBadge::Kind> kinds;
    for (const CardBadge& badge : card("105")->model().badges)
        kinds.append(badge.kind);
    EXPECT_EQ(kinds, (QList<CardBadge::Kind>{CardBadge::Kind::ComingSoon}))
        << "coming soon wins over new";
    const MenuCardModel& same = card("106")->model();
    // Stops here if the count is wrong, as the next line reads the first badge without checking.
    ASSERT_EQ(same.badges.size(), 1);
    EXPECT_EQ(same.badges[0].text, "OFFER") << "a discount price equal to the price";
    EXPECT_EQ(same.priceText, "¥1280");
    EXPECT_EQ(same.struckPriceText, "¥1280");
    EXPECT_EQ(same.priceTone, PriceTone::Discount);
}

TEST_F(MenuCards, APictureAddressWithoutMenuFallsBackToItsDefaultPicture) {
    bindTable("3");
    start();
    MenuItem d = dish("109", 700);
    // Nothing listens there, so the first address fails at once.
    d.imageUrl = QStringLiteral("http://127.0.0.1:1/pictures/109.png");
    setMenu({d});
    auto* picture = card("109")->findChild<AppNetworkImage*>(QStringLiteral("menu_item_picture"));
    ASSERT_NE(picture, nullptr);
    // Loading runs through the event loop, so the change of address is waited for and not read at
    // once. The address has no "/menu/", so the default path is appended to all of it.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return picture->currentUrl() == "http://127.0.0.1:1/pictures/109.png/menu/default.webp";
    }));
    // The fallback address fails as well. The picture must then settle in the failed state and not
    // keep trying further addresses.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return picture->state() == AppNetworkImage::State::Failed; }));
}

TEST_F(MenuCards, AnUnboundKioskAsksForTheReservationBeforeAdding) {
    start();
    setMenu({dish("101", 880)});
    click(card("101"));
    EXPECT_TRUE(dialog("pre_order_dialog")) << "no table and no reservation";
    EXPECT_TRUE(screen->state().cart.isEmpty());
    click("pre_order_cancel");

    // Two guests make this a visit to a table, so the dish is added directly and marked as eaten
    // in.
    screen->setReservationDetails(now.add(Duration::days(1)), 2, std::nullopt, std::nullopt);
    settle();
    click(card("101"));
    ASSERT_EQ(screen->state().cart.size(), 1);
    EXPECT_FALSE(screen->state().cart[0].isTakeaway) << "a table reservation with guests";
    // The same time with no guests turns the order into a pre-order to collect. Only entries added
    // from now on are takeaway.
    screen->setReservationDetails(now.add(Duration::days(1)), 0, std::nullopt, std::nullopt);
    settle();
    click(card("101"));
    // The takeaway portion is an entry of its own beside the eaten-in one, although it is the same
    // dish.
    ASSERT_EQ(screen->state().cart.size(), 2);
    EXPECT_TRUE(screen->state().cart[1].isTakeaway) << "a pre-order without guests is takeaway";
}

// Each dish fails a different rule: its weekday, its hours or its release date. The first two
// share an error text, while a dish still to come gives a warning with its date.
TEST_F(MenuCards, RefusedAddsShowWhyAndAddNothing) {
    bindTable("3");
    start();
    MenuItem weekdays = dish("30", 800);
    weekdays.availableWeekdays = QList<int>{1, 2}; // it is Friday
    MenuItem dinner = dish("31", 900);
    dinner.servingTimeSlots = QList<ServingTimeSlot>{{"17:00", "22:00"}}; // it is 12:00
    MenuItem soon = dish("32", 1200);
    // 16:00 UTC on 31 March is 01:00 on 1 April in Tokyo. The message must say 04-01, which a date
    // taken in UTC would miss.
    soon.preReleaseDate = DateTime::utc(2026, 3, 31, 16, 0).toLocal(); // 04-01 in Tokyo
    setMenu({weekdays, dinner, soon});
    struct Case {
        const char* id;
        const char* text;
        ui::SnackKind kind;
    } cases[] = {
        {"30", "The selected time is outside working hours.", ui::SnackKind::Error},
        {"31", "The selected time is outside working hours.", ui::SnackKind::Error},
        {"32", "Available from 04-01", ui::SnackKind::Warning},
    };
    for (const Case& c : cases) {
        // Clears the previous message first. Dishes 30 and 31 expect the same text, so one left
        // over from the first would let the second pass unseen.
        frame->snackBars()->hideCurrent();
        click(card(c.id));
        EXPECT_EQ(snackText(), QString::fromUtf8(c.text)) << c.id;
        EXPECT_EQ(snackKind(), c.kind) << c.id;
    }
    EXPECT_TRUE(screen->state().cart.isEmpty());

    // At the table, the same dish is fine on one of its days.
    clock->set(DateTime::utc(2026, 3, 9, 3, 0).toLocal()); // Monday 12:00
    click(card("30"));
    EXPECT_EQ(screen->state().cart.size(), 1);
}

// Puts the screen into editing mode by joining as manager and catches each changed dish in a list
// instead of sending it. One dish is on sale and one is sold out without an end, so both forms of
// the button are on the page.
class ManagerSoldOut : public test::CustomerScreenTest {
protected:
    void SetUp() override {
        CustomerScreenTest::SetUp();
        bindTable("3");
        start();
        // With this in place a press on the controls ends in the list below, and the tests can
        // read exactly what would have gone to the store.
        screen->setMenuItemSender([this](const MenuItem& item) { sent.append(item); });
        socket->joinRole(QStringLiteral("manager"));
        MenuItem gone = dish("104", 1480);
        gone.soldOutIndefinite = true;
        setMenu({dish("101", 880), gone});
    }
    QList<MenuItem> sent;
};

TEST_F(ManagerSoldOut, EditingModeCardsCarryTheButtons) {
    EXPECT_EQ(card("101")->height(), 175);
    EXPECT_TRUE(find("menu_item_edit_button_101")->isVisible());
    // In editing mode a tap on the card is ignored, whereas the add button keeps working. This
    // separates a manager's taps from orders.
    click(card("101"));
    EXPECT_TRUE(screen->state().cart.isEmpty()) << "a card tap does nothing in editing mode";
    click(find("add_to_cart_button_101"));
    EXPECT_EQ(screen->state().cart.size(), 1) << "the add button still adds";
    shoot("cards_editing_mode");
    click("menu_item_edit_button_101");
    EXPECT_NE(find("edit_menu_screen"), nullptr);
    // Takes the editing page off again so that the checks after it see the menu.
    ui::PageStack::popFrom(find("edit_menu_screen"));
    settle();

    // Changes the role on the running screen. The cards must shrink from 175 back to 135 and hide
    // their buttons without a new menu being sent.
    socket->joinRole(QStringLiteral("customer"));
    settle();
    EXPECT_EQ(card("101")->height(), 135);
    EXPECT_FALSE(find("menu_item_edit_button_101")->isVisible());
}

// Checks every language at every width, since a label that fits in one language may be cut in
// another and the narrowest cards come right at a column change.
TEST_F(ManagerSoldOut, EditingButtonLabelsReadWholeInEveryLanguageAndWidth) {
    // The narrowest card of each column count, and the usual window.
    const int widths[] = {700, 1050, 1280, 1400};
    const AppLocale locales[] = {AppLocale::en(), AppLocale::ja(), AppLocale::ko(), AppLocale::zh(),
                                 AppLocale::zhHant()};
    // Measures with the bold size 11 font, independently of the buttons, so the check does not
    // rely on their own size hints.
    const QFontMetrics metrics(ui::appFont(11, true));
    for (const AppLocale& locale : locales) {
        scope->locale().setLocale(locale);
        for (int width : widths) {
            SCOPED_TRACE(locale.toString().toStdString() + " at " + std::to_string(width));
            frame->resize(width, 720);
            settle();
            // Minus one means that no card has been measured yet at this width. The first card
            // sets the value and the second is compared with it.
            int pictureWidth = -1;
            // 101 is on sale and 104 is sold out, so their sold-out buttons carry different texts
            // and both have to fit.
            for (const char* id : {"101", "104"}) {
                for (const QString& button : {QStringLiteral("menu_item_edit_button_"),
                                              QStringLiteral("menu_item_sold_out_button_")}) {
                    auto* b = find<QAbstractButton>(button + QLatin1String(id));
                    ASSERT_TRUE(b->isVisible());
                    // Twelve pixels are added to the bare text for the space around it, so a label
                    // that only just touches the edges counts as cut.
                    EXPECT_LE(metrics.horizontalAdvance(b->text()) + 12, b->width())
                        << b->text().toStdString() << " is cut";
                }
                // Sold out or not, the cards of one grid keep one picture width
                // (to the pixel the grid's rounding of card widths leaves).
                const int w = card(QString::fromLatin1(id))->pictureWidth();
                // 120 is the smallest picture width the grid gives. Making room for longer button
                // texts must not push the picture below it.
                EXPECT_GE(w, 120);
                if (pictureWidth >= 0) {
                    EXPECT_NEAR(w, pictureWidth, 1);
                }
                pictureWidth = w;
            }
        }
    }
    // The loop ends in Traditional Chinese at 1400, so language and width are set again for the
    // picture.
    scope->locale().setLocale(AppLocale::ja());
    frame->resize(1050, 720);
    settle();
    shoot("cards_editing_mode_ja_1050");
}

TEST(MenuCardBadges, ABadgeWithoutTextIsNotDrawn) {
    MenuCardModel model;
    model.id = QStringLiteral("101");
    model.name = QStringLiteral("#101 Gyoza");
    model.idTag = QStringLiteral("#101");
    model.priceText = QStringLiteral("¥500");
    MenuItemCard card(QStringLiteral("101"));
    card.setMetrics(200, 135);
    card.resize(400, 135);
    // Looks for the red of the badge at one point near the card's top left corner, after drawing
    // the card with the given model.
    auto redAt = [&card](const MenuCardModel& m) {
        card.apply(m);
        const QImage shot = card.grab().toImage();
        return shot.pixelColor(9, 9) == QColor(ui::Palette::red); // inside the first badge
    };
    MenuCardModel withWord = model;
    // The same badge kind as in the empty case, so the text is the sole difference. Finding red
    // here also proves that the point checked lies inside a badge.
    withWord.badges = {{CardBadge::Kind::New, QStringLiteral("New")}};
    EXPECT_TRUE(redAt(withWord)) << "a badge with its word shows";
    MenuCardModel empty = model;
    empty.badges = {{CardBadge::Kind::New, QString()}};
    EXPECT_FALSE(redAt(empty)) << "an empty red box shows at the top left";
}

// Sends the three kinds of change one after the other and reads each one from the list of sent
// dishes.
TEST_F(ManagerSoldOut, EightHoursIndefinitelyAndResume) {
    click("menu_item_sold_out_button_101");
    ASSERT_TRUE(dialog("sold_out_dialog"));
    click("sold_out_eight_hours");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].id, "101");
    EXPECT_EQ(sent[0].soldOutUntil, now.add(Duration::hours(8)));
    EXPECT_EQ(sent[0].soldOutIndefinite, false);
    EXPECT_FALSE(dialog("sold_out_dialog"));
    // A press sends the change but does not touch the card. Here nothing answers, so the dish
    // stays on sale on the screen until a new menu arrives.
    EXPECT_FALSE(card("101")->model().soldOut) << "the card waits for the store's menu";

    // Because the card did not change, its button still offers to set the dish sold out and opens
    // the dialog once more.
    click("menu_item_sold_out_button_101");
    click("sold_out_indefinitely");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].soldOutIndefinite, true);
    EXPECT_FALSE(sent[1].soldOutUntil);

    EXPECT_EQ(find<QAbstractButton>("menu_item_sold_out_button_104")->text(), "Resume");
    // Resuming needs no choice, so the dish goes out at once without a dialog.
    click("menu_item_sold_out_button_104");
    ASSERT_EQ(sent.size(), 3);
    // Both fields are cleared in what is sent, so neither an end time nor the open-ended mark can
    // keep the dish off sale.
    EXPECT_EQ(sent[2].soldOutIndefinite, false);
    EXPECT_FALSE(sent[2].soldOutUntil);
}

TEST_F(ManagerSoldOut, CustomHoursAreBoundedAndRefusalsKeepTheDialog) {
    click("menu_item_sold_out_button_101");
    click("sold_out_custom_hours");
    ASSERT_TRUE(dialog("sold_out_hours_dialog"));
    auto* field = find<QLineEdit>("sold_out_hours_field");
    // One input for each kind of refusal: zero, negative, not a number, under half a minute, and
    // more than the 8760 hours of a year.
    for (const char* bad : {"0", "-2", "abc", "0.005", "9000"}) {
        field->setText(bad);
        click("sold_out_hours_confirm");
        EXPECT_EQ(snackText(), "Please enter a valid number of hours") << bad;
        // The dialog stays open after a refusal, which lets the manager correct the entry. It also
        // keeps the field found above usable for the next round.
        EXPECT_TRUE(dialog("sold_out_hours_dialog")) << bad;
    }
    // Checked once after all the refusals: not one of them may have sent a change.
    EXPECT_TRUE(sent.isEmpty());
    field->setText("1.5");
    click("sold_out_hours_confirm");
    ASSERT_EQ(sent.size(), 1);
    // 1.5 hours become 90 minutes from the present, and with a valid entry the dialog closes.
    EXPECT_EQ(sent[0].soldOutUntil, now.add(Duration::minutes(90)));
    EXPECT_FALSE(dialog("sold_out_hours_dialog"));
}

} // namespace
} // namespace talvorin
