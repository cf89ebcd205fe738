/*
 * Pins down what a page stack promises the screens on it: who receives a result, at what moment,
 * and what becomes of the page. Pages are pushed with callbacks and ended by pop, popFrom,
 * replaceRoot or plain deletion, and what the callbacks recorded is compared with the expected
 * values and order. In a pop the page first leaves the stack, then the signals go out, then the
 * callback runs, and the page is deleted later. Tests that check this deletion therefore watch
 * pages through QPointer and call flushDeletes() first.
 */
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/page_stack.h"

#include "ui_fixture.h"

#include <QLabel>
#include <QVBoxLayout>

namespace talvorin::ui::test {
namespace {

// A page with a widget two levels down, as screens have.
struct Page {
    // There is no destructor, so a Page has to be pushed: the stack then takes care of deleting
    // the page, and `deep` goes with it as its grandchild.
    QWidget* page = new QWidget;
    QWidget* deep = nullptr;
    Page() {
        auto* box = new QWidget(page);
        deep = new QLabel(QStringLiteral("deep"), box);
    }
};

class PageStackTest : public FrameTest {};

TEST_F(PageStackTest, PopReportsTheResultOnceAfterThePageLeftTheStack) {
    Page root;
    Page detail;
    stack().push(root.page);
    // A QPointer turns null when its widget is destroyed, so it can still be asked about the page
    // after the deletion, which a raw pointer cannot.
    QPointer<QWidget> detailPage = detail.page;

    struct Seen {
        QVariant result;
        int depth = -1;
        QWidget* top = nullptr;
        bool pageAlive = false;
        bool pageVisible = true;
    };
    QList<Seen> calls;
    stack().push(detail.page, [&](const QVariant& result) {
        // The state is recorded inside the callback because the promise is about that moment;
        // after pop() has returned, a callback run too early would look the same.
        calls.append({result, stack().depth(), stack().top(), !detailPage.isNull(),
                      detailPage && detailPage->isVisible()});
    });
    ASSERT_EQ(stack().top(), detail.page);

    EXPECT_TRUE(stack().pop(QStringLiteral("saved")));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].result.toString(), QStringLiteral("saved"));
    EXPECT_EQ(calls[0].depth, 1) << "the callback ran before the page was removed";
    EXPECT_EQ(calls[0].top, root.page);
    EXPECT_TRUE(calls[0].pageAlive) << "the page must outlive its callback";
    EXPECT_FALSE(calls[0].pageVisible);
    EXPECT_TRUE(root.page->isVisible());

