/*
 * Builds two kinds of list row: a cart row with a count stepper and a takeaway box, and an order
 * line row with a served toggle and an action button. Each constructor creates the child widgets
 * once, and set() then fills them from a view, so one row can be refreshed or given another entry.
 * Both rows keep the latest view in view_, and the click handlers read it at the time of the
 * click. A click changes no order data here; it only emits a signal with the group, or with the
 * line id and the wanted status.
 */
#include "screens/waiter/server_panel_rows.h"

#include "models/money.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "screens/waiter/server_widgets.h"
#include "widgets/filled_button.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::waiter {

namespace P = ui::Palette;

namespace {

// The button belongs to `parent`. The rows pass an empty object name, because the real one depends
// on the view and is given in set().
QToolButton* iconButton(QWidget* parent, ui::Icon::Kind kind, const QColor& color,
                        const QString& objectName) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(ui::Icon::icon(kind, color));
    button->setIconSize({20, 20});
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Remembers the icon last set as "kind/colour" in a dynamic property of the button and builds a
// new one only when that text differs. The property is unset at first, so the first call sets the
// icon. The colour's name leaves out its alpha, so a change of alpha alone does not count. Calls
// for the same button must use the same property name.
void setIconIfChanged(QToolButton* button, ui::Icon::Kind kind, const QColor& color,
                      const char* property) {
    const QString key = QString::number(int(kind)) + QLatin1Char('/') + color.name();
    if (button->property(property).toString() == key)
        return;
    button->setProperty(property, key);
    button->setIcon(ui::Icon::icon(kind, color));
}

} // namespace

// Expired and cancelled orders share the red after the switch. Without a default label, compilers
// can warn when a new status has no case.
QColor statusColor(OrderStatus status) {
    switch (status) {
    case OrderStatus::pending:
        return QColor(P::grey);
    case OrderStatus::preparing:
        return QColor(P::orange);
    case OrderStatus::ready:
        return QColor(P::blue);
    case OrderStatus::completed:
        return QColor(P::teal);
    case OrderStatus::expired:
    case OrderStatus::cancelled:
        break;
    }
    return QColor(P::red);
}

// ---- ServerCartRow -------------------------------------------------------------------

ServerCartRow::ServerCartRow(QWidget* parent)
    : QWidget(parent) {
    // The text column takes the spare width and the stepper keeps its own. Texts and object names
    // stay empty until the first set().
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(8);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    name_ = makeLabel(this, 15, true, QColor(P::grey900));
    name_->setWordWrap(true);
    delete_ = iconButton(this, ui::Icon::Delete, QColor(P::grey), QString());
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(delete_, 0, Qt::AlignTop);
    column->addLayout(nameRow);

    options_ = makeLabel(this, 12, false, QColor(P::grey600));
    options_->setWordWrap(true);
    column->addWidget(options_);

    auto* priceRow = new QHBoxLayout;
    priceRow->setSpacing(6);
    basePrice_ = makeLabel(this, 13, false, QColor(P::grey));
    // A widget's font is changed through a copy that is set back. The strike-out is fixed here for
    // good; set() only shows or hides this label.
    QFont struck = basePrice_->font();
    struck.setStrikeOut(true);
    basePrice_->setFont(struck);
    price_ = makeLabel(this, 15, true, QColor(P::grey900));
    perPortion_ = makeLabel(this, 12, false, QColor(P::grey));
    priceRow->addWidget(basePrice_);
    priceRow->addWidget(price_);
    priceRow->addWidget(perPortion_);
    priceRow->addStretch(1);
    column->addLayout(priceRow);

    takeaway_ = new QCheckBox(this);
    takeaway_->setFont(ui::appFont(13));
    column->addWidget(takeaway_, 0, Qt::AlignLeft);
    row->addLayout(column, 1);

    auto* stepper = new QHBoxLayout;
    stepper->setSpacing(0);
    minus_ = iconButton(this, ui::Icon::Remove, QColor(P::grey800), QString());
    count_ = makeLabel(this, 16, true, QColor(P::grey900));
    count_->setAlignment(Qt::AlignCenter);
    // Keeps the plus and minus buttons in place while the number changes, as long as it fits in 26
    // pixels.
    count_->setMinimumWidth(26);
    plus_ = iconButton(this, ui::Icon::Add, QColor(P::blue), QString());
    stepper->addWidget(minus_);
    stepper->addWidget(count_);
    stepper->addWidget(plus_);
    row->addLayout(stepper);

    // The handlers capture the row rather than a group, so after a set() the same connections send
    // the new group.
    connect(delete_, &QToolButton::clicked, this, [this] { Q_EMIT removeAll(view_.group); });
    connect(minus_, &QToolButton::clicked, this, [this] { Q_EMIT removeOne(view_.group); });
    connect(plus_, &QToolButton::clicked, this, [this] { Q_EMIT addOne(view_.group); });
    // Uses clicked, which setChecked() does not emit, so neither the reset below nor a refresh
    // through set() asks for another flip.
    connect(takeaway_, &QCheckBox::clicked, this, [this] {
        // The box shows the group's flag; the model flips every portion.
        takeaway_->setChecked(view_.group.first.isTakeaway);
        Q_EMIT flipTakeaway(view_.group);
    });
}

