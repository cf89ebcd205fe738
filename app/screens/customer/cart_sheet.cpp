/*
 * Shows the cart as a widget of two pages, one for a cart with entries and one for an empty cart,
 * and brings it in line with a Model whenever setModel runs. setModel fills the page in use and
 * matches row widgets to entries by key; layoutRows then puts them in model order and sizes the
 * list. Rows change no cart data: a press leaves as a CartSheet signal with the row's key, and the
 * new state comes back through the next setModel. The note differs, as its text lives in the
 * editor. A ScrollCue tracks the list's scroll bar by itself.
 */
#include "screens/customer/cart_sheet.h"

#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/customer/reservation_widgets.h"
#include "widgets/app_network_image.h"
#include "widgets/filled_button.h"
#include "widgets/marquee_text.h"
#include "widgets/text_chip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

const QColor kSheetText(Palette::blueGrey50);
const QColor kMuted(Palette::blueGrey200);
// The two price colours CartSheetRow::set chooses from when a price is not plain white: green for
// a buffet-free row, blue for a discounted one.
const QColor kFreeGreen(Palette::green300);
const QColor kDiscountBlue(Palette::blue300);

// Plain text is forced because a QLabel otherwise guesses the format, and a dish name or option
// that looks like markup would be rendered instead of shown as written.
QLabel* label(QWidget* parent, const QString& name, int pixelSize, bool bold, const QColor& color) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    ui::StyleRoles::setTextLook(l, color, ui::appFont(pixelSize, bold));
    return l;
}

// setModel passes over the labels on every cart change; comparing first leaves the unchanged ones
// untouched.
void setText(QLabel* l, const QString& text) {
    if (l->text() != text)
        l->setText(text);
}

// The line is the widget's own background: auto-fill paints the Window colour of the palette, so
// without that flag the colour set below would not appear.
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, ui::translucent(Palette::white, 40));
    line->setPalette(p);
    return line;
}

/// A dark box, with a burger when the picture cannot be shown.
class PictureBox : public QWidget {
public:
    // False gives the plain box shown while a picture loads, true the box with the burger for a
    // failed one.
    PictureBox(bool failed, QWidget* parent = nullptr)
        : QWidget(parent)
        , failed_(failed) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::blueGrey800));
        p.drawRoundedRect(rect(), 6, 6);
        if (failed_) {
            // Inset by 12 on each side, so a box of 50 by 50 leaves 26 by 26 for the burger.
            const QRectF icon = QRectF(rect()).adjusted(12, 12, -12, -12);
            ui::Icon::paint(p, icon, ui::Icon::FastFood, QColor(Palette::blueGrey300));
        }
    }

private:
    bool failed_;
};

/// A small square tool button with a painted icon.
QToolButton* iconButton(QWidget* parent, const QString& name, const QIcon& icon, int size = 34) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    // The icon keeps 6 pixels free on each side: a button of 36 gets an icon of 24, one of 30 an
    // icon of 18.
    b->setIconSize(QSize(size - 12, size - 12));
    b->setFixedSize(size, size);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    ui::StyleRoles::setLook(b, ui::Look::IconButtonOnDark);
    return b;
}

/// The sign that the cart list goes on below: a fade over the last visible
/// row and a round chevron button at its middle that scrolls on by a page.
/// Shown only while rows lie below the visible part; the fade takes no taps,
/// so the row under it stays usable.
class ScrollCue : public QWidget {
public:
    // The fade has to be tall enough for the knob and the gap of 2 below it: 44 - 36 - 2 leaves 6
    // pixels above the knob.
    static constexpr int kHeight = 44;
    static constexpr int kKnob = 36;

