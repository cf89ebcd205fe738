#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace talvorin {

/// The kitchen display's own icons, drawn as vectors on a 24 x 24 grid like
/// the UI kit's.
class KitchenIcon {
public:
    enum Kind {
        Play,           ///< a triangle pointing right
        VolumeUp,       ///< a loudspeaker with waves
        VolumeOff,      ///< a loudspeaker crossed out
        Cocktail,       ///< a cocktail glass
        Cutlery,        ///< fork and knife
        Pot,            ///< a cooking pot
        PendingActions, ///< a clipboard with dots
        CheckCircle,    ///< a ticked circle
        TakeawayBag,    ///< a carrier bag
        Layers,         ///< stacked sheets
        Flame,          ///< a flame
        Clock,          ///< a clock face
        Check,          ///< a tick
    };

    static QIcon icon(Kind kind, const QColor& color);
    static void paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color);
};

} // namespace talvorin
