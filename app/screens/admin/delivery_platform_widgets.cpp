/*
 * Draws and lays out the parts of a delivery-platform page: a card per platform, and a row per
 * dish holding one tile per platform. Values come down through the show() methods and wishes go up
 * as signals: a tile asks for a listing, its row adds the platform key and passes the request on.
 * No widget changes its own listing on a click; it waits for the next show(). The constructors
 * leave the changing labels empty, so show() must follow construction. These show() overloads hide
 * QWidget::show(), so visibility has to be set through setVisible() or the base class.
 */
#include "screens/admin/delivery_platform_widgets.h"

#include "models/money.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/theme.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/admin_numbers.h"
#include "widgets/app_network_image.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::admin {

namespace {

constexpr int kPictureSide = 56;

/// The grey fast-food icon of a dish without a picture.
class NoPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(ui::Palette::grey200));
        p.drawRoundedRect(rect(), 8, 8);
        // Insets of 14 on each side leave a 28 by 28 icon in the 56 by 56 picture area.
        const QRectF icon = QRectF(rect()).adjusted(14, 14, -14, -14);
        ui::Icon::paint(p, icon, ui::Icon::FastFood, QColor(ui::Palette::grey));
    }
};

} // namespace

// Every key but "rocketnow" gets the green delivery look, so a further platform would look like
// UberEats until it has a branch here.
PlatformLook platformLook(const QString& key) {
    if (key == QLatin1String("rocketnow"))
        return {QColor(ui::Palette::orange900), ui::Icon::Rocket};
    return {QColor(ui::Palette::green800), ui::Icon::Delivery};
}

// ---- TintedFrame ----------------------------------------------------------------

TintedFrame::TintedFrame(QWidget* parent)
    : QFrame(parent) {}

void TintedFrame::setColor(const QColor& color, bool tinted) {
    color_ = color;
    tinted_ = tinted;
    // Only schedules a repaint; paintEvent reads the stored colour and tint when it runs.
    update();
}

void TintedFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The one-pixel pen is centred on the outline, so half a pixel of inset keeps the border whole
    // inside the widget and on full pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (tinted_) {
        QColor fill = color_;
        // Alpha runs to 255: the fill is about 9 percent opaque and the border about 55 percent,
        // both from the same colour, so the texts on top stay readable.
        fill.setAlpha(24);
        p.setBrush(fill);
        QColor border = color_;
        border.setAlpha(140);
        p.setPen(QPen(border, 1));
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(ui::Palette::grey400), 1));
    }
    p.drawRoundedRect(box, 8, 8);
}

// ---- PlatformCard -----------------------------------------------------------------

PlatformCard::PlatformCard(const DeliveryPlatform& platform, QWidget* parent)
    : TintedFrame(parent) {
    const PlatformLook look = platformLook(platform.key);
    setColor(look.color, true);
    setObjectName(QStringLiteral("platform_card_") + platform.key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 8, 12);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(ui::Icon::icon(look.icon, look.color).pixmap(26, 26));
    header->addWidget(icon);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("platform_card_name_") + platform.key);
    name_->setFont(ui::appFont(18, true));
    setTextColor(name_, look.color);
    header->addWidget(name_, 1);
    auto* settings = new QToolButton(this);
    settings->setObjectName(QStringLiteral("platform_settings_") + platform.key);
    settings->setIcon(ui::Icon::icon(ui::Icon::Settings, look.color));
    settings->setIconSize({20, 20});
    settings->setToolTip(QStringLiteral("修改系数与目录"));
    settings->setCursor(Qt::PointingHandCursor);
    // The signal carries no platform key, so whoever connects to it has to know which card it
    // belongs to.
    connect(settings, &QToolButton::clicked, this, &PlatformCard::settingsRequested);
    header->addWidget(settings);
    column->addLayout(header);

    directory_ = new QLabel(this);
    directory_->setObjectName(QStringLiteral("platform_card_directory_") + platform.key);
    directory_->setFont(ui::appFont(14));
    column->addWidget(directory_);
    multipliers_ = new QLabel(this);
    multipliers_->setObjectName(QStringLiteral("platform_card_multipliers_") + platform.key);
    multipliers_->setFont(ui::appFont(14, true));
    setTextColor(multipliers_, look.color);
    column->addWidget(multipliers_);
}

