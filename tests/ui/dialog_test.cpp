/*
 * Covers dialogs from opening to their one result, then the date and time pickers built on them. A
 * test opens a dialog over the fixture's frame, finds buttons by object name, simulates input and
 * checks what the callback received. Generic dialogs report a QVariant, confirm() a bool and the
 * pickers an optional value; a dismissal comes out as null, false or empty respectively. Layout
 * tests let events run between a change and its check, because widgets are arranged from the event
 * loop.
 */
#include "platform/ui/date_picker_dialog.h"
#include "platform/ui/dialog.h"
#include "platform/ui/time_picker_dialog.h"

#include "ui_fixture.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <functional>
#include <optional>

namespace talvorin::ui::test {
namespace {

// Adds a two-button dialog and a lookup by object name to the frame fixture; the time picker test
// uses it too.
class DialogTest : public FrameTest {
protected:
    // Opens a dialog whose two actions report "keep" and "delete". The object names are what
    // button() searches for, so they must match the names used in the cases.
    Dialog* openChoice(ResultLog& log) {
        DialogAction keep{QStringLiteral("Keep"), QStringLiteral("keep")};
        keep.objectName = QStringLiteral("keep_button");
        DialogAction drop{QStringLiteral("Delete"), QStringLiteral("delete"), ButtonVariant::Filled,
                          ButtonTone::Error};
        drop.objectName = QStringLiteral("delete_button");
        return Dialog::open(frame.get(), QStringLiteral("Delete order #A12?"),
                            new QLabel(QStringLiteral("This cannot be undone.")), {keep, drop},
                            log.callback());
    }
    // Searches the whole widget tree under the dialog and gives null when no button has that name.
    static QPushButton* button(Dialog* d, const char* name) {
        return d->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

TEST_F(DialogTest, EveryWayOfClosingGivesOneResult) {
    struct Case {
        const char* name;
        // Takes the fixture as well as the dialog, since one case closes the dialog by destroying
        // the fixture's frame.
        std::function<void(DialogTest&, Dialog*)> close;
        QVariant expected;
    };
    const Case cases[] = {
        {"the delete button",
         [](DialogTest&, Dialog* d) {
             QTest::mouseClick(button(d, "delete_button"), Qt::LeftButton);
         },
         QStringLiteral("delete")},
        {"the keep button",
         [](DialogTest&, Dialog* d) {
             QTest::mouseClick(button(d, "keep_button"), Qt::LeftButton);
         },
         QStringLiteral("keep")},
        {"Escape on a button",
         [](DialogTest&, Dialog* d) { QTest::keyClick(button(d, "keep_button"), Qt::Key_Escape); },
         QVariant()},
        {"a tap outside",
         [](DialogTest&, Dialog* d) { QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5)); },
         QVariant()},
        {"close() by the caller", [](DialogTest&, Dialog* d) { d->close(QStringLiteral("code")); },
         QStringLiteral("code")},
        {"the window frame is destroyed", [](DialogTest& t, Dialog*) { t.frame.reset(); },
         QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case leaves no frame, so one is built whenever it is missing and the order of
        // the cases does not matter.
        if (!frame)
            SetUp();
        ResultLog log;
        Dialog* dialog = openChoice(log);
        ASSERT_TRUE(dialog->isOpen());
        c.close(*this, dialog);
        ASSERT_EQ(log.calls(), 1);
        EXPECT_EQ(log.results[0], c.expected);
        // A late Escape and the deferred deletion are both chances for a second report. With the
        // frame gone there is nothing left to send them to.
        if (frame) {
            QTest::keyClick(frame.get(), Qt::Key_Escape);
            flushDeletes();
        }
        EXPECT_EQ(log.calls(), 1);
    }
}

TEST_F(DialogTest, ConfirmAnswersTrueOnlyForItsConfirmButton) {
    struct Case {
        const char* name;
        std::function<void(Dialog*)> act;
        bool expected;
    };
    const Case cases[] = {
        {"confirm",
         [](Dialog* d) { QTest::mouseClick(button(d, "dialog_ok_button"), Qt::LeftButton); }, true},
        {"cancel",
         [](Dialog* d) { QTest::mouseClick(button(d, "dialog_cancel_button"), Qt::LeftButton); },
         false},
        {"Escape", [](Dialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, false},
        {"tap outside", [](Dialog* d) { QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3)); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A list and not a single bool, so that a second answer would show up as an extra element.
        QList<bool> answers;
        Dialog* d = Dialog::confirm(
            frame.get(), QStringLiteral("确认解除桌号绑定？"),
            QStringLiteral("解除后该平板将不再自动绑定 5 号桌。"), QStringLiteral("解除绑定"),
            QStringLiteral("Cancel"), [&](bool yes) { answers.append(yes); },
            Dialog::ConfirmStyle::Destructive);
        // The destructive style marks the confirm button through a dynamic property, which can be
        // read without knowing the button's class.
        EXPECT_EQ(button(d, "dialog_ok_button")->property("tone").toString(),
                  QStringLiteral("error"));
        c.act(d);
        EXPECT_EQ(answers, QList<bool>({c.expected}));
    }
}

TEST_F(DialogTest, AlertCallsBackOnceHoweverItCloses) {
    int closed = 0;
    // alert() takes a callback without arguments, so the test can count closings but not tell how
    // they came about.
    Dialog* d = Dialog::alert(frame.get(), QStringLiteral("Printer"), QStringLiteral("Paper out"),
                              QStringLiteral("OK"), [&] { ++closed; });
    QTest::mouseClick(button(d, "dialog_ok_button"), Qt::LeftButton);
    EXPECT_EQ(closed, 1);

    Dialog::alert(frame.get(), QStringLiteral("Printer"), QStringLiteral("Paper out"),
                  QStringLiteral("OK"), [&] { ++closed; });
    // Destroying the window counts as closing too: the second alert brings the count from 1 to 2.
    frame.reset();
    EXPECT_EQ(closed, 2);
}

TEST_F(DialogTest, AnActionCanKeepTheDialogOpenUntilTheInputIsValid) {
    auto* phone = new QLineEdit;
    DialogAction save{QStringLiteral("Save"), QStringLiteral("saved")};
    save.objectName = QStringLiteral("save_button");
    // Returning false vetoes the close: the dialog stays open and reports nothing. The lambda
    // reads the field through a raw pointer, which holds because the field lives in the same
    // dialog as the button.
    save.onTriggered = [phone] { return !phone->text().trimmed().isEmpty(); };
    ResultLog log;
    Dialog* d = Dialog::open(frame.get(), QStringLiteral("Phone"), phone, {save}, log.callback());

    QTest::mouseClick(button(d, "save_button"), Qt::LeftButton);
    EXPECT_TRUE(d->isOpen());
    EXPECT_EQ(log.calls(), 0);
    phone->setText(QStringLiteral("090-1234-5678"));
    QTest::mouseClick(button(d, "save_button"), Qt::LeftButton);
    ASSERT_EQ(log.calls(), 1);
    EXPECT_EQ(log.results[0].toString(), QStringLiteral("saved"));
}

TEST_F(DialogTest, AProgressDialogClosesOnlyWhenTheCallerSays) {
    DialogOptions options;
    options.dismissible = false;
    ResultLog log;
    // Neither content nor actions: a title alone is allowed, and with dismissible off the user has
    // no way to close it.
    Dialog* progress = Dialog::open(frame.get(), QStringLiteral("Generating PDF..."), nullptr, {},
                                    log.callback(), options);
    QTest::keyClick(progress, Qt::Key_Escape);
    QTest::mouseClick(progress, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(progress->isOpen());
    progress->close();
    // close() without a value still reports, so a caller that waits on the callback is released.
    EXPECT_EQ(log.calls(), 1);
}

TEST_F(DialogTest, FocusMovesIntoTheDialogAndBackAfterwards) {
    frame->activateWindow();
    // QWidget::hasFocus() is true only in the active window, so without this wait the focus checks
    // below could not succeed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    auto* page = new QWidget;
    auto* search = new QLineEdit(page);
    stack().push(page);
    search->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }, 1000));