    // The cue is a child of the scroll area and not of the list, so it stays in place while the
    // rows move. It takes the viewport and the bar as they are now; an area given another viewport
    // or bar later would no longer be followed.
    explicit ScrollCue(QScrollArea* area)
        : QWidget(area)
        , viewport_(area->viewport())
        , bar_(area->verticalScrollBar()) {
        setObjectName(QStringLiteral("cart_sheet_scroll_cue"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A sibling of the cue, not its child: the mouse transparency set above covers children
        // too, and the button would then get no clicks.
        knob_ = iconButton(area, QStringLiteral("cart_sheet_scroll_more"),
                           ui::Icon::icon(ui::Icon::ChevronDown, QColor(Palette::white)), kKnob);
        QScrollBar* bar = area->verticalScrollBar();
        // QScrollBar clamps the value to its range, so the last step may be shorter: at 500 with a
        // page of 300 and a maximum of 650, it stops at 650.
        connect(knob_, &QToolButton::clicked, this,
                [bar] { bar->setValue(bar->value() + bar->pageStep()); });
        connect(bar, &QScrollBar::valueChanged, this, [this] { follow(); });
        // The range changes when rows come or go or the list height is set, which can happen
        // without any scrolling. The event filter below adds viewport resizes, including those
        // that leave the range as it was.
        connect(bar, &QScrollBar::rangeChanged, this, [this] { follow(); });
        viewport_->installEventFilter(this);
        hide();
        knob_->hide();
    }

    /// Placed over the foot of the viewport; shown while rows lie below.
    /// The viewport and the bar go before the cue when the list is deleted.
    void follow() {
        if (!viewport_ || !bar_)
            return;
        const QRect view = viewport_->geometry();
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. For a viewport at y
        // 0 with height 300, bottom() is 299, the cue starts at 256 and the knob at 262.
        setGeometry(view.x(), view.bottom() + 1 - kHeight, view.width(), kHeight);
        knob_->move(view.x() + (view.width() - kKnob) / 2, view.bottom() + 1 - kKnob - 2);
        // A list that fits has value and maximum both 0, so the cue stays hidden; it also goes
        // once the end is reached.
        const bool more = bar_->value() < bar_->maximum();
        setVisible(more);
        knob_->setVisible(more);
        // The cue is raised above the viewport first and the knob after it; the other way round
        // the fade would be painted over the button.
        raise();
        knob_->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Compared by address only: the viewport may be on its way out.
        if (event->type() == QEvent::Resize && watched == viewport_.data())
            follow();
        // The event is only watched: the base class returns false, so the viewport still handles
        // its resize.
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, ui::translucent(Palette::nightSurface, 0));
        // Full colour is reached at three quarters of the height, 33 of 44 pixels, so the lowest
        // part hides the row completely.
        fade.setColorAt(0.75, QColor(Palette::nightSurface));
        p.fillRect(rect(), fade);
        // The round ground of the chevron button, which lies over this.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::translucent(Palette::white, 46));
        // Uses the same offsets as the knob in follow(): 6 pixels below the top of the cue, and
        // centred across. A change to one must be made in the other, or the circle and the chevron
        // drift apart.
        p.drawEllipse(QRectF((width() - kKnob) / 2.0, kHeight - kKnob - 2, kKnob, kKnob));
    }

private:
    QPointer<QWidget> viewport_;
    QPointer<QScrollBar> bar_;
    QToolButton* knob_ = nullptr;
};

} // namespace

