/*
 * Paints the workbench's tab chips and its bottom navigation items by hand from a title, a count
 * and a selected flag. The owner pushes these in through setters, which store them and schedule a
 * repaint; both kinds take their badge text from allinone::badgeText(). A chip fades between its
 * two looks through shown_, while a bottom item switches at once. A click only emits a signal and
 * marks nothing: the owner must answer with setSelected().
 */
#include "screens/all_in_one_tabs.h"

#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "screens/all_in_one_rules.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace talvorin {

namespace P = ui::Palette;

namespace {

constexpr int kChipHeight = 36;
constexpr int kIconSide = 18;
constexpr int kPad = 12;

QColor mix(const QColor& a, const QColor& b, double t) {
    // Moves each channel from a to b by the share t, expected between 0 and 1, and rounds. From
    // 255 to 63 at t = 0.5 gives 159.5, stored as 159. Alpha is mixed too, so a translucent colour
    // can fade into a solid one.
    auto m = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  m(a.alpha(), b.alpha()));
}

/// A count pill: its width for `text` in `font`.
qreal pillWidth(const QString& text, const QFont& font) {
    // Six pixels of padding on each side, but at least 20 in all: a digit 7 pixels wide would give
    // 19 and gets 20, so short counts keep a pill shape.
    return std::max<qreal>(20, QFontMetricsF(font).horizontalAdvance(text) + 12);
}

/// One item of the bottom bar.
class BottomItem : public QAbstractButton {
public:
    BottomItem(const WorkbenchTab& tab, QWidget* parent)
        : QAbstractButton(parent)
        , tab_(tab) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setTitle(const QString& title) {
        setText(title);
        update();
    }
    void setCount(int count) {
        // Counts arrive with each refresh of the workbench, changed or not; only a new one
        // repaints.
        if (count_ != count) {
            count_ = count;
            update();
        }
    }
    int count() const { return count_; }
    void setSelected(bool selected) {
        if (selected_ != selected) {
            selected_ = selected;
            update();
        }
    }
    QSize sizeHint() const override { return {72, 60}; }
    // Five items can shrink to 200 pixels together; above that the Expanding policy lets them
    // share the width.
    QSize minimumSizeHint() const override { return {40, 60}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = selected_ ? QColor(tab_.color) : QColor(P::grey);
        const QRectF icon(width() / 2.0 - 12, 8, 24, 24);
        ui::Icon::paint(p, icon, tab_.icon, colour);
        const QString badge = allinone::badgeText(count_);
        if (!badge.isEmpty()) {
            const QFont font = ui::appFont(10, true);
            const qreal w = std::max<qreal>(16, QFontMetricsF(font).horizontalAdvance(badge) + 8);
            // The badge overlaps the icon's upper right corner. In an item 72 pixels wide the icon
            // spans 24 to 48, so the badge starts at 42.
            const QRectF pill(icon.right() - 6, icon.top() - 4, w, 16);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(P::red));
            p.drawRoundedRect(pill, 8, 8);
            p.setFont(font);
            p.setPen(QColor(P::white));
            p.drawText(pill, Qt::AlignCenter, badge);
        }
        QFont font = ui::appFont(11, selected_);
        p.setFont(font);
        p.setPen(colour);
        const QRectF label(2, 36, width() - 4, 18);
        p.drawText(label, Qt::AlignCenter,
                   QFontMetricsF(font).elidedText(text(), Qt::ElideRight, label.width()));
    }

private:
    WorkbenchTab tab_;
    int count_ = 0;
    bool selected_ = false;
};

} // namespace

// ---- chip ------------------------------------------------------------------------

WorkbenchTabChip::WorkbenchTabChip(const WorkbenchTab& tab, QWidget* parent)
    : QAbstractButton(parent)
    , tab_(tab) {
    setObjectName(QStringLiteral("all_in_one_chip_") + tab.key);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fade_ = new QVariantAnimation(this);
    fade_->setDuration(kAnimationMs);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The animation's value is kept in shown_, which paintEvent() reads for its colours and
        // shadow.
        shown_ = v.toDouble();
        update();
    });
}

void WorkbenchTabChip::setTitle(const QString& title) {
    if (title_ == title)
        return;
    title_ = title;
    setText(title);
    updateGeometry();
    update();
}

void WorkbenchTabChip::setCount(int count) {
    if (count_ == count)
        return;
    // Compared before count_ changes, because countText() reads it. Only a change in text length
    // asks for a new layout: 9 to 10 does, and so does 0 to 1, where the pill appears; 120 to 150
    // does not, as both show "99+".
    const bool resized = allinone::badgeText(count).size() != countText().size();
    count_ = count;
    if (resized)
        updateGeometry();
    update();
}

bool WorkbenchTabChip::isAnimating() const {
    return fade_->state() == QAbstractAnimation::Running;
}

