// How the screen follows the connection service: one refresh per turn of
// the event loop, nothing rebuilt that did not change, and the guest's tab
// and scroll position kept.
#include "customer_screen_fixture.h"

#include <QDir>
#include <QScrollBar>
#include <QTabBar>

namespace talvorin {
namespace {

using test::dish;

class CustomerRefresh : public test::CustomerScreenTest {
protected:
    QList<MenuItem> bigMenu(int count) const {
        QList<MenuItem> items;
        for (int i = 0; i < count; ++i)
            items.append(dish(QString::number(100 + i), 500 + i,
                              CustomerScreenState::categoryTabs().at(i % 3)));
        return items;
    }
    /// `later` stands after `earlier` in the grid (rows first).
    static bool comesAfter(const QWidget* later, const QWidget* earlier) {
        return std::pair(later->y(), later->x()) > std::pair(earlier->y(), earlier->x());
    }
    /// Every card's apply count, by dish id.
    QHash<QString, int> applyCounts() const {
        QHash<QString, int> counts;
        for (MenuItemCard* c : screen->findChildren<MenuItemCard*>())
            counts.insert(c->model().id, c->applyCount());
        return counts;
    }
};

TEST_F(CustomerRefresh, ABurstOfNotificationsRefreshesOnceAndTouchesNoCard) {
    bindTable("3");
    start();
    setMenu(bigMenu(60));
    const QHash<QString, int> before = applyCounts();
    ASSERT_EQ(before.size(), 60);
    const int layouts = screen->page("Dishes")->layoutCount();
    const int refreshes = screen->refreshCount();

    for (int i = 0; i < 5; ++i)
        socket->notify();
    EXPECT_EQ(screen->refreshCount(), refreshes) << "refreshes wait for the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->refreshCount(), refreshes + 1) << "one refresh for the burst";
    EXPECT_EQ(applyCounts(), before) << "nothing visible changed";
    EXPECT_EQ(screen->page("Dishes")->layoutCount(), layouts);
}

TEST_F(CustomerRefresh, AChangedDishTouchesItsCardAloneAndKeepsTabAndScroll) {
    bindTable("3");
    start();
    QList<MenuItem> menu = bigMenu(90);
    setMenu(menu);
    screen->tabBar()->setCurrentIndex(1);
    settle();
    MenuPage* desserts = screen->page("Desserts");
    ASSERT_TRUE(desserts->isVisible());
    ASSERT_GT(desserts->verticalScrollBar()->maximum(), 300);
    desserts->verticalScrollBar()->setValue(300);
    screen->page("Dishes")->verticalScrollBar()->setValue(120);
    const QHash<QString, int> before = applyCounts();

    menu[4].soldOutIndefinite = true; // dish 104, a dessert
    setMenu(menu);
    QHash<QString, int> after = applyCounts();
    EXPECT_EQ(after.value("104"), before.value("104") + 1);
    after.remove("104");
    QHash<QString, int> rest = before;
    rest.remove("104");
    EXPECT_EQ(after, rest) << "the other cards were left alone";
    EXPECT_EQ(screen->tabBar()->currentIndex(), 1);
    EXPECT_EQ(desserts->verticalScrollBar()->value(), 300);
    EXPECT_EQ(screen->page("Dishes")->verticalScrollBar()->value(), 120);

    // A dish that leaves the menu takes its card with it; the others stay.
    menu.removeAt(4);
    setMenu(menu);
    EXPECT_EQ(card("104"), nullptr);
    EXPECT_EQ(screen->page("Desserts")->dishIds().size(), 29);
}

// A dish added at the end of a page places its own card alone, on the page
// in view and on a page of another tab; a dish added at the front moves
// every card of its page and no other page's.
TEST_F(CustomerRefresh, ANewDishPlacesOnlyTheCardsWhosePlaceChanged) {
    bindTable("3");
    start();
    QList<MenuItem> menu = bigMenu(60);
    setMenu(menu);
    MenuPage* dishes = screen->page("Dishes");
    MenuPage* desserts = screen->page("Desserts");
    ASSERT_TRUE(dishes->isVisible());
    ASSERT_FALSE(desserts->isVisible());
    int dishesPlaced = dishes->cardPlacements();
    int dessertsPlaced = desserts->cardPlacements();

    menu.append(dish("300", 900, "Dishes"));
    menu.append(dish("301", 900, "Desserts"));
    setMenu(menu);
    EXPECT_EQ(dishes->cardPlacements(), dishesPlaced + 1) << "only the new card was placed";
    EXPECT_EQ(desserts->cardPlacements(), dessertsPlaced + 1);
    ASSERT_NE(card("300"), nullptr);
    EXPECT_TRUE(card("300")->isVisible());
    EXPECT_TRUE(comesAfter(card("300"), card("157"))) << "the new card comes after the others";
    EXPECT_EQ(card("300")->size(), card("157")->size());

    dishesPlaced = dishes->cardPlacements();
    dessertsPlaced = desserts->cardPlacements();
    menu.prepend(dish("302", 900, "Dishes"));
    setMenu(menu);
    EXPECT_EQ(dishes->cardPlacements(), dishesPlaced + 22) << "every card moved one place on";
    EXPECT_EQ(desserts->cardPlacements(), dessertsPlaced) << "another page left alone";
    EXPECT_TRUE(comesAfter(card("100"), card("302")));

    screen->tabBar()->setCurrentIndex(1);
    settle();
    ASSERT_TRUE(desserts->isVisible());
    ASSERT_NE(card("301"), nullptr);
    EXPECT_TRUE(card("301")->isVisible());
    EXPECT_TRUE(comesAfter(card("301"), card("158")));
    EXPECT_EQ(card("301")->size(), card("158")->size());
    EXPECT_GT(desserts->widget()->height(), card("301")->geometry().bottom());
}

// A grid brought up to date card by card must look exactly like one built
// afresh for the same menu: a card kept at the wrong place, a stale card
// left behind or a changed dish not redrawn all show in the picture.
TEST_F(CustomerRefresh, AGridUpdatedInPlaceLooksLikeOneBuiltAfresh) {
    struct Step {
        const char* fault;
        void (*change)(QList<MenuItem>&);
    };
    const Step steps[] = {
        {"a dish turned sold out keeps its old card",
         [](QList<MenuItem>& m) { m[3].soldOutIndefinite = true; }},
        {"a new price not drawn", [](QList<MenuItem>& m) { m[6].discountPrice = 450; }},
        {"a dish moved to the front left at its place", [](QList<MenuItem>& m) { m.move(9, 0); }},
        {"two swapped dishes keep their old places",
         [](QList<MenuItem>& m) { m.swapItemsAt(1, 4); }},
        {"a dish taken from the middle leaves a card behind",
         [](QList<MenuItem>& m) { m.removeAt(5); }},
        {"a dish put in the middle is not placed",
         [](QList<MenuItem>& m) { m.insert(2, dish("250", 720)); }},
        {"a dish gone to another page still shows on this one",
         [](QList<MenuItem>& m) { m[0].category = QStringLiteral("Desserts"); }},
        {"a dessert ahead of the dishes taken out shifts the wrong page",
         [](QList<MenuItem>& m) {
             for (qsizetype i = 0; i < m.size(); ++i) {
                 if (m[i].category == QStringLiteral("Desserts")) {
                     m.removeAt(i);
                     return;
                 }
             }
         }},
        {"the last dish dropped leaves its card",
         [](QList<MenuItem>& m) { m.removeLast(); }},
    };
    // The dishes' page and the desserts' page, as the guest sees them.
    auto pictures = [this] {
        QList<QImage> shots;
        for (int tab : {1, 0}) {
            screen->tabBar()->setCurrentIndex(tab);
            settle();
            shots.append(frame->grab().toImage());
        }
        return shots;
    };
    bindTable("3");
    QList<MenuItem> menu;
    // Every third dish a dessert, so that the places of a page are not the
    // places of the menu.
    for (int i = 0; i < 18; ++i) {
        MenuItem m = dish(QString::number(100 + i), 500 + 10 * i,
                          i % 3 == 2 ? QStringLiteral("Desserts") : QStringLiteral("Dishes"));
        m.descriptions = LanguageMap{{"en", QStringLiteral("House dish %1").arg(i)}};
        menu.append(m);
    }
    start();
    setMenu(menu);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.fault);
        step.change(menu);
        setMenu(menu);
        const QList<QImage> updated = pictures();
        start(); // a new screen, built from the same menu
        const QList<QImage> fresh = pictures();
        for (qsizetype page = 0; page < updated.size(); ++page) {
            EXPECT_TRUE(updated[page] == fresh[page]) << "page " << page;
            if (updated[page] != fresh[page]) {
                const QDir shots(test::customerShotFolder());
                updated[page].save(shots.filePath(QStringLiteral("grid_updated.png")));
                fresh[page].save(shots.filePath(QStringLiteral("grid_fresh.png")));
            }
        }
    }
    shoot(QStringLiteral("menu_grid_after_changes"));
}

