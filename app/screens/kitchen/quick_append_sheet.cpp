/*
 * Shows one dish with its portion count and options above a grid of table tiles, and turns a tap
 * on a tile into order lines for the socket service. Changes to the portions or options go through
 * refreshDishRow and refreshTargets; the latter works the targets out again from the store,
 * matches the tiles to them and lays them out. Both tile actions look their target up by table id,
 * copy it, and pass the ticket they get back to the callback given at construction. Ordering sends
 * and closes at once, while serving a dish that already waits first asks for a status change and
 * finishes in the reply, possibly after the sheet is gone. finished_ blocks further taps once the
 * sheet is closing, and busy_ blocks a table whose reply is still due.
 */
#include "screens/kitchen/quick_append_sheet.h"

#include "generated/app_localizations.h"
#include "models/menu_option.h"
#include "models/money.h"
#include "platform/clock.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/kitchen/kitchen_cards.h"
#include "services/socket_service.h"
#include "widgets/app_network_image.h"
#include "widgets/dish_picture_placeholder.h"
#include "widgets/elided_text.h"
#include "widgets/options_dialog.h"
#include "widgets/text_chip.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace talvorin {

namespace Palette = ui::Palette;
using quickappend::TableTarget;

namespace {

constexpr int kTileHeight = 126;
// The widest a tile may get. The column count is rounded up, so tiles shrink below this width
// instead of growing past it.
constexpr int kTileMaxWidth = 260;
constexpr int kTileGap = 10;
constexpr int kSuccessMs = 2500;
constexpr int kWarningMs = 3000;

/// A painted button of a table tile: filled or outlined in one colour; grey
/// while disabled.
class TileButton : public QAbstractButton {
public:
    TileButton(const QString& text, bool filled, QWidget* parent)
        : QAbstractButton(parent)
        , filled_(filled) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        // Without a focus policy, a tap on the button leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
    }
    void setColor(QRgb color) {
        color_ = color;
        update();
    }
    QSize sizeHint() const override { return {80, 32}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color(isEnabled() ? color_ : Palette::grey400);
        // The outline is 1.2 wide and centred on the box edge, so 0.6 of it falls outside the box;
        // the 0.75 inset keeps that part within the widget.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        if (filled_) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
        } else {
            p.setPen(QPen(color, 1.2));
            p.setBrush(QColor(Palette::white));
        }
        p.drawRoundedRect(box, 8, 8);
        // An icon takes the place of the text, as on the two step buttons, which have no text.
        if (!icon().isNull()) {
            const QRect square(QPoint(0, 0), QSize(22, 22));
            // Centres the 22-pixel square: in a 40 by 40 button the centres are (19, 19) and (10,
            // 10), so it moves by 9 and leaves 9 pixels on every side.
            icon().paint(&p, square.translated(rect().center() - square.center()),
                         Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
            return;
        }
        p.setPen(filled_ ? QColor(Palette::white) : color);
        p.setFont(ui::appFont(14, true));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool filled_;
    QRgb color_ = Palette::teal;
};

/// A grey hairline between the dish and the tables.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent) {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(Palette::grey300));
    }
};

/// The look of a tile by its state.
struct TileLook {
    QRgb background;
    QRgb border;
    double borderWidth;
    QRgb accent;  // title badge, outlined button, status tag
    QRgb deliver; // the filled button
};

// The first match wins, so the order of the checks matters: a takeaway order with a waiting
// portion of this dish turns orange, not blue, and a target without an active order is grey
// whatever else it holds.
TileLook lookOf(const TableTarget& t) {
    if (!t.hasActiveOrder())
        return {Palette::grey100, Palette::grey300, 1.0, Palette::grey600, Palette::teal};
    if (t.pendingSameDishCount > 0)
        return {Palette::orange50, Palette::deepOrange, 2.0, Palette::deepOrange700,
                Palette::deepOrange};
    if (t.isTakeaway)
        return {Palette::blue50, Palette::blue, 2.0, Palette::blue700, Palette::green600};
    return {Palette::teal50, Palette::teal, 2.0, Palette::teal800, Palette::green600};
}

