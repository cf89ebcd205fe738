// The card model under QAbstractItemModelTester: a change of the card list
// becomes the fewest row insertions, removals, moves and changes, and the
// model always ends equal to the list it was given.
#include "kitchen_fixtures.h"
#include "screens/kitchen/kitchen_card_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using test::kitchenDish;

// Feeds the card model successive card lists and checks the row operations it reports, while a
// model tester in fatal mode watches its signals for consistency. Steps run on one model, so the
// expected counts of a step are relative to the list the step before left behind. Cards built from
// the same key and portion count have equal content although each is a new object, which lets a
// repeated card count as unchanged. Busy state is set apart from the cards and is reported by a
// data change of its own role.
KitchenDishGroup card(const QString& key, int portions = 1) {
    KitchenDishGroup c;
    c.key = key;
    c.menuItem = kitchenDish(key);
    for (int i = 0; i < portions; ++i)
        c.items << test::kline(key + QString::number(i), c.menuItem);
    return c;
}

std::vector<KitchenDishGroup> cards(const QStringList& keys) {
    std::vector<KitchenDishGroup> out;
    for (const QString& k : keys)
        out.push_back(card(k));
    return out;
}

// Reads the keys through data() and the role, as a view would, so the check covers the rows the
// model presents.
QStringList keysOf(const KitchenCardModel& model) {
    QStringList keys;
    for (int i = 0; i < model.rowCount(); ++i)
        keys << model.data(model.index(i), KitchenCardModel::CardKeyRole).toString();
    return keys;
}

TEST(KitchenCardModelTest, EachChangeTouchesOnlyTheRowsThatDiffer) {
    KitchenCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spy is in place before the first list, so filling the empty model and emptying it again
    // at the end must also work without a reset.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Each step is diffed against the one before. From d,a,x,c to d,y,z the row d stays, three go
    // and two come. From d,y,z to z,y,d two moves are enough, because one card can stay put while
    // the other two move round it.
    struct Step {
        const char* name;
        QStringList keys;
        int inserted, removed, moved;
    } steps[] = {
        {"first cards", {"a", "b", "c", "d"}, 4, 0, 0},
        {"one leaves", {"a", "c", "d"}, 0, 1, 0},
        {"one comes in the middle", {"a", "x", "c", "d"}, 1, 0, 0},
        {"the last moves first", {"d", "a", "x", "c"}, 0, 0, 1},
        {"a run leaves, two come", {"d", "y", "z"}, 2, 3, 0},
        {"all change places", {"z", "y", "d"}, 0, 0, 2},
        {"nothing changes", {"z", "y", "d"}, 0, 0, 0},
        {"none left", {}, 0, 3, 0},
    };
    for (const Step& s : steps) {
        model.setCards(cards(s.keys));
        EXPECT_EQ(keysOf(model), s.keys) << s.name;
        EXPECT_EQ(model.lastChanges().inserted, s.inserted) << s.name;
        EXPECT_EQ(model.lastChanges().removed, s.removed) << s.name;
        EXPECT_EQ(model.lastChanges().moved, s.moved) << s.name;
        EXPECT_EQ(model.lastChanges().changed, 0) << s.name;
    }
    EXPECT_EQ(resets.count(), 0) << "never a reset: the view keeps its scroll position";
}

