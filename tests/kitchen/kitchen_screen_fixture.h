#pragma once

// A kitchen display in a shown 1280 x 800 window frame, over a connection
// service that opens no connection and is fed store events by the test, with
// the clock fixed at kT0.

#include "customer/customer_screen_fixture.h"
#include "kitchen_fixtures.h"
#include "platform/ui/app_bar.h"
#include "screens/kitchen/kitchen_bars.h"
#include "screens/kitchen/kitchen_card_view.h"
#include "screens/kitchen/kitchen_screen.h"

#include <QScrollBar>

namespace talvorin::test {

/// Where pictures of the display are written for a person to look at: the
/// folder "kitchen-shots" beside the test program (the temporary folder may
/// be a test's own, removed with it).
inline QString kitchenShotPath(const QString& name) {
    const QString dir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kitchen-shots"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

/// The customer screen's fixture (fed connection service, fixed clock,
/// shown frame) with the clock at kT0, a taller window and a kitchen display
/// in place of the customer screen.
class KitchenScreenTest : public CustomerScreenTest {
protected:
    void SetUp() override {
        CustomerScreenTest::SetUp();
        clock->set(kT0());
        frame->resize(1280, 800);
    }

    KitchenScreen& open(bool embedded = false, std::optional<QString> role = std::nullopt) {
        screen = new KitchenScreen(*scope, embedded, std::move(role));
        frame->pageStack()->replaceRoot(screen);
        settle();
        return *screen;
    }
    void settle() {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        if (screen)
            screen->refreshNow();
    }
    void setOrders(const QList<Order>& orders) {
        socket->feed("initial_orders", ordersJson(orders));
        settle();
    }
    void updateOrder(const Order& order) {
        socket->feed("order_status_updated", order.toJson());
        settle();
    }
    /// Clicks a button of a card, as a cook would.
    void tap(int row, kitchen::CardAction action) {
        KitchenCardView* view = screen->cardView();
        view->scrollTo(view->model()->index(row, 0));
        const QRect r = view->buttonRect(row, action);
        ASSERT_FALSE(r.isEmpty()) << "the card has no such button";
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        settle();
    }
    /// The row of the card of this dish and status, or -1.
    int rowOf(const QString& dishId, OrderStatus status) const {
        const auto& cards = screen->cardModel()->cards();
        for (int i = 0; i < int(cards.size()); ++i)
            if (cards[std::size_t(i)].menuItem.id == dishId &&
                cards[std::size_t(i)].status == status)
                return i;
        return -1;
    }

    KitchenScreen* screen = nullptr;
};

} // namespace talvorin::test
