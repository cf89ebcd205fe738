// The all-in-one workbench on screen over fed store events: the chips or
// the bottom bar by width, the counts following the store, hidden screens
// brought up to date when shown, every screen keeping its state across tab
// changes, the bar's actions, the exit, and the display kept awake while
// screens come and go. Pictures at 1280 x 720 and 700 pixels wide in
// Japanese, English and Chinese.
#include "generated/app_localizations.h"
#include "kitchen_fixtures.h"
#include "platform/screen_wake_lock.h"
#include "screens/all_in_one_screen.h"
#include "screens/cashier/cashier_screen.h"
#include "screens/cashier/order_board.h"
#include "screens/cashier/order_card.h"
#include "screens/kitchen/kitchen_card_view.h"
#include "screens/kitchen/kitchen_screen.h"
#include "screens/waiter/server_screen.h"
#include "support/printer_folder.h"
#include "support/screen_test.h"

#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QScrollBar>
#include <QToolButton>

namespace talvorin::test {
namespace {

using allinone::Tab;

// Runs the whole workbench inside a test frame and feeds it store events in place of a live
// connection. Orders come from one generator with predictable ids and counts, so a test can
// rebuild an order, change a line and feed it back as an update. Each test opens the screen
// itself, before or after feeding, then clicks widgets by object name and reads the state of the
// hosted screens. The tab constants are the enum values as the plain indexes that the chip and
// badge accessors take.
constexpr int kKitchen = int(Tab::kitchen);
constexpr int kBar = int(Tab::bar);
constexpr int kCashier = int(Tab::cashier);

// The category is what makes a line count for the bar instead of the kitchen.
MenuItem drink(const QString& id) {
    return kitchenDish(id, "AlcoholicBeverages");
}

/// `tables` dine-in orders of two dishes and a drink each.
QList<Order> evening(int tables) {
    QList<Order> orders;
    for (int t = 1; t <= tables; ++t) {
        const QString id = QString("w%1").arg(t);
        orders << korder(id, QString::number(t),
                         {kline(id + "-1", kitchenDish(QString::number(100 + t % 7))),
                          kline(id + "-2", kitchenDish(QString::number(110 + t % 5))),
                          kline(id + "-3", drink(QString::number(300 + t % 4)))});
    }
    return orders;
}

class AllInOneScreenTest : public FedScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        // The clock is fixed before the scope starts, so the fed orders and the screens share kT0
        // as their time.
        fixClock(kT0());
        AppScope::Factories f;
        f.printing = printingInFolder(path(QStringLiteral("dev")), noEmptyPreviews);
        startFedScope(f);
        showFrame({1280, 720});
        setShotFolder(tempShotFolder(QStringLiteral("workbench")));
    }
    // Hides the base class's open, hence the qualified call. It is kept out of SetUp so a test can
    // choose whether orders arrive before or after the screen exists.
    AllInOneScreen& open() {
        screen = FedScreenTest::open(new AllInOneScreen(*scope));
        return *screen;
    }
    void setOrders(const QList<Order>& orders) { feed("initial_orders", ordersJson(orders)); }
    /// A picture once the chips' fade has ended.
    void shootSettled(const QString& name) {
        // A picture taken during the fade would show a half-changed chip, so this polls until no
        // chip is animating, for at most five seconds. A timeout is recorded as a failure but the
        // picture is still taken.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (int i = 0; i < allinone::kTabCount; ++i)
                    if (screen->chip(i)->isAnimating())
                        return false;
                return true;
            },
            5000));
        shoot(name);
    }
    // Settling lets the layout take the new width before anything is clicked or measured.
    void resizeTo(QSize size) {
        frame->resize(size);
        settle();
    }

    AllInOneScreen* screen = nullptr;
    bool noEmptyPreviews = false;
};

