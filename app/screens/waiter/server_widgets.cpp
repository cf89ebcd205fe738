/*
 * Paints and lays out the small pieces of the waiter panels. The card and the pill store their
 * colours in a setter, which asks for a repaint only on a change, and paintEvent() draws from
 * those members. The name-and-tag layout computes both rectangles in place(), which the height
 * queries and setGeometry() share, so the height it reports matches what it lays out. The hold
 * button runs a timer from press to release and decides at the release whether a click goes out.
 */
#include "screens/waiter/server_widgets.h"

#include "platform/ui/typography.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>

namespace talvorin::waiter {

namespace {
// Both the size hint and the painting use this size; if they differed, the text would no longer
// fit its pill.
constexpr int kPillPixelSize = 12;
constexpr int kPillHeight = 22;
} // namespace

// ---- TintedCard ------------------------------------------------------------------

TintedCard::TintedCard(QWidget* parent)
    : QFrame(parent) {
    // The card's look comes from paintEvent() alone, which does not call QFrame's, so no frame
    // shape is drawn either.
    setAttribute(Qt::WA_StyledBackground, false);
}

void TintedCard::setTint(const QColor& fill, const QColor& border, int borderWidth) {
    if (fill == fill_ && border == border_ && borderWidth == borderWidth_)
        return;
    fill_ = fill;
    border_ = border;
    borderWidth_ = borderWidth;
    update();
}

void TintedCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half of it falls outside. Moving the path in by half the
    // width keeps the whole stroke in the widget: a border of 2 gives an inset of 1.
    const double inset = borderWidth_ > 0 ? borderWidth_ / 2.0 : 0.5;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (borderWidth_ > 0 && border_.isValid())
        p.setPen(QPen(border_, borderWidth_));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    p.drawRoundedRect(r, 12, 12);
}

// ---- Pill --------------------------------------------------------------------------

Pill::Pill(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Pill::set(const QString& text, const QColor& ink, const QColor& fill, const QColor& border,
               bool italic) {
    if (text == text_ && ink == ink_ && fill == fill_ && border == border_ && italic == italic_)
        return;
    text_ = text;
    ink_ = ink;
    fill_ = fill;
    border_ = border;
    italic_ = italic;
    // The width follows from the text and the italic flag, and the size policy is fixed, so the
    // layout must ask for the hint again; update() alone would keep the old width.
    updateGeometry();
    update();
}

// Measures with the font paintEvent() uses, italics included, and leaves 8 pixels at each side: a
// text 40 wide gives a pill of 56 by 22.
QSize Pill::sizeHint() const {
    QFont font = ui::appFont(kPillPixelSize, true);
    font.setItalic(italic_);
    return {QFontMetrics(font).horizontalAdvance(text_) + 16, kPillHeight};
}

void Pill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(border_.isValid() ? QPen(border_, 1) : QPen(Qt::NoPen));
    // An invalid colour would make a black brush, so a pill without a fill gets a transparent one.
    p.setBrush(fill_.isValid() ? fill_ : QColor(Qt::transparent));
    p.drawRoundedRect(r, 6, 6);
    QFont font = ui::appFont(kPillPixelSize, true);
    font.setItalic(italic_);
    p.setFont(font);
    p.setPen(ink_);
    p.drawText(r, Qt::AlignCenter, text_);
}

// ---- NameTagLayout -----------------------------------------------------------------

NameTagLayout::NameTagLayout(int spacing, int nameRoom)
    : spacing_(spacing)
    , nameRoom_(nameRoom) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its two items through plain pointers, and QLayout does not delete them. Deleting
// an item leaves its widget alone.
NameTagLayout::~NameTagLayout() {
    delete name_;
    delete tag_;
}

void NameTagLayout::addItem(QLayoutItem* item) {
    if (!name_)
        name_ = item;
    else if (!tag_)
        tag_ = item;
    else
        delete item; // two items only: a third has no place
}

int NameTagLayout::count() const {
    return (name_ ? 1 : 0) + (tag_ ? 1 : 0);
}

// Indexes have no gap: with one item present it is at 0, whichever pointer holds it. Qt walks a
// layout from 0 until it gets null.
QLayoutItem* NameTagLayout::itemAt(int index) const {
    if (index == 0)
        return name_ ? name_ : tag_;
    if (index == 1 && name_)
        return tag_;
    return nullptr;
}

QLayoutItem* NameTagLayout::takeAt(int index) {
    QLayoutItem* item = itemAt(index);
    if (item == name_)
        name_ = nullptr;
    else if (item == tag_)
        tag_ = nullptr;
    // A tag left alone moves into the name's place, so the next item added becomes the tag. The
    // caller owns the item returned.
    if (!name_ && tag_)
        std::swap(name_, tag_);
    return item;
}

void NameTagLayout::setTagAlignment(Qt::Alignment alignment) {
    tagRight_ = alignment.testFlag(Qt::AlignRight);
    invalidate();
}

// An item counts as empty while its widget is hidden, which is how a hidden tag gives up its room.
bool NameTagLayout::hasTag() const {
    return tag_ && !tag_->isEmpty();
}

int NameTagLayout::nameHeight(int width) const {
    if (!name_ || name_->isEmpty())
        return 0;
    return name_->hasHeightForWidth() ? name_->heightForWidth(width) : name_->sizeHint().height();
}

