#pragma once

// A kitchen display in a shown 1280 x 800 window frame, over a connection
// service that opens no connection and is fed store events by the test, with
// the clock fixed at kT0.

#include "kitchen_fixtures.h"
#include "platform/ui/app_bar.h"
#include "screens/kitchen/kitchen_bars.h"
#include "screens/kitchen/kitchen_card_view.h"
#include "screens/kitchen/kitchen_screen.h"
#include "support/screen_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QScrollBar>

namespace talvorin::test {

/// Where pictures of the display are written for a person to look at: the
/// folder "kitchen-shots" beside the test program (the temporary folder may
/// be a test's own, removed with it).
inline QString kitchenShotFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kitchen-shots"));
}

/// The card of `dishId` in `status` (and at `table`, when given) among the
/// display's cards: its row, or -1.
inline int cardRow(const KitchenScreen& screen, const QString& dishId, OrderStatus status,
                   const std::optional<QString>& table = std::nullopt) {
    const auto& cards = screen.cardModel()->cards();
    for (int i = 0; i < int(cards.size()); ++i) {
        const KitchenDishGroup& card = cards[std::size_t(i)];
        if (card.menuItem.id == dishId && card.status == status && (!table || card.tableId == *table))
            return i;
    }
    return -1;
}

/// Where a cook taps `action` on the card in `row`, after scrolling to it;
/// an empty point when the card has no such button.
inline std::optional<QPoint> cardButton(KitchenScreen& screen, int row, kitchen::CardAction action) {
    KitchenCardView* view = screen.cardView();
    view->scrollTo(view->model()->index(row, 0));
    const QRect r = view->buttonRect(row, action);
    if (r.isEmpty())
        return std::nullopt;
    return r.center();
}

class KitchenScreenTest : public FedScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        fixClock(kT0());
        startFedScope();
        showFrame({1280, 800});
        setShotFolder(kitchenShotFolder());
    }

    KitchenScreen& open(bool embedded = false, std::optional<QString> role = std::nullopt) {
        screen = FedScreenTest::open(new KitchenScreen(*scope, embedded, std::move(role)));
        return *screen;
    }
    void setOrders(const QList<Order>& orders) { feed("initial_orders", ordersJson(orders)); }
    void updateOrder(const Order& order) { feed("order_status_updated", order.toJson()); }
    /// Clicks a button of a card, as a cook would.
    void tap(int row, kitchen::CardAction action) {
        const auto at = cardButton(*screen, row, action);
        ASSERT_TRUE(at) << "the card has no such button";
        QTest::mouseClick(screen->cardView()->viewport(), Qt::LeftButton, {}, *at);
        settle();
    }
    /// The row of the card of this dish and status, or -1.
    int rowOf(const QString& dishId, OrderStatus status) const {
        return cardRow(*screen, dishId, status);
    }

    KitchenScreen* screen = nullptr;
};

} // namespace talvorin::test
