#pragma once

// A customer screen in a shown 1280 x 720 window frame, over a connection
// service that opens no connection and is fed store events by the test, with
// the clock fixed.

#include "app_scope.h"
#include "customer_fixtures.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "platform/ui/dialog.h"
#include "platform/ui/main_window_frame.h"
#include "platform/ui/modal_overlay.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/theme.h"
#include "screens/customer/customer_screen.h"
#include "screens/customer/menu_item_card.h"
#include "screens/customer/menu_page.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin::test {

/// Takes store events from the test instead of a socket.
class FedSocketService : public SocketService {
public:
    using SocketService::SocketService;
    void connect() override {}
    void feed(const char* event, const Json& payload) { deliverEvent(event, payload); }
    void notify() { notifyListeners(); }
};

inline Json menuJson(const QList<MenuItem>& items) {
    Json list = Json::array();
    for (const MenuItem& item : items)
        list.push_back(item.toJson());
    return list;
}

inline Json ordersJson(const QList<Order>& orders) {
    Json list = Json::array();
    for (const Order& order : orders)
        list.push_back(order.toJson());
    return list;
}

/// Where pictures of the screen are written for a person to look at.
inline QString customerShotPath(const QString& name) {
    const QString dir = QDir::temp().filePath(QStringLiteral("talvorin-customer-shots"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

class CustomerScreenTest : public TempDirTest {
protected:
    // Friday 2026-03-06 12:00 in Tokyo.
    const DateTime now = DateTime::utc(2026, 3, 6, 3, 0);

    void SetUp() override {
        TempDirTest::SetUp();
        clock = std::make_unique<Clock::Fixed>(now.toLocal());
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
        frame->resize(1280, 720);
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

    /// Builds the screen as the window's home and lets its first frame pass.
    CustomerScreen& start() {
        screen = new CustomerScreen(*scope);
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
    void setMenu(const QList<MenuItem>& items) {
        socket->feed("menu_data", menuJson(items));
        settle();
    }
    void setStoreStatus(const Json& status) {
        socket->feed("store_status", status);
        settle();
    }
    MenuItemCard* card(const QString& id) const {
        return screen->findChild<MenuItemCard*>(QStringLiteral("menu_item_card_") + id);
    }
    /// The widget named `name`, preferring a visible one (closed dialogs
    /// linger hidden until their deferred deletion).
    template <typename T = QWidget> T* find(const QString& name) const {
        const QList<T*> all = frame->findChildren<T*>(name);
        for (T* widget : all) {
            if (widget->isVisible())
                return widget;
        }
        return all.value(0);
    }
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    void click(const QString& name) { click(find(name)); }
    /// The open dialog named `name`, else null.
    ui::Dialog* dialog(const QString& name) const {
        for (ui::ModalOverlay* overlay : ui::ModalOverlay::openOverlays(frame.get())) {
            if (overlay->objectName() == name)
                return qobject_cast<ui::Dialog*>(overlay);
        }
        return nullptr;
    }
    bool overlayOpen(const QString& name) const {
        for (ui::ModalOverlay* overlay : ui::ModalOverlay::openOverlays(frame.get())) {
            if (overlay->objectName() == name)
                return true;
        }
        return false;
    }
    QString snackText() const {
        return frame->snackBars()->isShowing() ? frame->snackBars()->current().text : QString();
    }
    ui::SnackKind snackKind() const { return frame->snackBars()->current().kind; }
    void bindTable(const QString& table) {
        prefs->setString(QStringLiteral("kiosk_table_id"), table);
    }
    void shoot(const QString& name) { frame->grab().save(customerShotPath(name)); }

    std::unique_ptr<Clock::Fixed> clock;
    FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    FedSocketService* socket = nullptr;
    std::unique_ptr<ui::MainWindowFrame> frame;
    CustomerScreen* screen = nullptr;
};

} // namespace talvorin::test
