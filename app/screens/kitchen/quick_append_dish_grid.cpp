/*
 * Draws the dishes as a scrolling grid of cards and reports taps by dish id. New data enters
 * through setDishes(), which drops the tiles of dishes that are gone and lays the grid out again;
 * scrolling and resizing end in the same placing step, which makes, updates, moves and hides
 * tiles. Every tile holds a copy of its data and paints its card, tags, name and price itself,
 * while the picture, its placeholder and the sold-out veil are child widgets. Sizes, prices and
 * tag wording come from the quickappend rules. Tiles are keyed by dish id, so the list should hold
 * an id once.
 */
#include "screens/kitchen/quick_append_dish_grid.h"

#include "models/money.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "screens/kitchen/quick_append_rules.h"
#include "widgets/app_network_image.h"
#include "widgets/dish_picture_placeholder.h"
#include "widgets/elided_text.h"
#include "widgets/text_chip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

constexpr double kRadius = 10;
// Together with the gap below this sets the pitch of wrapped tag rows: 18 + 4, so a second row
// starts 22 px under the first.
constexpr int kTagHeight = 18;
constexpr int kTagGap = 4;
constexpr int kTextPadding = 10;
constexpr int kMarker = 24;

/// The sold-out veil over a picture: dark, with a red label in the middle.
class SoldOutVeil : public QWidget {
public:
    explicit SoldOutVeil(QWidget* parent)
        : QWidget(parent) {
        // The veil covers the picture, so without this a press on a sold-out dish would reach the
        // veil and not the tile that counts taps.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), ui::translucent(Palette::black, 140));
        const QString text = QStringLiteral("已售罄");
        const QFont font = ui::appFont(14, true);
        p.setFont(font);
        const QFontMetrics metrics(font);
        const QRectF label(0, 0, metrics.horizontalAdvance(text) + 16, metrics.height() + 8);
        // Moves the label's centre, which starts near the top left corner, onto the centre of the
        // widget. The label is the text size plus 8 px at either side and 4 px above and below.
        const QRectF placed = label.translated(QPointF(width(), height()) / 2 - label.center());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::red600));
        p.drawRoundedRect(placed, 4, 4);
        p.setPen(QColor(Palette::white));
        p.drawText(placed, Qt::AlignCenter, text);
    }
};

// A closed outline with round left corners and a straight right side, because the picture touches
// the card's edge at the left and the text at the right. Each corner is a quadratic curve with its
// control point on the square corner.
QPainterPath leftRoundedPath(const QRectF& r, double radius) {
    QPainterPath path;
    path.moveTo(r.right(), r.top());
    path.lineTo(r.left() + radius, r.top());
    path.quadTo(r.left(), r.top(), r.left(), r.top() + radius);
    path.lineTo(r.left(), r.bottom() - radius);
    path.quadTo(r.left(), r.bottom(), r.left() + radius, r.bottom());
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

} // namespace

// ---- QuickAppendDishTile ----------------------------------------------------------------

QuickAppendDishTile::QuickAppendDishTile(const QString& dishId, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("quick_append_dish_") + dishId);
    setCursor(Qt::PointingHandCursor);
    veil_ = new SoldOutVeil(this);
    // Hidden until set() knows whether the dish is sold out.
    veil_->hide();
}

// Stores the data and works out the drink look before the picture is touched, since
// rebuildPicture() reads both from the members. The final update() repaints the text even when the
// picture stays.
void QuickAppendDishTile::set(const DishTileData& data, const DishTileContext& context) {
    data_ = data;
    context_ = context;
    soldOut_ = data.item.isSoldOutAt(context.now);
    drink_ = isDrink(data.item);
    // The pictureMade_ test forces the first build: a dish without an address that is no drink
    // equals the members' starting values and would otherwise get no placeholder.
    if (!pictureMade_ || pictureUrl_ != data.item.imageUrl || pictureDrink_ != drink_)
        rebuildPicture();
    veil_->setVisible(soldOut_);
    // A newly made picture is stacked above its older siblings, so the veil has to be lifted over
    // it again.
    veil_->raise();
    setAccessibleName(data.item.getName(context.locale));
    update();
}

