/*
 * Shows one dish as a card: the picture on the left, the tags, name, price and buttons on the
 * right. A MenuCardModel enters through apply(), which drops an unchanged model and otherwise
 * hands the values to the child widgets; they keep copies and paint from those. The picture area
 * is a stack, a network image below and an overlay above that reads the image's pixmap to draw its
 * grey version. Widths meet in fitPicture(), which runs after new metrics, a resize or a new
 * model. Taps on the card and clicks on its buttons leave as separate signals, and the card
 * changes no order or menu data itself.
 */
#include "screens/customer/menu_item_card.h"

#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "widgets/app_network_image.h"
#include "widgets/dish_picture_placeholder.h"
#include "widgets/elided_text.h"
#include "widgets/filled_button.h"
#include "widgets/text_chip.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

// ---- picture ---------------------------------------------------------------------------

namespace {

// Makes a grey copy and leaves the pixmap as it is. The conversion to a 32-bit format comes first
// because the loop reads each scan line as QRgb values, which other pixel formats would not fit.
QImage greyImage(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = DishPicturePlaceholder::greyOf(row[x]);
    }
    return image;
}

} // namespace

/// Over the picture: for a sold-out dish the picture again in grey at 60 %
/// opacity under a dark veil, then the in-cart count, the badges and the
/// description strip. Paints the grey picture itself (kept while the picture
/// stays the same), so the picture view below is never rendered twice. Takes
/// no input.
class MenuCardPictureOverlay : public QWidget {
public:
    explicit MenuCardPictureOverlay(QWidget* parent)
        : QWidget(parent) {
        // Presses pass through to the widgets below, so a tap on the picture can reach the card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Repaints every time without comparing; MenuItemCard::apply() has already dropped equal
    // models.
    void set(const MenuCardModel& m) {
        model_ = m;
        update();
    }
    /// The picture view below (its picture, or its loading or error box, is
    /// what turns grey).
    void setImage(AppNetworkImage* image) { image_ = image; }

protected:
    // Opacity 0.6 over the white ground lightens the grey: a value of 100 ends as 0.6 * 100 + 0.4
    // * 255 = 162. The white fill comes before setOpacity() because it has to cover fully.
    void paintGreyPicture(QPainter& p, const QRectF& r) {
        // The card's own white, so that nothing of the colour picture shows.
        p.fillRect(r, QColor(Palette::white));
        p.save();
        p.setOpacity(0.6);
        // Only a picture that is shown and has pixels can be greyed; while it loads, after an
        // error or without an image the placeholder is painted instead.
        if (image_ && image_->state() == AppNetworkImage::State::Shown &&
            !image_->pixmap().isNull()) {
            const QPixmap& picture = image_->pixmap();
            // The cache key changes when the pixmap does, so the pixel loop runs once per picture
            // and not on each repaint. The null test covers the first use, when there is no grey
            // picture yet.
            if (greyKey_ != picture.cacheKey() || grey_.isNull()) {
                grey_ = greyImage(picture);
                greyKey_ = picture.cacheKey();
            }
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(r, grey_, AppNetworkImage::coverSource(grey_.size(), r.size()));
        } else {
            const bool loading = image_ && image_->state() == AppNetworkImage::State::Loading;
            DishPicturePlaceholder::paint(p, r, model_.drink, loading, true);
        }
        // Puts the opacity back to full; otherwise the tags and texts painted next would be
        // translucent as well.
        p.restore();
    }

    // The order of painting is the stacking order. The sold-out veil goes over the grey picture
    // and the description strip, while the sold-out label, the badges and the in-cart count follow
    // it and keep their full colours.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        if (model_.soldOut)
            paintGreyPicture(p, r);
        if (!model_.description.isEmpty()) {
            // At most half the picture: a height of 120 gives the full 44, a height of 60 only 30.
            const double stripHeight = std::min(44.0, r.height() / 2);
            const QRectF strip(r.left(), r.bottom() - stripHeight, r.width(), stripHeight);
            // The gradient runs upwards from the bottom edge, darkest where the text stands and
            // fading to nothing at the strip's top.
            QLinearGradient shade(strip.bottomLeft(), strip.topLeft());
            shade.setColorAt(0, ui::translucent(Palette::black, 180));
            shade.setColorAt(1, ui::translucent(Palette::black, 0));
            p.fillRect(strip, shade);
            const QFont font = ui::appFont(11);
            const QFontMetrics metrics(font);
            p.setFont(font);
            p.setPen(QColor(Palette::white));
            const QRect textBox = strip.adjusted(6, 4, -6, -4).toRect();
            const QStringList lines =
                elidedLines(model_.description.simplified(), font, textBox.width(), 2);
            const int line = metrics.lineSpacing();
            // Lines sit on the bottom of the box, so one line stands lower than the first of two.
            // QRect::bottom() is the last row inside the box, hence the + 1: with bottom 95 and a
            // line of 14, two lines start at 68 and one at 82.
            int y = textBox.bottom() - int(lines.size()) * line + 1;
            for (const QString& text : lines) {
                p.drawText(QPoint(textBox.left(), y + metrics.ascent()), text);
                y += line;
            }
        }
        if (model_.soldOut) {
            p.fillRect(r, ui::translucent(Palette::black, 140));
            const QFont font = ui::appFont(13, true);
            const QFontMetricsF metrics(font);
            const double tagWidth = metrics.horizontalAdvance(model_.soldOutLabel) + 20;
            const bool until = !model_.soldOutUntilLine.isEmpty();
            // The label alone is 24 high and centred by 12. With the line below it the block is 24
            // + 4 + 16 = 44 high and runs from 20 above the centre to 24 below.
            const double top = r.center().y() - (until ? 20 : 12);
            const QRectF tag(r.center().x() - tagWidth / 2, top, tagWidth, 24);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(Palette::red900));
            p.drawRoundedRect(tag, 4, 4);
            p.setPen(QColor(Palette::white));
            p.setFont(font);
            p.drawText(tag, Qt::AlignCenter, model_.soldOutLabel);
            if (until) {
                const QFont small = ui::appFont(10, true);
                p.setFont(small);
                const QRectF line(r.left() + 4, tag.bottom() + 4, r.width() - 8, 16);
                p.drawText(line, Qt::AlignCenter,
                           QFontMetrics(small).elidedText(model_.soldOutUntilLine, Qt::ElideRight,
                                                          int(line.width())));
            }
        }
        // Badges stack down the left side in the model's order. Each one starts 3 below the
        // previous tag's bottom, so after an 18 high tag at 6 the next starts at 27. A skipped
        // badge leaves y alone and so no gap.
        double y = 6;
        for (const CardBadge& badge : model_.badges) {
            if (badge.text.isEmpty())
                continue; // a tag without a word is an empty box
            QColor background;
            // Stays empty for the kinds that set no icon, and the tag is then just its text.
            std::optional<ui::Icon::Kind> icon;
            switch (badge.kind) {
            case CardBadge::Kind::BuffetFree:
                background = QColor(Palette::green);
                icon = ui::Icon::Check;
                break;
            case CardBadge::Kind::DineInOnly:
                background = QColor(Palette::red);
                break;
            case CardBadge::Kind::Offer:
                background = QColor(Palette::orange);
                icon = ui::Icon::Tag;
                break;
            case CardBadge::Kind::ComingSoon:
                background = QColor(Palette::orange);
                break;
            case CardBadge::Kind::New:
                background = QColor(Palette::red);
                break;
            case CardBadge::Kind::Limited:
                background = QColor(Palette::purple);
                icon = ui::Icon::Calendar;
                break;
            }
            y = paintTag(p, QPointF(6, y), badge.text, background, QColor(Palette::white), icon)
                    .bottom() +
                3;
        }
        if (model_.inCartCount > 0) {
            const QString count = QString::number(model_.inCartCount);
            const QFont font = ui::appFont(12, true);
            // Grows to the left from a fixed right margin of 6. A 7 wide digit would give 21 and
            // is raised to 24; a 21 wide number gives 35.
            const double w = std::max(24.0, QFontMetricsF(font).horizontalAdvance(count) + 14);
            const QRectF pill(r.right() - w - 6, 6, w, 22);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(Palette::red));
            p.drawRoundedRect(pill, 11, 11);
            p.setPen(QColor(Palette::white));
            p.setFont(font);
            p.drawText(pill, Qt::AlignCenter, count);
        }
    }

