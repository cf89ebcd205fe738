/*
 * Shows a guest's reservation in a tappable bar and opens two dialogs about orders.
 * PreOrderInfoBar keeps one model: setModel() stores it, fills and styles the child labels for its
 * form and asks for a repaint, and paintEvent() picks the background from that same stored form.
 * Taps leave the bar as signals, one for the bar and one for its edit button. The two dialog
 * functions keep no state; each builds a content widget, hands it to ui::Dialog and returns, and
 * the question about an existing order reports its answer through a callback.
 */
#include "screens/customer/reservation_widgets.h"

#include "generated/app_localizations.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/customer/customer_ordering.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

// Text and icon colours shared by the bar and the rows of the success dialog. The bar's background
// tints are chosen separately in paintEvent().
const QColor kOrange(Palette::orange800);
const QColor kBlue(Palette::blue800);
const QColor kGreen(Palette::green700);
const QColor kDarkGreen(Palette::green900);

// A QLabel guesses by default whether its text is rich text. Plain format makes it show the
// characters as they are, so a customer name of "<b>x</b>" appears with its tags.
QLabel* plain(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

/// An icon and a text in one row of the success dialog's box.
QWidget* infoLine(QWidget* parent, ui::Icon::Kind icon, const QString& text, const QString& name,
                  bool bold) {
    // `name` goes to the text label and not to the row, so looking it up by object name finds the
    // label with the text.
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    h->setSpacing(8);
    auto* i = new QLabel(row);
    i->setPixmap(ui::Icon::icon(icon, kGreen).pixmap(20, 20));
    h->addWidget(i);
    auto* t = plain(row, name);
    t->setText(text);
    t->setWordWrap(true);
    // `bold` changes three things together: dark green at size 16 in bold, against grey at size 15
    // in normal weight.
    ui::StyleRoles::setTextLook(t, bold ? kDarkGreen : QColor(Palette::grey800),
                                ui::appFont(bold ? 16 : 15, bold));
    // The stretch gives the text all the width the icon leaves, which is the width it wraps at.
    h->addWidget(t, 1);
    return row;
}

/// The green circle with a white check above the success title.
class CheckCircle : public QWidget {
public:
    explicit CheckCircle(QWidget* parent)
        : QWidget(parent) {
        // A fixed square keeps the ellipse a circle, as paintEvent() draws it to the full
        // rectangle.
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::green));
        p.drawEllipse(rect());
        // A margin of 14 on each side of the 64 pixel square leaves 36 by 36 pixels for the check.
        ui::Icon::paint(p, QRectF(rect()).adjusted(14, 14, -14, -14), ui::Icon::Check,
                        QColor(Palette::white));
    }
};

} // namespace

// ---- reservation bar -------------------------------------------------------------

