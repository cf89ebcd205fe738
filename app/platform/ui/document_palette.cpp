/*
 * Turns a colour name used by the printed documents into a concrete QColor through one switch.
 * Names that match a shade of the app's palette read it from Palette, so a change there also
 * changes the documents; the others carry their own hex value here. The result depends on the
 * argument alone, and no state is kept between calls.
 */
#include "platform/ui/document_palette.h"

#include "platform/ui/palette.h"

namespace talvorin::ui {

// The shades the app's palette has are taken from it; the rest are the light
// card colours of the buffet menu and the price red, used only in documents.
QColor documentColor(pdf::Ink ink) {
    using pdf::Ink;
    // There is no default label, so a compiler that warns about unhandled enum values can point to
    // an ink that has no colour yet.
    switch (ink) {
    case Ink::White: return QColor(Palette::white);
    case Ink::Black: return QColor(Palette::black);
    case Ink::Navy: return QColor(Palette::blue900);
    case Ink::Blue: return QColor(Palette::blue800);
    case Ink::Grey100: return QColor(Palette::grey100);
    case Ink::Grey200: return QColor(Palette::grey200);
    case Ink::Grey300: return QColor(Palette::grey300);
    case Ink::Grey400: return QColor(Palette::grey400);
    case Ink::Grey500: return QColor(Palette::grey);
    case Ink::Grey600: return QColor(Palette::grey600);
    case Ink::Grey700: return QColor(Palette::grey700);
    case Ink::Grey800: return QColor(Palette::grey800);
    case Ink::Grey900: return QColor(Palette::grey900);
    case Ink::BlueGrey: return QColor(Palette::blueGrey800);
    // Hex values are laid out as 0xAARRGGBB. QColor's QRgb constructor ignores the alpha byte and
    // makes the colour opaque, so changing the leading FF would not make a colour translucent.
    case Ink::PriceRed: return QColor(0xFFC62828);
    case Ink::DeepOrange: return QColor(Palette::orange900);
    case Ink::RulesFill: return QColor(Palette::orange50);
    case Ink::RulesBorder: return QColor(Palette::orange300);
    case Ink::AppetizerFill: return QColor(0xFFFFF9E6);
    case Ink::AppetizerBorder: return QColor(0xFFFFE082);
    case Ink::AppetizerBadge: return QColor(0xFFF57F17);
    case Ink::DishesFill: return QColor(Palette::orange50);
    case Ink::DishesBorder: return QColor(0xFFFFCC80);
    case Ink::DishesBadge: return QColor(Palette::orange900);
    case Ink::DessertsFill: return QColor(0xFFFCE4EC);
    case Ink::DessertsBorder: return QColor(0xFFF48FB1);
    case Ink::DessertsBadge: return QColor(0xFFC2185B);
    case Ink::SoftDrinksFill: return QColor(0xFFE1F5FE);
    case Ink::SoftDrinksBorder: return QColor(0xFF81D4FA);
    case Ink::SoftDrinksBadge: return QColor(0xFF0288D1);
    case Ink::AlcoholFill: return QColor(0xFFEDE7F6);
    case Ink::AlcoholBorder: return QColor(0xFFB39DDB);
    case Ink::AlcoholBadge: return QColor(0xFF512DA8);
    case Ink::BottlesFill: return QColor(0xFFE8EAF6);
    case Ink::BottlesBorder: return QColor(0xFF9FA8DA);
    case Ink::BottlesBadge: return QColor(0xFF283593);
    case Ink::OtherFill: return QColor(Palette::grey100);
    case Ink::OtherBorder: return QColor(Palette::grey300);
    case Ink::OtherBadge: return QColor(Palette::grey700);
    }
    // A value that matches no case falls through to black, so the function still returns a valid
    // colour.
    return QColor(Palette::black);
}

} // namespace talvorin::ui