private:
    MenuCardModel model_;
    // Not owned. MenuCardPicture deletes and replaces the image, and the guarded pointer turns
    // null in between and does not dangle.
    QPointer<AppNetworkImage> image_;
    QImage grey_;
    // Cache key of the pixmap grey_ was made from.
    qint64 greyKey_ = 0;
};

/// The picture area: the network picture under the overlay (which greys it
/// when sold out), clipped to the card's left corners.
class MenuCardPicture : public QWidget {
public:
    explicit MenuCardPicture(QWidget* parent)
        : QWidget(parent) {
        overlay_ = new MenuCardPictureOverlay(this);
    }

    void set(const MenuCardModel& m) {
        // The image is rebuilt only when an address or the drink flag changes, so a new price or
        // count does not load the picture again. The drink flag belongs here because the two
        // builders below capture it.
        if (!image_ || m.imageUrl != url_ || m.fallbackUrl != fallback_ || m.drink != drink_) {
            url_ = m.imageUrl;
            fallback_ = m.fallbackUrl;
            drink_ = m.drink;
            // The old image goes before the new one is made. On the first call the pointer is null
            // and the delete does nothing.
            delete image_.data();
            AppNetworkImage::Config config;
            config.imageUrl = url_;
            config.fallbackUrl = fallback_;
            // Decoded at the largest box it is painted in, in device pixels:
            // the widest grid picture (240) by the editing card's height.
            const qreal dpr = devicePixelRatioF();
            // Rounded up to whole device pixels: at a ratio of 2 the width is 480, at 1.25 it is
            // 300.
            config.decodeWidth = qCeil(240 * dpr);
            config.decodeHeight = qCeil(menuCardHeight(true) * dpr);
            // The builders capture this copy by value, so they depend on neither this widget nor a
            // later change of drink_.
            const bool drink = drink_;
            config.placeholderBuilder = [drink](const QString&) {
                return new DishPicturePlaceholder(drink, true);
            };
            config.errorBuilder = [drink](const QString&, const QString&) {
                return new DishPicturePlaceholder(drink, false);
            };
            image_ = new AppNetworkImage(std::move(config), this);
            image_->setObjectName(QStringLiteral("menu_item_picture"));
            image_->setAttribute(Qt::WA_TransparentForMouseEvents);
            // No layout manages the image, and resizeEvent() may have run before it existed, so it
            // takes the current size here.
            image_->setGeometry(rect());
            // A child added to a parent that is already visible stays hidden until it is shown.
            image_->show();
            overlay_->setImage(image_);
            // A new child lands on top of its siblings; without this the image would cover the
            // badges and the sold-out label.
            overlay_->raise();
            // A grey picture follows the picture as it loads.
            connect(image_, &AppNetworkImage::settled, overlay_, [overlay = overlay_] {
                overlay->update();
            });
        }
        overlay_->set(m);
    }
    AppNetworkImage* image() const { return image_; }

protected:
    // Keeps image and overlay at the full area and cuts the shape anew, since the mask depends on
    // the size.
    void resizeEvent(QResizeEvent*) override {
        if (image_)
            image_->setGeometry(rect());
        overlay_->setGeometry(rect());
        QPainterPath clip;
        const double radius = 10;
        // Runs from the top right corner round the left side: the two left corners are curved with
        // radius 10, the right ones stay square where the picture meets the text column.
        clip.moveTo(width(), 0);
        clip.lineTo(radius, 0);
        clip.quadTo(0, 0, 0, radius);
        clip.lineTo(0, height() - radius);
        clip.quadTo(0, height(), radius, height());
        clip.lineTo(width(), height());
        clip.closeSubpath();
        // A region takes whole-number points, so the curves are flattened and rounded. The mask
        // clips the children too, which is how the image gets its corners.
        setMask(QRegion(clip.toFillPolygon().toPolygon()));
    }

private:
    QPointer<AppNetworkImage> image_;
    MenuCardPictureOverlay* overlay_ = nullptr;
    QString url_;
    QString fallback_;
    bool drink_ = false;
};

