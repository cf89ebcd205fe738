/*
 * Gives screen tests a themed application, preferences in a temporary folder, a scope over the
 * fake plugins and a window frame. After SetUp() a test may fix the clock, then starts the scope
 * and shows the frame; clicks and fed events end in settle(), so that checks see the updated
 * screen. One variant takes store events from the test, the other points the preferences at a
 * running store peer.
 */
#include "support/screen_test.h"

#include "platform/ui/theme.h"
#include "support/drawn_image.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QUrl>

namespace talvorin::test {

Json menuJson(const QList<MenuItem>& items) {
    Json list = Json::array();
    for (const MenuItem& item : items)
        list.push_back(item.toJson());
    return list;
}

Json ordersJson(const QList<Order>& orders) {
    Json list = Json::array();
    for (const Order& order : orders)
        list.push_back(order.toJson());
    return list;
}

std::unique_ptr<LocaleProvider> englishLocale(AppScope&) {
    const QLocale en(QStringLiteral("en_US"));
    return std::make_unique<LocaleProvider>(
        LocaleProvider::Platform{[en] { return QList<QLocale>{en}; }, [] { return QUrl(); }});
}

QString tempShotFolder(const QString& area) {
    return QDir::temp().filePath(QStringLiteral("talvorin-%1-shots").arg(area));
}

void ScreenTest::SetUp() {
    TempDirTest::SetUp();
    ui::Theme().apply(*qApp);
    // This switch outlives the test object, so TearDown() turns it on again.
    ui::ModalOverlay::setAnimationsEnabled(false);
    prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
    shotFolder_ = tempShotFolder(QStringLiteral("screen"));
}

void ScreenTest::TearDown() {
    // Cleared first, since the callback may refer to widgets that go with the frame.
    refresh_ = nullptr;
    frame.reset();
    // processEvents() outside an event loop leaves deleteLater() objects alone, so they are
    // deleted explicitly here, while the scope they may use still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::ModalOverlay::setAnimationsEnabled(true);
    // The scope goes before the clock, so that its closing work still runs under the fixed time.
    scope.reset();
    clock.reset();
}

void ScreenTest::fixClock(DateTime at) {
    clock = std::make_unique<Clock::Fixed>(at);
}

void ScreenTest::startScope(AppScope::Factories factories) {
    scope = std::make_unique<AppScope>(plugins.registry, *prefs, std::move(factories));
    // Asking for the connection service here means its factory has run by the time startScope()
    // returns; feed() needs the `socket` pointer set there.
    scope->socket();
}

void ScreenTest::showFrame(QSize size) {
    frame = std::make_unique<ui::MainWindowFrame>();
    frame->resize(size);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
}

// Several passes, because handling one event can post others. The optional refresh_ runs last,
// after those events.
void ScreenTest::settle() {
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    if (refresh_)
        refresh_();
}

void ScreenTest::click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
}

void ScreenTest::click(const QString& name) {
    QWidget* widget = shown(name);
    ASSERT_NE(widget, nullptr) << "no visible widget named " << name.toStdString();
    click(widget);
}

// Null also when the open overlay of that name is not a ui::Dialog; overlayOpen() still returns
// true for it.
ui::Dialog* ScreenTest::dialog(const QString& name) const {
    for (ui::ModalOverlay* overlay : ui::ModalOverlay::openOverlays(frame.get())) {
        if (overlay->objectName() == name)
            return qobject_cast<ui::Dialog*>(overlay);
    }
    return nullptr;
}

bool ScreenTest::overlayOpen(const QString& name) const {
    for (ui::ModalOverlay* overlay : ui::ModalOverlay::openOverlays(frame.get())) {
        if (overlay->objectName() == name)
            return true;
    }
    return false;
}

QString ScreenTest::snackText() const {
    return frame->snackBars()->isShowing() ? frame->snackBars()->current().text : QString();
}

ui::SnackKind ScreenTest::snackKind() const {
    return frame->snackBars()->current().kind;
}

void ScreenTest::shoot(const QString& name) {
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(saveShot(*frame, QDir(shotFolder_).filePath(name + QStringLiteral(".png"))));
}

void FedScreenTest::startFedScope(AppScope::Factories factories) {
    // Replaces any socket factory passed in, whereas a given locale factory is kept. The scope
    // owns the service; `socket` only points at it and must not be used after the scope is reset.
    factories.socket = [this](AppScope& s) {
        auto service = std::make_unique<FedSocketService>(s);
        socket = service.get();
        return service;
    };
    if (!factories.locale)
        factories.locale = englishLocale;
    startScope(std::move(factories));
}

void FedScreenTest::feed(const char* event, const Json& payload) {
    socket->feed(event, payload);
    settle();
}

// The address is stored before the test starts its scope, because startScope() asks for the
// connection service straight away.
void PeerScreenTest::SetUp() {
    ScreenTest::SetUp();
    ASSERT_TRUE(peer.isRunning()) << peer.failure();
    prefs->setString(QStringLiteral("custom_server_url"), peer.baseUrl());
}

} // namespace talvorin::test
