/*
 * Computes where the parts of one kitchen card lie and draws them with a QPainter. The geometry
 * function splits the card's rectangle into fixed bands, and the middle layout then wraps the
 * texts inside the middle band. Painting and the scroll range query both go through these two
 * steps, so the limit a caller gets matches the one the painter clamps to. A short-lived painter
 * object keeps both results as members, and its paint steps read from them instead of measuring
 * the bands again. Fonts and rendered icons are shared between cards through function statics.
 */
#include "screens/kitchen/kitchen_card_painter.h"

#include "generated/app_localizations.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "widgets/elided_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace talvorin {

namespace Palette = ui::Palette;

using kitchen::CardAction;

namespace {

// Material shades of the cards.

constexpr int kPad = 10;
constexpr int kHeaderHeight = 26;
constexpr int kActionHeight = 36;
constexpr int kButtonGap = 6;
// Leaves room for the 20 px status icon and an 8 px gap before the dish name.
constexpr int kIndent = 28;
// The width of a tool; its height is 24, the same as the portion badge beside it.
constexpr qreal kToolSide = 28;
constexpr qreal kToolGap = 4;

// The tint of the status icon in the dish row. Expired and cancelled leave the switch and share
// the grey below it, as would a value outside the listed cases.
QColor statusColor(OrderStatus status) {
    switch (status) {
    case OrderStatus::pending:
        return QColor(Palette::orange700);
    case OrderStatus::preparing:
        return QColor(Palette::blue700);
    case OrderStatus::ready:
    case OrderStatus::completed:
        return QColor(Palette::green700);
    case OrderStatus::expired:
    case OrderStatus::cancelled:
        break;
    }
    return QColor(Palette::grey);
}

/// A colour laid over white at an opacity.
QColor overWhite(QRgb colour, double opacity) {
    // Built from a QRgb, the colour ignores any alpha in it, so the mixed result is opaque.
    const QColor c(colour);
    // Moves a channel from 255 towards its value and rounds to the nearest integer: 235 at opacity
    // 0.3 gives 255 - 6 + 0.5 = 249.5, cut to 249.
    auto mix = [opacity](int v) { return int(255 + (v - 255) * opacity + 0.5); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

/// Paints an icon from a cache of pixmaps: the cards draw the same dozen
/// icons over and over, and some of them are rendered through an image.
void paintIcon(QPainter& p, const QRectF& rect, ui::Icon::Kind kind, const QColor& color) {
    // One cache serves all cards and has no lock, so painting has to stay on the GUI thread, where
    // QPixmap belongs.
    static QHash<QString, QPixmap> cache;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // The pixmap is sized in device pixels to stay sharp on scaled screens: an 18 px icon at ratio
    // 1.5 is rendered as 27 x 27.
    const QSize size = (rect.size() * dpr).toSize();
    const QString key = QStringLiteral("%1/%2/%3x%4")
                            .arg(int(kind))
                            .arg(color.rgba())
                            .arg(size.width())
                            .arg(size.height());
    auto found = cache.constFind(key);
    if (found == cache.cend()) {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the pixmap is stored and drawn. The
            // pixmap's ratio is still 1 here, so the icon is painted over the full device pixel
            // size.
            QPainter painter(&pixmap);
            ui::Icon::paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), kind, color);
        }
        pixmap.setDevicePixelRatio(dpr);
        // The cache is emptied as a whole, not trimmed. The check comes before the insert, so it
        // can hold 257 entries, the next new icon clears it, and `found` still points at a live
        // entry.
        if (cache.size() > 256)
            cache.clear();
        found = cache.insert(key, pixmap);
    }
    p.drawPixmap(rect.topLeft(), *found);
}

