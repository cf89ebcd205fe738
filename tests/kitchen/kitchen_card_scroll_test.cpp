// A card whose middle (dish row, options, note) is taller than its room
// scrolls that middle: by wheel and drag over it, kept by the card's key
// across refreshes, with the tools hit where they are scrolled to. A card
// that fits leaves the wheel to the grid.
#include "generated/app_localizations.h"
#include "kitchen_fixtures.h"
#include "screens/kitchen/kitchen_card_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using test::kitchenDish;
using test::kline;
using test::korder;
using test::kT0;

const QString kLongNote = QStringLiteral(
    "No spring onion, allergy. Broth on the side, noodles extra firm, please cut the egg in "
    "half and bring it with the second bowl.");

/// Order 1 holds one tall card (long name, options, a two-line note);
/// orders 2.. hold one plain card each, enough for the grid to scroll.
std::vector<KitchenDishGroup> cards(bool withNote, int plainCards = 11) {
    MenuItem tall = kitchenDish("102");
    tall.names = LanguageMap{{"en", "Tonkotsu Ramen with Chashu, Ajitama and Black Garlic Oil"}};
    OrderItem line = kline("t", tall);
    line.selectedOptions = TextMap{{"broth", "Extra rich"}, {"noodles", "Extra firm"},
                                   {"spice", "Very hot"}, {"topping", "Double chashu"}};
    QList<Order> orders;
    Order first = korder("1", "3", {line});
    if (withNote)
        first.message = kLongNote;
    orders.push_back(first);
    for (int i = 0; i < plainCards; ++i)
        orders.push_back(korder(QString::number(i + 2), "5",
                                {kline(QStringLiteral("p%1").arg(i), kitchenDish(QString::number(200 + i)))}));
    return kitchen::buildCards(orders, QStringLiteral("all"), kT0());
}

class KitchenCardScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setCards(cards(true));
        view.setCardModel(&model);
        view.cardDelegate()->setContext(
            {kT0(), AppLocale::en(), &AppLocalizations::of(AppLocale::en()), {}});
        view.resize(700, 400);
        view.show();
        QApplication::processEvents();
        view.doItemsLayout();
        tall = model.rowOf(model.card(0).key);
        plain = 1;
        ASSERT_EQ(model.card(tall).menuItem.id, "102");
        ASSERT_GT(view.cardScrollRange(tall), 0) << "the tall card must overflow its middle";
        ASSERT_EQ(view.cardScrollRange(plain), 0);
        ASSERT_GT(view.verticalScrollBar()->maximum(), 0) << "the grid must scroll";
    }

    QPoint middleOf(int row) const {
        const QRect card = view.visualRect(model.index(row));
        return card.center();
    }
    /// A wheel of `notches` (up when positive), or a touchpad's `pixels`.
    void wheel(const QPoint& at, int notches, int pixels = 0) {
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(0, pixels),
                          QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void click(const QPoint& at) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    KitchenCardModel model;
    KitchenCardView view;
    int tall = -1;
    int plain = -1;
};

TEST_F(KitchenCardScrollTest, WheelScrollsTheTallCardAndClampsAtBothEndsThenTheGridGoesOn) {
    const int range = view.cardScrollRange(tall);
    QScrollBar* grid = view.verticalScrollBar();
    ASSERT_GE(range, 2);
    wheel(middleOf(tall), 0, -1);
    EXPECT_EQ(view.cardScroll(tall), 1) << "a touchpad moves it by its pixels";
    EXPECT_EQ(grid->value(), 0) << "the card scrolls, not the grid";
    wheel(middleOf(tall), -50);
    EXPECT_EQ(view.cardScroll(tall), range) << "clamped at the end";
    EXPECT_EQ(grid->value(), 0);
    // At its end the wheel goes on to the grid; the card stays at its end.
    wheel(middleOf(tall), -1);
    EXPECT_GT(grid->value(), 0);
    EXPECT_EQ(view.cardScroll(tall), range);
    grid->setValue(0);
    wheel(middleOf(tall), 50);
    EXPECT_EQ(view.cardScroll(tall), 0) << "clamped at the top";
    EXPECT_EQ(grid->value(), 0);
}

TEST_F(KitchenCardScrollTest, AFittingCardOrTheHeaderLeavesTheWheelToTheGrid) {
    QScrollBar* grid = view.verticalScrollBar();
    wheel(middleOf(plain), -1);
    EXPECT_GT(grid->value(), 0);
    EXPECT_EQ(view.cardScroll(plain), 0);
    grid->setValue(0);
    const QRect card = view.visualRect(model.index(tall));
    wheel(QPoint(card.center().x(), card.top() + 15), -1); // the header
    EXPECT_GT(grid->value(), 0);
    EXPECT_EQ(view.cardScroll(tall), 0);
}

