// The application style sheet, built from the colour scheme.
#include "platform/ui/theme.h"

#include "platform/ui/palette.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>

namespace talvorin::ui {

namespace {

// Gives the warning below a category of its own, so that logging rules can filter it by this name.
// The category function is local to this file because it sits in the unnamed namespace.
Q_LOGGING_CATEGORY(lcTheme, "talvorin.ui.theme")

// Tokens of the form @name@ are replaced by colours of the scheme or shades of
// the palette; @name/NN@ is the colour at NN per cent opacity, @name:AAA@ the
// colour with the alpha AAA of 0..255.
constexpr const char* kTemplate = R"QSS(
QMainWindow, QDialog, talvorin--ui--MainWindowFrame, talvorin--ui--PageStack { background: @surface@; }

/* ---- Text ---------------------------------------------------------------- */
QLabel[textStyle="title"] { font-size: 20px; font-weight: 600; }
QLabel[textStyle="subtitle"] { font-size: 16px; font-weight: 600; }
QLabel[textStyle="caption"] { font-size: 12px; color: @onSurfaceVariant@; }

/* ---- Buttons ------------------------------------------------------------- */
QPushButton {
    min-height: 40px; padding: 0px 24px; border-radius: 20px; border: none;
    font-weight: 600;
    background: @surfaceContainerLow@; color: @primary@;
    border-bottom: 1px solid @outlineVariant@;
}
QPushButton:hover { background: @surfaceContainerHigh@; }
QPushButton:pressed { background: @surfaceVariant@; }
QPushButton:focus { outline: none; }
QPushButton:disabled { background: @onSurface/12@; color: @onSurface/38@; border-bottom: none; }

QPushButton[variant="filled"] { background: @primary@; color: @onPrimary@; border: none; }
QPushButton[variant="filled"]:hover { background: @primary/88@; }
QPushButton[variant="filled"]:pressed { background: @primary/76@; }
QPushButton[variant="filled"][tone="error"] { background: @error@; color: @onError@; }
QPushButton[variant="filled"][tone="error"]:hover { background: @error/88@; }
QPushButton[variant="filled"][tone="success"] { background: @success@; color: @onSuccess@; }
QPushButton[variant="filled"][tone="success"]:hover { background: @success/88@; }

QPushButton[variant="tonal"] { background: @secondaryContainer@; color: @onSecondaryContainer@; border: none; }
QPushButton[variant="tonal"]:hover { background: @primaryContainer@; }
QPushButton[variant="tonal"][tone="error"] { background: @errorContainer@; color: @onErrorContainer@; }

QPushButton[variant="outlined"] { background: transparent; color: @primary@; border: 1px solid @outline@; }
QPushButton[variant="outlined"]:hover { background: @primary/8@; }
QPushButton[variant="outlined"]:pressed { background: @primary/12@; }
QPushButton[variant="outlined"][tone="error"] { color: @error@; border-color: @error@; }
QPushButton[variant="outlined"][tone="success"] { color: @success@; border-color: @success@; }

QPushButton[variant="text"] { background: transparent; color: @primary@; border: none; padding: 0px 12px; }
QPushButton[variant="text"]:hover { background: @primary/8@; }
QPushButton[variant="text"]:pressed { background: @primary/12@; }
QPushButton[variant="text"][tone="error"] { color: @error@; }
QPushButton[variant="text"][tone="success"] { color: @success@; }

QPushButton[variant="filled"]:disabled, QPushButton[variant="tonal"]:disabled,
QPushButton[variant="outlined"]:disabled, QPushButton[variant="text"]:disabled {
    background: @onSurface/12@; color: @onSurface/38@; border-color: @onSurface/12@;
}
QPushButton[variant="text"]:disabled { background: transparent; }

QToolButton {
    background: transparent; border: none; border-radius: 20px; padding: 8px;
    color: @onSurfaceVariant@;
}
QToolButton:hover { background: @onSurface/8@; }
QToolButton:pressed { background: @onSurface/12@; }
QToolButton:checked { background: @secondaryContainer@; color: @onSecondaryContainer@; }
QToolButton[menuIndicator="none"]::menu-indicator { image: none; }

/* ---- Chips --------------------------------------------------------------- */
QPushButton[chip="true"], QToolButton[chip="true"] {
    min-height: 32px; padding: 0px 16px; border-radius: 8px;
    background: transparent; color: @onSurfaceVariant@;
    border: 1px solid @outline@; font-weight: 500;
}
QPushButton[chip="true"]:hover, QToolButton[chip="true"]:hover { background: @onSurface/8@; }
QPushButton[chip="true"]:checked, QToolButton[chip="true"]:checked {
    background: @secondaryContainer@; color: @onSecondaryContainer@; border-color: @secondaryContainer@;
}
QPushButton[chip="true"]:disabled, QToolButton[chip="true"]:disabled {
    color: @onSurface/38@; border-color: @onSurface/12@;
}

QPushButton[chip="choice"] {
    min-height: 44px; padding: 0px 18px; border-radius: 10px;
    background: transparent; color: @onSurface@;
    border: 1px solid @outline@; font-weight: 600;
}
QPushButton[chip="choice"]:hover { background: @onSurface/8@; }
QPushButton[chip="choice"]:checked {
    background: @primary@; color: @onPrimary@; border: 1px solid @primary@;
    padding: 0px 18px 0px 12px;
}
QPushButton[chip="choice"]:checked:hover { background: @primary/88@; }
QPushButton[chip="choice"]:disabled { color: @onSurface/38@; border-color: @onSurface/12@; }

/* ---- Text fields --------------------------------------------------------- */
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox,
QDateEdit, QTimeEdit, QDateTimeEdit {
    background: @surface@; color: @onSurface@;
    border: 1px solid @outline@; border-radius: 4px;
    padding: 8px 12px; min-height: 22px;
    selection-background-color: @primary@; selection-color: @onPrimary@;
}
QTextEdit, QPlainTextEdit { padding: 4px 8px; }
QLineEdit:hover, QTextEdit:hover, QPlainTextEdit:hover, QSpinBox:hover, QDoubleSpinBox:hover,
QComboBox:hover, QDateEdit:hover, QTimeEdit:hover, QDateTimeEdit:hover { border-color: @onSurface@; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QComboBox:focus, QDateEdit:focus, QTimeEdit:focus, QDateTimeEdit:focus {
    border: 2px solid @primary@; padding: 7px 11px;
}
QTextEdit:focus, QPlainTextEdit:focus { padding: 3px 7px; }
QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QSpinBox:disabled,
QDoubleSpinBox:disabled, QComboBox:disabled {
    color: @onSurface/38@; border-color: @onSurface/12@;
}
QLineEdit[error="true"], QTextEdit[error="true"], QPlainTextEdit[error="true"] { border: 2px solid @error@; padding: 7px 11px; }
QComboBox::drop-down { border: none; width: 28px; }
QComboBox QAbstractItemView {
    background: @surfaceContainer@; border: none; border-radius: 4px; padding: 4px 0px;
    selection-background-color: @onSurface/12@; selection-color: @onSurface@;
}
QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, QDoubleSpinBox::down-button {
    border: none; width: 20px; background: transparent;
}

/* ---- Cards --------------------------------------------------------------- */
QFrame[card="elevated"] {
    background: @surfaceContainerLow@; border-radius: 12px;
    border: 1px solid @outlineVariant/60@; border-bottom: 2px solid @outlineVariant@;
}
QFrame[card="filled"] { background: @surfaceContainerHigh@; border-radius: 12px; border: none; }
QFrame[card="outlined"] { background: @surface@; border-radius: 12px; border: 1px solid @outlineVariant@; }

/* ---- Tabs ---------------------------------------------------------------- */
QTabWidget::pane { border: none; border-top: 1px solid @surfaceVariant@; }
QTabWidget::tab-bar { alignment: center; }
QTabBar { background: @surface@; }
QTabBar::tab {
    background: transparent; color: @onSurfaceVariant@;
    padding: 12px 20px; min-width: 72px; font-weight: 600;
    border: none; border-bottom: 3px solid transparent;
}
QTabBar::tab:hover { background: @onSurface/8@; }
QTabBar::tab:selected { color: @primary@; border-bottom: 3px solid @primary@; }
QTabBar::tab:disabled { color: @onSurface/38@; }

/* ---- Lists --------------------------------------------------------------- */
QListView, QListWidget, QTreeView, QTreeWidget, QTableView, QTableWidget {
    background: @surface@; border: none; outline: 0;
    selection-background-color: @secondaryContainer@; selection-color: @onSecondaryContainer@;
}
QListView::item, QListWidget::item { padding: 10px 16px; border: none; }
QTreeView::item { padding: 6px 8px; }
QListView::item:hover, QListWidget::item:hover, QTreeView::item:hover { background: @onSurface/8@; }
QListView::item:selected, QListWidget::item:selected, QTreeView::item:selected {
    background: @secondaryContainer@; color: @onSecondaryContainer@;
}
QHeaderView::section {
    background: @surfaceContainer@; color: @onSurfaceVariant@; border: none;
    border-bottom: 1px solid @outlineVariant@; padding: 8px 12px; font-weight: 600;
}
QTableView { gridline-color: @outlineVariant@; }

/* ---- Scroll bars --------------------------------------------------------- */
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: @onSurface/28@; border-radius: 3px; min-height: 32px; }
QScrollBar::handle:horizontal { background: @onSurface/28@; border-radius: 3px; min-width: 32px; }
QScrollBar::handle:hover { background: @onSurface/45@; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

/* ---- Menus, tool tips, progress ------------------------------------------ */
QMenu { background: @surfaceContainer@; border: 1px solid @outlineVariant@; border-radius: 4px; padding: 8px 0px; }
QMenu::item { padding: 10px 24px; background: transparent; }
QMenu::item:selected { background: @onSurface/8@; }
QMenu::separator { height: 1px; background: @outlineVariant@; margin: 8px 0px; }
QToolTip { background: @inverseSurface@; color: @onInverseSurface@; border: none; border-radius: 4px; padding: 4px 8px; }
QProgressBar { background: @primaryContainer@; border: none; border-radius: 2px; max-height: 4px; text-align: center; }
QProgressBar::chunk { background: @primary@; border-radius: 2px; }

/* ---- App bar ------------------------------------------------------------- */
talvorin--ui--AppBar { background: @appBar@; }
talvorin--ui--AppBar QLabel { color: @onAppBar@; background: transparent; }
talvorin--ui--AppBar QLabel#app_bar_title { font-size: 20px; font-weight: 600; }
talvorin--ui--AppBar QToolButton { color: @onAppBar@; background: transparent; border-radius: 20px; padding: 8px; }
talvorin--ui--AppBar QToolButton:hover { background: @onAppBar/16@; }
talvorin--ui--AppBar QToolButton:pressed { background: @onAppBar/24@; }
talvorin--ui--AppBar QPushButton {
    color: @onAppBar@; background: transparent; border: none; border-radius: 20px; padding: 0px 12px;
}
talvorin--ui--AppBar QPushButton:hover { background: @onAppBar/16@; }

/* ---- Dialogs and sheets -------------------------------------------------- */
QFrame#ui_dialog_surface { background: @surfaceContainerHigh@; border-radius: 28px; border: none; }
QLabel#ui_dialog_title { font-size: 22px; color: @onSurface@; }
QLabel#ui_dialog_message { font-size: 14px; color: @onSurfaceVariant@; }
QFrame#ui_bottom_sheet_surface {
    background: @surfaceContainerLow@; border: none;
    border-top-left-radius: 28px; border-top-right-radius: 28px;
}
QFrame#ui_bottom_sheet_handle { background: @onSurfaceVariant/40@; border-radius: 2px; border: none; }

/* ---- Date and time pickers ----------------------------------------------- */
QLabel#ui_picker_headline { font-size: 28px; color: @onSurface@; }
QLabel#ui_picker_caption { font-size: 13px; color: @onSurfaceVariant@; }
QLabel#ui_picker_month { font-size: 15px; font-weight: 600; }
QLabel[pickerWeekday="true"] { color: @onSurfaceVariant@; font-size: 13px; }
QToolButton[pickerDay="true"] {
    border-radius: 20px; padding: 0px; color: @onSurface@; font-size: 14px;
    min-width: 40px; max-width: 40px; min-height: 40px; max-height: 40px;
}
QToolButton[pickerDay="true"][today="true"] { border: 1px solid @primary@; color: @primary@; }
QToolButton[pickerDay="true"]:checked { background: @primary@; color: @onPrimary@; border: none; }
QToolButton[pickerDay="true"]:disabled { color: @onSurface/38@; border-color: @onSurface/20@; }
QSpinBox[pickerField="true"] {
    font-size: 40px; min-width: 96px; min-height: 72px; border-radius: 8px; padding: 0px 8px;
    background: @surfaceContainerHighest@; border: 2px solid transparent;
}
QSpinBox[pickerField="true"]:focus { background: @primaryContainer@; color: @onPrimaryContainer@; border: 2px solid @primary@; }
QLabel#ui_picker_separator { font-size: 40px; }

/* ---- Looks (StyleRoles::setLook) ------------------------------------------ */
/* They come last, so that each overrides the standard rules of its control in
   every state it does not name itself. */
QLabel[look="tag-grey"] { color: @grey700@; background: @grey200@; border-radius: 4px; padding: 1px 6px; }
QLabel[look="tag-orange"] { color: @orange800@; background: @orange50@; border-radius: 4px; padding: 1px 6px; }
QLabel[look="tag-on-accent"] { color: @orange900@; background: @white@; border-radius: 6px; padding: 2px 8px; }
QLabel[look="badge-grey"] { color: @white@; background: @grey@; border-radius: 4px; padding: 2px 8px; }
QLabel[look="badge-blue"] { color: @white@; background: @blue@; border-radius: 4px; padding: 2px 8px; }
QLabel[look="badge-orange"] { color: @white@; background: @orange@; border-radius: 4px; padding: 2px 8px; }
QLabel[look="badge-green"] { color: @white@; background: @green@; border-radius: 4px; padding: 2px 8px; }
QLabel[look="badge-red"] { color: @white@; background: @red@; border-radius: 4px; padding: 2px 8px; }
QLabel[look="badge-blue-grey"] { color: @white@; background: @blueGrey@; border-radius: 4px; padding: 2px 8px; }
QLabel[look="counter-orange"] {
    color: @orange800@; background: @orange50@; border: 1px solid @orange800:90@;
    border-radius: 8px; padding: 4px 10px; font-size: 14px;
}
QLabel[look="counter-blue"] {
    color: @blue800@; background: @blue50@; border: 1px solid @blue800:90@;
    border-radius: 8px; padding: 4px 10px; font-size: 14px;
}
QLabel[look="counter-green"] {
    color: @green800@; background: @green50@; border: 1px solid @green800:90@;
    border-radius: 8px; padding: 4px 10px; font-size: 14px;
}
QLabel[look="chip-success"] {
    color: @green@; background: @green/15@; border-radius: 8px; padding: 2px 8px;
    font-size: 12px; font-weight: 600;
}
QLabel[look="halo-amber"] { background: @amber50@; border-radius: 24px; }
QLabel[look="halo-on-accent"] { background: @white:63@; border-radius: 18px; }

QFrame[look="box-note"] { background: @grey50@; border: 1px solid @grey300@; border-radius: 8px; }
QFrame[look="box-success"] { background: @green50@; border: 1px solid @green400@; border-radius: 10px; }
QFrame[look="box-info"] { background: @blue50@; border-radius: 8px; }
QFrame[look="outline-on-dark"] { border: 1px solid @white:89@; border-radius: 8px; }

QToolButton[look="icon-button-on-dark"] { border: none; background: transparent; }
QToolButton[look="icon-button-on-dark"]:hover { background: @white:25@; border-radius: 6px; }
QToolButton[look="disclosure"] {
    color: @onSurfaceVariant@; font-size: 13px; font-weight: 600; border: none;
    background: transparent; padding: 4px 0px;
}
QPushButton[look="link-green"] { color: @green800@; background: transparent; border: none; padding: 6px 10px; }
QPushButton[look="link-green"]:hover { background: @green800:30@; border-radius: 6px; }
QPushButton[look="link-on-accent"] {
    color: @white@; background: transparent; border: none; padding: 4px 8px;
    text-decoration: underline; font-weight: 700;
}
QPushButton[look="pill-on-accent"] {
    background: @white@; color: @deepOrange700@; border: none; border-radius: 18px;
    padding: 6px 16px; min-height: 24px;
}
QPushButton[look="pill-on-accent"]:pressed { background: @orange100@; }
QPushButton[look="picker-row"] {
    text-align: left; padding: 6px 12px; border: 1px solid @grey400@;
    border-radius: 8px; background: @white@; color: @grey900@;
}
QPushButton[look="picker-row"]:hover { background: @grey100@; }
QPushButton[look="list-entry"] { text-align: left; padding: 12px 16px; font-size: 15px; }
QPushButton[look="card-button"] {
    background: @surfaceContainerLow@; border: 1px solid @outlineVariant@; border-radius: 12px;
    padding: 0; min-height: 0; text-align: left;
}
QPushButton[look="card-button"]:hover { background: @surfaceContainer@; }
QPushButton[look="card-button"]:pressed { background: @surfaceContainerHigh@; }

QPlainTextEdit[look="field-on-dark"] {
    color: @blueGrey50@; background: @white:20@; border: 1px solid @white:63@;
    border-radius: 8px; padding: 4px 6px;
}
QPlainTextEdit[look="field-on-dark"]:focus { border: 1px solid @blue300@; }
QLineEdit[look="pin-box"] {
    border: 1px solid @outlineGrey@; border-radius: 4px; padding: 6px 0;
    font-size: 18px; lineedit-password-character: 8226;
}
QLineEdit[look="pin-box"]:focus { border: 2px solid @blue@; }

QTabBar[look="tabs-on-app-bar"] { background: transparent; }
QTabBar[look="tabs-on-app-bar"]::tab {
    color: @white:191@; background: transparent; padding: 12px 18px;
    min-width: 0px; font-size: 15px; font-weight: 600; border: none;
    border-bottom: 3px solid transparent;
}
QTabBar[look="tabs-on-app-bar"]::tab:selected { color: @white@; border-bottom: 3px solid @white@; }
QTabBar[look="tabs-on-app-bar"]::tab:hover { background: @white:30@; }

QRadioButton[look="indented-radio"] { padding-left: 20px; }
QLabel[look="status-open"] {
    color: @green800@; background: @green/10@; border: 1px solid @green@; border-radius: 8px;
    padding: 4px 10px; font-weight: bold;
}
QLabel[look="status-closed"] {
    color: @red@; background: @red/10@; border: 1px solid @red@; border-radius: 8px;
    padding: 4px 10px; font-weight: bold;
}
QToolButton[look="round-icon-green"] { background: @green/12@; border: none; border-radius: 22px; }
QToolButton[look="round-icon-grey"] { background: @grey/15@; border: none; border-radius: 22px; }
)QSS";

} // namespace

