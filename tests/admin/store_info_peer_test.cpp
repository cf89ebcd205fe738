// The store information page against the store peer: the editor buttons
// show for the administrator the store confirmed at login and open the
// editors; a manager, or an administrator's role set only on this
// terminal, sees none.
#include "admin_screen_fixture.h"
#include "platform/ui/page_stack.h"
#include "screens/admin/store_info_screen.h"

#include <QLabel>
#include <QToolButton>

namespace talvorin {
namespace {

const QStringList& editorButtons() {
    static const QStringList names = {
        QStringLiteral("admin_global_discounts"), QStringLiteral("admin_notifications"),
        QStringLiteral("admin_category_notes"),   QStringLiteral("admin_buffet"),
        QStringLiteral("admin_delivery_platforms"), QStringLiteral("admin_overrides")};
    return names;
}

class StoreInfoPeerTest : public test::AdminPeerTest {
protected:
    StoreInfoScreen* openPage() {
        screen = open(new StoreInfoScreen(*scope));
        return screen;
    }
    /// The editor buttons on show, in the bar's order.
    QStringList shownEditorButtons() {
        QStringList shown;
        for (QToolButton* button : frame->findChildren<QToolButton*>()) {
            if (editorButtons().contains(button->objectName()) && button->isVisible())
                shown.append(button->objectName());
        }
        return shown;
    }
    QWidget* topPage() { return frame->pageStack()->top(); }

    StoreInfoScreen* screen = nullptr;
};

TEST_F(StoreInfoPeerTest, TheConfirmedAdministratorReachesTheEditors) {
    signIn(QStringLiteral("12345678"), QStringLiteral("admin"), {1000, 1100});
    ASSERT_FALSE(HasFatalFailure());
    openPage();
    ASSERT_EQ(socket().confirmedRole(), QStringLiteral("admin"));
    EXPECT_EQ(shownEditorButtons(), editorButtons());
    shoot("store_info_admin_en");

    click("admin_delivery_platforms");
    ASSERT_NE(topPage(), nullptr);
    EXPECT_EQ(topPage()->objectName(), "edit_delivery_platforms_screen");
    frame->pageStack()->pop();
    settle();
    EXPECT_EQ(topPage(), screen);

    // Back to the guest's role: the buttons go at once.
    socket().joinRole(QStringLiteral("customer"));
    settle();
    EXPECT_TRUE(shownEditorButtons().isEmpty());
    // Taking "admin" again without a login is not the store's word.
    socket().joinRole(QStringLiteral("admin"));
    settle();
    EXPECT_EQ(socket().confirmedRole(), std::nullopt);
    EXPECT_TRUE(shownEditorButtons().isEmpty());
}

TEST_F(StoreInfoPeerTest, AManagerSeesNoEditors) {
    signIn(QStringLiteral("55555555"), QStringLiteral("manager"), {1000, 1100});
    ASSERT_FALSE(HasFatalFailure());
    openPage();
    EXPECT_EQ(socket().confirmedRole(), QStringLiteral("manager"));
    EXPECT_TRUE(shownEditorButtons().isEmpty());
    EXPECT_FALSE(find<QLabel>("store_info_status_badge")->text().isEmpty())
        << "the store's status has arrived";
}

} // namespace
} // namespace talvorin
