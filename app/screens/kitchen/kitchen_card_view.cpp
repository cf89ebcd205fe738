#include "screens/kitchen/kitchen_card_view.h"

#include "generated/app_localizations.h"
#include "platform/ui/material_colors.h"
#include "screens/customer/customer_widgets.h"
#include "screens/kitchen/kitchen_icons.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>

namespace talvorin {

using kitchen::CardAction;

namespace {

// Material shades of the cards.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGrey50 = 0xFFFAFAFA;
constexpr QRgb kGrey100 = 0xFFF5F5F5;
constexpr QRgb kGrey200 = 0xFFEEEEEE;
constexpr QRgb kGrey300 = 0xFFE0E0E0;
constexpr QRgb kGrey400 = 0xFFBDBDBD;
constexpr QRgb kGrey600 = 0xFF757575;
constexpr QRgb kGrey800 = 0xFF424242;
constexpr QRgb kNearBlack = 0xFF212121;
constexpr QRgb kRed = 0xFFF44336;
constexpr QRgb kRed50 = 0xFFFFEBEE;
constexpr QRgb kRed300 = 0xFFE57373;
constexpr QRgb kRed400 = 0xFFEF5350;
constexpr QRgb kRed600 = 0xFFE53935;
constexpr QRgb kRed900 = 0xFFB71C1C;
constexpr QRgb kBlue50 = 0xFFE3F2FD;
constexpr QRgb kBlue400 = 0xFF42A5F5;
constexpr QRgb kBlue700 = 0xFF1976D2;
constexpr QRgb kOrange50 = 0xFFFFF3E0;
constexpr QRgb kOrange300 = 0xFFFFB74D;
constexpr QRgb kOrange700 = 0xFFF57C00;
constexpr QRgb kOrange900 = 0xFFE65100;
constexpr QRgb kDeepOrange600 = 0xFFF4511E;
constexpr QRgb kAmber800 = 0xFFFF8F00;
constexpr QRgb kIndigo700 = 0xFF303F9F;
constexpr QRgb kTeal50 = 0xFFE0F2F1;
constexpr QRgb kTeal300 = 0xFF4DB6AC;
constexpr QRgb kTeal600 = 0xFF00897B;
constexpr QRgb kTeal800 = 0xFF00695C;
constexpr QRgb kGreen50 = 0xFFE8F5E9;
constexpr QRgb kGreen200 = 0xFFA5D6A7;
constexpr QRgb kGreen600 = 0xFF43A047;
constexpr QRgb kGreen700 = 0xFF388E3C;
constexpr QRgb kGreen800 = 0xFF2E7D32;
constexpr QRgb kBlueGrey600 = 0xFF546E7A;

constexpr int kPad = 10;
constexpr int kHeaderHeight = 26;
constexpr int kActionHeight = 36;
constexpr int kButtonGap = 6;
constexpr int kIndent = 28;

QColor statusColor(OrderStatus status) {
    switch (status) {
    case OrderStatus::pending:
        return QColor(kOrange700);
    case OrderStatus::preparing:
        return QColor(kBlue700);
    case OrderStatus::ready:
    case OrderStatus::completed:
        return QColor(kGreen700);
    case OrderStatus::expired:
    case OrderStatus::cancelled:
        break;
    }
    return QColor(ui::MaterialColors::grey);
}

/// A colour laid over white at an opacity.
QColor overWhite(QRgb colour, double opacity) {
    const QColor c(colour);
    auto mix = [opacity](int v) { return int(255 + (v - 255) * opacity + 0.5); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

/// Paints an icon from a cache of pixmaps: the cards draw the same dozen
/// icons over and over, and some of them are rendered through an image.
void paintIcon(QPainter& p, const QRectF& rect, KitchenIcon::Kind kind, const QColor& color) {
    static QHash<QString, QPixmap> cache;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize size = (rect.size() * dpr).toSize();
    const QString key = QStringLiteral("%1/%2/%3x%4")
                            .arg(int(kind))
                            .arg(color.rgba())
                            .arg(size.width())
                            .arg(size.height());
    auto found = cache.constFind(key);
    if (found == cache.cend()) {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            KitchenIcon::paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), kind, color);
        }
        pixmap.setDevicePixelRatio(dpr);
        if (cache.size() > 256)
            cache.clear();
        found = cache.insert(key, pixmap);
    }
    p.drawPixmap(rect.topLeft(), *found);
}

/// Paints a rounded chip with optional leading icon; returns its width.
qreal paintChip(QPainter& p, const QPointF& topLeft, qreal maxWidth, const QString& text,
                const QFont& font, const QColor& fg, const QColor& bg, const QColor& border,
                std::optional<KitchenIcon::Kind> icon, qreal height = kHeaderHeight) {
    const QFontMetricsF metrics(font);
    const qreal iconSide = icon ? 14 : 0;
    const qreal inner = maxWidth - 16 - (icon ? iconSide + 4 : 0);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max<qreal>(inner, 0));
    const qreal width =
        std::min(maxWidth, metrics.horizontalAdvance(shown) + 16 + (icon ? iconSide + 4 : 0));
    const QRectF box(topLeft, QSizeF(width, height));
    p.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    qreal x = box.left() + 8;
    if (icon) {
        paintIcon(p, QRectF(x, box.center().y() - iconSide / 2, iconSide, iconSide), *icon, fg);
        x += iconSide + 4;
    }
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(x, box.top(), box.right() - x, box.height()),
               Qt::AlignVCenter | Qt::AlignLeft, shown);
    return width;
}