/// One row of the cart sheet.
class CartSheetRow : public QWidget {
public:
    // Lays out the fixed parts of the row, most of them still without content; set() has to follow
    // before the row is shown. The sheet is passed besides the parent because the buttons emit the
    // sheet's signals, while the parent is the list inside the scroll area.
    CartSheetRow(CartSheet* sheet, const CartSheet::Row& row, QWidget* parent)
        : QWidget(parent)
        , key_(row.key) {
        setObjectName(QStringLiteral("cart_row_") + row.key);
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(4, 10, 4, 10);
        outer->setSpacing(12);

        // An empty holder of fixed size, so set() can swap the image inside it without moving the
        // rest of the row.
        picture_ = new QWidget(this);
        picture_->setFixedSize(50, 50);
        outer->addWidget(picture_, 0, Qt::AlignTop);

        auto* right = new QVBoxLayout;
        right->setSpacing(4);
        outer->addLayout(right, 1);

        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(6);
        name_ = new MarqueeText(row.name, ui::appFont(15, true), QColor(Palette::white), 6000, 2000,
                                this);
        name_->setObjectName(QStringLiteral("cart_row_name"));
        titleRow->addWidget(name_, 1);
        delete_ = iconButton(this, QStringLiteral("cart_row_delete"),
                             ui::Icon::icon(ui::Icon::Delete, QColor(Palette::red)), 30);
        titleRow->addWidget(delete_);
        right->addLayout(titleRow);

        options_ = label(this, QStringLiteral("cart_row_options"), 13, false, kMuted);
        options_->setWordWrap(true);
        right->addWidget(options_);

        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(8);
        auto* priceColumn = new QVBoxLayout;
        priceColumn->setSpacing(4);
        auto* priceRow = new QHBoxLayout;
        priceRow->setSpacing(8);
        strike_ = label(this, QStringLiteral("cart_row_strike"), 13, false, kMuted);
        // Starts from the font label() has just applied, so size and weight stay and the
        // strike-out is all that is added.
        QFont struck = strike_->font();
        struck.setStrikeOut(true);
        ui::StyleRoles::setTextLook(strike_, kMuted, struck);
        price_ = label(this, QStringLiteral("cart_row_price"), 16, true, QColor(Palette::white));
        priceRow->addWidget(strike_);
        priceRow->addWidget(price_);
        priceRow->addStretch(1);
        priceColumn->addLayout(priceRow);
        unit_ = label(this, QStringLiteral("cart_row_unit"), 12, false, kMuted);
        priceColumn->addWidget(unit_);
        takeaway_ = new TextChip(this);
        takeaway_->setObjectName(QStringLiteral("cart_row_takeaway"));
        auto* chipRow = new QHBoxLayout;
        chipRow->addWidget(takeaway_);
        chipRow->addStretch(1);
        priceColumn->addLayout(chipRow);
        bottom->addLayout(priceColumn, 1);

        auto* stepper = new QFrame(this);
        stepper->setObjectName(QStringLiteral("cart_row_stepper"));
        ui::StyleRoles::setLook(stepper, ui::Look::OutlineOnDark);
        auto* steps = new QHBoxLayout(stepper);
        steps->setContentsMargins(2, 2, 2, 2);
        steps->setSpacing(2);
        minus_ = iconButton(stepper, QStringLiteral("cart_row_minus"), QIcon(), 36);
        count_ = label(stepper, QStringLiteral("cart_row_count"), 16, true, QColor(Palette::white));
        count_->setAlignment(Qt::AlignCenter);
        count_->setMinimumWidth(30);
        plus_ = iconButton(stepper, QStringLiteral("cart_row_plus"),
                           ui::Icon::icon(ui::Icon::Add, QColor(Palette::blue)), 36);
        steps->addWidget(minus_);
        steps->addWidget(count_);
        steps->addWidget(plus_);
        bottom->addWidget(stepper, 0, Qt::AlignBottom);
        right->addLayout(bottom);

        // The key is read when the button is pressed: the row keeps its key.
        connect(delete_, &QToolButton::clicked, sheet,
                [sheet, this] { Q_EMIT sheet->removeRowClicked(key_); });
        connect(minus_, &QToolButton::clicked, sheet,
                [sheet, this] { Q_EMIT sheet->removeOneClicked(key_); });
        connect(plus_, &QToolButton::clicked, sheet,
                [sheet, this] { Q_EMIT sheet->addOneClicked(key_); });
        // The same chip widget also serves as a mere tag, so it can be clicked in every state;
        // chipActive_, kept by set(), decides whether the click counts.
        connect(takeaway_, &QAbstractButton::clicked, sheet, [sheet, this] {
            if (chipActive_)
                Q_EMIT sheet->takeawayClicked(key_);
        });
    }

