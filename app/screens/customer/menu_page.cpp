/*
 * Shows a category's dishes as a scrolling grid of cards that are kept between refreshes, with a
 * panel of notes beneath. setCards matches models to cards by dish id, creating and dropping cards
 * as needed; it, setNotes and resizeEvent all lead to relayout, which places the cards and sizes
 * the content. cards_ finds a card by id, while orderCards_ and order_ hold the display sequence
 * and have to change together. Signals from a card leave the page with its dish id attached.
 */
#include "screens/customer/menu_page.h"

#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "screens/customer/menu_item_card.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {
constexpr int kMargin = 10;
constexpr int kGap = 10;
constexpr int kBottomSpace = 24;
constexpr int kNotesPadding = 14;
constexpr int kNotesIcon = 18;
constexpr int kNotesDivider = 17;
} // namespace

// ---- notes card ------------------------------------------------------------------------

CategoryNotesCard::CategoryNotesCard(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("category_notes_card"));
    // Plain text makes a note containing markup characters appear as typed, where QLabel would
    // otherwise guess at rich text.
    for (QLabel** label : {&category_, &global_}) {
        *label = new QLabel(this);
        (*label)->setWordWrap(true);
        (*label)->setTextFormat(Qt::PlainText);
        (*label)->setFont(ui::appFont(13));
        QPalette palette = (*label)->palette();
        palette.setColor(QPalette::WindowText, QColor(Palette::blueGrey50));
        (*label)->setPalette(palette);
    }
    category_->setObjectName(QStringLiteral("category_note"));
    global_->setObjectName(QStringLiteral("global_note"));
    hide();
}

void CategoryNotesCard::setNotes(const CategoryNotesTexts& notes) {
    // Whether the card itself is hidden, not whether it shows: a page that
    // is not the current one hides the card along with it.
    if (notes == notes_ && isHidden() == notes.isEmpty())
        return;
    notes_ = notes;
    category_->setText(notes.category);
    global_->setText(notes.global);
    category_->setVisible(!notes.category.isEmpty());
    global_->setVisible(!notes.global.isEmpty());
    setVisible(!notes.isEmpty());
    // Needed even at an unchanged size, when no resizeEvent comes: new text can wrap to another
    // height and move the second note.
    place();
    update();
}

// Has to add up the same paddings, icon column and divider as place(), or the notes would be cut
// off. At width 340 the text gets 340 - 28 - 18 - 8 = 286; two notes of one line each, no taller
// than the icon, need 28 + 18 + 17 + 18 = 81.
int CategoryNotesCard::heightForWidth(int width) const {
    if (notes_.isEmpty())
        return 0;
    const int textWidth = std::max(1, width - 2 * kNotesPadding - kNotesIcon - 8);
    int h = 2 * kNotesPadding;
    if (!notes_.category.isEmpty())
        h += std::max(kNotesIcon, category_->heightForWidth(textWidth));
    if (!notes_.category.isEmpty() && !notes_.global.isEmpty())
        h += kNotesDivider;
    if (!notes_.global.isEmpty())
        h += std::max(kNotesIcon, global_->heightForWidth(textWidth));
    return h;
}

void CategoryNotesCard::place() {
    const int textLeft = kNotesPadding + kNotesIcon + 8;
    const int textWidth = std::max(1, width() - textLeft - kNotesPadding);
    int y = kNotesPadding;
    if (!notes_.category.isEmpty()) {
        const int h = category_->heightForWidth(textWidth);
        category_->setGeometry(textLeft, y, textWidth, h);
        // A note shorter than its icon still takes the icon's height, so the next one starts clear
        // of it.
        y += std::max(kNotesIcon, h);
    }
    if (!notes_.category.isEmpty() && !notes_.global.isEmpty())
        y += kNotesDivider;
    if (!notes_.global.isEmpty())
        global_->setGeometry(textLeft, y, textWidth, global_->heightForWidth(textWidth));
}

void CategoryNotesCard::resizeEvent(QResizeEvent*) {
    place();
}

void CategoryNotesCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Palette::blueGrey900));
    p.drawRoundedRect(rect(), 12, 12);
    const QRectF icon(kNotesPadding, kNotesPadding, kNotesIcon, kNotesIcon);
    // The icons follow the labels' positions, so place() must have run before painting.
    // Subtracting the padding already in the rectangle puts the icon's top level with the label's.
    if (!notes_.category.isEmpty())
        ui::Icon::paint(p, icon.translated(0, category_->y() - kNotesPadding), ui::Icon::Info,
                        QColor(Palette::blue300));
    if (!notes_.category.isEmpty() && !notes_.global.isEmpty()) {
        const int y = category_->geometry().bottom() + kNotesDivider / 2;
        p.setPen(QPen(ui::translucent(Palette::white, 50), 1));
        p.drawLine(kNotesPadding, y, width() - kNotesPadding, y);
    }
    if (!notes_.global.isEmpty())
        ui::Icon::paint(p, icon.translated(0, global_->y() - kNotesPadding), ui::Icon::Announcement,
                        QColor(Palette::amber));
}

// ---- page ------------------------------------------------------------------------------

MenuPage::MenuPage(const QString& category, QWidget* parent)
    : QScrollArea(parent)
    , category_(category) {
    setObjectName(QStringLiteral("menu_page_") + category);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // relayout() sizes the content itself, since its height follows from the rows and notes; a
    // resizable widget would be stretched by the scroll area instead.
    setWidgetResizable(false);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("menu_page_content"));
    notes_ = new CategoryNotesCard(content_);
    // The scroll area takes ownership of content_, which was created without a parent, and with it
    // the notes and cards inside.
    setWidget(content_);
}

// The id is captured by value and stays right for the card's whole life, because setCards only
// gives a card models of the dish it was made for.
MenuItemCard* MenuPage::makeCard(const QString& dishId) {
    auto* card = new MenuItemCard(dishId, content_);
    connect(card, &MenuItemCard::tapped, this, [this, dishId] { Q_EMIT cardTapped(dishId); });
    connect(card, &MenuItemCard::addClicked, this, [this, dishId] { Q_EMIT addClicked(dishId); });
    connect(card, &MenuItemCard::editClicked, this, [this, dishId] { Q_EMIT editClicked(dishId); });
    connect(card, &MenuItemCard::soldOutActionClicked, this,
            [this, dishId] { Q_EMIT soldOutActionClicked(dishId); });
    return card;
}

void MenuPage::setCards(const QList<const MenuCardModel*>& models, bool editing) {
    // A dish at the place it held before is found there, without a lookup
    // by id; only the places that differ build the new order.
    bool sameOrder = models.size() == orderCards_.size();
    bool added = false;
    QList<MenuItemCard*> cards;
    for (qsizetype i = 0; i < models.size(); ++i) {
        const MenuCardModel& model = *models[i];
        MenuItemCard* card = cardAt(i);
        if (!card || (&card->model() != &model && card->model().id != model.id)) {
            if (sameOrder) {
                sameOrder = false;
                // Up to here each card was in its old place, so that stretch is copied once and
                // later cards are appended. Going from A B C D to A C B D, the copy is A; C and B
                // are then looked up by id, and D is again found in place.
                cards = orderCards_.first(std::min(i, orderCards_.size()));
                cards.reserve(models.size());
            }
            // A new id inserts a null entry, and the reference lets the new card be stored there
            // without a second lookup.
            MenuItemCard*& kept = cards_[model.id];
            if (!kept) {
                kept = makeCard(model.id);
                added = true;
            }
            card = kept;
        }
        // A card handed its own model has nothing to change.
        if (&card->model() != &model)
            card->apply(model);
        if (!sameOrder)
            cards.append(card);
    }
    // Changed contents alone need no layout: apply() has updated the cards, and their places
    // depend on order, width and mode.
    if (sameOrder && editing == editing_)
        return;
    if (!sameOrder) {
        // Every card in the new order is also in cards_, so with distinct ids a difference in size
        // means that some dishes have gone.
        if (cards.size() != cards_.size()) {
            QSet<const MenuItemCard*> kept;
            kept.reserve(cards.size());
            for (const MenuItemCard* card : std::as_const(cards))
                kept.insert(card);
            for (auto it = cards_.begin(); it != cards_.end();) {
                if (kept.contains(it.value())) {
                    ++it;
                    continue;
                }
                // deleteLater() only destroys the card once control is back in the event loop, so
                // hide() takes it off the page at once.
                it.value()->deleteLater();
                it.value()->hide();
                it = cards_.erase(it);
            }
        }
        QStringList ids;
        ids.reserve(cards.size());
        for (const MenuItemCard* card : std::as_const(cards))
            ids.append(card->model().id);
        orderCards_ = std::move(cards);
        if (!added && ids == order_ && editing == editing_)
            return;
        order_ = std::move(ids);
    }
    // Set before relayout(), which reads it for the card height: 175 in editing mode, else 135.
    editing_ = editing;
    relayout();
}

