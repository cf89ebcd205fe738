#pragma once

// A waiter station in a shown window frame (1280 x 720 unless a test picks
// another size), over a connection service that opens no connection and is
// fed store events by the test, with the clock fixed at kNow.

#include "screens/waiter/server_details_panel.h"
#include "screens/waiter/server_screen.h"
#include "screens/waiter/server_table_dashboard.h"
#include "screens/waiter/server_table_order_screen.h"
#include "support/records.h"
#include "support/screen_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace talvorin::test {

/// Where pictures of the station are written for a person to look at.
inline QString waiterShotFolder() {
    return tempShotFolder(QStringLiteral("waiter"));
}

/// A dish named in every language, on the menu of most tests.
inline MenuItem waiterDish(const QString& id, double price, const QString& english) {
    MenuItem m = dish(id, price);
    m.names = LanguageMap{{"en", english}, {"ja", english + "（和）"}, {"zh", english + "（中）"}};
    return m;
}

class ServerScreenTest : public FedScreenTest {
protected:
    const DateTime kNow = DateTime::local(2026, 3, 6, 19, 0);

    void SetUp() override {
        FedScreenTest::SetUp();
        fixClock(kNow);
        startFedScope();
        showFrame(frameSize());
        setShotFolder(waiterShotFolder());
    }
    virtual QSize frameSize() const { return {1280, 720}; }

    ServerScreen& start(bool embedded = false) {
        screen = open(new ServerScreen(*scope, embedded));
        return *screen;
    }
    void setMenu(const QList<MenuItem>& items) { feed("menu_data", menuJson(items)); }
    void setOrders(const QList<Order>& orders) { feed("initial_orders", ordersJson(orders)); }
    /// Opens a table from the dashboard, going back to it first when a
    /// table's order screen is open.
    void openTable(const QString& id) {
        if (!shown(QStringLiteral("table_grid_cell_") + id) && shown("server_back_to_tables"))
            click("server_back_to_tables");
        click(QStringLiteral("table_grid_cell_") + id);
    }
    /// Types into the quick entry and presses Enter.
    void quickAdd(const QString& typed) {
        auto* field = find<QLineEdit>(QStringLiteral("server_quick_add_field"));
        ASSERT_TRUE(field);
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    QString labelText(const QString& name) const {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QString();
    }
    QString buttonText(const QString& name) const {
        auto* button = find<QAbstractButton>(name);
        return button ? button->text() : QString();
    }
    bool visible(const QString& name) const { return shown<QWidget>(name) != nullptr; }
    QList<CartItem> cart(const QString& table) const { return screen->state().cart(table); }
    waiter::ServerDetailsPanel* panel() const { return screen->detailsPanel(); }

    ServerScreen* screen = nullptr;
};

} // namespace talvorin::test
