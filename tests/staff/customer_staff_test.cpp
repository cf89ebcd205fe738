// The staff entrance and calling staff on a terminal that has no connection
// to the store.
#include "customer/customer_screen_fixture.h"
#include "generated/app_localizations.h"
#include "widgets/pin_input_widget.h"

#include <QLabel>
#include <QLineEdit>

namespace talvorin::test {
namespace {

class CustomerStaffTest : public CustomerScreenTest {
protected:
    // Opens the dialog by holding the title: the button is released only after the dialog has
    // appeared, since an earlier release would make it a plain click. An ASSERT in here leaves
    // just this helper, so callers must check for the dialog's content themselves.
    void openPinDialog() {
        auto* area = find("app_bar_title_press_area");
        ASSERT_NE(area, nullptr);
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(4, area->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog("staff_pin_dialog") != nullptr; }));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(4, area->height() / 2));
        settle();
    }
};

TEST_F(CustomerStaffTest, WithoutASocketAGuestCallShowsAnErrorNotAConfirmation) {
    bindTable("4");
    start();
    // Precondition: the fixture's service has no socket, so the call cannot even be queued.
    ASSERT_FALSE(socket->hasSocket());
    click("call_service_button");
    ASSERT_NE(dialog("call_service_dialog"), nullptr);
    EXPECT_EQ(find<QLabel>("call_service_table")->text(), "Table 4");
    click("call_service_general");
    EXPECT_EQ(dialog("call_service_dialog"), nullptr);
    // The dialog closes either way, so the snack bar is the guest's one sign that nobody was
    // called.
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    EXPECT_FALSE(snackText().contains("服务员马上就来")) << snackText().toStdString();
    EXPECT_TRUE(snackText().contains("not connected")) << snackText().toStdString();
}

TEST_F(CustomerStaffTest, AKioskBoundToTakeawayShowsTakeawayUnderTheTitle) {
    bindTable("T");
    start();
    click("call_service_button");
    ASSERT_NE(dialog("call_service_dialog"), nullptr);
    // The takeaway binding is shown as the localized word, not as a table label built from "T".
    EXPECT_EQ(find<QLabel>("call_service_table")->text(), scope->l10n().takeaway());
    click("call_service_cancel");
    EXPECT_EQ(dialog("call_service_dialog"), nullptr);
}

TEST_F(CustomerStaffTest, WithoutAConnectionEveryPinIsRefused) {
    start();
    openPinDialog();
    auto* field = find<PinInputWidget>("pin_input");
    ASSERT_NE(field, nullptr);
    for (int i = 0; i < 8; ++i)
        QTest::keyClicks(field->box(i), QString::number(i));
    // The refusal arrives through the event loop after the last digit, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return snackText() == scope->l10n().invalidPin() + QStringLiteral(" (2)"); }));
    EXPECT_EQ(socket->role(), "customer");
}

} // namespace
} // namespace talvorin::test