    // Brings each part of the row up to date and may run any number of times. The key is not
    // touched, so the row passed in must be the one this widget was made for.
    void set(const CartSheet::Row& row, const CartSheet::Model& model) {
        // An unchanged URL keeps the picture already there, so a changed count does not load it
        // again. The null check covers the first call, when a row without a URL would equal the
        // fresh url_ and get no picture at all. The fallback URL is read only when the image is
        // made.
        if (!image_ || row.imageUrl != url_) {
            url_ = row.imageUrl;
            delete image_.data();
            AppNetworkImage::Config config;
            config.imageUrl = row.imageUrl;
            config.fallbackUrl = row.fallbackUrl;
            // Twice the 50 pixel edge of the holder.
            config.decodeWidth = 100;
            config.decodeHeight = 100;
            config.placeholderBuilder = [](const QString&) { return new PictureBox(false); };
            config.errorBuilder = [](const QString&, const QString&) {
                return new PictureBox(true);
            };
            image_ = new AppNetworkImage(std::move(config), picture_);
            image_->setObjectName(QStringLiteral("cart_row_picture"));
            image_->setGeometry(picture_->rect());
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly, which is the case whenever the URL changes on a visible row.
            image_->show();
        }
        if (name_->text() != row.name)
            name_->setText(row.name);
        delete_->setToolTip(model.deleteTooltip);
        setText(options_, row.options);
        options_->setVisible(!row.options.isEmpty());

        setText(strike_, row.strikePrice);
        strike_->setVisible(!row.strikePrice.isEmpty());
        setText(price_, row.price);
        // Buffet-free is tested first and wins over discounted. It gets green at size 14 in
        // regular weight, while a discounted or normal price stays bold at 16.
        ui::StyleRoles::setTextLook(price_,
                                    row.buffetFree   ? kFreeGreen
                                    : row.discounted ? kDiscountBlue
                                                     : QColor(Palette::white),
                                    ui::appFont(row.buffetFree ? 14 : 16, !row.buffetFree));
        setText(unit_, row.unitPrice);
        unit_->setVisible(!row.unitPrice.isEmpty());

        // A fresh style on each call, so the bold switched off for ChipOff does not linger when
        // the row moves to another state.
        TextChip::Style style;
        style.pixelSize = 14;
        style.height = 32;
        style.radius = 16;
        QString text = model.takeawayText;
        switch (row.takeaway) {
        case CartSheet::Takeaway::TakeawayTag:
            style.background = QColor(Palette::blue800);
            style.foreground = QColor(Palette::white);
            style.icon = ui::Icon::Tag;
            break;
        case CartSheet::Takeaway::DineInOnlyTag:
        // A disabled chip looks exactly like the dine-in tag and carries the same text in place of
        // the takeaway text.
        case CartSheet::Takeaway::ChipDisabled:
            style.background = ui::translucent(Palette::red700, 0x59);
            style.foreground = QColor(Palette::redAccent100);
            style.icon = ui::Icon::Block;
            text = model.dineInOnlyText;
            break;
        // The takeaway choice reads as a check box: ticked, or an empty box.
        case CartSheet::Takeaway::ChipOn:
            style.background = ui::translucent(Palette::orange, 0x40);
            style.foreground = QColor(Palette::orange);
            style.icon = ui::Icon::CheckBoxTicked;
            break;
        case CartSheet::Takeaway::ChipOff:
            style.background = ui::translucent(Palette::white, 26);
            style.foreground = QColor(Palette::white);
            style.icon = ui::Icon::CheckBoxBlank;
            style.bold = false;
            break;
        }
        // Must agree with the switch above: a new state that can be toggled has to be listed here
        // too, or its clicks are ignored and the cursor stays an arrow.
        chipActive_ = row.takeaway == CartSheet::Takeaway::ChipOn ||
                      row.takeaway == CartSheet::Takeaway::ChipOff;
        takeaway_->set(text, style);
        takeaway_->setCursor(chipActive_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        takeaway_->setProperty("ticked", row.takeaway == CartSheet::Takeaway::ChipOn);

        // At a count of 1 the minus button shows a bin, but just the icon differs: a press still
        // emits removeOneClicked, not removeRowClicked.
        minus_->setIcon(row.count <= 1 ? ui::Icon::icon(ui::Icon::Delete, QColor(Palette::red))
                                       : ui::Icon::icon(ui::Icon::Remove, QColor(Palette::white)));
        setText(count_, QString::number(row.count));
    }

private:
    QString key_;
    QString url_;
    bool chipActive_ = false;
    QWidget* picture_ = nullptr;
    // Null until the first set(), and null again by itself once the image is deleted.
    QPointer<AppNetworkImage> image_;
    MarqueeText* name_ = nullptr;
    QToolButton* delete_ = nullptr;
    QLabel* options_ = nullptr;
    QLabel* strike_ = nullptr;
    QLabel* price_ = nullptr;
    QLabel* unit_ = nullptr;
    TextChip* takeaway_ = nullptr;
    QToolButton* minus_ = nullptr;
    QLabel* count_ = nullptr;
    QToolButton* plus_ = nullptr;
};

CartSheet::CartSheet(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cart_sheet_content"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    outer->addWidget(pages_);

    // ---- a cart with entries ----
    auto* filled = new QWidget(pages_);
    auto* column = new QVBoxLayout(filled);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);
    title_ = label(filled, QStringLiteral("cart_sheet_title"), 20, true, QColor(Palette::white));
    column->addWidget(title_);
    column->addWidget(divider(filled));

