#include "screens/kitchen/kitchen_card_view.h"

#include "generated/app_localizations.h"
#include "platform/ui/palette.h"
#include "screens/kitchen/kitchen_dialog_rules.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace talvorin {

namespace Palette = ui::Palette;

using kitchen::CardAction;

KitchenCardView::KitchenCardView(QWidget* parent)
    : QListView(parent) {
    setObjectName(QStringLiteral("kitchen_card_view"));
    delegate_ = new KitchenCardDelegate(this);
    setItemDelegate(delegate_);
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // Every card has the delegate's one size: the layout asks it once.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    // The ground between the cards.
    pal.setColor(QPalette::Base, QColor(Palette::grey100));
    viewport()->setPalette(pal);
    // The view fills the ground itself (paintEvent), so nothing beneath the
    // card area is painted again whenever the cards move.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    spinner_.setInterval(60);
    connect(&spinner_, &QTimer::timeout, this, [this] {
        spinnerAngle_ = (spinnerAngle_ + 30) % 360;
        delegate_->setSpinnerAngle(spinnerAngle_);
        viewport()->update();
    });
    updateMetrics();
}

void KitchenCardView::setCardModel(KitchenCardModel* model) {
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    setModel(model);
    connect(model, &QAbstractItemModel::dataChanged, this, [this] {
        updateSpinner();
        syncScrolls();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        updateSpinner();
        syncScrolls();
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { syncScrolls(); });
    syncScrolls();
}

void KitchenCardView::syncScrolls() {
    for (const QString& key : delegate_->scrolledKeys()) {
        const int row = model_ ? model_->rowOf(key) : -1;
        if (row < 0) {
            delegate_->setScrollOffset(key, 0);
            if (drag_ && drag_->key == key)
                drag_.reset();
        } else {
            delegate_->setScrollOffset(
                key, std::min(delegate_->scrollOffset(key), cardScrollRange(row)));
        }
    }
}

int KitchenCardView::cardScrollRange(int row) const {
    if (!model_ || row < 0 || row >= model_->rowCount() || !delegate_->context().l10n)
        return 0;
    return kitchenCardScrollRange(QRect(QPoint(0, 0), delegate_->cardSize()), model_->card(row),
                                  delegate_->context());
}

int KitchenCardView::cardScroll(int row) const {
    if (!model_ || row < 0 || row >= model_->rowCount())
        return 0;
    return std::min(delegate_->scrollOffset(model_->card(row).key), cardScrollRange(row));
}

void KitchenCardView::setCardScroll(int row, int offset) {
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    const int clamped = std::clamp(offset, 0, cardScrollRange(row));
    const QString& key = model_->card(row).key;
    if (clamped == delegate_->scrollOffset(key))
        return;
    delegate_->setScrollOffset(key, clamped);
    viewport()->update(visualRect(model_->index(row)));
}

int KitchenCardView::scrollableMiddleAt(const QPoint& pos) const {
    const QModelIndex index = model_ ? indexAt(pos) : QModelIndex();
    if (!index.isValid() || cardScrollRange(index.row()) == 0)
        return -1;
    const auto g = geometryOf(index.row());
    return g && g->middle.contains(pos) ? index.row() : -1;
}

void KitchenCardView::wheelEvent(QWheelEvent* event) {
    const int row = scrollableMiddleAt(event->position().toPoint());
    if (row >= 0) {
        // A notch moves the content by a few lines; a touchpad by its pixels.
        const int delta = !event->pixelDelta().isNull() ? event->pixelDelta().y()
                                                        : event->angleDelta().y() * 40 / 120;
        const int offset = cardScroll(row);
        const int range = cardScrollRange(row);
        if ((delta > 0 && offset > 0) || (delta < 0 && offset < range)) {
            setCardScroll(row, offset - delta);
            event->accept();
            return;
        }
    }
    QListView::wheelEvent(event);
}

void KitchenCardView::repaintAll() {
    updateSpinner();
    viewport()->update();
}

void KitchenCardView::updateSpinner() {
    const bool run = model_ && model_->hasBusyKeys();
    if (run && !spinner_.isActive())
        spinner_.start();
    else if (!run && spinner_.isActive())
        spinner_.stop();
}

int KitchenCardView::layoutWidth() const {
    // QListView lays its items out within the largest viewport, less the
    // room of a vertical scroll bar that may come (whether it shows or not,
    // so that the layout does not jump when it appears).
    int width = maximumViewportSize().width();
    const QScrollBar* bar = verticalScrollBar();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
        !style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, bar)) {
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
        if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this)) {
            QStyleOption option;
            option.initFrom(this);
            width -= 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        }
    }
    return width;
}

