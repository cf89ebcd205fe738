// The waiter station's dashboard: the tiles of the tables, the reservation
// banner above them and the sheet of a linked child table.
#include "screens/waiter/server_table_dashboard.h"

#include "app_scope.h"
#include "platform/clock.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "screens/waiter/server_rules.h"
#include "screens/waiter/server_screen.h"
#include "screens/waiter/server_widgets.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "widgets/filled_button.h"
#include "widgets/list_entry_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace talvorin::waiter {

namespace P = ui::Palette;

namespace {

// Widest a tile gets, in pixels. relayout() adds a column before a tile would have to grow past
// this, and sizeHint() starts from it.
constexpr int kTileMaxWidth = 160;
constexpr int kTileGap = 12;
// Width divided by height, so a tile 160 wide is int(160 / 1.1) = 145 high.
constexpr double kTileAspect = 1.1;

// The saturated colour of a family, used for the card's border and for the badge's fill. The
// switch has no default label, so the grey after it serves a value that matches no case.
QRgb strong(TileFamily family) {
    switch (family) {
    case TileFamily::linked:
        return P::indigo;
    case TileFamily::takeawayOccupied:
        return P::orange;
    case TileFamily::dineInOccupied:
        return P::red;
    case TileFamily::takeawayVacant:
        return P::blue;
    case TileFamily::dineInVacant:
        return P::green;
    }
    return P::grey;
}

// The light background that goes with strong(). A family added to one switch needs its case in the
// other too, or the tile mixes a coloured border with the grey fallback.
QRgb pale(TileFamily family) {
    switch (family) {
    case TileFamily::linked:
        return P::blueGrey50;
    case TileFamily::takeawayOccupied:
        return P::orange50;
    case TileFamily::dineInOccupied:
        return P::red50;
    case TileFamily::takeawayVacant:
        return P::blue50;
    case TileFamily::dineInVacant:
        return P::green50;
    }
    return P::grey50;
}

/// A rounded tag with optional icon; returns its width.
double tag(QPainter& p, const QPointF& at, const QString& text, const QColor& ink,
           const QColor& fill, int pixels = 11, std::optional<ui::Icon::Kind> icon = {}) {
    // The box is the text plus 6 pixels of padding at each end, plus the icon's size and a 3 pixel
    // gap. At 11 pixels with an icon that is the text width + 12 + 14, and the height is 11 + 9 =
    // 20. A radius of half the height rounds the ends fully.
    const QFont font = ui::appFont(pixels, true);
    const double iconWidth = icon ? pixels + 3 : 0;
    const double h = pixels + 9;
    const double w = QFontMetrics(font).horizontalAdvance(text) + 12 + iconWidth;
    const QRectF box(at.x(), at.y(), w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, h / 2, h / 2);
    if (icon)
        ui::Icon::paint(p, QRectF(box.left() + 5, box.top() + 4.5, pixels, pixels), *icon, ink);
    p.setFont(font);
    p.setPen(ink);
    // The text is centred in what the padding and icon leave over. With an 11 pixel icon, which
    // covers 5 to 16 from the left edge, the text area starts at 6 + 14 = 20.
    p.drawText(box.adjusted(6 + iconWidth, 0, -6, 0), Qt::AlignCenter, text);
    return w;
}

// Gives the width tag() will use without painting, for callers that must right-align or shorten a
// tag first. The formula has to stay equal to the one in tag(), otherwise such tags end up off
// their intended edge.
double tagWidth(const QString& text, int pixels, bool icon) {
    return QFontMetrics(ui::appFont(pixels, true)).horizontalAdvance(text) + 12 +
           (icon ? pixels + 3 : 0);
}

} // namespace

// ---- ServerTableTile -------------------------------------------------------------------