/// The floating dark bar with a green check that both actions end with.
void showSuccessBar(ui::SnackBarHost* host, const QString& text) {
    // Without a host the message is dropped; the callers have already sent their order by then, so
    // nothing else depends on it.
    if (!host)
        return;
    ui::SnackBar bar;
    bar.text = text;
    bar.kind = ui::SnackKind::Neutral;
    bar.durationMs = kSuccessMs;
    bar.icon = ui::Icon::icon(ui::Icon::CheckCircle, QColor(Palette::green400));
    bar.bold = true;
    bar.floating = true;
    host->show(bar);
}

// Builds the text under the title. An order with 4 seats and 3 entries gives "4人 · 3品 · " and the
// total, then the dining time if there is one. The 品 figure is the number of entries in the order.
QString secondLineOf(const TableTarget& t, const DateTime& now, const AppLocalizations& l10n) {
    if (!t.order)
        return t.isTakeaway ? QStringLiteral("空闲外卖单") : QStringLiteral("空闲桌位");
    const Order& order = *t.order;
    QString text;
    if (order.needSeats && *order.needSeats > 0)
        text += QString::number(*order.needSeats) + QStringLiteral("人 · ");
    text += QString::number(order.items.size()) + QStringLiteral("品 · ") + money::yen(order.total);
    // The meal is timed from the earliest item, and the order's own creation time stands in when
    // no item gives one.
    const auto since = order.earliestItemTime() ? order.earliestItemTime() : order.createdAt;
    const QString dining = quickappend::diningDuration(since, now, l10n);
    if (!dining.isEmpty())
        text += QStringLiteral(" · ") + dining;
    return text;
}

} // namespace

// ---- QuickAppendTargetTile ----------------------------------------------------------------

QuickAppendTargetTile::QuickAppendTargetTile(const QString& tableId, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("table_target_") + tableId);
    setCursor(Qt::PointingHandCursor);
    auto* order = new TileButton(QStringLiteral("下单"), false, this);
    order->setObjectName(QStringLiteral("table_order_button_") + tableId);
    auto* deliver = new TileButton(QStringLiteral("交付"), true, this);
    deliver->setObjectName(QStringLiteral("table_deliver_button_") + tableId);
    order_ = order;
    deliver_ = deliver;
    connect(order_, &QAbstractButton::clicked, this, [this] {
        if (!busy_)
            Q_EMIT orderClicked();
    });
    connect(deliver_, &QAbstractButton::clicked, this, [this] {
        if (!busy_)
            Q_EMIT deliverClicked();
    });
}

// Replaces everything the tile shows. The button colours are pushed here, while the card itself
// works its look out from target_ again when it is painted.
void QuickAppendTargetTile::set(const TableTarget& target, const QString& secondLine) {
    target_ = target;
    secondLine_ = secondLine;
    const TileLook look = lookOf(target);
    // The casts hold because the constructor gives both members TileButton objects and nothing
    // here replaces them.
    static_cast<TileButton*>(order_)->setColor(look.accent);
    static_cast<TileButton*>(deliver_)->setColor(look.deliver);
    setAccessibleName(quickappend::tableName(target.tableId));
    update();
}

// Blocks all three ways to act on the tile: the two buttons and a tap on the card. The sheet keeps
// its own set of busy tables and sets this again at every refresh.
void QuickAppendTargetTile::setBusy(bool busy) {
    busy_ = busy;
    order_->setEnabled(!busy);
    deliver_->setEnabled(!busy);
    update();
}

void QuickAppendTargetTile::resizeEvent(QResizeEvent*) {
    // Takes off 12 pixels at each side and 8 between the buttons. A width of 260 gives 114 each;
    // at 261 the second button takes the odd pixel and becomes 115 wide.
    const int half = (width() - 24 - 8) / 2;
    order_->setGeometry(12, height() - 12 - 32, half, 32);
    deliver_->setGeometry(12 + half + 8, height() - 12 - 32, width() - 24 - 8 - half, 32);
}

// A tap on the card outside the buttons counts as an order. The buttons accept their own left
// clicks, even while disabled, so one tap does not arrive here as well. The widget that was
// pressed also gets the release from elsewhere, so the position test lets staff cancel by sliding
// off the tile.
void QuickAppendTargetTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && !busy_)
        Q_EMIT orderClicked();
}

void QuickAppendTargetTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TileLook look = lookOf(target_);
    // The pen is centred on the card's edge, so moving the card in by half the border width keeps
    // the whole border visible.
    const double inset = look.borderWidth / 2;
    const QRectF card = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(QPen(QColor(look.border), look.borderWidth));
    p.setBrush(QColor(look.background));
    p.drawRoundedRect(card, 12, 12);

    // The status tag at the right of the first row.
    const QString status = quickappend::targetStatusText(target_);
    const QFont statusFont = ui::appFont(11, true);
    // Measured before the title is drawn, because the title and its badge share what the tag
    // leaves of the row.
    const double statusWidth = QFontMetricsF(statusFont).horizontalAdvance(status) + 12;
    const QColor statusGround(target_.hasActiveOrder() ? look.accent : Palette::grey400);
    paintTag(p, QPointF(width() - 12 - statusWidth, 12), status, statusGround,
             QColor(Palette::white), std::nullopt, 11, 20);

    // The title and its link badge.
    const QFont titleFont = ui::appFont(16, true);
    const QFontMetrics titleMetrics(titleFont);
    // With a width of 260 and a tag of 60, 170 pixels remain for the title and badge.
    const int titleRoom = int(width() - 24 - statusWidth - 6);
    const QString badge = quickappend::targetLinkBadge(target_);
    const QString title = quickappend::tableName(target_.tableId);
    const int titleWidth = std::min(titleMetrics.horizontalAdvance(title), titleRoom);
    p.setFont(titleFont);
    p.setPen(QColor(Palette::grey900));
    p.drawText(QRect(12, 10, titleWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(title, Qt::ElideRight, titleRoom));
    // The badge needs more than 30 free pixels: with a room of 170, a title 150 wide leaves 20 and
    // drops it. An elided title fills the whole room, so it has no badge beside it.
    if (!badge.isEmpty() && titleRoom - titleWidth > 30)
        paintTag(p, QPointF(12 + titleWidth + 6, 13), badge, QColor(Palette::purple50),
                 QColor(Palette::purple800), std::nullopt, 10, 18);

    // The second line.
    const QFont lineFont = ui::appFont(12);
    const QFontMetrics lineMetrics(lineFont);
    int x = 12;
    const int lineTop = 44;
    // The same condition as in secondLineOf, whose text then starts with the number of people, so
    // that the icon stands right before that number. Change both together.
    if (target_.order && target_.order->needSeats && *target_.order->needSeats > 0) {
        ui::Icon::paint(p, QRectF(x, lineTop + 2, 14, 14), ui::Icon::People,
                        QColor(Palette::grey700));
        x += 16;
    }
    p.setFont(lineFont);
    p.setPen(QColor(target_.hasActiveOrder() ? Palette::grey800 : Palette::grey600));
    p.drawText(QRect(x, lineTop, width() - 12 - x, 18), Qt::AlignLeft | Qt::AlignVCenter,
               lineMetrics.elidedText(secondLine_, Qt::ElideRight, width() - 12 - x));
}

// ---- QuickAppendSheet -------------------------------------------------------------------------

