/*
 * Drives the snack bar host of a shown window frame with real timers, mouse clicks and grabbed
 * images. A typical test calls show() on the frame's host and compares what the host reports, such
 * as isShowing() or the hidden signal, with what its label, button and geometry show. Successive
 * bars share that one host, so some tests show a second bar and check that neither the timer nor
 * the action of the first reaches it. Others look a host up from a nested widget, or check its
 * place in the window and above an open sheet.
 */
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/snack_bar_host.h"

#include "ui_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace talvorin::ui::test {
namespace {

/// Runs the event loop until a precise timer of `ms`, started now, has fired
/// (and the events it found waiting are handled): every timer due earlier
/// has had its turn, however slow the machine.
void waitPast(int ms) {
    // Declared before context and so destroyed after it: the timer's lambda, which writes to this
    // variable by reference, is gone before the variable is.
    bool fired = false;
    QObject context; // takes the timer along if the wait gives up
    QTimer::singleShot(ms, Qt::PreciseTimer, &context, [&] { fired = true; });
    // The 60 s are only a limit; the wait ends as soon as the timer has fired. A failed ASSERT
    // leaves this helper alone, and the calling test goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, 60000));
    QCoreApplication::processEvents();
}

class SnackBarHostTest : public FrameTest {
protected:
    SnackBarHost& host() { return *frame->snackBars(); }
    QPushButton* actionButton() {
        return host().findChild<QPushButton*>(QStringLiteral("snack_bar_action"));
    }
    QString shownText() {
        return host().findChild<QLabel*>(QStringLiteral("snack_bar_text"))->text();
    }
};

TEST_F(SnackBarHostTest, ANewBarReplacesTheVisibleOneAndItsTime) {
    QSignalSpy hidden(&host(), &SnackBarHost::hidden);
    host().show(QStringLiteral("first"), SnackKind::Error, 20);
    // Far longer than the test runs, so a bar that disappears here can only have been hidden by
    // the first bar's 20 ms.
    host().show(QStringLiteral("second"), SnackKind::Success, 60000);

    EXPECT_EQ(shownText(), QStringLiteral("second"));
    EXPECT_EQ(host().currentBackground(), SnackBarHost::colorFor(SnackKind::Success));
    // Past the first bar's time (twice over): its timer must not hide the
    // second bar.
    waitPast(40);
    EXPECT_TRUE(host().isShowing());
    EXPECT_TRUE(host().isVisible());
    // Being replaced does not count as being hidden: the signal stays silent for the first bar as
    // well.
    EXPECT_EQ(hidden.count(), 0);
}

TEST_F(SnackBarHostTest, ABarHidesItselfAfterItsDuration) {
    QSignalSpy hidden(&host(), &SnackBarHost::hidden);
    host().show(QStringLiteral("brief"), SnackKind::Info, 20);
    ASSERT_TRUE(host().isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host().isShowing(); }, 2000));
    EXPECT_FALSE(host().isVisible());
    EXPECT_EQ(hidden.count(), 1);
}

TEST_F(SnackBarHostTest, ABarWithoutDurationStaysUntilHidden) {
    // A duration of 0 means no time limit, not an immediate end.
    host().show(QStringLiteral("sticky"), SnackKind::Neutral, 0);
    waitPast(50);
    EXPECT_TRUE(host().isShowing());
    host().hideCurrent();
    EXPECT_FALSE(host().isVisible());
}

TEST_F(SnackBarHostTest, KindsAndColoursPaintTheBar) {
    struct Case {
        const char* name;
        // Without a value the case goes to the show() overload that takes a colour, and custom is
        // used instead.
        std::optional<SnackKind> kind;
        QColor custom;
        QRgb expected;
    };
    const Case cases[] = {
        {"error is red", SnackKind::Error, {}, 0xFFF44336},
        {"success is green", SnackKind::Success, {}, 0xFF4CAF50},
        {"info is teal", SnackKind::Info, {}, 0xFF009688},
        {"warning is orange", SnackKind::Warning, {}, 0xFFFF9800},
        {"neutral is dark grey", SnackKind::Neutral, {}, 0xFF323232},
        {"a colour of the caller's", std::nullopt, QColor(0x3F, 0x51, 0xB5), 0xFF3F51B5},
    };
    // The bars follow each other on the same host without being hidden, so each case also proves
    // that the colour of the one before is painted over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind)
            host().show(QStringLiteral("message"), *c.kind);
        else
            host().show(QStringLiteral("message"), c.custom);
        const QImage image = host().grab().toImage();
        ASSERT_FALSE(image.isNull());
        // Left edge, half-way down: the bar's own colour, no text there.
        EXPECT_EQ(QColor(image.pixel(4, image.height() / 2)).rgb(), c.expected);
    }
}