ServerTableTile::ServerTableTile(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Stores the view and schedules a repaint, but only if it differs from the current one. This lets
// refresh() hand a view to each tile on every run without repainting the unchanged ones, and it
// keeps applyCount_ a count of real changes.
void ServerTableTile::set(const TileView& view) {
    if (view == view_)
        return;
    view_ = view;
    ++applyCount_;
    // This is the same name pattern the dashboard's constructor uses, so a tile can be found by
    // name before its first view arrives and keeps that name afterwards.
    setObjectName(QStringLiteral("table_grid_cell_") + view.tableId);
    setAccessibleName(view.name);
    update();
}

int ServerTableTile::heightForWidth(int width) const {
    return int(width / kTileAspect);
}

QSize ServerTableTile::sizeHint() const {
    return {kTileMaxWidth, int(kTileMaxWidth / kTileAspect)};
}

void ServerTableTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TileView& v = view_;
    const QColor ink(strong(v.family));
    const double border = v.takeaway ? 3 : 1.5;
    // The pen is centred on the outline, so the card is inset by half the border to keep the whole
    // stroke inside the widget. For a 160 by 145 dine-in tile the card is 158.5 by 143.5, and the
    // inner area below is 144.5 by 131.5.
    const QRectF card = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    p.setPen(QPen(ink, border));
    p.setBrush(QColor(pale(v.family)));
    p.drawRoundedRect(card, 12, 12);
    const QRectF inner = card.adjusted(7, 6, -7, -6);

    // Top row: the badge and the call mark, and at the right the corner.
    const QColor badgeInk(strong(v.badgeFamily));
    double x = inner.left();
    // tag() returns the painted width, so x lands 4 pixels after the badge and the call mark
    // follows it whatever the badge's length.
    x += tag(p, {x, inner.top()}, v.badge, QColor(P::white), badgeInk, 12,
             v.takeaway ? std::optional(ui::Icon::TakeawayBag) : std::nullopt) +
         4;
    if (v.serviceCall)
        tag(p, {x, inner.top()}, v.callText, QColor(P::white), QColor(P::deepOrange), 11,
            ui::Icon::Bell);
    // The corner belongs to an occupied table; on a vacant tile v.corner is ignored.
    if (v.occupied) {
        switch (v.corner) {
        case TileCorner::platformId: {
            // The tag is measured first so that its right edge falls on the inner edge, which
            // needs the same size of 10 here and in the tag() call. It is 19 high beside the
            // badge's 21, hence the offset of 1 to centre it.
            const double w = tagWidth(v.cornerText, 10, false);
            tag(p, {inner.right() - w, inner.top() + 1}, v.cornerText, QColor(P::white),
                QColor(P::orange), 10);
            break;
        }
        case TileCorner::unpaid:
        case TileCorner::paidOnline: {
            // Both payment states draw plain text and differ in colour alone. The height of 21 is
            // that of the badge (12 + 9), so the text centres on the same line.
            p.setFont(ui::appFont(11, true));
            p.setPen(QColor(v.corner == TileCorner::unpaid ? P::deepOrange : P::green700));
            p.drawText(QRectF(inner.left(), inner.top(), inner.width(), 21),
                       Qt::AlignRight | Qt::AlignVCenter, v.cornerText);
            break;
        }
        case TileCorner::guests: {
            const QFont font = ui::appFont(13, true);
            // Laid out from the right: the text ends at the inner edge, and the 16 pixel icon
            // starts 18 pixels before the text, which leaves a gap of 2.
            const double w = QFontMetrics(font).horizontalAdvance(v.cornerText);
            p.setFont(font);
            p.setPen(QColor(P::red700));
            p.drawText(QRectF(inner.right() - w, inner.top(), w, 21), Qt::AlignVCenter,
                       v.cornerText);
            ui::Icon::paint(p, QRectF(inner.right() - w - 18, inner.top() + 2.5, 16, 16),
                            ui::Icon::People, QColor(P::red700));
            break;
        }
        case TileCorner::none:
            break;
        }
    }

    // Centre, between the top and bottom rows: the name, then the link tag
    // and the serving progress. A small tile (a handheld) packs them closer.
    const bool compact = inner.height() < 110;
    const int tagPixels = compact ? 9 : 10;
    // A tag is tagPixels + 9 high, so this step leaves 2 pixels between two stacked tags.
    const double tagStep = tagPixels + 11;
    // Must count exactly the tags painted by the centredTag() calls below, because the vertical
    // centring reserves room for this number.
    const int tags = (v.linkTag.isEmpty() ? 0 : 1) + (v.occupied ? 1 : 0);
    // The middle zone starts just under the 21 pixel badge and stops 2 pixels above the bottom
    // row.
    const double top = inner.top() + 22;
    const double bottom = inner.bottom() - 20;
    const QFont nameFont = ui::appFont(compact ? 15 : 17, true);
    const QFontMetrics nameMetrics(nameFont);
    const double nameHeight = nameMetrics.height() + 2;
    // Centres the name and its tags as one block. With 89.5 pixels of room, a name 24 high and two
    // tags of 21, the block starts (89.5 - 24 - 42) / 2 = 11.75 below top. If the block is taller
    // than the room, max() pins it to the top so that it does not climb over the badge.
    double y = top + std::max(0.0, (bottom - top - nameHeight - tags * tagStep) / 2);
    p.setFont(nameFont);
    p.setPen(QColor(P::grey900));
    p.drawText(QRectF(inner.left(), y, inner.width(), nameHeight), Qt::AlignCenter,
               nameMetrics.elidedText(v.name, Qt::ElideRight, int(inner.width())));
    y += nameHeight;
    // Paints one tag at the current y and moves y down for the next, so the order of the calls is
    // the order on the tile.
    auto centredTag = [&](const QString& text, const QColor& tagInk, const QColor& fill) {
        const double full = tagWidth(text, tagPixels, false);
        const double w = std::min(inner.width(), full);
        // Text too wide for the tile is elided to the width inside the padding: with 144.5 pixels
        // of inner width, the text itself gets int(132.5) = 132.
        const QString shown = full <= inner.width()
                                  ? text
                                  : QFontMetrics(ui::appFont(tagPixels, true))
                                        .elidedText(text, Qt::ElideRight, int(w - 12));
        tag(p, {inner.center().x() - w / 2, y}, shown, tagInk, fill, tagPixels);
        y += tagStep;
    };
    // A link tag can appear on a vacant tile as well, unlike the progress tag. Its colour tells a
    // linked child (indigo, as in strong()) from other link tags (teal).
    if (!v.linkTag.isEmpty()) {
        if (v.linkedChild)
            centredTag(v.linkTag, QColor(P::white), QColor(P::indigo));
        else
            centredTag(v.linkTag, QColor(P::white), QColor(P::teal));
    }
    if (v.occupied)
        centredTag(v.progress, QColor(P::white), QColor(v.allServed ? P::green600 : P::orange700));

    // Bottom: time and total, or "Vacant".
    const QRectF bottomRow(inner.left(), inner.bottom() - 18, inner.width(), 20);
    // Time and total share one row rectangle, one anchored left and one right. The inset of 17
    // clears the 14 pixel clock icon and a gap of 3.
    if (v.occupied) {
        ui::Icon::paint(p, QRectF(bottomRow.left(), bottomRow.top() + 3, 14, 14), ui::Icon::Clock,
                        QColor(P::grey700));
        p.setFont(ui::appFont(12));
        p.setPen(QColor(P::grey800));
        p.drawText(bottomRow.adjusted(17, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, v.elapsed);
        p.setFont(ui::appFont(14, true));
        p.setPen(QColor(P::grey900));
        p.drawText(bottomRow, Qt::AlignRight | Qt::AlignVCenter, v.total);
    } else {
        p.setFont(ui::appFont(14, true));
        p.setPen(QColor(v.takeaway ? P::blue700 : P::green700));
        p.drawText(bottomRow, Qt::AlignCenter, v.vacantText);
    }
}

// ---- ServerReservationBanner ---------------------------------------------------------------

ServerReservationBanner::ServerReservationBanner(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("server_reservation_banner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(ui::Icon::icon(ui::Icon::Seat, QColor(P::amber800)).pixmap(20, 20));
    heading_ = makeLabel(this, 15, true, QColor(P::brown900));
    heading_->setObjectName(QStringLiteral("server_reservation_heading"));
    hint_ = makeLabel(this, 12, false, QColor(P::brown700));
    hint_->setObjectName(QStringLiteral("server_reservation_hint"));
    // With an Ignored width the hint takes whatever the heading leaves over, and a long
    // translation cannot force the banner wider.
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hint_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(icon);
    head->addWidget(heading_);
    head->addWidget(hint_, 1);
    column->addLayout(head);
    // Starts empty; set() puts one box per reservation in it, so that a box's index in this layout
    // equals the entry's index in the list.
    rows_ = new QVBoxLayout;
    rows_->setSpacing(0);
    column->addLayout(rows_);
}

void ServerReservationBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(P::amber), 1.5));
    p.setBrush(QColor(P::amber50));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}

