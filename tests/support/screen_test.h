#pragma once
// The fixture of every screen test: a screen opened on an AppScope in a shown
// window frame, the event loop settled, store events fed to it, and its
// controls found and clicked by object name.
//
//   ScreenTest      the window, the scope's preferences in the test's own
//                   folder, finding, clicking, dialogs, snack bars, pictures
//   FedScreenTest   + a connection service that opens no connection and
//                   takes store events from the test (feed()), English texts
//   PeerScreenTest  + the store peer, with the real connection service
//                   pointed at it
//
// A station's fixture derives from one of these, chooses the window size and
// clock in its SetUp() and opens its screen with open().

#include "app_scope.h"
#include "models/menu_item.h"
#include "models/order.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "platform/ui/dialog.h"
#include "platform/ui/main_window_frame.h"
#include "platform/ui/modal_overlay.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/snack_bar_host.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/fed_socket_service.h"
#include "support/store_peer.h"
#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QPointer>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace talvorin::test {

using Json = nlohmann::ordered_json;

/// The store's "menu_data" and "initial_orders" payloads of these records.
Json menuJson(const QList<MenuItem>& items);
Json ordersJson(const QList<Order>& orders);

/// A locale slot that speaks English, whatever the machine's languages.
std::unique_ptr<LocaleProvider> englishLocale(AppScope&);

/// The folder "talvorin-<area>-shots" in the system's temporary folder, where
/// an area's screen tests leave their pictures.
QString tempShotFolder(const QString& area);

class ScreenTest : public TempDirTest {
protected:
    /// The theme, overlays without their entrance animation, and an empty
    /// preference store in the test's folder. No scope and no window yet.
    void SetUp() override;
    /// Closes the window (and runs the deletions it leaves), then drops the
    /// scope and the fixed clock.
    void TearDown() override;

    // ---- building: a derived fixture's SetUp() calls these in this order --

    /// Fixes "now" at `at`; clock->set() and clock->advance() move it.
    void fixClock(DateTime at);
    /// The scope over `factories` (empty slots get the real services); its
    /// connection service is made at once.
    void startScope(AppScope::Factories factories = {});
    /// A shown window frame of `size`.
    void showFrame(QSize size);
    /// Pictures of shoot() go to `folder` (absolute; made when needed).
    void setShotFolder(const QString& folder) { shotFolder_ = folder; }

    // ---- the screen -------------------------------------------------------

    /// Makes `page` the window's only page and the screen that settle()
    /// brings up to date (by its refreshNow(), where it has one); settles.
    template <typename Page> Page* open(Page* page) {
        frame->pageStack()->replaceRoot(page);
        follow(page);
        settle();
        return page;
    }
    /// Pushes `page` over the current page (with its result callback) and
    /// follows it as open() does.
    template <typename Page>
    Page* push(Page* page, ui::PageStack::ResultCallback onResult = {}) {
        frame->pageStack()->push(page, std::move(onResult));
        follow(page);
        settle();
        return page;
    }
    /// Runs the event loop for a few turns (posted events, coalesced
    /// refreshes), then brings the followed screen up to date.
    void settle();

    // ---- finding and clicking ---------------------------------------------

    /// The widget named `name` in the window, preferring a visible one
    /// (closed dialogs linger hidden until their deferred deletion); null
    /// when there is none.
    template <typename T = QWidget> T* find(const QString& name) const {
        const QList<T*> all = frame->findChildren<T*>(name);
        for (T* widget : all) {
            if (widget->isVisible())
                return widget;
        }
        return all.value(0);
    }
    /// The visible widget named `name`, else null.
    template <typename T = QWidget> T* shown(const QString& name) const {
        for (T* widget : frame->findChildren<T*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    /// Clicks the middle of `widget` as a person would, then settles.
    void click(QWidget* widget);
    /// Clicks the visible widget named `name`; none is a test failure.
    void click(const QString& name);
    /// The open dialog named `name`, else null.
    ui::Dialog* dialog(const QString& name) const;
    /// A dialog, sheet or other overlay named `name` is open.
    bool overlayOpen(const QString& name) const;
    /// The text of the snack bar on show, else empty.
    QString snackText() const;
    ui::SnackKind snackKind() const;
    /// Grabs the window, checks that the picture has the window's size and is
    /// not blank, and saves it as <shot folder>/<name>.png for a person to
    /// look at.
    void shoot(const QString& name);

    std::unique_ptr<Clock::Fixed> clock;
    FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<ui::MainWindowFrame> frame;

private:
    template <typename Page> void follow(Page* page) {
        if constexpr (requires(Page& p) { p.refreshNow(); }) {
            QPointer<Page> guarded(page);
            refresh_ = [guarded] {
                if (guarded)
                    guarded->refreshNow();
            };
        } else {
            refresh_ = nullptr;
        }
    }

    std::function<void()> refresh_;
    QString shotFolder_;
};

/// A screen over a connection service that the test feeds with store events;
/// the texts are English.
class FedScreenTest : public ScreenTest {
protected:
    /// The scope with the fed connection service (`socket`) and English.
    void startFedScope(AppScope::Factories factories = {});
    /// Delivers the store event `event` with `payload`, then settles.
    void feed(const char* event, const Json& payload);
    void bindTable(const QString& table) {
        prefs->setString(QStringLiteral("kiosk_table_id"), table);
    }

    FedSocketService* socket = nullptr;
};

/// A screen over the real connection service and the store peer (its sample
/// store, unless a test sets another state).
class PeerScreenTest : public ScreenTest {
protected:
    static constexpr int kWaitMs = 15000;
    static constexpr StorePeer::Duration kWait{kWaitMs};

    /// The peer runs (else the test stops here with its reason) and the
    /// preferences point the terminal at it.
    void SetUp() override;
    SocketService& socket() { return scope->socket(); }

    StorePeer peer;
};

} // namespace talvorin::test
