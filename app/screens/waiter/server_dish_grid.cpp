/*
 * Shows dishes as tappable cards in a wrapping list, painted by a delegate instead of being built
 * from widgets. setCards moves the card data into the model; the delegate and the tap handler read
 * it back through a pointer to the model's row. While painting, the delegate asks the picture
 * store for a picture's state, and the first request for an address starts its load; when the load
 * settles, the viewport repaints. The grid's width decides the columns, and relayout hands
 * matching sizes to the delegate and the view. A tap on a card that is not sold out leaves as
 * dishTapped with the dish's id.
 */
#include "screens/waiter/server_dish_grid.h"

#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "services/image_cache_manager.h"

#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace talvorin::waiter {

namespace P = ui::Palette;

namespace {

// The box a picture must cover once decoded, which bounds the memory a large photo takes while
// leaving enough pixels for the card.
constexpr int kDecodeWidth = 480;
constexpr int kDecodeHeight = 300;
constexpr double kRadius = 10;

/// A small rounded tag; returns its width.
double paintTag(QPainter& p, double x, double y, const QString& text, const QColor& ink,
                const QColor& fill, std::optional<ui::Icon::Kind> icon = std::nullopt) {
    const QFont font = ui::appFont(11, true);
    const double iconWidth = icon ? 14 : 0;
    // The text has 5 px on either side, and an icon adds 14 px before it. A text 30 px wide with
    // an icon gives 30 + 10 + 14 = 54, and the text starts 19 px from the left edge.
    const double width = QFontMetrics(font).horizontalAdvance(text) + 10 + iconWidth;
    const QRectF box(x, y, width, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, 4, 4);
    if (icon)
        ui::Icon::paint(p, QRectF(x + 4, y + 3, 12, 12), *icon, ink);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(box.adjusted(5 + iconWidth, 0, -5, 0), Qt::AlignCenter, text);
    return width;
}

} // namespace

// ---- ServerDishModel ---------------------------------------------------------------

QVariant ServerDishModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const DishCardView& card = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return card.name;
    case IdRole:
        return card.id;
    case CardRole:
        // Hands out a pointer, so painting copies no card. It points into the model's rows and
        // must be used at once, not kept beyond the next setRows.
        return QVariant::fromValue(&card);
    default:
        return {};
    }
}

// ---- ServerDishPictures --------------------------------------------------------------

ServerDishPictures::ServerDishPictures(QObject* parent, ImageCacheManager* cache)
    : QObject(parent)
    , cache_(cache ? cache : &ImageCacheManager::instance()) {}

// Called from paint, so it must be cheap and must not start a load twice. The first call for an
// address records it and starts the load; later calls answer from the map, also when the result
// was a failure. The fallback address matters on that first call alone.
ServerDishPictures::State ServerDishPictures::state(const QString& url,
                                                    const QString& fallbackUrl) {
    if (url.isEmpty())
        return State::failed;
    const auto it = entries_.constFind(url);
    if (it != entries_.constEnd())
        return it->state;
    // Recorded before the load starts, so that a result arriving at once is not overwritten and a
    // repaint in the meantime finds the entry.
    entries_.insert(url, Entry{});
    load(url, url, fallbackUrl);
    return State::loading;
}

// An unknown address gives a null pixmap and adds no entry.
QPixmap ServerDishPictures::pixmap(const QString& url) const {
    return entries_.value(url).pixmap;
}