TEST_F(AllInOneScreenTest, ChipsFromSevenHundredTwentyPixelsElseTheBottomBar) {
    open();
    // The last width goes back above the limit, so the return from the bottom bar to the chips is
    // covered too.
    const struct {
        int width;
        bool chips;
    } cases[] = {{1280, true}, {720, true}, {719, false}, {700, false}, {1000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        resizeTo({c.width, 720});
        // If the frame could not take the requested width, the checks below would test the wrong
        // side of the limit.
        ASSERT_EQ(screen->width(), c.width);
        EXPECT_EQ(screen->isWide(), c.chips);
        EXPECT_EQ(shown("all_in_one_chip_cashier") != nullptr, c.chips);
        EXPECT_EQ(shown("all_in_one_bottom_navigation") != nullptr, !c.chips);
    }
}

TEST_F(AllInOneScreenTest, TheCountsFollowTheStoreAndAHiddenScreenCatchesUpWhenShown) {
    open();
    ASSERT_EQ(screen->selectedIndex(), kCashier) << "the cashier's tab comes first";
    EXPECT_EQ(screen->chip(kKitchen)->countText(), "");
    // Only the change in these counters matters, since opening the workbench may already have
    // refreshed the hidden screens.
    const int kitchenBefore = screen->kitchenScreen()->refreshCount();
    const int barBefore = screen->barScreen()->refreshCount();

    // Three tables with two dishes and one drink each give 3 orders, 6 kitchen lines, 3 tables and
    // 3 bar lines.
    setOrders(evening(3));
    EXPECT_EQ(screen->badgeCount(kCashier), 3);
    EXPECT_EQ(screen->badgeCount(kKitchen), 6);
    EXPECT_EQ(screen->badgeCount(int(Tab::server)), 3);
    EXPECT_EQ(screen->badgeCount(kBar), 3);
    EXPECT_EQ(screen->badgeCount(int(Tab::quickAppend)), 0);
    EXPECT_EQ(screen->chip(kKitchen)->countText(), "6");
    EXPECT_EQ(screen->chip(int(Tab::quickAppend))->countText(), "") << "never a badge";
    // The badge is already at 6 here while the kitchen screen has not refreshed, so the count does
    // not depend on the hidden screen.
    EXPECT_EQ(screen->kitchenScreen()->refreshCount(), kitchenBefore)
        << "a hidden display waits until it is shown";
    EXPECT_EQ(screen->barScreen()->refreshCount(), barBefore);

    click("all_in_one_chip_kitchen");
    EXPECT_EQ(screen->selectedIndex(), kKitchen);
    EXPECT_EQ(screen->stack()->currentWidget(), screen->kitchenScreen());
    EXPECT_GT(screen->kitchenScreen()->refreshCount(), kitchenBefore);
    // Six rows for three orders: one card for each dish line, with the drinks left out.
    EXPECT_EQ(screen->kitchenScreen()->cardModel()->rowCount(), 6)
        << "shown, it has caught up with the store";
    EXPECT_TRUE(screen->chip(kKitchen)->isSelected());
    EXPECT_FALSE(screen->chip(kCashier)->isSelected());

    // A line is served: the kitchen's count drops at once.
    Order served = evening(3)[0];
    served.items[0].status = OrderStatus::ready;
    served.items[0].finishedAt = kT0();
    feed("order_status_updated", served.toJson());
    EXPECT_EQ(screen->badgeCount(kKitchen), 5);
    EXPECT_EQ(screen->chip(kKitchen)->countText(), "5");
}

TEST_F(AllInOneScreenTest, SwitchingTabsKeepsEveryScreensState) {
    setOrders(evening(6));
    open();
    CashierScreen* cashier = screen->cashierScreen();
    // Order "w2" is table 2; its card is opened so there is state to lose on a tab change.
    cashier::OrderCard* card = cashier->liveBoard()->card("w2");
    ASSERT_NE(card, nullptr);
    click(card->findChild<QWidget*>("cashier_card_title"));
    ASSERT_TRUE(card->isExpanded());

    click("all_in_one_chip_kitchen");
    KitchenScreen* kitchen = screen->kitchenScreen();
    // Dish 101 is on table 1's order, so the filter names a dish that is really in the list.
    kitchen->toggleDish("101");
    settle();
    ASSERT_EQ(kitchen->selectedDishId(), QString("101"));

    click("all_in_one_chip_bar");
    click("all_in_one_chip_cashier");
    // The card is looked up again instead of reusing the earlier pointer, so the check holds for
    // whatever card the board shows now.
    EXPECT_TRUE(cashier->liveBoard()->card("w2")->isExpanded()) << "the cashier's card stays open";
    click("all_in_one_chip_kitchen");
    EXPECT_EQ(kitchen->selectedDishId(), QString("101")) << "the kitchen's dish filter stays";
    // Kitchen and bar are both kitchen screens, so a filter shared between them would show up
    // here.
    EXPECT_EQ(screen->barScreen()->selectedDishId(), std::nullopt) << "the bar is a display of its own";
}

TEST_F(AllInOneScreenTest, TheKitchenListKeepsItsScrollPositionAcrossTabs) {
    // Thirty tables make 60 dish lines, enough to overflow the view.
    setOrders(evening(30));
    open();
    click("all_in_one_chip_kitchen");
    QScrollBar* scroll = screen->kitchenScreen()->cardView()->verticalScrollBar();
    // Without room to scroll, the position would be 0 before and after, and the test would prove
    // nothing.
    ASSERT_GT(scroll->maximum(), 0);
    // The middle is used because a list reset to its start or its end would then be noticed.
    scroll->setValue(scroll->maximum() / 2);
    const int scrolled = scroll->value();
    click("all_in_one_chip_server");
    // The store moves on while the kitchen is hidden.
    Order served = evening(30)[29];
    served.items[2].status = OrderStatus::preparing;
    feed("order_status_updated", served.toJson());
    click("all_in_one_chip_kitchen");
    EXPECT_EQ(scroll->value(), scrolled);
}

TEST_F(AllInOneScreenTest, TheSoundSwitchTakesTheTestButtonAwayAndBack) {
    open();
    ASSERT_TRUE(socket->isAudioEnabled());
    EXPECT_NE(shown("all_in_one_test_sound_button"), nullptr);
    // The button stays in place while the test sound button comes and goes, so one pointer serves
    // both clicks. Its tooltip names what the next click will do, not the current state.
    auto* sound = find<QToolButton>("all_in_one_sound_button");
    EXPECT_EQ(sound->toolTip(), "Disable Sound");
    click(sound);
    EXPECT_FALSE(socket->isAudioEnabled());
    EXPECT_EQ(shown("all_in_one_test_sound_button"), nullptr);
    EXPECT_EQ(sound->toolTip(), "Enable Sound");
    click(sound);
    EXPECT_NE(shown("all_in_one_test_sound_button"), nullptr);
}

TEST_F(AllInOneScreenTest, TheLanguageMenuSwitchesTheWholeWorkbench) {
    open();
    auto* button = find<QToolButton>("all_in_one_language_button");
    auto* menu = screen->findChild<QMenu*>("all_in_one_language_menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(button->menu(), menu);
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{"English", "简体中文", "繁體中文", "日本語", "한국어"}));
    // Triggering the action applies the choice without opening the popup. The indexes follow the
    // list checked above: 3 is Japanese, 2 is Traditional Chinese.
    menu->actions()[3]->trigger();
    settle();
    EXPECT_EQ(scope->locale().locale(), AppLocale::ja());
    // A chip and a tooltip are both read, as texts set once at construction would keep the old
    // language.
    EXPECT_EQ(screen->chip(int(Tab::server))->text(),
              allinone::tabTitle("server", AppLocalizations::of(AppLocale::ja())));
    EXPECT_EQ(find<QToolButton>("all_in_one_exit_button")->toolTip(),
              AppLocalizations::of(AppLocale::ja()).exitAllInOneMode());
    menu->actions()[2]->trigger();
    settle();
    EXPECT_EQ(scope->locale().locale(), AppLocale::zhHant());
}

