// The kitchen display as a widget over fed store events: the empty view, the
// counters, the batch bar and its filter, the grid and list forms, refreshes
// that touch only the changed cards and keep the scroll position, the ground
// painted under moving cards, the 10-second tick, and a command that fails
// without a connection.
#include "kitchen_screen_fixture.h"
#include "support/log_capture.h"

#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QToolButton>

namespace talvorin {
namespace {

using kitchen::CardAction;
using test::kitchenDish;
using test::kline;
using test::korder;
using test::kT0;

// Adds nothing; it gives these tests a suite name of their own.
class KitchenScreenWidgetTest : public test::KitchenScreenTest {};

// One order per table, each with dishes 100, 101 and 102 pending, so three cards a table. The ages
// fall with the table number: 39 minutes at table 1, 9 at table 31, 1 at table 39. They start
// again at 40 with table 40.
QList<Order> busyEvening(int tables) {
    QList<Order> orders;
    for (int t = 1; t <= tables; ++t) {
        QList<OrderItem> lines;
        for (int d = 0; d < 3; ++d)
            lines << kline(QString("t%1-l%2").arg(t).arg(d), kitchenDish(QString::number(100 + d)),
                           OrderStatus::pending, 40 - t % 40);
        orders << korder(QString("o%1").arg(t), QString::number(t), lines);
    }
    return orders;
}

TEST_F(KitchenScreenWidgetTest, EmptyViewThenCountersTitleAndBatchBar) {
    // Must exist before open(), since the display asks to stay awake as it opens.
    test::LogCapture log;
    open();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Either outcome is accepted, as it depends on the machine the test runs on.
            return log.contains("Wakelock enabled") || log.contains("Failed to enable wakelock: ");
        },
        5000))
        << "the display asks to stay awake, and says how that went";
    EXPECT_TRUE(screen->emptyView()->isVisible());
    EXPECT_EQ(screen->findChild<QLabel*>("kitchen_empty_text")->text(),
              "No active orders in the kitchen.");
    EXPECT_FALSE(screen->topBar()->isVisible()) << "no counters without a card";
    EXPECT_EQ(screen->appBar()->title(), "Kitchen Display System");

    // Finished exactly at the fixed clock's time, so it is 0 seconds old and still shows as a
    // card.
    OrderItem done = kline("r", kitchenDish("12"), OrderStatus::ready);
    done.finishedAt = kT0();
    setOrders({korder("1", "5",
                      {kline("a", kitchenDish("12")), kline("b", kitchenDish("12")), done,
                       kline("c", kitchenDish("20"), OrderStatus::preparing),
                       kline("d", kitchenDish("305"))})});
    EXPECT_FALSE(screen->emptyView()->isVisible());
    EXPECT_TRUE(screen->topBar()->isVisible());
    EXPECT_EQ(screen->topBar()->counters(), (kitchen::Counters{2, 1, 1}))
        << "the bar line is not counted";
    EXPECT_TRUE(screen->batchBar()->isVisible());
    EXPECT_EQ(screen->batchBar()->titleText(), "Batch Bar");
    // One chip for dish 12 with its two pending portions and one for dish 20, hence ×2 and 3 in
    // all. The finished portion and the drink 305 are not part of the batch work.
    ASSERT_EQ(screen->batchBar()->dishChips().size(), 2);
    EXPECT_EQ(screen->batchBar()->dishChips()[0]->look().badge, "×2");
    EXPECT_EQ(screen->batchBar()->allChip()->look().badge, "3");
    shoot("kitchen_en");

    // Only finished lines left: counters, no batch bar.
    Order o = screen->cards().empty() ? Order() : socket->orders()[0];
    // All five lines become ready, the drink among them. The counter shows 4 because 305 is left
    // out here as well.
    for (OrderItem& l : o.items) {
        l.status = OrderStatus::ready;
        l.finishedAt = kT0();
    }
    updateOrder(o);
    EXPECT_EQ(screen->topBar()->counters(), (kitchen::Counters{0, 0, 4}));
    EXPECT_FALSE(screen->batchBar()->isVisible());
}