void PlatformCard::show(const PlatformSettings& settings, int listed) {
    // The name comes from the settings, not from the built-in platform, so a name changed in the
    // dialog appears here. The colour stays the one set at construction.
    name_->setText(settings.name);
    directory_->setText(QStringLiteral("导出目录: ") + settings.exportDir +
                        QStringLiteral(" | 上架: ") + QString::number(listed) +
                        QStringLiteral(" 件"));
    multipliers_->setText(QStringLiteral("配送: ×") + decimalText(settings.deliveryMultiplier) +
                          QStringLiteral(" | 自取: ×") + decimalText(settings.pickupMultiplier));
}

// ---- PlatformTile -----------------------------------------------------------------

PlatformTile::PlatformTile(const DeliveryPlatform& platform, const QString& itemId, QWidget* parent)
    : TintedFrame(parent)
    , color_(platformLook(platform.key).color) {
    setObjectName(QStringLiteral("platform_tile_%1_%2").arg(itemId, platform.key));
    setCursor(Qt::PointingHandCursor);
    // One width for every row, so the platforms line up in columns.
    setFixedWidth(168);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 12, 6);
    row->setSpacing(6);
    check_ = new QCheckBox(this);
    check_->setObjectName(QStringLiteral("platform_check_%1_%2").arg(itemId, platform.key));
    // The box shows the store's listing; a click asks for the change, and
    // the box follows when the store's menu comes back.
    connect(check_, &QCheckBox::clicked, this, [this](bool ticked) {
        // Qt has already toggled the box when clicked arrives, so this puts it back. setChecked
        // does not emit clicked, so the handler is not entered again. With listed_ false, a click
        // brings `ticked` true: the box goes back to empty and listingRequested(true) goes out.
        check_->setChecked(listed_);
        if (ticked != listed_)
            Q_EMIT listingRequested(ticked);
    });
    row->addWidget(check_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new QLabel(platform.name, this);
    name->setFont(ui::appFont(13, true));
    setTextColor(name, color_);
    prices_ = new QLabel(this);
    prices_->setObjectName(QStringLiteral("platform_prices_%1_%2").arg(itemId, platform.key));
    prices_->setFont(ui::appFont(12));
    texts->addWidget(name);
    texts->addWidget(prices_);
    row->addLayout(texts);
    row->addStretch(1);
}

void PlatformTile::show(bool listed, double deliveryPrice, double pickupPrice) {
    // listed_ is what both click paths compare with or invert, so it has to change together with
    // the box and the tint.
    listed_ = listed;
    check_->setChecked(listed);
    // color_ here is the tile's own copy of the platform colour, since the frame's is private. An
    // unlisted tile passes the same colour but is drawn clear with a grey border.
    setColor(color_, listed);
    prices_->setText(QStringLiteral("配:¥") + money::amount(deliveryPrice) +
                     QStringLiteral("  自:¥") + money::amount(pickupPrice));
}

void PlatformTile::mouseReleaseEvent(QMouseEvent* event) {
    TintedFrame::mouseReleaseEvent(event);
    // Releasing outside the tile cancels the tap. A click that the tick box handles does not
    // travel on to the tile, so it causes one request and not two; clicks on the labels do arrive
    // here, as a plain QLabel ignores mouse events.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT listingRequested(!listed_);
}

// ---- PlatformItemRow ----------------------------------------------------------------

PlatformItemRow::PlatformItemRow(const QString& itemId, QWidget* parent)
    : QFrame(parent)
    , itemId_(itemId) {
    setObjectName(QStringLiteral("platform_row_") + itemId);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    pictureHolder_ = new QWidget(this);
    pictureHolder_->setFixedSize(kPictureSide, kPictureSide);
    row->addWidget(pictureHolder_);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    badge_ = new QLabel(QStringLiteral("#") + itemId, this);
    badge_->setFont(ui::appFont(12, true));
    setTextColor(badge_, QColor(ui::Palette::blue800));
    nameRow->addWidget(badge_);
    main_ = new QLabel(this);
    main_->setObjectName(QStringLiteral("platform_row_name_") + itemId);
    main_->setFont(ui::appFont(15, true));
    main_->setMinimumWidth(40);
    // With the Ignored policy the name's length does not count in the row's width, so a long name
    // cannot push the tiles out of line; the minimum width keeps a little of it visible.
    main_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameRow->addWidget(main_, 1);
    texts->addLayout(nameRow);
    second_ = new QLabel(this);
    second_->setObjectName(QStringLiteral("platform_row_second_name_") + itemId);
    second_->setFont(ui::appFont(13));
    second_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextColor(second_, QColor(ui::Palette::grey600));
    texts->addWidget(second_);
    price_ = new QLabel(this);
    price_->setObjectName(QStringLiteral("platform_row_price_") + itemId);
    price_->setFont(ui::appFont(13));
    texts->addWidget(price_);
    row->addLayout(texts, 1);

    for (const DeliveryPlatform& platform : deliveryPlatforms()) {
        auto* tile = new PlatformTile(platform, itemId, this);
        // Copied so that the lambda owns its key and can add it to the tile's signal, which
        // carries only the wanted state.
        const QString key = platform.key;
        connect(tile, &PlatformTile::listingRequested, this,
                [this, key](bool listed) { Q_EMIT listingRequested(key, listed); });
        tiles_.append(tile);
        row->addWidget(tile);
    }
}

