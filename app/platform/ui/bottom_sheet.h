#pragma once

#include "platform/ui/modal_overlay.h"

#include <QColor>

class QFrame;

namespace talvorin::ui {

/// A modal bottom sheet over the window: the rest of the window is dimmed,
/// the sheet slides up from the bottom edge, and a tap on the dimmed part,
/// Escape or close() closes it. The result callback follows the contract of
/// ModalOverlay (exactly once; null when dismissed).
///
/// Content finds its sheet with BottomSheet::of(this) and closes it with a
/// result: `BottomSheet::of(this)->close(choice)`.
class BottomSheet : public ModalOverlay {
    Q_OBJECT
public:
    struct Options {
        /// Scrim tap and Escape dismiss the sheet.
        bool dismissible = true;
        /// The sheet may grow to the full height of the window; otherwise it
        /// takes at most 9/16 of it. Taller content scrolls inside the sheet.
        bool fullHeight = false;
        /// When above 0: the largest share of the window's height the sheet
        /// may take (over fullHeight).
        double maxHeightFraction = 0;
        /// A small grip at the top.
        bool dragHandle = false;
        int topRadius = 28;
        /// The surface colour; invalid keeps the theme's.
        QColor background;
        /// Sheets are at most this wide, centred (tablets in landscape).
        int maxWidth = 640;
        /// objectName of the sheet, for tests and automation.
        QString objectName;
    };

    /// Opens `content` (the sheet takes ownership) in a sheet over the window
    /// that holds `anyWidgetInWindow`. Returns the sheet (it deletes itself
    /// after closing; keep a QPointer). With a null widget nothing opens, the
    /// content is deleted and the callback runs at once with a null result.
    static BottomSheet* open(QWidget* anyWidgetInWindow, QWidget* content,
                             ResultCallback onResult = {});
    static BottomSheet* open(QWidget* anyWidgetInWindow, QWidget* content, ResultCallback onResult,
                             const Options& options);

    /// The open sheet that holds `widget`, else null.
    static BottomSheet* of(const QWidget* widget);

    /// Closes with `result` (a null result counts as dismissed).
    void close(const QVariant& result = {}) { finish(result); }

    QWidget* content() const { return content_; }
    QFrame* surfaceFrame() const { return surface_; }

protected:
    void layoutSurface(double reveal) override;
    QWidget* surface() const override;
    int entranceDurationMs() const override { return 220; }

private:
    BottomSheet(QWidget* host, QWidget* content, ResultCallback onResult, const Options& options);

    Options options_;
    QFrame* surface_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* handleArea_ = nullptr;
};

} // namespace talvorin::ui
