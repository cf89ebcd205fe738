#pragma once

#include "platform/ui/modal_overlay.h"
#include "platform/ui/style_roles.h"

#include <QIcon>
#include <QList>

class QFrame;
class QLabel;
class QPushButton;

namespace talvorin::ui {

/// A button of a dialog's action row.
struct DialogAction {
    DialogAction() = default;
    DialogAction(QString text_, QVariant result_ = {}, ButtonVariant variant_ = ButtonVariant::Text,
                 ButtonTone tone_ = ButtonTone::Primary, QString objectName_ = {})
        : text(std::move(text_))
        , result(std::move(result_))
        , variant(variant_)
        , tone(tone_)
        , objectName(std::move(objectName_)) {}

    QString text;
    /// The dialog's result when this action closes it.
    QVariant result;
    ButtonVariant variant = ButtonVariant::Text;
    ButtonTone tone = ButtonTone::Primary;
    /// objectName of the button (default "dialog_action_<index>").
    QString objectName;
    /// Runs on tap before the dialog closes; returning false keeps the dialog
    /// open (for input that is not valid yet).
    std::function<bool()> onTriggered;
};

struct DialogOptions {
    /// A tap outside the dialog and Escape dismiss it (null result).
    bool dismissible = true;
    int maxWidth = 560;
    /// At most this high (0: as high as the window allows).
    int maxHeight = 0;
    /// The content is put in a scroll area of the dialog's own; false: it is
    /// laid out as it is, gets the height that is left and scrolls its parts
    /// itself (a fixed header and footer around a scrolling body).
    bool scrollContent = true;
    /// Shown before the title (for example a red warning sign).
    QIcon titleIcon;
    QString objectName;
};

/// A modal dialog over the window: title, content and a row of actions,
/// opened without a nested event loop. The actions stand side by side at the
/// right while they fit, else they are stacked across the full width (the
/// last action on top), so every label shows whole at every window width;
/// the dialog lays itself out again when a label or the content changes. The result callback follows the
/// contract of ModalOverlay: exactly once, after the dialog was hidden; null
/// when dismissed (outside tap, Escape, window frame destroyed).
class Dialog : public ModalOverlay {
    Q_OBJECT
public:
    /// How the confirming button of confirm() looks: a plain text button, or
    /// a filled red one for destructive actions.
    enum class ConfirmStyle { Normal, Destructive };

    /// Opens a dialog over the window of `anyWidgetInWindow`. `content` may be
    /// null; the dialog takes ownership of it. With a null widget nothing
    /// opens and the callback runs at once with a null result.
    static Dialog* open(QWidget* anyWidgetInWindow, const QString& title, QWidget* content,
                        const QList<DialogAction>& actions, ResultCallback onResult = {},
                        const DialogOptions& options = DialogOptions());

    /// A question with cancel and confirm buttons ("dialog_cancel_button",
    /// "dialog_ok_button"). The callback gets true only for the confirm button;
    /// cancel and every dismissal give false.
    static Dialog* confirm(QWidget* anyWidgetInWindow, const QString& title, const QString& message,
                           const QString& okText, const QString& cancelText,
                           std::function<void(bool)> onResult,
                           ConfirmStyle style = ConfirmStyle::Normal);

    /// A message with one button ("dialog_ok_button"); `onClosed` runs once
    /// however the dialog is closed.
    static Dialog* alert(QWidget* anyWidgetInWindow, const QString& title, const QString& message,
                         const QString& okText, std::function<void()> onClosed = {});

    /// The open dialog that holds `widget`, else null.
    static Dialog* of(const QWidget* widget);

    /// Closes with `result` (null counts as dismissed).
    void close(const QVariant& result = {}) { finish(result); }

    QWidget* content() const { return content_; }
    QLabel* titleLabel() const { return title_; }
    QList<QPushButton*> actionButtons() const { return buttons_; }
    /// The action buttons do not fit side by side and are stacked across the
    /// dialog's width ("ui_dialog_actions" holds them).
    bool actionsStacked() const;

protected:
    void layoutSurface(double reveal) override;
    QWidget* surface() const override;

private:
    Dialog(QWidget* host, const QString& title, QWidget* content,
           const QList<DialogAction>& actions, ResultCallback onResult,
           const DialogOptions& options);

    DialogOptions options_;
    QFrame* surface_ = nullptr;
    QWidget* titleRow_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* actionRow_ = nullptr;
    QList<QPushButton*> buttons_;
};

} // namespace talvorin::ui
