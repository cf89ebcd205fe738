/*
 * Draws the two strips of the kitchen screen: one with a station's icon, title and three counters,
 * and one of rounded chips that wrap onto further lines. Callers push a full set of values through
 * set() on either bar; the bars compare them with what is shown, so an unchanged refresh costs
 * little. The batch bar turns each summary into a Look, and a chip derives its size, colours and
 * short colour transition from that Look alone. Taps travel the other way, from a chip through the
 * bar's signals, with the dish id looked up by the chip's position.
 */
#include "screens/kitchen/kitchen_bars.h"

#include "generated/app_localizations.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

constexpr int kChipHeight = 32;
constexpr int kChipGap = 8;
constexpr int kBarPad = 8;
constexpr int kMaxNameWidth = 220;

// Rich text is set explicitly because setCounter writes the number as HTML bold.
QLabel* counterChip(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    return label;
}

// The text is escaped because it goes into markup. The comparison leaves the label, and so the
// layout around it, alone when the number has not moved.
void setCounter(QLabel* label, const QString& text, int number) {
    const QString shown =
        QStringLiteral("%1&nbsp;&nbsp;<b>%2</b>").arg(text.toHtmlEscaped()).arg(number);
    if (label->text() != shown)
        label->setText(shown);
}

} // namespace

// ---- KitchenTopBar ---------------------------------------------------------------

KitchenTopBar::KitchenTopBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("kitchen_top_bar"));
    auto* row = new QHBoxLayout(this);
    // The bottom margin is one pixel larger than the top one, which leaves room for the line
    // paintEvent draws along the lower edge.
    row->setContentsMargins(16, 8, 16, 9);
    row->setSpacing(8);
    icon_ = new QLabel(this);
    icon_->setFixedSize(26, 26);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("kitchen_top_bar_title"));
    title_->setFont(ui::appFont(18, true));
    waiting_ = counterChip(this, QStringLiteral("kitchen_counter_waiting"));
    preparing_ = counterChip(this, QStringLiteral("kitchen_counter_preparing"));
    finished_ = counterChip(this, QStringLiteral("kitchen_counter_finished"));
    ui::StyleRoles::setLook(waiting_, ui::Look::CounterOrange);
    ui::StyleRoles::setLook(preparing_, ui::Look::CounterBlue);
    ui::StyleRoles::setLook(finished_, ui::Look::CounterGreen);
    row->addWidget(icon_);
    row->addWidget(title_, 1);
    row->addWidget(waiting_);
    row->addWidget(preparing_);
    row->addWidget(finished_);
}

QString KitchenTopBar::title() const {
    return title_->text();
}

void KitchenTopBar::set(const QString& stationRole, const kitchen::Counters& counters,
                        const AppLocalizations& l10n) {
    const bool drink = stationRole == QLatin1String("drink");
    // The icon is rendered again only for another role. The null check covers the first call,
    // where an empty role would equal the initial role_ and leave the label without a picture.
    if (role_ != stationRole || icon_->pixmap().isNull()) {
        role_ = stationRole;
        icon_->setPixmap(ui::Icon::icon(drink ? ui::Icon::Cocktail : ui::Icon::Pot,
                                        drink ? QColor(Palette::blue) : QColor(Palette::orange900))
                             .pixmap(26, 26));
    }
    const QString title = drink ? l10n.barCounter() : l10n.kitchenTitle();
    if (title_->text() != title)
        title_->setText(title);
    counters_ = counters;
    setCounter(waiting_, QStringLiteral("待出餐"), counters.waiting);
    setCounter(preparing_, QStringLiteral("制作中"), counters.preparing);
    setCounter(finished_, QStringLiteral("近出餐"), counters.finished);
}

void KitchenTopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(Palette::white));
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(Palette::grey300));
}

// ---- KitchenBatchChip ------------------------------------------------------------