TEST_F(AllInOneScreenTest, TheExportButtonOpensTheMenuExportOverTheWorkbench) {
    open();
    auto* pdf = find<QToolButton>("all_in_one_pdf_button");
    EXPECT_EQ(pdf->toolTip(), "Download A4 Menu (PDF)");
    // Counted before the click so the check depends only on the overlay this click adds.
    const int before = int(ui::ModalOverlay::openOverlays(frame.get()).size());
    click(pdf);
    EXPECT_EQ(int(ui::ModalOverlay::openOverlays(frame.get()).size()), before + 1)
        << "the export dialog opens";
}

TEST_F(AllInOneScreenTest, ThePrinterButtonOpensTheWorkbenchsPrinterDialog) {
    open();
    auto* printer = find<QToolButton>("all_in_one_printer_button");
    EXPECT_EQ(printer->toolTip(), "Printer");
    click(printer);
    ASSERT_TRUE(overlayOpen("printer_dialog"));
    EXPECT_EQ(find<QPushButton>("printer_dialog_close")->text(), "Cancel");
    // The workbench's dialog has no automatic printing switch, so the lookup must come back null.
    EXPECT_EQ(find("printer_dialog_auto_print"), nullptr);
    click("printer_dialog_close");
}

TEST_F(AllInOneScreenTest, ExitJoinsTheCustomerRoleThenClosesThePage) {
    // A page underneath gives the exit something to return to; the last check expects it on top
    // again.
    auto* root = FedScreenTest::open(new QWidget);
    // Starting as manager makes the change to customer visible.
    socket->joinRole("manager", QString("12345678"));
    bool closed = false;
    QString roleAtClose;
    // The role is copied inside the close callback. Reading it after the click would also pass if
    // the role were joined only once the page had closed.
    screen = push(new AllInOneScreen(*scope), [&](const QVariant&) {
        closed = true;
        roleAtClose = socket->role().value_or(QString());
    });
    EXPECT_EQ(find<QToolButton>("all_in_one_exit_button")->toolTip(), "Exit All-in-One");
    click("all_in_one_exit_button");
    EXPECT_TRUE(closed);
    EXPECT_EQ(roleAtClose, "customer") << "joined before the page closed";
    EXPECT_EQ(frame->pageStack()->top(), root);
}