/// Paints a rounded chip with optional leading icon; returns its width.
qreal paintChip(QPainter& p, const QPointF& topLeft, qreal maxWidth, const QString& text,
                const QFont& font, const QColor& fg, const QColor& bg, const QColor& border,
                std::optional<ui::Icon::Kind> icon, qreal height = kHeaderHeight) {
    const QFontMetricsF metrics(font);
    const qreal iconSide = icon ? 14 : 0;
    // 16 is the 8 px padding on both sides, and an icon takes another 14 + 4. A limit of 100 with
    // an icon therefore leaves 66 for the text.
    const qreal inner = maxWidth - 16 - (icon ? iconSide + 4 : 0);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max<qreal>(inner, 0));
    // The chip shrinks to its text, so the returned width can be less than maxWidth; callers place
    // the next chip by it.
    const qreal width =
        std::min(maxWidth, metrics.horizontalAdvance(shown) + 16 + (icon ? iconSide + 4 : 0));
    const QRectF box(topLeft, QSizeF(width, height));
    // A default-constructed QColor is invalid and means a chip without a border.
    p.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(bg);
    // Half a pixel inwards puts the centre of the 1 px pen on pixel centres, so the border stays
    // inside the box and crisp.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    qreal x = box.left() + 8;
    if (icon) {
        paintIcon(p, QRectF(x, box.center().y() - iconSide / 2, iconSide, iconSide), *icon, fg);
        x += iconSide + 4;
    }
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(x, box.top(), box.right() - x, box.height()),
               Qt::AlignVCenter | Qt::AlignLeft, shown);
    return width;
}

// Draws three quarters of a circle. Qt counts arcs in sixteenths of a degree, counter-clockwise,
// so the negated start angle makes the spinner turn clockwise as `angle` grows.
void paintSpinner(QPainter& p, const QPointF& centre, qreal radius, const QColor& color,
                  int angle) {
    p.save();
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -angle * 16,
              270 * 16);
    p.restore();
}

// The font is built at the first call and kept until the program ends, which lets CardPainter hold
// it by reference.
const QFont& smallCardFont() {
    static const QFont font = ui::appFont(12, false);
    return font;
}

// Layout and painting both take the name font from here; with different fonts the wrapped lines
// would no longer fit the width they were measured for.
QFont dishNameFont(bool done) {
    QFont font = ui::appFont(17, true);
    if (done)
        font.setStrikeOut(true);
    return font;
}

/// Where the content of a card's middle lies before it scrolls: the dish
/// row's name lines and portion badge, the options and the note box.
struct MiddleLayout {
    qreal textLeft = 0;
    QRectF quantity;
    QString quantityText;
    QStringList nameLines;
    qreal optionsTop = 0;
    QStringList optionLines;
    QStringList noteLines;
    // Stays a null rectangle when the card has no note; paintNote checks noteLines before using
    // it.
    QRectF noteBox;
    /// The height of all of it, from the top of the middle.
    qreal height = 0;
};