/// The id tag and, for a drink, the drinks tag.
class MenuCardTagRow : public QWidget {
public:
    explicit MenuCardTagRow(QWidget* parent)
        : QWidget(parent) {
        setFixedHeight(18);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // An empty drinkTag leaves out the second tag; the drink flag only picks the colours of the id
    // tag.
    void set(const QString& id, const QString& drinkTag, bool drink) {
        id_ = id;
        drinkTag_ = drinkTag;
        drink_ = drink;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor background = drink_ ? QColor(Palette::blue50) : QColor(Palette::orange50);
        const QColor ink = drink_ ? QColor(Palette::blue800) : QColor(Palette::orange800);
        const QRectF idTag = paintTag(p, QPointF(0, 0), id_, background, ink, std::nullopt);
        if (!drinkTag_.isEmpty())
            paintTag(p, QPointF(idTag.right() + 4, 0), drinkTag_, QColor(Palette::blue100),
                     QColor(Palette::blue800), ui::Icon::Cup);
    }

private:
    QString id_;
    QString drinkTag_;
    bool drink_ = false;
};

/// The price, coloured by its tone, and the struck-through list price.
class MenuCardPriceLine : public QWidget {
public:
    explicit MenuCardPriceLine(QWidget* parent)
        : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(28);
    }
    // Takes finished texts; an empty struck text means there is no list price to show.
    void set(const MenuCardModel& m) {
        price_ = m.priceText;
        struck_ = m.struckPriceText;
        tone_ = m.priceTone;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor color;
        switch (tone_) {
        case PriceTone::Dish:
            color = QColor(Palette::orange800);
            break;
        case PriceTone::Drink:
            color = QColor(Palette::blue800);
            break;
        case PriceTone::Discount:
            color = QColor(Palette::red700);
            break;
        case PriceTone::SoldOut:
            color = QColor(Palette::grey);
            break;
        case PriceTone::Free:
            color = QColor(Palette::green700);
            break;
        }
        const QFont big = ui::appFont(19, true);
        QFont small = ui::appFont(12);
        small.setStrikeOut(true);
        const QFontMetrics bigMetrics(big);
        const QFontMetrics smallMetrics(small);
        // Centres the large font's line in the fixed height, and both prices share this baseline.
        // With ascent 18 and line height 22 in 28 it is 18 + 3 = 21.
        const int baseline = bigMetrics.ascent() + (height() - bigMetrics.height()) / 2;
        int x = 0;
        // A buffet-free dish leads with the list price struck through.
        const bool struckFirst = tone_ == PriceTone::Free;
        // Moves x on by the text and a gap of 6, as it captures x by reference. Without a list
        // price x stays put, so the main price starts at the left edge; a 40 wide struck price
        // ahead of it moves it to 46.
        auto drawStruck = [&] {
            if (struck_.isEmpty())
                return;
            p.setFont(small);
            p.setPen(QColor(Palette::grey));
            p.drawText(QPoint(x, baseline), struck_);
            x += smallMetrics.horizontalAdvance(struck_) + 6;
        };
        if (struckFirst)
            drawStruck();
        p.setFont(big);
        p.setPen(color);
        p.drawText(QPoint(x, baseline), price_);
        x += bigMetrics.horizontalAdvance(price_) + 6;
        if (!struckFirst)
            drawStruck();
    }

private:
    QString price_;
    QString struck_;
    PriceTone tone_ = PriceTone::Dish;
};