QString WorkbenchTabChip::countText() const {
    return allinone::badgeText(count_);
}

void WorkbenchTabChip::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    updateGeometry(); // bold text is wider
    fade_->stop();
    // Starts from what is on screen, not from the far end: a fade turned back at 0.4 runs from 0.4
    // to 0 without a jump.
    fade_->setStartValue(shown_);
    fade_->setEndValue(selected ? 1.0 : 0.0);
    // A hidden chip takes its final look at once, so the selection made while the workbench is
    // being built does not fade in later.
    if (isVisible())
        fade_->start();
    else
        shown_ = selected ? 1.0 : 0.0;
    update();
}

QSize WorkbenchTabChip::sizeHint() const {
    // Measured in bold in either state, so selecting a chip does not push its neighbours aside.
    const QFont font = ui::appFont(13, true);
    // A title 50 pixels wide gives 12 + 18 + 6 + 50 + 12 = 98; a one-digit count adds a gap of 6
    // and a pill of 20, which makes 124. paintEvent() steps through the same parts, so the two
    // must change together.
    qreal w = kPad + kIconSide + 6 + QFontMetricsF(font).horizontalAdvance(title_) + kPad;
    const QString count = countText();
    if (!count.isEmpty())
        w += 6 + pillWidth(count, ui::appFont(11, true));
    return {int(w + 0.5), kChipHeight};
}

void WorkbenchTabChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour(tab_.color);
    const double t = shown_;
    // The larger inset at the bottom leaves room for the shadow: in a chip 36 pixels high the box
    // ends at 33.5 and the shadow, moved down by 1.5, at 35.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -2.5);
    if (t > 0) {
        // The soft shadow in the tab's colour.
        QColor glow = colour;
        glow.setAlphaF(0.35 * t);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(box.translated(0, 1.5), 18, 18);
    }
    const QColor fill = mix(ui::translucent(P::white, 20), colour, t);
    const QColor border = mix(ui::translucent(P::white, 40), ui::translucent(P::white, 200), t);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 18, 18);

    qreal x = box.left() + kPad - 1;
    const QColor fg(P::white);
    ui::Icon::paint(p, QRectF(x, box.center().y() - kIconSide / 2.0, kIconSide, kIconSide),
                    tab_.icon, fg);
    x += kIconSide + 6;
    // The font weight has no steps between, so it follows selected_ at once while the colours
    // follow the fade.
    const QFont font = ui::appFont(13, selected_);
    p.setFont(font);
    p.setPen(mix(ui::translucent(P::white, 210), fg, t));
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(title_);
    p.drawText(QRectF(x, box.top(), textWidth + 2, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
               title_);
    x += textWidth + 6;
    const QString count = countText();
    if (!count.isEmpty()) {
        const QFont pillFont = ui::appFont(11, true);
        const QRectF pill(x, box.center().y() - 9, pillWidth(count, pillFont), 18);
        p.setPen(Qt::NoPen);
        // Pill and number fade in opposite directions, red to white and white to the tab's colour,
        // so the selected chip shows its count in its own colour.
        p.setBrush(mix(QColor(P::red), QColor(P::white), t));
        p.drawRoundedRect(pill, 9, 9);
        p.setFont(pillFont);
        p.setPen(mix(fg, colour, t));
        p.drawText(pill, Qt::AlignCenter, count);
    }
}

// ---- bottom bar -----------------------------------------------------------------------

WorkbenchBottomBar::WorkbenchBottomBar(const QList<WorkbenchTab>& tabs, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("all_in_one_bottom_navigation"));
    auto* row = new QHBoxLayout(this);
    // The one pixel at the top keeps the items below the line that paintEvent() draws there.
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < tabs.size(); ++i) {
        auto* item = new BottomItem(tabs[i], this);
        item->setObjectName(QStringLiteral("all_in_one_bottom_") + tabs[i].key);
        // Passes on the item's position, which is the tab index.
        connect(item, &QAbstractButton::clicked, this, [this, i] { Q_EMIT tabClicked(i); });
        row->addWidget(item);
        items_.append(item);
    }
}

void WorkbenchBottomBar::setTitles(const QStringList& titles) {
    for (int i = 0; i < items_.size(); ++i)
        static_cast<BottomItem*>(items_[i])->setTitle(titles.value(i));
}

void WorkbenchBottomBar::setCounts(const QList<int>& counts) {
    for (int i = 0; i < items_.size(); ++i)
        static_cast<BottomItem*>(items_[i])->setCount(counts.value(i));
}

void WorkbenchBottomBar::setSelected(int index) {
    for (int i = 0; i < items_.size(); ++i)
        static_cast<BottomItem*>(items_[i])->setSelected(i == index);
}

void WorkbenchBottomBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(P::white));
    p.setPen(QColor(P::grey300));
    p.drawLine(0, 0, width(), 0);
}

} // namespace talvorin
