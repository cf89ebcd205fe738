/*
 * Keeps one card per order id and updates the cards in place when the orders or the width change.
 * setOrders() stores its inputs and calls apply(), which chooses list or grid from the width,
 * compares each order's stamp with the last one and has a card rebuilt only where needed.
 * BoardLayout then positions the cards in the given order. resizeEvent() runs apply() again on the
 * stored inputs when the width crosses between list and grid, so the l10n of the stored context is
 * still used after setOrders() has returned.
 */
#include "screens/cashier/order_board.h"

#include "generated/app_localizations.h"
#include "platform/ui/palette.h"
#include "screens/cashier/cashier_board_rules.h"
#include "screens/cashier/cashier_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace talvorin::cashier {

namespace P = ui::Palette;

// ---- BoardLayout ------------------------------------------------------------------

BoardLayout::BoardLayout(QWidget* parent)
    : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items but not the widgets behind them; those belong to their parent widget.
BoardLayout::~BoardLayout() {
    for (QLayoutItem* item : items_)
        delete item;
}

void BoardLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
    invalidate();
}

QLayoutItem* BoardLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

// Hands the item to the caller, who then owns it. Qt also calls this when a child widget goes
// away, which keeps items_ free of items for destroyed widgets.
QLayoutItem* BoardLayout::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

// Rebuilds items_ in the order of the list and reuses the item of a widget already laid out. From
// A, B, C the list C, A, D keeps the items of C and A, makes one for D and deletes B's item. A
// widget listed twice would get a second item, so the caller must name each one once; apply()
// ensures that by skipping repeated ids.
void BoardLayout::setOrder(const QList<QWidget*>& widgets) {
    std::vector<QLayoutItem*> next;
    next.reserve(std::size_t(widgets.size()));
    std::vector<QLayoutItem*> rest = std::move(items_);
    items_.clear();
    for (QWidget* widget : widgets) {
        auto it = std::find_if(rest.begin(), rest.end(),
                               [widget](QLayoutItem* i) { return i->widget() == widget; });
        if (it != rest.end()) {
            next.push_back(*it);
            rest.erase(it);
        } else {
            addChildWidget(widget);
            next.push_back(new QWidgetItem(widget));
        }
    }
    for (QLayoutItem* item : rest)
        delete item;
    items_ = std::move(next);
    invalidate();
}

void BoardLayout::setGrid(bool grid) {
    if (grid_ == grid)
        return;
    grid_ = grid;
    invalidate();
}

QSize BoardLayout::sizeHint() const {
    return {kGridMaxTileWidth, heightForWidth(kGridMaxTileWidth)};
}

QSize BoardLayout::minimumSize() const {
    return {200, 0};
}

int BoardLayout::heightForWidth(int width) const {
    return place(QRect(0, 0, width, 0), false);
}

void BoardLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

// Computes the layout and returns its full height; with `apply` it also moves the items. Measuring
// and placing share this walk, so heightForWidth() and setGeometry() agree for the same width.
int BoardLayout::place(const QRect& rect, bool apply) const {
    const int s = kGridSpacing;
    const int inner = std::max(1, rect.width() - 2 * s);
    if (items_.empty())
        return 2 * s;
    if (grid_) {
        const int columns = gridColumns(rect.width());
        // With a spacing of 8, a width of 1000 and two columns, inner is 984 and a tile is (984 -
        // 8) / 2 = 488 wide; the second tile starts at 504 and ends 8 before the edge.
        const int tile = std::max(1, (inner - (columns - 1) * s) / columns);
        int y = rect.y() + s;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const int column = int(i) % columns;
            const int row = int(i) / columns;
            y = rect.y() + s + row * (kGridTileHeight + s);
            if (apply)
                items_[i]->setGeometry(
                    QRect(rect.x() + s + column * (tile + s), y, tile, kGridTileHeight));
        }
        // y is the top of the last tile's row: five tiles in two columns end in row 2 counted from
        // 0, so the height covers three tiles and four gaps.
        return (y - rect.y()) + kGridTileHeight + s;
    }
    int y = rect.y() + s;
    for (QLayoutItem* item : items_) {
        // A list card's height depends on how its texts wrap and on the rows of its action bar, so
        // it is asked for the actual inner width.
        const int h = item->hasHeightForWidth() ? item->heightForWidth(inner)
                                                : item->sizeHint().height();
        if (apply)
            item->setGeometry(QRect(rect.x() + s, y, inner, h));
        y += h + s;
    }
    return y - rect.y();
}

// ---- OrderBoard -----------------------------------------------------------------------

