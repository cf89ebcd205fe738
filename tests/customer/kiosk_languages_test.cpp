// The guest's path in English, Japanese and Traditional Chinese at the widths
// a kiosk runs at: the menu, the options dialog, the cart and the
// reservation dialog, each drawn in the language's own face with every
// button label whole. The pictures are kept for review.
#include "customer_screen_fixture.h"
#include "platform/ui/typography.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>

namespace talvorin {
namespace {

using test::choice;
using test::dish;
using test::Json;
using test::option;

// Walks one live screen through each language and width in turn instead of starting a new one for
// every combination. Each round must therefore leave the screen as it found it, and the interface
// language must be put back at the end.
class KioskInThreeLanguages : public test::CustomerScreenTest {
protected:
    void TearDown() override {
        // The interface language is set through a free function and is not part of this fixture,
        // so it would outlast the test. Putting English back keeps later tests in the same process
        // from measuring labels in another face.
        ui::setInterfaceLanguage(QStringLiteral("en"));
        CustomerScreenTest::TearDown();
    }

    // The face is the font family the cards must really be drawn in. The code is used only to name
    // the pictures.
    struct Language {
        AppLocale locale;
        const char* code;
        const char* face;
    };
    static constexpr int kWidths[] = {1280, 480};

    // Two settings have to change together: the scope's locale and the interface language for the
    // fonts. The script code goes along so that Traditional Chinese gets the TC face. The wide
    // window is 1280 by 720, the narrow one 480 by 800.
    void use(const Language& language, int width) {
        scope->locale().setLocale(language.locale);
        ui::setInterfaceLanguage(language.locale.languageCode, language.locale.scriptCode);
        frame->resize(width, width == 480 ? 800 : 720);
        settle();
    }
    static QList<Language> languages() {
        return {{AppLocale::en(), "en", "Noto Sans CJK SC"},
                {AppLocale::ja(), "ja", "Noto Sans CJK JP"},
                {AppLocale::zhHant(), "zh_hant", "Noto Sans CJK TC"}};
    }
    /// Every visible button with a label inside `area` is at least as wide
    /// as its label needs and lies wholly inside `area`.
    void expectWholeButtons(QWidget* area, const QString& what) {
        // A fatal check inside a helper ends the helper alone. The test that called it carries on,
        // with the failure recorded.
        ASSERT_NE(area, nullptr) << what.toStdString();
        int checked = 0;
        for (QPushButton* b : area->findChildren<QPushButton*>()) {
            // Visibility is asked relative to the area, so a button hidden inside it is skipped.
            // Buttons without text have no label that could be cut.
            if (!b->isVisibleTo(area) || b->text().isEmpty())
                continue;
            ++checked;
            const std::string label = what.toStdString() + ": " + b->text().toStdString();
            // The size hint is the width the button asks for with its present text and font.
            // Anything narrower would cut the label.
            EXPECT_GE(b->width(), b->sizeHint().width()) << label;
            // The button's corner is mapped into the area's coordinates first, because its own
            // position is relative to its direct parent.
            EXPECT_TRUE(area->rect().contains(QRect(b->mapTo(area, QPoint(0, 0)), b->size())))
                << label;
        }
        // Without this count the helper would pass on an area where it found no labelled button at
        // all.
        EXPECT_GT(checked, 0) << what.toStdString();
    }
    // Two option groups, some choices with an extra price, give the options dialog longer labels
    // to fit in.
    static MenuItem ramen() {
        MenuItem m = dish("12", 900);
        m.options = QList<MenuOption>{
            option("spice", {choice("mild"), choice("medium"), choice("hot", 50)}),
            option("size", {choice("S"), choice("M", 50), choice("L", 100)})};
        return m;
    }
    // Open from 00:00 to 24:00 on all seven days, so no tap or reservation in these tests depends
    // on the time of day.
    static Json openStore() {
        Json hours = Json::object();
        for (const char* day :
             {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
            hours[day] = Json::array({Json{{"open", "00:00"}, {"close", "24:00"}}});
        return Json{{"isOpen", true}, {"timezone", "Asia/Tokyo"}, {"allWorkHours", hours}};
    }
};

TEST_F(KioskInThreeLanguages, MenuOptionsAndCartOfABoundTable) {
    // The Japanese family stands for the whole set. Without these fonts Qt would substitute
    // another face and the family check below would fail for a reason that has nothing to do with
    // the screen.
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK JP")))
        GTEST_SKIP() << "the Noto CJK faces are not installed";
    bindTable("3");
    start();
    setStoreStatus(openStore());
    setMenu({ramen(), dish("101", 880), dish("102", 1200), dish("103", 650)});
    for (const Language& language : languages()) {
        for (const int width : kWidths) {
            const QString shot = QStringLiteral("%1_%2").arg(QString::fromLatin1(language.code)).arg(width);
            SCOPED_TRACE(shot.toStdString());
            use(language, width);
            // QFontInfo reports the font really in use, while QFont would merely repeat the family
            // that was asked for.
            EXPECT_EQ(QFontInfo(card("101")->font()).family(), QString::fromLatin1(language.face));
            shoot(QStringLiteral("menu_") + shot);

            click(card("12"));
            ui::Dialog* options = dialog("options_dialog");
            ASSERT_TRUE(options);
            expectWholeButtons(options->findChild<QWidget*>(QStringLiteral("ui_dialog_surface")), QStringLiteral("options dialog"));
            shoot(QStringLiteral("options_") + shot);
            // Confirms the preselected choices. With the plain dish tapped next, the cart sheet
            // has two different dishes to show.
            click("options_confirm");
            click(card("101"));

            click("cart_bar_view_cart");
            ASSERT_TRUE(overlayOpen("cart_sheet"));
            QWidget* confirm = find("cart_sheet_confirm");
            ASSERT_TRUE(confirm && confirm->isVisible());
            // Being visible is not enough: at 480 pixels a button could be laid out beyond the
            // frame's edge, so its whole rectangle is compared with the frame.
            EXPECT_TRUE(frame->rect().contains(
                QRect(confirm->mapTo(frame.get(), QPoint(0, 0)), confirm->size())))
                << "the confirm button is on the screen";
            shoot(QStringLiteral("cart_") + shot);
            // Back to an empty cart: every row's bin.
            while (QWidget* bin = shown("cart_row_delete"))
                click(bin);
            // The bins have emptied the cart by now. Without that, the next of the six rounds
            // would start with old rows and its pictures would show a longer cart each time.
            click("cart_sheet_close");
        }
    }
}

// No table is bound, so tapping a dish leads to the reservation dialog before anything reaches the
// cart.
TEST_F(KioskInThreeLanguages, TheReservationDialogOfAnUnboundKiosk) {
    start();
    setStoreStatus(openStore());
    setMenu({dish("101", 880)});
    for (const Language& language : languages()) {
        for (const int width : kWidths) {
            const QString shot = QStringLiteral("%1_%2").arg(QString::fromLatin1(language.code)).arg(width);
            SCOPED_TRACE(shot.toStdString());
            use(language, width);
            click(card("101"));
            ui::Dialog* reservation = dialog("pre_order_dialog");
            ASSERT_TRUE(reservation);
            // The seats turn the buttons into their longest labels.
            auto* seats = find<QLineEdit>("pre_order_seats");
            // Stops the test here, because the next line would otherwise write through a null
            // pointer.
            ASSERT_NE(seats, nullptr);
            seats->setText(QStringLiteral("3"));
            settle();
            expectWholeButtons(reservation->findChild<QWidget*>(QStringLiteral("ui_dialog_surface")), QStringLiteral("reservation dialog"));
            shoot(QStringLiteral("reservation_") + shot);
            // Cancelling leaves the kiosk without a reservation, so the tap in the next round
            // opens the dialog again.
            click("pre_order_cancel");
        }
    }
}

} // namespace
} // namespace talvorin