// Builds the widgets for one order id, with the id in their object names, and leaves texts and
// colours that depend on the entry to set(). The box is a child of the banner but joins no layout
// here; set() places it.
ServerReservationBanner::Row ServerReservationBanner::makeRow(const QString& id) {
    Row r;
    r.box = new QWidget(this);
    r.box->setObjectName(QStringLiteral("server_reservation_") + id);
    auto* outer = new QVBoxLayout(r.box);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    r.divider = new QWidget(r.box);
    r.divider->setFixedHeight(1);
    // A plain child QWidget does not paint its palette's Window colour unless this is on, and the
    // line would stay invisible.
    r.divider->setAutoFillBackground(true);
    QPalette line = r.divider->palette();
    line.setColor(QPalette::Window, QColor(P::amber));
    r.divider->setPalette(line);
    outer->addWidget(r.divider);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(10);
    auto* circle = new Pill(r.box);
    circle->set(QStringLiteral("R"), QColor(P::white), QColor(P::amber800));
    row->addWidget(circle, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    r.name = makeLabel(r.box, 15, true, QColor(P::grey900));
    r.name->setObjectName(QStringLiteral("server_reservation_name_") + id);
    // The name takes the free width of its row and does not push the seats and clock out. The
    // minimum of 40 matches the floor set() uses when it elides the name.
    r.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    r.name->setMinimumWidth(40);
    r.seats = new Pill(r.box);
    r.seats->setObjectName(QStringLiteral("server_reservation_seats_") + id);
    r.clock = makeLabel(r.box, 13, true, QColor(P::orange900));
    r.clock->setObjectName(QStringLiteral("server_reservation_clock_") + id);
    first->addWidget(r.name, 1);
    first->addWidget(r.seats);
    first->addWidget(r.clock);
    r.detail = makeLabel(r.box, 12, false, QColor(P::grey700));
    r.detail->setObjectName(QStringLiteral("server_reservation_detail_") + id);
    r.detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addLayout(first);
    texts->addWidget(r.detail);
    row->addLayout(texts, 1);
    r.seat = new FilledButton(r.box);
    r.seat->setObjectName(QStringLiteral("server_seat_button_") + id);
    r.seat->setCursor(Qt::PointingHandCursor);
    // The id is captured by value, so the button keeps reporting its own order however often set()
    // moves the row.
    connect(r.seat, &QAbstractButton::clicked, this, [this, id] { Q_EMIT seatClicked(id); });
    row->addWidget(r.seat, 0, Qt::AlignVCenter);
    outer->addLayout(row);
    return r;
}

// Brings the rows in line with the entries in two passes: rows whose order id has gone are
// dropped, then each entry finds or creates its row, is moved to its index and gets its texts. The
// order id is the key, so two entries with one id would share a row.
void ServerReservationBanner::set(const QList<ReservationEntry>& entries, const AppLocale& locale) {
    setTextIfChanged(heading_, text(Text::reservationWaitingList, locale, "count",
                                    QString::number(entries.size())));
    setTextIfChanged(hint_, text(Text::clickToSeatHint, locale));
    QStringList ids;
    for (const ReservationEntry& e : entries)
        ids.append(e.orderId);
    for (auto it = rowById_.begin(); it != rowById_.end();) {
        if (!ids.contains(it.key())) {
            // deleteLater() puts the deletion off until control is back in the event loop, so a
            // row is not destroyed in the middle of handling its own button's click. erase()
            // returns the next iterator, which is why only the other branch advances.
            it->box->deleteLater();
            it = rowById_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = 0; i < entries.size(); ++i) {
        const ReservationEntry& e = entries[i];
        auto it = rowById_.find(e.orderId);
        if (it == rowById_.end())
            it = rowById_.insert(e.orderId, makeRow(e.orderId));
        // The reference is taken after the insert and used within this pass only, because a later
        // insert may rehash the table and move its entries.
        Row& r = *it;
        // A box awaiting deletion still occupies its place in the layout. If A leaves the rows A,
        // B, then B is found at index 1 instead of 0 and is reinserted in front of A. A new box
        // gives -1 and is inserted by the same path.
        if (rows_->indexOf(r.box) != i) {
            rows_->removeWidget(r.box);
            rows_->insertWidget(i, r.box);
        }
        // Set on each pass, since a row that becomes the first must lose its line and one that
        // moves down must gain it.
        r.divider->setVisible(i > 0);
        // The tooltip carries the full name, as the label may show a shortened one. The elision
        // uses the width the label has at this moment, with a floor of 40 for a label that is
        // still narrower.
        r.name->setToolTip(e.name);
        setTextIfChanged(r.name,
                         QFontMetrics(r.name->font())
                             .elidedText(e.name, Qt::ElideRight, std::max(40, r.name->width())));
        r.seats->set(e.seats, QColor(P::brown900), QColor(P::orange100));
        r.clock->setVisible(!e.clock.isEmpty());
        setTextIfChanged(r.clock, e.clock);
        setTextColor(r.detail, QColor(e.tableOnly ? P::amber800 : P::grey700));
        // The font is set before the text is measured below: the detail of a tableOnly entry is
        // bold and therefore wider, and the elision has to use those metrics.
        r.detail->setFont(ui::appFont(12, e.tableOnly));
        r.detail->setToolTip(e.detail);
        setTextIfChanged(
            r.detail, QFontMetrics(r.detail->font())
                          .elidedText(e.detail, Qt::ElideRight, std::max(80, r.detail->width())));
        r.seat->set(text(Text::seatCustomer, locale), ui::Icon::Seat, QColor(P::teal),
                    QColor(P::white), 13, true);
        r.box->show();
    }
    // Kept for entryCount(); the rows themselves are looked up through rowById_.
    order_ = ids;
}

// ---- ServerTableDashboard ----------------------------------------------------------------

ServerTableDashboard::ServerTableDashboard(ServerScreen& station, QWidget* parent)
    : QWidget(parent)
    , station_(station) {
    setObjectName(QStringLiteral("server_dashboard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("server_dashboard_scroll"));
    // The content follows the viewport's width and scrolls vertically only, so relayout() can fit
    // the tiles to that width.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll_);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->setSpacing(12);
    title_ = makeLabel(content, 20, true, QColor(P::grey900));
    title_->setObjectName(QStringLiteral("server_tables_title"));
    inner->addWidget(title_);
    banner_ = new ServerReservationBanner(content);
    banner_->hide();
    inner->addWidget(banner_);
    // The banner knows just the order id, so the order is looked up when the button is clicked. If
    // it has left the list by then, the click does nothing.
    connect(banner_, &ServerReservationBanner::seatClicked, this, [this](const QString& id) {
        for (const Order& o : station_.socket().orders()) {
            if (o.id == id) {
                station_.showTransferTableDialog(o, this);
                return;
            }
        }
    });
    grid_ = new QWidget(content);
    gridLayout_ = new QGridLayout(grid_);
    gridLayout_->setContentsMargins(0, 0, 0, 0);
    gridLayout_->setSpacing(kTileGap);
    // Tiles are created once, here, and live as long as the grid. refresh() and relayout() look
    // them up by tableIds() and use the result without a null check, so that list has to hold the
    // same ids for the dashboard's lifetime.
    for (const QString& id : tableIds()) {
        auto* tile = new ServerTableTile(grid_);
        tile->setObjectName(QStringLiteral("table_grid_cell_") + id);
        connect(tile, &QAbstractButton::clicked, this, [this, id] { tapped(id); });
        tiles_.insert(id, tile);
    }
    inner->addWidget(grid_);
    inner->addStretch(1);
    scroll_->setWidget(content);
    column->addWidget(scroll_);
    // The tiles are only parented to the grid so far. This first call sizes them and puts them in
    // the layout, as columns_ is still 0 and differs from any computed count.
    relayout();
}

void ServerTableDashboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Chooses the column count and tile size from the viewport's width. Sizes are applied on every
// call, while the grid is rebuilt only if the column count has changed.
void ServerTableDashboard::relayout() {
    // The 32 is the content's left and right margin of 16 each. The floor of 1 keeps the
    // arithmetic below positive while the viewport has no useful width.
    const int room = std::max(1, scroll_->viewport()->width() - 32);
    // Rounds (room + gap) / (160 + gap) up, which gives the fewest columns whose tiles need not
    // exceed 160. For a room of 800, 812 / 172 is 4 with a remainder, so 5 columns of (800 - 48) /
    // 5 = 150, each 136 high. A room of 676 divides evenly and gives 4 columns of exactly 160.
    const int columns = std::max(1, (room + kTileGap) / (kTileMaxWidth + kTileGap) +
                                        ((room + kTileGap) % (kTileMaxWidth + kTileGap) ? 1 : 0));
    const int tileWidth = std::min(kTileMaxWidth, (room - (columns - 1) * kTileGap) / columns);
    const int tileHeight = int(tileWidth / kTileAspect);
    for (ServerTableTile* tile : std::as_const(tiles_))
        tile->setFixedSize(tileWidth, tileHeight);
    if (columns == columns_)
        return;
    columns_ = columns;
    // Every tile is taken out before any is placed, so none keeps a cell from the old column
    // count. removeWidget() only detaches the tile; the widget and its view stay.
    for (ServerTableTile* tile : std::as_const(tiles_))
        gridLayout_->removeWidget(tile);
    int i = 0;
    // Placement follows tableIds(), because the iteration order of the hash is arbitrary. With 5
    // columns the tile at index 7 goes to row 1, column 2.
    for (const QString& id : tableIds()) {
        gridLayout_->addWidget(tiles_.value(id), i / columns, i % columns,
                               Qt::AlignLeft | Qt::AlignTop);
        ++i;
    }
    gridLayout_->setColumnStretch(columns, 1);
}

// Rebuilds the whole picture from the socket service's current data. One time value is read up
// front and used throughout, so the banner and all tiles judge the orders against the same moment.
void ServerTableDashboard::refresh() {
    const SocketService& socket = station_.socket();
    const AppLocale locale = station_.scope().locale().locale();
    const DateTime now = Clock::now();
    setTextIfChanged(title_, station_.t(Text::tableOccupancy));
    const QList<ReservationEntry> reservations = reservationEntries(socket.orders(), now, locale);
    banner_->setVisible(!reservations.isEmpty());
    // Called for an empty list too, so that the rows of past reservations are removed while the
    // banner is hidden.
    banner_->set(reservations, locale);
    const QList<ServiceCall> calls = socket.activeServiceCalls();
    for (const QString& id : tableIds()) {
        TableLinkState links;
        links.linkedChild = socket.isChildTable(id);
        links.master = socket.getMasterTableId(id);
        links.children = socket.getLinkedChildTables(id);
        // A linked child shows the order of its master, so both tiles present the same bill. The
        // service call below is matched on the table's own id, so a call from the child marks the
        // child's tile and not the master's.
        const Order* order =
            tableOrder(socket.orders(), links.linkedChild ? links.master : id, now);
        const bool call = std::any_of(calls.begin(), calls.end(),
                                      [&](const ServiceCall& c) { return c.tableId == id; });
        tiles_.value(id)->set(tileView(id, links, order, call, now, locale));
    }
    // Repeated here because the banner coming or going can make the vertical scroll bar appear or
    // vanish, which changes the viewport's width without a resize of the dashboard.
    relayout();
}

// The link state is read at the moment of the tap, not taken from the painted view, which dates
// from the last refresh(). A linked child gets the sheet, any other table opens directly.
void ServerTableDashboard::tapped(const QString& tableId) {
    const SocketService& socket = station_.socket();
    if (socket.isChildTable(tableId))
        showChildSheet(tableId, socket.getMasterTableId(tableId));
    else
        station_.openTable(tableId);
}

// Offers two ways on from a linked child: open the master's order or detach this one table. The
// ids are fixed when the sheet opens, and the buttons act on those copies.
void ServerTableDashboard::showChildSheet(const QString& child, const QString& master) {
    const AppLocale locale = station_.scope().locale().locale();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("server_child_sheet_content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(content);
    icon->setPixmap(ui::Icon::icon(ui::Icon::Link, QColor(P::indigo)).pixmap(22, 22));
    auto* title = makeLabel(content, 17, true, QColor(P::grey900));
    title->setObjectName(QStringLiteral("server_child_sheet_title"));
    title->setText(tableDisplayName(child, locale) + QStringLiteral(" → ") +
                   text(Text::linkedTo, locale, "table", master));
    head->addWidget(icon);
    head->addWidget(title, 1);
    column->addLayout(head);
    auto* view = new ListEntryButton(ui::Icon::icon(ui::Icon::History, QColor(P::blue)),
                                     text(Text::viewMasterOrder, locale, "table", master),
                                     QString(), content);
    view->setObjectName(QStringLiteral("server_view_master_order"));
    auto* unlink = new ListEntryButton(ui::Icon::icon(ui::Icon::LinkOff, QColor(P::red)),
                                       text(Text::unlinkSingleTable, locale), QString(), content);
    unlink->setObjectName(QStringLiteral("server_unlink_single"));
    unlink->setTitleColor(QColor(P::red700));
    column->addWidget(view);
    column->addWidget(unlink);
    ui::BottomSheet::Options options;
    options.objectName = QStringLiteral("server_child_sheet");
    // The sheet is opened before the buttons are connected, because both handlers capture the
    // pointer to it. QPointer turns null if the sheet is destroyed some other way first.
    QPointer<ui::BottomSheet> sheet = ui::BottomSheet::open(this, content, {}, options);
    QPointer<ServerTableDashboard> self = this;
    // The sheet closes before the station acts, so that it does not lie over what opens next.
    // Closing can run other code, so self is tested after it and not before.
    connect(view, &QAbstractButton::clicked, this, [self, sheet, master] {
        if (sheet)
            sheet->close();
        if (self)
            self->station_.openTable(master);
    });
    // Passes the child's id, where the handler above passes the master's.
    connect(unlink, &QAbstractButton::clicked, this, [self, sheet, child] {
        if (sheet)
            sheet->close();
        if (self)
            self->station_.unlinkSingleTable(child);
    });
}

} // namespace talvorin::waiter