QuickAppendSheet::QuickAppendSheet(SocketService& socket, MenuItem dish, const AppLocale& locale,
                                   const AppLocalizations& l10n, QObject* context,
                                   SentCallback onSent, QWidget* parent)
    : QWidget(parent)
    , socket_(socket)
    , dish_(std::move(dish))
    , locale_(locale)
    , l10n_(l10n)
    , context_(context)
    , onSent_(std::move(onSent))
    , options_(defaultOptionSelection(dish_)) {
    // options_ is worked out from the stored dish_, since the parameter has been moved from by
    // then. This needs dish_ to be declared before options_ in the class.
    setObjectName(QStringLiteral("quick_append_sheet_content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 12);
    column->setSpacing(10);
    column->addWidget(buildDishRow());
    if (dish_.options && !dish_.options->isEmpty())
        column->addWidget(buildOptions());
    column->addWidget(new Divider(this));

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(ui::Icon::icon(ui::Icon::Table, QColor(Palette::grey800)).pixmap(20, 20));
    header->addWidget(icon);
    auto* title = new QLabel(l10n_.selectDiningTableToAppend(), this);
    title->setFont(ui::appFont(15, true));
    header->addWidget(title, 1);
    diningChip_ = new TextChip(this);
    diningChip_->setObjectName(QStringLiteral("quick_append_sheet_dining_chip"));
    // TextChip is clickable elsewhere, but this one only shows a figure, so it lets the mouse
    // through.
    diningChip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->addWidget(diningChip_);
    column->addLayout(header);

    tileArea_ = new QScrollArea(this);
    tileArea_->setObjectName(QStringLiteral("quick_append_targets"));
    tileArea_->setFrameShape(QFrame::NoFrame);
    tileArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutTiles sets the size of the content itself; a resizable scroll area would override it.
    tileArea_->setWidgetResizable(false);
    tileContent_ = new QWidget;
    tileArea_->setWidget(tileContent_);
    // The tiles follow the width the scroll area really gives them.
    tileArea_->viewport()->installEventFilter(this);
    // The tile area has to stay the last item of the column, because heightForWidth adds up the
    // items before it and reckons this one from the number of tiles.
    column->addWidget(tileArea_, 1);

    // Both refreshes write into widgets made above, so they come last.
    refreshDishRow();
    refreshTargets();
}

ui::BottomSheet* QuickAppendSheet::open(QWidget* anyWidgetInWindow, SocketService& socket,
                                        const MenuItem& dish, const AppLocale& locale,
                                        const AppLocalizations& l10n, QObject* context,
                                        SentCallback onSent) {
    // The content starts without a parent and is handed to the bottom sheet; closeSheet finds that
    // sheet again by looking up from the content.
    auto* content = new QuickAppendSheet(socket, dish, locale, l10n, context, std::move(onSent));
    ui::BottomSheet::Options options;
    options.dragHandle = true;
    options.maxHeightFraction = 0.85;
    options.maxWidth = 1100;
    options.topRadius = 20;
    options.objectName = QStringLiteral("quick_append_sheet");
    return ui::BottomSheet::open(anyWidgetInWindow, content, {}, options);
}

QString QuickAppendSheet::dishName() const {
    return dish_.getName(locale_);
}

// Makes the picture, name, prices and step buttons. The prices and the count stay blank here and
// are filled by refreshDishRow, which must not run before this.
QWidget* QuickAppendSheet::buildDishRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    QWidget* picture = nullptr;
    const bool drink = isDrink(dish_);
    if (dish_.imageUrl.isEmpty()) {
        picture = new DishPicturePlaceholder(drink, false, row);
    } else {
        AppNetworkImage::Config config;
        config.imageUrl = dish_.imageUrl;
        config.fallbackUrl = AppNetworkImage::defaultFallbackFor(dish_.imageUrl);
        config.width = 54;
        config.height = 54;
        // Decoded at twice the shown 54 pixels, which gives enough detail for a display scale of
        // 2.
        config.decodeWidth = 108;
        config.decodeHeight = 108;
        // The builders may run after this method has returned, so they capture the drink flag by
        // value. The placeholder's second argument is true while the picture loads and false when
        // there is none or it failed.
        config.placeholderBuilder = [drink](const QString&) {
            return new DishPicturePlaceholder(drink, true);
        };
        config.errorBuilder = [drink](const QString&, const QString&) {
            return new DishPicturePlaceholder(drink, false);
        };
        picture = new AppNetworkImage(std::move(config), row);
    }
    picture->setFixedSize(54, 54);
    layout->addWidget(picture);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto* idChip = new TextChip(row);
    TextChip::Style idStyle;
    idStyle.background = QColor(drink ? Palette::blue50 : Palette::orange50);
    idStyle.foreground = QColor(drink ? Palette::blue700 : Palette::deepOrange700);
    idStyle.pixelSize = 12;
    idStyle.height = 22;
    idStyle.radius = 6;
    idChip->set(QStringLiteral("#") + dish_.id, idStyle);
    idChip->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameRow->addWidget(idChip);
    auto* name = new ElidedText(row);
    name->setObjectName(QStringLiteral("quick_append_sheet_dish_name"));
    name->set(dishName(), ui::appFont(17, true), QColor(Palette::grey900), 1);
    nameRow->addWidget(name, 1);
    texts->addLayout(nameRow);
    auto* priceRow = new QHBoxLayout;
    priceRow->setSpacing(6);
    price_ = new QLabel(row);
    price_->setObjectName(QStringLiteral("quick_append_sheet_price"));
    price_->setFont(ui::appFont(16, true));
    priceRow->addWidget(price_);
    unitPrice_ = new QLabel(row);
    unitPrice_->setObjectName(QStringLiteral("quick_append_sheet_unit_price"));
    unitPrice_->setFont(ui::appFont(13));
    priceRow->addWidget(unitPrice_);
    priceRow->addStretch(1);
    texts->addLayout(priceRow);
    layout->addLayout(texts, 1);

    // Leaves the text empty, since TileButton paints the icon instead, and uses the key as the
    // object name.
    auto makeStep = [row](ui::Icon::Kind kind, const char* key) {
        auto* button = new TileButton(QString(), false, row);
        button->setObjectName(QString::fromLatin1(key));
        button->setIcon(ui::Icon::icon(kind, QColor(Palette::deepOrange)));
        button->setFixedSize(40, 40);
        button->setColor(Palette::deepOrange);
        return button;
    };
    minus_ = makeStep(ui::Icon::Remove, "quantity_remove_button");
    count_ = new QLabel(row);
    count_->setObjectName(QStringLiteral("quantity_text"));
    count_->setFont(ui::appFont(20, true));
    count_->setAlignment(Qt::AlignCenter);
    // Keeps the step buttons from shifting while the number is narrower than 40 pixels.
    count_->setMinimumWidth(40);
    plus_ = makeStep(ui::Icon::Add, "quantity_add_button");
    layout->addWidget(minus_);
    layout->addWidget(count_);
    layout->addWidget(plus_);
    // The steps may ask for a count outside the range; setPortions brings it back.
    connect(minus_, &QAbstractButton::clicked, this, [this] { setPortions(portions_ - 1); });
    connect(plus_, &QAbstractButton::clicked, this, [this] { setPortions(portions_ + 1); });
    return row;
}

// Call only when the dish has options, as the list is used unchecked. Each option gets one row
// whose choices scroll sideways, so a long list does not widen the sheet.
QWidget* QuickAppendSheet::buildOptions() {
    auto* block = new QWidget(this);
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    for (const MenuOption& option : *dish_.options) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* label = new QLabel(option.getName(locale_) + QStringLiteral(": "), block);
        label->setFont(ui::appFont(13, true));
        row->addWidget(label);
        auto* strip = new QScrollArea(block);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        strip->setWidgetResizable(true);
        strip->setFixedHeight(36);
        auto* chips = new QWidget;
        auto* chipRow = new QHBoxLayout(chips);
        chipRow->setContentsMargins(0, 2, 0, 2);
        chipRow->setSpacing(6);
        for (const OptionChoice& choice : option.choices) {
            auto* chip = new TextChip(chips);
            chip->setObjectName(QStringLiteral("option_chip_") + option.id + QLatin1Char('_') +
                                choice.id);
            // Copies of the ids go into the click handler, so it does not hold on to the loop's
            // references.
            const QString optionId = option.id;
            const QString choiceId = choice.id;
            connect(chip, &QAbstractButton::clicked, this,
                    [this, optionId, choiceId] { choose(optionId, choiceId); });
            // The line break keeps pairs apart that would otherwise join to the same key, such as
            // "a" with "bc" and "ab" with "c". refreshDishRow builds its key the same way and must
            // stay in step.
            optionChips_.insert(option.id + QLatin1Char('\n') + choice.id, chip);
            chipRow->addWidget(chip);
        }
        chipRow->addStretch(1);
        strip->setWidget(chips);
        row->addWidget(strip, 1);
        rows->addLayout(row);
    }
    return block;
}