void paintSpinner(QPainter& p, const QPointF& centre, qreal radius, const QColor& color,
                  int angle) {
    p.save();
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -angle * 16,
              270 * 16);
    p.restore();
}

} // namespace

// ---- KitchenCardModel ------------------------------------------------------------

KitchenCardModel::KitchenCardModel(QObject* parent)
    : QAbstractListModel(parent) {}

int KitchenCardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cards_.size());
}

QVariant KitchenCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(cards_.size()))
        return {};
    const KitchenDishGroup& c = card(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return c.menuItem.getName(locale_);
    if (role == CardKeyRole)
        return c.key;
    return {};
}

int KitchenCardModel::rowOf(const QString& key) const {
    for (int i = 0; i < int(cards_.size()); ++i)
        if (cards_[std::size_t(i)].key == key)
            return i;
    return -1;
}

void KitchenCardModel::setCards(std::vector<KitchenDishGroup> next) {
    lastChanges_ = {};
    QSet<QString> nextKeys;
    nextKeys.reserve(qsizetype(next.size()));
    for (const KitchenDishGroup& c : next)
        nextKeys.insert(c.key);

    // 1. Rows whose card is gone, in runs from the end.
    for (int i = int(cards_.size()) - 1; i >= 0; --i) {
        if (nextKeys.contains(cards_[std::size_t(i)].key))
            continue;
        int first = i;
        while (first > 0 && !nextKeys.contains(cards_[std::size_t(first - 1)].key))
            --first;
        beginRemoveRows({}, first, i);
        cards_.erase(cards_.begin() + first, cards_.begin() + i + 1);
        revisions_.erase(revisions_.begin() + first, revisions_.begin() + i + 1);
        endRemoveRows();
        lastChanges_.removed += i - first + 1;
        i = first;
    }

    // 2. Walk the new order: keep, move up, or insert; then update.
    for (int i = 0; i < int(next.size()); ++i) {
        KitchenDishGroup& wanted = next[std::size_t(i)];
        if (i >= int(cards_.size()) || cards_[std::size_t(i)].key != wanted.key) {
            int from = -1;
            for (int j = i + 1; j < int(cards_.size()); ++j) {
                if (cards_[std::size_t(j)].key == wanted.key) {
                    from = j;
                    break;
                }
            }
            if (from >= 0) {
                beginMoveRows({}, from, from, {}, i);
                std::rotate(cards_.begin() + i, cards_.begin() + from, cards_.begin() + from + 1);
                std::rotate(revisions_.begin() + i, revisions_.begin() + from,
                            revisions_.begin() + from + 1);
                endMoveRows();
                ++lastChanges_.moved;
            } else {
                beginInsertRows({}, i, i);
                cards_.insert(cards_.begin() + i, std::move(wanted));
                revisions_.insert(revisions_.begin() + i, ++lastRevision_);
                endInsertRows();
                ++lastChanges_.inserted;
                continue;
            }
        }
        KitchenDishGroup& shown = cards_[std::size_t(i)];
        if (!(shown == wanted)) {
            shown = std::move(wanted);
            revisions_[std::size_t(i)] = ++lastRevision_;
            const QModelIndex at = index(i);
            Q_EMIT dataChanged(at, at);
            ++lastChanges_.changed;
        }
    }
}

