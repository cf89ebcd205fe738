#pragma once

// A kitchen display in a shown 1280 x 800 window frame, over a connection
// service that opens no connection and is fed store events by the test, with
// the clock fixed at kT0.

#include "customer/customer_screen_fixture.h"
#include "kitchen_fixtures.h"
#include "platform/ui/app_bar.h"
#include "screens/kitchen_bars.h"
#include "screens/kitchen_card_view.h"
#include "screens/kitchen_screen.h"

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

class KitchenScreenTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        clock = std::make_unique<Clock::Fixed>(kT0());
        ui::Theme().apply(*qApp);
        ui::ModalOverlay::setAnimationsEnabled(false);
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        AppScope::Factories f;
        f.socket = [this](AppScope& s) {
            auto p = std::make_unique<FedSocketService>(s);
            socket = p.get();
            return p;
        };
        f.locale = [](AppScope&) {
            const QLocale en(QStringLiteral("en_US"));
            return std::make_unique<LocaleProvider>(LocaleProvider::Platform{
                [en] { return QList<QLocale>{en}; }, [] { return QUrl(); }});
        };
        scope = std::make_unique<AppScope>(plugins.registry, *prefs, f);
        scope->socket();
        frame = std::make_unique<ui::MainWindowFrame>();
        frame->resize(1280, 800);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    void TearDown() override {
        frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::ModalOverlay::setAnimationsEnabled(true);
        scope.reset();
        clock.reset();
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
    /// The row of the card of this dish and status, or -1.
    int rowOf(const QString& dishId, OrderStatus status) const {
        const auto& cards = screen->cardModel()->cards();
        for (int i = 0; i < int(cards.size()); ++i)
            if (cards[std::size_t(i)].menuItem.id == dishId &&
                cards[std::size_t(i)].status == status)
                return i;
        return -1;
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

    std::unique_ptr<Clock::Fixed> clock;
    FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    FedSocketService* socket = nullptr;
    std::unique_ptr<ui::MainWindowFrame> frame;
    KitchenScreen* screen = nullptr;
};

} // namespace talvorin::test
