/*
 * Draws the row of three icon tabs above the order pages and tells its owner which one is current.
 * A click and setCurrentIndex() are separate routes that both store current_ and then emit
 * currentChanged(). StripTab paints itself from its checked state, while the strip supplies the
 * background and room for extra widgets at the right end.
 */
#include "screens/cashier/cashier_tab_strip.h"

#include "platform/ui/palette.h"
#include "platform/ui/typography.h"

#include <QHBoxLayout>
#include <QPainter>

namespace talvorin::cashier {

namespace {

constexpr int kTabHeight = 46;
constexpr int kIconSize = 18;

} // namespace

StripTab::StripTab(ui::Icon::Kind icon, QWidget* parent)
    : QAbstractButton(parent)
    , icon_(icon)
    , foreground_(ui::Palette::white) {
    setCheckable(true);
    // Qt keeps one checked button among auto-exclusive siblings, so checking a tab unchecks the
    // previous one without code in the strip.
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    setFont(ui::appFont(15, true));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StripTab::setForeground(const QColor& color) {
    foreground_ = color;
    update();
}

QSize StripTab::sizeHint() const {
    // Icon, an 8 pixel gap, the text and 16 pixels on either side: a 60 pixel text asks for 60 +
    // 18 + 8 + 32 = 118.
    return {QFontMetrics(font()).horizontalAdvance(text()) + kIconSize + 8 + 32, kTabHeight};
}

void StripTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ink = foreground_;
    if (!isChecked())
        ink.setAlphaF(0.72);
    if (underMouse() || isDown()) {
        QColor tint = foreground_;
        tint.setAlpha(isDown() ? 40 : 22);
        p.fillRect(rect(), tint);
    }
    // Icon and text are centred as one block. At a width of 118 a 60 pixel text fits the 76
    // available, the icon starts at (118 - 86) / 2 = 16 and the text at 42. The floor of 10 keeps
    // the limit positive on very narrow tabs.
    const QFontMetrics metrics(font());
    const QString shown = metrics.elidedText(text(), Qt::ElideRight,
                                             std::max(10, width() - kIconSize - 8 - 16));
    const int textWidth = metrics.horizontalAdvance(shown);
    int x = (width() - (kIconSize + 8 + textWidth)) / 2;
    ui::Icon::paint(p, QRectF(x, (height() - kIconSize) / 2.0, kIconSize, kIconSize), icon_, ink);
    x += kIconSize + 8;
    p.setPen(ink);
    p.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (isChecked())
        p.fillRect(QRect(0, height() - 3, width(), 3), foreground_);
}

CashierTabStrip::CashierTabStrip(const QColor& background, QWidget* parent)
    : QWidget(parent)
    , background_(background) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 8, 0);
    row_->setSpacing(0);
    const ui::Icon::Kind icons[] = {ui::Icon::History, ui::Icon::Restore, ui::Icon::Clock};
    const char* names[] = {"cashier_tab_live", "cashier_tab_recent", "cashier_tab_future"};
    for (int i = 0; i < 3; ++i) {
        auto* tab = new StripTab(icons[i], this);
        tab->setObjectName(QString::fromLatin1(names[i]));
        tab->setChecked(i == 0);
        connect(tab, &StripTab::clicked, this, [this, i] {
            // Clicking the checked tab still emits clicked, so this test stops a repeated
            // currentChanged().
            if (current_ == i)
                return;
            current_ = i;
            Q_EMIT currentChanged(i);
        });
        row_->addWidget(tab, 1);
        tabs_.append(tab);
    }
}

void CashierTabStrip::setTexts(const QStringList& texts) {
    // Surplus texts are ignored and tabs without a text keep theirs. Unchanged texts are skipped,
    // as the screen calls this on each standalone refresh.
    for (int i = 0; i < tabs_.size() && i < texts.size(); ++i) {
        if (tabs_[i]->text() != texts[i]) {
            tabs_[i]->setText(texts[i]);
            tabs_[i]->updateGeometry();
        }
    }
}

void CashierTabStrip::setCurrentIndex(int index) {
    if (index < 0 || index >= tabs_.size() || index == current_)
        return;
    current_ = index;
    // setChecked() does not emit clicked, so the signal is sent here explicitly, and only once.
    tabs_[index]->setChecked(true);
    Q_EMIT currentChanged(index);
}

void CashierTabStrip::addTrailing(QWidget* widget) {
    // With stretch 0 the widget keeps its own width while the tabs, at stretch 1, share the rest;
    // later calls add further right.
    row_->addWidget(widget, 0, Qt::AlignVCenter);
}

void CashierTabStrip::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), background_);
}

} // namespace talvorin::cashier
