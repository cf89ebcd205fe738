// The staff entrance against the store peer: the PIN dialog with its three
// attempts, the staff sheet per role, binding, changing and releasing the
// kiosk's table, stations that rejoin "customer" when they close, and the
// guests' call for staff.
#include "customer/customer_screen_fixture.h"
#include "generated/app_localizations.h"
#include "platform/ui/bottom_sheet.h"
#include "screens/cashier/order_history_screen.h"
#include "widgets/pin_input_widget.h"
#include "widgets/service_call_banner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace talvorin {
namespace {

using test::Json;

// The same constants fill the peer's staff list and are typed into the dialog, so both sides
// agree. Each has eight digits, one for each box of the PIN field.
const QString kManagerPin = QStringLiteral("55550001");
const QString kServerPin = QStringLiteral("33330001");
const QString kDrinkPin = QStringLiteral("44440001");

// Drives the real customer screen against a peer that records what the terminal sends. Tests
// therefore check both ends: what the screen shows and which events arrived.
class StaffEntrancePeerTest : public test::PeerScreenTest {
protected:
    void SetUp() override {
        PeerScreenTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before the peer is used.
        if (HasFatalFailure())
            return;
        setShotFolder(test::tempShotFolder(QStringLiteral("staff")));
        peer.setState(
            {{"staff",
              Json::array({
                  {{"pin", kManagerPin.toStdString()}, {"name", "Sakura"}, {"role", "manager"}},
                  {{"pin", kServerPin.toStdString()}, {"name", "Haruto"}, {"role", "server"}},
                  {{"pin", kDrinkPin.toStdString()}, {"name", "Mei"}, {"role", "drink"}},
              })}});
        // The table is stored before the scope starts, so the terminal comes up already bound to
        // table 6 and its first join carries that table.
        prefs->setString(QStringLiteral("kiosk_table_id"), QStringLiteral("6"));
        AppScope::Factories f;
        f.locale = test::englishLocale;
        startScope(f);
        showFrame({1280, 720});
        screen = open(new CustomerScreen(*scope));
        // The tests may act only once the peer knows this terminal as the customer of table 6;
        // otherwise the start-up join could arrive in the middle of a test.
        ASSERT_TRUE(peer.waitForClient(
            [](const test::PeerClient& c) {
                return c.connected && c.role == "customer" && c.tableId == "6";
            },
            kWait));
        // Drops the events of the start-up, so that counts such as "one login" and searches for
        // the last join cover only what the test itself causes.
        peer.clearEvents();
    }

    // Plays a long press: the button goes down and is let go only after the dialog has opened,
    // because it is the holding that opens it. A plain click would release too early.
    void openPinDialog() {
        auto* area = shown("app_bar_title_press_area");
        ASSERT_NE(area, nullptr);
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(4, area->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return overlayOpen("staff_pin_dialog"); }));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(4, area->height() / 2));
        settle();
    }
    // Looked up anew on each call, so no pointer outlives the dialog it belongs to. A null result
    // means that no field is showing.
    PinInputWidget* pinField() const { return shown<PinInputWidget>(QStringLiteral("pin_input")); }
    // Addresses each box by its index and so does not rely on the focus moving on by itself. No
    // button is pressed afterwards: filling the last box is what sends the login. The PIN must not
    // have more digits than there are boxes.
    void typePin(const QString& pin) {
        PinInputWidget* field = pinField();
        ASSERT_NE(field, nullptr);
        for (int i = 0; i < pin.size(); ++i)
            QTest::keyClicks(field->box(i), pin.mid(i, 1));
    }
    /// Opens the PIN dialog, enters `pin` and waits for the staff sheet.
    void loginToSheet(const QString& pin) {
        openPinDialog();
        typePin(pin);
        // The sheet opens only after the peer has answered the login, so this waits for a round
        // trip and not just for pending events.
        ASSERT_TRUE(QTest::qWaitFor([&] { return overlayOpen("staff_action_sheet"); }, kWaitMs));
        settle();
    }
    // Returns the visible entries in the order in which the widget tree yields them. The tests
    // compare whole lists, so a missing, additional or reordered entry fails.
    QStringList sheetEntries() const {
        QStringList names;
        for (QAbstractButton* b : frame->findChildren<QAbstractButton*>()) {
            // The prefix "staff_entry_" is 12 characters long, so "staff_entry_table" gives
            // "table". Changing the prefix means changing that number too.
            if (b->objectName().startsWith(QLatin1String("staff_entry_")) && b->isVisible())
                names.append(b->objectName().mid(12));
        }
        return names;
    }
    // An entry that is not showing gives a null string, so a comparison fails cleanly instead of
    // reading through a null pointer.
    QString entryTitle(const QString& entry) const {
        auto* button = shown<QAbstractButton>(QStringLiteral("staff_entry_") + entry);
        return button ? button->findChild<QLabel*>(QStringLiteral("staff_entry_title"))->text()
                      : QString();
    }
    /// The last "join_role" this terminal sent after `afterSeq`.
    std::optional<test::PeerEvent> lastJoin() {
        // The peer keeps its events in order of arrival, so the last one is the role the terminal
        // asked for most recently. Without a join so far the result is empty, which waitForJoin
        // takes as "not yet".
        const auto joins = peer.eventsNamed("join_role");
        if (joins.empty())
            return std::nullopt;
        return joins.back();
    }
    // Polls the latest join only: a matching one that was followed by another does not count,
    // while one that already stands last satisfies the wait at once.
    bool waitForJoin(const std::string& role, const Json& table) {
        return QTest::qWaitFor(
            [&] {
                const auto join = lastJoin();
                if (!join)
                    return false;
                const Json& p = join->args.at(0);
                // A join without a table may leave the key out or send null. Both become JSON null
                // here, so passing Json() as the table means "no table".
                const Json t = p.contains("tableId") ? p["tableId"] : Json();
                return p["role"] == role && t == table;
            },
            kWaitMs);
    }

    CustomerScreen* screen = nullptr;
};