// ---- card ----------------------------------------------------------------------------------

MenuItemCard::MenuItemCard(const QString& dishId, QWidget* parent)
    : QFrame(parent) {
    // The dish id ends the object names of the card and its three buttons, so each can be found by
    // name.
    setObjectName(QStringLiteral("menu_item_card_") + dishId);
    setCursor(Qt::PointingHandCursor);
    model_.id = dishId;

    picture_ = new MenuCardPicture(this);
    tags_ = new MenuCardTagRow(this);
    name_ = new ElidedText(this);
    price_ = new MenuCardPriceLine(this);
    add_ = new FilledButton(this);
    add_->setObjectName(QStringLiteral("add_to_cart_button_") + dishId);
    add_->setRound(true);
    add_->setFixedSize(32, 32);
    // The buttons' clicks are passed on as the card's own signals; what they lead to is decided by
    // whoever connects.
    connect(add_, &QAbstractButton::clicked, this, &MenuItemCard::addClicked);

    editRow_ = new QWidget(this);
    auto* editLayout = new QHBoxLayout(editRow_);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->setSpacing(4);
    edit_ = new FilledButton(editRow_);
    edit_->setObjectName(QStringLiteral("menu_item_edit_button_") + dishId);
    soldOutAction_ = new FilledButton(editRow_);
    soldOutAction_->setObjectName(QStringLiteral("menu_item_sold_out_button_") + dishId);
    for (FilledButton* b : {edit_, soldOutAction_}) {
        b->setFixedHeight(30);
        // With the Ignored policy the labels have no say in the widths, and equal stretch gives
        // both buttons half of the row. fitPicture() relies on this when it reserves room for
        // twice the longer label.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        editLayout->addWidget(b, 1);
    }
    connect(edit_, &QAbstractButton::clicked, this, &MenuItemCard::editClicked);
    connect(soldOutAction_, &QAbstractButton::clicked, this, &MenuItemCard::soldOutActionClicked);
    editRow_->hide();

    auto* row = new QHBoxLayout(this);
    // One pixel is left free all round for the border that paintEvent() draws beneath the
    // children.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(picture_);
    auto* info = new QVBoxLayout;
    info->setContentsMargins(10, 8, 8, 8);
    info->setSpacing(4);
    info->addWidget(tags_);
    info->addWidget(name_);
    // Takes up spare height, which holds the price and the buttons at the bottom whether the name
    // has one line or two.
    info->addStretch(1);
    auto* priceRow = new QHBoxLayout;
    priceRow->setContentsMargins(0, 0, 0, 0);
    priceRow->addWidget(price_, 1);
    priceRow->addWidget(add_);
    info->addLayout(priceRow);
    info->addWidget(editRow_);
    row->addLayout(info, 1);
    // Comes last because fitPicture() needs picture_. These are starting values until setMetrics()
    // is called again.
    setMetrics(180, menuCardHeight(false));
}