// Stacks the blocks from the top of the middle: `y` is where the next block starts, `bottom` where
// the last one ends, without the gap after it. With a 22 px name line, one 15 px option line and a
// one-line note, the options start at 28, the note box spans 47 to 70, and the height is 71.
MiddleLayout middleLayout(const KitchenCardGeometry& g, const KitchenDishGroup& card,
                          const AppLocale& locale, const kitchen::CardState& s) {
    MiddleLayout l;
    const QRectF& m = g.middle;
    l.textLeft = m.left() + kIndent;
    l.quantityText = QStringLiteral("×") + QString::number(s.quantity);
    // The extra 14 is 7 px of padding on each side of the count.
    const qreal badgeWidth =
        QFontMetricsF(ui::appFont(14, true)).horizontalAdvance(l.quantityText) + 14;
    l.quantity = QRectF(g.dishRowRight - badgeWidth, m.top(), badgeWidth, 24);

    const QFont nameFont = dishNameFont(s.done);
    // The name may run up to 8 px before the badge, so a wider count or a second tool leaves it
    // less room.
    l.nameLines = elidedLines(card.menuItem.getName(locale), nameFont,
                              int(l.quantity.left() - 8 - l.textLeft), 2);
    qreal y = m.top() + QFontMetricsF(nameFont).lineSpacing() * qreal(l.nameLines.size());
    // The row is at least as tall as the 24 px badge, even when a single name line is lower.
    y = std::max(y, m.top() + 24) + 4;
    qreal bottom = y - 4;

    const QFont& small = smallCardFont();
    const qreal lineSpacing = QFontMetricsF(small).lineSpacing();
    l.optionsTop = y;
    const QString options = kitchen::optionsText(card, locale);
    if (!options.isEmpty()) {
        l.optionLines = elidedLines(options, small, int(m.right() - l.textLeft), 2);
        y += lineSpacing * qreal(l.optionLines.size());
        bottom = y;
        y += 4;
    }
    const QString note = kitchen::noteText(card);
    if (!note.isEmpty()) {
        // The 12 is 6 px of padding on each side, matching the left inset used in paintNote.
        l.noteLines = elidedLines(note, small, int(m.right() - l.textLeft - 12), 2);
        // The extra 8 is 4 px above and below the lines; paintNote starts its text 4 px down to
        // match.
        l.noteBox = QRectF(l.textLeft, y, m.right() - l.textLeft,
                           lineSpacing * qreal(l.noteLines.size()) + 8);
        bottom = l.noteBox.bottom() + 1; // the box's border
    }
    l.height = bottom - m.top();
    return l;
}

// Rounds up so that the last fraction of a pixel can be reached: content of 71.2 in a middle of 60
// gives 12. Content that fits gives 0, never a negative range.
int scrollRange(const KitchenCardGeometry& g, const MiddleLayout& l) {
    return std::max(0, int(std::ceil(l.height - g.middle.height())));
}

/// Paints one card in its named steps: frame, header, middle (dish row,
/// options, note) and action row. Lives for one paint of one card.
class CardPainter {
public:
    // `context.l10n` is dereferenced here, so it must not be null. The card and the locale are
    // kept by reference and must outlive the object.
    CardPainter(QPainter& p, const QRect& rect, const KitchenDishGroup& card,
                const KitchenCardContext& context, bool busy, int spinnerAngle, int scroll)
        : p_(p)
        , card_(card)
        , locale_(context.locale)
        , l10n_(*context.l10n)
        , s_(kitchen::cardState(card, context.now))
        , g_(kitchenCardGeometry(rect, card, context.hasRecipe(card)))
        , l_(middleLayout(g_, card, locale_, s_))
        , scroll_(std::clamp(scroll, 0, scrollRange(g_, l_)))
        , busy_(busy)
        , spinnerAngle_(spinnerAngle) {
        // The geometry was computed at offset 0, because the offset can be clamped only once the
        // layout is known, and the layout needs the geometry. The tools are moved afterwards, to
        // where the geometry function would put them for this offset.
        for (auto& tool : g_.tools)
            tool.second.translate(0, -scroll_);
    }

    void paint() {
        paintFrame();
        paintHeader();
        paintMiddle();
        paintActionRow();
    }

private:
    /// The clock and the waited minutes at the header's right end.
    struct HeaderEnd {
        QString clock;
        QString minutes;
        // Includes 16 px for the clock icon: 14 for the icon and 2 for the gap.
        qreal clockWidth = 0;
        qreal badgeWidth = 0; // none once the card is done
        qreal width = 0;
    };

    // A closed card shows muted colours and a banner. The colour choices test this first, so a
    // closed card does not show as overdue or preparing in its frame.
    bool closed() const { return s_.done || s_.inactive; }
    /// Where the dish name, the options and the note start.
    qreal textLeft() const { return l_.textLeft; }

    /// The card's background by its state.
    QColor background() const {
        if (closed())
            return QColor(Palette::grey50);
        // Overdue is tested before preparing, in the same order as in paintFrame, so that ground
        // and border agree when both hold.
        if (s_.overdue)
            return overWhite(Palette::red50, 0.3);
        if (s_.preparing)
            return overWhite(Palette::blue50, 0.3);
        return QColor(Palette::white);
    }