// Keeps the count between 1 and kMaxPortions. At 1, a request for 0 is clamped back to 1, equals
// the present count and ends without a refresh.
void QuickAppendSheet::setPortions(int portions) {
    const int clamped = std::clamp(portions, 1, quickappend::kMaxPortions);
    if (clamped == portions_)
        return;
    portions_ = clamped;
    refreshDishRow();
    refreshTargets();
}

// An option holds one choice, so a new one takes the place of the old. Tapping the chosen chip
// again changes nothing, so a choice cannot be switched off.
void QuickAppendSheet::choose(const QString& optionId, const QString& choiceId) {
    if (options_.valueOr(optionId) == choiceId)
        return;
    options_.insert(optionId, choiceId);
    refreshDishRow();
    refreshTargets();
}

void QuickAppendSheet::refreshDishRow() {
    const quickappend::SheetPrice price = quickappend::sheetPrice(dish_, portions_);
    price_->setText(price.total);
    ui::StyleRoles::setTextColor(price_, QColor(isDrink(dish_) ? Palette::blue700 : Palette::deepOrange));
    unitPrice_->setText(price.unit);
    unitPrice_->setVisible(!price.unit.isEmpty());
    count_->setText(QString::number(portions_));
    // These limits mirror the clamp in setPortions: minus is grey at 1 and plus at kMaxPortions.
    minus_->setEnabled(portions_ >= 2);
    plus_->setEnabled(portions_ <= quickappend::kMaxPortions - 1);

    if (!dish_.options)
        return;
    for (const MenuOption& option : *dish_.options) {
        for (const OptionChoice& choice : option.choices) {
            TextChip* chip = optionChips_.value(option.id + QLatin1Char('\n') + choice.id);
            if (!chip)
                continue;
            // The contains check keeps an option without an entry apart from one whose stored
            // choice happens to equal the fallback of valueOr.
            const bool chosen = options_.valueOr(option.id) == choice.id &&
                                options_.contains(option.id);
            QString text = choice.getName(locale_);
            // Only a surcharge above zero is shown; a choice with a zero, negative or absent
            // adjustment shows its name alone.
            if (choice.priceAdjustment && *choice.priceAdjustment > 0)
                text += QStringLiteral(" +") + money::yen(*choice.priceAdjustment);
            TextChip::Style style;
            style.background = QColor(chosen ? Palette::deepOrange : Palette::grey100);
            style.foreground = QColor(chosen ? Palette::white : Palette::grey800);
            style.bold = chosen;
            style.pixelSize = 13;
            style.height = 30;
            style.radius = 15;
            if (chosen)
                style.icon = ui::Icon::Check;
            chip->set(text, style);
        }
    }
}

