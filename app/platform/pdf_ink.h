#pragma once

namespace talvorin::pdf {

/// The colours of the printed documents, by name. Their values live with the
/// app's other colours (platform/ui/document_palette); documents name them
/// and never write a colour of their own.
enum class Ink {
    White,
    Black,
    Navy,        ///< headings and titles
    Blue,        ///< category bars, notice borders
    // The Material greys, light to dark.
    Grey100,
    Grey200,
    Grey300,
    Grey400,
    Grey500,
    Grey600,
    Grey700,
    Grey800,
    Grey900,
    BlueGrey,    ///< second names
    PriceRed,    ///< price badges
    DeepOrange,  ///< warnings and rules
    RulesFill,   ///< the buffet rules box
    RulesBorder,
    // The buffet cards by category: fill, border, id badge.
    AppetizerFill,
    AppetizerBorder,
    AppetizerBadge,
    DishesFill,
    DishesBorder,
    DishesBadge,
    DessertsFill,
    DessertsBorder,
    DessertsBadge,
    SoftDrinksFill,
    SoftDrinksBorder,
    SoftDrinksBadge,
    AlcoholFill,
    AlcoholBorder,
    AlcoholBadge,
    BottlesFill,
    BottlesBorder,
    BottlesBadge,
    OtherFill,
    OtherBorder,
    OtherBadge,
};

} // namespace talvorin::pdf
