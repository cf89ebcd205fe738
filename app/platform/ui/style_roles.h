#pragma once

#include <QString>

class QAbstractButton;
class QColor;
class QFont;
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

/// The named looks of the application style sheet for pieces that the
/// standard controls do not cover: a screen gives a widget a look (its
/// "look" property) and writes no style sheet of its own. Each look is one
/// block of rules in theme_style_sheet.cpp.
enum class Look {
    TagGrey,          ///< a word in a grey box beside a text (a table number)
    TagOrange,        ///< a word in an orange box (takeaway)
    TagOnAccent,      ///< a white tag with orange text on an amber or orange banner
    BadgeGrey,        ///< a status word, white on grey
    BadgeBlue,        ///< a status word, white on blue
    BadgeOrange,      ///< a status word, white on orange
    BadgeGreen,       ///< a status word, white on green
    BadgeRed,         ///< a status word, white on red
    BadgeBlueGrey,    ///< a status word, white on blue grey
    CounterOrange,    ///< a count in an outlined orange pill
    CounterBlue,      ///< a count in an outlined blue pill
    CounterGreen,     ///< a count in an outlined green pill
    ChipSuccess,      ///< a small green word on a pale green pill
    HaloAmber,        ///< a 48-pixel round pale amber ground behind an icon
    HaloOnAccent,     ///< a 36-pixel round light ground behind an icon on a banner
    BoxNote,          ///< a grey box with a hairline border (a guest's message)
    BoxSuccess,       ///< a green box with a green border (a confirmation)
    BoxInfo,          ///< a pale blue box (a hint)
    OutlineOnDark,    ///< a light outline on a dark sheet (a stepper)
    IconButtonOnDark, ///< a bare tool button on a dark sheet
    LinkGreen,        ///< a green text button with a tinted hover
    LinkOnAccent,     ///< an underlined white text button on a coloured banner
    PillOnAccent,     ///< a white pill button with orange text on a banner
    PickerRow,        ///< a white outlined row that opens a picker, its text at the left
    ListEntry,        ///< a text button of a list of choices, its text at the left
    CardButton,       ///< a push button drawn as an outlined card holding its own layout
    Disclosure,       ///< a bare small-caption tool button that shows or hides a section
    FieldOnDark,      ///< a text field on a dark sheet
    PinBox,           ///< one box of a PIN, its digit shown as a dot
    TabsOnAppBar,     ///< tabs in white on the app bar's colour
    IndentedRadio,    ///< a radio button indented under its heading
    StatusOpen,       ///< a bold green word on a pale green box with a green line (open now)
    StatusClosed,     ///< the same in red (closed now)
    RoundIconGreen,   ///< a 44-pixel round tool button on a pale green ground
    RoundIconGrey,    ///< the same on a pale grey ground
};

/// The dynamic properties the application style sheet keys on, and helpers
/// that set them (and re-polish, so a change after the widget was shown
/// takes effect at once).
///
///   QPushButton[variant="filled|tonal|outlined|text"] [tone="error|success"]
///   QAbstractButton[chip="true"]          a filter chip (checkable)
///   QPushButton[chip="choice"]            a choice chip: 44 px high, the
///                                         chosen one filled and ticked
///   QFrame[card="elevated|filled|outlined"]
///   QLabel[textStyle="title|subtitle|caption"]
///   QToolButton[menuIndicator="none"]     a menu button without the arrow
///   *[look="<name>"]                      a named look (see Look)
struct StyleRoles {
    static constexpr const char* variantProperty = "variant";
    static constexpr const char* toneProperty = "tone";
    static constexpr const char* chipProperty = "chip";
    static constexpr const char* cardProperty = "card";
    static constexpr const char* textStyleProperty = "textStyle";
    static constexpr const char* menuIndicatorProperty = "menuIndicator";
    static constexpr const char* lookProperty = "look";

    static void setButton(QAbstractButton* button, ButtonVariant variant,
                          ButtonTone tone = ButtonTone::Primary);
    static QPushButton* makeButton(const QString& text, ButtonVariant variant,
                                   ButtonTone tone = ButtonTone::Primary,
                                   QWidget* parent = nullptr);
    /// Makes `button` a checkable chip.
    static void setChip(QAbstractButton* button);
    /// Makes `button` a checkable choice chip, the one chosen of a group: a
    /// touch target of at least 44 px; while checked it is filled in the
    /// primary colour and led by a tick, so the choice reads without colour
    /// too.
    static void setChoiceChip(QAbstractButton* button);
    static void setCard(QFrame* frame, CardVariant variant = CardVariant::Elevated);
    /// "title", "subtitle" or "caption".
    static void setTextStyle(QWidget* label, const QString& style);
    /// A tool button with a menu that draws no menu arrow (an app bar's
    /// language globe).
    static void hideMenuIndicator(QToolButton* button);
    /// Gives `widget` the named look, in place of a text colour or text look
    /// given to it before.
    static void setLook(QWidget* widget, Look look);
    /// The text colour of `widget` (a label, or a line frame's line) in every
    /// state: a shade of the palette or a role of the scheme. It is given by
    /// a style sheet of the widget's own that the kit writes, because under
    /// the application style sheet a palette set after the widget was first
    /// polished is undone at its next polish (a move to another parent).
    static void setTextColor(QWidget* widget, const QColor& color);
    /// The text colour and font of `label` (size, weight, italics,
    /// strike-out), kept across polishes the same way; an invalid colour
    /// leaves the text colour as it is.
    static void setTextLook(QWidget* label, const QColor& color, const QFont& font);

    static QString variantName(ButtonVariant variant);
    static QString toneName(ButtonTone tone);
    /// The value of the "look" property for `look`.
    static QString lookName(Look look);

    /// Re-applies the style sheet after a dynamic property changed.
    static void repolish(QWidget* widget);
};

} // namespace talvorin::ui