// Works the targets out again and reuses the tile of every table still listed, so a refresh does
// not destroy a button in the middle of a press.
void QuickAppendSheet::refreshTargets() {
    // One clock reading serves the targets, the live count and the dining times, so they agree
    // with each other.
    const DateTime now = Clock::now();
    targets_ = quickappend::tableTargets(socket_.orders(), socket_.tableLinks(), dish_.id, now);
    // Counts the live orders, not the tiles, since a tile may also stand for a table without an
    // order.
    const int live = int(quickappend::liveOrders(socket_.orders(), now).size());
    TextChip::Style chipStyle;
    chipStyle.background = QColor(live > 0 ? Palette::teal : Palette::grey300);
    chipStyle.foreground = QColor(live > 0 ? Palette::white : Palette::grey700);
    chipStyle.pixelSize = 12;
    chipStyle.height = 26;
    chipStyle.radius = 13;
    diningChip_->set(QStringLiteral("正在就餐: ") + QString::number(live) + QStringLiteral(" 桌"),
                     chipStyle);

    QSet<QString> shown;
    for (const TableTarget& target : targets_) {
        // The subscript adds a null entry for a new table, and the reference lets the new tile be
        // stored straight into it. The reference is done with before the next table is added.
        QuickAppendTargetTile*& tile = tiles_[target.tableId];
        if (!tile) {
            tile = new QuickAppendTargetTile(target.tableId, tileContent_);
            // The handlers keep only the id and look the target up when tapped, because targets_
            // is replaced at every refresh.
            const QString id = target.tableId;
            connect(tile, &QuickAppendTargetTile::orderClicked, this, [this, id] { orderAt(id); });
            connect(tile, &QuickAppendTargetTile::deliverClicked, this,
                    [this, id] { deliverAt(id); });
        }
        tile->set(target, secondLineOf(target, now, l10n_));
        tile->setBusy(busy_.contains(target.tableId));
        shown.insert(target.tableId);
    }
    // Deletes the tiles of tables that have left the list. busy_ is not touched, so a table that
    // comes back before its reply is still blocked.
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (!shown.contains(it.key())) {
            delete it.value();
            it = tiles_.erase(it);
        } else {
            ++it;
        }
    }
    layoutTiles();
}