// Finds the tile by position, which holds because the constructor appends the tiles in the order
// of deliveryPlatforms(). An unknown key gives nullptr.
PlatformTile* PlatformItemRow::tile(const QString& key) const {
    for (int i = 0; i < deliveryPlatforms().size(); ++i) {
        if (deliveryPlatforms()[i].key == key)
            return tiles_.value(i);
    }
    return nullptr;
}

void PlatformItemRow::show(const MenuItem& item, const QList<PlatformSettings>& settings) {
    showPicture(item.imageUrl);
    const QString mainName = rowMainName(item);
    // Long names end in an ellipsis; the whole name is the tooltip.
    main_->setText(main_->fontMetrics().elidedText(mainName, Qt::ElideRight, 360));
    main_->setToolTip(mainName);
    const QString secondName = rowSecondName(item);
    second_->setText(secondName);
    second_->setVisible(!secondName.isEmpty());
    price_->setText(QStringLiteral("堂食原价: ¥") + money::amountTruncated(item.price));
    const QStringList listed = item.deliveryPlatforms.value_or(QStringList());
    // `settings` has to be in the order of deliveryPlatforms(), as the index alone links tile, key
    // and settings. With a shorter list the remaining tiles keep what they showed before.
    for (int i = 0; i < tiles_.size() && i < settings.size(); ++i) {
        const PlatformSettings& platform = settings[i];
        // Both prices start from the item's price as stored, not from the truncated text above.
        // With UberEats' built-in multipliers a dish at 333 shows 500 for delivery (499.5) and 400
        // for pickup (399.6).
        tiles_[i]->show(listed.contains(deliveryPlatforms()[i].key),
                        platformPrice(item.price, platform.deliveryMultiplier),
                        platformPrice(item.price, platform.pickupMultiplier));
    }
}

void PlatformItemRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(QColor(ui::Palette::grey300), 1));
    // Half a pixel up from the bottom edge keeps the line inside the row; the 12 at each end
    // matches the layout's side margins.
    p.drawLine(QPointF(12, height() - 0.5), QPointF(width() - 12, height() - 0.5));
}

void PlatformItemRow::showPicture(const QString& url) {
    // The test of picture_ matters on the first call: pictureUrl_ starts empty, so a dish with an
    // empty address would otherwise match it and get no picture widget at all.
    if (picture_ && url == pictureUrl_)
        return;
    pictureUrl_ = url;
    // The old picture goes before the new one takes its place in the holder. The QPointer turns
    // null by itself, and on the first call deleting null does nothing.
    delete picture_.data();
    AppNetworkImage::Config config;
    config.imageUrl = url;
    // The picture is decoded at 112 by 112, twice the side it is shown at, which leaves detail for
    // high-density screens.
    config.decodeWidth = kPictureSide * 2;
    config.decodeHeight = kPictureSide * 2;
    config.errorBuilder = [](const QString&, const QString&) { return new NoPicture; };
    picture_ = new AppNetworkImage(std::move(config), pictureHolder_);
    picture_->setObjectName(QStringLiteral("platform_row_picture"));
    // The holder has no layout, so the picture has to be sized by hand. setFixedSize has already
    // given the holder its 56 by 56, even before the row is laid out.
    picture_->setGeometry(pictureHolder_->rect());
    // Needed because a child created under an already visible parent stays hidden until it is
    // shown.
    picture_->show();
}

} // namespace talvorin::admin