// The width given is an upper limit that editing mode may undercut. The minimum height is compared
// as well, since a card can have the right height by chance without being fixed to it.
void MenuItemCard::setMetrics(int pictureWidth, int height) {
    gridPictureWidth_ = pictureWidth;
    fitPicture();
    if (this->height() != height || minimumHeight() != height)
        setFixedHeight(height);
}

// The width in use, which in editing mode can be smaller than the one passed to setMetrics().
int MenuItemCard::pictureWidth() const {
    return picture_->width();
}

void MenuItemCard::fitPicture() {
    int width = gridPictureWidth_;
    if (model_.editing) {
        // Two equal buttons, each wide enough for the longer label in the
        // buttons' font with its padding; the icons come back when there is
        // room for them too.
        const QFontMetrics metrics(ui::appFont(11, true));
        int label = 0;
        // The texts in editLabels count even when no button shows them at the moment.
        for (const QString& text : model_.editLabels + QStringList{model_.editText, model_.soldOutActionText})
            label = std::max(label, metrics.horizontalAdvance(text));
        // Frame, margins, two buttons (padding and a little slack for
        // rounding) and the gap between them.
        const int info = 2 + 10 + 8 + 2 * (label + 16) + 4;
        // With a label of 60 the info column needs 20 + 152 + 4 = 176. A 320 wide card leaves 144
        // for the picture, so a grid width of 180 shrinks to 144. A 280 wide card would leave 104,
        // which is raised to 120. A grid width below the result is kept as it is.
        width = std::min(width, std::max(120, this->width() - info));
    }
    // This also runs from resizeEvent(), and a fixed width makes the layout work again, so an
    // unchanged width must not be set a second time.
    if (picture_->width() != width || picture_->minimumWidth() != width)
        picture_->setFixedWidth(width);
}