    auto* name = new QLineEdit;
    // Opened from the search field and not from the frame: a widget inside the window is enough to
    // find where the dialog belongs.
    Dialog* d = Dialog::open(search, QStringLiteral("Name"), name,
                             {DialogAction{QStringLiteral("OK"), true}});
    // Checked without waiting, so the focus has to move before open() returns.
    EXPECT_TRUE(name->hasFocus()) << "the first field of the dialog takes the focus";

    // Focus pushed outside by the program is taken back.
    search->setFocus();
    // Unlike the first move, taking the focus back may need the event loop, so up to a second is
    // allowed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, 1000));

    d->close(true);
    // The widget that had the focus before the dialog opened gets it back as part of close(),
    // again without a wait.
    EXPECT_TRUE(search->hasFocus());
}

// The host's window: a plain widget that the frame fills, and that may refuse
// to close (say, while an editor holds unsaved work).
class HostWindow : public QWidget {
public:
    // Starts out refusing; the test clears it to let the next close() through.
    bool refuseClose = true;

protected:
    // Ignoring the event makes QWidget::close() return false and leaves the window shown, which is
    // the refusal the dialog must be able to tell from a real close.
    void closeEvent(QCloseEvent* event) override {
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
};

/// Every action button of `d` is as wide as its label needs and lies inside
/// the dialog's surface; the names of those that are not.
QStringList clippedActions(Dialog* d) {
    QStringList clipped;
    auto* surface = d->findChild<QWidget*>(QStringLiteral("ui_dialog_surface"));
    for (QPushButton* b : d->actionButtons()) {
        // Hidden buttons have no meaningful place in the layout, so they are passed over.
        if (!b->isVisible())
            continue;
        // The buttons may sit in nested containers, so their position is translated to the
        // surface's coordinates before comparing.
        const QRect inSurface(b->mapTo(surface, QPoint(0, 0)), b->size());
        // Narrower than its size hint means the label is cut; outside the surface means the button
        // itself is. Labels are returned, not a bool, so a failure names the buttons.
        if (b->width() < b->sizeHint().width() || !surface->rect().contains(inSurface))
            clipped.append(b->text());
    }
    return clipped;
}

TEST_F(DialogTest, ActionsStandSideBySideWhileTheyFitAndStackOtherwise) {
    const QStringList shortLabels = {QStringLiteral("Cancel"), QStringLiteral("OK")};
    const QStringList longLabels = {QStringLiteral("Cancel"), QStringLiteral("Reserve Table Only"),
                                    QStringLiteral("Select Dishes & Order")};
    const QStringList japanese = {QStringLiteral("キャンセル"), QStringLiteral("席のみ予約"),
                                  QStringLiteral("料理を選んで注文")};
    // The same three long labels appear at 1280 and at 480 pixels: side by side in the first,
    // stacked in the second. Window width thus decides, not the number of buttons. The Japanese
    // labels repeat the narrow case with a different script.
    const struct {
        const char* name;
        int windowWidth;
        QStringList labels;
        bool stacked;
    } cases[] = {
        {"two short labels, wide window", 800, shortLabels, false},
        {"two short labels, narrow window", 360, shortLabels, false},
        {"three long labels, wide window", 1280, longLabels, false},
        {"three long labels, 480 px", 480, longLabels, true},
        {"three Japanese labels, 480 px", 480, japanese, true},
        {"three long labels, 360 px", 360, longLabels, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->resize(c.windowWidth, 720);
        QList<DialogAction> actions;
        // Each label doubles as the action's result, which this test does not look at.
        for (const QString& label : c.labels)
            actions.append(DialogAction(label, label, ButtonVariant::Filled));
        DialogOptions options;
        // Limits the dialog, so the 1280 pixel window does not give the buttons more than 640 to
        // share.
        options.maxWidth = 640;
        Dialog* d = Dialog::open(frame.get(), QStringLiteral("Reservation"),
                                 new QLabel(QStringLiteral("Guests")), actions, {}, options);
        // Lets pending layout work run; before that the buttons have no final size or position.
        QCoreApplication::processEvents();
        EXPECT_EQ(d->actionsStacked(), c.stacked);
        EXPECT_EQ(clippedActions(d), QStringList());
        if (c.stacked) {
            // The confirming action on top, every action across the width.
            const QList<QPushButton*> buttons = d->actionButtons();
            // Actions are given with the confirming one last; stacking turns the order round, so
            // the last has the smaller y.
            EXPECT_LT(buttons.last()->y(), buttons.first()->y());
            EXPECT_EQ(buttons.first()->width(), buttons.last()->width());
            // Stacked buttons must stay tall enough to tap.
            EXPECT_GE(buttons.first()->height(), 44);
        }
        d->close();
        // Removes the closed dialog before the next case resizes the frame.
        flushDeletes();
    }
}

TEST_F(DialogTest, ALabelThatGrowsWhileOpenStillShowsWhole) {
    frame->resize(480, 720);
    Dialog* d = Dialog::open(
        frame.get(), QStringLiteral("Reservation"), new QLabel(QStringLiteral("Guests")),
        {DialogAction(QStringLiteral("Cancel")), DialogAction(QStringLiteral("Confirm"), true)});
    QCoreApplication::processEvents();
    ASSERT_FALSE(d->actionsStacked());
    // Taken while the two short labels stand in one row, as the measure for the growth checked
    // below.
    const int heightBefore = d->findChild<QWidget*>(QStringLiteral("ui_dialog_surface"))->height();

    d->actionButtons().last()->setText(QStringLiteral("Select Dishes & Order for Every Guest of the Table"));
    // A single round may not do: a new label triggers a layout, and switching to a stack and
    // resizing the dialog can each post further events.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(d->actionsStacked());
    EXPECT_EQ(clippedActions(d), QStringList());
    EXPECT_GT(d->findChild<QWidget*>(QStringLiteral("ui_dialog_surface"))->height(), heightBefore)
        << "the dialog grew for the stacked buttons";
}

// A dialog on a frame that fills a host window must follow the host's fate. A refused close and a
// mere hide leave it open; an accepted close dismisses it with a null result.
TEST_F(DialogTest, ClosingTheWindowDismissesButARefusedCloseDoesNot) {
    auto window = std::make_unique<HostWindow>();
    window->resize(640, 480);
    MainWindowFrame* filled = MainWindowFrame::fill(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    ResultLog log;
    // Opened from the page stack, two levels below the window whose closing is at stake.
    Dialog::open(filled->pageStack(), QStringLiteral("Unsaved"), nullptr,
                 {DialogAction(QStringLiteral("OK"), 1)}, log.callback());
    // The host ignores the close event, so close() returns false; events are then processed to
    // catch a dismissal that would come late.
    EXPECT_FALSE(window->close());
    QCoreApplication::processEvents();
    window->hide(); // hiding is not closing
    window->show();
    EXPECT_EQ(log.calls(), 0);

    window->refuseClose = false;
    EXPECT_TRUE(window->close());
    ASSERT_EQ(log.calls(), 1);
    EXPECT_TRUE(log.results[0].isNull());
    // The dialog has already reported when the window closed, so destroying the window must not
    // report again.
    window.reset();
    EXPECT_EQ(log.calls(), 1);
}

// A plain QWidget as the window, with no frame or page stack. There is no fixture here, so the
// theme is applied by hand, and the window is never shown: the report has to come from its
// destruction alone.
TEST(DialogOnABareWindow, DestroyingTheWindowReportsANullResult) {
    Theme().apply(*qApp);
    auto window = std::make_unique<QWidget>();
    window->resize(400, 300);
    auto* button = new QPushButton(window.get());
    ResultLog log;
    Dialog* d = Dialog::open(button, QStringLiteral("Hello"), nullptr,
                             {DialogAction{QStringLiteral("OK"), 1}}, log.callback());
    // The dialog attaches to the button's window and not to the button, which is why deleting the
    // window takes it down.
    EXPECT_EQ(d->parentWidget(), window.get());
    window.reset();
    ASSERT_EQ(log.calls(), 1);
    EXPECT_TRUE(log.results[0].isNull());
}

// ---- Date picker -----------------------------------------------------------

class DatePickerTest : public FrameTest {
protected:
    // Day buttons carry their ISO date in the object name, such as date_picker_day_2025-04-18. The
    // result is null for a date outside the month on show.
    static QToolButton* day(Dialog* d, const QDate& date) {
        return d->findChild<QToolButton*>(
            QStringLiteral("date_picker_day_%1").arg(date.toString(Qt::ISODate)));
    }
    // open() returns the surrounding Dialog; the picker is its content widget. The cast gives null
    // if the content is something else.
    static DatePickerDialog* picker(Dialog* d) {
        return qobject_cast<DatePickerDialog*>(d->content());
    }
};

TEST_F(DatePickerTest, StartsOnTheInitialDateClampedIntoTheRange) {
    const QDate first(2025, 3, 10);
    const QDate last(2025, 9, 10);
    struct Case {
        const char* name;
        QDate initial;
        QDate expected;
    };
    const Case cases[] = {
        {"inside", QDate(2025, 4, 2), QDate(2025, 4, 2)},
        {"before the first day", QDate(2025, 1, 1), first},
        {"after the last day", QDate(2026, 1, 1), last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog* d = DatePickerDialog::open(frame.get(), c.initial, first, last, {});
        EXPECT_EQ(picker(d)->selectedDate(), c.expected);
        // The shown month is given as its first day and follows the clamped date: an initial 1
        // January 2025 becomes 10 March, so the month is 1 March 2025.
        EXPECT_EQ(picker(d)->shownMonth(), QDate(c.expected.year(), c.expected.month(), 1));
        d->close();
    }
}

TEST_F(DatePickerTest, DaysAndMonthsOutsideTheRangeCannotBePicked) {
    const QDate first(2025, 3, 10);
    const QDate last(2025, 4, 20);
    Dialog* d = DatePickerDialog::open(frame.get(), QDate(2025, 3, 15), first, last, {});
    auto* prev = d->findChild<QToolButton*>(QStringLiteral("date_picker_prev_month"));
    auto* next = d->findChild<QToolButton*>(QStringLiteral("date_picker_next_month"));
    // March holds the first allowed day, so there is no earlier month to go to, while April still
    // has days in range.
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(day(d, QDate(2025, 3, 9))->isEnabled());
    EXPECT_TRUE(day(d, QDate(2025, 3, 10))->isEnabled());

    QTest::mouseClick(next, Qt::LeftButton);
    // April holds the last allowed day, so one step forward is the end.
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(day(d, QDate(2025, 4, 20))->isEnabled());
    EXPECT_FALSE(day(d, QDate(2025, 4, 21))->isEnabled());
    EXPECT_EQ(day(d, QDate(2025, 3, 15)), nullptr) << "only the shown month's days are named";
    // Calls the method directly, past the disabled button: the range is kept by the picker itself
    // and not just by its buttons.
    picker(d)->showNextMonth();
    EXPECT_EQ(picker(d)->shownMonth(), QDate(2025, 4, 1));
}

TEST_F(DatePickerTest, OkGivesThePickedDayAndEveryOtherWayNothing) {
    // Two layers: the outer optional tells whether the callback ran, the inner one whether a day
    // was picked. An empty inner value is a cancel, an empty outer one a missing callback.
    std::optional<std::optional<QDate>> outcome;
    auto record = [&](std::optional<QDate> picked) { outcome = picked; };
    const QDate first(2025, 3, 1);
    const QDate last(2025, 12, 31);

    Dialog* d = DatePickerDialog::open(frame.get(), QDate(2025, 3, 7), first, last, record);
    // Starting from 7 March, one step forward shows April, whose buttons can then be found by
    // date.
    QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("date_picker_next_month")),
                      Qt::LeftButton);
    QTest::mouseClick(day(d, QDate(2025, 4, 18)), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("date_picker_ok")), Qt::LeftButton);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, std::optional<QDate>(QDate(2025, 4, 18)));