// Replaces the child that fills the picture area: a placeholder when the dish has no address,
// otherwise a network image that brings its own loading and error placeholders. The address and
// look are noted first so that set() can tell when the next rebuild is due.
void QuickAppendDishTile::rebuildPicture() {
    pictureMade_ = true;
    pictureUrl_ = data_.item.imageUrl;
    pictureDrink_ = drink_;
    // image_ is a QPointer and turns null by itself on deletion; placeholder_ is a plain pointer
    // and must be cleared by hand, because resizeEvent() below goes through both.
    delete image_;
    delete placeholder_;
    placeholder_ = nullptr;
    const bool drink = drink_;
    if (pictureUrl_.isEmpty()) {
        placeholder_ = new DishPicturePlaceholder(drink, false, this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        placeholder_->show();
    } else {
        AppNetworkImage::Config config;
        config.imageUrl = pictureUrl_;
        config.fallbackUrl = AppNetworkImage::defaultFallbackFor(pictureUrl_);
        config.decodeWidth = 480;
        config.decodeHeight = 300;
        // Both builders take the drink flag by value, so they do not depend on the tile's members
        // when the image calls them.
        config.placeholderBuilder = [drink](const QString&) {
            return new DishPicturePlaceholder(drink, true);
        };
        config.errorBuilder = [drink](const QString&, const QString&) {
            return new DishPicturePlaceholder(drink, false);
        };
        image_ = new AppNetworkImage(std::move(config), this);
        image_->setObjectName(QStringLiteral("quick_append_dish_picture"));
        image_->setAttribute(Qt::WA_TransparentForMouseEvents);
        image_->show();
    }
    // The tile's size has not changed, so Qt sends no resize; calling the handler directly gives
    // the new child its place and mask. It ignores its argument, which is why null will do.
    resizeEvent(nullptr);
}

// The picture takes the full height and a width that follows the tile: a tile 300 px wide gets 190
// px of picture and leaves 110 px for the text side.
QRect QuickAppendDishTile::pictureRect() const {
    const int w = int(std::lround(quickappend::pictureWidth(width())));
    return QRect(0, 0, w, height());
}

void QuickAppendDishTile::resizeEvent(QResizeEvent*) {
    // Keeps 1 px free at the left, top and bottom so that the card's border stays visible around
    // the picture.
    const QRect picture = pictureRect().adjusted(1, 1, 0, -1);
    // A mask uses the child's own coordinates, hence the origin at 0, 0. The radius is 1 px less
    // than the card's, so the picture's corners follow the inside of the border.
    const QRegion mask(leftRoundedPath(QRectF(0, 0, picture.width(), picture.height()), kRadius - 1)
                           .toFillPolygon()
                           .toPolygon());
    // At most one of the picture and the placeholder exists, and before the first set() neither
    // does, so null entries are skipped.
    for (QWidget* w : {static_cast<QWidget*>(image_.data()), placeholder_, veil_}) {
        if (!w)
            continue;
        w->setGeometry(picture);
        w->setMask(mask);
    }
}

// Builds the tag row afresh from the current data, so painting and tagTexts() cannot disagree. The
// id tag is unconditional, so the list has at least one entry.
QList<QuickAppendDishTile::Tag> QuickAppendDishTile::tags() const {
    const QRgb family = drink_ ? Palette::blue700 : Palette::deepOrange700;
    QList<Tag> list;
    list.append({QStringLiteral("#") + data_.item.id, -1, family,
                 drink_ ? Palette::blue50 : Palette::orange50});
    if (drink_)
        list.append({context_.drinksText, ui::Icon::Cup, Palette::blue700, Palette::blue50});
    if (data_.unfinished > 0)
        list.append({quickappend::unfinishedTagText(data_.item, data_.unfinished, context_.locale),
                     data_.item.isBarItem() ? ui::Icon::Cocktail : ui::Icon::Restaurant,
                     Palette::red700, Palette::red50});
    // showsRecentTag() is true only when a time is present, which is what allows the dereference
    // in the next step.
    if (quickappend::showsRecentTag(data_.latest, context_.now))
        list.append({quickappend::recentOrderTimeText(*data_.latest, context_.now), ui::Icon::Clock,
                     Palette::amber800, Palette::amber50});
    return list;
}

QStringList QuickAppendDishTile::tagTexts() const {
    QStringList texts;
    for (const Tag& tag : tags())
        texts.append(tag.text);
    return texts;
}

// Paints from back to front: shadow, card, tags, name, price and marker. Child widgets are drawn
// after their parent, so the picture and the veil end up above the card.
void QuickAppendDishTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the widest border, 1.5 px, lies outside the rectangle, so an inset of 0.75 keeps it
    // from being clipped. The extra pixel at the bottom is room for the shadow, which is shifted
    // down by 1.
    const QRectF card = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -1.75);

    // A light shadow, then the card with its border.
    p.setPen(Qt::NoPen);
    p.setBrush(ui::translucent(Palette::black, 18));
    p.drawRoundedRect(card.translated(0, 1), kRadius, kRadius);
    p.setBrush(QColor(Palette::white));
    const bool waiting = data_.unfinished > 0;
    QPen border(QColor(waiting ? (drink_ ? Palette::purple : Palette::orange)
                               : (drink_ ? Palette::blue100 : Palette::grey300)),
                waiting ? 1.5 : 1.2);
    p.setPen(border);
    p.drawRoundedRect(card, kRadius, kRadius);

    const QRgb family = drink_ ? Palette::blue700 : Palette::deepOrange;
    const int left = pictureRect().width() + kTextPadding;
    const int textWidth = width() - left - kTextPadding;
    // The picture is at least 120 px wide and the paddings take 20, so a tile of 140 px or less
    // has no text column and ends here with just its card.
    if (textWidth <= 0)
        return;

    // The tag row, wrapping.
    constexpr int kTagPixels = 11;
    const QFontMetricsF tagMetrics(ui::appFont(kTagPixels, true));
    int x = left;
    int y = 10;
    for (const Tag& tag : tags()) {
        std::optional<ui::Icon::Kind> icon;
        if (tag.icon >= 0)
            icon = ui::Icon::Kind(tag.icon);
        // The width paintTag gives the tag.
        const double w =
            tagMetrics.horizontalAdvance(tag.text) + 12 + (icon ? kTagPixels + 1 + 3 : 0);
        // The test of x keeps a tag that is wider than the whole column on the row it starts;
        // without it such a tag at the left edge would leave an empty row above itself.
        if (x > left && x + w > left + textWidth) {
            x = left;
            y += kTagHeight + kTagGap;
        }
        paintTag(p, QPointF(x, y), tag.text, QColor(tag.background), QColor(tag.foreground), icon,
                 kTagPixels, kTagHeight);
        // Rounded up so that the fraction of a pixel lost in the integer position cannot eat into
        // the gap.
        x += int(std::ceil(w)) + kTagGap;
    }
    y += kTagHeight + 6;

    // The name, at most two lines.
    const QFont nameFont = ui::appFont(15, true);
    // The line height decides how many lines fit. At a tile height of 135 and a line height of 20,
    // one tag row puts y at 34 and leaves 65 px, enough for the limit of two lines; three tag rows
    // put y at 78 and leave 21 px, so one line. The lower limit keeps one line even when there is
    // no room.
    const QFontMetrics nameMetrics(nameFont);
    p.setFont(nameFont);
    p.setPen(QColor(soldOut_ ? Palette::grey : Palette::grey900));
    // As many lines as fit above the price line (two at most), the last one
    // elided, so a long name never ends cut off without its ellipsis.
    const int room = std::clamp((height() - 36 - y) / nameMetrics.height(), 1, 2);
    const QStringList lines =
        elidedLines(data_.item.getName(context_.locale), nameFont, textWidth, room);
    for (const QString& line : lines) {
        p.drawText(QRect(left, y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   line);
        y += nameMetrics.height();
    }

    // The price line and the add marker.
    const quickappend::ShownPrice price = quickappend::shownPrice(data_.item);
    // Text drawn at a point stands on its baseline, so the price sits 12 px above the bottom edge
    // whatever the tags and the name took.
    const int baseline = height() - 12;
    const QFont priceFont = ui::appFont(18, true);
    p.setFont(priceFont);
    p.setPen(QColor(soldOut_ ? Palette::grey : family));
    const QString shown = money::yen(price.price);
    p.drawText(QPoint(left, baseline), shown);
    if (price.struck) {
        // Measured with the larger price font, because the struck price follows the text drawn in
        // that font.
        const int after = left + QFontMetrics(priceFont).horizontalAdvance(shown) + 6;
        QFont struckFont = ui::appFont(12);
        struckFont.setStrikeOut(true);
        p.setFont(struckFont);
        p.setPen(QColor(Palette::grey));
        p.drawText(QPoint(after, baseline), money::yen(*price.struck));
    }
    // The marker is painted and has no click area of its own; a tap on it is a tap on the tile.
    const QRectF marker(width() - kTextPadding - kMarker, height() - 10 - kMarker, kMarker, kMarker);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(soldOut_ ? Palette::grey : family));
    p.drawEllipse(marker);
    ui::Icon::paint(p, marker.adjusted(4, 4, -4, -4), ui::Icon::Add, QColor(Palette::white));
}