void ServerCartRow::set(const CartRowView& view) {
    // Compared before view_ is overwritten, since afterwards both keys would be equal and the
    // children would keep the names of the previous entry.
    const bool renamed = view.key != view_.key;
    view_ = view;
    if (renamed) {
        delete_->setObjectName(QStringLiteral("server_cart_delete_") + view.key);
        minus_->setObjectName(QStringLiteral("server_cart_minus_") + view.key);
        count_->setObjectName(QStringLiteral("server_cart_count_") + view.key);
        plus_->setObjectName(QStringLiteral("server_cart_plus_") + view.key);
        takeaway_->setObjectName(QStringLiteral("server_cart_takeaway_") + view.key);
        price_->setObjectName(QStringLiteral("server_cart_price_") + view.key);
    }
    const int count = view.group.count();
    setTextIfChanged(name_, view.name);
    delete_->setToolTip(view.deleteTooltip);
    options_->setVisible(!view.options.isEmpty());
    setTextIfChanged(options_, view.options);

    basePrice_->setVisible(view.discounted);
    // Both amounts are for the whole group: three portions at 500 show ¥1500 here in the price
    // label, and the per-portion label gives the 500.
    setTextIfChanged(basePrice_, money::yen(view.group.baseUnitPrice * count));
    setTextIfChanged(price_, money::yen(view.group.unitPrice * count));
    setTextColor(price_, QColor(view.discounted ? P::blue : P::grey900));
    // For a single portion the unit price equals the amount beside it, so it is hidden.
    perPortion_->setVisible(count > 1);
    setTextIfChanged(perPortion_, QStringLiteral("(") + money::yen(view.group.unitPrice) +
                                      QStringLiteral("/份)"));

    takeaway_->setVisible(view.takeawayToggle);
    takeaway_->setText(buttonLabel(view.takeawayText));
    // Follows the group's first portion, the same flag the click handler puts back.
    takeaway_->setChecked(view.group.first.isTakeaway);
    QPalette palette = takeaway_->palette();
    palette.setColor(QPalette::WindowText,
                     QColor(view.group.first.isTakeaway ? P::orange800 : P::grey800));
    takeaway_->setPalette(palette);

    // At one portion the button shows a red delete sign, as the next tap takes the last one. It
    // still emits removeOne, not removeAll. Going back to two or more restores the grey minus.
    setIconIfChanged(minus_, count == 1 ? ui::Icon::Delete : ui::Icon::Remove,
                     QColor(count == 1 ? P::red : P::grey800), "iconKey");
    setTextIfChanged(count_, QString::number(count));
    // Only the controls are switched off for a view that cannot be edited; the labels keep their
    // normal look. The casts give the list one common pointer type.
    for (QWidget* control : {static_cast<QWidget*>(delete_), static_cast<QWidget*>(minus_),
                             static_cast<QWidget*>(plus_), static_cast<QWidget*>(takeaway_)})
        control->setEnabled(view.editable);
}

// ---- ServerLineRow -----------------------------------------------------------------

ServerLineRow::ServerLineRow(QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(8);

    // This icon is both a state display and a toggle, and is larger than the helper's 20 pixels.
    leading_ = iconButton(this, ui::Icon::RadioUnchecked, QColor(P::grey), QString());
    leading_->setIconSize({26, 26});
    row->addWidget(leading_, 0, Qt::AlignTop);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    // The tag follows the name, or goes under it on a narrow screen.
    auto* nameRow = new NameTagLayout(6);
    name_ = makeLabel(this, 15, true, QColor(P::grey900));
    name_->setWordWrap(true);
    tag_ = new Pill(this);
    nameRow->addWidget(name_);
    nameRow->addWidget(tag_);
    middle->addLayout(nameRow);
    options_ = makeLabel(this, 12, false, QColor(P::grey600));
    QFont italic = options_->font();
    italic.setItalic(true);
    options_->setFont(italic);
    options_->setWordWrap(true);
    middle->addWidget(options_);
    auto* detail = new QHBoxLayout;
    detail->setSpacing(6);
    price_ = makeLabel(this, 12, false, QColor(P::grey600));
    badge_ = new Pill(this);
    age_ = makeLabel(this, 11, false, QColor(P::grey));
    detail->addWidget(price_);
    detail->addWidget(badge_);
    detail->addWidget(age_);
    detail->addStretch(1);
    middle->addLayout(detail);
    row->addLayout(middle, 1);

    auto* trailing = new QVBoxLayout;
    trailing->setSpacing(4);
    amount_ = makeLabel(this, 15, true, QColor(P::grey900));
    amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    action_ = new FilledButton(this);
    trailing->addWidget(amount_, 0, Qt::AlignRight);
    trailing->addWidget(action_, 0, Qt::AlignRight);
    row->addLayout(trailing);

    // An adjustment has no served state to toggle, so its icon ignores the click. The button is
    // not disabled for this, which would grey the icon out. For other lines a served one goes back
    // to preparing and an unserved one to ready.
    connect(leading_, &QToolButton::clicked, this, [this] {
        if (view_.adjustment)
            return;
        Q_EMIT statusRequested(view_.line.id,
                               view_.served ? OrderStatus::preparing : OrderStatus::ready);
    });
    // Unlike the icon, this button also works for adjustments: they ask for preparing whatever
    // their served flag says.
    connect(action_, &FilledButton::clicked, this, [this] {
        const bool undo = view_.adjustment || view_.served;
        Q_EMIT statusRequested(view_.line.id, undo ? OrderStatus::preparing : OrderStatus::ready);
    });
}

