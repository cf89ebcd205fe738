#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace talvorin::ui {

/// The one registry of the terminal's icons: Material-style pictures drawn
/// as vectors on a 24 x 24 grid (no icon font is installed on the
/// terminals), so they scale to any size. Every station draws its icons
/// from here; a new icon is a new kind and a drawing in icon_drawings.cpp.
class Icon {
public:
    enum Kind {
        // Navigation and actions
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
        Edit,
        Delete,
        Search,
        Refresh,
        Print,
        Exit,        ///< a door with an arrow
        Play,        ///< a triangle pointing right
        UnfoldMore,  ///< a chevron up over a chevron down
        Tune,        ///< three sliders
        DoneAll,     ///< two ticks
        Bolt,        ///< a lightning bolt
        Save,        ///< a floppy disk
        Settings,    ///< a cog
        CloudUpload, ///< a cloud with an arrow up
        // Notices
        Info,
        Warning,
        Error,
        Block,   ///< a circle with a bar
        Pending, ///< a circle with three dots
        // Time
        Calendar,
        Clock,
        Timer,    ///< a stopwatch
        MoreTime, ///< a clock with a plus
        Hourglass,
        Restore, ///< a clock face with an arrow turning back (history)
        // Sound and speech
        VolumeUp,     ///< a loudspeaker with waves
        VolumeOff,    ///< a loudspeaker crossed out
        Announcement, ///< a loudspeaker
        Bell,         ///< a notification bell
        Language,     ///< a globe
        // The dining room and the kitchen
        Table,       ///< a dining table
        Link,        ///< two chain links
        LinkOff,     ///< two chain links struck through
        ServiceBell, ///< a reception bell
        Cart,        ///< a shopping cart
        Cup,         ///< a coffee cup
        Cocktail,    ///< a cocktail glass
        Restaurant,  ///< fork and knife
        FastFood,    ///< a burger
        Pot,         ///< a cooking pot
        Flame,       ///< a flame
        TakeawayBag, ///< a carrier bag
        Tag,         ///< a price tag
        Store,       ///< a shop front
        Delivery,    ///< a rider's scooter with a delivery box
        Rocket,      ///< a rocket
        // Papers, devices and people
        History,        ///< a receipt
        Pdf,            ///< a document marked PDF
        Image,          ///< a picture with a mountain and a sun
        PhotoLibrary,   ///< a stack of pictures
        PendingActions, ///< a clipboard with dots
        Layers,         ///< stacked sheets
        PointOfSale,    ///< a screen on a stand above a till
        StaffBadge,     ///< a clipped badge with a head and a name line
        MenuBook,       ///< an open book (a recipe)
        PrintOff,       ///< a printer struck through
        Premium,        ///< a rosette with a star
        // Serving tables
        RadioUnchecked, ///< an empty circle
        CheckBoxBlank,  ///< an empty rounded square
        CheckBoxTicked, ///< a rounded square with a tick
        AddCircle,      ///< a plus in a circle
        RemoveCircle,   ///< a minus in a circle
        Undo,           ///< a curved arrow back
        SwapHoriz,      ///< two arrows, one each way
        Seat,           ///< a chair
        People,         ///< two heads and shoulders
        Devices,        ///< a monitor and a phone
        // Bills and their state
        Lock,     ///< a closed padlock
        Inbox,    ///< an empty tray
        Payments, ///< a banknote
        Discount, ///< a percent sign in a circle
        HalfDone, ///< a circle, its right half filled
        // Reaching the store
        Place,     ///< a map pin
        Phone,     ///< a telephone handset
        Mail,      ///< an envelope
        Parking,   ///< a "P" in a rounded square
        Payment,   ///< a bank card
        Chat,      ///< a speech bubble
        AtSign,    ///< an "@"
        EventNote, ///< a calendar page with lines
        // Store records
        Description,  ///< a document with lines
        EditCalendar, ///< a calendar with a pen
        Checklist,    ///< ticks before lines
        QrCode,       ///< three corner squares and dots
        Yen,          ///< a yen sign
    };
    /// The last kind: a new kind goes before it or becomes it.
    static constexpr Kind lastKind = Yen;

    /// The icon in `color` at every size it is asked for; disabled, it is
    /// drawn at 38 % opacity.
    static QIcon icon(Kind kind, const QColor& color);
    /// Draws the icon into the centred square of `rect`, leaving the
    /// painter's state as it was.
    static void paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color);
};

} // namespace talvorin::ui