// The manager and the server log in one after the other on the same kiosk, which also shows that a
// closed sheet leaves the entrance usable.
TEST_F(StaffEntrancePeerTest, ARightPinOpensTheSheetWithTheEntriesOfItsRole) {
    loginToSheet(kManagerPin);
    EXPECT_FALSE(overlayOpen("staff_pin_dialog"));
    const auto logins = peer.eventsNamed("login");
    ASSERT_EQ(logins.size(), 1u) << "the PIN goes out once";
    EXPECT_EQ(logins[0].args.at(0)["password"], kManagerPin.toStdString());
    EXPECT_EQ(shown<QLabel>("staff_sheet_name")->text(), "Sakura");
    EXPECT_EQ(shown<QLabel>("staff_sheet_role")->text(), "角色: 店长");
    // The manager gets the workbench, the cashier station and the menu editor; the server below
    // gets a single station entry. Both see "unbind" because the kiosk has a table.
    EXPECT_EQ(sheetEntries(),
              (QStringList{"table", "workbench", "cashier", "edit_menu", "unbind"}));
    EXPECT_EQ(entryTitle("workbench"), "进入店长综合工作台");
    shoot(QStringLiteral("staff_sheet_manager"));
    click("staff_sheet_close");
    EXPECT_FALSE(overlayOpen("staff_action_sheet"));
    EXPECT_TRUE(waitForJoin("customer", "6"))
        << "a sheet closed without a choice gives the kiosk back to its guests";
    EXPECT_EQ(socket().role(), "customer");

    loginToSheet(kServerPin);
    EXPECT_EQ(sheetEntries(), (QStringList{"table", "station", "unbind"}));
    EXPECT_EQ(entryTitle("station"), "进入服务员工作台");
}