// The base handler would ignore the press and pass it to the parent. Leaving it accepted makes the
// tile receive the matching release.
void QuickAppendDishTile::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void QuickAppendDishTile::mouseReleaseEvent(QMouseEvent* event) {
    // A tap needs the left button pressed and released inside the tile, so dragging off it
    // cancels. A sold-out tile emits tapped() as well.
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    // Cleared before the signal, so a slot that runs its own event loop, such as a dialog, does
    // not find the press still pending.
    pressed_ = false;
    if (tap)
        Q_EMIT tapped();
}

// ---- QuickAppendDishGrid ----------------------------------------------------------------

QuickAppendDishGrid::QuickAppendDishGrid(QWidget* parent)
    : QScrollArea(parent) {
    setObjectName(QStringLiteral("quick_append_dish_grid"));
    setFrameShape(QFrame::NoFrame);
    // relayout() sizes the content widget itself, because its height depends on the number of
    // rows.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("quick_append_dish_grid_content"));
    setWidget(content_);
    viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the content's background filling on.
    content_->setAutoFillBackground(false);
    // Scrolling brings new rows into view, and their tiles may not exist yet.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeVisible(); });
}

// Replaces the list and the shared context, then lays out again. A dish that stays listed keeps
// its tile and so its loaded picture, even when its position changes.
void QuickAppendDishGrid::setDishes(const QList<DishTileData>& dishes,
                                    const DishTileContext& context) {
    dishes_ = dishes;
    context_ = context;
    // Tiles of dishes no longer listed go.
    QSet<QString> listed;
    for (const DishTileData& d : dishes_)
        listed.insert(d.item.id);
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (!listed.contains(it.key())) {
            // The widget is deleted while the iterator is still valid; erase() then returns the
            // next entry, so the loop must not advance by itself in this branch.
            delete it.value();
            it = tiles_.erase(it);
        } else {
            ++it;
        }
    }
    relayout();
}