KitchenBatchChip::KitchenBatchChip(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // Tapping a chip does not take the keyboard focus away from another widget.
    setFocusPolicy(Qt::NoFocus);
    transition_.setDuration(kTransitionMs);
    transition_.setStartValue(0.0);
    transition_.setEndValue(1.0);
    // The animation holds no colours itself; each step just asks for a repaint, and paintEvent
    // reads the current value.
    connect(&transition_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

// Takes over a new look, dropping the cached size only if the width may differ and starting a
// transition only if the selection flips. An equal look returns early, so a refresh does not
// disturb a running transition.
void KitchenBatchChip::setLook(const Look& look) {
    if (look == look_)
        return;
    // Selection counts as a size change because a selected name is set in bold and so is wider.
    // allChip is left out, since it affects colours only.
    const bool resized = look.name != look_.name || look.badge != look_.badge ||
                         look.tables != look_.tables || look.flame != look_.flame ||
                         look.selected != look_.selected || look.title != look_.title;
    // A chip that is chosen or let go changes its colours over a moment.
    if (look.selected != look_.selected && isVisible() && !look_.name.isEmpty()) {
        // The old look has to be saved before look_ is overwritten below. Stopping first makes
        // start() run from 0 again when a transition is still under way.
        from_ = look_;
        transition_.stop();
        transition_.start();
    }
    look_ = look;
    setText(look.name);
    if (resized) {
        sizeHint_ = QSize();
        updateGeometry();
    }
    update();
}

// Adds up the same pieces that paintEvent draws, so the two must be changed together. With a
// flame, a name 50 wide, a badge text of 20 and a table text of 30, the width is 12 + 18 + 50 + (6
// + 20 + 12) + (4 + 30) + 12 = 164.
QSize KitchenBatchChip::sizeHint() const {
    if (sizeHint_.isValid())
        return sizeHint_;
    const QFontMetrics name(ui::appFont(13, look_.title || look_.selected));
    const QFontMetrics bold(ui::appFont(12, true));
    int w = 12;
    if (look_.flame || look_.title)
        w += 18;
    w += std::min(kMaxNameWidth, name.horizontalAdvance(look_.name));
    if (!look_.badge.isEmpty())
        w += 6 + bold.horizontalAdvance(look_.badge) + 12;
    if (!look_.tables.isEmpty())
        w += 4 + bold.horizontalAdvance(look_.tables);
    sizeHint_ = QSize(w + 12, kChipHeight);
    return sizeHint_;
}

// The order of the branches is the precedence: title, All chip, selected, flame, plain. A selected
// dish wanted at several tables therefore gets the selected colours, with an amber flame. An All
// chip that is not selected keeps the defaults set first.
KitchenBatchChip::Colors KitchenBatchChip::colorsFor(const Look& look) {
    Colors c{QColor(Palette::white),
             QColor(Palette::grey400),
             QColor(Palette::grey800),
             QColor(Palette::deepOrange),
             1,
             0};
    if (look.title) {
        c.fill = QColor(Palette::blueGrey800);
        c.border = c.fill;
        c.text = QColor(Palette::white);
    } else if (look.allChip) {
        if (look.selected) {
            c.fill = QColor(Palette::blue700);
            c.border = c.fill;
            c.text = QColor(Palette::white);
            c.glow = 1;
        }
    } else if (look.selected) {
        c.fill = QColor(Palette::orange800);
        c.border = c.fill;
        c.text = QColor(Palette::white);
        c.flame = QColor(Palette::amber);
        c.borderWidth = 1.2;
        c.glow = 1;
    } else if (look.flame) {
        c.fill = QColor(Palette::orange50);
        c.border = QColor(Palette::orange300);
        c.text = QColor(Palette::orange900);
        c.borderWidth = 1.2;
    } else {
        c.border = QColor(Palette::grey300);
    }
    return c;
}

namespace {

// Linear blend per channel, alpha included: t = 0 gives a, t = 1 gives b.
QColor mixColor(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

void KitchenBatchChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Between two looks while the change is animated.
    const Colors to = colorsFor(look_);
    // Outside a running transition t is 1, so the chip shows the colours of look_ alone. Only
    // colours, border width and glow are blended; text, fonts and icon switch at once.
    const qreal t = transition_.state() == QAbstractAnimation::Running
                        ? transition_.currentValue().toReal()
                        : 1.0;
    const Colors from = t < 1.0 ? colorsFor(from_) : to;
    const QColor fill = mixColor(from.fill, to.fill, t);
    const QColor border = mixColor(from.border, to.border, t);
    const QColor fg = mixColor(from.text, to.text, t);
    const QColor flame = mixColor(from.flame, to.flame, t);
    const qreal borderWidth = from.borderWidth + (to.borderWidth - from.borderWidth) * t;
    const qreal glow = from.glow + (to.glow - from.glow) * t;
    // The inset of two pixels keeps the border and the glow, which reaches up to two pixels beyond
    // the box, inside the widget.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (glow > 0) {
        QColor shadow = fill;
        shadow.setAlphaF(float(0.24 * glow));
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawRoundedRect(box.adjusted(-1.5, -0.5, 1.5, 2), 16, 16);
    }
    p.setPen(QPen(border, borderWidth));
    p.setBrush(fill);
    p.drawRoundedRect(box, 14, 14);

    qreal x = box.left() + 10;
    if (look_.title || look_.flame) {
        ui::Icon::paint(p, QRectF(x, box.center().y() - 8, 16, 16),
                        look_.title ? ui::Icon::Layers : ui::Icon::Flame, look_.title ? fg : flame);
        x += 18;
    }
    // The same font choice as in sizeHint; a different one here would make the text miss the
    // measured width.
    const QFont nameFont = ui::appFont(13, look_.title || look_.selected);
    const QFontMetricsF nm(nameFont);
    // A name wider than kMaxNameWidth ends in an ellipsis, matching the cap in sizeHint.
    const QString name = nm.elidedText(look_.name, Qt::ElideRight, kMaxNameWidth);
    p.setFont(nameFont);
    p.setPen(fg);
    const qreal nameWidth = nm.horizontalAdvance(name);
    p.drawText(QRectF(x, box.top(), nameWidth + 1, box.height()), Qt::AlignVCenter, name);
    x += nameWidth + 6;
    const QFont bold = ui::appFont(12, true);
    const QFontMetricsF bm(bold);
    p.setFont(bold);
    if (!look_.badge.isEmpty()) {
        const qreal w = bm.horizontalAdvance(look_.badge) + 12;
        const QRectF badge(x, box.center().y() - 9, w, 18);
        p.setPen(Qt::NoPen);
        // On a selected chip the fill is already strong, so the badge turns nearly white and its
        // text takes the dark colour instead.
        const bool light = look_.selected;
        p.setBrush(light         ? ui::translucent(Palette::white, 230)
                   : look_.flame ? QColor(Palette::orange800)
                                 : QColor(Palette::blue700));
        p.drawRoundedRect(badge, 9, 9);
        p.setPen(light ? (look_.allChip ? QColor(Palette::blue700) : QColor(Palette::orange900))
                       : QColor(Palette::white));
        p.drawText(badge, Qt::AlignCenter, look_.badge);
        x += w + 4;
    }
    if (!look_.tables.isEmpty()) {
        p.setPen(look_.selected ? QColor(Palette::white) : QColor(Palette::deepOrange));
        p.drawText(QRectF(x, box.top(), bm.horizontalAdvance(look_.tables) + 1, box.height()),
                   Qt::AlignVCenter, look_.tables);
    }
}

// ---- KitchenBatchBar -------------------------------------------------------------

KitchenBatchBar::KitchenBatchBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("kitchen_batch_bar"));
    title_ = new KitchenBatchChip(this);
    title_->setObjectName(QStringLiteral("kitchen_batch_title"));
    // Mouse events pass through the title chip, so although it is a button it cannot be clicked.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    title_->setCursor(Qt::ArrowCursor);
    all_ = new KitchenBatchChip(this);
    all_->setObjectName(QStringLiteral("kitchen_batch_all"));
    connect(all_, &QAbstractButton::clicked, this, &KitchenBatchBar::allClicked);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells a surrounding layout to ask heightForWidth, because the number of lines depends on the
    // width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString KitchenBatchBar::titleText() const {
    return title_->look().name;
}