TEST_F(StaffEntrancePeerTest, WrongPinsCountDownAndTheThirdClosesTheDialog) {
    openPinDialog();
    const AppLocalizations& l10n = scope->l10n();
    // The message counts the attempts left: " (2)" after the first wrong PIN and " (1)" after the
    // second. As the text differs each time, the wait cannot be satisfied by the message of the
    // round before.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        typePin(QStringLiteral("00000000"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return snackText() == l10n.invalidPin() + QStringLiteral(" (") +
                                          QString::number(3 - attempt) + QStringLiteral(")");
            },
            kWaitMs))
            << attempt;
        EXPECT_TRUE(overlayOpen("staff_pin_dialog"));
        EXPECT_EQ(pinField()->digits().join(QString()), QString()) << "the boxes are emptied";
        // The focus must return to the first box, so that the next attempt can be typed without
        // touching the screen.
        EXPECT_EQ(QApplication::focusWidget(), pinField()->box(0));
        EXPECT_FALSE(pinField()->isLocked());
    }
    typePin(QStringLiteral("00000000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlayOpen("staff_pin_dialog"); }, kWaitMs));
    // The third refusal shows the bare message without a count, since no attempt is left.
    EXPECT_EQ(snackText(), l10n.invalidPin());
    // Each of the three attempts went to the peer; the dialog decides nothing by itself.
    EXPECT_EQ(peer.eventsNamed("login").size(), 3u);

    openPinDialog();
    typePin(QStringLiteral("00000000"));
    // The message before this had no number, so " (2)" can only come from the new dialog.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return snackText() == l10n.invalidPin() + QStringLiteral(" (2)"); }, kWaitMs))
        << "a new dialog gives three new attempts";
}

TEST_F(StaffEntrancePeerTest, ThePinFieldTakesNoNewPinWhileALoginIsPending) {
    // Set before the PIN is typed, so that it applies to the login under test and the unanswered
    // request ends while the test is still waiting.
    socket().setLoginTimeout(std::chrono::milliseconds(2500));
    peer.interceptNext("login"); // no answer: the login ends by its time-out
    openPinDialog();
    typePin(QStringLiteral("12345678"));
    // Waiting for the peer to receive the login makes sure the lock is checked while the request
    // is really under way.
    ASSERT_TRUE(peer.waitForEvent("login", kWait));
    EXPECT_TRUE(pinField()->isLocked());
    // Typing into the last box could complete a PIN again and send a second login. The count of
    // one further down shows that the locked field swallowed the key.
    QTest::keyClicks(pinField()->box(7), QStringLiteral("9"));
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackText().startsWith(scope->l10n().invalidPin()); },
                                kWaitMs))
        << "the time-out counts as a refusal";
    EXPECT_EQ(peer.eventsNamed("login").size(), 1u);
    // The time-out used up exactly one attempt of three; the ignored key cost nothing.
    EXPECT_EQ(snackText(), scope->l10n().invalidPin() + QStringLiteral(" (2)"));
}

// Walks one kiosk through its bindings: table 6, then a named room, then none, then table 2. Each
// step starts from the state the one before left, so their order matters.
TEST_F(StaffEntrancePeerTest, BindingChangingAndReleasingTheTable) {
    loginToSheet(kManagerPin);
    EXPECT_EQ(shown<QAbstractButton>("staff_entry_table")
                  ->findChild<QLabel*>(QStringLiteral("staff_entry_subtitle"))
                  ->text(),
              "当前已绑定: 6 Table");
    click("staff_entry_table");
    ASSERT_TRUE(overlayOpen("set_table_dialog"));
    auto* field = shown<QLineEdit>("set_table_field");
    ASSERT_NE(field, nullptr);
    // The dialog starts from the current binding, in the text field as well as in the chips.
    EXPECT_EQ(field->text(), "6");
    EXPECT_TRUE(shown<QPushButton>("set_table_chip_6")->isChecked());
    field->clear();
    QTest::keyClicks(field, QStringLiteral("   "));
    EXPECT_FALSE(shown<QPushButton>("set_table_save")->isEnabled()) << "blank text saves nothing";
    field->clear();
    // The chips follow the trimmed text: " 3 " selects chip 3 despite the spaces around it.
    QTest::keyClicks(field, QStringLiteral(" 3 "));
    EXPECT_TRUE(shown<QPushButton>("set_table_chip_3")->isChecked());
    field->clear();
    field->insert(QStringLiteral("包厢1")); // typed through the input method
    // A chip is selected only when the whole text equals its number. "包厢1" ends in 1 and still
    // must not select chip 1.
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(shown<QPushButton>(QStringLiteral("set_table_chip_%1").arg(i))->isChecked());
    shoot(QStringLiteral("set_table_dialog"));
    click("set_table_save");
    EXPECT_FALSE(overlayOpen("set_table_dialog"));
    // Saving has to reach three places: the connection, the stored preference that a restart
    // reads, and the state of the open screen. The join that follows tells the peer.
    EXPECT_EQ(socket().kioskTableId(), "包厢1");
    EXPECT_EQ(prefs->getString(QStringLiteral("kiosk_table_id")), "包厢1");
    EXPECT_EQ(screen->state().kioskTableId, "包厢1");
    EXPECT_EQ(snackText(), "已成功将本平板绑定为 包厢1 号桌");
    EXPECT_TRUE(waitForJoin("customer", "包厢1"));
    EXPECT_EQ(socket().role(), "customer");

    // Release: Cancel changes nothing, confirming forgets the table.
    loginToSheet(kManagerPin);
    click("staff_entry_unbind");
    ASSERT_TRUE(overlayOpen("unbind_table_dialog"));
    click("dialog_cancel_button");
    EXPECT_EQ(socket().kioskTableId(), "包厢1");
    // Cancelling ends the visit as closing the sheet does: the kiosk stands as a customer with its
    // table unchanged.
    EXPECT_TRUE(waitForJoin("customer", "包厢1"));
    loginToSheet(kManagerPin);
    click("staff_entry_unbind");
    shoot(QStringLiteral("unbind_table_dialog"));
    click("dialog_ok_button");
    // These are optional values, so the check is that no table is set, not that its text is empty.
    EXPECT_FALSE(socket().kioskTableId());
    EXPECT_FALSE(prefs->getString(QStringLiteral("kiosk_table_id")));
    EXPECT_FALSE(screen->state().kioskTableId);
    EXPECT_EQ(snackText(), "已解除桌号绑定");
    EXPECT_TRUE(waitForJoin("customer", Json()));

    // Binding an unbound kiosk.
    loginToSheet(kManagerPin);
    // Without a table there is nothing to release, so the "unbind" entry is gone; the others stay.
    EXPECT_EQ(sheetEntries(), (QStringList{"table", "workbench", "cashier", "edit_menu"}));
    click("staff_entry_table");
    // A chip only fills the field; the binding changes when the text is saved.
    click("set_table_chip_2");
    EXPECT_EQ(shown<QLineEdit>("set_table_field")->text(), "2");
    click("set_table_save");
    EXPECT_EQ(socket().kioskTableId(), "2");
    EXPECT_TRUE(waitForJoin("customer", "2"));
}

