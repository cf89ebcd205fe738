// The surcharge and discount dialog over a fed connection service: the
// table chips follow the store, the fields feed the opener's handler or the
// store command, and failures keep the dialog open with its inputs.
#include "platform/ui/dialog.h"
#include "support/screen_test.h"
#include "widgets/custom_adjustment_dialog.h"
#include "widgets/filled_button.h"
#include "widgets/text_chip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace talvorin::test {
namespace {

// The tests' fixed present. SetUp gives it to the clock and openOrder counts back from it, so an
// order's age does not depend on when the tests run.
const DateTime kNow = DateTime::local(2026, 3, 8, 12, 0);

// An order with one 800 line and a matching total, created at 11:40, twenty minutes before kNow.
// isPaid and status keep their defaults, which the dialog has to treat as an open bill: table 3
// shows the hint once such an order is fed.
Order openOrder(const QString& id, const QString& table) {
    Order o;
    o.id = id;
    o.tableId = table;
    o.createdAt = kNow.subtract(Duration::minutes(20));
    OrderItem line;
    line.id = id + "-1";
    line.menuItem.id = "12";
    line.menuItem.price = 800;
    line.menuItem.names = LanguageMap{{"en", "Ramen"}};
    o.items = {line};
    o.total = 800;
    return o;
}

class CustomAdjustmentDialogTest : public FedScreenTest {
protected:
    // The base fixture is set up first, and the clock is fixed before the fed scope starts and
    // before a test can open the dialog. The page comes last because openDialog needs it as the
    // dialog's host.
    void SetUp() override {
        FedScreenTest::SetUp();
        fixClock(kNow);
        startFedScope();
        showFrame({900, 760});
        setShotFolder(tempShotFolder(QStringLiteral("widgets")));
        page = FedScreenTest::open(new QWidget);
    }

    // Shows the dialog over the page, lets it settle and returns the content widget. The result is
    // null if no dialog came up or its content has another type, so tests that use the pointer
    // assert it first.
    CustomAdjustmentDialog* openDialog(CustomAdjustmentDialog::Options options = {}) {
        ui::Dialog* dialog = CustomAdjustmentDialog::show(page, *socket, std::move(options));
        settle();
        return dialog ? qobject_cast<CustomAdjustmentDialog*>(dialog->content()) : nullptr;
    }
    // Looks the dialog up by name each time instead of keeping a pointer, so it can still be asked
    // after the dialog has closed.
    bool isOpen() const { return dialog(QStringLiteral("custom_adjustment_dialog")) != nullptr; }
    // A missing button gives an empty string, so the comparison in the test fails with a message
    // rather than crashing on a null pointer.
    QString confirmText() const {
        auto* confirm = find<FilledButton>(QStringLiteral("adjustment_confirm"));
        return confirm ? confirm->text() : QString();
    }
    bool hintShown() const { return shown(QStringLiteral("adjustment_hint")) != nullptr; }
    // Replaces the field's whole content instead of appending to it. setText() emits textChanged
    // but not textEdited, so the dialog has to react to the former. The ASSERT leaves only this
    // helper, and the calling test carries on.
    void type(const QString& field, const QString& text) {
        auto* edit = find<QLineEdit>(field);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        settle();
    }

    QWidget* page = nullptr;
};

TEST_F(CustomAdjustmentDialogTest, WithoutATableTheFirstDiningTableIsChosenAndTheChipsFollowTheStore) {
    CustomAdjustmentDialog* content = openDialog();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->selectedTable(), QString("1"));
    EXPECT_EQ(confirmText(), "确认添加至 01号桌");
    EXPECT_FALSE(hintShown());
    // The id stays "3" although the button pads it to two digits, as in 01号桌 for table 1. A padded
    // id would make a second chip for the same table.
    EXPECT_EQ(find(QStringLiteral("adjustment_table_03")), nullptr) << "no invented ids";
    shoot(QStringLiteral("adjustment_dialog_tables"));

