/*
 * Builds an order card's widgets from prepared content in one of three shapes: a list card that
 * unfolds downwards, a folded grid tile, or an expanded grid tile with two panes. show() and
 * reshape() compare new input with what is stored and call build() on a difference; build() makes
 * a body from content_, form_ and expanded_ with the helpers for header, action bar, metadata and
 * lines. Those helpers read content_ and not order_, so content_ must be set first. Clicks end in
 * trigger(), which emits actionTriggered(); the card does not change its own expansion.
 */
#include "screens/cashier/order_card.h"

#include "generated/app_localizations.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "screens/cashier/cashier_texts.h"
#include "screens/cashier/order_action_bar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::cashier {

namespace P = ui::Palette;

namespace {

constexpr int kPadding = 12;

QToolButton* iconButton(ui::Icon::Kind icon, QRgb color, const QString& toolTip,
                        const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(ui::Icon::icon(icon, QColor(color)));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    return button;
}

// Picks the text colour of a metadata line. Only the reservation depends on the card: purple in
// the future style, orange otherwise. Contact and operator lines leave the switch and take the
// dark grey at the end.
QColor metaColor(MetaLine::Kind kind, bool futureStyle) {
    switch (kind) {
    case MetaLine::Kind::orderedAt:
    case MetaLine::Kind::metadata:
        return QColor(P::grey600);
    case MetaLine::Kind::lastDishReady:
        return QColor(P::green700);
    case MetaLine::Kind::platformId:
    case MetaLine::Kind::summary:
        return QColor(P::blue700);
    case MetaLine::Kind::language:
        return QColor(P::purple);
    case MetaLine::Kind::reservation:
        return futureStyle ? QColor(P::purple800) : QColor(P::orange800);
    case MetaLine::Kind::message:
        return QColor(P::red700);
    case MetaLine::Kind::contact:
    case MetaLine::Kind::operatorName:
        break;
    }
    return QColor(P::grey800);
}

/// A scroll area without a frame whose content keeps the area's width.
QScrollArea* scrolling(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

} // namespace

QColor cardToneColor(CardTone tone) {
    switch (tone) {
    case CardTone::future:
        return QColor(P::purple50);
    case CardTone::overdue:
        return QColor(P::red50);
    case CardTone::dueToday:
        return QColor(P::blue50);
    case CardTone::plain:
        break;
    }
    return QColor(P::white);
}

OrderCard::OrderCard(QWidget* parent)
    : TintedCard(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

// Returns true when the widgets were rebuilt, which OrderBoard counts. Content, form and expansion
// must all match for the old widgets to stay, and with them the scroll position inside the card.
bool OrderCard::show(const Order& order, const OrderCardContent& content, Form form,
                     bool expanded, const AppLocalizations& l10n) {
    // The order is stored before the comparison, because a field that does not show in the content
    // may have changed and order() should still give the latest data.
    order_ = order;
    // Without built_, a first content equal to the default values would pass for unchanged and
    // leave the card empty.
    if (built_ && content == content_ && form == form_ && expanded == expanded_)
        return false;
    content_ = content;
    form_ = form;
    expanded_ = expanded;
    setObjectName(QStringLiteral("cashier_order_card_") + content.orderId);
    setTint(cardToneColor(content.tone));
    build(l10n);
    return true;
}

// Changes form or expansion while keeping the content of the last show(). OrderBoard calls this
// when the stamp is unchanged and for a tapped list card, so the content need not be worked out
// again.
bool OrderCard::reshape(const Order& order, Form form, bool expanded,
                        const AppLocalizations& l10n) {
    order_ = order;
    if (built_ && form == form_ && expanded == expanded_)
        return false;
    form_ = form;
    expanded_ = expanded;
    build(l10n);
    return true;
}

// The order id comes from content_, so the signal names the order whose widgets are on screen.
// Only deleteLine passes a line id; the other callers here leave it out.
void OrderCard::trigger(CardAction action, const QString& lineId) {
    Q_EMIT actionTriggered(action, content_.orderId, lineId);
}

void OrderCard::build(const AppLocalizations& l10n) {
    built_ = true;
    ++builds_;
    actionBar_ = nullptr;
    if (body_)
        delete body_;
    auto* body = new QWidget(this);
    body_ = body;
    layout()->addWidget(body);
    // The expanded grid tile installs its own two-pane layout on the body. It must return before
    // the single column is created, since a widget can hold only one layout.
    if (form_ == Form::grid && expanded_) {
        buildGridExpanded(body, l10n);
        return;
    }
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kPadding, 8, kPadding, kPadding);
    column->setSpacing(8);
    if (form_ == Form::list)
        buildList(column, l10n);
    else
        buildGrid(column, l10n);
}

// Builds the top area with the edit and delete buttons and the title. The list asks for a wrapping
// title, as its height is free; the grid forms elide it because the tile height is fixed. The
// folded tile adds the line badge, the expanded one the folding link.
QWidget* OrderCard::header(QWidget* parent, bool elide, bool withBadge, bool withCollapse) {
    const QString& id = content_.orderId;
    auto* area = new TapArea(parent);
    area->setObjectName(QStringLiteral("cashier_card_header_") + id);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    column->addLayout(row);
    auto* edit = iconButton(ui::Icon::Edit, P::blueGrey, editOrderInfoText(),
                            QStringLiteral("cashier_edit_") + id, area);
    connect(edit, &QToolButton::clicked, this, [this] { trigger(CardAction::editInfo); });
    row->addWidget(edit);
    // A locked order gets no delete button at all, so deleteOrder cannot be triggered from its
    // header.
    if (!content_.locked) {
        auto* remove = iconButton(ui::Icon::Delete, P::red, QString(),
                                  QStringLiteral("cashier_delete_") + id, area);
        connect(remove, &QToolButton::clicked, this, [this] { trigger(CardAction::deleteOrder); });
        row->addWidget(remove);
    }
    row->addSpacing(4);
    QWidget* title = nullptr;
    if (elide) {
        auto* elided = new ElidedLabel(area);
        elided->set(content_.title, ui::appFont(16, true), QColor(P::grey900));
        title = elided;
    } else {
        QLabel* wrapped = makeText(content_.title, 16, QColor(P::grey900), area, true);
        wrapped->setWordWrap(true);
        title = wrapped;
    }
    title->setObjectName(QStringLiteral("cashier_card_title"));
    if (withCollapse) {
        // The folding link keeps its place on the narrow pane; the title
        // takes the line below.
        row->addStretch(1);
        auto* collapse = new QToolButton(area);
        collapse->setObjectName(QStringLiteral("cashier_collapse_") + id);
        collapse->setIcon(ui::Icon::icon(ui::Icon::ChevronLeft, QColor(P::blue700)));
        collapse->setText(collapseText());
        collapse->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        collapse->setAutoRaise(true);
        collapse->setCursor(Qt::PointingHandCursor);
        connect(collapse, &QToolButton::clicked, this,
                [this] { trigger(CardAction::toggleExpanded); });
        row->addWidget(collapse);
        column->addWidget(title);
    } else {
        row->addWidget(title, 1);
    }
    if (withBadge) {
        auto* badge = new ActionButton(area);
        badge->setObjectName(QStringLiteral("cashier_line_badge_") + id);
        badge->setPreferredHeight(24);
        badge->setPixelSize(12);
        badge->set(lineCountBadge(content_.lineCount), ui::Icon::UnfoldMore,
                   {QColor(P::blue), QColor(P::white), QColor()});
        // The badge borrows ActionButton for its look only; a tap there is meant for the tile,
        // which opens the card.
        badge->setTappable(false);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        badge->setFixedWidth(badge->sizeHint().width() + 4);
        row->addWidget(badge);
    }
    // A list card folds and unfolds through its header, while mousePressEvent() arms a tap only
    // for a folded grid tile, so one tap cannot toggle twice.
    if (form_ == Form::list)
        connect(area, &TapArea::tapped, this, [this] { trigger(CardAction::toggleExpanded); });
    else
        area->setTapsEnabled(false); // the tile itself takes the tap
    return area;
}

QWidget* OrderCard::metadataBlock(QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("cashier_card_metadata"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    // The lines keep the order of content_.meta; the kind decides only how each one looks. A
    // summary is bold, messages and metadata are italic, metadata is smaller at 11 instead of 13,
    // and a platform id gets an icon in front.
    for (const MetaLine& line : content_.meta) {
        const QColor color = metaColor(line.kind, content_.futureStyle);
        const bool bold = line.kind == MetaLine::Kind::summary;
        const bool italic =
            line.kind == MetaLine::Kind::message || line.kind == MetaLine::Kind::metadata;
        const int size = line.kind == MetaLine::Kind::metadata ? 11 : 13;
        QLabel* text = makeText(line.text, size, color, block, bold, italic);
        text->setWordWrap(true);
        if (line.kind == MetaLine::Kind::platformId) {
            auto* row = new QHBoxLayout;
            row->setSpacing(4);
            row->addWidget(makeIconLabel(ui::Icon::History, color, 16, block), 0, Qt::AlignTop);
            row->addWidget(text, 1);
            column->addLayout(row);
        } else {
            column->addWidget(text);
        }
    }
    // Takes up the spare height in a scroll area taller than the text, so the lines stay together
    // at the top.
    column->addStretch(1);
    return block;
}

// Lays out one line of the order as a column of name, price, options and status, with the state
// icon and an optional delete button at the right. The text column has the stretch, so icon and
// button keep their width while long names wrap.
QWidget* OrderCard::lineRow(const LineRow& row, QWidget* parent,
                            const AppLocalizations& l10n) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("cashier_line_") + row.lineId);
    auto* outer = new QHBoxLayout(widget);
    outer->setContentsMargins(0, 4, 0, 4);
    outer->setSpacing(6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    QLabel* name = makeText(row.name, 14, QColor(P::grey900), widget, true);
    name->setWordWrap(true);
    nameRow->addWidget(name, 1);
    if (row.takeaway) {
        auto* badge = new ActionButton(widget);
        badge->setPreferredHeight(20);
        badge->setPixelSize(11);
        badge->setObjectName(QStringLiteral("cashier_takeaway_badge_") + row.lineId);
        badge->set(l10n.takeaway(), std::nullopt, {QColor(P::orange), QColor(P::white), QColor()});
        badge->setTappable(false);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        badge->setFixedWidth(badge->sizeHint().width() + 4);
        nameRow->addWidget(badge, 0, Qt::AlignTop);
    }
    texts->addLayout(nameRow);

    auto* priceRow = new QHBoxLayout;
    priceRow->setSpacing(6);
    // The price text arrives finished in row.price; the kind only picks size, weight and colour.
    // Only discounted shows a second figure, the struck price, in front of the one that applies.
    switch (row.price.kind) {
    case PriceLine::Kind::buffetFree:
        priceRow->addWidget(makeText(row.price.text, 12, QColor(P::green700), widget, true));
        break;
    case PriceLine::Kind::adjustmentPlus:
        priceRow->addWidget(makeText(row.price.text, 13, QColor(P::teal), widget, true));
        break;
    case PriceLine::Kind::adjustmentMinus:
        priceRow->addWidget(makeText(row.price.text, 13, QColor(P::deepOrange), widget, true));
        break;
    case PriceLine::Kind::plain:
        priceRow->addWidget(makeText(row.price.text, 12, QColor(P::grey600), widget));
        break;
    case PriceLine::Kind::discounted: {
        QLabel* struck = makeText(row.price.struck, 12, QColor(P::grey), widget);
        QFont font = struck->font();
        font.setStrikeOut(true);
        struck->setFont(font);
        priceRow->addWidget(struck);
        priceRow->addWidget(makeText(row.price.text, 13, QColor(P::blue700), widget, true));
        break;
    }
    }
    priceRow->addStretch(1);
    texts->addLayout(priceRow);
    if (!row.options.isEmpty()) {
        QLabel* options = makeText(row.options, 12, QColor(P::grey600), widget);
        options->setWordWrap(true);
        texts->addWidget(options);
    }
    QLabel* status = makeText(row.status, 12,
                              row.finishedText ? QColor(P::green700) : QColor(P::grey600), widget);
    status->setWordWrap(true);
    texts->addWidget(status);
    outer->addLayout(texts, 1);

    outer->addWidget(makeIconLabel(row.done ? ui::Icon::CheckCircle : ui::Icon::Pending,
                                   row.done ? QColor(P::green) : QColor(P::orange), 20, widget),
                     0, Qt::AlignVCenter);
    if (row.deletable) {
        auto* remove = iconButton(ui::Icon::Delete, P::red, QString(),
                                  QStringLiteral("cashier_delete_line_") + row.lineId, widget);
        // row refers to an entry of content_, which the next rebuild through show() replaces, so
        // the click handler captures its own copy of the id.
        const QString lineId = row.lineId;
        connect(remove, &QToolButton::clicked, this,
                [this, lineId] { trigger(CardAction::deleteLine, lineId); });
        outer->addWidget(remove, 0, Qt::AlignVCenter);
    }
    return widget;
}

QWidget* OrderCard::editButtons(QWidget* parent, const AppLocalizations& l10n) {
    auto* widget = new QWidget(parent);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    auto* add = new ActionButton(widget);
    add->setObjectName(QStringLiteral("cashier_add_item_") + content_.orderId);
    add->setPreferredHeight(34);
    add->set(l10n.addItem(), ui::Icon::Add, {QColor(P::blue), QColor(P::white), QColor()});
    // The maximum widths, with a stretch at both ends of the row, keep the two buttons centred
    // near their natural size instead of filling the row.
    add->setMaximumWidth(add->sizeHint().width() + 16);
    connect(add, &ActionButton::clicked, this, [this] { trigger(CardAction::addItem); });
    auto* adjust = new ActionButton(widget);
    adjust->setObjectName(QStringLiteral("cashier_adjust_") + content_.orderId);
    adjust->setPreferredHeight(34);
    adjust->set(adjustmentButtonText(), ui::Icon::Tune,
                {QColor(P::purple), QColor(P::white), QColor()});
    adjust->setMaximumWidth(adjust->sizeHint().width() + 16);
    connect(adjust, &ActionButton::clicked, this, [this] { trigger(CardAction::adjustment); });
    row->addWidget(add);
    row->addWidget(adjust);
    row->addStretch(1);
    return widget;
}

// Makes the bar and forwards its four signals as card actions; the signals carry no order id, so
// trigger() adds it. The status action covers both payment and archiving, so the receiver must
// tell them apart from the order.
OrderActionBar* OrderCard::makeActionBar(QWidget* parent, bool compact,
                                         const AppLocalizations& l10n) {
    auto* bar = new OrderActionBar(parent);
    bar->set(content_.orderId, content_.status, l10n, compact);
    connect(bar, &OrderActionBar::quickPrintJapanese, this,
            [this] { trigger(CardAction::quickPrintJapanese); });
    connect(bar, &OrderActionBar::printReceipt, this,
            [this] { trigger(CardAction::printReceipt); });
    connect(bar, &OrderActionBar::printKitchen, this,
            [this] { trigger(CardAction::printKitchen); });
    connect(bar, &OrderActionBar::statusTapped, this, [this] { trigger(CardAction::status); });
    actionBar_ = bar;
    return bar;
}

// Header, bar and metadata show in both states; expansion only appends the lines and, for editable
// content, the edit buttons. There are no inner scroll areas, as the card grows with its content
// and the board scrolls.
void OrderCard::buildList(QVBoxLayout* column, const AppLocalizations& l10n) {
    QWidget* body = body_;
    column->addWidget(header(body, false, false, false));
    column->addWidget(makeActionBar(body, false, l10n));
    column->addWidget(metadataBlock(body));
    if (!expanded_)
        return;
    column->addWidget(makeDivider(body));
    for (const LineRow& row : content_.lines)
        column->addWidget(lineRow(row, body, l10n));
    if (content_.editable)
        column->addWidget(editButtons(body, l10n));
}

// BoardLayout fixes the tile's height, so the metadata sits in a scroll area that has the only
// stretch: it takes what header and bar leave and scrolls the rest.
void OrderCard::buildGrid(QVBoxLayout* column, const AppLocalizations& l10n) {
    QWidget* body = body_;
    column->addWidget(header(body, true, true, false));
    column->addWidget(makeActionBar(body, false, l10n));
    column->addWidget(scrolling(metadataBlock(body), body), 1);
}

// Puts the header, a compact bar and the metadata on the left and the lines on the right; each
// side scrolls by itself. In a tile 600 wide, 564 pixels remain after the padding and the gap, and
// the stretch of 5 to 6 gives about 256 and 308 if the minimum widths allow it.
void OrderCard::buildGridExpanded(QWidget* body, const AppLocalizations& l10n) {
    auto* panes = new QHBoxLayout(body);
    panes->setContentsMargins(kPadding, 8, kPadding, kPadding);
    panes->setSpacing(12);

    auto* left = new QWidget(body);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(8);
    leftColumn->addWidget(header(left, true, false, true));
    leftColumn->addWidget(makeActionBar(left, true, l10n));
    leftColumn->addWidget(scrolling(metadataBlock(left), left), 1);
    panes->addWidget(left, 5);

    auto* right = new QWidget(body);
    right->setObjectName(QStringLiteral("cashier_card_lines"));
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(makeIconLabel(ui::Icon::Menu, QColor(P::grey700), 18, right));
    head->addWidget(makeText(lineDetailsHeading(content_.lineCount), 14, QColor(P::grey800), right,
                             true));
    head->addStretch(1);
    head->addWidget(makeText(content_.totalText, 15, QColor(P::blue700), right, true));
    auto* close = iconButton(ui::Icon::Close, P::grey700, collapseText(),
                             QStringLiteral("cashier_close_lines_") + content_.orderId, right);
    connect(close, &QToolButton::clicked, this, [this] { trigger(CardAction::toggleExpanded); });
    head->addWidget(close);
    rightColumn->addLayout(head);
    rightColumn->addWidget(makeDivider(right));

    auto* lines = new QWidget(right);
    auto* linesColumn = new QVBoxLayout(lines);
    linesColumn->setContentsMargins(0, 0, 4, 0);
    linesColumn->setSpacing(0);
    for (int i = 0; i < content_.lines.size(); ++i) {
        // Dividers stand only between lines: three lines get two, and an empty list gets none.
        if (i > 0)
            linesColumn->addWidget(makeDivider(lines));
        linesColumn->addWidget(lineRow(content_.lines[i], lines, l10n));
    }
    linesColumn->addStretch(1);
    rightColumn->addWidget(scrolling(lines, right), 1);
    // The edit buttons sit outside the scroll area and so stay in view however many lines there
    // are.
    if (content_.editable)
        rightColumn->addWidget(editButtons(right, l10n));
    panes->addWidget(right, 6);
}

// Arms a tap only for the left button on a folded grid tile. Accepting the event keeps the press
// from going on to the widgets behind the card.
void OrderCard::mousePressEvent(QMouseEvent* event) {
    pressed_ = form_ == Form::grid && !expanded_ && event->button() == Qt::LeftButton;
    event->accept();
}

void OrderCard::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the position check lets the user cancel by dragging out.
    const bool tap = pressed_ && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
    // Cleared on each release, so one press gives at most one tap. The test below looks at form
    // and expansion again because a refresh may have reshaped the card since the press.
    pressed_ = false;
    event->accept();
    // A folded grid tile opens on a tap anywhere outside its buttons.
    if (tap && form_ == Form::grid && !expanded_)
        trigger(CardAction::toggleExpanded);
}

} // namespace talvorin::cashier