// The role joined is that of the staff member, not of the page: the manager opening the cashier
// station still joins as "manager". Server and drink staff use the same "station" entry and land
// on different screens.
TEST_F(StaffEntrancePeerTest, AStationEnteredAndClosedRejoinsTheCustomerRoleWithTheTable) {
    const struct {
        QString pin;
        const char* entry;
        const char* role;
        const char* page;
    } cases[] = {
        {kServerPin, "station", "server", "server_screen"},
        {kDrinkPin, "station", "drink", "kitchen_screen"},
        {kManagerPin, "workbench", "manager", "all_in_one_screen"},
        {kManagerPin, "cashier", "manager", "cashier_screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        loginToSheet(c.pin);
        click(QStringLiteral("staff_entry_") + QString::fromUtf8(c.entry));
        // The station has to keep the kiosk's table while staff use it, or the way back to the
        // customer role would lose it.
        ASSERT_TRUE(waitForJoin(c.role, "6"));
        EXPECT_EQ(lastJoin()->args.at(0)["password"], c.pin.toStdString())
            << "the station is joined with the PIN";
        QWidget* top = frame->pageStack()->top();
        ASSERT_NE(top, screen);
        EXPECT_EQ(top->objectName(), QString::fromUtf8(c.page));
        // The kitchen display and the cashier station are left by their app
        // bar's back button, the waiter station and the workbench by their
        // exit.
        if (top->inherits("talvorin::ServerScreen"))
            click("server_exit_button");
        else if (top->inherits("talvorin::AllInOneScreen"))
            click("all_in_one_exit_button");
        else
            click("app_bar_back_button");
        EXPECT_EQ(frame->pageStack()->top(), screen);
        EXPECT_TRUE(waitForJoin("customer", "6"));
        // The PIN must not travel along when the kiosk goes back to its guests.
        EXPECT_TRUE(lastJoin()->args.at(0)["password"].is_null());
    }
}

// Unlike a station, the editor does not hand the kiosk back when it closes: the manager role must
// outlast the page.
TEST_F(StaffEntrancePeerTest, TheMenuEditorKeepsTheManagerRole) {
    loginToSheet(kManagerPin);
    click("staff_entry_edit_menu");
    ASSERT_TRUE(waitForJoin("manager", "6"));
    EXPECT_TRUE(snackText().startsWith("已开启店长编辑模式"));
    ASSERT_NE(frame->pageStack()->top(), screen);
    // Removes the page straight from the stack, so the result does not depend on a button of the
    // editor.
    ui::PageStack::popFrom(frame->pageStack()->top());
    settle();
    EXPECT_EQ(socket().role(), "manager");
}

// The reason is sent in the language the guest has chosen, while the confirmation around it stays
// the same in all three cases.
TEST_F(StaffEntrancePeerTest, AGuestCallSendsTheChosenReason) {
    const struct {
        AppLocale locale;
        const char* row;
        const char* reason;
    } cases[] = {
        {AppLocale::ko(), "call_service_bill", "🧾 계산 요청"},
        {AppLocale::en(), "call_service_general", "🛎\xEF\xB8\x8F Call Staff"},
        {AppLocale::zhHant(), "call_service_clean", "🧹 清理空盘 / 桌面"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The language changes while the screen is open, so the texts must settle before the
        // dialog is opened.
        scope->locale().setLocale(c.locale);
        settle();
        click("call_service_button");
        ASSERT_TRUE(overlayOpen("call_service_dialog"));
        if (c.locale.languageCode == "ko")
            shoot(QStringLiteral("call_service_dialog_ko"));
        // Remembers the newest event before the click. The search below takes only later ones;
        // otherwise the second round could find the call of the first.
        const qint64 before = peer.events().empty() ? 0 : peer.events().back().seq;
        click(QString::fromUtf8(c.row));
        EXPECT_FALSE(overlayOpen("call_service_dialog"));
        const auto sent = peer.waitForEvent("call_service", kWait, "all", before);
        ASSERT_TRUE(sent);
        const Json& p = sent->args.at(0);
        EXPECT_EQ(p["tableId"], "6");
        // A guest without a name is sent as an empty text, not as a missing field.
        EXPECT_EQ(p["customerName"], "");
        EXPECT_EQ(p["reason"], c.reason);
        EXPECT_EQ(snackText(), QStringLiteral("已呼叫服务（") + QString::fromUtf8(c.reason) +
                                   QStringLiteral("），服务员马上就来！"));
    }
}

TEST_F(StaffEntrancePeerTest, AStationsBannerListsCallsNewestFirstAndDismissesOne) {
    peer.setState({{"serviceCalls", Json::array()}}, true);
    // The emptied list has to reach the terminal first, or a call from the peer's earlier state
    // could show a banner at the check below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket().activeServiceCalls().isEmpty(); }, kWaitMs));
    loginToSheet(kManagerPin);
    click("staff_entry_cashier");
    ASSERT_TRUE(waitForJoin("manager", "6"));
    auto* banner = shown<ServiceCallBanner>("service_call_banner");
    EXPECT_EQ(banner, nullptr) << "no calls: no banner";
    // Two guests call, the second later than the first.
    peer.emitTo("all", "service_call",
                {{"id", "k1"},
                 {"tableId", "3"},
                 {"customerName", ""},
                 {"reason", "🧾 Bill / Check"},
                 {"time", DateTime::local(2026, 3, 6, 9, 5).toIso8601String()}});
    peer.emitTo("all", "service_call",
                {{"id", "k2"},
                 {"tableId", "T"},
                 {"customerName", "Tanaka"},
                 {"reason", "🧹 Clear table / plates"},
                 {"time", DateTime::local(2026, 3, 6, 9, 7).toIso8601String()}});
    // The banner is looked up in each round because it is not showing until a call has arrived,
    // and it is refreshed so that its rows match the calls received so far. k2 is from 09:07 and
    // k1 from 09:05, so k2 leads although it came in second.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* b = shown<ServiceCallBanner>("service_call_banner");
            if (b)
                b->refreshNow();
            return b && b->shownCallIds() == QStringList({"k2", "k1"});
        },
        kWaitMs));
    banner = shown<ServiceCallBanner>("service_call_banner");
    settle(); // new rows show on the next turn of the event loop
    shoot(QStringLiteral("service_call_banner_peer"));
    click("service_call_dismiss_k2");
    // The dismissal must reach the peer with the id of the chosen row, since removing the row here
    // alone would leave the call open on other devices.
    const auto dismissed = peer.waitForEvent("dismiss_service_call", kWait);
    ASSERT_TRUE(dismissed);
    EXPECT_EQ(dismissed->args.at(0)["callId"], "k2");
    banner->refreshNow();
    EXPECT_EQ(banner->shownCallIds(), QStringList{"k1"});
    click("app_bar_back_button"); // the cashier station is left by its app bar
    EXPECT_TRUE(waitForJoin("customer", "6"));
}

TEST_F(StaffEntrancePeerTest, TheOrderHistoryAsksForTheHistoryAndListsTheTablesOrders) {
    // Waits until orders of several tables are loaded, so that the history really has something to
    // leave out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket().orders().size() >= 5; }, kWaitMs));
    click("orderHistoryButton");
    // Opening the screen must ask the peer for the history and not rely only on the orders already
    // held.
    ASSERT_TRUE(peer.waitForEvent("fetch_order_history", kWait));
    auto* history = shown<OrderHistoryScreen>("order_history_screen");
    ASSERT_NE(history, nullptr);
    history->refreshNow();
    EXPECT_EQ(history->shownOrderIds(), QStringList{"1002"})
        << "table 6 is a child of 5: it sees its master's bill and no other table's";
    shoot(QStringLiteral("order_history_peer"));
    click("app_bar_back_button");
    EXPECT_EQ(frame->pageStack()->top(), screen);
}

} // namespace
} // namespace talvorin
