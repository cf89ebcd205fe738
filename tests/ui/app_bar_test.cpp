/*
 * Checks the app bar inside a real page stack: where its title sits, when the back button shows
 * and what a click on it does. Each test builds a BarPage, pushes it on the fixture's stack and
 * then reads geometry or clicks. The bar's position in the stack matters, since the back button
 * appears by itself on a page with another beneath it, which is why several tests push an empty
 * page first.
 */
#include "platform/ui/app_bar.h"
#include "ui_fixture.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::ui::test {
namespace {

// A page as screens build it: an app bar over the body.
struct BarPage {
    // The stack takes over the page once it is pushed; BarPage just keeps pointers into it.
    QWidget* page = new QWidget;
    AppBar* bar = nullptr;
    explicit BarPage(const QString& title) {
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        bar = new AppBar(title);
        column->addWidget(bar);
        column->addStretch(1);
    }
};

class AppBarTest : public FrameTest {};

TEST_F(AppBarTest, TheTitleIsCentredOnTheBarWhateverStandsAtTheEdges) {
    stack().push(new QWidget);
    BarPage p(QStringLiteral("收银台"));
    // Leading back button on one side, three actions on the other.
    p.bar->addAction(Icon::Print, QStringLiteral("Print"), QStringLiteral("print_button"));
    p.bar->addAction(Icon::Refresh, QStringLiteral("Refresh"), QStringLiteral("refresh_button"));
    p.bar->addAction(Icon::MoreVert, QStringLiteral("More"), QStringLiteral("more_button"));
    stack().push(p.page);
    ASSERT_TRUE(p.bar->backButton()->isVisible());

    const QRect title = p.bar->titleLabel()->geometry();
    // One pixel of slack, because QRect::center() rounds to whole pixels.
    EXPECT_NEAR(title.center().x(), p.bar->rect().center().x(), 1);
    EXPECT_EQ(p.bar->height(), AppBar::barHeight);
}

TEST_F(AppBarTest, ALongTitleIsElidedBetweenTheEdges) {
    BarPage p(QStringLiteral("An exceedingly long title that cannot possibly fit on a narrow "
                             "bar between its buttons"));
    QToolButton* action =
        p.bar->addAction(Icon::Search, QStringLiteral("Search"), QStringLiteral("search"));
    // This page is the first on the stack, so the back button has to be asked for.
    p.bar->setLeading(AppBar::Leading::Back);
    stack().push(p.page);
    frame->resize(360, 600);

    const QRect title = p.bar->titleLabel()->geometry();
    EXPECT_GT(title.left(), p.bar->backButton()->geometry().right());
    EXPECT_LT(title.right(), action->geometry().left());
    // U+2026 is the ellipsis character; the label holds the shortened text while title() keeps all
    // 86 characters.
    EXPECT_TRUE(p.bar->titleLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(p.bar->title().size(), 86) << "the full title is kept";
}

TEST_F(AppBarTest, TheBackButtonShowsOnPushedPagesAndPopsThem) {
    BarPage root(QStringLiteral("Home"));
    stack().push(root.page);
    EXPECT_FALSE(root.bar->backButton()->isVisible()) << "nothing to go back to";

    BarPage detail(QStringLiteral("Details"));
    ResultLog log;
    stack().push(detail.page, log.callback());
    QToolButton* back = detail.bar->findChild<QToolButton*>(QStringLiteral("app_bar_back_button"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());

    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(stack().depth(), 1);
    ASSERT_EQ(log.calls(), 1);
    // Going back carries no value, so the page's callback still runs, with a null QVariant.
    EXPECT_TRUE(log.results[0].isNull());
}

TEST_F(AppBarTest, ABackHandlerReplacesThePop) {
    stack().push(new QWidget);
    BarPage p(QStringLiteral("Edit"));
    int handled = 0;
    p.bar->setBackHandler([&] { ++handled; });
    stack().push(p.page);
    QTest::mouseClick(p.bar->backButton(), Qt::LeftButton);
    EXPECT_EQ(handled, 1);
    // Still two pages: with a handler set, the click leaves the stack alone and leaving is up to
    // the handler.
    EXPECT_EQ(stack().depth(), 2);
}

TEST_F(AppBarTest, ALeadingWidgetTakesThePlaceOfTheBackButton) {
    stack().push(new QWidget);
    BarPage p(QStringLiteral("Menu"));
    auto* menu = new QToolButton;
    menu->setObjectName(QStringLiteral("drawer_button"));
    p.bar->setLeadingWidget(menu);
    stack().push(p.page);
    EXPECT_FALSE(p.bar->backButton()->isVisible());
    EXPECT_TRUE(menu->isVisible());
    // The bar has adopted the widget as its child, so the button is destroyed along with the bar.
    EXPECT_EQ(menu->parentWidget(), p.bar);
}

} // namespace
} // namespace talvorin::ui::test