// Shows a new list of dishes. An empty selectedDishId means that no dish is chosen, and then the
// All chip is the selected one.
void KitchenBatchBar::set(const QList<kitchen::DishBatchSummary>& summaries, int total,
                          const std::optional<QString>& selectedDishId, const AppLocale& locale,
                          const AppLocalizations& l10n) {
    KitchenBatchChip::Look title;
    title.name = kitchen::batchBarTitle(locale);
    title.title = true;
    title_->setLook(title);

    KitchenBatchChip::Look all;
    all.name = l10n.all();
    all.badge = QString::number(total);
    all.allChip = true;
    all.selected = !selectedDishId;
    all_->setLook(all);

    // Chips are kept by position: only their looks change between refreshes.
    while (chips_.size() > summaries.size())
        delete chips_.takeLast();
    while (chips_.size() < summaries.size()) {
        auto* chip = new KitchenBatchChip(this);
        // The id is looked up at the time of the click, not captured: after a refresh the same
        // chip may stand for another dish.
        connect(chip, &QAbstractButton::clicked, this, [this, chip] {
            const qsizetype at = chips_.indexOf(chip);
            if (at >= 0 && at < chipIds_.size())
                Q_EMIT dishClicked(chipIds_[at]);
        });
        // A child created after its parent became visible stays hidden until it is shown
        // explicitly.
        chip->show();
        chips_.push_back(chip);
    }
    // Rebuilt in the same order as chips_, since the click handler uses one index for both lists.
    chipIds_.clear();
    for (qsizetype i = 0; i < summaries.size(); ++i) {
        const kitchen::DishBatchSummary& s = summaries[i];
        KitchenBatchChip::Look look;
        look.name = s.menuItem.getName(locale);
        look.badge = QStringLiteral("×") + QString::number(s.quantity);
        // A quantity of 3 at one table gives the badge ×3 and no flame; the same quantity at two
        // tables adds the flame and the table text.
        look.flame = s.tableCount > 1;
        if (look.flame)
            look.tables = kitchen::tableCountText(s.tableCount, locale);
        look.selected = selectedDishId && *selectedDishId == s.menuItem.id;
        chips_[i]->setLook(look);
        chips_[i]->setObjectName(QStringLiteral("kitchen_batch_chip_") + s.menuItem.id);
        chipIds_.push_back(s.menuItem.id);
    }
    // Looks can change chip widths without any resize event, so the chips are placed again here,
    // and the parent layout is told that the height may differ.
    layoutChips(width(), true);
    updateGeometry();
}