void MenuPage::setNotes(const CategoryNotesTexts& notes) {
    const bool wasShown = !notes_->notes().isEmpty();
    // A copy taken before the update, to compare with afterwards. Changed notes can alter the
    // panel's height and thereby the content's, hence the relayout.
    const CategoryNotesTexts before = notes_->notes();
    notes_->setNotes(notes);
    if (before != notes || wasShown != !notes.isEmpty())
        relayout();
}

void MenuPage::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (viewport()->width() != laidOutWidth_)
        relayout();
}

void MenuPage::relayout() {
    ++layoutCount_;
    // Columns and picture width follow the whole page, so a scroll bar coming or going does not
    // change the column count; the cards share the narrower viewport.
    const int pageWidth = width();
    const int width = viewport()->width();
    // Recorded before the content is resized below, since that can toggle the scroll bar and bring
    // resizeEvent back in here.
    laidOutWidth_ = width;
    columns_ = menuGridColumns(pageWidth);
    const int pictureWidth = int(menuPictureWidth(pageWidth, columns_));
    const int cardHeight = menuCardHeight(editing_);
    const double cardWidth = double(width - 2 * kMargin - (columns_ - 1) * kGap) / columns_;
    for (int i = 0; i < int(orderCards_.size()); ++i) {
        MenuItemCard* card = orderCards_[i];
        const int row = i / columns_;
        const int column = i % columns_;
        // Both edges are rounded from the exact position, so the error never builds up across a
        // row and gaps stay 10 wide. A viewport of 605 with 2 columns gives cards of 287.5, placed
        // at 10 with width 288 and at 308 with width 287.
        const int x = qRound(kMargin + column * (cardWidth + kGap));
        const int nextX = qRound(kMargin + (column + 1) * (cardWidth + kGap)) - kGap;
        const QRect place(x, kMargin + row * (cardHeight + kGap), nextX - x, cardHeight);
        // Keeps 100 pixels of the card for the text, even where that pushes the picture below its
        // usual minimum of 120: a card 180 wide gets 80.
        const int cardPicture = std::min(pictureWidth, std::max(0, nextX - x - 100));
        // Cards already in place are left alone. The hidden check catches new ones, as a child
        // added to a visible parent stays invisible until show().
        if (card->geometry() != place || card->gridPictureWidth() != cardPicture ||
            card->isHidden()) {
            ++cardPlacements_;
            card->setMetrics(cardPicture, cardHeight);
            card->setGeometry(place);
            card->show();
        }
    }
    // Rounds up for a part-filled last row: 5 dishes in 2 columns make 3 rows, so at height 135
    // the notes start at 10 + 3 * 145 = 445.
    const int rows = (int(order_.size()) + columns_ - 1) / columns_;
    int y = kMargin + rows * (cardHeight + kGap);
    if (!notes_->notes().isEmpty()) {
        const int notesWidth = width - 2 * kMargin;
        const int notesHeight = notes_->heightForWidth(notesWidth);
        notes_->setGeometry(kMargin, y, notesWidth, notesHeight);
        y += notesHeight + kGap;
    }
    content_->resize(width, y + kBottomSpace);
}

} // namespace talvorin
