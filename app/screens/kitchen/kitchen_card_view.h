#pragma once

#include "screens/kitchen/kitchen_card_delegate.h"
#include "screens/kitchen/kitchen_card_model.h"

#include <QListView>
#include <QString>
#include <QTimer>

#include <optional>
#include <utility>

namespace talvorin {

/// The card area of the kitchen display: the rows of a KitchenCardModel
/// painted by its own KitchenCardDelegate, as a grid of cards at most 360
/// pixels wide when the area is at least 600 pixels wide, else a single
/// column; only the cards in view are painted.
///
/// The model is not owned and must outlive the view or be replaced. The
/// delegate is owned; the screen sets the cards' context on it
/// (cardDelegate()->setContext) and calls repaintAll() when every card must
/// be painted anew. While the model has busy keys a spinner timer turns the
/// busy cards' spinners.
///
/// actionTriggered(cardKey, action): a left press and release on the same
/// button of a card that is not busy; the key rather than the row, since
/// the row can change before the slot runs. The second press of a double
/// tap is dropped.
///
/// A card whose middle (dish row, options, note) is taller than its room
/// scrolls it: a wheel over the middle, or a drag on it, moves that card's
/// content and not the grid while it has more to show that way; at its
/// ends the wheel scrolls the grid. The offset is kept by the card's key
/// while the card stays in the model, clamped when its content shrinks.
class KitchenCardView : public QListView {
    Q_OBJECT
public:
    explicit KitchenCardView(QWidget* parent = nullptr);
    void setCardModel(KitchenCardModel* model);
    KitchenCardModel* cardModel() const { return model_; }
    KitchenCardDelegate* cardDelegate() const { return delegate_; }

    static constexpr int kGridMinWidth = 600;
    static constexpr int kMaxColumnWidth = 360;
    /// The gap between two cards and the margin around them (in view
    /// coordinates; the viewport starts half a gap in).
    static constexpr int kGridSpacing = 10;
    static constexpr int kListSpacing = 8;

    /// Repaints every card (after the context or the busy keys changed) and
    /// starts or stops the spinner.
    void repaintAll();

    bool isGrid() const { return grid_; }
    int columns() const { return columns_; }
    QSize cardSize() const { return delegate_->cardSize(); }
    /// A button of the card in `row`, in viewport coordinates (empty when the
    /// card has no such button).
    QRect buttonRect(int row, kitchen::CardAction action) const;
    /// A tool of the card in `row`, in viewport coordinates (empty when the
    /// card has no such tool).
    QRect toolRect(int row, CardTool tool) const;
    /// How far the middle of the card in `row` is scrolled, and how far it
    /// can be (0 when its content fits).
    int cardScroll(int row) const;
    int cardScrollRange(int row) const;
    /// Scrolls the middle of the card in `row` to `offset`, clamped.
    void setCardScroll(int row, int offset);

    /// What a tool says on hover: "Recipe", or "Print Kitchen" in the UI
    /// language.
    static QString toolTipOf(CardTool tool, const AppLocalizations& l10n);

Q_SIGNALS:
    void actionTriggered(const QString& cardKey, kitchen::CardAction action);
    /// A press and release on the same tool of a card, busy or not.
    void toolTriggered(const QString& cardKey, CardTool tool);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateMetrics();
    /// The width the view lays its items out in.
    int layoutWidth() const;
    void updateSpinner();
    /// Drops the offsets of cards that left and clamps the others.
    void syncScrolls();
    /// The row whose card's scrollable middle lies under `pos`, or -1.
    int scrollableMiddleAt(const QPoint& pos) const;
    /// A button or a tool of a card.
    struct Hit {
        int row = -1;
        std::optional<kitchen::CardAction> action;
        std::optional<CardTool> tool;
        bool operator==(const Hit&) const = default;
    };
    /// The geometry of the card in `row` where the view lays it out.
    std::optional<KitchenCardGeometry> geometryOf(int row) const;
    /// The button or tool under `pos`.
    std::optional<Hit> buttonAt(const QPoint& pos) const;

    KitchenCardModel* model_ = nullptr;
    KitchenCardDelegate* delegate_ = nullptr;
    QTimer spinner_;
    int spinnerAngle_ = 0;
    bool grid_ = true;
    int columns_ = 1;
    std::optional<Hit> pressed_;
    /// A press on a scrollable middle: the card, where and from which offset;
    /// `dragging` once it moved far enough to be a drag rather than a tap.
    struct Drag {
        QString key;
        int startY = 0;
        int startOffset = 0;
        bool dragging = false;
    };
    std::optional<Drag> drag_;
};

} // namespace talvorin
