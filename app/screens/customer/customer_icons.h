#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace talvorin {

/// The customer screen's own icons beside the UI kit's set, drawn as vectors
/// on a 24 x 24 grid in the same manner.
class CustomerIcon {
public:
    enum Kind {
        Table,        ///< a dining table
        Link,         ///< two chain links
        Bell,         ///< a notification bell
        Cart,         ///< a shopping cart
        ServiceBell,  ///< a reception bell
        Cup,          ///< a coffee cup
        Restaurant,   ///< fork and knife
        Tag,          ///< a price tag
        Block,        ///< a circle with a bar
        Timer,        ///< a stopwatch
        MoreTime,     ///< a clock with a plus
        History,      ///< a receipt
        Pdf,          ///< a document marked PDF
        Store,        ///< a shop front
        Announcement, ///< a loudspeaker
        FastFood,     ///< a burger
        Exit,         ///< a door with an arrow
        Info,
        Check,
        Edit,
        Add,
        Menu,
        Language,
        Calendar,
    };

    static QIcon icon(Kind kind, const QColor& color);
    static void paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color);
};

} // namespace talvorin