void ServerLineRow::set(const LineRowView& view) {
    // Must run before view_ is replaced, as it compares the new id with the old one. Object names
    // are touched only when the row moves to another line.
    if (view.line.id != view_.line.id) {
        setObjectName(QStringLiteral("server_line_") + view.line.id);
        leading_->setObjectName(QStringLiteral("server_line_toggle_") + view.line.id);
        action_->setObjectName(QStringLiteral("server_line_action_") + view.line.id);
        name_->setObjectName(QStringLiteral("server_line_name_") + view.line.id);
    }
    view_ = view;

    const QColor feeInk(P::teal);
    const QColor discountInk(P::deepOrange);
    // Both branches set icon, cursor and tooltip, because a row may change from an adjustment to a
    // dish line or back and must not keep anything from its former kind.
    if (view.adjustment) {
        setIconIfChanged(leading_, view.fee ? ui::Icon::AddCircle : ui::Icon::RemoveCircle,
                         view.fee ? feeInk : discountInk, "iconKey");
        leading_->setCursor(Qt::ArrowCursor);
        leading_->setToolTip(QString());
    } else {
        setIconIfChanged(leading_, view.served ? ui::Icon::CheckCircle : ui::Icon::RadioUnchecked,
                         QColor(view.served ? P::green : P::grey), "iconKey");
        leading_->setCursor(Qt::PointingHandCursor);
        leading_->setToolTip(view.served ? view.undoText : view.serveText);
    }

    setTextIfChanged(name_, view.name);
    // Built afresh each time, so a strike-out from an earlier view does not linger when serving is
    // undone. The comparison below avoids setting an equal font again.
    QFont nameFont = ui::appFont(15, true);
    const bool struck = view.served && !view.adjustment;
    nameFont.setStrikeOut(struck);
    if (name_->font() != nameFont)
        name_->setFont(nameFont);
    setTextColor(name_, QColor(struck ? P::grey : P::grey900));

    // The tag is coloured by kind: teal or deep orange on a pale tint for a fee or discount, white
    // on orange for a dish line.
    tag_->setVisible(!view.tag.isEmpty());
    if (view.adjustment)
        tag_->set(view.tag, QColor(view.fee ? P::teal : P::deepOrange),
                  ui::translucent(view.fee ? P::teal : P::deepOrange, 26));
    else
        tag_->set(view.tag, QColor(P::white), QColor(P::orange));

    options_->setVisible(!view.options.isEmpty());
    setTextIfChanged(options_, view.options);
    setTextIfChanged(price_, view.priceText);
    // The fill is the badge's own colour at an alpha of 26 out of 255, about a tenth, so the text
    // in the full colour stands out on it.
    QColor badgeFill = view.badgeColor;
    badgeFill.setAlpha(26);
    badge_->set(view.badgeText, view.badgeColor, badgeFill,
                view.adjustment ? QColor() : view.badgeColor);
    age_->setVisible(!view.age.isEmpty());
    setTextIfChanged(age_, view.age);

    setTextIfChanged(amount_, view.amountText);
    // The adjustment colour replaces the grey of a served line, so a fee or discount keeps its ink
    // in either state.
    QColor amountInk(view.served ? P::grey : P::grey900);
    if (view.adjustment)
        amountInk = view.fee ? feeInk : discountInk;
    setTextColor(amount_, amountInk);

    // The same condition as `undo` in the action's click handler. The two must stay alike, or the
    // button would promise one status and request the other.
    if (view.adjustment || view.served)
        action_->set(view.undoText, ui::Icon::Undo, QColor(P::grey200), QColor(P::grey800), 12);
    else
        action_->set(view.serveText, ui::Icon::Check, QColor(P::green), QColor(P::white), 12, true);
}

} // namespace talvorin::waiter
