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
    bool viewportEvent(QEvent* event) override;

private:
    void updateMetrics();
    /// The width the view lays its items out in.
    int layoutWidth() const;
    void updateSpinner();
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
};

} // namespace talvorin