TEST_F(KitchenScreenWidgetTest, TheBarStationShowsItsOwnTitleAndLines) {
    // Fed before the display opens, so the first build already has to choose the lines by role.
    setOrders({korder("1", "5", {kline("a", kitchenDish("12")), kline("d", kitchenDish("305"))})});
    open(true, QString("drink"));
    EXPECT_EQ(screen->appBar(), nullptr) << "embedded: no app bar of its own";
    EXPECT_EQ(screen->topBar()->title(), "Bar / Drinks");
    ASSERT_EQ(screen->cardModel()->rowCount(), 1);
    EXPECT_EQ(screen->cardModel()->card(0).menuItem.id, "305");
}

TEST_F(KitchenScreenWidgetTest, TheBatchBarFiltersAndLetsGo) {
    setOrders({korder("1", "5", {kline("a", kitchenDish("12")), kline("b", kitchenDish("20"))}),
               korder("2", "6", {kline("c", kitchenDish("12"))})});
    open();
    // Dish 12 at table 5, dish 20 at table 5, and dish 12 at table 6, which is a card of its own.
    ASSERT_EQ(screen->cardModel()->rowCount(), 3);
    const kitchen::Counters before = screen->topBar()->counters();
    auto* chip = screen->findChild<KitchenBatchChip*>("kitchen_batch_chip_12");
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->look().flame) << "two tables want it";
    EXPECT_EQ(chip->look().tables, "(2tbls)");
    QTest::mouseClick(chip, Qt::LeftButton);
    settle();
    EXPECT_EQ(screen->selectedDishId(), QString("12"));
    // Only the two cards of dish 12 are left, one for each table.
    EXPECT_EQ(screen->cardModel()->rowCount(), 2);
    EXPECT_EQ(screen->topBar()->counters(), before) << "the filter leaves the counters alone";
    EXPECT_FALSE(screen->batchBar()->allChip()->look().selected);

    // A second tap on the chosen chip takes the choice back. The pointer from above is used again,
    // so the bar has to keep the chip's widget through a refresh.
    QTest::mouseClick(chip, Qt::LeftButton);
    settle();
    EXPECT_FALSE(screen->selectedDishId());
    EXPECT_EQ(screen->cardModel()->rowCount(), 3);

    // The number of refreshes shows whether the tap did any work; equal cards alone would not.
    const int refreshes = screen->refreshCount();
    QTest::mouseClick(screen->batchBar()->allChip(), Qt::LeftButton);
    settle();
    EXPECT_EQ(screen->refreshCount(), refreshes) << "All while nothing is chosen changes nothing";

    // The chosen dish's last portion is finished: the choice goes, all cards show.
    QTest::mouseClick(screen->findChild<KitchenBatchChip*>("kitchen_batch_chip_20"),
                      Qt::LeftButton);
    settle();
    ASSERT_EQ(screen->selectedDishId(), QString("20"));
    Order o = socket->orders()[0];
    // The second line of order 1 is the only portion of dish 20, so its chip goes once the line is
    // ready.
    o.items[1].status = OrderStatus::ready;
    o.items[1].finishedAt = kT0();
    updateOrder(o);
    EXPECT_FALSE(screen->selectedDishId());
    // The finished dish 20 is 0 seconds old and still has its card, which makes three again.
    EXPECT_EQ(screen->cardModel()->rowCount(), 3);
}

TEST_F(KitchenScreenWidgetTest, GridFromSixHundredPixelsElseOneColumn) {
    setOrders(busyEvening(4));
    open();
    KitchenCardView* view = screen->cardView();
    // Without a scroll bar the cards have the whole width of the view, so the column counts below
    // depend on the frame's width alone.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    struct Case {
        // 600 and 599 lie on either side of the change from grid to list; 1280 is the usual frame.
        int width;
        bool grid;
        int columns;
    } cases[] = {{600, true, 2}, {599, false, 1}, {1280, true, 4}};
    for (const Case& c : cases) {
        frame->resize(c.width, 800);
        settle();
        // The other checks only say something about `c.width` when the view is exactly as wide as
        // the frame.
        ASSERT_EQ(view->width(), c.width);
        EXPECT_EQ(view->isGrid(), c.grid) << c.width;
        EXPECT_EQ(view->columns(), c.columns) << c.width;
        if (c.grid) {
            EXPECT_LE(view->cardSize().width(), KitchenCardView::kMaxColumnWidth);
        }
        EXPECT_EQ(view->cardSize().height(), 225);
        // visualRect counts from the viewport, but the margins belong to the view, so the
        // viewport's own offset is added.
        const QRect first = view->visualRect(view->model()->index(0, 0))
                                .translated(view->viewport()->pos()); // the view's coordinates
        EXPECT_EQ(first.left(), c.grid ? 10 : 8) << c.width;
    }
}

