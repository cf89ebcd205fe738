#include "screens/kitchen/kitchen_card_delegate.h"

#include "screens/kitchen/kitchen_card_model.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

namespace talvorin {

KitchenCardDelegate::KitchenCardDelegate(QObject* parent)
    : QStyledItemDelegate(parent) {
    cache_.setMaxCost(kCacheKilobytes);
}

void KitchenCardDelegate::setScrollOffset(const QString& key, int offset) {
    if (offset > 0)
        scrolls_.insert(key, offset);
    else
        scrolls_.remove(key);
}

QSize KitchenCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return size_;
}

void KitchenCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const auto* card = index.data(KitchenCardModel::CardRole).value<const KitchenDishGroup*>();
    if (!card || !context_.l10n)
        return;
    if (index.data(KitchenCardModel::BusyRole).toBool()) {
        // The spinner turns: drawn afresh every time.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paintKitchenCard(*painter, option.rect, *card, context_, true, spinnerAngle_,
                         scrollOffset(card->key));
        painter->restore();
        return;
    }
    // A card looks the same until it changes, its waited minutes change, or
    // the language, size or scroll offset does: painted once into a picture
    // and reused.
    const int scroll = scrollOffset(card->key);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const kitchen::CardState state = kitchen::cardState(*card, context_.now);
    const QColor& ground = ground_;
    const QString key = card->key +
                        QStringLiteral("|%1|%2|%3x%4|%5|%6|%7|")
                            .arg(index.data(KitchenCardModel::RevisionRole).toULongLong())
                            .arg(state.waitedMinutes)
                            .arg(option.rect.width())
                            .arg(option.rect.height())
                            .arg(dpr)
                            .arg(ground.isValid() ? ground.rgba() : 0u)
                            .arg(scroll) +
                        context_.locale.toString() +
                        (context_.hasRecipe(*card) ? QStringLiteral("|R") : QString());
    if (const QPixmap* cached = cache_.object(key)) {
        painter->drawPixmap(option.rect.topLeft(), *cached);
        return;
    }
    auto* pixmap = new QPixmap((QSizeF(option.rect.size()) * dpr).toSize());
    pixmap->setDevicePixelRatio(dpr);
    // On a plain ground the picture carries it and has no alpha channel: it
    // is copied, not blended, whenever the view paints it.
    pixmap->fill(ground.isValid() ? ground : QColor(Qt::transparent));
    {
        QPainter p(pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(painter->font());
        paintKitchenCard(p, QRect(QPoint(0, 0), option.rect.size()), *card, context_, false,
                         spinnerAngle_, scroll);
    }
    painter->drawPixmap(option.rect.topLeft(), *pixmap);
    const int kilobytes = int(pixmap->width() * pixmap->height() * 4 / 1024);
    // One picture per card: the one it showed before (another revision,
    // minute or scroll offset) will not be shown again.
    QString& previous = cachedKeys_[card->key];
    if (!previous.isEmpty() && previous != key)
        cache_.remove(previous);
    previous = key;
    if (cachedKeys_.size() > 4096) {
        // Cards come and go all day: forget those whose picture has gone.
        for (auto it = cachedKeys_.begin(); it != cachedKeys_.end();)
            it = cache_.contains(it.value()) || it.value() == key ? std::next(it)
                                                                  : cachedKeys_.erase(it);
    }
    cache_.insert(key, pixmap, std::max(1, kilobytes));
}

} // namespace talvorin
