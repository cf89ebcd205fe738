/*
 * Exercises the bottom sheet: how it reports its result, what dismisses it, how it blocks the page
 * beneath and how large it gets. Most tests open a sheet over a Chooser, act on it with simulated
 * input and read the ResultLog that served as its callback. The recurring rule is one report per
 * sheet, holding either the value given to close() or a null QVariant for a dismissal. Closed
 * sheets are deleted later, so tests that check for leftovers call flushDeletes() first.
 */
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/dialog.h"

#include "ui_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace talvorin::ui::test {
namespace {

// Sheet content with a "choose" button that closes the sheet with a value.
struct Chooser {
    QWidget* content = new QWidget;
    QPushButton* choose = nullptr;
    explicit Chooser(int rows = 1) {
        auto* column = new QVBoxLayout(content);
        for (int i = 0; i < rows; ++i)
            column->addWidget(new QLabel(QStringLiteral("row %1").arg(i)));
        choose = new QPushButton(QStringLiteral("Choose"));
        column->addWidget(choose);
        // Captures the button pointer and not `this`, so the connection does not depend on the
        // Chooser struct staying alive. The sheet is looked up from the button at click time, as
        // it does not exist yet when the content is built.
        QObject::connect(choose, &QPushButton::clicked, choose, [button = choose] {
            BottomSheet::of(button)->close(QStringLiteral("chosen"));
        });
    }
};

class BottomSheetTest : public FrameTest {};

TEST_F(BottomSheetTest, ClosingWithAResultReportsItOnceAfterTheSheetIsGone) {
    Chooser chooser;
    QPointer<QWidget> content = chooser.content;
    bool sheetVisibleAtCallback = true;
    bool contentAliveAtCallback = false;
    ResultLog log;
    // Declared ahead of open() because the callback captures it by reference and reads it when the
    // sheet closes, by which time it has been assigned.
    BottomSheet* sheet = nullptr;
    sheet = BottomSheet::open(frame.get(), chooser.content, [&](const QVariant& v) {
        log.results.append(v);
        sheetVisibleAtCallback = sheet->isVisible();
        contentAliveAtCallback = !content.isNull();
    });
    QPointer<BottomSheet> guard = sheet;
    ASSERT_TRUE(sheet->isOpen());

    QTest::mouseClick(chooser.choose, Qt::LeftButton);
    ASSERT_EQ(log.calls(), 1);
    EXPECT_EQ(log.results[0].toString(), QStringLiteral("chosen"));
    EXPECT_FALSE(sheetVisibleAtCallback);
    // The order a callback can count on: the sheet is already hidden, but its content still
    // exists, so values can be read from the fields.
    EXPECT_TRUE(contentAliveAtCallback);

    // The sheet is closed but not yet deleted, so these calls are still valid; they must not
    // produce a second report.
    sheet->close(QStringLiteral("twice"));
    sheet->dismiss();
    EXPECT_EQ(log.calls(), 1);
    flushDeletes();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(content.isNull());
}

TEST_F(BottomSheetTest, EveryDismissalReportsANullResultOnce) {
    struct Case {
        const char* name;
        std::function<void(BottomSheetTest&, BottomSheet*)> dismiss;
    };
    const Case cases[] = {
        {"tap on the dimmed window",
         [](BottomSheetTest&, BottomSheet* s) {
             // A point near the top left corner, far from the surface at the bottom, so it lands
             // on the dimmed part.
             QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(10, 10));
         }},
        {"Escape in the content",
         [](BottomSheetTest&, BottomSheet* s) {
             QTest::keyClick(s->content()->findChild<QPushButton*>(), Qt::Key_Escape);
         }},
        {"QWidget::close()", [](BottomSheetTest&, BottomSheet* s) { s->QWidget::close(); }},
        {"the window frame goes away", [](BottomSheetTest& t, BottomSheet*) { t.frame.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case that destroys the frame leaves none behind; building a new one here lets the
        // cases stand in any order.
        if (!frame)
            SetUp();
        Chooser chooser;
        ResultLog log;
        BottomSheet* sheet = BottomSheet::open(frame.get(), chooser.content, log.callback());
        c.dismiss(*this, sheet);
        ASSERT_EQ(log.calls(), 1);
        EXPECT_TRUE(log.results[0].isNull());
        flushDeletes();
        EXPECT_EQ(log.calls(), 1);
    }
}

TEST_F(BottomSheetTest, ATapOnTheSheetItselfDoesNotDismiss) {
    Chooser chooser;
    ResultLog log;
    BottomSheet* sheet = BottomSheet::open(frame.get(), chooser.content, log.callback());
    QWidget* surface = sheet->surfaceFrame();
    // Sent to the sheet widget itself at a point within the surface, so the sheet must judge by
    // position whether the tap was outside.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, surface->geometry().topLeft() + QPoint(30, 5));
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_EQ(log.calls(), 0);
    sheet->close();
}

TEST_F(BottomSheetTest, ANonDismissibleSheetIgnoresScrimAndEscape) {
    Chooser chooser;
    ResultLog log;
    BottomSheet::Options options;
    options.dismissible = false;
    BottomSheet* sheet = BottomSheet::open(frame.get(), chooser.content, log.callback(), options);
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet->isOpen());
    // Only the user's ways of dismissing are switched off; the content can still close the sheet
    // with a value.
    QTest::mouseClick(chooser.choose, Qt::LeftButton);
    ASSERT_EQ(log.calls(), 1);
    EXPECT_EQ(log.results[0].toString(), QStringLiteral("chosen"));
}

TEST_F(BottomSheetTest, ThePageBeneathTakesNoInputWhileTheSheetIsOpen) {
    auto* page = new QWidget;
    auto* pageButton = new QPushButton(QStringLiteral("Pay"), page);
    stack().push(page);
    int clicks = 0;
    QObject::connect(pageButton, &QPushButton::clicked, [&] { ++clicks; });

    Chooser chooser;
    BottomSheet* sheet = BottomSheet::open(pageButton, chooser.content, {});
    // QTest delivers events straight to the given widget, so lying under the overlay would not
    // stop them: the sheet has to block input to the page actively.
    QTest::mouseClick(pageButton, Qt::LeftButton);
    QTest::keyClick(pageButton, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);

    sheet->close();
    QTest::mouseClick(pageButton, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(BottomSheetTest, TheSheetSitsAtTheBottomCentredAndCapped) {
    ModalOverlay::setAnimationsEnabled(true);
    Chooser small;
    BottomSheet* sheet = BottomSheet::open(frame.get(), small.content, {});
    // Geometry is read after the slide has finished, since the surface is still moving until then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isAnimating(); }, 2000));
    QRect g = sheet->surfaceFrame()->geometry();
    EXPECT_EQ(g.bottom(), frame->rect().bottom());
    // The width cap; the frame is wider than this, so the sheet is centred instead of filling it.
    EXPECT_EQ(g.width(), 640);
    EXPECT_EQ(g.center().x(), frame->rect().center().x());
    EXPECT_LT(g.height(), 300);
    sheet->close();

    Chooser tall(60);
    sheet = BottomSheet::open(frame.get(), tall.content, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isAnimating(); }, 2000));
    g = sheet->surfaceFrame()->geometry();
    // The default height cap for a window 600 high: 600 * 9 / 16 is 337 in integer division.
    EXPECT_EQ(g.height(), 600 * 9 / 16) << "taller content scrolls inside the sheet";
    EXPECT_EQ(g.bottom(), frame->rect().bottom());

    frame->resize(500, 400);
    g = sheet->surfaceFrame()->geometry();
    EXPECT_EQ(g.width(), 500);
    // QRect::bottom() is top + height - 1, hence 399 in a window 400 high. At 500 wide the window
    // is below the 640 cap, so the sheet spans it.
    EXPECT_EQ(g.bottom(), 399);
}

TEST_F(BottomSheetTest, AShareOfTheHeightCapsTheSheetOverFullHeight) {
    ModalOverlay::setAnimationsEnabled(true);
    struct Case {
        double fraction;
        bool fullHeight;
        // Heights for a window 600 high. A share of 0.85 gives 510 with or without fullHeight, 0
        // sets no share so fullHeight takes the whole 600, and 2.0 is held to the window's 600.
        int height;
    } cases[] = {{0.85, false, 510}, {0.85, true, 510}, {0, true, 600}, {2.0, false, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        // Sixty rows need more height than the largest case allows, so the cap decides the result
        // and not the content.
        Chooser tall(60);
        BottomSheet::Options options;
        options.maxHeightFraction = c.fraction;
        options.fullHeight = c.fullHeight;
        BottomSheet* sheet = BottomSheet::open(frame.get(), tall.content, {}, options);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isAnimating(); }, 2000));
        EXPECT_EQ(sheet->surfaceFrame()->geometry().height(), c.height);
        sheet->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(BottomSheetTest, ADialogOverASheetIsDismissedAlone) {
    Chooser chooser;
    ResultLog sheetLog;
    BottomSheet* sheet = BottomSheet::open(frame.get(), chooser.content, sheetLog.callback());
    std::optional<bool> answer;
    Dialog* dialog =
        Dialog::confirm(chooser.choose, QStringLiteral("Unbind?"), QString(), QStringLiteral("Yes"),
                        QStringLiteral("No"), [&](bool yes) { answer = yes; });
    // Listed from the bottom up: the sheet opened first, the dialog above it.
    EXPECT_EQ(ModalOverlay::openOverlays(frame.get()), QList<ModalOverlay*>({sheet, dialog}));

    // The sheet beneath is blocked while the dialog is up.
    QTest::mouseClick(chooser.choose, Qt::LeftButton);
    EXPECT_EQ(sheetLog.calls(), 0);

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(answer, false);
    // One Escape closes the topmost overlay alone; the sheet stays and takes clicks again.
    EXPECT_TRUE(sheet->isOpen());
    QTest::mouseClick(chooser.choose, Qt::LeftButton);
    EXPECT_EQ(sheetLog.calls(), 1);
}

// With no widget there is no window to open on. The callback runs before open() returns, and the
// content, which no sheet will own, is deleted at once, so a caller must not touch it afterwards.
TEST(BottomSheetWithoutWindow, ANullWidgetOpensNothingAndAnswersAtOnce) {
    ResultLog log;
    QPointer<QWidget> content = new QWidget;
    EXPECT_EQ(BottomSheet::open(nullptr, content, log.callback()), nullptr);
    ASSERT_EQ(log.calls(), 1);
    EXPECT_TRUE(log.results[0].isNull());
    EXPECT_TRUE(content.isNull());
}

} // namespace
} // namespace talvorin::ui::test