// Where the cards land, with the scroll bar policy the screen uses: every
// row holds as many cards as the card width was worked out for, and no
// column is left empty at the right.
TEST_F(KitchenScreenWidgetTest, EachRowOfTheGridHoldsAllItsColumns) {
    struct Case {
        int width;
        int tables; // 3 cards each: few (no scroll bar) or many (a scroll bar)
        // The columns don't depend on the number of cards: each of the widths 1280 and 1900 is
        // tried with few cards and with many, and the scroll bar must not cost a column.
        int columns;
    } cases[] = {{1280, 2, 4}, {1280, 12, 4}, {1900, 3, 6}, {1900, 12, 6},
                 {1000, 2, 3}, {700, 2, 2},   {600, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px, " << c.tables * 3 << " cards");
        setOrders(busyEvening(c.tables));
        // The display is opened once. Later cases feed new orders and a new width to the same
        // widget, so the layout also has to follow changes.
        if (!screen)
            open();
        frame->resize(c.width, 800);
        settle();
        KitchenCardView* view = screen->cardView();
        // The checks below reach the first card of the second row, so one card more than the
        // columns is needed. At 1900 pixels that is seven, which is why the case has three tables
        // (nine cards) and not two (six).
        ASSERT_GE(view->model()->rowCount(), c.columns + 1);
        EXPECT_EQ(view->columns(), c.columns);
        // In the view's own coordinates, where the margins are measured.
        auto rect = [&](int row) {
            return view->visualRect(view->model()->index(row, 0))
                .translated(view->viewport()->pos());
        };
        for (int i = 0; i < c.columns; ++i) {
            EXPECT_EQ(rect(i).top(), rect(0).top()) << "card " << i << " left the first row";
            if (i > 0) {
                // QRect::right() is the last pixel inside the rectangle, so the next card starts 1
                // further on, plus the gap of 10. The same holds for bottom() below.
                EXPECT_EQ(rect(i).left(), rect(i - 1).right() + 1 + 10) << "card " << i;
            }
        }
        EXPECT_EQ(rect(c.columns).left(), 10) << "the next card starts the second row";
        EXPECT_EQ(rect(c.columns).top(), rect(0).bottom() + 1 + 10);
        EXPECT_LE(rect(0).width(), KitchenCardView::kMaxColumnWidth);
        // What is left at the right is a margin (and room for the scroll
        // bar), never a column's worth.
        const int extent = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Allows the margin of 10, the scroll bar, and one pixel per column, because dividing the
        // width into whole pixels can leave a remainder smaller than the number of columns.
        EXPECT_LE(view->width() - rect(c.columns - 1).right() - 1, 10 + extent + c.columns);
        if (c.tables == 12)
            shoot(QStringLiteral("grid_%1").arg(c.width));
    }
}

// A kitchen display whose terminal cannot play sound (its audio backend
// lacks its plugins): the sound shows as off, the switch and the test
// button say why when hovered or tapped, and nothing is played.
class KitchenScreenWithoutSoundTest : public test::KitchenScreenTest {
protected:
    // Sound has to be made unavailable before the base's SetUp, which starts the scope and with it
    // the services that use the audio plugin.
    void SetUp() override {
        plugins.makeAudioUnavailable(QStringLiteral("the media backend crashed"));
        KitchenScreenTest::SetUp();
    }
};

TEST_F(KitchenScreenWithoutSoundTest, TheSoundControlsSayThatSoundIsUnavailable) {
    setOrders(busyEvening(2));
    open();
    // The service finds out after a while that sound is missing, so the test waits for it before
    // it reads the tooltips.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !socket->isAudioAvailable(); }, 5000));
    settle();
    auto* soundSwitch = find<QToolButton>(QStringLiteral("kitchen_sound_button"));
    auto* test = find<QToolButton>(QStringLiteral("kitchen_test_sound_button"));
    ASSERT_TRUE(soundSwitch && test);
    const QString unavailable = QStringLiteral("Sound is unavailable on this terminal");
    EXPECT_EQ(soundSwitch->toolTip(), unavailable);
    EXPECT_EQ(test->toolTip(), unavailable);

    // Each button is clicked by itself and must bring the warning, not only the tooltip.
    for (QToolButton* button : {test, soundSwitch}) {
        SCOPED_TRACE(button->objectName().toStdString());
        click(button);
        EXPECT_EQ(snackText(), QStringLiteral("🔇 ") + unavailable);
        EXPECT_EQ(snackKind(), ui::SnackKind::Warning);
    }
    // Enabled and available are two separate states: the user's setting stays on although nothing
    // can be heard.
    EXPECT_TRUE(socket->isAudioEnabled()) << "the switch did not flip";
    EXPECT_TRUE(plugins.audio->plays().empty());
    shoot(QStringLiteral("sound_unavailable"));

    // In the kitchen's own language too.
    scope->locale().setLocale(AppLocale(QStringLiteral("ja"), QString()));
    // The display is already open, so the tooltip has to be written anew when the language
    // changes.
    settle();
    EXPECT_EQ(soundSwitch->toolTip(), QStringLiteral("この端末では音を再生できません"));
}

TEST_F(KitchenScreenWidgetTest, AStatusChangeTouchesOnlyItsCardsAndKeepsTheScroll) {
    setOrders(busyEvening(60));
    open();
    KitchenCardView* view = screen->cardView();
    // 60 tables with three cards each.
    ASSERT_EQ(screen->cardModel()->rowCount(), 180);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    const int scrolled = view->verticalScrollBar()->value();
    // At 0 the later comparisons would hold even for a view that jumps back to the top, so the
    // scroll must have worked.
    ASSERT_GT(scrolled, 0);

    // Index 30 is table 31; its second line is dish 101, the only portion on that card.
    Order o = socket->orders()[30];
    o.items[1].status = OrderStatus::preparing;
    updateOrder(o);
    const auto changes = screen->cardModel()->lastChanges();
    // The kinds of change are added up, so a model that rebuilt all 180 cards would show at once.
    EXPECT_EQ(changes.inserted + changes.removed + changes.moved + changes.changed, 2)
        << "one card leaves, one comes: " << changes.inserted << " " << changes.removed << " "
        << changes.moved << " " << changes.changed;
    EXPECT_EQ(screen->cardModel()->rowCount(), 180);
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);

    // A second portion joining an existing card changes that card only.
    o.items << kline("t31-extra", kitchenDish("100"), OrderStatus::pending, 1);
    updateOrder(o);
    const auto joined = screen->cardModel()->lastChanges();
    EXPECT_EQ(joined.changed, 1);
    EXPECT_EQ(joined.inserted + joined.removed + joined.moved, 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
}

TEST_F(KitchenScreenWidgetTest, TheGroundAroundAndBetweenTheCardsStaysTheListBackground) {
    setOrders(busyEvening(12));
    open();
    KitchenCardView* view = screen->cardView();
    // Taken from the palette, so the test follows the theme instead of a fixed colour.
    const QColor ground = view->viewport()->palette().color(view->viewport()->backgroundRole());
    // Cards move when one splits off: the ground is painted again with them.
    Order o = socket->orders()[0];
    // Table 1 has one portion of dish 100, so its pending card goes and a preparing one comes,
    // which shifts cards on the display.
    o.items[0].status = OrderStatus::preparing;
    updateOrder(o);
    ASSERT_GT(screen->cardModel()->lastChanges().inserted, 0);
    // The picture is of the viewport, the same coordinates that visualRect uses, so no offset is
    // needed here.
    const QImage shot = view->viewport()->grab().toImage();
    const QRect first = view->visualRect(view->model()->index(0, 0));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    // Without a gap between two neighbours the second point below would lie on a card.
    ASSERT_LT(first.right(), second.left()) << "two cards side by side";
    // Three spots a card's own painting should leave alone: the outermost pixel of a rounded
    // corner, the middle of the gap between columns, and a pixel just under the card, inside the
    // gap of 10 between rows.
    const struct {
        const char* where;
        QPoint at;
    } points[] = {
        {"the rounded corner of a card", first.topLeft()},
        {"between two cards", QPoint((first.right() + second.left()) / 2, first.center().y())},
        {"below the first row", QPoint(first.center().x(), first.bottom() + 2)},
    };
    for (const auto& p : points)
        EXPECT_EQ(QColor(shot.pixel(p.at)).name(QColor::HexArgb).toStdString(),
                  ground.name(QColor::HexArgb).toStdString())
            << p.where;
}

TEST_F(KitchenScreenWidgetTest, TheTenSecondTickLetsFinishedLinesGo) {
    OrderItem done = kline("r", kitchenDish("12"), OrderStatus::ready);
    // 50 seconds old when the display opens, and 60 after the clock moves on by 10.
    done.finishedAt = kT0().subtract(Duration::seconds(50));
    setOrders({korder("1", "5", {done, kline("a", kitchenDish("20"))})});
    open();
    EXPECT_EQ(screen->cardModel()->rowCount(), 2);
    QTimer* timer = screen->refreshTimer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);
    // The clock has to move before the tick, as the refresh works out the ages from it.
    clock->advance(Duration::seconds(10));
    // The tick is set off by hand, so the test needs no real ten seconds; the interval is checked
    // separately above. QTimer's signal is private, hence the call by name.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    settle();
    EXPECT_EQ(screen->cardModel()->rowCount(), 1) << "finished 60 s ago";
}