// Places the tiles row by row in equal columns. A width of 800 gives 810 / 270 = 3 columns of 260;
// at 801 the quotient passes 3, so there are 4 columns of 192.75.
void QuickAppendSheet::layoutTiles() {
    const int width = std::max(1, tileArea_->viewport()->width());
    const int columns = std::max(1, int(std::ceil(double(width + kTileGap) /
                                                   double(kTileMaxWidth + kTileGap))));
    const double tileWidth = double(width - (columns - 1) * kTileGap) / columns;
    int index = 0;
    for (const TableTarget& target : targets_) {
        // Relies on refreshTargets having made a tile for every target first; the result is used
        // unchecked.
        QuickAppendTargetTile* tile = tiles_.value(target.tableId);
        const int column = index % columns;
        const int row = index / columns;
        // Both edges are rounded from their exact positions, so rounding errors do not add up
        // along the row. At a width of 801 the tiles run 0 to 193, 203 to 396, 406 to 598 and 608
        // to 801.
        const int left = int(std::lround(column * (tileWidth + kTileGap)));
        const int right = int(std::lround(column * (tileWidth + kTileGap) + tileWidth));
        tile->setGeometry(left, row * (kTileHeight + kTileGap), right - left, kTileHeight);
        // A child added to a parent that is already visible stays hidden until it is shown.
        tile->show();
        ++index;
    }
    // Rounds up: 7 tiles in 3 columns make 3 rows, which are 3 * 126 + 2 * 10 = 398 pixels high.
    const int rows = (index + columns - 1) / columns;
    const int height = rows == 0 ? 0 : rows * kTileHeight + (rows - 1) * kTileGap;
    // True for any change of height, shrinking included. Only then is the sheet asked to measure
    // again, so a resize that leaves the height alone does not start another layout.
    const bool grew = height != tileContent_->height();
    tileContent_->resize(width, height);
    if (grew)
        updateGeometry();
}

// Only listens: the resize still goes on to the viewport after the tiles are placed.
bool QuickAppendSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tileArea_->viewport() && event->type() == QEvent::Resize)
        layoutTiles();
    return QWidget::eventFilter(watched, event);
}

int QuickAppendSheet::heightForWidth(int width) const {
    // Everything above the tiles, and the tiles at this width, so the sheet
    // grows with them up to its largest height and then scrolls them.
    const int inner = std::max(1, width - 32);
    // Must match the column formula of layoutTiles, or the sheet's height will not fit its tiles.
    // The inner width is the full width less the 16-pixel margin on each side.
    const int columns = std::max(1, int(std::ceil(double(inner + kTileGap) /
                                                   double(kTileMaxWidth + kTileGap))));
    const int rows = (int(targets_.size()) + columns - 1) / columns;
    const int tiles = rows == 0 ? 0 : rows * kTileHeight + (rows - 1) * kTileGap;
    int above = 0;
    const auto* column = static_cast<const QVBoxLayout*>(layout());
    // Stops before the tile area. Each item counted brings one spacing with it, which covers every
    // gap, the one above the tiles included.
    for (int i = 0; i < column->count() - 1; ++i) {
        const QLayoutItem* item = column->itemAt(i);
        above += item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height();
        above += column->spacing();
    }
    const QMargins m = column->contentsMargins();
    return m.top() + m.bottom() + above + tiles;
}

// Gives null for a table no longer listed. The pointer leads into targets_ and dies with the next
// refresh, so callers copy the target before they send anything.
const TableTarget* QuickAppendSheet::targetOf(const QString& tableId) const {
    for (const TableTarget& target : targets_) {
        if (target.tableId == tableId)
            return &target;
    }
    return nullptr;
}

void QuickAppendSheet::closeSheet() {
    // Set before the sheet is told to close, so a tap that still arrives while it goes away sends
    // nothing. This holds even when no bottom sheet surrounds the content.
    finished_ = true;
    if (ui::BottomSheet* sheet = ui::BottomSheet::of(this))
        sheet->close();
}

// Sends all chosen portions: as a new order for a table without one, else appended to its order.
// The served flag passes straight to linesFor.
void QuickAppendSheet::send(const TableTarget& target, bool served) {
    const QList<CartLine> lines =
        quickappend::linesFor(dish_, options_, target, portions_, served, Clock::now());
    QString ticket;
    if (!target.order) {
        const quickappend::NewOrder order = quickappend::newOrderFor(target);
        ticket = socket_.placeOrder(lines, order.tableId, order.customerName, order.needSeats);
    } else {
        ticket = socket_.appendToOrder(target.order->id, lines);
    }
    // The ticket is handed on without being looked at, so following it up is left to the callback.
    if (onSent_)
        onSent_(ticket, quickappend::targetLabel(target));
}

