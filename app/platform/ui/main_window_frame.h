#pragma once

#include <QPointer>
#include <QWidget>

namespace talvorin::ui {

class PageStack;
class SnackBarHost;

/// What a top-level window is filled with: the page stack, the snack-bar
/// host and the layer that dialogs and bottom sheets are put on. The pieces
/// live as long as the frame, so a snack bar outlives the page that asked
/// for it and overlays outlive the widget that opened them.
///
/// Closing the window (a close that was accepted) or destroying the frame
/// dismisses its open dialogs and sheets: their result callbacks run with a
/// null result while the pages still exist. Then the pages go.
class MainWindowFrame : public QWidget {
    Q_OBJECT
public:
    explicit MainWindowFrame(QWidget* parent = nullptr);
    ~MainWindowFrame() override;

    /// Creates a frame that fills `window`: added to the window's layout, or
    /// to a new zero-margin layout when the window has none.
    static MainWindowFrame* fill(QWidget* window);
    /// The frame that holds `widget` (or is it), else null.
    static MainWindowFrame* of(const QWidget* widget);

    PageStack* pageStack() const { return pageStack_; }
    SnackBarHost* snackBars() const { return snackBars_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> watchedWindow_;
    bool windowClosing_ = false;
    PageStack* pageStack_ = nullptr;
    SnackBarHost* snackBars_ = nullptr;
};

} // namespace talvorin::ui