    // A guest sits down at table 3 while the dialog is open.
    feed("initial_orders", ordersJson({openOrder("o3", "3")}));
    // The checks below read the chips straight after this call, so they do not depend on when the
    // dialog would refresh by itself.
    content->refreshNow();
    ASSERT_FALSE(content->tableChoices().isEmpty());
    // Table 3 now has an open bill and moves ahead of table 1, which led the list before the feed.
    EXPECT_EQ(content->tableChoices().first().tableId, "3");
    EXPECT_TRUE(content->tableChoices().first().dining);
    click(QStringLiteral("adjustment_table_3"));
    EXPECT_EQ(content->selectedTable(), QString("3"));
    EXPECT_TRUE(hintShown());
    EXPECT_EQ(confirmText(), "确认添加至 03号桌");
    click(QStringLiteral("adjustment_table_4"));
    EXPECT_FALSE(hintShown()) << "table 4 has no bill to join";
}

TEST_F(CustomAdjustmentDialogTest, AFixedTableCannotBeChanged) {
    CustomAdjustmentDialog::Options options;
    options.tableId = "5";
    CustomAdjustmentDialog* content = openDialog(options);
    ASSERT_NE(content, nullptr);
    // The opener gave table 5, so a click aimed at table 2 must change neither the selection nor
    // the button's text.
    click(QStringLiteral("adjustment_table_2"));
    EXPECT_EQ(content->selectedTable(), QString("5"));
    EXPECT_EQ(confirmText(), "确认添加至 05号桌");
}

TEST_F(CustomAdjustmentDialogTest, TypePresetsAndFieldsReachTheOpenersHandlerSigned) {
    // The optional tells a handler that was never called from one called with empty values.
    std::optional<std::tuple<QString, QString, double>> received;
    CustomAdjustmentDialog::SubmitDone finish;
    CustomAdjustmentDialog::Options options;
    options.onSubmit = [&](const QString& table, const QString& name, double amount,
                           CustomAdjustmentDialog::SubmitDone done) {
        received = {table, name, amount};
        // The callback is kept instead of called, which holds the dialog in its submitting state
        // until the test calls finish. The lambda writes to locals by reference, so they must
        // outlive the dialog's use of the handler.
        finish = std::move(done);
    };
    CustomAdjustmentDialog* content = openDialog(options);
    ASSERT_NE(content, nullptr);

    // The name still holds the default of the current type, so switching the type swaps it: 延时费
    // becomes 优惠折扣 and then changes back.
    click(QStringLiteral("adjustment_discount"));
    EXPECT_TRUE(content->isDiscount());
    EXPECT_EQ(content->nameText(), "优惠折扣");
    EXPECT_EQ(find<QLabel>(QStringLiteral("adjustment_amount_prefix"))->text(), "-¥ ");
    click(QStringLiteral("adjustment_surcharge"));
    EXPECT_EQ(content->nameText(), "延时费");

    // Presets are numbered from 0, so this is the seventh. It is a discount picked while surcharge
    // is active, so it must set the type as well as the name and amount.
    click(QStringLiteral("adjustment_preset_6")); // 结账抹零
    EXPECT_TRUE(content->isDiscount());
    EXPECT_EQ(content->nameText(), "结账抹零");
    EXPECT_EQ(content->amountText(), "100");
    shoot(QStringLiteral("adjustment_dialog_discount"));

    click(QStringLiteral("adjustment_confirm"));
    ASSERT_TRUE(received.has_value());
    // No table was given or clicked, so the entry goes to the preselected table 1.
    EXPECT_EQ(std::get<0>(*received), "1");
    EXPECT_EQ(std::get<1>(*received), "结账抹零");
    // The field holds a plain "100" and the sign is added on submit from the type, giving -100.
    EXPECT_DOUBLE_EQ(std::get<2>(*received), -100);
    EXPECT_TRUE(content->isSubmitting());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("adjustment_cancel"))->isEnabled());
    EXPECT_TRUE(find<FilledButton>(QStringLiteral("adjustment_confirm"))->isBusy());
    shoot(QStringLiteral("adjustment_dialog_submitting"));

    // An empty optional means no error. A string here would be shown as the failure and leave the
    // dialog open.
    finish(std::nullopt);
    settle();
    EXPECT_FALSE(isOpen()) << "a handled entry closes the dialog";
}