void KitchenCardModel::setContext(const DateTime& now, const AppLocale& locale,
                                  const AppLocalizations* l10n, const QSet<QString>& busyKeys) {
    now_ = now;
    locale_ = locale;
    l10n_ = l10n;
    busyKeys_ = busyKeys;
}

bool KitchenCardModel::isBusy(const KitchenDishGroup& card) const {
    return !busyKeys_.isEmpty() && busyKeys_.contains(kitchen::busyKey(card));
}

// ---- geometry --------------------------------------------------------------------

KitchenCardGeometry kitchenCardGeometry(const QRect& rect, const KitchenDishGroup& card) {
    KitchenCardGeometry g;
    g.frame = QRectF(rect);
    const QRectF inner = g.frame.adjusted(kPad, kPad, -kPad, -kPad);
    g.header = QRectF(inner.left(), inner.top(), inner.width(), kHeaderHeight);
    g.actionRow =
        QRectF(inner.left(), inner.bottom() - kActionHeight, inner.width(), kActionHeight);
    g.middle = QRectF(inner.left(), g.header.bottom() + 8, inner.width(),
                      std::max<qreal>(0, g.actionRow.top() - 8 - g.header.bottom() - 8));
    const std::vector<CardAction> actions = kitchen::cardActions(card);
    if (!actions.empty()) {
        const qreal n = qreal(actions.size());
        const qreal w = (g.actionRow.width() - kButtonGap * (n - 1)) / n;
        qreal x = g.actionRow.left();
        for (CardAction a : actions) {
            g.buttons.emplace_back(a, QRectF(x, g.actionRow.top(), w, kActionHeight));
            x += w + kButtonGap;
        }
    }
    return g;
}

// ---- KitchenCardDelegate -----------------------------------------------------------

KitchenCardDelegate::KitchenCardDelegate(QObject* parent)
    : QStyledItemDelegate(parent) {
    cache_.setMaxCost(kCacheKilobytes);
}

QSize KitchenCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return size_;
}

void KitchenCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const auto* model = qobject_cast<const KitchenCardModel*>(index.model());
    if (!model || index.row() >= model->rowCount() || !model->l10n())
        return;
    const KitchenDishGroup& card = model->card(index.row());
    const bool busy = model->isBusy(card);
    if (busy) { // the spinner turns: drawn afresh every time
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paintCard(*painter, option.rect, card, *model);
        painter->restore();
        return;
    }
    // A card looks the same until it changes, its waited minutes change, or
    // the language or size does: painted once into a picture and reused.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const kitchen::CardState state = kitchen::cardState(card, model->now());
    const QString key = card.key +
                        QStringLiteral("|%1|%2|%3x%4|%5|")
                            .arg(model->revision(index.row()))
                            .arg(state.waitedMinutes)
                            .arg(option.rect.width())
                            .arg(option.rect.height())
                            .arg(dpr) +
                        model->locale().toString();
    if (const QPixmap* cached = cache_.object(key)) {
        painter->drawPixmap(option.rect.topLeft(), *cached);
        return;
    }
    auto* pixmap = new QPixmap((QSizeF(option.rect.size()) * dpr).toSize());
    pixmap->setDevicePixelRatio(dpr);
    pixmap->fill(Qt::transparent);
    {
        QPainter p(pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(painter->font());
        paintCard(p, QRect(QPoint(0, 0), option.rect.size()), card, *model);
    }
    painter->drawPixmap(option.rect.topLeft(), *pixmap);
    const int kilobytes = int(pixmap->width() * pixmap->height() * 4 / 1024);
    cache_.insert(key, pixmap, std::max(1, kilobytes));
}

