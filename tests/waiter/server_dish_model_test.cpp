// The dish grid's model under QAbstractItemModelTester: a new list of cards
// becomes the fewest row changes (removals, moves, insertions, changes), never
// a reset, and the rows end in the new order with the new values.
#include "screens/waiter/server_dish_grid.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace talvorin::waiter {
namespace {

// Builds cards from their ids alone. The same ids and price give equal cards, so two calls differ
// only where a test changes something.
std::vector<DishCardView> cards(const QStringList& ids, const QString& price = "¥500") {
    std::vector<DishCardView> out;
    for (const QString& id : ids) {
        DishCardView v;
        v.id = id;
        v.name = "#" + id;
        v.price = price;
        out.push_back(v);
    }
    return out;
}

// Reads the ids through data() as a view does, so the public roles are checked and not just the
// stored rows.
QStringList idsOf(const ServerDishModel& model) {
    QStringList ids;
    for (int i = 0; i < model.rowCount(); ++i)
        ids.append(model.index(i).data(ServerDishModel::IdRole).toString());
    return ids;
}

TEST(ServerDishModel, ANewListBecomesTheFewestRowChanges) {
    // The counts are the smallest possible. For the reversed list, moving 4, then 3, then 2 into
    // place gives 4 1 2 3, 4 3 1 2 and 4 3 2 1: three moves, and the last row needs none.
    struct Case {
        QStringList from;
        QStringList to;
        int inserted, removed, moved;
        const char* guards;
    } cases[] = {
        {{}, {"1", "2", "3"}, 3, 0, 0, "a first list"},
        {{"1", "2", "3"}, {"1", "2", "3"}, 0, 0, 0, "the same list"},
        {{"1", "2", "3", "4"}, {"1", "3"}, 0, 2, 0, "a search narrows the grid"},
        {{"1", "3"}, {"1", "2", "3", "4"}, 2, 0, 0, "and widens it again"},
        {{"1", "2", "3"}, {"3", "1", "2"}, 0, 0, 1, "a dish ordered just now comes first"},
        {{"1", "2", "3"}, {"4", "5"}, 2, 3, 0, "another category"},
        {{"1", "2", "3", "4"}, {"4", "3", "2", "1"}, 0, 0, 3, "reversed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        ServerDishModel model;
        // Attached while the model is empty, so it watches both calls of setRows(); in Fatal mode
        // a broken model rule ends the test program.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows(cards(c.from));
        // Created after the first fill, so it counts resets from the second call only.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setRows(cards(c.to));
        EXPECT_EQ(idsOf(model), c.to);
        EXPECT_EQ(model.lastChanges().inserted, c.inserted);
        EXPECT_EQ(model.lastChanges().removed, c.removed);
        EXPECT_EQ(model.lastChanges().moved, c.moved);
        // Rows that stay have equal cards, so moving or keeping them must not be reported as a
        // change.
        EXPECT_EQ(model.lastChanges().changed, 0);
        EXPECT_EQ(resets.count(), 0);
    }
}

TEST(ServerDishModel, AChangedCardChangesItsRowOnly) {
    ServerDishModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(cards({"1", "2", "3"}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    auto next = cards({"1", "2", "3"});
    next[1].inCart = 2;
    model.setRows(next);
    // One signal for one changed card; the untouched rows 0 and 2 stay silent.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(model.row(1).inCart, 2);
    // The role hands out a pointer to the card. value() gives null if the type in the variant does
    // not match, hence the check before it is used.
    const auto* card = model.index(1).data(ServerDishModel::CardRole).value<const DishCardView*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->inCart, 2);
    EXPECT_EQ(model.index(1).data(Qt::DisplayRole).toString(), "#2");
}

} // namespace
} // namespace talvorin::waiter