TEST_F(CustomAdjustmentDialogTest, AFailedOrRefusedEntryKeepsTheDialogAndItsInputs) {
    int calls = 0;
    CustomAdjustmentDialog::Options options;
    // This handler reports its failure before it returns, so the dialog must cope with done being
    // called inside onSubmit.
    options.onSubmit = [&](const QString&, const QString&, double,
                           CustomAdjustmentDialog::SubmitDone done) {
        ++calls;
        done(QStringLiteral("网络中断"));
    };
    CustomAdjustmentDialog* content = openDialog(options);
    ASSERT_NE(content, nullptr);

    // Blanks alone count as no name. The name is checked before the amount, so this message comes
    // first.
    type(QStringLiteral("adjustment_name"), "   ");
    click(QStringLiteral("adjustment_confirm"));
    EXPECT_EQ(snackText(), "请输入费用或折扣名称");
    type(QStringLiteral("adjustment_name"), "开瓶费");
    // As a number this would overflow a double to infinity, so it must be refused as an amount and
    // never reach the handler.
    type(QStringLiteral("adjustment_amount"), "1e400");
    click(QStringLiteral("adjustment_confirm"));
    EXPECT_EQ(snackText(), "请输入大于 0 的有效金额");
    EXPECT_EQ(calls, 0) << "nothing is sent before the fields pass";

    type(QStringLiteral("adjustment_amount"), "800");
    click(QStringLiteral("adjustment_confirm"));
    EXPECT_EQ(calls, 1);
    // The dialog puts its own prefix before the handler's error text.
    EXPECT_EQ(snackText(), "添加失败: 网络中断");
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(content->isSubmitting());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("adjustment_cancel"))->isEnabled());
    EXPECT_EQ(content->nameText(), "开瓶费");
    EXPECT_EQ(content->amountText(), "800");
}

TEST_F(CustomAdjustmentDialogTest, WithoutAHandlerTheStoreCommandAddsToTheCardsOrderOrRefuses) {
    // Two open bills share table 7, so the table alone cannot tell which one is meant. The order
    // id has to pick "second".
    feed("initial_orders", ordersJson({openOrder("first", "7"), openOrder("second", "7")}));
    CustomAdjustmentDialog::Options options;
    options.tableId = "7";
    options.orderId = "second";
    openDialog(options);
    EXPECT_TRUE(hintShown());
    click(QStringLiteral("adjustment_confirm"));
    // The store command may finish after the click returns, so the test runs the event loop until
    // the dialog closes, for at most two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(); }, 2000));
    ASSERT_EQ(socket->orders().size(), 2);
    EXPECT_EQ(socket->orders()[0].items.size(), 1) << "the table's first bill is not the card's";
    // An ASSERT, because the next line reads the second item. No field was touched, so the new
    // line carries the dialog's starting surcharge of 1000 beside the original 800.
    ASSERT_EQ(socket->orders()[1].items.size(), 2);
    EXPECT_DOUBLE_EQ(socket->orders()[1].items[1].menuItem.price, 1000);

    // A discount for a table without a bill would open one below zero.
    CustomAdjustmentDialog::Options empty;
    empty.tableId = "2";
    openDialog(empty);
    click(QStringLiteral("adjustment_discount"));
    click(QStringLiteral("adjustment_confirm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snackText().isEmpty(); }, 2000));
    EXPECT_EQ(snackText(), "添加失败: 该桌没有未结账的订单，无法单独添加优惠减免");
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(socket->orders().size(), 2) << "no bill was opened";
}

TEST_F(CustomAdjustmentDialogTest, ClosingWhileTheEntryIsOnItsWayShowsNothingLater) {
    CustomAdjustmentDialog::SubmitDone finish;
    CustomAdjustmentDialog::Options options;
    options.onSubmit = [&](const QString&, const QString&, double,
                           CustomAdjustmentDialog::SubmitDone done) { finish = std::move(done); };
    openDialog(options);
    click(QStringLiteral("adjustment_confirm"));
    // Proves that the click reached the handler. Calling an empty callback below would end the
    // test in an error of its own.
    ASSERT_TRUE(finish);
    click(QStringLiteral("adjustment_close"));
    EXPECT_FALSE(isOpen());
    // Objects released with deleteLater() go only when their deferred delete event is handled.
    // Sending those events now makes the late answer arrive after such objects are destroyed, so
    // the callback must not rely on the dialog still existing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    finish(QStringLiteral("too late"));
    settle();
    EXPECT_TRUE(snackText().isEmpty());
}

} // namespace
} // namespace talvorin::test