    scroll_ = new QScrollArea(filled);
    scroll_->setObjectName(QStringLiteral("cart_sheet_rows"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget;
    list_->setAutoFillBackground(false);
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(0, 0, 6, 0);
    listColumn_->setSpacing(0);
    scroll_->setWidget(list_);
    scroll_->viewport()->setAutoFillBackground(false);
    // Owned by the scroll area through its parent, and it connects itself to the scroll bar, so no
    // pointer is kept.
    new ScrollCue(scroll_);
    column->addWidget(scroll_);
    column->addWidget(divider(filled));

    total_ = label(filled, QStringLiteral("cart_sheet_total"), 20, true, QColor(Palette::white));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(total_);

    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(6);
    auto* noteIcon = new QLabel(filled);
    noteIcon->setPixmap(ui::Icon::icon(ui::Icon::Edit, kMuted).pixmap(18, 18));
    noteRow->addWidget(noteIcon);
    noteLabel_ = label(filled, QStringLiteral("cart_sheet_note_label"), 13, false, kMuted);
    noteRow->addWidget(noteLabel_, 1);
    column->addLayout(noteRow);
    note_ = new QPlainTextEdit(filled);
    note_->setObjectName(QStringLiteral("cart_sheet_note"));
    note_->setTabChangesFocus(true);
    note_->setFont(ui::appFont(15));
    {
        // Measured from the font set just above, so the font has to come first. With a line
        // spacing of 20 the field is 62 pixels high.
        const int line = QFontMetrics(note_->font()).lineSpacing();
        note_->setFixedHeight(2 * line + 22); // two lines, then it scrolls
    }
    ui::StyleRoles::setLook(note_, ui::Look::FieldOnDark);
    // textChanged also fires when the text is set from code, so setNote() with a new text emits
    // noteEdited just as typing does.
    connect(note_, &QPlainTextEdit::textChanged, this,
            [this] { Q_EMIT noteEdited(note_->toPlainText()); });
    column->addWidget(note_);

    confirm_ = new FilledButton(filled);
    confirm_->setObjectName(QStringLiteral("cart_sheet_confirm"));
    confirm_->setFixedHeight(52);
    connect(confirm_, &QAbstractButton::clicked, this, &CartSheet::confirmClicked);
    column->addWidget(confirm_);
    // Added first and therefore page 0, with the empty cart as page 1; setModel selects the pages
    // by these numbers.
    pages_->addWidget(filled);

    // ---- an empty cart ----
    auto* empty = new QWidget(pages_);
    empty->setObjectName(QStringLiteral("cart_sheet_empty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(20, 36, 20, 28);
    emptyColumn->setSpacing(16);
    auto* cartIcon = new QLabel(empty);
    cartIcon->setPixmap(ui::Icon::icon(ui::Icon::Cart, kMuted).pixmap(80, 80));
    cartIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(cartIcon);
    emptyText_ = label(empty, QStringLiteral("cart_sheet_empty_text"), 18, true, kSheetText);
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText_);
    close_ = new FilledButton(empty);
    close_->setObjectName(QStringLiteral("cart_sheet_close"));
    close_->setFixedHeight(48);
    connect(close_, &QAbstractButton::clicked, this, &CartSheet::closeClicked);
    emptyColumn->addWidget(close_);
    pages_->addWidget(empty);
}

// The rows need no deletion here: rows_ holds plain pointers, and the widgets are children of the
// list, which Qt deletes with the sheet.
CartSheet::~CartSheet() = default;

QString CartSheet::note() const {
    return note_->toPlainText();
}

void CartSheet::setNote(const QString& note) {
    // An equal text is left alone because setPlainText moves the cursor to the start and clears
    // the undo history. The check also ends the loop when a receiver of noteEdited hands the same
    // text straight back.
    if (note_->toPlainText() != note)
        note_->setPlainText(note);
}

void CartSheet::setListMaximumHeight(int height) {
    // Never below 80, so a request for 30 gives 80. The new limit takes effect at once, as
    // layoutRows applies it to the rows already listed.
    listMaximum_ = std::max(80, height);
    layoutRows();
}

// The model is stored before anything else because layoutRows reads its row order from model_,
// also later, when setListMaximumHeight calls it without a new model. Only the texts of the page
// being shown are written; the other page gets its texts when it is next in use.
void CartSheet::setModel(const Model& model) {
    model_ = model;
    const bool empty = model.rows.isEmpty();
    pages_->setCurrentIndex(empty ? 1 : 0);
    if (empty) {
        setText(emptyText_, model.cartEmpty);
        close_->set(model.close, ui::Icon::Check, QColor(Palette::blue800), QColor(Palette::white),
                    16, true);
    } else {
        setText(title_, model.title);
        setText(total_, model.total);
        setText(noteLabel_, model.noteLabel);
        if (note_->placeholderText() != model.noteHint)
            note_->setPlaceholderText(model.noteHint);
        confirm_->set(model.confirm, ui::Icon::Check, QColor(Palette::green700),
                      QColor(Palette::white), 17, true);
    }

    // Rows of keys that are gone go; the others are kept and brought up to date.
    QSet<QString> keys;
    for (const Row& row : model.rows)
        keys.insert(row.key);
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (!keys.contains(it.key())) {
            // The call may come from a click on this very row, whose button is then still busy
            // emitting; deleting it at once would destroy the sender under its own signal. Since
            // deleteLater waits for the event loop, the row is hidden right away.
            it.value()->deleteLater();
            it.value()->hide();
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Row& row : model.rows) {
        // A reference into the map: an unknown key is inserted with a null pointer, and the
        // assignment below fills that entry. Keys must be unique within a model, because two rows
        // with the same key would share one widget and the later one would set its content.
        CartSheetRow*& widget = rows_[row.key];
        if (!widget)
            widget = new CartSheetRow(this, row, list_);
        widget->set(row, model);
    }
    layoutRows();
}

// Takes the whole column apart and puts it together again, so the order follows the model even
// when entries moved. Row widgets survive this with their loaded pictures; dividers are made anew
// each time.
void CartSheet::layoutRows() {
    while (QLayoutItem* item = listColumn_->takeAt(0)) {
        if (QWidget* w = item->widget(); w && w->objectName() == QLatin1String("cart_row_divider"))
            w->deleteLater();
        // Deletes the layout's item, not the widget it holds. Rows removed by setModel are still
        // in the column at this point and exist until the event loop runs, so reading
        // item->widget() above is valid for them.
        delete item;
    }
    for (int i = 0; i < int(model_.rows.size()); ++i) {
        CartSheetRow* row = rows_.value(model_.rows[i].key);
        if (!row)
            continue;
        // A divider goes before every row but the first, so three rows get two.
        if (i > 0) {
            QFrame* line = divider(list_);
            line->setObjectName(QStringLiteral("cart_row_divider"));
            listColumn_->addWidget(line);
        }
        listColumn_->addWidget(row);
        // A new widget counts as hidden until shown, and a layout leaves hidden widgets out of its
        // size hint; the height measured below would miss the row.
        row->show();
    }
    // Takes up any spare height, so the rows stay together at the top.
    listColumn_->addStretch(1);
    list_->adjustSize();
    const int wanted = list_->sizeHint().height();
    // The list is as high as its rows up to the limit: with a limit of 400, rows of 240 give 240
    // and rows of 900 give 400 and scroll. The sheet's own size is adjusted afterwards, as it
    // depends on this height.
    scroll_->setFixedHeight(std::min(wanted, listMaximum_));
    adjustSize();
}

} // namespace talvorin
