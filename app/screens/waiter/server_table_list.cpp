/*
 * Draws the station's tables as a scrolling column of rows and keeps those rows in step with
 * bills, table links and service calls. The constructor makes one row per id from tableIds() and
 * stores it in rows_; refresh() then works out a new TableRowView for each id from the socket and
 * the station and hands it to the stored row. A row repaints only when that view differs from its
 * last one. Nothing here listens for changes, so the owner has to call refresh(), also once after
 * construction, because the rows hold empty views until then. Taps go the other way, to the
 * station's openTable().
 */
#include "screens/waiter/server_table_list.h"

#include "app_scope.h"
#include "models/money.h"
#include "platform/clock.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "screens/waiter/server_rules.h"
#include "screens/waiter/server_screen.h"
#include "screens/waiter/server_widgets.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace talvorin::waiter {

namespace P = ui::Palette;

namespace {

// The card inside is 58 high, since paintEvent() takes 3 off at the top and 3 at the bottom.
constexpr int kRowHeight = 64;

/// The colour family of a row: indigo for a linked table, orange or red for
/// an occupied slot or table, blue or green for a vacant one.
QRgb family(const TableRowView& v) {
    // The link is tested first, so a linked table that also has a bill turns indigo and not red.
    if (v.linkedChild)
        return P::indigo;
    if (v.occupied)
        return v.takeaway ? P::orange : P::red;
    return v.takeaway ? P::blue : P::green;
}

// Tests the same conditions in the same order as family(). If the two drifted apart, a card's fill
// and its badge would tell of different states.
QRgb lightFamily(const TableRowView& v) {
    if (v.linkedChild)
        return P::blueGrey50;
    if (v.occupied)
        return v.takeaway ? P::orange50 : P::red50;
    return v.takeaway ? P::blue50 : P::green50;
}

} // namespace

// ---- ServerTableRow --------------------------------------------------------------

