// The cart sheet, the order button and the reservation dialog and bar of
// the customer screen, driven by real clicks. The connection service has no
// socket here, so a placed order is built in its own order list, where the
// tests read it.
#include "customer_screen_fixture.h"
#include "platform/ui/date_picker_dialog.h"
#include "platform/ui/time_picker_dialog.h"
#include "screens/customer/cart_sheet.h"
#include "screens/customer/reservation_widgets.h"
#include "support/store_orders.h"
#include "widgets/filled_button.h"
#include "widgets/text_chip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

namespace talvorin {
namespace {

using test::dish;
using test::Json;

// Drives the cart sheet through object names: rows are found by their grouping key, their parts by
// fixed names within the row. The helpers that read return a marker text when something is
// missing, so a failed comparison shows what was absent. The helpers that act use ASSERT, which
// leaves only the helper itself; the test goes on after it.
class CartSheetTest : public test::CustomerScreenTest {
protected:
    /// The row on show for a grouping key (a removed row lingers hidden).
    QWidget* row(const QString& key) const {
        QWidget* r = find(QStringLiteral("cart_row_") + key);
        return r && r->isVisible() ? r : nullptr;
    }
    // Tells three cases apart: no visible row, no such part, and a part that is there but hidden,
    // which reads as an empty text. A test that expects "" therefore also checks that the part
    // exists.
    QString rowText(const QString& key, const QString& part) const {
        QWidget* r = row(key);
        if (!r)
            return QStringLiteral("<no row>");
        // Returns within the first pass, so only the first label of that name counts. isVisibleTo
        // asks whether the label itself is hidden within the row, whatever the state of the
        // windows around it.
        for (QLabel* label : r->findChildren<QLabel*>(part))
            return label->isVisibleTo(r) ? label->text() : QString();
        return QStringLiteral("<no part>");
    }
    void clickIn(const QString& key, const QString& part) {
        QWidget* r = row(key);
        ASSERT_NE(r, nullptr) << key.toStdString();
        click(r->findChild<QWidget*>(part));
    }
    // Reads the text whether or not the label is on show; visibility needs a check of its own.
    QString labelText(const QString& name) const {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    void openSheet() {
        click("cart_bar_view_cart");
        ASSERT_TRUE(overlayOpen("cart_sheet"));
    }
    void confirmSheet() {
        openSheet();
        click("cart_sheet_confirm");
    }
    /// Opening hours every day 11:00 to 22:00 in Tokyo.
    Json storeStatus() const {
        // Each day gets a list with a single span. The closing time itself no longer counts as
        // open, as the dialog test below shows with 22:00 and 21:59.
        Json hours = Json::object();
        for (const char* day :
             {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
            hours[day] = Json::array({Json{{"open", "11:00"}, {"close", "22:00"}}});
        return Json{{"isOpen", true}, {"timezone", "Asia/Tokyo"}, {"allWorkHours", hours}};
    }
    void type(const QString& name, const QString& text) {
        auto* edit = find<QLineEdit>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        // Replaces the whole content: typing "x" after "3" leaves "x", not "3x".
        edit->setText(text);
        settle();
    }
    void pickDate(const QDate& date) {
        click("pre_order_date");
        // The day is reached through its date in the object name, so it has to be one the opened
        // calendar has a cell for.
        click(QStringLiteral("date_picker_day_") + date.toString(QStringLiteral("yyyy-MM-dd")));
        click("date_picker_ok");
    }
    void pickTime(const QTime& time) {
        click("pre_order_time");
        auto* picker = find<ui::TimePickerDialog>(QString());
        ASSERT_NE(picker, nullptr);
        // The time is set on the dialog directly; only the OK button is really clicked.
        picker->setSelectedTime(time);
        click("time_picker_ok");
    }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
};

TEST_F(CartSheetTest, RowsShowCountsPricesAndTheTakeawayControl) {
    bindTable("3");
    start();
    MenuItem plain = dish("1", 850);
    MenuItem offer = dish("2", 1000);
    offer.discountPrice = 800.0;
    MenuItem dineIn = dish("3", 600);
    dineIn.canTakeaway = false;
    setMenu({plain, offer, dineIn});
    // The order of adding matters for the checks on the cart below: dish 1, dish 2, dish 1, dish
    // 3.
    screen->addToCart(plain);
    screen->addToCart(offer);
    screen->addToCart(plain);
    screen->addToCart(dineIn);
    settle();
    openSheet();

    // A row key is made of the dish id, the takeaway flag and the chosen options, so portions that
    // agree in all three share a row.
    const QString a = "1__false__", b = "2__false__", c = "3__false__";
    // The title counts portions, not rows: four portions lie in three rows.
    EXPECT_EQ(labelText("cart_sheet_title"), "View Cart (4)");
    EXPECT_EQ(rowText(a, "cart_row_count"), "2");
    // The row price covers all its portions, 2 × 850, while the unit line shows the price of one.
    EXPECT_EQ(rowText(a, "cart_row_price"), "¥1700");
    EXPECT_EQ(rowText(a, "cart_row_unit"), "¥850 / 份");
    EXPECT_EQ(rowText(a, "cart_row_strike"), "");
    EXPECT_EQ(rowText(b, "cart_row_strike"), "¥1000");
    EXPECT_EQ(rowText(b, "cart_row_price"), "¥800");
    EXPECT_EQ(rowText(b, "cart_row_unit"), "") << "one portion has no per-portion line";
    EXPECT_EQ(row(c)->findChild<TextChip*>("cart_row_takeaway")->text(), "Dine-in Only");
    // 1700 for two of dish 1, 800 for the discounted dish 2 and 600 for dish 3.
    EXPECT_EQ(labelText("cart_sheet_total"), "Total: ¥3100");
    EXPECT_EQ(find<FilledButton>("cart_sheet_confirm")->text(), "Confirm Order");

    // Plus puts the copy after the row's last portion; the bar follows.
    clickIn(a, "cart_row_plus");
    EXPECT_EQ(rowText(a, "cart_row_count"), "3");
    // The last portion of dish 1 was at index 2, so the copy lands at index 3 and pushes the
    // dine-in dish to index 4.
    EXPECT_EQ(screen->state().cart[3].item.id, "1");
    EXPECT_EQ(labelText("cart_bar_total"), "¥3950");

    // The chip turns every portion of the row into takeaway; a dine-in-only
    // chip does nothing.
    clickIn(a, "cart_row_takeaway");
    // The takeaway flag is part of the key, so the row is now found under a new key and no longer
    // under the old one.
    EXPECT_NE(row("1__true__"), nullptr);
    int takeaway = 0;
    for (const CartItem& e : screen->state().cart)
        takeaway += e.isTakeaway ? 1 : 0;
    EXPECT_EQ(takeaway, 3);
    clickIn(c, "cart_row_takeaway");
    EXPECT_FALSE(screen->state().cart.last().isTakeaway);

    // Delete removes the whole row at once. Minus takes one portion, which for dish 3 was the
    // last, so just the three portions of dish 1 stay.
    clickIn(b, "cart_row_delete");
    EXPECT_EQ(row(b), nullptr);
    clickIn(c, "cart_row_minus");
    EXPECT_EQ(screen->state().cart.size(), 3);
    clickIn("1__true__", "cart_row_delete");
    EXPECT_TRUE(screen->state().cart.isEmpty());
    EXPECT_EQ(labelText("cart_sheet_empty_text"), "Your cart is empty");
    shoot("cart_sheet_empty");
    click("cart_sheet_close");
    EXPECT_FALSE(overlayOpen("cart_sheet"));
}

TEST_F(CartSheetTest, TheTakeawayChoiceIsABoxAndALongListShowsThatItGoesOn) {
    bindTable("3");
    start();
    QList<MenuItem> dishes;
    for (int i = 1; i <= 6; ++i)
        dishes.append(dish(QString::number(i), 500 + i));
    setMenu(dishes);
    // Looks the row up anew on each call, because ticking the box changes the row's key.
    const auto icon = [&](const QString& key) {
        return row(key)->findChild<TextChip*>("cart_row_takeaway")->chipStyle().icon;
    };
    screen->addToCart(dishes[0]);
    settle();
    openSheet();
    EXPECT_EQ(icon("1__false__"), ui::Icon::CheckBoxBlank) << "an empty box while unticked";
    EXPECT_EQ(shown("cart_sheet_scroll_cue"), nullptr) << "one row: nothing below";
    clickIn("1__false__", "cart_row_takeaway");
    EXPECT_EQ(icon("1__true__"), ui::Icon::CheckBoxTicked);
    // Unticking brings the row back under its first key, so the rest of the test begins with an
    // ordinary row.
    clickIn("1__true__", "cart_row_takeaway");
    ASSERT_NE(row("1__false__"), nullptr);

    // Starts at 1 because the first dish is already in the cart, which makes six rows in all.
    for (int i = 1; i < 6; ++i)
        screen->addToCart(dishes[i]);
    settle();
    auto* rows = find<QScrollArea>("cart_sheet_rows");
    QScrollBar* bar = rows->verticalScrollBar();
    // Both a wide and a narrow window are tried.
    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        frame->resize(width, 720);
        settle();
        // The pass before left the list at its end, where no cue is shown, so each width starts
        // from the top again.
        bar->setValue(0);
        settle();
        // Without anything to scroll, the checks on the cue would say nothing about it.
        ASSERT_GT(bar->maximum(), 0) << "six rows do not fit";
        EXPECT_NE(shown("cart_sheet_scroll_cue"), nullptr) << "rows lie below";
        ASSERT_NE(shown("cart_sheet_scroll_more"), nullptr);
        shoot(QStringLiteral("cart_sheet_scroll_cue_%1").arg(width));
        click("cart_sheet_scroll_more");
        EXPECT_GT(bar->value(), 0) << "the cue scrolls on";
        bar->setValue(bar->maximum());
        settle();
        // At the very end both the cue and its button have to go, since there is nothing more to
        // point at.
        EXPECT_EQ(shown("cart_sheet_scroll_cue"), nullptr) << "nothing left below";
        EXPECT_EQ(shown("cart_sheet_scroll_more"), nullptr);
    }
}

TEST_F(CartSheetTest, APlanMakesTheListedDishesFreeAndOnlyThePlanIsCharged) {
    bindTable("3");
    start();
    // The plan's own id is listed too, and it must still be charged.
    setStoreStatus(Json{{"buffet", Json{{"itemIds", Json::array({"201", "800"})}}}});
    MenuItem included = dish("201", 500, "Appetizer");
    included.discountPrice = 450.0;
    MenuItem plan = dish("800", 2980, "Others");
    setMenu({included, plan});
    screen->addToCart(included);
    screen->addToCart(included);
    settle();
    // Two portions at the discount price of 450.
    EXPECT_EQ(labelText("cart_bar_total"), "¥900") << "no plan yet: the discount price";
    screen->addToCart(plan);
    settle();
    // The prices are worked out for the cart as a whole, so the plan also frees the two portions
    // that were there before it.
    EXPECT_EQ(labelText("cart_bar_total"), "¥2980") << "the dish added before the plan is free";
    openSheet();
    // The struck price is the regular one, 2 × 500, and not the 900 that was asked for before the
    // plan came in.
    EXPECT_EQ(rowText("201__false__", "cart_row_strike"), "¥1000");
    EXPECT_EQ(rowText("201__false__", "cart_row_price"), "¥0 (免费)");
    EXPECT_EQ(rowText("800__false__", "cart_row_price"), "¥2980");
    shoot("cart_sheet_buffet");
    click("cart_sheet_confirm");

    ASSERT_EQ(socket->orders().size(), 1);
    const Order& placed = socket->orders().first();
    EXPECT_EQ(placed.tableId, "3");
    EXPECT_EQ(placed.total, 2980);
    // The placed order has a line for each portion, in cart order: two free dishes, then the plan
    // at index 2.
    ASSERT_EQ(placed.items.size(), 3);
    EXPECT_EQ(placed.items[0].menuItem.price, 0);
    EXPECT_FALSE(placed.items[0].menuItem.discountPrice.has_value())
        << "a free copy carries no discount price";
    EXPECT_EQ(placed.items[2].menuItem.price, 2980);
}

TEST_F(CartSheetTest, ATotalWithAFractionShowsTwoDecimals) {
    bindTable("3");
    start();
    MenuItem item = dish("9", 1234);
    item.options = QList<MenuOption>{test::option("x", {test::choice("half", 0.5)})};
    setMenu({item});
    screen->addToCart(item);
    settle();
    // A dish with options opens its options first and enters the cart only once they are
    // confirmed.
    click("options_confirm");
    openSheet();
    // 1234 + 0.5 keeps its fraction in the total, with two decimals. The option label below rounds
    // the same 0.5 to a whole ¥1.
    EXPECT_EQ(labelText("cart_sheet_total"), "Total: ¥1234.50");
    EXPECT_EQ(rowText("9__false__x:half", "cart_row_options"), "x: half (+¥1)");
}

TEST_F(CartSheetTest, ASecondConfirmWaitsAndOnlyTheSentPortionsLeaveTheCart) {
    bindTable("3");
    // With a socket in place no order is built locally, so an order stays pending until the test
    // feeds an answer.
    socket->openRefusedSocket(); // what is sent waits for the answers fed here
    start();
    const MenuItem a = dish("1", 100), b = dish("2", 200);
    setMenu({a, b});
    screen->addToCart(a);
    settle();
    openSheet();
    find<QPlainTextEdit>("cart_sheet_note")->setPlainText("less salt");
    click("cart_sheet_confirm");
    ASSERT_EQ(socket->pendingOrders().size(), 1u);
    // Copied, because the pending entry is gone once its confirmation has been fed, while the
    // payload is still needed to build the store's answers.
    const Json first = socket->pendingOrders()[0].payload;
    EXPECT_EQ(first["message"], "less salt");
    EXPECT_TRUE(screen->isOrderOnItsWay());

    // A dish added while the order is on its way, and a second confirm.
    screen->addToCart(b);
    settle();
    // The cart now holds a dish that is under way and one that is not. The second confirm has to
    // send neither of them.
    confirmSheet();
    EXPECT_EQ(socket->pendingOrders().size(), 1u) << "nothing sent twice";
    EXPECT_EQ(snackText(), "Your order is on its way. Please wait a moment.");

    // Turns the sent payload into the order as the store would confirm it, under the id 1001. The
    // same answer is fed a second time further down.
    const Json firstAtStore = test::storeOrderFor(first, "1001");
    socket->feed("order_confirmed", firstAtStore);
    settle();
    // Only the portion that was part of the sent order is taken out; clearing the whole cart would
    // lose dish 2.
    ASSERT_EQ(screen->state().cart.size(), 1);
    EXPECT_EQ(screen->state().cart[0].item.id, "2") << "the dish added meanwhile stays";
    // The note went out with the first order, so it must not be attached to the next one.
    EXPECT_TRUE(screen->state().note.isEmpty());
    EXPECT_FALSE(screen->isOrderOnItsWay());
    EXPECT_EQ(snackText(), "Order placed successfully!");

    // The next confirm joins the open order of the table. No answer comes in
    // time: the guest is told that its fate is not known, and the dish stays
    // on its way instead of going out a second time.
    socket->setOrderConfirmTimeout(std::chrono::milliseconds(50));
    confirmSheet();
    ASSERT_EQ(socket->pendingOrders().size(), 1u);
    const Json appended = socket->pendingOrders()[0].payload;
    // The confirmed order is still open at table 3, so the new dish is sent as an addition to it
    // and not as an order of its own.
    EXPECT_EQ(appended["orderId"], "1001");
    // Running out of time does not mean failure: the order stays pending, the dish stays in the
    // cart, and only the warning changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasUnconfirmedOrder(); }, 5000));
    settle();
    const QString notConfirmed =
        "Your order is not confirmed yet. We are checking with the store and will send it again "
        "if needed, so please don't order it twice. Our staff can help.";
    EXPECT_EQ(snackText(), notConfirmed);
    EXPECT_EQ(snackKind(), ui::SnackKind::Warning);
    shoot("order_not_confirmed");
    // Clears the first message, so the same text seen below must come from the second confirm.
    frame->snackBars()->hideCurrent();
    confirmSheet();
    EXPECT_EQ(socket->pendingOrders().size(), 1u) << "never a second copy";
    EXPECT_EQ(snackText(), notConfirmed);
    EXPECT_EQ(screen->state().cart.size(), 1);

    // A late, repeated confirmation of the first order takes nothing of this
    // one; its own confirmation does.
    socket->feed("order_confirmed", firstAtStore);
    settle();
    // The repeated answer names the same order 1001 but does not contain the new line, so matching
    // on the order id alone would wrongly empty the cart.
    EXPECT_EQ(screen->state().cart.size(), 1);
    EXPECT_TRUE(screen->isOrderOnItsWay());
    // The store's order with the appended line in it. Only this one settles the waiting dish.
    socket->feed("order_confirmed", test::storeOrderAppended(firstAtStore, appended));
    settle();
    EXPECT_TRUE(screen->state().cart.isEmpty());
    EXPECT_FALSE(screen->isOrderOnItsWay());
    EXPECT_FALSE(screen->hasUnconfirmedOrder());
    EXPECT_EQ(snackText(), "Order placed successfully!");
}

TEST_F(CartSheetTest, ServingAndTakeawayChecksNameTheDishesAndSendNothing) {
    start();
    setStoreStatus(storeStatus());
    MenuItem weekdays = dish("30", 800);
    // Days 1 to 5 are Monday to Friday: the dish can be had on Friday, 6 March 2026, but not on
    // Saturday the 7th.
    weekdays.availableWeekdays = QList<int>{1, 2, 3, 4, 5};
    MenuItem dineIn = dish("31", 900);
    dineIn.canTakeaway = false;
    setMenu({weekdays, dineIn});
    // Chosen for Friday evening, then moved to Saturday 12:30 for three
    // guests: the weekday dish cannot come then.
    screen->setReservationDetails(DateTime::utc(2026, 3, 6, 9, 0), 3, std::nullopt,
                                  QStringLiteral("09012345678"));
    settle();
    // Added twice, because the message names each portion: dish 30 is expected two times in it.
    screen->addToCart(weekdays);
    screen->addToCart(weekdays);
    screen->addToCart(dineIn);
    settle();
    ASSERT_EQ(screen->state().cart.size(), 3);
    // 03:30 UTC is 12:30 in Tokyo. That is within the opening hours, so only the weekday of dish
    // 30 stands in the way.
    screen->setReservationDetails(DateTime::utc(2026, 3, 7, 3, 30), 3, std::nullopt,
                                  QStringLiteral("09012345678"));
    settle();
    confirmSheet();
    // Without a socket an order would appear in this list at once, so an empty list shows that the
    // confirm was stopped.
    EXPECT_TRUE(socket->orders().isEmpty());
    EXPECT_EQ(snackText(),
              "#30 Dish 30, #30 Dish 30: The selected time is outside working hours.");
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    // Here the cart stays as it was. The guest is told which dishes do not fit, and nothing is
    // taken out for them.
    EXPECT_EQ(screen->state().cart.size(), 3);

    // As a takeaway for Friday the dine-in dish is named.
    screen->setReservationDetails(DateTime::utc(2026, 3, 6, 9, 0), 0, std::nullopt,
                                  QStringLiteral("09012345678"));
    settle();
    confirmSheet();
    EXPECT_TRUE(socket->orders().isEmpty());
    EXPECT_EQ(snackText(), "#31 Dish 31: Some items in your cart cannot be takeaway.");
}

TEST_F(CartSheetTest, TheReservationDialogChecksTheTimeAndThePhoneAndSetsTheReservation) {
    start();
    setStoreStatus(storeStatus());
    setMenu({dish("101", 880)});
    // With no table bound and no time chosen, a tap on a dish leads to this dialog first.
    click(card("101"));
    ASSERT_TRUE(dialog("pre_order_dialog"));
    EXPECT_EQ(button("pre_order_confirm")->text(), "Confirm");
    EXPECT_FALSE(button("pre_order_reserve_only")->isVisible());
    EXPECT_FALSE(button("pre_order_confirm")->isEnabled()) << "no phone, date or time yet";
    EXPECT_EQ(find<QPushButton>("pre_order_date")->text(), "Select Date");
    EXPECT_EQ(labelText("pre_order_zone"), "Store Timezone: Asia/Tokyo (UTC+09:00)");

    // A number of guests turns the takeaway into a visit: it brings up the button for seats
    // without dishes and changes the label of the other one.
    type("pre_order_seats", "3");
    EXPECT_TRUE(button("pre_order_reserve_only")->isVisible());
    // The doubled ampersand is how Qt writes a plain "&" on a button; a single one would mark a
    // shortcut key.
    EXPECT_EQ(button("pre_order_confirm")->text(), "Select Dishes && Order");
    // What is not a number counts as no guests, so the extra button goes away again.
    type("pre_order_seats", "x");
    EXPECT_FALSE(button("pre_order_reserve_only")->isVisible());
    type("pre_order_seats", "3");

    // The picker offers today to six months ahead in the store's calendar.
    click("pre_order_date");
    auto* calendar = find<ui::DatePickerDialog>(QString());
    ASSERT_NE(calendar, nullptr);
    // The first day is today in the store's time zone, not in that of the device.
    EXPECT_EQ(calendar->firstDate(), QDate(2026, 3, 6));
    EXPECT_EQ(calendar->lastDate(), QDate(2026, 9, 6));
    click("date_picker_cancel");
    pickDate(QDate(2026, 3, 7));
    // The button shows the date without leading zeros, unlike the reservation bar checked at the
    // end.
    EXPECT_EQ(find<QPushButton>("pre_order_date")->text(), "2026-3-7");

    pickTime(QTime(22, 0));
    EXPECT_TRUE(find("pre_order_warning")->isVisible()) << "the closing minute is outside";
    // Five digits are not a valid number, but they are enough for the button. While it is still
    // off, the time is the only reason left.
    type("pre_order_phone", "12345");
    EXPECT_FALSE(button("pre_order_confirm")->isEnabled());
    pickTime(QTime(21, 59));
    EXPECT_FALSE(find("pre_order_warning")->isVisible());
    // The button only needs a phone entry, a date and a time within the hours. Whether the number
    // is valid is looked at when it is clicked.
    EXPECT_TRUE(button("pre_order_confirm")->isEnabled());

    click(button("pre_order_confirm"));
    EXPECT_TRUE(dialog("pre_order_dialog")) << "an invalid phone keeps the dialog open";
    EXPECT_EQ(snackText(), "Please enter a valid phone number");
    // The refused click must not leave a half-set reservation behind.
    EXPECT_FALSE(screen->state().reservationTime.has_value());

    // The spaces around the name are taken off when it is stored; the hyphens in the phone number
    // stay.
    type("pre_order_name", "  Aoi  ");
    type("pre_order_phone", "090-1234-5678");
    shoot("pre_order_dialog");
    click(button("pre_order_confirm"));
    EXPECT_FALSE(dialog("pre_order_dialog"));
    const CustomerScreenState& state = screen->state();
    ASSERT_TRUE(state.reservationTime.has_value());
    // Tokyo is nine hours ahead of UTC, so 21:59 there is 12:59.
    EXPECT_EQ(*state.reservationTime, DateTime::utc(2026, 3, 7, 12, 59)) << "21:59 in Tokyo";
    EXPECT_EQ(state.needSeats, 3);
    EXPECT_EQ(state.customerName, "Aoi");
    EXPECT_EQ(state.customerPhone, "090-1234-5678");
    EXPECT_EQ(socket->customerPhone(), "090-1234-5678") << "the contact is stored";
    EXPECT_EQ(labelText("pre_order_bar_text"), "2026-03-07 (Sat) 21:59 (3 Guests)");
    EXPECT_TRUE(find("reserve_only_bar")->isVisible());
}

TEST_F(CartSheetTest, TheReservationDialogsButtonsShowWholeOnANarrowKiosk) {
    const struct {
        AppLocale locale;
        const char* shot;
    } cases[] = {{AppLocale::en(), "pre_order_dialog_480_en"},
                 {AppLocale::ja(), "pre_order_dialog_480_ja"}};
    // Resized before the screen is started, so that it is laid out in the narrow window from the
    // beginning.
    frame->resize(480, 800);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        // The locale is set before start(), so that each pass has the screen and the dialog in its
        // own language.
        scope->locale().setLocale(c.locale);
        start();
        setStoreStatus(storeStatus());
        setMenu({dish("101", 880)});
        click(card("101"));
        ui::Dialog* reservation = dialog("pre_order_dialog");
        ASSERT_TRUE(reservation);
        // The seats turn the buttons into their longest labels.
        type("pre_order_seats", "3");
        settle();
        ASSERT_TRUE(button("pre_order_reserve_only")->isVisible());
        auto* surface = reservation->findChild<QWidget*>(QStringLiteral("ui_dialog_surface"));
        for (QPushButton* b : reservation->actionButtons()) {
            // The button's position is relative to its parent, so it is mapped to the dialog
            // surface before the two rectangles are compared.
            const QRect inSurface(b->mapTo(surface, QPoint(0, 0)), b->size());
            // A button narrower than its size hint would cut its label.
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            EXPECT_TRUE(surface->rect().contains(inSurface)) << b->text().toStdString();
        }
        EXPECT_LE(surface->width(), 480);
        shoot(QString::fromLatin1(c.shot));
        // Closes the dialog so that the next pass opens its own.
        click(button("pre_order_cancel"));
    }
}

TEST_F(CartSheetTest, TheOrderButtonAsksForATimeAndDropsOnlyWhatCannotBeServedThen) {
    // With a socket the order is kept as the payload sent, which the test can read field by field.
    socket->openRefusedSocket();
    start();
    setStoreStatus(storeStatus());
    MenuItem lunch = dish("40", 700);
    // Served from 11:00 to 14:00 only, so it fits the present noon but not the evening chosen
    // later.
    lunch.servingTimeSlots = QList<ServingTimeSlot>{{"11:00", "14:00"}};
    MenuItem always = dish("41", 500);
    setMenu({lunch, always});
    screen->addToCart(lunch); // now, Friday noon, it is served
    screen->addToCart(always);
    settle();
    confirmSheet();
    ASSERT_TRUE(dialog("pre_order_dialog")) << "an unbound kiosk first says when";
    type("pre_order_phone", "09012345678");
    pickDate(QDate(2026, 3, 6));
    pickTime(QTime(18, 0));
    // This one click stores the reservation, drops the dish that does not fit and goes on with the
    // order that was asked for before the dialog opened.
    click(button("pre_order_confirm"));

    // The lunch dish is dropped with a warning; the rest goes out as a
    // takeaway for 18:00.
    EXPECT_EQ(snackText(),
              "Some items in your cart were removed as they are not available at the newly "
              "selected reservation time.");
    ASSERT_EQ(socket->pendingOrders().size(), 1u);
    const Json& placed = socket->pendingOrders()[0].payload;
    // No seats were entered, so the order goes to the takeaway table and its line is marked as
    // takeaway.
    EXPECT_EQ(placed["tableId"], "takeaway");
    ASSERT_EQ(placed["items"].size(), 1u);
    EXPECT_EQ(placed["items"][0]["id"], "41");
    EXPECT_EQ(placed["items"][0]["isTakeaway"], true);
    // 18:00 in Tokyo is sent as 09:00 UTC. Comparing the text also checks the form in which the
    // time goes out.
    EXPECT_EQ(placed["reservationTime"], DateTime::utc(2026, 3, 6, 9, 0).toIso8601String());
}

TEST_F(CartSheetTest, TheBarFollowsTheReservationOrderAndSeatOnlyReservationsAreNotRepeated) {
    start();
    const DateTime slot = DateTime::utc(2026, 3, 7, 3, 30);
    EXPECT_EQ(labelText("pre_order_bar_text"), "Press here to set reservation time");

    // A time without guests is a takeaway, and there are no seats to reserve for it.
    screen->setReservationDetails(slot, 0, std::nullopt, std::nullopt);
    settle();
    EXPECT_FALSE(find("reserve_only_bar")->isVisible()) << "no guests";
    screen->setReservationDetails(slot, 2, QStringLiteral("Aoi"), QStringLiteral("09012345678"));
    settle();
    EXPECT_EQ(labelText("pre_order_bar_text"), "2026-03-07 (Sat) 12:30 (2 Guests)");

    // The store's "R2" order of the same minute is this reservation; an "r"
    // one is not.
    Order lower = test::order("r-1", "r");
    lower.reservationTime = slot;
    socket->feed("initial_orders", test::ordersJson({lower}));
    settle();
    EXPECT_NE(screen->findChild<PreOrderInfoBar*>()->model().form, PreOrderInfoBar::Form::Active);
    Order reservation = test::order("r-9", "R2");
    reservation.reservationTime = slot;
    // Four guests, while the screen was given two, so the checks can tell whose number the bar
    // shows: the store's.
    reservation.needSeats = 4;
    socket->feed("initial_orders", test::ordersJson({lower, reservation}));
    settle();
    EXPECT_EQ(labelText("pre_order_bar_text"), "Table Reserved (Dine-in Order)");
    EXPECT_EQ(labelText("pre_order_bar_order"), "#r-9");
    EXPECT_EQ(labelText("pre_order_bar_detail"), "2026-03-07 (Sat) 12:30 • 4 Guests");
    // The seats are already reserved, so they cannot be asked for again.
    EXPECT_FALSE(find("reserve_only_bar")->isVisible());
    shoot("pre_order_bar_active");

    // A tap on the bar shows the reservation.
    click(find("pre_order_bar_text"));
    ASSERT_TRUE(dialog("reservation_success_dialog"));
    EXPECT_EQ(labelText("reservation_success_guests"), "4 Guests");
    EXPECT_EQ(labelText("reservation_success_time"), "2026-03-07 (Sat) 12:30");
    click("reservation_success_confirm");

    // Paid, it is no longer the reservation: the bar is blue again and the
    // seat-only reservation goes out once, however often it is asked for.
    reservation.isPaid = true;
    socket->feed("initial_orders", test::ordersJson({reservation}));
    settle();
    EXPECT_EQ(screen->findChild<PreOrderInfoBar*>()->model().form, PreOrderInfoBar::Form::Pending);
    ASSERT_TRUE(find("reserve_only_bar")->isVisible());
    click("confirm_table_reservation");
    // Two orders are expected: the paid one just fed and the seat-only one that the click made
    // locally.
    const qsizetype before = socket->orders().size();
    ASSERT_EQ(before, 2);
    const Order& seatOnly = socket->orders().last();
    EXPECT_EQ(seatOnly.tableId, "R");
    EXPECT_TRUE(seatOnly.items.isEmpty());
    // The two guests come from the screen's own details. The four of the paid reservation did not
    // overwrite them.
    EXPECT_EQ(seatOnly.needSeats, 2);
    EXPECT_EQ(seatOnly.customerName, "Aoi");
    settle();
    EXPECT_FALSE(find("reserve_only_bar")->isVisible()) << "the reservation is in the list";
}

TEST_F(CartSheetTest, TheDialogsReserveOnlyButtonSendsTheSeatOnlyReservation) {
    start();
    setStoreStatus(storeStatus());
    setMenu({dish("101", 880)});
    click(card("101"));
    type("pre_order_phone", "09012345678");
    type("pre_order_seats", "2");
    // Sunday 8 March at noon lies within the opening hours, which the dialog asks for before it
    // turns its buttons on.
    pickDate(QDate(2026, 3, 8));
    pickTime(QTime(12, 0));
    click(button("pre_order_reserve_only"));
    EXPECT_FALSE(dialog("pre_order_dialog"));
    ASSERT_EQ(socket->orders().size(), 1) << "the seat-only reservation";
    // Table "R" with a time and no dishes is what makes an order a seat-only reservation.
    EXPECT_EQ(socket->orders()[0].tableId, "R");
    EXPECT_EQ(*socket->orders()[0].reservationTime, DateTime::utc(2026, 3, 8, 3, 0));
    // The dish whose card opened the dialog is not added when only seats are reserved.
    EXPECT_TRUE(screen->state().cart.isEmpty());
}

TEST_F(CartSheetTest, AReservationTimeSixHoursPastIsDroppedAtTheNextRefresh) {
    start();
    // 5 × 60 + 59 minutes is one minute short of six hours, so the time is still kept.
    screen->setReservationDetails(now.subtract(Duration::minutes(5 * 60 + 59)), 2, std::nullopt,
                                  std::nullopt);
    settle();
    EXPECT_TRUE(screen->state().reservationTime.has_value());
    // Now exactly six hours have passed, which is already too old.
    clock->advance(Duration::minutes(1));
    // The same details are set once more only to bring about a refresh, where the age of the time
    // is looked at.
    screen->setReservationDetails(screen->state().reservationTime, 2, std::nullopt, std::nullopt);
    settle();
    EXPECT_FALSE(screen->state().reservationTime.has_value());
    EXPECT_EQ(labelText("pre_order_bar_text"), "Press here to set reservation time");
}

TEST_F(CartSheetTest, TheSheetAndTheBarReadInJapanese) {
    // Set before start(), so the screen is in Japanese from its first display.
    scope->locale().setLocale(AppLocale::ja());
    start();
    setStoreStatus(storeStatus());
    MenuItem offer = dish("2", 1000);
    offer.discountPrice = 800.0;
    setMenu({dish("1", 850), offer});
    screen->setReservationDetails(DateTime::utc(2026, 3, 7, 3, 30), 2, std::nullopt,
                                  QStringLiteral("09012345678"));
    settle();
    // Taken from the service's menu, so the dish is the one that came in with the menu data.
    screen->addToCart(socket->menu()[0]);
    screen->addToCart(socket->menu()[0]);
    screen->addToCart(offer);
    settle();
    EXPECT_EQ(labelText("pre_order_bar_text"), "2026-03-07 (土曜日) 12:30 (2 名)");
    openSheet();
    // With a reservation time set, the button speaks of confirming a pre-order, not of a plain
    // order.
    EXPECT_EQ(find<FilledButton>("cart_sheet_confirm")->text(), "予約注文を確定");
    shoot("cart_sheet_ja");
}

} // namespace
} // namespace talvorin
