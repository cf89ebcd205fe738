// The one total order of dish and table ids.
#include "models/id_order.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <random>

using namespace talvorin;

namespace {

TEST(IdOrder, PairsOfIds) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
        const char* guards;
    } cases[] = {
        {"9", "12", true, "numbers by value, not by characters"},
        {"12", "9", false, "and not the other way"},
        {"A10", "A2", true, "other ids by their characters"},
        {"999", "1a", true, "every number before every other id"},
        {"1a", "999", false, "an id with a letter comes after"},
        {"07", "7", true, "equal values by their characters, so neither is lost"},
        {"7", "07", false, "and the order is strict"},
        {"7", "7", false, "an id is not before itself"},
        {"-3", "2", false, "a sign makes no number"},
        {" 3", "2", false, "a blank makes no number"},
        {"", "1", false, "the empty id is no number"},
        {"", "A", true, "but comes first among the rest"},
        {"３", "9", false, "full-width digits are no number"},
        {"99999999999999999999", "5", false, "past 64 bits: no number"},
        {"9223372036854775807", "99999999999999999999", true, "the largest value still is one"},
        {"takeaway1", "takeaway2", true, "takeaway slots by their characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b + " — " + c.guards);
        EXPECT_EQ(idLess(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.less);
    }
}

// The rule "as numbers when both are numbers, else as text" gives
// 9 < 10 < "2a" < 9, a cycle. Sorting any shuffle of such ids must give one
// and the same list, with every id kept.
TEST(IdOrder, SortsEveryShuffleToOneList) {
    QStringList ids = {"R", "10", "2a", "9", "takeaway1", "010", "A2", "1a", "2", "300",
                       "A10", "10", "R1"};
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::shuffle(ids.begin(), ids.end(), random);
        QStringList copy = ids;
        std::sort(copy.begin(), copy.end(), idLess);
        ASSERT_EQ(copy, (QStringList{"2", "9", "010", "10", "10", "300", "1a", "2a", "A10", "A2",
                                     "R", "R1", "takeaway1"}));
    }
}

} // namespace