    flushDeletes();
    EXPECT_TRUE(detailPage.isNull()) << "a popped page is deleted later";
    // Only the root is left by now, so this pop is refused and the first callback must not run a
    // second time.
    EXPECT_FALSE(stack().pop(QStringLiteral("again")));
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(PageStackTest, NestedPagesReportToTheirOwnCallbacks) {
    stack().push(new QWidget);
    QStringList log;
    stack().push(new QWidget, [&](const QVariant& r) { log << "A:" + r.toString(); });
    stack().push(new QWidget, [&](const QVariant& r) {
        log << "B:" + r.toString();
        // A callback may push at once; the stack is consistent by then.
        stack().push(new QWidget, [&](const QVariant& c) { log << "C:" + c.toString(); });
    });
    ASSERT_EQ(stack().depth(), 3);

    stack().pop(QStringLiteral("b"));
    // Popping B brings the depth from 3 to 2, and its callback pushes C before pop() returns,
    // which makes it 3 again. The next two pops therefore end C and then A.
    EXPECT_EQ(stack().depth(), 3);
    stack().pop(QStringLiteral("c"));
    stack().pop(QStringLiteral("a"));
    EXPECT_EQ(log, QStringList({"B:b", "C:c", "A:a"}));
    EXPECT_EQ(stack().depth(), 1);
}

TEST_F(PageStackTest, TheRootIsNeverPopped) {
    EXPECT_FALSE(stack().pop()) << "an empty stack has nothing to pop";
    int calls = 0;
    QWidget* root = new QWidget;
    // A root may have a callback too, but refused pops must not run it; the root has to really end
    // for that, as in replaceRoot.
    stack().push(root, [&](const QVariant&) { ++calls; });
    int changes = 0;
    // Connected after the push, so the signal for the push itself is not counted.
    QObject::connect(&stack(), &PageStack::changed, [&] { ++changes; });

    EXPECT_FALSE(stack().pop(QStringLiteral("x")));
    EXPECT_FALSE(stack().popPage(root));
    stack().popToRoot();
    EXPECT_EQ(stack().depth(), 1);
    EXPECT_EQ(stack().top(), root);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(changes, 0);
}

// popFrom takes any widget inside a page, here one two levels down, and pops only if the page
// holding it is on top. A late result is dropped and must not reach the callback of the page
// above.
TEST_F(PageStackTest, APageThatIsNoLongerOnTopCannotPopWhatCoversIt) {
    stack().push(new QWidget);
    Page lower;
    Page upper;
    ResultLog lowerLog;
    ResultLog upperLog;
    stack().push(lower.page, lowerLog.callback());
    stack().push(upper.page, upperLog.callback());

    // The lower page finishes late (say, a server answer) while another page
    // was pushed over it.
    EXPECT_FALSE(PageStack::popFrom(lower.deep, QStringLiteral("late")));
    EXPECT_EQ(stack().top(), upper.page);
    EXPECT_EQ(upperLog.calls(), 0);

    EXPECT_TRUE(PageStack::popFrom(upper.deep, QStringLiteral("done")));
    ASSERT_EQ(upperLog.calls(), 1);
    EXPECT_EQ(upperLog.results[0].toString(), QStringLiteral("done"));
    EXPECT_EQ(stack().top(), lower.page);
}

TEST_F(PageStackTest, ReplaceRootEndsEveryOldPageWithANullResult) {
    QStringList order;
    QList<QPointer<QWidget>> old;
    for (const char* name : {"root", "a", "b"}) {
        auto* page = new QWidget;
        old.append(page);
        // `name` is captured by value because the loop variable is gone when the callback runs;
        // the literal it points to lives on.
        stack().push(page, [&order, name](const QVariant& r) {
            order << QString::fromLatin1(name) + (r.isNull() ? ":null" : ":value");
        });
    }
    auto* fresh = new QWidget;
    stack().replaceRoot(fresh);

    // Pages end from the top down, so a page's callback runs before that of the page beneath it,
    // and the old root's runs last.
    EXPECT_EQ(order, QStringList({"b:null", "a:null", "root:null"}));
    EXPECT_EQ(stack().depth(), 1);
    EXPECT_EQ(stack().root(), fresh);
    EXPECT_TRUE(fresh->isVisible());
    flushDeletes();
    for (const auto& page : old)
        EXPECT_TRUE(page.isNull());
}

TEST_F(PageStackTest, APageDeletedBySomeoneElseLeavesTheStack) {
    QWidget* root = new QWidget;
    stack().push(root);
    QWidget* middle = new QWidget;
    QWidget* top = new QWidget;
    ResultLog middleLog;
    ResultLog topLog;
    stack().push(middle, middleLog.callback());
    stack().push(top, topLog.callback());

    // A plain delete of a covered page, not a pop. Its callback must have run with a null result
    // by the time delete returns, so whoever waits for an answer gets one, and the other pages
    // keep their order.
    delete middle;
    ASSERT_EQ(middleLog.calls(), 1);
    EXPECT_TRUE(middleLog.results[0].isNull());
    EXPECT_EQ(stack().pages(), QList<QWidget*>({root, top}));

    delete top;
    EXPECT_EQ(topLog.calls(), 1);
    EXPECT_EQ(stack().top(), root);
    EXPECT_TRUE(root->isVisible()) << "the page beneath is shown again";
}

// When the stack itself goes, nobody is called back, unlike when a single page is deleted: what
// the callbacks captured may be gone by then.
TEST(PageStackLifetime, DestroyingTheStackDropsPendingCallbacks) {
    int calls = 0;
    auto* stack = new PageStack;
    stack->push(new QWidget);
    stack->push(new QWidget, [&](const QVariant&) { ++calls; });
    delete stack; // the pages go with it; their destroyed() must not reach it
    EXPECT_EQ(calls, 0);
}

TEST_F(PageStackTest, ChangedIsEmittedBeforeTheResultCallback) {
    stack().push(new QWidget);
    QStringList order;
    QObject::connect(&stack(), &PageStack::changed, [&] { order << "changed"; });
    QObject::connect(&stack(), &PageStack::depthChanged,
                     [&](int d) { order << QString::number(d); });
    stack().push(new QWidget, [&](const QVariant&) { order << "result"; });
    stack().pop();
    // The push gives "changed" and "2", the pop "changed" and "1", and only then "result", so
    // listeners are up to date before the callback acts.
    EXPECT_EQ(order, QStringList({"changed", "2", "changed", "1", "result"}));
}

TEST_F(PageStackTest, WidgetsFindTheirStack) {
    Page root;
    stack().push(root.page);
    EXPECT_EQ(PageStack::of(root.deep), &stack());
    EXPECT_EQ(PageStack::of(root.page), &stack());
    EXPECT_EQ(stack().pageOf(root.deep), root.page);

    // Content of a sheet is not inside a page, yet reaches the window's stack.
    auto* content = new QWidget;
    auto* inSheet = new QLabel(content);
    BottomSheet::open(root.deep, content, {});
    EXPECT_EQ(PageStack::of(inSheet), &stack());
    EXPECT_EQ(stack().pageOf(inSheet), nullptr);

    // A stack nested in a page (a tab of a workbench) is the nearer one.
    auto* inner = new PageStack(root.page);
    auto* innerPage = new QWidget;
    auto* innerChild = new QLabel(innerPage);
    inner->push(innerPage);
    EXPECT_EQ(PageStack::of(innerChild), inner);

    QWidget stray;
    EXPECT_EQ(PageStack::of(&stray), nullptr);
}

} // namespace
} // namespace talvorin::ui::test
