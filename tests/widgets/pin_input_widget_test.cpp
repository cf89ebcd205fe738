/*
 * Types into a row of eight one-digit boxes through real key events and watches where the focus
 * goes and which PINs are handed on. The fixture's callback appends each completed PIN to a list,
 * so its size tells how often a PIN was handed on. Keys go to the box that has the focus at that
 * moment, so the tests depend on the window being shown and active first.
 */
#include "support/drawn_image.h"
#include "widgets/pin_input_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using talvorin::PinInputWidget;

namespace {

class PinInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        pin = std::make_unique<PinInputWidget>(8, [this](const QString& p) { completed.append(p); });
        pin->resize(400, 60);
        pin->show();
        // QApplication::focusWidget() is null while no window of the program has the focus, and
        // type() needs a widget to send its keys to.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pin.get()));
        pin->activateWindow();
        QApplication::setActiveWindow(pin.get());
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    /// Types like a person: each key goes to whichever box has the focus.
    void type(const QString& text) {
        // The focus is looked up again for each character, because a digit moves it: with "12" the
        // 1 goes to the first box and the 2 to the second.
        for (const QChar c : text)
            QTest::keyClicks(focused(), QString(c));
    }

    std::unique_ptr<PinInputWidget> pin;
    QStringList completed;
};

TEST_F(PinInputTest, EightDigitsStepBoxByBoxAndCompleteOnceAfterTheLast) {
    EXPECT_EQ(focused(), pin->box(0)) << "the first box takes the focus";
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(focused(), pin->box(i));
        type(QString::number(i + 1));
    }
    // Comparing the whole list also rules out a second completion.
    EXPECT_EQ(completed, QStringList{QStringLiteral("12345678")});
    EXPECT_NE(focused(), pin->box(7)) << "the last box gives up the focus";
    if (qEnvironmentVariableIsSet("TALVORIN_SHOTS")) {
        EXPECT_TRUE(talvorin::test::saveShot(*pin, qEnvironmentVariable("TALVORIN_SHOTS") +
                                             QStringLiteral("/pin_input.png")));
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pin->box(i)->echoMode(), QLineEdit::Password);
}

TEST_F(PinInputTest, OnlyDigitsEnterABox) {
    type(QStringLiteral("a-.x "));
    EXPECT_EQ(pin->box(0)->text(), QString());
    EXPECT_EQ(focused(), pin->box(0));
    // The letter is refused and leaves the focus in place, so the 7 still lands in the first box.
    type(QStringLiteral("b7"));
    EXPECT_EQ(pin->digits().at(0), QStringLiteral("7"));
}

TEST_F(PinInputTest, AShortPinIsNeverHandedOnAndAChangeOfTheFullRowCompletesAgain) {
    pin->box(7)->setFocus();
    type(QStringLiteral("5"));
    EXPECT_TRUE(completed.isEmpty()) << "seven boxes are still empty";
    EXPECT_EQ(focused(), pin->box(0)) << "the focus goes to the first empty box";
    // These digits fill boxes 0 to 6 in front of the 5 already in box 7, which gives 12345675.
    // Completion therefore depends on the row being full, not on the last box being typed into.
    type(QStringLiteral("1234567"));
    ASSERT_EQ(completed, QStringList{QStringLiteral("12345675")})
        << "the digit that fills the last empty box completes the PIN";
    pin->box(7)->setFocus();
    // Puts the cursor before the old digit with nothing selected, so the replacement cannot come
    // from typing over a selection.
    pin->box(7)->home(false);
    type(QStringLiteral("6"));
    EXPECT_EQ(pin->box(7)->text(), QStringLiteral("6")) << "the typed digit replaces the old one";
    EXPECT_EQ(completed.last(), QStringLiteral("12345676"));
    EXPECT_EQ(completed.size(), 2);
}

TEST_F(PinInputTest, ALockedFieldTakesNoNewPin) {
    type(QStringLiteral("12345678"));
    ASSERT_EQ(completed.size(), 1);
    pin->setLocked(true);
    pin->box(7)->setFocus();
    pin->box(7)->end(false);
    type(QStringLiteral("9"));
    // Sent straight to a box in the middle, since the lock has to hold for deleting as well as for
    // typing.
    QTest::keyClick(pin->box(3), Qt::Key_Backspace);
    EXPECT_EQ(pin->digits().join(QString()), QStringLiteral("12345678"));
    EXPECT_EQ(completed.size(), 1) << "nothing is handed on while a login is pending";
    pin->setLocked(false);
    pin->clear();
    type(QStringLiteral("87654321"));
    EXPECT_EQ(completed.last(), QStringLiteral("87654321"));
}

TEST_F(PinInputTest, BackspaceRules) {
    type(QStringLiteral("12"));
    ASSERT_EQ(focused(), pin->box(2));
    QTest::keyClick(focused(), Qt::Key_Backspace);
    EXPECT_EQ(focused(), pin->box(1)) << "back from the empty third box";
    EXPECT_EQ(pin->digits().at(1), QStringLiteral("2")) << "the previous box keeps its digit";
    QTest::keyClick(focused(), Qt::Key_Backspace);
    EXPECT_EQ(pin->digits().at(1), QString()) << "a second Backspace deletes it";
    EXPECT_EQ(focused(), pin->box(1)) << "deleting keeps the focus in the box";
    pin->box(0)->setFocus();
    // Empties only this box, unlike clear() of the whole widget, so that Backspace meets an empty
    // first box.
    pin->box(0)->clear();
    QTest::keyClick(focused(), Qt::Key_Backspace);
    EXPECT_EQ(focused(), pin->box(0)) << "nothing before the first box";
}

TEST_F(PinInputTest, ClearEmptiesEveryBoxAndFocusesTheFirst) {
    type(QStringLiteral("987"));
    pin->clear();
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(pin->box(i)->text().isEmpty());
        EXPECT_TRUE(pin->digits().at(i).isEmpty());
    }
    EXPECT_EQ(focused(), pin->box(0));
}

} // namespace