TEST_F(SnackBarHostTest, TheActionRunsOnceAndHidesTheBar) {
    int calls = 0;
    host().show(QStringLiteral("Order deleted"), SnackKind::Neutral, 60000, QStringLiteral("UNDO"),
                [&] { ++calls; });
    ASSERT_NE(actionButton(), nullptr);
    ASSERT_TRUE(actionButton()->isVisible());
    QTest::mouseClick(actionButton(), Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(host().isShowing());

    // The next bar without an action must not offer the old one.
    host().show(QStringLiteral("plain"));
    EXPECT_FALSE(actionButton()->isVisible());
    // click() works on an invisible button as long as it is enabled, so this would reach a handler
    // left over from the "UNDO" bar.
    actionButton()->click();
    EXPECT_EQ(calls, 1);
}

TEST_F(SnackBarHostTest, ABarOutlivesThePageThatShowedIt) {
    // Lies below the page under test, so that pop() has a page to go back to.
    stack().push(new QWidget);
    auto* page = new QWidget;
    auto* deep = new QLabel(new QWidget(page));
    stack().push(page);
    QPointer<QWidget> pageGuard = page;

    // The bar is asked for through a label two levels inside the page, yet it belongs to the
    // window's host and not to the page.
    SnackBarHost::of(deep)->show(QStringLiteral("Saved"), SnackKind::Success, 60000);
    stack().pop();
    // The page has to be destroyed by now, not just out of sight; pageGuard turns null only when
    // that has happened.
    flushDeletes();

    ASSERT_TRUE(pageGuard.isNull());
    EXPECT_TRUE(host().isShowing());
    EXPECT_TRUE(host().isVisible());
    EXPECT_EQ(shownText(), QStringLiteral("Saved"));
}

TEST_F(SnackBarHostTest, WidgetsFindTheWindowsHost) {
    auto* page = new QWidget;
    auto* deep = new QLabel(new QWidget(new QWidget(page)));
    stack().push(page);
    EXPECT_EQ(SnackBarHost::of(deep), &host());

    // A window without a frame gets one host, made on first use.
    QWidget bare;
    auto* a = new QLabel(&bare);
    auto* b = new QLabel(new QWidget(&bare));
    SnackBarHost* made = SnackBarHost::of(a);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentWidget(), &bare);
    // The second lookup starts from another branch of the same window and must find the host made
    // by the first, not add one.
    EXPECT_EQ(SnackBarHost::of(b), made);
    EXPECT_EQ(SnackBarHost::of(nullptr), nullptr);
}

TEST_F(SnackBarHostTest, FixedBarsSpanTheBottomAndFloatingOnesKeepAMargin) {
    host().show(QStringLiteral("fixed"));
    EXPECT_EQ(host().geometry().bottom(), frame->rect().bottom());
    EXPECT_EQ(host().width(), frame->width());

    SnackBar floating;
    floating.text = QStringLiteral("floating");
    floating.floating = true;
    host().show(floating);
    EXPECT_LT(host().geometry().bottom(), frame->rect().bottom());
    EXPECT_GT(host().x(), 0);

    // The bar is already visible, so the host has to follow the window's new size by itself.
    frame->resize(1000, 700);
    // QRect::bottom() is the last row inside the rectangle: 699 for a height of 700. With a margin
    // of 16 the bar ends at 683.
    EXPECT_EQ(host().geometry().bottom(), 700 - 1 - 16);
    EXPECT_EQ(host().x() + host().width() / 2, 500) << "floating bars are centred";
}

TEST_F(SnackBarHostTest, BarsStayOnTopAndUsableWhileASheetIsOpen) {
    ResultLog sheetLog;
    BottomSheet* sheet =
        BottomSheet::open(frame.get(), new QLabel(QStringLiteral("sheet")), sheetLog.callback());
    int actions = 0;
    host().show(QStringLiteral("Copied"), SnackKind::Neutral, 60000, QStringLiteral("VIEW"),
                [&] { ++actions; });
    // childAt() gives the topmost child at that point, which may be the host or its label or
    // button; a sheet lying above would be returned instead.
    QWidget* atBar = frame->childAt(host().geometry().center());
    EXPECT_TRUE(atBar == &host() || host().isAncestorOf(atBar)) << "the bar is above the sheet";

    QTest::mouseClick(actionButton(), Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(sheet->isOpen());
    // The click stays with the bar: the sheet neither closes nor reports a result.
    EXPECT_EQ(sheetLog.calls(), 0);
    sheet->close();
}

} // namespace
} // namespace talvorin::ui::test
