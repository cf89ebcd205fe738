#include "platform/ui/document_palette.h"

namespace talvorin::ui {

QColor documentColor(pdf::Ink ink) {
    using pdf::Ink;
    switch (ink) {
    case Ink::White: return QColor(0xFFFFFFFF);
    case Ink::Black: return QColor(0xFF000000);
    case Ink::Navy: return QColor(0xFF0D47A1);
    case Ink::Blue: return QColor(0xFF1565C0);
    case Ink::Grey100: return QColor(0xFFF5F5F5);
    case Ink::Grey200: return QColor(0xFFEEEEEE);
    case Ink::Grey300: return QColor(0xFFE0E0E0);
    case Ink::Grey400: return QColor(0xFFBDBDBD);
    case Ink::Grey500: return QColor(0xFF9E9E9E);
    case Ink::Grey600: return QColor(0xFF757575);
    case Ink::Grey700: return QColor(0xFF616161);
    case Ink::Grey800: return QColor(0xFF424242);
    case Ink::Grey900: return QColor(0xFF212121);
    case Ink::BlueGrey: return QColor(0xFF37474F);
    case Ink::PriceRed: return QColor(0xFFC62828);
    case Ink::DeepOrange: return QColor(0xFFE65100);
    case Ink::RulesFill: return QColor(0xFFFFF3E0);
    case Ink::RulesBorder: return QColor(0xFFFFB74D);
    case Ink::AppetizerFill: return QColor(0xFFFFF9E6);
    case Ink::AppetizerBorder: return QColor(0xFFFFE082);
    case Ink::AppetizerBadge: return QColor(0xFFF57F17);
    case Ink::DishesFill: return QColor(0xFFFFF3E0);
    case Ink::DishesBorder: return QColor(0xFFFFCC80);
    case Ink::DishesBadge: return QColor(0xFFE65100);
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
    case Ink::OtherFill: return QColor(0xFFF5F5F5);
    case Ink::OtherBorder: return QColor(0xFFE0E0E0);
    case Ink::OtherBadge: return QColor(0xFF616161);
    }
    return QColor(0xFF000000);
}

} // namespace talvorin::ui
