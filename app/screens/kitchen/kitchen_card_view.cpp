#include "screens/kitchen/kitchen_card_view.h"

#include "platform/ui/palette.h"

#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>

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
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { updateSpinner(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { updateSpinner(); });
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

void KitchenCardView::updateMetrics() {
    // The width of the area decides the form, the viewport (without the
    // scroll bar) the card width.
    grid_ = width() >= kGridMinWidth;
    const int spacing = grid_ ? kGridSpacing : kListSpacing;
    const int available = std::max(1, viewport()->width() - spacing);
    QSize size;
    if (grid_) {
        columns_ =
            std::max(1, (available + kMaxColumnWidth + spacing - 1) / (kMaxColumnWidth + spacing));
        size = QSize(std::max(1, available / columns_ - spacing), KitchenCardDelegate::kCardHeight);
    } else {
        columns_ = 1;
        size = QSize(std::max(1, available - spacing), KitchenCardDelegate::kCardHeight);
    }
    if (spacing != this->spacing())
        setSpacing(spacing);
    if (size != delegate_->cardSize()) {
        delegate_->setCardSize(size);
        scheduleDelayedItemsLayout();
    }
}

void KitchenCardView::resizeEvent(QResizeEvent* event) {
    updateMetrics();
    QListView::resizeEvent(event);
}

QRect KitchenCardView::buttonRect(int row, CardAction action) const {
    if (!model_ || row < 0 || row >= model_->rowCount())
        return {};
    const QRect rect = visualRect(model_->index(row));
    for (const auto& [a, r] : kitchenCardGeometry(rect, model_->card(row)).buttons)
        if (a == action)
            return r.toAlignedRect();
    return {};
}

std::optional<std::pair<int, CardAction>> KitchenCardView::buttonAt(const QPoint& pos) const {
    if (!model_)
        return std::nullopt;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return std::nullopt;
    const KitchenDishGroup& card = model_->card(index.row());
    for (const auto& [a, r] : kitchenCardGeometry(visualRect(index), card).buttons)
        if (r.contains(pos))
            return std::make_pair(index.row(), a);
    return std::nullopt;
}

void KitchenCardView::mousePressEvent(QMouseEvent* event) {
    pressed_ =
        event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : std::nullopt;
    if (pressed_ && model_->isBusy(pressed_->first))
        pressed_.reset();
    event->accept();
}

void KitchenCardView::mouseReleaseEvent(QMouseEvent* event) {
    const auto pressed = std::exchange(pressed_, std::nullopt);
    event->accept();
    if (!pressed || event->button() != Qt::LeftButton)
        return;
    const auto released = buttonAt(event->position().toPoint());
    if (released != pressed)
        return;
    if (model_->isBusy(released->first))
        return;
    Q_EMIT actionTriggered(model_->card(released->first).key, released->second);
}

void KitchenCardView::mouseMoveEvent(QMouseEvent* event) {
    viewport()->setCursor(buttonAt(event->position().toPoint()) ? Qt::PointingHandCursor
                                                                : Qt::ArrowCursor);
    event->accept();
}

void KitchenCardView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double tap is dropped: the first one has moved
    // its card away at once, and another card now lies under the finger.
    pressed_.reset();
    event->accept();
}

} // namespace talvorin
