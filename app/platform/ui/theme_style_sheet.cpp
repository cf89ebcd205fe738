// The application style sheet, built from the colour scheme.
#include "platform/ui/theme.h"

#include <QHash>
#include <QLoggingCategory>

namespace talvorin::ui {

namespace {

Q_LOGGING_CATEGORY(lcTheme, "talvorin.ui.theme")

// Tokens of the form @name@ are replaced by colours of the scheme; @name/NN@
// is the colour at NN per cent opacity.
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
)QSS";

} // namespace

QString Theme::styleSheet() const {
    const ColorScheme& c = colors_;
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
    };

    const QString source = QString::fromUtf8(kTemplate);
    QString out;
    out.reserve(source.size() + source.size() / 4);
    qsizetype pos = 0;
    while (pos < source.size()) {
        const qsizetype start = source.indexOf(QLatin1Char('@'), pos);
        const qsizetype end = start < 0 ? -1 : source.indexOf(QLatin1Char('@'), start + 1);
        if (start < 0 || end < 0) {
            out += source.mid(pos);
            break;
        }
        out += source.mid(pos, start - pos);
        const QString token = source.mid(start + 1, end - start - 1);
        const qsizetype slash = token.indexOf(QLatin1Char('/'));
        const QString name = slash < 0 ? token : token.left(slash);
        const double opacity = slash < 0 ? 1.0 : token.mid(slash + 1).toDouble() / 100.0;
        const auto role = roles.constFind(name);
        if (role == roles.constEnd()) {
            qCWarning(lcTheme) << "Theme: unknown colour role" << name << "in the style sheet";
            out += QStringLiteral("transparent");
        } else {
            out += cssColor(*role, opacity);
        }
        pos = end + 1;
    }
    return out;
}

} // namespace talvorin::ui