// Flows the chips from left to right and returns the height needed; apply decides whether they are
// also moved, so measuring and placing cannot disagree. At width 400 the limit is 392: chips 100
// wide start at 8, 116 and 224, and a fourth at 332 would end at 432, so it goes to x = 8, y = 48.
// The height is then 48 + 32 + 8 + 1 = 89.
int KitchenBatchBar::layoutChips(int width, bool apply) const {
    const int maxX = std::max(width - kBarPad, kBarPad + 1);
    int x = kBarPad, y = kBarPad;
    auto place = [&](QWidget* chip) {
        const QSize size = chip->sizeHint();
        // The first chip of a line is placed even when it is wider than the bar; wrapping it would
        // just leave an empty line.
        if (x > kBarPad && x + size.width() > maxX) {
            x = kBarPad;
            y += kChipHeight + kChipGap;
        }
        if (apply)
            chip->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + kChipGap;
    };
    place(title_);
    place(all_);
    for (KitchenBatchChip* chip : chips_)
        place(chip);
    // The extra pixel is for the line drawn along the lower edge.
    return y + kChipHeight + kBarPad + 1;
}

int KitchenBatchBar::heightForWidth(int width) const {
    return layoutChips(width, false);
}

QSize KitchenBatchBar::sizeHint() const {
    // Measures for at least 400 pixels, so a very narrow bar does not ask for a tall stack of
    // lines.
    const int w = std::max(width(), 400);
    return {w, heightForWidth(w)};
}

// The height of a single line of chips: 32 + 2 * 8 + 1 = 49.
QSize KitchenBatchBar::minimumSizeHint() const {
    return {100, kChipHeight + 2 * kBarPad + 1};
}

void KitchenBatchBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChips(width(), true);
    updateGeometry();
}

void KitchenBatchBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(Palette::blueGrey50));
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(Palette::grey300));
}

} // namespace talvorin
