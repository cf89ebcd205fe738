// The station's state: adding portions per table, and what the store's
// answer to a sent cart does to the cart, the guest count and the takeaway
// inputs.
#include "screens/waiter/server_state.h"
#include "support/records.h"

#include <gtest/gtest.h>

namespace talvorin::waiter {
namespace {

using test::dish;

// A serial names one portion and not a dish, so two equal portions can be told apart. This is what
// a sent cart keeps to know which entries left.
QSet<std::uint64_t> serialsOf(const QList<CartItem>& cart) {
    QSet<std::uint64_t> serials;
    for (const CartItem& e : cart)
        serials.insert(e.serial);
    return serials;
}

TEST(ServerState, PortionsAreTakeawayExactlyAtATakeawaySlot) {
    ServerState state;
    state.addToCart("5", dish("101", 800), {});
    state.addToCart("takeaway2", dish("101", 800), TextMap{{"size", "L"}});
    ASSERT_EQ(state.cart("5").size(), 1);
    EXPECT_FALSE(state.cart("5")[0].isTakeaway);
    ASSERT_EQ(state.cart("takeaway2").size(), 1);
    EXPECT_TRUE(state.cart("takeaway2")[0].isTakeaway);
    EXPECT_EQ(state.cart("takeaway2")[0].selectedOptions, (TextMap{{"size", "L"}}));
    EXPECT_TRUE(state.cart("3").isEmpty()) << "a table without an entry has an empty cart";
}

// Table 3 with two portions sent under ticket t1 and a third added afterwards. Each test gives the
// state one kind of answer and looks at what is left.
class SentCartTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.addToCart("3", dish("101", 800), {});
        state.addToCart("3", dish("102", 600), {});
        state.tableGuestCounts["3"] = 4;
        SentCart sent;
        sent.ticket = "t1";
        sent.tableId = "3";
        // Taken before the third portion is added, so it holds two serials. Taken after it, a
        // confirmation would also remove dish 103, which the store never received.
        sent.serials = serialsOf(state.cart("3"));
        // The same 4 as chosen for the table. On confirmation the count is dropped only if it
        // still equals the one sent.
        sent.guests = 4;
        state.sending.append(sent);
        state.addToCart("3", dish("103", 500), {}); // added while the first was on its way
    }
    ServerState state;
};

TEST_F(SentCartTest, AConfirmationTakesOutOnlyThePortionsThatWentOut) {
    ASSERT_NE(state.sendingFor("3"), nullptr);
    EXPECT_EQ(state.confirm("t1"), ServerState::Outcome::confirmed);
    ASSERT_EQ(state.cart("3").size(), 1);
    EXPECT_EQ(state.cart("3")[0].item.id, "103");
    EXPECT_FALSE(state.chosenGuests("3")) << "the count went with the order";
    EXPECT_EQ(state.sendingFor("3"), nullptr);
    EXPECT_EQ(state.confirm("t1"), ServerState::Outcome::unknown) << "settled once";
}

TEST_F(SentCartTest, AGuestCountChangedMeanwhileStays) {
    // 6 is no longer the 4 that was sent, so the waiter's newer choice has to outlive the
    // confirmation.
    state.tableGuestCounts["3"] = 6;
    state.confirm("t1");
    EXPECT_EQ(state.chosenGuests("3"), 6);
}

TEST_F(SentCartTest, ARefusalKeepsTheWholeCart) {
    EXPECT_EQ(state.refuse("t1"), ServerState::Outcome::refused);
    // The two that were sent and the one added later: a refusal removes only the note that they
    // were on their way.
    EXPECT_EQ(state.cart("3").size(), 3);
    EXPECT_EQ(state.chosenGuests("3"), 4);
    EXPECT_EQ(state.sendingFor("3"), nullptr) << "it may be sent again";
}

TEST_F(SentCartTest, NoAnswerInTimeKeepsItOnItsWay) {
    // The order may still have reached the store, so the entry stays in the sending list with its
    // flag set instead of being settled. A ticket nobody sent changes nothing and answers unknown.
    EXPECT_EQ(state.markUnconfirmed("t1"), ServerState::Outcome::unconfirmed);
    ASSERT_NE(state.sendingFor("3"), nullptr);
    EXPECT_TRUE(state.sendingFor("3")->unconfirmed);
    EXPECT_EQ(state.cart("3").size(), 3);
    EXPECT_EQ(state.markUnconfirmed("other"), ServerState::Outcome::unknown);
}

TEST(ServerState, ANewTakeawayOrderResetsTheCutleryAndItsSlotsIdOnConfirmation) {
    ServerState state;
    state.addToCart("takeaway1", dish("101", 800), {});
    state.needCutlery = false;
    state.platformOrderIds["takeaway1"] = "UB12";
    state.platformOrderIds["takeaway2"] = "DM7";
    SentCart sent;
    sent.ticket = "t";
    sent.tableId = "takeaway1";
    sent.serials = serialsOf(state.cart("takeaway1"));
    // This flag is what ties the reset to a new takeaway order: the cutlery goes back to true, and
    // the platform id is removed for this slot alone.
    sent.newTakeawayOrder = true;
    state.sending.append(sent);
    state.confirm("t");
    EXPECT_TRUE(state.needCutlery);
    EXPECT_FALSE(state.platformOrderIds.contains("takeaway1"));
    EXPECT_EQ(state.platformOrderIds.value("takeaway2"), "DM7") << "another slot keeps its id";
}

} // namespace
} // namespace talvorin::waiter