void QuickAppendDishGrid::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    relayout();
}

// Rounds the two edges and not the width, so errors do not add up over a row. With 8 px margins
// and spacing, a width of 1101 in 3 columns gives tiles of 356.33: they come out 356, 357 and 356
// px wide with gaps of exactly 8.
QRect QuickAppendDishGrid::tileRect(int index) const {
    const int column = index % columns_;
    const int row = index / columns_;
    const double x = quickappend::kGridMargin + column * (tileWidth_ + quickappend::kGridSpacing);
    const int y = quickappend::kGridMargin +
                  row * (quickappend::kTileHeight + quickappend::kGridSpacing);
    const int left = int(std::lround(x));
    const int right = int(std::lround(x + tileWidth_));
    return QRect(left, y, right - left, quickappend::kTileHeight);
}

void QuickAppendDishGrid::relayout() {
    const int width = viewport()->width();
    // The columns and tile width must be set before the content is resized, since the resize can
    // move the scroll bar and so run placeVisible() with them.
    columns_ = quickappend::gridColumns(width);
    tileWidth_ = quickappend::tileWidth(width, columns_);
    // Division rounded up: 9 dishes in 4 columns give (9 + 3) / 4 = 3 rows. An empty list gives 0
    // rows.
    const int rows = (int(dishes_.size()) + columns_ - 1) / columns_;
    const int height = rows == 0 ? 0
                                 : 2 * quickappend::kGridMargin + rows * quickappend::kTileHeight +
                                       (rows - 1) * quickappend::kGridSpacing;
    content_->resize(width, std::max(height, viewport()->height()));
    // Called explicitly because the scroll bar reports only changes of its value, and most layouts
    // leave it where it was.
    placeVisible();
}

// Brings every tile that touches the visible part up to date and hides the others. Hidden tiles
// keep their last data until they come into view again.
void QuickAppendDishGrid::placeVisible() {
    const int top = verticalScrollBar()->value();
    const QRect view(0, top, viewport()->width(), viewport()->height());
    QSet<QString> placed;
    for (int i = 0; i < dishes_.size(); ++i) {
        const QRect r = tileRect(i);
        if (!r.intersects(view))
            continue;
        const DishTileData& d = dishes_[i];
        // A reference into the hash: a new id inserts a null entry, which is filled before the
        // next lookup could move the entries.
        QuickAppendDishTile*& tile = tiles_[d.item.id];
        if (!tile) {
            tile = new QuickAppendDishTile(d.item.id, content_);
            // The slot gets its own copy of the id, since dishes_ may be replaced long before the
            // tile is tapped.
            const QString id = d.item.id;
            connect(tile, &QuickAppendDishTile::tapped, this, [this, id] { Q_EMIT dishTapped(id); });
        }
        // The tag times follow "now", so a shown tile is brought up to date
        // on every refresh; only its picture is kept.
        tile->set(d, context_);
        tile->setGeometry(r);
        tile->show();
        placed.insert(d.item.id);
    }
    for (auto it = tiles_.cbegin(); it != tiles_.cend(); ++it) {
        if (!placed.contains(it.key()))
            it.value()->hide();
    }
}

bool QuickAppendDishGrid::ensureDishVisible(const QString& dishId) {
    for (int i = 0; i < dishes_.size(); ++i) {
        if (dishes_[i].item.id != dishId)
            continue;
        const QRect r = tileRect(i);
        // Asks for the tile's centre with a margin of half its height plus 8, so the scrolling
        // stops with the whole tile and a small gap in view.
        ensureVisible(r.center().x(), r.center().y(), 0, r.height() / 2 + 8);
        // When the tile was in view already nothing scrolls and no signal comes, so the placing is
        // requested here; afterwards tile() finds the dish.
        placeVisible();
        return true;
    }
    return false;
}

} // namespace talvorin