// Builds the sheet in two steps: a table from token names to colours, then a single pass over the
// template that copies plain text and swaps each token for a colour text. Replacements go straight
// to the output and are not scanned again. The result depends only on colors_ and the fixed
// palette, and it is rebuilt on every call, so a caller that needs it often should keep the
// string. Nothing is applied here; apply() hands the text to the application.
QString Theme::styleSheet() const {
    const ColorScheme& c = colors_;
    // The complete vocabulary of the template: a name missing here cannot be used between @ signs,
    // even if ColorScheme has a field for it, as with scrim, inversePrimary and the snack colours.
    // A new token therefore needs an entry here as well as its use in the template. Names are
    // matched exactly, including case. surfaceContainerHighest has no field of its own and shares
    // the colour of surfaceVariant. The first group follows the seed where the scheme does; the
    // palette shades further down are the same for every seed, so looks built on them do not
    // change with the theme.
    const QHash<QString, QColor> roles = {
        {QStringLiteral("primary"), c.primary},
        {QStringLiteral("onPrimary"), c.onPrimary},
        {QStringLiteral("primaryContainer"), c.primaryContainer},
        {QStringLiteral("onPrimaryContainer"), c.onPrimaryContainer},
        {QStringLiteral("secondary"), c.secondary},
        {QStringLiteral("onSecondary"), c.onSecondary},
        {QStringLiteral("secondaryContainer"), c.secondaryContainer},
        {QStringLiteral("onSecondaryContainer"), c.onSecondaryContainer},
        {QStringLiteral("surface"), c.surface},
        {QStringLiteral("onSurface"), c.onSurface},
        {QStringLiteral("surfaceVariant"), c.surfaceVariant},
        {QStringLiteral("onSurfaceVariant"), c.onSurfaceVariant},
        {QStringLiteral("surfaceContainerLow"), c.surfaceContainerLow},
        {QStringLiteral("surfaceContainer"), c.surfaceContainer},
        {QStringLiteral("surfaceContainerHigh"), c.surfaceContainerHigh},
        {QStringLiteral("surfaceContainerHighest"), c.surfaceVariant},
        {QStringLiteral("inverseSurface"), c.inverseSurface},
        {QStringLiteral("onInverseSurface"), c.onInverseSurface},
        {QStringLiteral("outline"), c.outline},
        {QStringLiteral("outlineVariant"), c.outlineVariant},
        {QStringLiteral("error"), c.error},
        {QStringLiteral("onError"), c.onError},
        {QStringLiteral("errorContainer"), c.errorContainer},
        {QStringLiteral("onErrorContainer"), c.onErrorContainer},
        {QStringLiteral("success"), c.success},
        {QStringLiteral("onSuccess"), c.onSuccess},
        {QStringLiteral("appBar"), c.appBar},
        {QStringLiteral("onAppBar"), c.onAppBar},
        // Shades of the palette that the looks use.
        {QStringLiteral("amber50"), QColor(Palette::amber50)},
        {QStringLiteral("blue"), QColor(Palette::blue)},
        {QStringLiteral("blue300"), QColor(Palette::blue300)},
        {QStringLiteral("blue50"), QColor(Palette::blue50)},
        {QStringLiteral("blue800"), QColor(Palette::blue800)},
        {QStringLiteral("blueGrey"), QColor(Palette::blueGrey)},
        {QStringLiteral("blueGrey50"), QColor(Palette::blueGrey50)},
        {QStringLiteral("deepOrange700"), QColor(Palette::deepOrange700)},
        {QStringLiteral("green"), QColor(Palette::green)},
        {QStringLiteral("green400"), QColor(Palette::green400)},
        {QStringLiteral("green50"), QColor(Palette::green50)},
        {QStringLiteral("green800"), QColor(Palette::green800)},
        {QStringLiteral("grey"), QColor(Palette::grey)},
        {QStringLiteral("grey100"), QColor(Palette::grey100)},
        {QStringLiteral("grey200"), QColor(Palette::grey200)},
        {QStringLiteral("grey300"), QColor(Palette::grey300)},
        {QStringLiteral("grey400"), QColor(Palette::grey400)},
        {QStringLiteral("grey50"), QColor(Palette::grey50)},
        {QStringLiteral("grey700"), QColor(Palette::grey700)},
        {QStringLiteral("grey900"), QColor(Palette::grey900)},
        {QStringLiteral("orange"), QColor(Palette::orange)},
        {QStringLiteral("orange100"), QColor(Palette::orange100)},
        {QStringLiteral("orange50"), QColor(Palette::orange50)},
        {QStringLiteral("orange800"), QColor(Palette::orange800)},
        {QStringLiteral("orange900"), QColor(Palette::orange900)},
        {QStringLiteral("outlineGrey"), QColor(Palette::outlineGrey)},
        {QStringLiteral("red"), QColor(Palette::red)},
        {QStringLiteral("white"), QColor(Palette::white)},
    };

    // Only colours are substituted; sizes, selectors and rule order reach Qt as written. Pixel
    // sums must therefore be kept right in the template itself. A line edit, for example, has a
    // 1px border and 8px vertical padding, and when focused a 2px border and 7px padding: both add
    // up to 9px, so the text does not shift when the focus arrives. Whoever changes one of these
    // numbers has to change its partner too.
    const QString source = QString::fromUtf8(kTemplate);
    QString out;
    // The output is longer than the template, since a token such as @surface@ takes 9 characters
    // and a text such as rgba(33, 150, 243, 100.0%) takes 26. The extra quarter is only an
    // estimate that saves reallocations; the string still grows if it is not enough.
    out.reserve(source.size() + source.size() / 4);
    // Index of the first template character not yet handled. Everything before it is already in
    // out, either copied or replaced.
    qsizetype pos = 0;
    // Each round handles the plain text up to the next token and the token itself. pos moves past
    // the closing @ every time, so the loop ends. It also ends without entering the last branch
    // when the template finishes exactly on a token.
    while (pos < source.size()) {
        // The next @ from pos on is taken as an opening one, because pos always stands outside a
        // token. There is no escape for a literal @ in the template: two in a row form an empty
        // token, which is looked up like any other name and not found.
        const qsizetype start = source.indexOf(QLatin1Char('@'), pos);
        // The closing @ is searched from the character after the opening one, otherwise the search
        // would find the same sign again. The search is skipped when there is no opening @, since
        // start + 1 would then be 0 and the scan would go back to the beginning. Signs are paired
        // purely by position, so a forgotten one shifts the pairs after it: in "@primary; color:
        // @onPrimary@" the first token would read "primary; color: ".
        const qsizetype end = start < 0 ? -1 : source.indexOf(QLatin1Char('@'), start + 1);
        // Either no token is left, which is the normal end, or a last @ has no partner.
        if (start < 0 || end < 0) {
            // Copies the rest unchanged, including an unpaired @ if there is one. Without this the
            // rules after the last token would be lost.
            out += source.mid(pos);
            break;
        }
        // The plain text between the previous token and this one. It is empty when two tokens
        // touch, and mid() with length 0 then adds nothing.
        out += source.mid(pos, start - pos);
        // The text between the two signs, without them. For @primary/88@ with start at 0, end is
        // 11 and the length is 11 - 0 - 1 = 10, which gives "primary/88".
        const QString token = source.mid(start + 1, end - start - 1);
        // Both searches give -1 when the sign is absent, and the branches below choose the form of
        // the token from these two results. In "primary/88" slash is 7 and colon is -1; in
        // "white:63" slash is -1 and colon is 5.
        const qsizetype slash = token.indexOf(QLatin1Char('/'));
        const qsizetype colon = token.indexOf(QLatin1Char(':'));
        // The slash has priority, so a token holding both signs is cut at the slash and treated as
        // a percentage. With neither sign cut is -1 and the whole token is the name.
        const qsizetype cut = slash >= 0 ? slash : colon;
        // Only the part before the sign is looked up, so one table entry serves a colour at any
        // strength: "onSurface", "onSurface/8" and "onSurface/38" all find the same role.
        const QString name = cut < 0 ? token : token.left(cut);
        // An iterator tells a missing name apart from a found colour, whereas value() would return
        // a default QColor for a missing name and the mistake would go unreported. The table is
        // const and not changed during the loop, so the iterator stays valid until it is used
        // below.
        const auto role = roles.constFind(name);
        if (role == roles.constEnd()) {
            // Logs the name without its opacity or alpha part, once for every place where it
            // occurs, so a misspelt name used in three rules gives three warnings per call.
            qCWarning(lcTheme) << "Theme: unknown colour role" << name << "in the style sheet";
            // Some colour has to stand here, since an empty value would break the syntax of the
            // declaration and could cost more than this one rule. The keyword keeps the sheet
            // parseable, and the mistake shows as a missing background, border or text.
            out += QStringLiteral("transparent");
        } else if (colon >= 0 && slash < 0) {
            // Qt reads an alpha of 0 or 1 as a fraction: the looks use 2 and up.
            const QColor rgb = role->toRgb();
            // The form with an alpha of 0..255: @white:63@ keeps the red, green and blue of white
            // and ends in 63. The alpha written in the token replaces the colour's own alpha
            // instead of scaling it. Text that is not a number makes toInt() return 0, which the
            // clamp raises to 2, so such a token becomes almost invisible; a value above 255 is
            // lowered to 255. Each arg() fills the lowest marker still left, so the calls must
            // stay in the order red, green, blue, alpha.
            out += QStringLiteral("rgba(%1, %2, %3, %4)")
                       .arg(rgb.red())
                       .arg(rgb.green())
                       .arg(rgb.blue())
                       .arg(std::clamp(token.mid(colon + 1).toInt(), 2, 255));
        } else {
            // A name alone means full strength. Otherwise the digits after the slash are per cent:
            // "onSurface/12" gives 12 / 100 = 0.12. Fractions such as 12.5 work too, because the
            // text is read as a double. Text that is not a number reads as 0 and makes the colour
            // fully transparent, without a warning.
            const double opacity = slash < 0 ? 1.0 : token.mid(slash + 1).toDouble() / 100.0;
            // The opacity scales the alpha the role already has, unlike the colon form. Values
            // outside 0..1 need no check here because cssColor() clamps the product, so a token of
            // 150 per cent on an opaque role comes out as 100.0%. A bare @primary@ takes this path
            // as well and is written as rgba() with its alpha in per cent.
            out += cssColor(*role, opacity);
        }
        // Continues after the closing @. Stopping on it would make it the opening sign of the next
        // token and turn the plain text that follows into a name.
        pos = end + 1;
    }
    // Holds the whole sheet in template order, which matters because, between rules of equal
    // weight, the later one wins.
    return out;
}

} // namespace talvorin::ui