TEST_F(KitchenScreenWidgetTest, WithoutAConnectionATapWarnsAndTheCardStays) {
    setOrders({korder("1", "5", {kline("a", kitchenDish("12"))})});
    open();
    // The fixture's service opens no connection, so the command can't reach a store.
    tap(rowOf("12", OrderStatus::pending), CardAction::markReady);
    auto* snack = ui::SnackBarHost::of(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return snack->isShowing(); }, 2000));
    EXPECT_EQ(snack->current().text, "⚠️ 网络未连接或更新超时，请重试！");
    EXPECT_EQ(snack->current().kind, ui::SnackKind::Error);
    EXPECT_EQ(snack->current().durationMs, 4000);
    settle();
    // After the failure the card must be free again and still pending, so the cook can tap it once
    // more.
    EXPECT_TRUE(screen->busyKeys().isEmpty());
    EXPECT_GE(rowOf("12", OrderStatus::pending), 0);
}

TEST_F(KitchenScreenWidgetTest, ChineseTexts) {
    // Set before open(), so the display is built in Chinese; the language menu's test covers the
    // switch on an open one.
    scope->locale().setLocale(AppLocale::zh());
    // Dish 13 on a takeaway order, already preparing, so it adds nothing to the chip of dish 12
    // that is checked below.
    Order takeaway =
        korder("2", "takeaway", {kline("b", kitchenDish("13"), OrderStatus::preparing, 20)},
               QString("Tanaka"));
    takeaway.message = QString("少辣");
    setOrders({korder("1", "5", {kline("a", kitchenDish("12")), kline("a2", kitchenDish("12"))}),
               korder("3", "6", {kline("c", kitchenDish("12"))}), takeaway});
    open();
    EXPECT_EQ(screen->appBar()->title(), "厨房显示系统");
    EXPECT_EQ(screen->batchBar()->titleText(), "并做速查");
    auto* chip = screen->findChild<KitchenBatchChip*>("kitchen_batch_chip_12");
    ASSERT_NE(chip, nullptr);
    // Three portions of dish 12 are pending, but at tables 5 and 6 only: the chip counts tables
    // here, not portions.
    EXPECT_EQ(chip->look().tables, "(2桌)");
    // The dish's id, then its "zh" name as kitchenDish made it.
    EXPECT_EQ(chip->look().name, "#12 菜12");
    shoot("kitchen_zh");
}