// In editing mode the picture's width depends on the card's, so each resize works it out again.
void MenuItemCard::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    fitPicture();
}

// The first call goes through even if the model equals the default one, because the children have
// not been given any content yet. After that an equal model costs one comparison and no repaint.
void MenuItemCard::apply(const MenuCardModel& m) {
    if (applyCount_ > 0 && (&m == &model_ || m == model_))
        return;
    ++applyCount_;
    // Compared before model_ is overwritten. Only these two values affect what the card itself
    // paints; the children repaint their own changes.
    const bool borderChanged =
        m.inCartCount != model_.inCartCount || m.drink != model_.drink || applyCount_ == 1;
    // Has to come before fitPicture(), which reads the editing flag and the labels from model_.
    model_ = m;
    picture_->set(m);
    tags_->set(m.idTag, m.drinkTag, m.drink);
    name_->set(m.name, ui::appFont(15, true),
               m.soldOut ? QColor(Palette::grey) : QColor(Palette::grey900), 2);
    price_->set(m);
    add_->set(QString(), ui::Icon::Add,
              m.drink ? QColor(Palette::blue800) : QColor(Palette::deepOrange),
              QColor(Palette::white));
    add_->setEnabled(!m.soldOut);
    editRow_->setVisible(m.editing);
    fitPicture();
    // Outside editing mode the row is hidden and its buttons keep their old texts; they are set
    // again when editing starts.
    if (m.editing) {
        edit_->set(m.editText, ui::Icon::Edit, QColor(Palette::orange), QColor(Palette::white), 11,
                   true);
        // The same button either ends or starts the sold-out state, shown by a green check or a
        // red block sign.
        if (m.soldOutActionResumes)
            soldOutAction_->set(m.soldOutActionText, ui::Icon::Check, QColor(Palette::green),
                                QColor(Palette::white), 11, true);
        else
            soldOutAction_->set(m.soldOutActionText, ui::Icon::Block, QColor(Palette::red),
                                QColor(Palette::white), 11, true);
    }
    // The hand appears exactly when mouseReleaseEvent() would report a tap, so the two conditions
    // belong together.
    setCursor(m.soldOut || m.editing ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (borderChanged)
        update();
}

void MenuItemCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    double border = 1.2;
    QColor edge(Palette::grey300);
    // Being in the cart outranks being a drink, so a drink in the cart gets the blue, thicker
    // border.
    if (model_.inCartCount > 0) {
        border = 1.5;
        edge = QColor(Palette::blue);
    } else if (model_.drink) {
        edge = QColor(Palette::blue200);
    }
    p.setPen(QPen(edge, border));
    p.setBrush(QColor(Palette::white));
    // A pen is centred on its path, so half its width is taken off each side to keep the stroke
    // inside the card: 0.75 for the 1.5 border. The radius of 10 matches the picture's mask.
    p.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 10,
                      10);
}

void MenuItemCard::mousePressEvent(QMouseEvent* event) {
    // Remembers whether this press may become a tap; a press of another button clears it.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void MenuItemCard::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is read and cleared before the early return, so a press that came to nothing cannot
    // turn a later release into a tap. Letting go outside the card also gives no tap.
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    // A sold-out card takes no taps; in editing mode only its buttons act.
    if (!wasPressed || model_.soldOut || model_.editing ||
        !rect().contains(event->position().toPoint()))
        return;
    Q_EMIT tapped();
}

} // namespace talvorin