PreOrderInfoBar::PreOrderInfoBar(QWidget* parent)
    : QFrame(parent) {
    // Lays out, from left to right, the icon, the texts, the trailing icon and the edit button.
    // All of them are created once; setModel() then shows the ones its form needs.
    setObjectName(QStringLiteral("pre_order_bar"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(10);
    icon_ = new QLabel(this);
    icon_->setFixedSize(24, 24);
    row->addWidget(icon_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    text_ = plain(this, QStringLiteral("pre_order_bar_text"));
    text_->setWordWrap(true);
    first->addWidget(text_);
    order_ = plain(this, QStringLiteral("pre_order_bar_order"));
    first->addWidget(order_);
    first->addStretch(1);
    texts->addLayout(first);
    detail_ = plain(this, QStringLiteral("pre_order_bar_detail"));
    texts->addWidget(detail_);
    row->addLayout(texts, 1);
    trailing_ = new QLabel(this);
    trailing_->setFixedSize(22, 22);
    row->addWidget(trailing_);
    edit_ = new QPushButton(this);
    edit_->setObjectName(QStringLiteral("pre_order_bar_edit"));
    edit_->setCursor(Qt::PointingHandCursor);
    edit_->setFont(ui::appFont(14, true));
    ui::StyleRoles::setLook(edit_, ui::Look::LinkGreen);
    // The button handles its own mouse events, so pressing it emits editClicked() and does not
    // also reach the bar as clicked().
    connect(edit_, &QPushButton::clicked, this, &PreOrderInfoBar::editClicked);
    row->addWidget(edit_);
    // The bar starts hidden, and within this class setModel() is what shows it.
    hide();
}

// Safe to call repeatedly with the same model: the early return skips the styling work. Otherwise
// the model is stored first, because paintEvent() reads the stored copy.
void PreOrderInfoBar::setModel(const Model& model) {
    // An equal model is not enough to return, as the bar's visibility must agree with it too.
    // isVisibleTo() asks about the bar within its parent, so it stays true while the whole page is
    // hidden, where isVisible() would say false and cause needless work.
    if (model == model_ && isVisibleTo(parentWidget()) == (model.form != Form::Hidden))
        return;
    model_ = model;
    setVisible(model.form != Form::Hidden);
    // The labels keep their old content while hidden. That does no harm, since the next shown form
    // passes through the code below and sets what it displays.
    if (model.form == Form::Hidden)
        return;
    text_->setText(model.text);
    order_->setText(model.orderNumber);
    detail_->setText(model.detail);
    // Order number, detail and edit button belong to the Active form alone; they are hidden again
    // when the bar goes back to Prompt or Pending.
    order_->setVisible(model.form == Form::Active);
    detail_->setVisible(model.form == Form::Active);
    edit_->setVisible(model.form == Form::Active);
    edit_->setText(model.editText);
    // The trailing icon and the edit button take turns: Active has the button, Prompt and Pending
    // have the icon.
    trailing_->setVisible(model.form != Form::Active);
    // The same text label serves the three shown forms, so each case must set its look in full, or
    // the colour and italics of the previous form would remain.
    switch (model.form) {
    case Form::Prompt: {
        QFont font = ui::appFont(15, true);
        font.setItalic(true);
        ui::StyleRoles::setTextLook(text_, kOrange, font);
        icon_->setPixmap(ui::Icon::icon(ui::Icon::Calendar, kOrange).pixmap(24, 24));
        trailing_->setPixmap(ui::Icon::icon(ui::Icon::ChevronRight, kOrange).pixmap(22, 22));
        break;
    }
    case Form::Pending:
        ui::StyleRoles::setTextLook(text_, kBlue, ui::appFont(15, true));
        icon_->setPixmap(ui::Icon::icon(ui::Icon::Clock, kBlue).pixmap(24, 24));
        trailing_->setPixmap(ui::Icon::icon(ui::Icon::Edit, kBlue).pixmap(20, 20));
        break;
    case Form::Active:
        ui::StyleRoles::setTextLook(text_, kGreen, ui::appFont(15, true));
        ui::StyleRoles::setTextLook(order_, kDarkGreen, ui::appFont(12));
        ui::StyleRoles::setTextLook(detail_, kDarkGreen, ui::appFont(14, true));
        // No trailing icon is set here because its label is hidden in this form.
        icon_->setPixmap(ui::Icon::icon(ui::Icon::CheckCircle, kGreen).pixmap(24, 24));
        break;
    // Already handled by the return above; the case completes the switch.
    case Form::Hidden:
        break;
    }
    // The tint depends on the form, and a change of form need not change the bar's size, so the
    // repaint is asked for explicitly.
    update();
}

// A tap counts on release, with the left button and the pointer still over the bar. Pressing and
// then dragging off the bar therefore cancels it.
void PreOrderInfoBar::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// Paints in layers: the tint over the whole area, the edge line on top of it, then whatever QFrame
// draws. The child widgets are painted after this.
void PreOrderInfoBar::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    QColor tint;
    QColor edge;
    switch (model_.form) {
    case Form::Prompt:
        tint = QColor(Palette::orange50);
        edge = QColor(Palette::orange);
        break;
    case Form::Pending:
        tint = QColor(Palette::blue50);
        edge = QColor(Palette::blue);
        break;
    case Form::Active:
        tint = QColor(Palette::green50);
        edge = QColor(Palette::green);
        break;
    // This form has no colours, so nothing is painted.
    case Form::Hidden:
        return;
    }
    p.fillRect(rect(), tint);
    // A one pixel line along the bottom: with a height of 48 it fills the row at y = 47.
    p.fillRect(QRect(0, height() - 1, width(), 1), edge);
    QFrame::paintEvent(event);
}

// ---- reservation success -----------------------------------------------------------

void showReservationSuccessDialog(QWidget* anyWidgetInWindow, const Order& order, int seats,
                                  const QString& storeZone, const AppLocalizations& l10n,
                                  const DateTime& now) {
    // An order without a reservation time is shown with `now` in its place. The time is put into
    // words for the store's zone.
    const ShownReservationTime shown =
        shownReservationTime(order.reservationTime.value_or(now), storeZone, l10n);

    // Created without a parent and passed to Dialog::open() below; the widgets that follow are its
    // children and go with it.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* check = new CheckCircle(content);
    // Centred by alignment, because the circle has a fixed size and would not fill the column.
    column->addWidget(check, 0, Qt::AlignHCenter);
    auto* title = new QLabel(l10n.reservationSuccessTitle(), content);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    ui::StyleRoles::setTextLook(title, QColor(Palette::grey900), ui::appFont(20, true));
    column->addWidget(title);

    auto* box = new QFrame(content);
    box->setObjectName(QStringLiteral("reservation_success_box"));
    ui::StyleRoles::setLook(box, ui::Look::BoxSuccess);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(14, 10, 14, 10);
    lines->setSpacing(4);
    lines->addWidget(infoLine(box, ui::Icon::Calendar, shown.text(),
                              QStringLiteral("reservation_success_time"), true));
    lines->addWidget(infoLine(box, ui::Icon::Info,
                              QString::number(seats) + QLatin1Char(' ') + l10n.guests(),
                              QStringLiteral("reservation_success_guests"), false));
    // Name and phone are optional. Either row is left out when the value is absent or an empty
    // string, so the box shows no icon without a text.
    if (order.customerName && !order.customerName->isEmpty())
        lines->addWidget(infoLine(box, ui::Icon::Edit, *order.customerName,
                                  QStringLiteral("reservation_success_name"), false));
    if (order.phoneNumber && !order.phoneNumber->isEmpty())
        lines->addWidget(infoLine(box, ui::Icon::Info, *order.phoneNumber,
                                  QStringLiteral("reservation_success_phone"), false));
    auto* number = plain(box, QStringLiteral("reservation_success_order"));
    number->setText(l10n.orderNumber(order.id));
    ui::StyleRoles::setTextLook(number, QColor(Palette::grey600), ui::appFont(12));
    lines->addWidget(number);
    column->addWidget(box);

    auto* tip = new QLabel(l10n.reservationSuccessTip(), content);
    tip->setWordWrap(true);
    ui::StyleRoles::setTextLook(tip, QColor(Palette::grey600), ui::appFont(13));
    column->addWidget(tip);

    ui::DialogOptions options;
    options.objectName = QStringLiteral("reservation_success_dialog");
    options.maxWidth = 460;
    // The dialog's own title is empty because the content brings its title below the circle. No
    // result callback is needed, as there is just one button and nothing depends on the answer.
    ui::Dialog::open(anyWidgetInWindow, QString(), content,
                     {ui::DialogAction(l10n.confirm(), true, ui::ButtonVariant::Filled,
                                       ui::ButtonTone::Success,
                                       QStringLiteral("reservation_success_confirm"))},
                     {}, options);
}

// ---- the same-slot question ----------------------------------------------------------

void askToAddToExistingOrder(QWidget* anyWidgetInWindow, const Order& order,
                             const QString& storeZone, const AppLocalizations& l10n,
                             std::function<void(bool)> done) {
    // Shows which order was found and asks whether the new items should join it. The function
    // returns at once; the answer arrives later through `done`.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* number = plain(content, QStringLiteral("existing_order_number"));
    number->setText(l10n.orderNumber(order.id));
    ui::StyleRoles::setTextLook(number, QColor(Palette::grey900), ui::appFont(16, true));
    column->addWidget(number);
    // Takes the first time that is present: the reservation time, then the earliest time among the
    // items, then the time of creation. An order with no reservation time but an item due at 18:00
    // thus shows 18:00. With none of the three the time row is left out.
    std::optional<DateTime> at = order.reservationTime;
    if (!at)
        at = order.earliestItemTime();
    if (!at)
        at = order.createdAt;
    if (at) {
        auto* time = plain(content, QStringLiteral("existing_order_time"));
        // The time is written for the store's zone, like the one in the success dialog.
        time->setText(l10n.mealTime(formatMealTime(*at, storeZone)));
        ui::StyleRoles::setTextLook(time, QColor(Palette::grey600), ui::appFont(14));
        column->addWidget(time);
    }
    column->addSpacing(10);
    auto* tell = new QLabel(l10n.itemsWillAddToOldOrder(), content);
    tell->setWordWrap(true);
    ui::StyleRoles::setTextLook(tell, QColor(Palette::grey800), ui::appFont(15));
    column->addWidget(tell);

    ui::DialogOptions options;
    options.objectName = QStringLiteral("existing_order_dialog");
    options.maxWidth = 460;
    // `done` receives true when the dialog's result converts to true, and false for any other
    // result, including an invalid QVariant. An empty `done` is allowed and skipped.
    ui::Dialog::open(
        anyWidgetInWindow, l10n.unpaidOrderFound(), content,
        {ui::DialogAction(l10n.cancel(), false, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                          QStringLiteral("existing_order_cancel")),
         ui::DialogAction(l10n.confirm(), true, ui::ButtonVariant::Filled,
                          ui::ButtonTone::Primary, QStringLiteral("existing_order_confirm"))},
        [done](const QVariant& result) {
            if (done)
                done(result.toBool());
        },
        options);
}

} // namespace talvorin