TEST_F(KitchenScreenWidgetTest, TheLanguageMenuSwitchesTheDisplay) {
    open();
    auto* menu = screen->findChild<QMenu*>("kitchen_language_menu");
    ASSERT_NE(menu, nullptr);
    auto* button = screen->findChild<QToolButton*>("kitchen_language_button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->menu(), menu);
    QAction* chinese = nullptr;
    // The entry is found by its own Chinese text although the display is in English: a language is
    // listed under its own name.
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("简体中文"))
            chinese = action;
    ASSERT_NE(chinese, nullptr);
    chinese->trigger();
    settle();
    EXPECT_EQ(scope->locale().locale(), AppLocale::zh());
    // The title changes on the open display, without building the screen again.
    EXPECT_EQ(screen->appBar()->title(), "厨房显示系统");
}

/// Every look a card can take, on one display: waiting, several portions
/// with options and a note, preparing, overdue, finished, a cancelled line,
/// takeaway and reservation parties.
QList<Order> everyLook() {
    Order dineIn = korder("1", "5",
                          {kline("a1", kitchenDish("12")), kline("a2", kitchenDish("12")),
                           kline("a3", kitchenDish("12")),
                           kline("b", kitchenDish("20"), OrderStatus::preparing),
                           kline("c", kitchenDish("31"), OrderStatus::cancelled)});
    // All three lines need equal options to share one card of three portions; a line with other
    // options would get its own.
    for (int i = 0; i < 3; ++i)
        dineIn.items[i].selectedOptions = TextMap{{"size", "L"}, {"spice", "mild"}};
    dineIn.message = QString("No coriander, please; the child has an allergy to nuts");
    OrderItem done = kline("d", kitchenDish("44"), OrderStatus::ready);
    done.finishedAt = kT0();
    // 20 minutes of waiting gives the overdue look. `done` rides along on the same order and,
    // finished at kT0, is still shown.
    Order late = korder("2", "6", {kline("e", kitchenDish("55"), OrderStatus::pending, 20), done});
    Order takeaway =
        korder("3", "takeaway", {kline("f", kitchenDish("66"), OrderStatus::preparing, 8)},
               QString("Tanaka"));
    Order booked =
        korder("4", "R", {kline("g", kitchenDish("77"), OrderStatus::pending, 2)}, QString("Sato"));
    // Half an hour ahead is near enough to show, unlike the reservation 13 hours ahead in the
    // tests of the kept cards.
    booked.reservationTime = kT0().add(Duration::minutes(30));
    return {dineIn, late, takeaway, booked};
}

