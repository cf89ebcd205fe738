/*
 * Paints a button whose look is set in one call and whose busy state is a child progress ring. The
 * ring pointer is the busy flag itself: setBusy creates or deletes the ring, isBusy reads it,
 * resizeEvent keeps it centred and paintEvent picks the colours by it. Busy does not disable the
 * button.
 */
#include "widgets/filled_button.h"

#include "platform/ui/palette.h"
#include "platform/ui/progress_ring.h"
#include "platform/ui/typography.h"

#include <QPainter>

#include <algorithm>

namespace talvorin {

FilledButton::FilledButton(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void FilledButton::set(const QString& text, ui::Icon::Kind icon, const QColor& background,
                       const QColor& foreground, int pixelSize, bool bold) {
    if (text == this->text() && icon == icon_ && background == background_ &&
        foreground == foreground_ && pixelSize == pixelSize_ && bold == bold_)
        return;
    setText(text);
    icon_ = icon;
    background_ = background;
    foreground_ = foreground;
    pixelSize_ = pixelSize;
    bold_ = bold;
    updateGeometry();
    update();
}

void FilledButton::setRound(bool round) {
    round_ = round;
    update();
}

void FilledButton::setBusy(bool busy) {
    // A repeated call must stop here, or a second ring would replace the pointer to the first.
    if (busy == isBusy())
        return;
    if (busy) {
        ring_ = new ui::ProgressRing(QColor(ui::Palette::white), 20, this);
        ring_->setAttribute(Qt::WA_TransparentForMouseEvents);
        ring_->move((width() - ring_->sizeHint().width()) / 2,
                    (height() - ring_->sizeHint().height()) / 2);
        ring_->resize(ring_->sizeHint());
        // A child added to a parent that is already visible stays hidden until it is shown.
        ring_->show();
    } else {
        delete ring_;
        ring_ = nullptr;
    }
    update();
}

void FilledButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (ring_)
        ring_->move((width() - ring_->width()) / 2, (height() - ring_->height()) / 2);
}

QSize FilledButton::sizeHint() const {
    if (round_)
        return {32, 32};
    const QFontMetrics metrics(ui::appFont(pixelSize_, bold_));
    // At pixel size 13 this is the text width plus 49, by 39 high. paintEvent needs the text plus
    // 34 for icon, gap and margins, so at this size the icon fits.
    return {metrics.horizontalAdvance(text()) + pixelSize_ + 36, std::max(30, pixelSize_ * 3)};
}

void FilledButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = background_;
    QColor ink = foreground_;
    // Tested before the enabled state, because a busy button is normally disabled too and would
    // otherwise turn grey.
    if (ring_) {
        fill.setAlpha(200); // the action's own colour while it waits
    } else if (!isEnabled()) {
        fill = QColor(ui::Palette::grey300);
        ink = QColor(ui::Palette::white);
    } else if (isDown()) {
        fill = fill.darker(115);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The half-pixel inset keeps the antialiased edge inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (round_) {
        const double side = std::min(r.width(), r.height());
        const QRectF circle(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        p.drawEllipse(circle);
        ui::Icon::paint(p, circle.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2), icon_,
                        ink);
        return;
    }
    const double radius = std::min(8.0, r.height() / 2);
    p.drawRoundedRect(r, radius, radius);
    if (ring_)
        return;
    const QFont font = ui::appFont(pixelSize_, bold_);
    const QFontMetrics metrics(font);
    const double iconSize = pixelSize_ + 3;
    const double textWidth = metrics.horizontalAdvance(text());
    // A narrow button gives up its icon before it cuts its text.
    const bool withIcon = textWidth + iconSize + 6 <= r.width() - 12 || text().isEmpty();
    // With pixel size 13 and r 100 wide, the icon takes 16 + 6 and the margins 12. A 60-wide text
    // keeps the icon and has 66 of room; an 80-wide one would need 102 of the 88 available, so it
    // drops the icon and fits whole; a 95-wide one is elided to 88.
    const double room = r.width() - 12 - (withIcon ? iconSize + 6 : 0);
    const double contentWidth = (withIcon ? iconSize + 6 : 0) + std::min(textWidth, room);
    double x = r.center().x() - contentWidth / 2;
    if (withIcon) {
        ui::Icon::paint(p, QRectF(x, r.center().y() - iconSize / 2, iconSize, iconSize), icon_,
                        ink);
        x += iconSize + 6;
    }
    p.setPen(ink);
    p.setFont(font);
    p.drawText(QRectF(x, r.top(), room + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
               metrics.elidedText(text(), Qt::ElideRight, int(room)));
}

} // namespace talvorin