void KitchenCardView::updateMetrics() {
    // The width of the area decides the form. The gap goes between the cards
    // and around them: QListView puts its spacing on each side of every
    // card, so half of the gap is the spacing and the other half of the
    // margin is the viewport's.
    grid_ = width() >= kGridMinWidth;
    const int gap = grid_ ? kGridSpacing : kListSpacing;
    const int spacing = gap / 2;
    if (viewportMargins() != QMargins(spacing, spacing, gap - spacing, gap - spacing))
        setViewportMargins(spacing, spacing, gap - spacing, gap - spacing);
    // A row holds n cards while n × (card + gap) stays below the layout
    // width: as many columns as it takes to keep a card at most
    // kMaxColumnWidth wide, and the cards fill the row.
    const int room = std::max(1, layoutWidth() - 1);
    columns_ =
        grid_ ? std::max(1, (room + kMaxColumnWidth + gap - 1) / (kMaxColumnWidth + gap)) : 1;
    const QSize size(std::max(1, room / columns_ - gap), KitchenCardDelegate::kCardHeight);
    if (spacing != this->spacing())
        setSpacing(spacing);
    if (size != delegate_->cardSize()) {
        delegate_->setCardSize(size);
        scheduleDelayedItemsLayout();
    }
}

void KitchenCardView::paintEvent(QPaintEvent* event) {
    // The ground as the style shows it (the theme's list background), one
    // opaque colour: the cards' pictures carry it, so they are copied.
    QColor ground = viewport()->palette().color(viewport()->backgroundRole());
    ground.setAlpha(255);
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), ground);
    }
    delegate_->setGround(ground);
    QListView::paintEvent(event);
}

void KitchenCardView::resizeEvent(QResizeEvent* event) {
    updateMetrics();
    QListView::resizeEvent(event);
}

std::optional<KitchenCardGeometry> KitchenCardView::geometryOf(int row) const {
    if (!model_ || row < 0 || row >= model_->rowCount())
        return std::nullopt;
    const KitchenDishGroup& card = model_->card(row);
    return kitchenCardGeometry(visualRect(model_->index(row)), card,
                               delegate_->context().hasRecipe(card), cardScroll(row));
}

QRect KitchenCardView::buttonRect(int row, CardAction action) const {
    if (const auto g = geometryOf(row))
        for (const auto& [a, r] : g->buttons)
            if (a == action)
                return r.toAlignedRect();
    return {};
}

QRect KitchenCardView::toolRect(int row, CardTool tool) const {
    if (const auto g = geometryOf(row))
        for (const auto& [t, r] : g->tools)
            if (t == tool)
                return r.toAlignedRect();
    return {};
}

std::optional<KitchenCardView::Hit> KitchenCardView::buttonAt(const QPoint& pos) const {
    if (!model_)
        return std::nullopt;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return std::nullopt;
    const std::optional<KitchenCardGeometry> g = geometryOf(index.row());
    for (const auto& [a, r] : g->buttons)
        if (r.contains(pos))
            return Hit{index.row(), a, std::nullopt};
    // A tool scrolled partly out of the middle is hit only where it shows.
    for (const auto& [t, r] : g->tools)
        if (r.contains(pos) && g->middle.contains(pos))
            return Hit{index.row(), std::nullopt, t};
    return std::nullopt;
}

void KitchenCardView::mousePressEvent(QMouseEvent* event) {
    pressed_ =
        event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : std::nullopt;
    // A busy card takes no status command; its tools still work.
    if (pressed_ && pressed_->action && model_->isBusy(pressed_->row))
        pressed_.reset();
    drag_.reset();
    if (event->button() == Qt::LeftButton) {
        const int row = scrollableMiddleAt(event->position().toPoint());
        if (row >= 0)
            drag_ = Drag{model_->card(row).key, event->position().toPoint().y(), cardScroll(row)};
    }
    event->accept();
}

void KitchenCardView::mouseReleaseEvent(QMouseEvent* event) {
    const auto pressed = std::exchange(pressed_, std::nullopt);
    drag_.reset();
    event->accept();
    if (!pressed || event->button() != Qt::LeftButton)
        return;
    const auto released = buttonAt(event->position().toPoint());
    if (released != pressed)
        return;
    const QString key = model_->card(released->row).key;
    if (released->tool) {
        Q_EMIT toolTriggered(key, *released->tool);
        return;
    }
    if (model_->isBusy(released->row))
        return;
    Q_EMIT actionTriggered(key, *released->action);
}

void KitchenCardView::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ && (event->buttons() & Qt::LeftButton)) {
        const int dy = event->position().toPoint().y() - drag_->startY;
        if (!drag_->dragging && std::abs(dy) >= QApplication::startDragDistance()) {
            // A drag, not a tap: the tool under the press is not triggered.
            drag_->dragging = true;
            pressed_.reset();
        }
        if (drag_->dragging) {
            if (model_)
                setCardScroll(model_->rowOf(drag_->key), drag_->startOffset - dy);
            event->accept();
            return;
        }
    }
    viewport()->setCursor(buttonAt(event->position().toPoint()) ? Qt::PointingHandCursor
                                                                : Qt::ArrowCursor);
    event->accept();
}

bool KitchenCardView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto hit = buttonAt(help->pos());
        const KitchenCardContext& context = delegate_->context();
        if (hit && hit->tool && context.l10n) {
            QToolTip::showText(help->globalPos(), toolTipOf(*hit->tool, *context.l10n), viewport());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

QString KitchenCardView::toolTipOf(CardTool tool, const AppLocalizations& l10n) {
    return tool == CardTool::recipe ? kitchen::recipeTooltip() : l10n.printKitchen();
}

void KitchenCardView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double tap is dropped: the first one has moved
    // its card away at once, and another card now lies under the finger.
    pressed_.reset();
    drag_.reset();
    event->accept();
}

} // namespace talvorin