TEST_F(AllInOneScreenTest, TheDisplayStaysAwakeWhileAnyStationOfTheWorkbenchLives) {
    ScreenWakeLock& lock = ScreenWakeLock::instance();
    // The lock is one instance for the whole process, so holders are compared with this starting
    // number instead of zero.
    const int before = lock.holderCount();
    open();
    EXPECT_GT(lock.holderCount(), before);
    EXPECT_TRUE(lock.isWanted());
    // One hosted display goes (as when the workbench is torn down screen by
    // screen): the others and the workbench still hold the lock.
    delete screen->barScreen();
    EXPECT_TRUE(lock.isWanted());
    // The old page is not gone when this returns, so the holder count is awaited instead of
    // checked at once.
    frame->pageStack()->replaceRoot(new QWidget);
    // The workbench's page goes once the event loop deletes it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lock.holderCount() == before; }, 5000));
    // With holders from before the test the lock must still be wanted; with none it must be
    // released.
    EXPECT_EQ(lock.isWanted(), before > 0) << "the last holder gave the lock back";
}

TEST_F(AllInOneScreenTest, PicturesWideAndNarrowInJapaneseEnglishAndChinese) {
    QList<Order> orders = evening(8);
    // One paid order and one dish in preparation put more than one kind of card into the pictures.
    orders[0].isPaid = true;
    orders[1].items[0].status = OrderStatus::preparing;
    setOrders(orders);
    open();
    const std::pair<AppLocale, const char*> languages[] = {
        {AppLocale::ja(), "ja"}, {AppLocale::en(), "en"}, {AppLocale::zh(), "zh"}};
    // Five pictures for each language, fifteen in all, taken on one open workbench, so the
    // language changes and resizes also run one after another.
    for (const auto& [locale, code] : languages) {
        SCOPED_TRACE(code);
        scope->locale().setLocale(locale);
        const QString suffix = QString::fromLatin1(code);
        resizeTo({1280, 720});
        click("all_in_one_chip_kitchen");
        shootSettled("workbench_1280_kitchen_" + suffix);
        click("all_in_one_chip_quick_append");
        shootSettled("workbench_1280_quick_" + suffix);
        click("all_in_one_chip_cashier");
        shootSettled("workbench_1280_cashier_" + suffix);
        // At 700 pixels the chips are hidden, so the clicks from here use the bottom bar's names.
        resizeTo({700, 720});
        click("all_in_one_bottom_server");
        shootSettled("workbench_700_server_" + suffix);
        click("all_in_one_bottom_bar");
        shootSettled("workbench_700_bar_" + suffix);
        // Goes back to the cashier's tab, where the first language also began, before the next one
        // widens the frame again.
        click("all_in_one_bottom_cashier");
    }
}

} // namespace
} // namespace talvorin::test