    // Cleared before each round, or the previous answer would pass for a new one.
    outcome.reset();
    d = DatePickerDialog::open(frame.get(), QDate(2025, 3, 7), first, last, record);
    // Picks a day before cancelling, to show that a selection counts for nothing without OK.
    QTest::mouseClick(day(d, QDate(2025, 3, 20)), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("date_picker_cancel")),
                      Qt::LeftButton);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->has_value());

    outcome.reset();
    d = DatePickerDialog::open(frame.get(), QDate(2025, 3, 7), first, last, record);
    QTest::keyClick(d, Qt::Key_Escape);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->has_value());
}

// ---- Time picker -----------------------------------------------------------

TEST_F(DialogTest, TimePickerGivesTheFieldsTimeOnOkAndNothingOtherwise) {
    // As with dates, the outer layer records that the callback ran and the inner one holds the
    // time, if there is one.
    std::optional<std::optional<QTime>> outcome;
    auto record = [&](std::optional<QTime> picked) { outcome = picked; };

    // Chosen so that one minute step crosses the hour, with seconds that have to disappear.
    Dialog* d = TimePickerDialog::open(frame.get(), QTime(18, 59, 33), record);
    auto* picker = qobject_cast<TimePickerDialog*>(d->content());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->selectedTime(), QTime(18, 59)) << "seconds are dropped";
    // The minute wraps from 59 to 00; the hour is left alone.
    QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("time_picker_minute_up")),
                      Qt::LeftButton);
    QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("time_picker_hour_down")),
                      Qt::LeftButton);
    EXPECT_EQ(picker->minuteField()->text(), QStringLiteral("00"));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("time_picker_ok")), Qt::LeftButton);
    ASSERT_TRUE(outcome.has_value());
    // From 18:59 the minute goes to 00 and the hour down to 17. Had the minute carried into the
    // hour, the result would be 18:00.
    EXPECT_EQ(*outcome, std::optional<QTime>(QTime(17, 0)));

    outcome.reset();
    d = TimePickerDialog::open(frame.get(), QTime(9, 5), record);
    // Losing the window counts as a cancel: the callback runs during the reset, with an empty
    // value.
    frame.reset();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->has_value());
}

} // namespace
} // namespace talvorin::ui::test
