/*
 * Runs the application root in a plain window over recording services, and checks what its builds
 * create, pass on and show. A test calls start(), changes the language through the locale provider
 * or the menu, and then settle(), because the root rebuilds in a later turn of the event loop.
 * Results are read from the recorded calls and from widgets found by object name. The window and
 * the scope must exist before the root and outlive it.
 */
#include "app/recording_services.h"
#include "app_scope.h"
#include "platform/preference_store.h"
#include "platform/ui/main_window_frame.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/typography.h"
#include "screens/customer/customer_screen.h"
#include "services/locale_provider.h"
#include "support/fake_plugins.h"
#include "support/temp_dir.h"
#include "talvorin_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

using namespace talvorin;

namespace {

class RootTest : public test::RecordingScopeTest {
protected:
    void SetUp() override {
        RecordingScopeTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(1280, 720);
    }
    // The root was built on the window and the scope, so it goes before either of them.
    void TearDown() override {
        root.reset();
        window.reset();
        scope.reset();
        // The interface font is the application's: back to the default one.
        ui::setInterfaceLanguage(QStringLiteral("en"));
    }
    void start() { root = std::make_unique<TalvorinApp>(*scope, window.get()); }
    // One pass may queue work for the next, such as a rebuild that posts layout or paint events,
    // so a few passes are made.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<TalvorinApp> root;
};

TEST_F(RootTest, FirstBuildCreatesLocaleAndSocketAndShowsTheCustomerScreen) {
    start();
    ASSERT_TRUE(scope->hasLocale());
    ASSERT_TRUE(scope->hasSocket());
    EXPECT_EQ(socket->connectCalls, 1) << "told to connect at the first build, without waiting";
    // The first build passes the language on once; it is English because the fixture's platform
    // reports en_US.
    ASSERT_EQ(socket->setLocaleCalls.size(), 1u);
    EXPECT_EQ(socket->setLocaleCalls.back(), AppLocale::en());
    ASSERT_NE(root->frame(), nullptr);
    EXPECT_EQ(root->frame()->pageStack()->root(), root->home());
    EXPECT_NE(qobject_cast<CustomerScreen*>(root->home()), nullptr);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_FALSE(window->grab().isNull());
}

// Japanese kanji and Traditional characters keep their own shapes: the
// interface font is the language's face of the CJK fonts, and a switch at
// run time re-fonts the screen that is open.
TEST_F(RootTest, TheInterfaceFontFollowsTheLanguage) {
    // Without the fonts the system would substitute another family and the checks on names and
    // shapes would mean nothing.
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK JP")))
        GTEST_SKIP() << "the Noto CJK faces are not installed";
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* title = root->home()->findChild<QLabel*>(QStringLiteral("app_bar_title"));
    auto* banner = root->home()->findChild<QLabel*>(QStringLiteral("closed_banner_text"));
    ASSERT_TRUE(title && banner);
    // The same characters as each face draws them.
    const auto drawn = [](QFont font) {
        // The font is a copy, set to one size, so the pictures can differ by typeface alone and
        // the label keeps its own size.
        font.setPixelSize(32);
        QImage picture(96, 48, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // These characters have one code point each but are drawn differently by region, so only
        // the face decides which shape appears.
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("直骨"));
        return picture;
    };

    // English uses the Simplified Chinese face, so five languages give four pictures; the last
    // pass stores its picture over that of zh.
    const struct {
        AppLocale locale;
        const char* face;
    } cases[] = {
        {AppLocale::ja(), "Noto Sans CJK JP"}, {AppLocale::zhHant(), "Noto Sans CJK TC"},
        {AppLocale::ko(), "Noto Sans CJK KR"}, {AppLocale::zh(), "Noto Sans CJK SC"},
        {AppLocale::en(), "Noto Sans CJK SC"},
    };
    QMap<QString, QImage> pictures;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        scope->locale().setLocale(c.locale);
        settle();
        const QString face = QString::fromLatin1(c.face);
        // QFontInfo reports the font really in use, where QFont would only repeat the family asked
        // for.
        EXPECT_EQ(QFontInfo(QApplication::font()).family(), face);
        EXPECT_EQ(QFontInfo(title->font()).family(), face) << "a text sized by the style sheet";
        EXPECT_EQ(QFontInfo(banner->font()).family(), face) << "a text sized in code";
        EXPECT_EQ(title->font().pixelSize(), 20) << "sizes stay";
        pictures[face] = drawn(title->font());
    }
    // Equal pictures would mean that two languages are drawn with the same shapes, even if the
    // family names differ.
    EXPECT_NE(pictures["Noto Sans CJK JP"], pictures["Noto Sans CJK SC"]);
    EXPECT_NE(pictures["Noto Sans CJK TC"], pictures["Noto Sans CJK SC"]);
    EXPECT_NE(pictures["Noto Sans CJK JP"], pictures["Noto Sans CJK TC"]);
}