void KitchenCardDelegate::paintCard(QPainter& p, const QRect& rect, const KitchenDishGroup& card,
                                    const KitchenCardModel& model) const {
    const AppLocalizations& l10n = *model.l10n();
    const AppLocale& locale = model.locale();
    const kitchen::CardState s = kitchen::cardState(card, model.now());
    const KitchenCardGeometry g = kitchenCardGeometry(rect, card);
    const bool busy = model.isBusy(card);

    // Frame.
    QColor bg(kWhite), border(kGrey300);
    qreal borderWidth = 1;
    bool raised = true;
    if (s.done || s.inactive) {
        bg = QColor(kGrey50);
        raised = false;
    } else if (s.overdue) {
        bg = overWhite(kRed50, 0.3);
        border = QColor(kRed400);
        borderWidth = 1.5;
    } else if (s.preparing) {
        bg = overWhite(kBlue50, 0.3);
        border = QColor(kBlue400);
        borderWidth = 1.5;
    }
    const QRectF frame = g.frame.adjusted(1, 1, -1, -2);
    if (raised) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 28));
        p.drawRoundedRect(frame.translated(0, 1.5), 10, 10);
    }
    p.setPen(QPen(border, borderWidth));
    p.setBrush(bg);
    p.drawRoundedRect(frame, 10, 10);

    // Header: party, service, clock and minutes.
    const QFont chipFont = customerFont(13, true);
    const QFont smallFont = customerFont(12, false);
    const QRectF& h = g.header;
    const QString minutes = QString::number(s.waitedMinutes) + QLatin1Char('m');
    const QFontMetricsF smallMetrics(smallFont);
    const qreal badgeWidth = s.done ? 0 : smallMetrics.horizontalAdvance(minutes) + 12;
    const QString clock = kitchen::clockText(card.time);
    const qreal clockWidth = 16 + smallMetrics.horizontalAdvance(clock);
    const qreal rightWidth = clockWidth + (s.done ? 0 : badgeWidth + 6);
    const bool takeaway = kitchen::showsTakeaway(card);
    const QString serviceText = takeaway ? l10n.takeaway() : QStringLiteral("堂食");
    const qreal serviceWidth =
        QFontMetricsF(smallFont).horizontalAdvance(serviceText) + 16 + (takeaway ? 18 : 0);
    QColor partyColour(kIndigo700);
    if (card.tableId == QLatin1String("takeaway"))
        partyColour = QColor(kDeepOrange600);
    else if (card.tableId == QLatin1String("R"))
        partyColour = QColor(kAmber800);
    const qreal partyMax = std::max<qreal>(40, h.width() - rightWidth - serviceWidth - 12);
    const qreal partyWidth = paintChip(p, h.topLeft(), partyMax, kitchen::partyText(card, l10n),
                                       chipFont, Qt::white, partyColour, QColor(), std::nullopt);
    if (takeaway)
        paintChip(p, QPointF(h.left() + partyWidth + 6, h.top()), serviceWidth, serviceText,
                  smallFont, QColor(kOrange900), QColor(kOrange50), QColor(kOrange300),
                  KitchenIcon::TakeawayBag);
    else
        paintChip(p, QPointF(h.left() + partyWidth + 6, h.top()), serviceWidth, serviceText,
                  smallFont, QColor(kTeal800), QColor(kTeal50), QColor(kTeal300), std::nullopt);
    const QColor clockColour = s.overdue ? QColor(kRed600) : QColor(kGrey600);
    qreal x = h.right() - rightWidth;
    paintIcon(p, QRectF(x, h.center().y() - 7, 14, 14), KitchenIcon::Clock, clockColour);
    p.setFont(smallFont);
    p.setPen(clockColour);
    p.drawText(QRectF(x + 16, h.top(), clockWidth - 16, h.height()), Qt::AlignVCenter, clock);
    if (!s.done) {
        const QRectF badge(h.right() - badgeWidth, h.center().y() - 10, badgeWidth, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(s.overdue ? QColor(kRed50) : QColor(kGrey200));
        p.drawRoundedRect(badge, 6, 6);
        p.setPen(s.overdue ? QColor(kRed900) : QColor(kGrey800));
        p.drawText(badge, Qt::AlignCenter, minutes);
    }

    // Middle: dish row, options, note.
    p.save();
    p.setClipRect(g.middle);
    const QRectF& m = g.middle;
    const QColor statusColour = statusColor(card.status);
    const KitchenIcon::Kind statusIcon = s.done        ? KitchenIcon::CheckCircle
                                         : s.preparing ? KitchenIcon::Cutlery
                                                       : KitchenIcon::PendingActions;
    paintIcon(p, QRectF(m.left(), m.top() + 1, 20, 20), statusIcon, statusColour);
    const QString qty = QStringLiteral("×") + QString::number(s.quantity);
    const QFont qtyFont = customerFont(14, true);
    const qreal qtyWidth = QFontMetricsF(qtyFont).horizontalAdvance(qty) + 14;
    const QRectF qtyBox(m.right() - qtyWidth, m.top(), qtyWidth, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(s.done || s.inactive ? QColor(kGrey400)
               : s.quantity == 1    ? QColor(kBlue700)
                                    : QColor(kRed600));
    p.drawRoundedRect(qtyBox, 12, 12);
    p.setFont(qtyFont);
    p.setPen(Qt::white);
    p.drawText(qtyBox, Qt::AlignCenter, qty);

    QFont nameFont = customerFont(17, true);
    if (s.done)
        nameFont.setStrikeOut(true);
    const qreal nameLeft = m.left() + kIndent;
    const int nameWidth = int(qtyBox.left() - 8 - nameLeft);
    const QFontMetricsF nameMetrics(nameFont);
    qreal y = m.top();
    p.setFont(nameFont);
    p.setPen(s.done || s.inactive ? QColor(kGrey600) : QColor(kNearBlack));
    for (const QString& line : elidedLines(card.menuItem.getName(locale), nameFont, nameWidth, 2)) {
        p.drawText(QPointF(nameLeft, y + nameMetrics.ascent()), line);
        y += nameMetrics.lineSpacing();
    }
    y = std::max(y, m.top() + 24) + 4;

    const QString options = kitchen::optionsText(card, locale);
    if (!options.isEmpty()) {
        p.setFont(smallFont);
        p.setPen(QColor(kBlueGrey600));
        for (const QString& line : elidedLines(options, smallFont, int(m.right() - nameLeft), 2)) {
            p.drawText(QPointF(nameLeft, y + smallMetrics.ascent()), line);
            y += smallMetrics.lineSpacing();
        }
        y += 4;
    }
    const QString note = kitchen::noteText(card);
    if (!note.isEmpty()) {
        const QStringList lines = elidedLines(note, smallFont, int(m.right() - nameLeft - 12), 2);
        const QRectF box(nameLeft, y, m.right() - nameLeft,
                         smallMetrics.lineSpacing() * qreal(lines.size()) + 8);
        p.setFont(smallFont);
        p.setPen(QPen(QColor(kRed300), 1));
        p.setBrush(QColor(kRed50));
        p.drawRoundedRect(box, 4, 4);
        p.setPen(QColor(kRed900));
        qreal ly = box.top() + 4;
        for (const QString& line : lines) {
            p.drawText(QPointF(box.left() + 6, ly + smallMetrics.ascent()), line);
            ly += smallMetrics.lineSpacing();
        }
    }
    p.restore();

    // Action row.
    const QFont buttonFont = customerFont(13, true);
    p.setFont(buttonFont);
    if (s.done || s.inactive) {
        const QRectF box(g.actionRow.left(), g.actionRow.top() + 1, g.actionRow.width(), 34);
        const QColor fg = s.done ? QColor(kGreen800) : QColor(kGrey600);
        p.setPen(QPen(s.done ? QColor(kGreen200) : QColor(kGrey300), 1));
        p.setBrush(s.done ? QColor(kGreen50) : QColor(kGrey100));
        p.drawRoundedRect(box, 8, 8);
        const QString text = s.done                                  ? l10n.markReady()
                             : card.status == OrderStatus::cancelled ? QStringLiteral("已取消")
                                                                     : QStringLiteral("已过期");
        const qreal tw = QFontMetricsF(buttonFont).horizontalAdvance(text);
        const qreal iconX = box.center().x() - (tw + (s.done ? 22 : 0)) / 2;
        if (s.done)
            paintIcon(p, QRectF(iconX, box.center().y() - 9, 18, 18), KitchenIcon::Check, fg);
        p.setPen(fg);
        p.drawText(QRectF(iconX + (s.done ? 22 : 0), box.top(), tw + 2, box.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, text);
        return;
    }
    for (const auto& [action, r] : g.buttons) {
        const bool outlined = action == CardAction::startPreparing;
        QColor fill = action == CardAction::finishOne ? QColor(kTeal600) : QColor(kGreen600);
        QColor fg = Qt::white;
        if (outlined) {
            fill = Qt::white;
            fg = QColor(kBlue700);
        }
        p.save();
        if (busy)
            p.setOpacity(0.55);
        p.setPen(outlined ? QPen(QColor(kBlue700), 1.2) : Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QString text = kitchen::actionText(action, s.quantity, l10n);
        const bool hasIcon =
            action == CardAction::startPreparing || action == CardAction::markReady;
        // Three buttons share a narrow card: the label shrinks a little
        // before it is cut.
        QFont font = buttonFont;
        const qreal room = r.width() - (hasIcon ? 34 : 8);
        while (font.pixelSize() > 11 && QFontMetricsF(font).horizontalAdvance(text) > room)
            font.setPixelSize(font.pixelSize() - 1);
        p.setFont(font);
        const QFontMetricsF bm(font);
        if (hasIcon) {
            // Still too long: two lines rather than a cut label.
            QStringList lines{text};
            if (bm.horizontalAdvance(text) > room)
                lines = elidedLines(text, font, int(room), 2);
            qreal tw = 0;
            for (const QString& line : lines)
                tw = std::max(tw, bm.horizontalAdvance(line));
            const qreal left = r.center().x() - (tw + 22) / 2;
            const QRectF iconRect(left, r.center().y() - 9, 18, 18);
            if (busy)
                paintSpinner(p, iconRect.center(), 7, fg, spinnerAngle_);
            else
                paintIcon(p, iconRect, outlined ? KitchenIcon::Play : KitchenIcon::Check, fg);
            p.setPen(fg);
            p.drawText(QRectF(left + 22, r.top(), tw + 2, r.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, lines.join(QLatin1Char('\n')));
        } else if (busy) {
            paintSpinner(p, r.center(), 8, fg, spinnerAngle_);
        } else {
            p.setPen(fg);
            p.drawText(r, Qt::AlignCenter, bm.elidedText(text, Qt::ElideRight, r.width() - 8));
        }
        p.restore();
    }
}

// ---- KitchenCardView ---------------------------------------------------------------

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
    pal.setColor(QPalette::Base, QColor(kGrey100));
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
    model_ = model;
    setModel(model);
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { updateSpinner(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { updateSpinner(); });
}

void KitchenCardView::contextChanged() {
    updateSpinner();
    viewport()->update();
}

void KitchenCardView::updateSpinner() {
    const bool run = model_ && model_->anyBusy();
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
    if (pressed_ && model_->isBusy(model_->card(pressed_->first)))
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
    const KitchenDishGroup& card = model_->card(released->first);
    if (model_->isBusy(card))
        return;
    Q_EMIT actionTriggered(card.key, released->second);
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
