#pragma once

#include <functional>

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace talvorin::ui {

/// A small set of Material-style icons drawn as vectors (no icon font is
/// installed on the terminals). Icons scale to any size and fade in the
/// disabled mode.
class MaterialIcon {
public:
    enum Kind {
        ArrowBack,
        Close,
        Check,
        CheckCircle,
        ChevronLeft,
        ChevronRight,
        ChevronUp,
        ChevronDown,
        Add,
        Remove,
        Menu,
        MoreVert,
        Calendar,
        Clock,
        Warning,
        Info,
        Error,
        Print,
        Delete,
        Edit,
        Search,
        Refresh,
        Language,
    };

    static QIcon icon(Kind kind, const QColor& color);

    /// Draws an icon of `color` into a rectangle (24 x 24 grid scaled to it).
    using Painter = std::function<void(QPainter&, const QRectF&, const QColor&)>;
    /// An icon drawn by `painter` at every size it is asked for, disabled at
    /// 38 % opacity; for icon sets of screens that build on the kit's look.
    static QIcon painted(Painter painter, const QColor& color);
    /// Draws the icon into `rect` (a square is best; the drawing keeps its
    /// aspect ratio and is centred).
    static void paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color);
    /// Runs `draw` on a 24 x 24 grid scaled to the centred square of `rect`,
    /// antialiased, leaving the painter's state as it was; for icon sets
    /// drawn straight onto the target.
    static void paintOnGrid(QPainter& painter, const QRectF& rect,
                            const std::function<void(QPainter&)>& draw);
};

} // namespace talvorin::ui
