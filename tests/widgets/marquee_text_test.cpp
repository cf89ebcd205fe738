/*
 * Runs real marquee widgets on the event loop and waits for their phases. A text that fits its box
 * stays idle at offset 0, while a longer one goes round a cycle of four phases. Two further tests
 * change the text after the first measurement and destroy the widget in the middle of a scroll.
 */
#include "widgets/marquee_text.h"

#include <QTest>

#include <gtest/gtest.h>

using talvorin::MarqueeText;
using Phase = MarqueeText::Phase;

namespace {

// Short durations: the test follows the order of the phases, not the clock.
std::unique_ptr<MarqueeText> marquee(const QString& text, int width) {
    QFont f;
    // A size in pixels keeps the text width independent of the screen's DPI, and with it which
    // texts overflow.
    f.setPixelSize(15);
    f.setBold(true);
    auto m = std::make_unique<MarqueeText>(text, f, Qt::white, 60, 20);
    m->setFixedWidth(width);
    m->show();
    return m;
}

TEST(MarqueeTextTest, ATextThatFitsNeverMoves) {
    auto m = marquee(QStringLiteral("#101 Ramen"), 400);
    QTest::qWait(150);
    EXPECT_EQ(m->phase(), Phase::Idle);
    EXPECT_EQ(m->offset(), 0);
    EXPECT_EQ(m->maxExtent(), 0);
}

TEST(MarqueeTextTest, ALongTextScrollsToItsEndAndBackAgainAndAgain) {
    auto m = marquee(QStringLiteral("#205 特製濃厚豚骨ラーメン 味玉・チャーシュー増し Extra Large Bowl"), 120);
    std::vector<Phase> seen;
    QObject::connect(m.get(), &MarqueeText::phaseChanged, [&seen](Phase p) { seen.push_back(p); });
    // Nine phases are two full cycles and the start of a third. The first one recorded has to be
    // PauseAtStart, so it must be announced after the connect above, not already inside show().
    ASSERT_TRUE(QTest::qWaitFor([&seen] { return seen.size() >= 9; }, 5000));
    const std::vector<Phase> cycle{Phase::PauseAtStart, Phase::ScrollingToEnd, Phase::PauseAtEnd,
                                   Phase::ScrollingBack};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(seen[i], cycle[i % 4]) << "phase " << i;
    EXPECT_GT(m->maxExtent(), 100);
    // At the end pause the text stands at its measured end.
    ASSERT_TRUE(QTest::qWaitFor([&m] { return m->phase() == Phase::PauseAtEnd; }, 5000));
    EXPECT_DOUBLE_EQ(m->offset(), m->maxExtent());
    ASSERT_TRUE(QTest::qWaitFor([&m] { return m->phase() == Phase::PauseAtStart; }, 5000));
    EXPECT_DOUBLE_EQ(m->offset(), 0);
}

TEST(MarqueeTextTest, TheOverflowIsMeasuredOnce) {
    auto m = marquee(QStringLiteral("short"), 200);
    QTest::qWait(50);
    // The wait before this lets the short text be measured first, so the longer text arrives too
    // late to start a scroll.
    m->setText(QStringLiteral("a much much longer text that overflows its box by far, after a language switch"));
    QTest::qWait(150);
    EXPECT_EQ(m->phase(), Phase::Idle);
}

TEST(MarqueeTextTest, ClosingDuringAScrollEndsTheLoop) {
    auto m = marquee(QStringLiteral("a long dish name that has to scroll to be read in full"), 60);
    ASSERT_TRUE(QTest::qWaitFor([&m] { return m->phase() == Phase::ScrollingToEnd; }, 5000));
    m.reset();
    // Gives a timer or animation left over from the destroyed widget time to fire.
    QTest::qWait(100);
}

} // namespace