ServerTableRow::ServerTableRow(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The comparison covers every field of the view, so a field added to TableRowView takes part
// without a change here. An equal view returns early and costs no repaint.
void ServerTableRow::set(const TableRowView& view) {
    if (view == view_)
        return;
    view_ = view;
    setObjectName(QStringLiteral("server_table_") + view.tableId);
    // The row paints its own text and sets no button text, so assistive tools get the table's name
    // from here.
    setAccessibleName(view.name);
    update();
}

QSize ServerTableRow::sizeHint() const {
    return {260, kRowHeight};
}

void ServerTableRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(family(view_));
    // The inset of 1 at the sides holds the outer half of the 2 wide border of a selected row,
    // which the widget's edge would otherwise cut off.
    const QRectF card = QRectF(rect()).adjusted(1, 3, -1, -3);
    p.setPen(QPen(view_.selected ? ink : QColor(P::grey300), view_.selected ? 2.0 : 1.0));
    p.setBrush(QColor(lightFamily(view_)));
    p.drawRoundedRect(card, 10, 10);

    // The badge: a takeaway bag for a slot, then the short label.
    const QFont badgeFont = ui::appFont(13, true);
    const QFontMetrics badgeMetrics(badgeFont);
    const double iconSize = view_.takeaway ? 16 : 0;
    // Width is the label plus 8 of padding on each side, plus 16 for the bag (14 for the icon, 2
    // as gap). A label 30 wide makes a badge of 46 for a table and 62 for a takeaway slot.
    const QRectF badge(card.left() + 10, card.center().y() - 12,
                       badgeMetrics.horizontalAdvance(view_.badge) + 16 + iconSize, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(badge, 6, 6);
    double x = badge.left() + 8;
    if (view_.takeaway) {
        ui::Icon::paint(p, QRectF(x, badge.center().y() - 7, 14, 14), ui::Icon::TakeawayBag,
                        QColor(P::white));
        x += iconSize;
    }
    p.setFont(badgeFont);
    p.setPen(QColor(P::white));
    p.drawText(QRectF(x, badge.top(), badge.right() - x, badge.height()), Qt::AlignVCenter,
               view_.badge);

    // Right: the state and, when occupied, the detail under it.
    const QFont statusFont = ui::appFont(14, true);
    const QFont detailFont = ui::appFont(12);
    const double right = card.right() - 12;
    // The wider of the two lines sets the width of the whole right column, so the name stops
    // before both. An empty detail adds nothing.
    const double statusWidth = std::max(QFontMetrics(statusFont).horizontalAdvance(view_.status),
                                        QFontMetrics(detailFont).horizontalAdvance(view_.detail));
    p.setFont(statusFont);
    p.setPen(ink);
    // With a detail the two lines take 22 and 18 from an offset of 8, which fits the card's 58.
    // Without one the box is 42 high and centres the state on the card.
    const QRectF statusBox(right - statusWidth, card.top() + 8, statusWidth,
                           view_.detail.isEmpty() ? card.height() - 16 : 22);
    p.drawText(statusBox, Qt::AlignRight | Qt::AlignVCenter, view_.status);
    if (!view_.detail.isEmpty()) {
        p.setFont(detailFont);
        p.setPen(QColor(P::grey700));
        p.drawText(QRectF(right - statusWidth, statusBox.bottom(), statusWidth, 18),
                   Qt::AlignRight | Qt::AlignVCenter, view_.detail);
    }

    // Middle: the name, and a call mark after it.
    const double nameLeft = badge.right() + 10;
    // The name's right limit moves left as pieces are placed: first past the state column, then
    // past the call mark.
    double nameRight = right - statusWidth - 10;
    if (view_.serviceCall) {
        const QFont callFont = ui::appFont(11, true);
        // The 30 covers the 22 before the text (6 margin, 14 bell, 2 gap), the 6 after it and 2 to
        // spare.
        const double callWidth = QFontMetrics(callFont).horizontalAdvance(view_.callText) + 30;
        const QRectF call(nameRight - callWidth, card.center().y() - 11, callWidth, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(P::deepOrange));
        p.drawRoundedRect(call, 11, 11);
        ui::Icon::paint(p, QRectF(call.left() + 6, call.center().y() - 7, 14, 14), ui::Icon::Bell,
                        QColor(P::white));
        p.setFont(callFont);
        p.setPen(QColor(P::white));
        p.drawText(call.adjusted(22, 0, -6, 0), Qt::AlignVCenter, view_.callText);
        nameRight = call.left() - 6;
    }
    const QFont nameFont = ui::appFont(16, true);
    p.setFont(nameFont);
    p.setPen(QColor(P::grey900));
    // On a narrow row the badge, state and call mark can meet, which would make this width
    // negative; it stops at zero instead.
    const QRectF nameBox(nameLeft, card.top(), std::max(0.0, nameRight - nameLeft), card.height());
    p.drawText(nameBox, Qt::AlignVCenter,
               QFontMetrics(nameFont).elidedText(view_.name, Qt::ElideRight, int(nameBox.width())));
}

// ---- ServerTableList -----------------------------------------------------------------

ServerTableList::ServerTableList(ServerScreen& station, QWidget* parent)
    : QWidget(parent)
    , station_(station) {
    setObjectName(QStringLiteral("server_table_list"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(8);
    title_ = makeLabel(this, 18, true, QColor(P::grey900));
    title_->setObjectName(QStringLiteral("server_tables_title"));
    column->addWidget(title_);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("server_table_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(0, 0, 0, 12);
    list_->setSpacing(2);
    for (const QString& id : tableIds()) {
        auto* rowWidget = new ServerTableRow(content);
        rowWidget->setObjectName(QStringLiteral("server_table_") + id);
        // The id is captured by value because the lambda outlives the loop variable.
        connect(rowWidget, &ServerTableRow::clicked, this, [this, id] { station_.openTable(id); });
        list_->addWidget(rowWidget);
        rows_.insert(id, rowWidget);
    }
    // Takes up the spare height, so a short list stays at the top.
    list_->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

void ServerTableList::refresh() {
    const AppLocale locale = station_.scope().locale().locale();
    const SocketService& socket = station_.socket();
    const DateTime now = Clock::now();
    setTextIfChanged(title_, station_.t(Text::tableOccupancy));
    for (const QString& id : tableIds()) {
        // A new view per table: flags and detail start out false and empty, so nothing from the
        // previous table or the last refresh carries over.
        TableRowView view;
        view.tableId = id;
        view.badge = tableBadgeLabel(id);
        view.name = tableDisplayName(id, locale);
        view.takeaway = isTakeawayTable(id);
        view.linkedChild = socket.isChildTable(id);
        view.selected = station_.openedTable() == id;
        for (const ServiceCall& call : socket.activeServiceCalls())
            view.serviceCall = view.serviceCall || call.tableId == id;
        view.callText = station_.t(Text::callServiceTag);
        // Without a bill a linked table still gets its indigo colours, but reads as vacant and
        // shows no link text.
        const Order* bill = station_.billOf(id);
        view.occupied = bill != nullptr;
        if (!bill) {
            view.status = station_.t(Text::vacant);
        } else {
            view.status = money::yen(bill->total);
            view.detail = formatDuration(occupiedSince(*bill), now);
            if (view.linkedChild)
                view.detail = text(Text::linkedTo, locale, "table", socket.getMasterTableId(id));
            else if (view.takeaway && bill->isPaid)
                view.detail = station_.t(Text::paidOnline) + QStringLiteral(" • ") + view.detail;
        }
        // Rows are made only in the constructor, so tableIds() has to keep returning ids it gave
        // then; value() yields null for one without a row.
        rows_.value(id)->set(view);
    }
}

} // namespace talvorin::waiter