// With width 300, spacing 6 and a tag of 80, the name has 214 left, enough for a nameRoom of 120.
// At width 200 only 114 are left: a name of 200 sends the tag below, while one of 90 still fits
// beside it.
bool NameTagLayout::tagBeside(int width) const {
    if (!hasTag())
        return true;
    const int nameWant = name_ ? name_->sizeHint().width() : 0;
    const int room = width - spacing_ - tag_->sizeHint().width();
    return room >= std::min(nameWant, nameRoom_);
}

NameTagLayout::Placement NameTagLayout::place(const QRect& rect) const {
    Placement at;
    const int width = rect.width();
    if (!hasTag()) {
        at.name = QRect(rect.topLeft(), QSize(width, nameHeight(width)));
        return at;
    }
    const QSize tag = tag_->sizeHint();
    if (tagBeside(width)) {
        const int room = width - spacing_ - tag.width();
        const int nameWant = name_ ? name_->sizeHint().width() : 0;
        // Aligned left, the name gets no more than its text needs, so the tag follows directly: a
        // name of 90 with spacing 6 puts the tag at 96.
        const int nameWidth = tagRight_ ? room : std::min(nameWant, room);
        const int nameTall = nameHeight(nameWidth);
        if (tagRight_) {
            // The row is as tall as the taller of the two, and each is centred in it.
            const int tall = std::max(nameTall, tag.height());
            at.name = QRect(QPoint(rect.left(), rect.top() + (tall - nameTall) / 2),
                            QSize(nameWidth, nameTall));
            at.tag = QRect(QPoint(rect.right() + 1 - tag.width(),
                                  rect.top() + (tall - tag.height()) / 2),
                           tag);
        } else {
            at.name = QRect(rect.topLeft(), QSize(nameWidth, nameTall));
            at.tag = QRect(QPoint(rect.left() + nameWidth + spacing_, rect.top()), tag);
        }
    } else {
        at.name = QRect(rect.topLeft(), QSize(width, nameHeight(width)));
        // QRect::right() is the last column inside, one less than left plus width, hence the 1
        // added before the tag's width is taken off.
        const int x = tagRight_ ? rect.right() + 1 - tag.width() : rect.left();
        // Below the name, the gap is half the spacing: a name 20 tall at the top ends at row 19,
        // so with spacing 6 the tag starts at 23.
        at.tag = QRect(QPoint(x, at.name.bottom() + 1 + spacing_ / 2), tag);
    }
    return at;
}

int NameTagLayout::heightForWidth(int width) const {
    const Placement at = place(QRect(0, 0, width, 0));
    // bottom() is the last row inside, so 1 more is the height. Without a tag its rectangle is
    // null and must not count.
    return std::max(at.name.bottom(), at.tag.isNull() ? 0 : at.tag.bottom()) + 1;
}

QSize NameTagLayout::sizeHint() const {
    int width = name_ && !name_->isEmpty() ? name_->sizeHint().width() : 0;
    if (hasTag())
        width += spacing_ + tag_->sizeHint().width();
    return {width, heightForWidth(width)};
}

// The tag can go under the name, so the narrowest row is the wider of the two rather than their
// sum. The height is the one needed at that width.
QSize NameTagLayout::minimumSize() const {
    int width = name_ && !name_->isEmpty() ? name_->minimumSize().width() : 0;
    if (hasTag())
        width = std::max(width, tag_->sizeHint().width());
    return {width, heightForWidth(width)};
}

void NameTagLayout::setGeometry(const QRect& rect) {
    // The base class records the rectangle that geometry() returns.
    QLayout::setGeometry(rect);
    const Placement at = place(rect);
    if (name_)
        name_->setGeometry(at.name);
    if (tag_)
        tag_->setGeometry(at.tag);
}

// ---- labels ---------------------------------------------------------------------------

QLabel* makeLabel(QWidget* parent, int pixelSize, bool bold, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setFont(ui::appFont(pixelSize, bold));
    if (color.isValid())
        setTextColor(label, color);
    return label;
}

void setTextColor(QWidget* label, const QColor& color) {
    // Starting from the label's present palette keeps its other colours, and an unchanged colour
    // skips the palette update.
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QString buttonLabel(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// ---- HoldButton --------------------------------------------------------------------

HoldButton::HoldButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    hold_.setSingleShot(true);
    connect(&hold_, &QTimer::timeout, this, [this] {
        // Set before the signal: a slot may run its own event loop, such as a dialog's, and a
        // release arriving there must already count as the end of a hold.
        held_ = true;
        Q_EMIT longPressed();
    });
}

void HoldButton::mousePressEvent(QMouseEvent* event) {
    // Each press starts afresh, even if the last hold never got its release. Only the left button
    // starts the timer.
    held_ = false;
    if (event->button() == Qt::LeftButton)
        hold_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    QPushButton::mousePressEvent(event);
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event) {
    // Stopped first, so a short tap cannot turn into a hold after the finger is up.
    hold_.stop();
    if (!held_) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    // The hold was the action: the release ends the press without a click.
    held_ = false;
    // The base handler must still run to raise the button. Blocking signals meanwhile holds back
    // released() as well as clicked(), and the earlier blocking state is then restored.
    const bool wasBlocked = blockSignals(true);
    QPushButton::mouseReleaseEvent(event);
    blockSignals(wasBlocked);
}

} // namespace talvorin::waiter