void QuickAppendSheet::orderAt(const QString& tableId) {
    const TableTarget* found = targetOf(tableId);
    if (!found || finished_ || busy_.contains(tableId))
        return;
    // Sending can change the store and so cause a refresh that replaces targets_, hence a copy and
    // not the pointer.
    const TableTarget target = *found;
    // Looked up while this widget is still in its window, because the bar is shown after the sheet
    // has been told to close.
    ui::SnackBarHost* host = ui::SnackBarHost::of(this);
    send(target, false);
    const QString label = quickappend::targetLabel(target);
    const QString text = l10n_.appendSuccess(portions_, dishName(), label);
    closeSheet();
    showSuccessBar(host, text);
}

// Serves the dish at a table. The plan splits the request into waiting lines to mark ready and a
// number of portions to append as already served.
void QuickAppendSheet::deliverAt(const QString& tableId) {
    const TableTarget* found = targetOf(tableId);
    if (!found || finished_ || busy_.contains(tableId))
        return;
    const TableTarget target = *found;
    // Held weakly because the reply may come after the window is gone.
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    const QString label = quickappend::targetLabel(target);
    // Composed now, so the message names the portions that were tapped even if the count changes
    // before the reply.
    const QString text = quickappend::deliverSuccessText(portions_, dishName(), label);
    const quickappend::DeliverPlan plan = quickappend::deliverPlan(target, dish_.id, portions_);

    // Nothing waits at this table, so every portion goes out as a served line and no reply is
    // needed.
    if (plan.markReady.isEmpty()) {
        send(target, true);
        closeSheet();
        showSuccessBar(host, text);
        return;
    }

    // Waiting lines are marked ready first; the rest follows only once the
    // store has accepted that, so a refusal leaves everything as it was and a
    // second try never serves twice.
    busy_.insert(tableId);
    // Only this table is blocked while the reply is due; the others can still be tapped.
    if (QuickAppendTargetTile* tile = tiles_.value(tableId))
        tile->setBusy(true);
    QPointer<QuickAppendSheet> self(this);
    // Captured on its own, not through the sheet, so the rest can still be appended once the sheet
    // is gone.
    SocketService* socket = &socket_;
    // Relies on deliverPlan naming waiting lines only for a table that has an order.
    const QString orderId = target.order->id;
    // Built from the options and portions at the time of the tap, since the sheet stays open and
    // can be changed until the reply comes.
    const QList<CartLine> rest = quickappend::linesFor(dish_, options_, target, plan.append, true,
                                                       Clock::now());
    // A copy, because the sheet's own callback goes away with the sheet.
    SentCallback onSent = onSent_;
    auto done = [self, host, socket, orderId, rest, label, text, tableId, onSent](bool holds) {
        if (!holds) {
            // After a refusal the table is freed and the sheet stays open, so staff can try again.
            if (self) {
                self->busy_.remove(tableId);
                if (QuickAppendTargetTile* tile = self->tiles_.value(tableId))
                    tile->setBusy(false);
            }
            if (host)
                host->show(kitchen::commandFailedText(), ui::SnackKind::Error, kWarningMs);
            return;
        }
        // Nothing is left to append when the waiting lines cover all the portions; the sheet then
        // just closes.
        if (!rest.isEmpty()) {
            // The served lines take the time they are sent.
            QList<CartLine> lines = rest;
            // The captured list is const inside the lambda, so the times go into a copy. One
            // reading gives each line equal start and finish times.
            const DateTime now = Clock::now();
            for (CartLine& line : lines) {
                line.createdAt = CartLine::Time(now);
                line.finishedAt = CartLine::Time(now);
            }
            const QString ticket = socket->appendToOrder(orderId, lines);
            if (onSent)
                onSent(ticket, label);
        }
        if (self) {
            self->busy_.remove(tableId);
            self->closeSheet();
        }
        showSuccessBar(host, text);
    };
    // The context given at construction is used so that the reply does not hang on the sheet's
    // life; the sheet stands in when there is no such object.
    QObject* context = context_ ? context_.data() : this;
    // Several lines go as one batch so that there is one reply for all of them. With a command for
    // each line, done would run for each and append the rest more than once.
    if (plan.markReady.size() == 1)
        socket_.updateItemStatus(orderId, plan.markReady.first(), OrderStatus::ready, context,
                                 done);
    else
        socket_.batchUpdateItemsStatus(orderId, plan.markReady, OrderStatus::ready, context, done);
}

} // namespace talvorin
