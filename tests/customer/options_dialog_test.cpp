// The options dialog as a guest meets it on the kiosk: sized for its
// choices, the chosen one plain to see, touch targets large enough.
#include "customer_screen_fixture.h"
#include "platform/ui/theme.h"

#include <QAbstractButton>

namespace talvorin {
namespace {

using test::dish;

// Opens the options dialog of one dish at a wide and a narrow window width, checking how the chips
// are laid out and then how the chosen one is marked. The mark is judged from what the chip shows:
// its colour from a grabbed picture, its tick from the button's icon. The dialog is cancelled
// after each width, so the next one has to open on the default choices again.
class OptionsDialogOnTheKiosk : public test::CustomerScreenTest {};

TEST_F(OptionsDialogOnTheKiosk, FitsItsChoicesAndShowsTheChosenOneFilledAndTicked) {
    using test::choice;
    using test::option;
    MenuItem ramen = dish("12", 900);
    ramen.options = QList<MenuOption>{
        option("spice", {choice("mild"), choice("medium"), choice("hot", 50), choice("extra hot")}),
        option("size", {choice("S"), choice("M", 50), choice("L", 100)})};
    bindTable("3");
    start();
    setMenu({ramen});
    const QColor primary = ui::Theme::current().colors().primary;
    // Whether a chip is filled in the primary colour, read from its picture.
    const auto filled = [&](const char* name) {
        auto* chip = find<QAbstractButton>(QString::fromLatin1(name));
        const QImage picture = chip->grab().toImage();
        // One pixel near the left edge, at half height, stands for the fill. The three channel
        // differences are added and must stay below 30: off by 9 in each gives 27 and passes, off
        // by 10 gives 30 and does not.
        const QColor fill = picture.pixelColor(7, picture.height() / 2);
        return std::abs(fill.red() - primary.red()) + std::abs(fill.green() - primary.green()) +
                   std::abs(fill.blue() - primary.blue()) <
               30;
    };
    const auto ticked = [&](const char* name) {
        return !find<QAbstractButton>(QString::fromLatin1(name))->icon().isNull();
    };

    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        frame->resize(width, 720);
        settle();
        click(card("12"));
        ui::Dialog* options = dialog("options_dialog");
        ASSERT_TRUE(options);
        auto* surface = options->findChild<QWidget*>(QStringLiteral("ui_dialog_surface"));
        const QStringList spice = {"mild", "medium", "hot", "extra hot"};
        int row = -1;
        for (const QString& id : spice) {
            auto* chip = find<QAbstractButton>(QStringLiteral("option_chip_spice_") + id);
            ASSERT_NE(chip, nullptr);
            EXPECT_GE(chip->height(), 44) << id.toStdString();
            EXPECT_GE(chip->width(), 44) << id.toStdString();
            // A chip's position is relative to its own parent, so it is mapped to the surface
            // before asking whether it lies inside.
            EXPECT_TRUE(surface->rect().contains(
                QRect(chip->mapTo(surface, QPoint(0, 0)), chip->size())))
                << id.toStdString();
            if (row < 0)
                row = chip->y();
            // The narrow width may wrap the chips, so there only their size and containment count.
            if (width == 1280) {
                EXPECT_EQ(chip->y(), row) << "the four choices fit one row: " << id.toStdString();
            }
        }
        shoot(QStringLiteral("options_dialog_%1").arg(width));

        EXPECT_TRUE(filled("option_chip_spice_mild") && ticked("option_chip_spice_mild"));
        EXPECT_FALSE(filled("option_chip_spice_hot") || ticked("option_chip_spice_hot"));
        click("option_chip_spice_hot");
        EXPECT_TRUE(filled("option_chip_spice_hot") && ticked("option_chip_spice_hot"));
        EXPECT_FALSE(filled("option_chip_spice_mild") || ticked("option_chip_spice_mild"));
        EXPECT_TRUE(filled("option_chip_size_S")) << "each option keeps its own choice";
        // Leaving without confirming must drop "hot": the next round expects "mild" to be marked
        // on opening.
        click("options_cancel");
    }
}

} // namespace
} // namespace talvorin