TEST_F(KitchenCardScrollTest, DragScrollsTheCardAndDoesNotTriggerATool) {
    QSignalSpy tools(&view, &KitchenCardView::toolTriggered);
    const QPoint start = view.toolRect(tall, CardTool::print).center();
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(QEvent::MouseMove, start - QPoint(0, 30), Qt::LeftButton);
    EXPECT_EQ(view.cardScroll(tall), std::min(30, view.cardScrollRange(tall)));
    mouse(QEvent::MouseButtonRelease, start - QPoint(0, 30), Qt::NoButton);
    EXPECT_EQ(tools.count(), 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST_F(KitchenCardScrollTest, TheOffsetIsKeptByKeyClampedWhenContentShrinksAndDroppedWithTheCard) {
    const QString key = model.card(tall).key;
    view.setCardScroll(tall, 1000);
    const int range = view.cardScrollRange(tall);
    ASSERT_EQ(view.cardScroll(tall), range);

    // A refresh that keeps the card, with another card gone before it.
    std::vector<KitchenDishGroup> fewer = cards(true, 4);
    model.setCards(fewer);
    ASSERT_GE(model.rowOf(key), 0);
    EXPECT_EQ(view.cardScroll(model.rowOf(key)), range);

    // The note goes: the content is shorter, the offset follows.
    model.setCards(cards(false, 4));
    const int row = model.rowOf(key);
    ASSERT_GE(row, 0);
    EXPECT_EQ(view.cardDelegate()->scrollOffset(key), view.cardScrollRange(row));
    EXPECT_LT(view.cardScroll(row), range);

    // The card leaves: its offset goes with it and a new card of the same
    // key starts at the top.
    model.setCards(cards(true, 4));
    view.setCardScroll(model.rowOf(key), 5);
    std::vector<KitchenDishGroup> without = cards(true, 4);
    without.erase(without.begin());
    model.setCards(without);
    EXPECT_TRUE(view.cardDelegate()->scrolledKeys().isEmpty());
    model.setCards(cards(true, 4));
    EXPECT_EQ(view.cardScroll(model.rowOf(key)), 0);
}

TEST_F(KitchenCardScrollTest, ToolsAreHitWhereTheyAreScrolledTo) {
    QSignalSpy tools(&view, &KitchenCardView::toolTriggered);
    const QRect before = view.toolRect(tall, CardTool::print);
    const int offset = std::min(10, view.cardScrollRange(tall));
    view.setCardScroll(tall, offset);
    const QRect after = view.toolRect(tall, CardTool::print);
    EXPECT_EQ(after, before.translated(0, -offset));
    // The part still inside the middle is hit...
    click(QPoint(after.center().x(), after.bottom() - 2));
    ASSERT_EQ(tools.count(), 1);
    EXPECT_EQ(tools.at(0).at(0).toString(), model.card(tall).key);
    // ...the part scrolled above the middle, under the header, is not.
    view.setCardScroll(tall, view.cardScrollRange(tall));
    const QRect hidden = view.toolRect(tall, CardTool::print);
    const QRect card = view.visualRect(model.index(tall));
    if (hidden.top() < card.top() + 44 && hidden.bottom() > card.top()) {
        click(QPoint(hidden.center().x(), std::max(hidden.top(), card.top()) + 1));
        EXPECT_EQ(tools.count(), 1);
    }
    // A fitting card's tool is where it always was.
    click(view.toolRect(plain, CardTool::print).center());
    EXPECT_EQ(tools.count(), 2);
}

TEST_F(KitchenCardScrollTest, ScrollingRepaintsOnlyThatCardsPictureAndShowsTheEnd) {
    const QRect card = view.visualRect(model.index(tall));
    const QRect other = view.visualRect(model.index(plain));
    const QImage top = view.viewport()->grab().toImage();
    view.setCardScroll(tall, view.cardScrollRange(tall));
    const QImage end = view.viewport()->grab().toImage();
    top.copy(card).save(QStringLiteral("kitchen_card_scroll_top.png"));
    end.copy(card).save(QStringLiteral("kitchen_card_scroll_end.png"));
    EXPECT_NE(top.copy(card), end.copy(card));
    EXPECT_EQ(top.copy(other), end.copy(other));
    view.setCardScroll(tall, 0);
    EXPECT_EQ(view.viewport()->grab().toImage().copy(card), top.copy(card))
        << "back at the top the card looks as before";
}

} // namespace
} // namespace talvorin