OrderBoard::OrderBoard(Kind kind, QWidget* parent)
    : QWidget(parent)
    , kind_(kind) {
    const QString name =
        kind == Kind::live ? QStringLiteral("cashier_live") : QStringLiteral("cashier_future");
    setObjectName(name + QStringLiteral("_board"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    stack_ = new QStackedWidget(this);
    column->addWidget(stack_);

    empty_ = new QWidget(stack_);
    empty_->setObjectName(name + QStringLiteral("_empty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    if (kind == Kind::future)
        emptyColumn->addWidget(makeIconLabel(ui::Icon::Calendar, QColor(P::grey400), 80, empty_),
                               0, Qt::AlignCenter);
    emptyText_ = makeText(QString(), 18, QColor(P::grey600), empty_);
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setObjectName(name + QStringLiteral("_empty_text"));
    emptyColumn->addSpacing(12);
    emptyColumn->addWidget(emptyText_);
    emptyColumn->addStretch(1);
    // The first page added becomes the current one, so the board shows the empty view, still
    // without text, until the first setOrders().
    stack_->addWidget(empty_);

    content_ = new QWidget(stack_);
    auto* contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    // Only the future board builds a header; header_ stays null on the live board, and apply()
    // tests for that.
    if (kind == Kind::future) {
        auto* bar = new TintedCard(content_);
        bar->setTint(QColor(P::purple50));
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(14, 8, 14, 8);
        row->setSpacing(8);
        row->addWidget(makeIconLabel(ui::Icon::Clock, QColor(P::purple800), 20, bar));
        header_ = makeText(QString(), 14, QColor(P::purple800), bar, true);
        header_->setObjectName(QStringLiteral("cashier_future_header"));
        header_->setWordWrap(true);
        row->addWidget(header_, 1);
        auto* holder = new QWidget(content_);
        auto* holderRow = new QVBoxLayout(holder);
        holderRow->setContentsMargins(8, 8, 8, 0);
        holderRow->addWidget(bar);
        contentColumn->addWidget(holder);
    }
    scroll_ = new QScrollArea(content_);
    scroll_->setObjectName(name + QStringLiteral("_board_scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    host_ = new QWidget;
    host_->setObjectName(name + QStringLiteral("_cards"));
    layout_ = new BoardLayout(host_);
    // The scroll area takes ownership of the host, so the host was made without a parent. Its
    // layout is already installed, as setWidget() expects.
    scroll_->setWidget(host_);
    contentColumn->addWidget(scroll_, 1);
    stack_->addWidget(content_);
}

void OrderBoard::setOrders(const QList<Order>& orders, const CardContext& context,
                           const QSet<QString>& expandedGridIds) {
    orders_ = orders;
    context_ = context;
    expandedGridIds_ = expandedGridIds;
    apply();
}

void OrderBoard::apply() {
    changes_ = {};
    const AppLocalizations& l10n = *context_.l10n;
    const bool grid = isGridWidth(width());
    layout_->setGrid(grid);
    const OrderCard::Form form = grid ? OrderCard::Form::grid : OrderCard::Form::list;
    const bool future = kind_ == Kind::future;

    QStringList next;
    next.reserve(orders_.size());
    QList<QWidget*> widgets;
    widgets.reserve(orders_.size());
    QSet<QString> seen;
    for (const Order& order : orders_) {
        // The store never sends two orders with one id; should it, the
        // first one is shown.
        if (seen.contains(order.id))
            continue;
        seen.insert(order.id);
        OrderCard* card = cards_.value(order.id);
        if (!card) {
            card = new OrderCard(host_);
            connect(card, &OrderCard::actionTriggered, this, &OrderBoard::onCardAction);
            cards_.insert(order.id, card);
            ++changes_.built;
        }
        const bool expanded =
            grid ? expandedGridIds_.contains(order.id) : listExpanded_.contains(order.id);
        // The stamp stands in for the content: while it equals the stored one, buildCardContent()
        // is skipped. The form or the expansion may still differ, and reshape() handles that.
        CardStamp stamp = cardStamp(order, context_, future);
        const auto known = stamps_.constFind(order.id);
        const bool same = known != stamps_.cend() && *known == stamp;
        if (!same) {
            ++changes_.contents;
            if (card->show(order, buildCardContent(order, context_, future), form, expanded,
                           l10n))
                ++changes_.rebuilt;
            stamps_.insert(order.id, std::move(stamp));
        } else if (card->reshape(order, form, expanded, l10n)) {
            ++changes_.rebuilt; // the form or the expansion changed
        }
        next.append(order.id);
        widgets.append(card);
    }
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        // An order that leaves the board loses its list expansion, so it comes back folded.
        listExpanded_.remove(it.key());
        stamps_.remove(it.key());
        it.value()->deleteLater();
        it.value()->hide();
        it = cards_.erase(it);
        ++changes_.removed;
    }
    // Cards that kept their place relative to each other did not move.
    for (int i = 0, j = 0; i < next.size(); ++i) {
        while (j < shown_.size() && !seen.contains(shown_[j]))
            ++j;
        // j steps through the old ids that are still on the board. From A, B, C to C, A, B only C
        // counts as moved, since A and B then match in turn.
        if (j < shown_.size() && shown_[j] == next[i])
            ++j;
        else if (shown_.contains(next[i]))
            ++changes_.moved;
    }
    if (next != shown_ || changes_.built > 0)
        layout_->setOrder(widgets);
    for (QWidget* w : widgets)
        w->show();
    shown_ = next;

    if (header_)
        header_->setText(futureBoardHeader(l10n.futureOrdersTab(), int(shown_.size())));
    emptyText_->setText(future ? l10n.noFutureOrders() : l10n.noOrdersRecorded());
    stack_->setCurrentWidget(shown_.isEmpty() ? empty_ : content_);
}

void OrderBoard::onCardAction(CardAction action, const QString& orderId, const QString& lineId) {
    OrderCard* card = cards_.value(orderId);
    if (action == CardAction::toggleExpanded && card &&
        card->form() == OrderCard::Form::list) {
        if (!listExpanded_.remove(orderId))
            listExpanded_.insert(orderId);
        card->reshape(card->order(), OrderCard::Form::list, listExpanded_.contains(orderId),
                      *context_.l10n);
        return;
    }
    // Grid expansion is kept by the owner, so a grid toggle is passed on like the other actions
    // and shows once setOrders() brings the changed set.
    Q_EMIT actionTriggered(action, orderId, lineId);
}

void OrderBoard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Before the first setOrders() there is no l10n and no card to lay out. Afterwards only a
    // crossing between list and grid needs apply(); BoardLayout follows other width changes by
    // itself.
    if (context_.l10n && isGridWidth(event->size().width()) != layout_->isGrid())
        apply();
}

} // namespace talvorin::cashier