TEST_F(CustomerRefresh, ACardChangesWhenItsTimeComesAtTheNextNotification) {
    bindTable("3");
    start();
    MenuItem paused = dish("104", 1480);
    paused.soldOutUntil = now.add(Duration::minutes(10)).toLocal();
    setMenu({paused, dish("101", 880)});
    ASSERT_TRUE(card("104")->model().soldOut);
    const int applied = card("101")->applyCount();

    clock->advance(Duration::minutes(9));
    socket->notify();
    settle();
    EXPECT_TRUE(card("104")->model().soldOut);
    clock->advance(Duration::minutes(1));
    socket->notify();
    settle();
    EXPECT_FALSE(card("104")->model().soldOut) << "the until-time has passed";
    EXPECT_EQ(card("101")->applyCount(), applied) << "the other card did not change";
}

TEST_F(CustomerRefresh, GridColumnsAndCardHeightsFollowTheWidthAndRole) {
    bindTable("3");
    start();
    setMenu(bigMenu(12));
    struct Case {
        int width;
        int columns;
    } cases[] = {{1600, 4}, {1280, 3}, {900, 2}, {480, 1}};
    for (const Case& c : cases) {
        frame->resize(c.width, 720);
        settle();
        EXPECT_EQ(screen->page("Dishes")->columns(), c.columns) << c.width;
        EXPECT_EQ(card("100")->height(), 135);
    }
    shoot("narrow_480");
    socket->joinRole(QStringLiteral("admin"));
    settle();
    EXPECT_EQ(card("100")->height(), 175);
}

TEST_F(CustomerRefresh, AStaleReservationIsDroppedAtTheNextRefresh) {
    start();
    screen->setReservationDetails(now.subtract(Duration::minutes(5 * 60 + 59)), 2, std::nullopt,
                                  std::nullopt);
    settle();
    EXPECT_TRUE(screen->state().reservationTime);
    clock->advance(Duration::minutes(1));
    socket->notify();
    settle();
    EXPECT_FALSE(screen->state().reservationTime) << "6 hours after the chosen time";
}

} // namespace
} // namespace talvorin
