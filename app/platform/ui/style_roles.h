#pragma once

#include <QString>

class QAbstractButton;
class QFrame;
class QPushButton;
class QToolButton;
class QWidget;

namespace talvorin::ui {

/// Material button variants. A QPushButton without a variant looks elevated.
enum class ButtonVariant { Elevated, Filled, Tonal, Outlined, Text };
/// Colour of a button: the primary colour, red for destructive actions, green
/// for confirmations.
enum class ButtonTone { Primary, Error, Success };
enum class CardVariant { Elevated, Filled, Outlined };

/// The dynamic properties the application style sheet keys on, and helpers
/// that set them (and re-polish, so a change after the widget was shown
/// takes effect at once).
///
///   QPushButton[variant="filled|tonal|outlined|text"] [tone="error|success"]
///   QAbstractButton[chip="true"]          a filter or choice chip (checkable)
///   QFrame[card="elevated|filled|outlined"]
///   QLabel[textStyle="title|subtitle|caption"]
///   QToolButton[menuIndicator="none"]     a menu button without the arrow
struct StyleRoles {
    static constexpr const char* variantProperty = "variant";
    static constexpr const char* toneProperty = "tone";
    static constexpr const char* chipProperty = "chip";
    static constexpr const char* cardProperty = "card";
    static constexpr const char* textStyleProperty = "textStyle";
    static constexpr const char* menuIndicatorProperty = "menuIndicator";

    static void setButton(QAbstractButton* button, ButtonVariant variant,
                          ButtonTone tone = ButtonTone::Primary);
    static QPushButton* makeButton(const QString& text, ButtonVariant variant,
                                   ButtonTone tone = ButtonTone::Primary,
                                   QWidget* parent = nullptr);
    /// Makes `button` a checkable chip.
    static void setChip(QAbstractButton* button);
    static void setCard(QFrame* frame, CardVariant variant = CardVariant::Elevated);
    /// "title", "subtitle" or "caption".
    static void setTextStyle(QWidget* label, const QString& style);
    /// A tool button with a menu that draws no menu arrow (an app bar's
    /// language globe).
    static void hideMenuIndicator(QToolButton* button);

    static QString variantName(ButtonVariant variant);
    static QString toneName(ButtonTone tone);

    /// Re-applies the style sheet after a dynamic property changed.
    static void repolish(QWidget* widget);
};

} // namespace talvorin::ui
