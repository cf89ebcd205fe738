// Style roles: every named look has its rules in the application style
// sheet and wins over the standard rules of its control in every state; a
// text colour or text look given by the kit survives the widget's next
// polish (a move to another parent), and a look replaces it.
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"

#include "ui_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::ui::test {
namespace {

class StyleRolesTest : public FrameTest {
protected:
    /// A shown page of the window, its children polished.
    QWidget* page() {
        auto* page = new QWidget;
        page->setLayout(new QVBoxLayout);
        stack().push(page);
        QCoreApplication::processEvents();
        return page;
    }
    static QColor textColour(QWidget* w) { return w->palette().color(w->foregroundRole()); }
    static QColor middle(QWidget* w) {
        const QImage image = w->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() - 3);
    }
};

TEST_F(StyleRolesTest, EveryLookHasRulesInTheApplicationStyleSheet) {
    const QString sheet = Theme::current().styleSheet();
    QSet<QString> names;
    int looks = 0;
    for (int i = 0; !StyleRoles::lookName(Look(i)).isEmpty(); ++i, ++looks) {
        const QString name = StyleRoles::lookName(Look(i));
        EXPECT_FALSE(names.contains(name)) << name.toStdString() << " is given twice";
        names.insert(name);
        EXPECT_TRUE(sheet.contains(QStringLiteral("[look=\"%1\"]").arg(name)))
            << name.toStdString() << " has no rules";
    }
    EXPECT_GE(looks, 30);
}

TEST_F(StyleRolesTest, TextColoursAndLooksSurviveAMoveToAnotherParent) {
    QWidget* first = page();
    auto* plain = new QLabel(QStringLiteral("Table 5"), first);
    auto* looked = new QLabel(QStringLiteral("Reserve"), first);
    first->layout()->addWidget(plain);
    first->layout()->addWidget(looked);
    QCoreApplication::processEvents();
    ASSERT_TRUE(plain->testAttribute(Qt::WA_WState_Polished)) << "given after the first polish";

    QFont italic = appFont(19, true);
    italic.setItalic(true);
    StyleRoles::setTextColor(plain, QColor(Palette::teal));
    StyleRoles::setTextLook(looked, QColor(Palette::orange800), italic);
    QWidget* second = page();
    second->layout()->addWidget(plain);
    second->layout()->addWidget(looked);
    QCoreApplication::processEvents();

    EXPECT_EQ(textColour(plain), QColor(Palette::teal));
    EXPECT_EQ(textColour(looked), QColor(Palette::orange800));
    EXPECT_EQ(looked->font().pixelSize(), 19);
    EXPECT_TRUE(looked->font().italic());
    EXPECT_TRUE(looked->font().bold());
}

TEST_F(StyleRolesTest, ALookReplacesATextColourGivenBefore) {
    QWidget* host = page();
    auto* tag = new QLabel(QStringLiteral("Takeaway"), host);
    host->layout()->addWidget(tag);
    StyleRoles::setTextColor(tag, QColor(Palette::grey600));
    StyleRoles::setLook(tag, Look::TagOrange);
    QCoreApplication::processEvents();
    EXPECT_EQ(textColour(tag), QColor(Palette::orange800));
}

TEST_F(StyleRolesTest, LooksKeepTheirGroundWhenPressedOrChecked) {
    // The standard rules restyle pressed and checked buttons; a look that
    // does not name those states keeps its own ground in them.
    QWidget* host = page();
    auto* row = new QPushButton(QStringLiteral("2026/03/06"), host);
    StyleRoles::setLook(row, Look::PickerRow);
    auto* toggle = new QToolButton(host);
    toggle->setText(QStringLiteral("Broadcast"));
    toggle->setCheckable(true);
    StyleRoles::setLook(toggle, Look::Disclosure);
    host->layout()->addWidget(row);
    host->layout()->addWidget(toggle);
    QCoreApplication::processEvents();

    const QColor rowGround = middle(row);
    EXPECT_EQ(rowGround, QColor(Palette::white));
    row->setDown(true);
    EXPECT_EQ(middle(row), rowGround) << "pressed";

    const QColor toggleGround = middle(toggle);
    toggle->setChecked(true);
    EXPECT_EQ(middle(toggle), toggleGround) << "checked";
    EXPECT_NE(toggleGround, Theme::current().colors().secondaryContainer);
}

} // namespace
} // namespace talvorin::ui::test
