#pragma once

#include "screens/kitchen/kitchen_card_painter.h"

#include <QCache>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QStyledItemDelegate>

namespace talvorin {

/// Paints one card per row of a list of kitchen cards.
///
/// Everything about a row comes from the model's roles (KitchenCardModel:
/// CardRole, RevisionRole, BusyRole), so any model that gives those roles
/// can be shown, a proxy model in between included; everything the cards
/// share comes from the delegate itself: the context, the card size and the
/// spinner's angle, set by the screen and its view. A row without a card or
/// a delegate without a catalogue paints nothing.
///
/// A card that is not busy is painted once into a picture and reused until
/// its key, revision, waited minutes, language, size, pixel ratio, ground or
/// scroll offset change; one picture per card, of the cards last painted,
/// kept up to kCacheKilobytes. A
/// busy card is painted afresh every time (its spinner turns).
///
/// Setting the context or the spinner's angle does not repaint: the view
/// decides when (KitchenCardView::repaintAll, the spinner's timer).
class KitchenCardDelegate : public QStyledItemDelegate {
public:
    explicit KitchenCardDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    /// The card size, for every row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setContext(const KitchenCardContext& context) { context_ = context; }
    const KitchenCardContext& context() const { return context_; }
    void setCardSize(const QSize& size) { size_ = size; }
    QSize cardSize() const { return size_; }
    /// The angle in degrees of the spinner that busy cards show on their
    /// buttons.
    void setSpinnerAngle(int degrees) { spinnerAngle_ = degrees; }
    /// The one opaque colour under every card, when the view fills it so;
    /// then a card's picture carries it and is copied, not blended. None
    /// (the default): pictures with a transparent ground.
    void setGround(const QColor& color) { ground_ = color.alpha() == 255 ? color : QColor(); }

    /// How far the middle of the card with `key` is scrolled (0 unless set).
    int scrollOffset(const QString& key) const { return scrolls_.value(key); }
    /// Sets it; 0 forgets it. The caller clamps it and repaints the card.
    void setScrollOffset(const QString& key, int offset);
    /// The keys of the cards that are scrolled.
    QList<QString> scrolledKeys() const { return scrolls_.keys(); }

    static constexpr int kCardHeight = 225;
    /// Pictures of the cards last painted, up to this many kilobytes.
    static constexpr int kCacheKilobytes = 48 * 1024;

private:
    KitchenCardContext context_;
    QSize size_{360, kCardHeight};
    int spinnerAngle_ = 0;
    QColor ground_;
    mutable QCache<QString, QPixmap> cache_;
    /// The picture key last cached for each card key: a card's older picture
    /// goes when it gets a new one.
    mutable QHash<QString, QString> cachedKeys_;
    QHash<QString, int> scrolls_;
};

} // namespace talvorin