// Two addresses are in play: url is the key the result is stored under, from is the one fetched.
// They differ on the fallback attempt, whose picture is still filed under the dish's own address.
void ServerDishPictures::load(const QString& url, const QString& from, const QString& fallbackUrl) {
    cache_->fetch(QUrl(from), this,
                  [this, url, from, fallbackUrl](const QString& path, const QString& error) {
                      QImage image;
                      if (error.isEmpty()) {
                          QImageReader reader(path);
                          reader.setAutoTransform(true);
                          // The size usually comes from the file's header without decoding the
                          // pixels. A format that cannot tell gives an invalid size, and the
                          // picture is then decoded at full size.
                          const QSize full = reader.size();
                          // Scaling while reading covers the decode box and keeps the proportions:
                          // 1600 x 1200 becomes 480 x 360, not 400 x 300.
                          if (full.isValid())
                              reader.setScaledSize(full.scaled(QSize(kDecodeWidth, kDecodeHeight),
                                                               Qt::KeepAspectRatioByExpanding));
                          image = reader.read();
                          // The fetch succeeded but the file does not decode, so it is evicted
                          // under the address it came from.
                          if (image.isNull())
                              cache_->evict(QUrl(from));
                      }
                      // The fallback gets one attempt, after a failed fetch or a failed decode.
                      // For address A with fallback B, load(A, A, B) fails and calls load(A, B,
                      // B); there from is no longer url, so a second failure is final and cannot
                      // loop.
                      if (image.isNull() && from == url && !fallbackUrl.isEmpty() &&
                          fallbackUrl != url) {
                          load(url, fallbackUrl, fallbackUrl);
                          return;
                      }
                      // Looked up here rather than held since the request, because other
                      // insertions into the map may have moved the entry.
                      Entry& entry = entries_[url];
                      entry.state = image.isNull() ? State::failed : State::shown;
                      entry.pixmap = QPixmap::fromImage(image);
                      // Emitted for failures too, so that the loading ring gives way to the
                      // placeholder icon.
                      Q_EMIT settled();
                  });
}

// ---- ServerDishDelegate ----------------------------------------------------------------

ServerDishDelegate::ServerDishDelegate(ServerDishPictures& pictures, QObject* parent)
    : QStyledItemDelegate(parent)
    , pictures_(pictures) {}

// Sets the size without the spacing around the card. The view is not told, so the caller has to
// lay it out again, as relayout does.
void ServerDishDelegate::setCardSize(const QSize& size, int pictureWidth) {
    cardSize_ = size;
    pictureWidth_ = pictureWidth;
}

// A cell is the card plus one spacing. The arguments are ignored, since cards share one size;
// cardSize() relies on that when it passes empty ones.
QSize ServerDishDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return cardSize_ + QSize(kDishGridSpacing, kDishGridSpacing);
}

// The spacing lies at the left and top of the cell. Both the painting and the grid's cardRect go
// through here, so they agree on where a card is.
QRect ServerDishDelegate::cardRect(const QRect& cell) const {
    return QRect(cell.left() + kDishGridSpacing, cell.top() + kDishGridSpacing, cardSize_.width(),
                 cardSize_.height());
}

void ServerDishDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* card = index.data(ServerDishModel::CardRole).value<const DishCardView*>();
    if (!card)
        return;
    const DishCardView& v = *card;
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = QRectF(cardRect(option.rect));

    // The panel with its light shadow and outline.
    p.setPen(Qt::NoPen);
    QColor shadow(P::black);
    shadow.setAlpha(18);
    p.setBrush(shadow);
    p.drawRoundedRect(rect.translated(0, 2), kRadius, kRadius);
    p.setBrush(QColor(P::white));
    // Being in the cart takes precedence over being a drink, in colour and in pen width.
    QPen outline(QColor(v.inCart > 0 ? P::blue
                        : v.drink    ? P::blue100
                                     : P::grey300),
                 v.inCart > 0 ? 1.5 : 1.2);
    p.setPen(outline);
    // The inset is half of the widest pen, 1.5 px, so the stroke stays inside the card's
    // rectangle.
    p.drawRoundedRect(rect.adjusted(0.75, 0.75, -0.75, -0.75), kRadius, kRadius);

    // The picture area, clipped to the card's left corners.
    const QRectF picture(rect.left(), rect.top(), std::min<double>(pictureWidth_, rect.width()),
                         rect.height());
    QPainterPath clip;
    clip.addRoundedRect(rect.adjusted(1, 1, -1, -1), kRadius, kRadius);
    // A second save, so that the clip ends with the picture area and does not cut the count badge
    // and the texts drawn later.
    p.save();
    p.setClipPath(clip);
    // Intersecting keeps the rounded path from the line before; the default operation would
    // replace it and square off the left corners.
    p.setClipRect(picture, Qt::IntersectClip);
    const auto state = v.imageUrl.isEmpty() ? ServerDishPictures::State::failed
                                            : pictures_.state(v.imageUrl, v.fallbackUrl);
    p.setPen(Qt::NoPen);
    if (state == ServerDishPictures::State::shown) {
        const QPixmap pix = pictures_.pixmap(v.imageUrl);
        // The picture fills the area and the overhang is clipped evenly on both sides. A 480 x 300
        // pixmap in an area of 100 x 150 is drawn at 240 x 150, losing 70 px left and right.
        const QSizeF scaled =
            QSizeF(pix.size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(picture.center().x() - scaled.width() / 2,
                            picture.center().y() - scaled.height() / 2, scaled.width(),
                            scaled.height());
        p.drawPixmap(target, pix, QRectF(pix.rect()));
    } else if (state == ServerDishPictures::State::loading) {
        p.setBrush(QColor(P::grey200));
        p.drawRect(picture);
        p.setPen(QPen(QColor(P::grey400), 2));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at the top and runs 270 degrees
        // counterclockwise, a still ring with a quarter open.
        p.drawArc(QRectF(picture.center().x() - 9, picture.center().y() - 9, 18, 18), 90 * 16,
                  270 * 16);
    } else {
        p.setBrush(QColor(v.drink ? P::blue50 : P::grey100));
        p.drawRect(picture);
        ui::Icon::paint(p, QRectF(picture.center().x() - 19, picture.center().y() - 19, 38, 38),
                        v.drink ? ui::Icon::Cup : ui::Icon::Restaurant,
                        QColor(v.drink ? P::blue : P::grey));
    }
    // Drawn after the picture and still inside its clip, so the veil covers picture and
    // placeholder alike and follows the rounded corners.
    if (v.soldOut) {
        QColor veil(P::black);
        veil.setAlpha(140);
        p.setPen(Qt::NoPen);
        p.setBrush(veil);
        p.drawRect(picture);
        const QFont font = ui::appFont(13, true);
        const double w = QFontMetrics(font).horizontalAdvance(v.soldOutText) + 20;
        const QRectF tag(picture.center().x() - w / 2, picture.center().y() - 13, w, 26);
        p.setBrush(QColor(P::red));
        p.drawRoundedRect(tag, 6, 6);
        p.setFont(font);
        p.setPen(QColor(P::white));
        p.drawText(tag, Qt::AlignCenter, v.soldOutText);
    }
    p.restore();
    if (v.inCart > 0) {
        const QFont font = ui::appFont(12, true);
        const QString count = QString::number(v.inCart);
        // The minimum of 22 equals the badge's height, so with a radius of 11 a short count sits
        // in a circle. The right edge is fixed, so a longer count grows to the left.
        const double w = std::max(22.0, QFontMetrics(font).horizontalAdvance(count) + 12.0);
        const QRectF badge(picture.right() - 4 - w, picture.top() + 4, w, 22);
        p.setPen(QPen(QColor(P::white), 1.5));
        p.setBrush(QColor(P::red));
        p.drawRoundedRect(badge, 11, 11);
        p.setFont(font);
        p.setPen(QColor(P::white));
        p.drawText(badge, Qt::AlignCenter, count);
    }

    // The right column: tags, name, prices, button.
    const QRectF column = QRectF(picture.right() + 10, rect.top() + 8, 0, rect.height() - 16)
                              .adjusted(0, 0, rect.right() - picture.right() - 20, 0);
    // Where the next tag goes. The column leaves 10 px to the picture and 10 px to the card's
    // right edge.
    double x = column.left();
    double y = column.top();
    // The tag is painted as this call's argument, so it uses the position from before the move. A
    // new row starts when less than 30 px remain. In a column from 100 to 260, a 54 px tag moves x
    // to 158; an 80 px tag then brings it to 242, past 230, so x returns to 100 and y drops by 22.
    auto nextTag = [&](double width) {
        x += width + 4;
        if (x > column.right() - 30) {
            x = column.left();
            y += 22;
        }
    };
    nextTag(paintTag(p, x, y, QLatin1Char('#') + v.id, QColor(v.drink ? P::blue800 : P::orange900),
                     QColor(v.drink ? P::blue50 : P::orange50)));
    if (v.drink)
        nextTag(
            paintTag(p, x, y, v.drinkTag, QColor(P::blue800), QColor(P::blue50), ui::Icon::Cup));
    if (!v.lastOrdered.isEmpty())
        nextTag(paintTag(p, x, y, v.lastOrdered, QColor(P::orange900), QColor(P::amber50),
                         ui::Icon::Clock));
    y += 24;

    const QFont nameFont = ui::appFont(14, true);
    const QFontMetrics nameMetrics(nameFont);
    p.setFont(nameFont);
    p.setPen(QColor(v.soldOut ? P::grey : P::grey900));
    // Two lines at most, the second cut with an ellipsis.
    QString rest = v.name;
    const int width = int(column.width());
    for (int lineNo = 0; lineNo < 2 && !rest.isEmpty(); ++lineNo) {
        QString shown = rest;
        // Taken for a rest that fits and for the last line. elidedText leaves a fitting text as it
        // is, and clearing rest ends the loop.
        if (lineNo == 1 || nameMetrics.horizontalAdvance(rest) <= width) {
            shown = nameMetrics.elidedText(rest, Qt::ElideRight, width);
            rest.clear();
        } else {
            int cut = rest.size();
            // Cuts by characters, not words, so names written without spaces break as well. At
            // least one character is kept, so the rest always shrinks. If nine characters of
            // "Grilled salmon" fit, the lines are "Grilled s" and "almon".
            while (cut > 1 && nameMetrics.horizontalAdvance(rest.left(cut)) > width)
                --cut;
            shown = rest.left(cut);
            rest = rest.mid(cut).trimmed();
        }
        p.drawText(QRectF(column.left(), y, column.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                   shown);
        y += 19;
    }

    const QFont priceFont = ui::appFont(16, true);
    // Prices and button hang from the bottom edge, so they line up across cards whether a name
    // takes one line or two.
    const double bottom = column.bottom();
    p.setFont(priceFont);
    p.setPen(QColor(v.soldOut ? P::grey : v.drink ? P::blue700 : P::orange900));
    const double priceWidth = QFontMetrics(priceFont).horizontalAdvance(v.price);
    p.drawText(QRectF(column.left(), bottom - 26, priceWidth + 2, 26), Qt::AlignVCenter, v.price);
    if (!v.struckPrice.isEmpty()) {
        QFont struck = ui::appFont(11);
        struck.setStrikeOut(true);
        p.setFont(struck);
        p.setPen(QColor(P::grey));
        p.drawText(QRectF(column.left() + priceWidth + 6, bottom - 26, 80, 26), Qt::AlignVCenter,
                   v.struckPrice);
    }
    if (!v.soldOut) {
        const QColor tone(v.drink ? P::blue : P::deepOrange);
        p.setPen(Qt::NoPen);
        // Both shapes are painted, not widgets: a tap on them is a tap on the card, and dishTapped
        // carries no hint of which was shown.
        if (v.withOptions) {
            const QFont font = ui::appFont(12, true);
            const double w = QFontMetrics(font).horizontalAdvance(v.optionsText) + 20;
            const QRectF button(column.right() - w, bottom - 26, w, 26);
            p.setBrush(QColor(P::blue));
            p.drawRoundedRect(button, 13, 13);
            p.setFont(font);
            p.setPen(QColor(P::white));
            p.drawText(button, Qt::AlignCenter, v.optionsText);
        } else {
            const QRectF button(column.right() - 28, bottom - 28, 28, 28);
            p.setBrush(tone);
            p.drawEllipse(button);
            ui::Icon::paint(p, button.adjusted(5, 5, -5, -5), ui::Icon::Add, QColor(P::white));
        }
    }
    p.restore();
}

// ---- ServerDishGrid --------------------------------------------------------------------

ServerDishGrid::ServerDishGrid(QWidget* parent, ImageCacheManager* cache)
    : QWidget(parent) {
    model_ = new ServerDishModel(this);
    pictures_ = new ServerDishPictures(this, cache);
    // Keeps a reference to the picture store, which therefore has to be created first.
    delegate_ = new ServerDishDelegate(*pictures_, this);

    stack_ = new QStackedLayout(this);
    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("server_dish_grid"));
    view_->setViewMode(QListView::IconMode);
    view_->setFlow(QListView::LeftToRight);
    view_->setWrapping(true);
    view_->setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the cards be dragged around.
    view_->setMovement(QListView::Static);
    view_->setUniformItemSizes(true);
    // The gaps are already part of the cell, through the delegate's size hint and the grid size;
    // spacing here would add to them.
    view_->setSpacing(0);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always present, so the viewport's width does not change with the number of dishes. relayout
    // subtracts the bar's width on that assumption.
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setMouseTracking(true);
    view_->viewport()->setAutoFillBackground(false);
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    stack_->addWidget(view_);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("server_dish_grid_empty_box"));
    auto* column = new QVBoxLayout(empty_);
    column->addStretch(1);
    auto* icon = new QLabel(empty_);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(ui::Icon::icon(ui::Icon::Search, QColor(P::grey)).pixmap(48, 48));
    emptyText_ = new QLabel(empty_);
    emptyText_->setObjectName(QStringLiteral("server_dish_grid_empty"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    emptyText_->setFont(ui::appFont(15));
    QPalette grey = emptyText_->palette();
    grey.setColor(QPalette::WindowText, QColor(P::grey));
    emptyText_->setPalette(grey);
    column->addWidget(icon);
    column->addWidget(emptyText_);
    column->addStretch(1);
    stack_->addWidget(empty_);

    // The viewport is updated, not the view, because a scroll area paints its items there.
    connect(pictures_, &ServerDishPictures::settled, view_->viewport(),
            qOverload<>(&QWidget::update));
    connect(view_, &QListView::clicked, this, [this](const QModelIndex& index) {
        const auto* card = index.data(ServerDishModel::CardRole).value<const DishCardView*>();
        if (!card || card->soldOut)
            return;
        Q_EMIT dishTapped(card->id);
    });
    relayout();
}

void ServerDishGrid::setCards(std::vector<DishCardView> cards, const QString& emptyText) {
    // Read before the cards are moved into the model, after which the vector can no longer be
    // asked.
    const bool none = cards.empty();
    model_->setRows(std::move(cards));
    if (emptyText_->text() != emptyText)
        emptyText_->setText(emptyText);
    stack_->setCurrentWidget(none ? empty_ : static_cast<QWidget*>(view_));
}

// Takes off the spacing that sizeHint adds, which gives the delegate's card size back.
QSize ServerDishGrid::cardSize() const {
    return delegate_->sizeHint({}, {}) - QSize(kDishGridSpacing, kDishGridSpacing);
}

// In the viewport's coordinates, so it shifts as the list scrolls. An unknown dish gives an empty
// rectangle.
QRect ServerDishGrid::cardRect(const QString& dishId) const {
    const int row = model_->rowOf(dishId);
    if (row < 0)
        return {};
    return delegate_->cardRect(view_->visualRect(model_->index(row)));
}

void ServerDishGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void ServerDishGrid::relayout() {
    const int w = width();
    // The layout depends on the width alone, so a change of height costs nothing here.
    if (w == laidOutWidth_)
        return;
    laidOutWidth_ = w;
    columns_ = dishGridColumns(w);
    // The cards share the viewport's width: a cell is a card and the space
    // to its left, and the last column keeps the same space to its right.
    const int viewport = std::max(0, w - view_->verticalScrollBar()->sizeHint().width());
    // One spacing is set aside for the right margin before dividing. Were the spacing 8, a
    // viewport of 1000 with 4 columns would give cells of 992 / 4 = 248 and cards of 240, and 4 x
    // 248 + 8 is 1000 again. The column count is a divisor and must not be zero; the lower bounds
    // keep sizes positive while the widget has no width yet.
    const int cell = std::max(1, (viewport - kDishGridSpacing) / columns_);
    const int cardWidth = std::max(1, cell - kDishGridSpacing);
    pictureWidth_ = dishPictureWidth(dishCardWidth(w, columns_));
    // The picture gives way first on a narrow card: it is capped so that 120 px remain for the
    // text column. A 240 px card has a picture of at most 120.
    delegate_->setCardSize(QSize(cardWidth, kDishCardHeight),
                           std::min(pictureWidth_, cardWidth - 120));
    // Has to match the delegate's size hint, card plus spacing both ways, or the painted cards
    // would drift from their cells.
    view_->setGridSize(QSize(cell, kDishCardHeight + kDishGridSpacing));
    view_->doItemsLayout();
}

} // namespace talvorin::waiter
