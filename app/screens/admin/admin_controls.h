#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace talvorin {

class SocketService;

namespace admin {

// Controls and helpers shared by the administration editors.

/// A section heading: the text in bold blue at 16 px.
QLabel* sectionTitle(const QString& text, QWidget* parent = nullptr);

/// `label` in `color`.
void setTextColor(QWidget* label, const QColor& color);

/// Saves only go out while the store has accepted the connection: without
/// it, shows `message` as a red snack bar over `page` and returns false, so
/// the page stays open with what was typed. (A message queued during an
/// outage would reach the store at some later time, or never, with the
/// page long closed.)
bool requireConnection(SocketService& socket, QWidget* page, const QString& message);

/// `page` is still on its page stack (shown, or beneath the page on top).
/// A page that left the stack lives on until it is deleted later; an
/// answer that arrives meanwhile must change nothing.
bool isOnPageStack(const QWidget* page);

/// A labelled text field: a small caption above an outlined field of one
/// line (a QLineEdit) or several (a QPlainTextEdit of that many lines), and
/// a red message under it while the field holds an error. The editor
/// carries the object name the caller gives.
class TextField : public QWidget {
    Q_OBJECT
public:
    TextField(const QString& label, const QString& objectName, int lines = 1,
              QWidget* parent = nullptr);

    QString text() const;
    /// Sets the text without reporting it as typed.
    void setText(const QString& text);
    void setPlaceholder(const QString& text);
    /// A red outline and `message` under the field; an empty message clears
    /// both.
    void setError(const QString& message);
    QString error() const;
    bool hasError() const { return !error().isEmpty(); }

    /// The editor: one of these is null.
    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* textEdit() const { return text_; }
    QWidget* editor() const;
    QLabel* caption() const { return caption_; }

Q_SIGNALS:
    /// Every change typed (or pasted) into the field.
    void edited(const QString& text);

private:
    QLabel* caption_ = nullptr;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QLabel* error_ = nullptr;
    bool settingText_ = false;
};

/// A tappable row that shows a stored date or time: a title, the value (or
/// the "not set" text) under it, a clear button while a value is set and a
/// trailing calendar or clock icon. A tap anywhere but the clear button
/// asks for a new value (tapped()); the row does not react while disabled.
class PickerRow : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Date, Time };
    PickerRow(const QString& title, Kind kind, const QString& objectName,
              QWidget* parent = nullptr);

    /// Shows `value`, or `notSet` with no clear button when it is empty.
    void setValue(const QString& value, const QString& notSet);
    QString valueText() const;
    QToolButton* clearButton() const { return clear_; }
    QLabel* titleLabel() const { return title_; }

Q_SIGNALS:
    void tapped();
    void cleared();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QLabel* title_ = nullptr;
    QLabel* value_ = nullptr;
    QToolButton* clear_ = nullptr;
    QLabel* icon_ = nullptr;
    Kind kind_;
};

} // namespace admin
} // namespace talvorin