TEST_F(RootTest, LocaleChangesRebuildAndReachTheSocketService) {
    start();
    // start() was the first build. Both changes come before the event loop runs, so they share the
    // second one, which passes on the later language.
    scope->locale().setLocale(AppLocale::ja());
    scope->locale().setLocale(AppLocale::ko());
    EXPECT_EQ(root->buildCount(), 1) << "rebuilds wait for the event loop";
    settle();
    EXPECT_EQ(root->buildCount(), 2) << "one rebuild for both notifications";
    EXPECT_EQ(socket->setLocaleCalls.back(), AppLocale::ko());
    // The recorder hands the call on to the real service, so the service's own state can be
    // checked too.
    EXPECT_EQ(socket->announcementLocale(), AppLocale::ko());

    // The same value again still rebuilds and is passed on again.
    const size_t calls = socket->setLocaleCalls.size();
    // The provider announces a change even when the value stays the same, hence the third build
    // and one more call.
    scope->locale().setLocale(AppLocale::ko());
    settle();
    EXPECT_EQ(root->buildCount(), 3);
    EXPECT_EQ(socket->setLocaleCalls.size(), calls + 1);
    EXPECT_EQ(socket->setLocaleCalls.back(), AppLocale::ko());
    EXPECT_EQ(root->frame()->pageStack()->depth(), 1) << "the home page is built once";
    // The home reads its texts from the catalogue of the new language.
    auto* title = root->home()->findChild<QLabel*>(QStringLiteral("app_bar_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("메뉴"));
    // The title label found above is used again after this rebuild. That works because the home
    // page is kept and only its texts change.
    scope->locale().setLocale(AppLocale::zhHant());
    settle();
    EXPECT_EQ(title->text(), QStringLiteral("菜單"));
}

TEST_F(RootTest, ToolkitTextsFollowTheUiLanguage) {
    start();
    struct Case {
        AppLocale locale;
        const char* cancel;
    } cases[] = {
        {AppLocale::ja(), "キャンセル"},
        {AppLocale::ko(), "취소"},
        {AppLocale::zh(), "取消"},
        {AppLocale::zhHant(), "取消"},
        {AppLocale::en(), "Cancel"},
    };
    // The lookup uses the context of Qt's own button texts. With no translation installed it
    // returns the source text "Cancel", so English, placed last, also shows that the previous
    // language's texts are gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.toString().toStdString());
        scope->locale().setLocale(c.locale);
        settle();
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
    }
}

TEST_F(RootTest, CustomerOnlyTerminalNeverCreatesAPrintingService) {
    start();
    window->show();
    // Notifications and a language change are the two things that set the root and the scope to
    // work; neither may ask for the printing slot, since asking creates the service.
    for (int i = 0; i < 5; ++i)
        socket->notify();
    scope->locale().setLocale(AppLocale::zh());
    settle();
    EXPECT_FALSE(scope->hasPrinting());
}

TEST_F(RootTest, LanguageMenuOfTheHomeSetsTheLocale) {
    start();
    auto* button = root->home()->findChild<QToolButton*>(QStringLiteral("language_menu_button"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    const QList<QAction*> actions = button->menu()->actions();
    ASSERT_EQ(actions.size(), 5);
    // The entries are English, Simplified Chinese, Traditional Chinese, Japanese and Korean, so
    // index 2 is zh-Hant and 3 is ja. The provider changes at once, but the connection service
    // hears of it only after settle().
    actions[2]->trigger();
    EXPECT_EQ(scope->locale().locale(), AppLocale::zhHant());
    actions[3]->trigger();
    EXPECT_EQ(scope->locale().locale(), AppLocale::ja());
    settle();
    EXPECT_EQ(socket->setLocaleCalls.back(), AppLocale::ja());
    QStringList names;
    // Read while the interface is in Japanese: each language is listed under its own name,
    // whatever language is set.
    for (const QAction* action : actions)
        names.append(action->text());
    EXPECT_EQ(names, (QStringList{QStringLiteral("English"), QStringLiteral("简体中文"),
                                  QStringLiteral("繁體中文"), QStringLiteral("日本語"),
                                  QStringLiteral("한국어")}));
}

} // namespace