TEST(KitchenCardModelTest, AChangedCardIsOneDataChangeWithANewRevision) {
    KitchenCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setCards({card("a"), card("b"), card("c")});
    const quint64 before = model.revision(1);
    const quint64 untouched = model.revision(0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Card b keeps its key but grows from one portion to three, so it is a change in place and not
    // a removal plus an insertion. Cards a and c are new objects with equal content and must stay
    // silent.
    model.setCards({card("a"), card("b", 3), card("c")});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(model.card(1).quantity(), 3);
    EXPECT_GT(model.revision(1), before) << "its cached picture is painted anew";
    EXPECT_EQ(model.revision(0), untouched);
    EXPECT_EQ(model.lastChanges().changed, 1);
}

TEST(KitchenCardModelTest, ChosenRowsOfAListAreShownAndMarksSpareTheComparison) {
    KitchenCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<KitchenDishGroup> all = cards({"a", "b", "c", "d"});
    // The stamps become 100 to 103, so every card starts out marked; zero stands for no mark.
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i].stamp = 100 + i;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // `change` edits the full list, and the edit stays for later steps; `rows` picks positions of
    // that list in display order. After a,c,d the choice {3, 0} gives d,a, which costs one removal
    // (c) and one move.
    struct Step {
        const char* name;
        std::function<void(std::vector<KitchenDishGroup>&)> change;
        std::vector<int> rows;
        QStringList keys;
        int inserted, removed, moved, changed;
    } steps[] = {
        {"some of them", [](auto&) {}, {0, 2, 3}, {"a", "c", "d"}, 3, 0, 0, 0},
        {"another choice", [](auto&) {}, {3, 0}, {"d", "a"}, 0, 1, 1, 0},
        {"a card changes under a new mark",
         [](auto& cs) {
             cs[0] = card("a", 2);
             // The assignment replaces the whole group, mark included, so the new mark has to be
             // set after it.
             cs[0].stamp = 200;
         },
         {3, 0},
         {"d", "a"},
         0,
         0,
         0,
         1},
        {"equal content under another mark is no change",
         [](auto& cs) { cs[3].stamp = 300; },
         {3, 0},
         {"d", "a"},
         0,
         0,
         0,
         0},
        {"and unmarked equal content neither",
         [](auto& cs) { cs[3].stamp = 0; },
         {3, 0},
         {"d", "a"},
         0,
         0,
         0,
         0},
    };
    for (const Step& s : steps) {
        s.change(all);
        changed.clear();
        model.setCards(all, s.rows);
        EXPECT_EQ(keysOf(model), s.keys) << s.name;
        EXPECT_EQ(model.lastChanges().inserted, s.inserted) << s.name;
        EXPECT_EQ(model.lastChanges().removed, s.removed) << s.name;
        EXPECT_EQ(model.lastChanges().moved, s.moved) << s.name;
        EXPECT_EQ(model.lastChanges().changed, s.changed) << s.name;
        EXPECT_EQ(changed.count(), s.changed) << s.name;
        // Model row r must hold the list's card at rows[r]: with {3, 0}, model row 0 is compared
        // with list entry 3.
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_TRUE(model.card(row).content() ==
                        all[std::size_t(s.rows[std::size_t(row)])].content())
                << s.name << ": " << row;
    }
}

TEST(KitchenCardModelTest, BusyKeysSignalOnlyTheRowsWhoseStateFlips) {
    KitchenCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // "b" and "b+" are one dish with other options: one busy key for both.
    KitchenDishGroup sameDish = card("b+");
    sameDish.menuItem = kitchenDish("b");
    model.setCards({card("a"), card("b"), sameDish, card("c")});
    const QString a = kitchen::busyKey(model.card(0));
    const QString b = kitchen::busyKey(model.card(1));
    const QString c = kitchen::busyKey(model.card(3));
    ASSERT_EQ(kitchen::busyKey(model.card(2)), b);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Neighbouring rows that flip share one signal, whichever way they flip: going from {b} to {a}
    // turns row 0 on and rows 1 and 2 off, reported as 0 to 2. When a and c end together, rows 0
    // and 3 are not adjacent, so two signals are due.
    struct Step {
        const char* name;
        QSet<QString> keys;
        QList<QPair<int, int>> runs; // first and last row of each dataChanged
        QList<bool> busy;
    } steps[] = {
        {"a command starts", {b}, {{1, 2}}, {false, true, true, false}},
        {"the same keys again", {b}, {}, {false, true, true, false}},
        {"one ends as another starts", {a}, {{0, 2}}, {true, false, false, false}},
        {"a second one", {a, c}, {{3, 3}}, {true, false, false, true}},
        {"all end", {}, {{0, 0}, {3, 3}}, {false, false, false, false}},
    };
    for (const Step& s : steps) {
        changed.clear();
        model.setBusyKeys(s.keys);
        QList<QPair<int, int>> runs;
        for (const QList<QVariant>& signal : changed) {
            runs << qMakePair(signal.at(0).value<QModelIndex>().row(),
                              signal.at(1).value<QModelIndex>().row());
            EXPECT_EQ(signal.at(2).value<QList<int>>(), QList<int>{KitchenCardModel::BusyRole})
                << s.name;
        }
        EXPECT_EQ(runs, s.runs) << s.name;
        QList<bool> busy;
        for (int row = 0; row < model.rowCount(); ++row)
            busy << model.data(model.index(row), KitchenCardModel::BusyRole).toBool();
        EXPECT_EQ(busy, s.busy) << s.name;
        EXPECT_EQ(model.hasBusyKeys(), !s.keys.isEmpty()) << s.name;
    }
}

} // namespace
} // namespace talvorin