/// Every card in view was painted: its picture is not one flat colour.
void expectEveryCardPainted(KitchenCardView* view, const char* form) {
    // Works on a picture of the viewport: each whole card is cut out and compared with one of its
    // own pixels.
    const QImage shot = view->viewport()->grab().toImage();
    int seen = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QRect r = view->visualRect(view->model()->index(row, 0)) & shot.rect();
        // The intersection with the picture makes a cut card lower than the card height, and a
        // card out of view has no height at all.
        if (r.height() < view->cardSize().height())
            continue; // cut by the viewport's edge
        ++seen;
        const QImage card = shot.copy(r);
        // Any pixel will do for comparison; one that differs anywhere proves that something was
        // drawn. Every third pixel in both directions is enough to meet text or a button, and the
        // search ends at the first difference.
        const QRgb first = card.pixel(0, card.height() / 2);
        bool varied = false;
        for (int y = 0; y < card.height() && !varied; y += 3)
            for (int x = 0; x < card.width() && !varied; x += 3)
                varied = card.pixel(x, y) != first;
        EXPECT_TRUE(varied) << form << ": card " << row << " is blank";
    }
    // With no whole card in view the loop would check nothing and pass.
    EXPECT_GT(seen, 0) << form << ": no whole card in view";
}

TEST_F(KitchenScreenWidgetTest, EveryLookOfACardInTheGridAndTheList) {
    // 1280 gives the grid and 560, being under 600, the list; each form is seen in both languages.
    struct Case {
        const char* name;
        AppLocale locale;
        int width;
    } cases[] = {{"kitchen_looks_grid_en", AppLocale::en(), 1280},
                 {"kitchen_looks_list_en", AppLocale::en(), 560},
                 {"kitchen_looks_grid_zh", AppLocale::zh(), 1280},
                 {"kitchen_looks_list_zh", AppLocale::zh(), 560}};
    setOrders(everyLook());
    open();
    // Three portions of dish 12 on one card, then one card each for 20, the cancelled 31, 55, 44,
    // 66 and 77.
    ASSERT_EQ(screen->cardModel()->rowCount(), 7);
    for (const Case& c : cases) {
        // Language and width change on the same open display, so every case also tests the switch
        // from the one before.
        scope->locale().setLocale(c.locale);
        frame->resize(c.width, 800);
        settle();
        const QImage shot = frame->grab().toImage();
        // A grabbed picture is measured in device pixels, so the sizes agree at a device pixel
        // ratio of 1.
        EXPECT_EQ(shot.size(), QSize(c.width, 800)) << c.name;
        expectEveryCardPainted(screen->cardView(), c.name);
        shoot(QString::fromUtf8(c.name));
    }
}

} // namespace
} // namespace talvorin
