#pragma once

// A customer screen in a shown 1280 x 720 window frame, over a connection
// service that opens no connection and is fed store events by the test, with
// the clock fixed.

#include "customer_fixtures.h"
#include "screens/customer/customer_screen.h"
#include "screens/customer/menu_item_card.h"
#include "screens/customer/menu_page.h"
#include "support/screen_test.h"

namespace talvorin::test {

/// Where pictures of the screen are written for a person to look at.
inline QString customerShotFolder() {
    return tempShotFolder(QStringLiteral("customer"));
}

class CustomerScreenTest : public FedScreenTest {
protected:
    // Friday 2026-03-06 12:00 in Tokyo.
    const DateTime now = DateTime::utc(2026, 3, 6, 3, 0);

    void SetUp() override {
        FedScreenTest::SetUp();
        fixClock(now.toLocal());
        startFedScope();
        showFrame({1280, 720});
        setShotFolder(customerShotFolder());
    }

    /// Builds the screen as the window's home and lets its first frame pass.
    CustomerScreen& start() {
        screen = open(new CustomerScreen(*scope));
        return *screen;
    }
    void setMenu(const QList<MenuItem>& items) { feed("menu_data", menuJson(items)); }
    void setStoreStatus(const Json& status) { feed("store_status", status); }
    MenuItemCard* card(const QString& id) const {
        return screen->findChild<MenuItemCard*>(QStringLiteral("menu_item_card_") + id);
    }

    CustomerScreen* screen = nullptr;
};

} // namespace talvorin::test