    /// The card's background and border by its state; a raised shadow while
    /// it is open.
    void paintFrame() {
        const QColor bg = background();
        QColor border(Palette::grey300);
        qreal borderWidth = 1;
        bool raised = true;
        if (closed()) {
            raised = false;
        } else if (s_.overdue) {
            border = QColor(Palette::red400);
            borderWidth = 1.5;
        } else if (s_.preparing) {
            border = QColor(Palette::blue400);
            borderWidth = 1.5;
        }
        // The inset leaves room for the border and, with one more pixel at the bottom, for the
        // shadow.
        const QRectF frame = g_.frame.adjusted(1, 1, -1, -2);
        if (raised) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(ui::translucent(Palette::black, 28));
            // The shadow is the same shape 1.5 px lower. It is drawn first, so the opaque card
            // covers all but a thin strip at the bottom.
            p_.drawRoundedRect(frame.translated(0, 1.5), 10, 10);
        }
        p_.setPen(QPen(border, borderWidth));
        p_.setBrush(bg);
        p_.drawRoundedRect(frame, 10, 10);
    }

    /// Party and service chips on the left, clock and waited minutes on the
    /// right; the party chip gives way when the room runs out.
    void paintHeader() {
        // The right end is measured before anything is drawn, because the party chip gets only
        // what the clock and the badge leave over.
        const HeaderEnd end = headerEnd();
        paintPartyChips(end.width);
        paintClock(end);
        if (!s_.done)
            paintWaitedBadge(end);
    }

    // A 30 px clock text and 20 px of minutes give a clock of 46, a badge of 32 and a total of 46
    // + 32 + 6 = 84. A done card has no badge and needs just the 46.
    HeaderEnd headerEnd() const {
        HeaderEnd end;
        end.minutes = QString::number(s_.waitedMinutes) + QLatin1Char('m');
        end.badgeWidth = s_.done ? 0 : smallMetrics_.horizontalAdvance(end.minutes) + 12;
        end.clock = kitchen::clockText(card_.time);
        end.clockWidth = 16 + smallMetrics_.horizontalAdvance(end.clock);
        end.width = end.clockWidth + (s_.done ? 0 : end.badgeWidth + 6);
        return end;
    }

    void paintPartyChips(qreal endWidth) {
        const QRectF& h = g_.header;
        const QFont chipFont = ui::appFont(13, true);
        const bool takeaway = kitchen::showsTakeaway(card_);
        const QString serviceText = takeaway ? l10n_.takeaway() : QStringLiteral("堂食");
        // Adds the same padding and icon space as paintChip, so the service chip has room for its
        // whole text.
        const qreal serviceWidth =
            smallMetrics_.horizontalAdvance(serviceText) + 16 + (takeaway ? 18 : 0);
        QColor partyColour(Palette::indigo700);
        if (card_.tableId == QLatin1String("takeaway"))
            partyColour = QColor(Palette::deepOrange600);
        else if (card_.tableId == QLatin1String("R"))
            partyColour = QColor(Palette::amber800);
        // The 12 covers a 6 px gap after each chip: a 300 px header with an end of 84 and a
        // service chip of 60 leaves 144. The limit does not drop below 40, so part of the party
        // text stays readable.
        const qreal partyMax = std::max<qreal>(40, h.width() - endWidth - serviceWidth - 12);
        const qreal partyWidth =
            paintChip(p_, h.topLeft(), partyMax, kitchen::partyText(card_, l10n_), chipFont,
                      QColor(Palette::white), partyColour, QColor(), std::nullopt);
        const QPointF serviceAt(h.left() + partyWidth + 6, h.top());
        if (takeaway)
            paintChip(p_, serviceAt, serviceWidth, serviceText, smallFont_,
                      QColor(Palette::orange900), QColor(Palette::orange50),
                      QColor(Palette::orange300), ui::Icon::TakeawayBag);
        else
            paintChip(p_, serviceAt, serviceWidth, serviceText, smallFont_,
                      QColor(Palette::teal800), QColor(Palette::teal50), QColor(Palette::teal300),
                      std::nullopt);
    }

    void paintClock(const HeaderEnd& end) {
        const QRectF& h = g_.header;
        const QColor colour = s_.overdue ? QColor(Palette::red600) : QColor(Palette::grey600);
        const qreal x = h.right() - end.width;
        paintIcon(p_, QRectF(x, h.center().y() - 7, 14, 14), ui::Icon::Clock, colour);
        p_.setFont(smallFont_);
        p_.setPen(colour);
        p_.drawText(QRectF(x + 16, h.top(), end.clockWidth - 16, h.height()), Qt::AlignVCenter,
                    end.clock);
    }

    // Sets no font of its own and relies on the small font that paintClock has just set, so it
    // must run after it.
    void paintWaitedBadge(const HeaderEnd& end) {
        const QRectF& h = g_.header;
        const QRectF badge(h.right() - end.badgeWidth, h.center().y() - 10, end.badgeWidth, 20);
        p_.setPen(Qt::NoPen);
        p_.setBrush(s_.overdue ? QColor(Palette::red50) : QColor(Palette::grey200));
        p_.drawRoundedRect(badge, 6, 6);
        p_.setPen(s_.overdue ? QColor(Palette::red900) : QColor(Palette::grey800));
        p_.drawText(badge, Qt::AlignCenter, end.minutes);
    }

    /// The dish row, the options and the note, one under the other, cut at
    /// the action row and shown from the scroll offset down; a fade at an
    /// edge tells that there is more beyond it.
    void paintMiddle() {
        p_.save();
        // The clip is set before the translation, so it stays fixed on the card while the content
        // moves beneath it.
        p_.setClipRect(g_.middle);
        p_.translate(0, -scroll_);
        paintDishRow();
        paintOptions();
        paintNote();
        // The tool rectangles already include the scroll offset, so the translation is undone
        // before they are drawn; otherwise they would move twice as far. The clip still applies to
        // them.
        p_.translate(0, scroll_);
        paintTools();
        // The fades come last so that they cover the texts and the tools alike.
        const int range = scrollRange(g_, l_);
        if (scroll_ > 0)
            paintFade(g_.middle.top(), true, scroll_);
        if (scroll_ < range)
            paintFade(g_.middle.bottom(), false, range - scroll_);
        p_.restore();
    }

    /// A short fade into the card's background at the middle's top or
    /// bottom edge `edge`, shorter when only a little more lies beyond.
    void paintFade(qreal edge, bool top, int beyond) {
        // One pixel beyond the edge gives a fade of 8, three give 12, and six or more give the
        // full 18.
        const qreal kFade = std::min<qreal>(18, 6 + 2 * beyond);
        const QColor solid = background();
        // The clear end keeps the background's red, green and blue, so only the opacity changes
        // along the band.
        QColor clear = solid;
        clear.setAlpha(0);
        const QRectF band(g_.middle.left(), top ? edge : edge - kFade, g_.middle.width(), kFade);
        QLinearGradient gradient(band.topLeft(), band.bottomLeft());
        gradient.setColorAt(0, top ? solid : clear);
        gradient.setColorAt(1, top ? clear : solid);
        p_.fillRect(band, gradient);
    }

    /// The recipe and print buttons: an icon on a light round ground.
    void paintTools() {
        for (const auto& [tool, rect] : g_.tools) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(QColor(Palette::grey100));
            p_.drawRoundedRect(rect, 6, 6);
            const QRectF icon(rect.center().x() - 9, rect.center().y() - 9, 18, 18);
            if (tool == CardTool::recipe)
                paintIcon(p_, icon, ui::Icon::MenuBook, QColor(Palette::brown));
            else
                paintIcon(p_, icon, ui::Icon::Print, QColor(Palette::blueGrey800));
        }
    }

    /// Status icon, dish name (up to two lines) and portion count.
    void paintDishRow() {
        const QRectF& m = g_.middle;
        // A card that is neither done nor preparing gets the pending icon, cancelled and expired
        // ones included; the grey of statusColor sets those apart.
        const ui::Icon::Kind statusIcon = s_.done        ? ui::Icon::CheckCircle
                                          : s_.preparing ? ui::Icon::Restaurant
                                                         : ui::Icon::PendingActions;
        paintIcon(p_, QRectF(m.left(), m.top() + 1, 20, 20), statusIcon, statusColor(card_.status));
        paintQuantityBadge();

        const QFont nameFont = dishNameFont(s_.done);
        const QFontMetricsF nameMetrics(nameFont);
        qreal y = m.top();
        p_.setFont(nameFont);
        p_.setPen(closed() ? QColor(Palette::grey600) : QColor(Palette::grey900));
        for (const QString& line : l_.nameLines) {
            // Drawing at a point places the baseline there, so the ascent is added to the top of
            // the line.
            p_.drawText(QPointF(textLeft(), y + nameMetrics.ascent()), line);
            y += nameMetrics.lineSpacing();
        }
    }

    /// "×3" at the right end of the dish row: blue for one portion, red for
    /// several, grey once closed.
    void paintQuantityBadge() {
        const QRectF& box = l_.quantity;
        const QFont font = ui::appFont(14, true);
        p_.setPen(Qt::NoPen);
        p_.setBrush(closed()           ? QColor(Palette::grey400)
                    : s_.quantity == 1 ? QColor(Palette::blue700)
                                       : QColor(Palette::red600));
        p_.drawRoundedRect(box, 12, 12);
        p_.setFont(font);
        p_.setPen(QColor(Palette::white));
        p_.drawText(box, Qt::AlignCenter, l_.quantityText);
    }

    /// The chosen options, up to two lines.
    void paintOptions() {
        p_.setFont(smallFont_);
        p_.setPen(QColor(Palette::blueGrey600));
        qreal y = l_.optionsTop;
        for (const QString& line : l_.optionLines) {
            p_.drawText(QPointF(textLeft(), y + smallMetrics_.ascent()), line);
            y += smallMetrics_.lineSpacing();
        }
    }

    /// The orders' messages in a red box, up to two lines.
    void paintNote() {
        if (l_.noteLines.isEmpty())
            return;
        const QRectF& box = l_.noteBox;
        const QStringList& lines = l_.noteLines;
        p_.setFont(smallFont_);
        p_.setPen(QPen(QColor(Palette::red300), 1));
        p_.setBrush(QColor(Palette::red50));
        p_.drawRoundedRect(box, 4, 4);
        p_.setPen(QColor(Palette::red900));
        // Starts below the 4 px of top padding that middleLayout counted into the box height.
        qreal ly = box.top() + 4;
        for (const QString& line : lines) {
            p_.drawText(QPointF(box.left() + 6, ly + smallMetrics_.ascent()), line);
            ly += smallMetrics_.lineSpacing();
        }
    }

    /// The buttons of an open card, else the banner of a closed one.
    void paintActionRow() {
        // Set here for the banner too: paintClosedBanner draws its text without choosing a font.
        p_.setFont(buttonFont_);
        if (closed()) {
            paintClosedBanner();
            return;
        }
        for (const auto& [action, rect] : g_.buttons)
            paintButton(action, rect);
    }

    /// "Mark Ready" with a tick on green once done; "已取消" or "已过期" on
    /// grey for a cancelled or expired line.
    void paintClosedBanner() {
        const QRectF& row = g_.actionRow;
        const QRectF box(row.left(), row.top() + 1, row.width(), 34);
        const QColor fg = s_.done ? QColor(Palette::green800) : QColor(Palette::grey600);
        p_.setPen(QPen(s_.done ? QColor(Palette::green200) : QColor(Palette::grey300), 1));
        p_.setBrush(s_.done ? QColor(Palette::green50) : QColor(Palette::grey100));
        p_.drawRoundedRect(box, 8, 8);
        const QString text = s_.done                                  ? l10n_.markReady()
                             : card_.status == OrderStatus::cancelled ? QStringLiteral("已取消")
                                                                      : QStringLiteral("已过期");
        const qreal tw = QFontMetricsF(buttonFont_).horizontalAdvance(text);
        // Centres icon and text as one block; 22 is the 18 px icon and a 4 px gap. A 70 px text
        // with the tick makes 92, so it starts 46 px left of the centre.
        const qreal iconX = box.center().x() - (tw + (s_.done ? 22 : 0)) / 2;
        if (s_.done)
            paintIcon(p_, QRectF(iconX, box.center().y() - 9, 18, 18), ui::Icon::Check, fg);
        p_.setPen(fg);
        p_.drawText(QRectF(iconX + (s_.done ? 22 : 0), box.top(), tw + 2, box.height()),
                    Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    /// One button: "Start Preparing" outlined, the others filled; faded with
    /// a spinner in place of its icon (or label) while the card is busy.
    void paintButton(CardAction action, const QRectF& r) {
        const bool outlined = action == CardAction::startPreparing;
        QColor fill =
            action == CardAction::finishOne ? QColor(Palette::teal600) : QColor(Palette::green600);
        QColor fg = QColor(Palette::white);
        if (outlined) {
            fill = QColor(Palette::white);
            fg = QColor(Palette::blue700);
        }
        // Keeps the opacity, font and pen of this button from reaching the next one.
        p_.save();
        if (busy_)
            p_.setOpacity(0.55);
        p_.setPen(outlined ? QPen(QColor(Palette::blue700), 1.2) : Qt::NoPen);
        p_.setBrush(fill);
        p_.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QString text = kitchen::actionText(action, s_.quantity, l10n_);
        const bool hasIcon =
            action == CardAction::startPreparing || action == CardAction::markReady;
        // Three buttons share a narrow card: the label shrinks a little
        // before it is cut.
        QFont font = buttonFont_;
        // With an icon, 34 is 22 for icon and gap plus 6 on each side; without one, 4 on each side
        // remain. A 110 px button has room for 76 or 102 px of label.
        const qreal room = r.width() - (hasIcon ? 34 : 8);
        // Shrinks one pixel at a time and stops at 11. A font whose size is not set in pixels
        // reports -1 and is left as it is.
        while (font.pixelSize() > 11 && QFontMetricsF(font).horizontalAdvance(text) > room)
            font.setPixelSize(font.pixelSize() - 1);
        p_.setFont(font);
        const QFontMetricsF bm(font);
        if (hasIcon) {
            // Still too long: two lines rather than a cut label.
            QStringList lines{text};
            if (bm.horizontalAdvance(text) > room)
                lines = elidedLines(text, font, int(room), 2);
            // The block is centred by its widest line, so a wrapped label does not push the icon
            // too far left.
            qreal tw = 0;
            for (const QString& line : lines)
                tw = std::max(tw, bm.horizontalAdvance(line));
            const qreal left = r.center().x() - (tw + 22) / 2;
            const QRectF iconRect(left, r.center().y() - 9, 18, 18);
            if (busy_)
                paintSpinner(p_, iconRect.center(), 7, fg, spinnerAngle_);
            else
                paintIcon(p_, iconRect, outlined ? ui::Icon::Play : ui::Icon::Check, fg);
            p_.setPen(fg);
            // Without the single-line flag, drawText breaks at the newline, and AlignVCenter
            // centres both lines together.
            p_.drawText(QRectF(left + 22, r.top(), tw + 2, r.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, lines.join(QLatin1Char('\n')));
        } else if (busy_) {
            // There is no icon to replace here, so the spinner takes the place of the whole label.
            paintSpinner(p_, r.center(), 8, fg, spinnerAngle_);
        } else {
            p_.setPen(fg);
            p_.drawText(r, Qt::AlignCenter, bm.elidedText(text, Qt::ElideRight, r.width() - 8));
        }
        p_.restore();
    }

    QPainter& p_;
    const KitchenDishGroup& card_;
    const AppLocale& locale_;
    const AppLocalizations& l10n_;
    // Members are initialised in the order declared here, whatever the constructor's list says.
    // The geometry, the layout and the scroll offset each build on members above them, so this
    // order must be kept.
    const kitchen::CardState s_;
    // Not const like its neighbours, because the constructor shifts the tools by the scroll
    // offset.
    KitchenCardGeometry g_;
    const MiddleLayout l_;
    const int scroll_;
    const bool busy_;
    const int spinnerAngle_;
    const QFont& smallFont_ = smallCardFont();
    const QFontMetricsF smallMetrics_{smallFont_};
    const QFont buttonFont_ = ui::appFont(13, true);
};

} // namespace

// For a 300 x 200 card at the origin, the header spans 10 to 36, the middle 44 to 146 and the
// action row 154 to 190. The print button then lies at 262 to 290 and the recipe button at 230 to
// 258, which puts dishRowRight at 226, or at 258 without a recipe.
KitchenCardGeometry kitchenCardGeometry(const QRect& rect, const KitchenDishGroup& card,
                                        bool hasRecipe, int scroll) {
    KitchenCardGeometry g;
    g.frame = QRectF(rect);
    const QRectF inner = g.frame.adjusted(kPad, kPad, -kPad, -kPad);
    g.header = QRectF(inner.left(), inner.top(), inner.width(), kHeaderHeight);
    g.actionRow =
        QRectF(inner.left(), inner.bottom() - kActionHeight, inner.width(), kActionHeight);
    // Keeps 8 px free above and below. On a card too low for all three bands the height becomes 0
    // instead of negative.
    g.middle = QRectF(inner.left(), g.header.bottom() + 8, inner.width(),
                      std::max<qreal>(0, g.actionRow.top() - 8 - g.header.bottom() - 8));
    // The tools sit at the right end of the dish row, print outermost.
    qreal right = g.middle.right();
    auto addTool = [&](CardTool tool) {
        g.tools.emplace_back(tool,
                             QRectF(right - kToolSide, g.middle.top() - scroll, kToolSide, 24));
        right -= kToolSide + kToolGap;
    };
    addTool(CardTool::print);
    if (hasRecipe)
        addTool(CardTool::recipe);
    g.dishRowRight = right;
    const std::vector<CardAction> actions = kitchen::cardActions(card);
    // Without actions there are no buttons, and the division by their number is skipped.
    if (!actions.empty()) {
        const qreal n = qreal(actions.size());
        // The buttons share the row equally after the gaps are taken out: three in 280 px get (280
        // - 12) / 3, about 89.3 each.
        const qreal w = (g.actionRow.width() - kButtonGap * (n - 1)) / n;
        qreal x = g.actionRow.left();
        for (CardAction a : actions) {
            g.buttons.emplace_back(a, QRectF(x, g.actionRow.top(), w, kActionHeight));
            x += w + kButtonGap;
        }
    }
    return g;
}

// Measures at offset 0, which is enough because the tools' vertical position does not enter the
// content height. The result depends on the context's time and locale, so it can change when
// either does.
int kitchenCardScrollRange(const QRect& rect, const KitchenDishGroup& card,
                           const KitchenCardContext& context) {
    const KitchenCardGeometry g = kitchenCardGeometry(rect, card, context.hasRecipe(card));
    return scrollRange(g, middleLayout(g, card, context.locale,
                                       kitchen::cardState(card, context.now)));
}

void paintKitchenCard(QPainter& painter, const QRect& rect, const KitchenDishGroup& card,
                      const KitchenCardContext& context, bool busy, int spinnerAngle,
                      int scroll) {
    CardPainter(painter, rect, card, context, busy, spinnerAngle, scroll).paint();
}

} // namespace talvorin
