// The table details panel's card of the open bill: its header actions, the
// lines with their serving actions, the print row and checkout.
#include "screens/waiter/server_details_panel.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "models/money.h"
#include "models/order_display.h"
#include "platform/clock.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/waiter/server_panel_rows.h"
#include "screens/waiter/server_rules.h"
#include "screens/waiter/server_screen.h"
#include "screens/waiter/server_widgets.h"
#include "services/locale_provider.h"
#include "widgets/filled_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::waiter {

namespace P = ui::Palette;

namespace {

/// One entry of the print language menu.
struct PrintChoice {
    // The flag and label are UTF-8 and are decoded with fromUtf8 when the menu is built; the two
    // codes below are plain ASCII and go through fromLatin1.
    const char* flag;
    const char* label;
    const char* language; ///< empty: no language (the printer choice)
    // Empty when the language code is enough; the menu action then passes std::nullopt rather than
    // an empty string. The two Chinese entries share zh and differ here.
    const char* script;
};

// The menu shows these entries in array order, between its disabled heading and the separator
// above the print target entry.
constexpr PrintChoice kPrintLanguages[] = {
    {"🇯🇵", "日本語 (Japanese)", "ja", ""},
    {"🇨🇳", "简体中文 (Simplified Chinese)", "zh", ""},
    {"🇭🇰", "繁體中文 (Traditional Chinese)", "zh", "Hant"},
    {"🇺🇸", "English", "en", ""},
    {"🇰🇷", "한국어 (Korean)", "ko", ""},
};

// A plain HLine frame draws its line in the palette's WindowText colour, so the grey is set
// through the palette.
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor(P::grey300));
    line->setPalette(palette);
    return line;
}

// Returns an empty string unless the line is a served dish with a finish time, so fees, discounts
// and open dishes carry no age. The caller passes now, which makes the rows of one refresh measure
// against the same instant.
QString servedAge(const OrderItem& line, const DateTime& now) {
    if (line.isAdjustmentItem() || !isServed(line.status) || !line.finishedAt)
        return {};
    return formatDuration(line.finishedAt, now) + QStringLiteral(" ago");
}

} // namespace

// Creates the card's widgets once and connects them; texts that depend on the language or the bill
// stay empty until refreshOrderCard fills them. The handlers look at bill_ when they fire instead
// of capturing a bill, so they need no reconnecting when the bill changes, and a click without a
// bill does nothing.
void ServerDetailsPanel::buildOrderCard() {
    order_ = new TintedCard(this);
    order_->setObjectName(QStringLiteral("server_order_card"));
    auto* layout = new QVBoxLayout(order_);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);

    // Title and status on one line, the card's actions under them, so the
    // card fits a handheld's width.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    orderTitle_ = makeLabel(order_, 17, true, QColor(P::grey900));
    orderTitle_->setWordWrap(true);
    orderStatus_ = new Pill(order_);
    orderStatus_->setObjectName(QStringLiteral("server_order_status"));
    titleRow->addWidget(orderTitle_, 1);
    titleRow->addWidget(orderStatus_, 0, Qt::AlignTop);
    layout->addLayout(titleRow);
    auto* actionRow = new QHBoxLayout;
    actionRow->setSpacing(8);
    feeButton_ = new FilledButton(order_);
    feeButton_->setObjectName(QStringLiteral("server_fee_button"));
    allServed_ = new FilledButton(order_);
    allServed_->setObjectName(QStringLiteral("server_all_served_button"));
    actionRow->addWidget(feeButton_);
    actionRow->addWidget(allServed_);
    actionRow->addStretch(1);
    layout->addLayout(actionRow);

    servedToggle_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Text,
                                               ui::ButtonTone::Primary, order_);
    servedToggle_->setObjectName(QStringLiteral("server_served_toggle"));
    layout->addWidget(servedToggle_, 0, Qt::AlignRight);

    // The lines get a box and layout of their own, so that index 0 of lineRows_ is the first line.
    // refreshOrderCard places rows by that index and would be off if other widgets shared the
    // layout.
    linesBox_ = new QWidget(order_);
    lineRows_ = new QVBoxLayout(linesBox_);
    lineRows_->setContentsMargins(0, 0, 0, 0);
    lineRows_->setSpacing(0);
    layout->addWidget(linesBox_);

    // Takes the place of linesBox_ when no line is left to show; refreshOrderCard makes one of the
    // two visible and hides the other.
    allServedBlock_ = new QWidget(order_);
    allServedBlock_->setObjectName(QStringLiteral("server_all_served_block"));
    auto* block = new QVBoxLayout(allServedBlock_);
    block->setSpacing(8);
    auto* check = new QLabel(allServedBlock_);
    check->setPixmap(ui::Icon::icon(ui::Icon::CheckCircle, QColor(P::green)).pixmap(48, 48));
    check->setAlignment(Qt::AlignCenter);
    allServedText_ = makeLabel(allServedBlock_, 16, true, QColor(P::green700));
    allServedText_->setAlignment(Qt::AlignCenter);
    viewAll_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Outlined,
                                          ui::ButtonTone::Primary, allServedBlock_);
    viewAll_->setObjectName(QStringLiteral("server_view_all_button"));
    block->addWidget(check);
    block->addWidget(allServedText_);
    block->addWidget(viewAll_, 0, Qt::AlignCenter);
    layout->addWidget(allServedBlock_);

    layout->addWidget(divider(order_));
    auto* printRow = new QHBoxLayout;
    printRow->setSpacing(8);
    printJa_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Tonal,
                                          ui::ButtonTone::Primary, order_);
    printJa_->setObjectName(QStringLiteral("server_print_ja"));
    printBill_ = new HoldButton(QString(), order_);
    ui::StyleRoles::setButton(printBill_, ui::ButtonVariant::Outlined);
    printBill_->setObjectName(QStringLiteral("server_print_bill"));
    printBill_->setIcon(ui::Icon::icon(ui::Icon::Print, QColor(P::blue)));
    printLanguage_ = new QToolButton(order_);
    printLanguage_->setObjectName(QStringLiteral("server_print_language"));
    printLanguage_->setIcon(ui::Icon::icon(ui::Icon::Language, QColor(P::blue)));
    printLanguage_->setIconSize({22, 22});
    // The button has no action of its own, so a plain click opens the menu at once.
    printLanguage_->setPopupMode(QToolButton::InstantPopup);
    ui::StyleRoles::hideMenuIndicator(printLanguage_);
    // setMenu does not take ownership, so the menu is parented to the button. It stays empty here
    // and is filled by refreshOrderCard, which knows the locale.
    printLanguage_->setMenu(new QMenu(printLanguage_));
    printRow->addWidget(printJa_, 1);
    printRow->addWidget(printBill_, 1);
    printRow->addWidget(printLanguage_);
    layout->addLayout(printRow);

    checkout_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Filled,
                                           ui::ButtonTone::Primary, order_);
    checkout_->setObjectName(QStringLiteral("server_checkout_button"));
    layout->addWidget(checkout_);

    connect(feeButton_, &FilledButton::clicked, this, [this] {
        if (bill_)
            station_.openAdjustmentDialog(bill_->tableId, bill_->id);
    });
    connect(allServed_, &FilledButton::clicked, this, [this] {
        if (bill_)
            station_.markAllServed(*bill_);
    });
    // The flag lives in the station's state, not in the panel, so the change is made there and the
    // card picks it up on its next refresh.
    connect(servedToggle_, &QPushButton::clicked, this,
            [this] { station_.updateState([](ServerState& s) { s.showServed = !s.showServed; }); });
    // Sets the flag instead of flipping it: a second click before the card is refreshed leaves the
    // served lines shown.
    connect(viewAll_, &QPushButton::clicked, this,
            [this] { station_.updateState([](ServerState& s) { s.showServed = true; }); });
    // Passes ja as a fixed language, whereas the print button beside it passes no language.
    connect(printJa_, &QPushButton::clicked, this, [this] {
        if (bill_)
            station_.handlePrintOrder(*bill_, false, QStringLiteral("ja"));
    });
    connect(printBill_, &HoldButton::clicked, this, [this] {
        if (bill_)
            station_.handlePrintOrder(*bill_, false);
    });
    // A hold passes true where a click passes false. The menu's print target entry passes true as
    // well, so both take the same path in the station.
    connect(printBill_, &HoldButton::longPressed, this, [this] {
        if (bill_)
            station_.handlePrintOrder(*bill_, true);
    });
    connect(checkout_, &QPushButton::clicked, this, [this] {
        if (bill_)
            station_.checkout(*bill_);
    });
}

// Brings the card in line with the given bill; null hides the card and leaves its contents as they
// were. Line rows are reused by line id, so a row that stays visible keeps its widget from one
// refresh to the next.
void ServerDetailsPanel::refreshOrderCard(const Order* bill) {
    order_->setVisible(bill);
    if (!bill)
        return;
    const AppLocale locale = station_.scope().locale().locale();
    const AppLocalizations& l10n = station_.scope().l10n();
    const DateTime now = Clock::now();
    const bool showServed = station_.state().showServed;

    order_->setTint(QColor(P::white), QColor(P::grey300), 1);
    setTextIfChanged(orderTitle_, station_.t(Text::activeOrder));
    feeButton_->set(station_.t(Text::feeOrDiscount), ui::Icon::Tag, QColor(P::teal50),
                    QColor(P::teal800), 12, true);
    allServed_->set(station_.t(Text::markAllReady), ui::Icon::DoneAll, QColor(P::green),
                    QColor(P::white), 12, true);
    // Offered while the bill still has unfinished lines; once there are none the button
    // disappears.
    allServed_->setVisible(!unfinishedLineIds(*bill).isEmpty());
    const QColor statusInk = statusColor(bill->status);
    // The fill is the status colour at alpha 26 of 255, about a tenth, so the pill's text and
    // outline stand out against their own tint.
    QColor statusFill = statusInk;
    statusFill.setAlpha(26);
    orderStatus_->set(orderdisplay::statusLabel(bill->status, l10n), statusInk, statusFill,
                      statusInk);

    // The lines: kept by id, in display order.
    const QList<OrderItem> visible = visibleLines(*bill, showServed, now);
    const int served = servedCount(*bill);
    // Counts the bill's items whether or not they are visible, fees and discounts included. With 5
    // items of which 2 are served, the toggle reads (2/5) and the view-all button (5).
    const int all = int(bill->items.size());
    // Hidden when nothing is served, as there is nothing to toggle, and when no line is visible,
    // because the all-served block then offers its own button.
    servedToggle_->setVisible(!visible.isEmpty() && served > 0);
    servedToggle_->setText(buttonLabel(showServed ? station_.t(Text::hideServed)
                                                  : station_.t(Text::showServed) +
                                                        QStringLiteral(" (") +
                                                        QString::number(served) + QLatin1Char('/') +
                                                        QString::number(all) + QLatin1Char(')')));
    linesBox_->setVisible(!visible.isEmpty());
    allServedBlock_->setVisible(visible.isEmpty());
    setTextIfChanged(allServedText_, station_.t(Text::allServed));
    viewAll_->setText(buttonLabel(station_.t(Text::viewAllItemsDetail) + QStringLiteral(" (") +
                                  QString::number(all) + QLatin1Char(')')));

    // Rows still in use move from lineRowById_ to this map. What remains in the old map after the
    // loop belongs to lines that are no longer shown. This relies on line ids being unique within
    // a bill, since the second of two equal ids would displace the first row here.
    QHash<QString, ServerLineRow*> kept;
    int position = 0;
    for (const OrderItem& line : visible) {
        LineRowView view;
        view.line = line;
        view.name = line.menuItem.getName(locale);
        if (line.selectedOptions && !line.selectedOptions->isEmpty() && line.menuItem.options)
            view.options = lineOptionsText(line, locale);
        view.served = isServed(line.status);
        const LineKind kind = lineKind(line);
        // Whatever is not a dish is an adjustment, and an adjustment that is not a fee is labelled
        // as a discount. Adjustments show a signed amount and a fixed badge; dishes show the plain
        // amount and their status.
        view.adjustment = kind != LineKind::dish;
        view.fee = kind == LineKind::fee;
        const double amount = lineAmount(line);
        if (view.adjustment) {
            view.tag = QString::fromUtf8(view.fee ? "费用" : "折扣");
            view.priceText = money::signedYen(amount) + QStringLiteral(" × 1");
            view.badgeText = QString::fromUtf8(view.fee ? "已计入" : "已扣减");
            view.badgeColor = QColor(view.fee ? P::teal : P::deepOrange);
            view.amountText = money::signedYen(amount);
        } else {
            if (line.isTakeaway)
                view.tag = station_.t(Text::takeaway);
            view.priceText = money::yen(amount) + QStringLiteral(" × 1");
            view.badgeText = orderdisplay::statusLabel(line.status, l10n);
            view.badgeColor = statusColor(line.status);
            view.amountText = money::yen(amount);
        }
        view.age = servedAge(line, now);
        view.undoText = station_.t(Text::undoServed);
        view.serveText = station_.t(Text::markReady);

        // take() removes the entry as it returns it and gives null for an unknown id, which is the
        // sign to create a row.
        ServerLineRow* rowWidget = lineRowById_.take(line.id);
        if (!rowWidget) {
            rowWidget = new ServerLineRow(linesBox_);
            // Connected at creation, not on reuse; otherwise a row that had lived through three
            // refreshes would set the status several times per tap. The signal carries the line
            // id, so none is captured.
            connect(rowWidget, &ServerLineRow::statusRequested, this,
                    [this](const QString& lineId, OrderStatus status) {
                        if (bill_)
                            station_.setLineStatus(bill_->id, lineId, status);
                    });
        }
        rowWidget->set(view);
        // A new row has index -1 and therefore also lands here. Rows before position are already
        // final. With rows A, B, C and visible lines A, C, row C is moved from index 2 to 1, and B
        // slips behind it to be removed below.
        if (lineRows_->indexOf(rowWidget) != position) {
            lineRows_->removeWidget(rowWidget);
            lineRows_->insertWidget(position, rowWidget);
        }
        rowWidget->show();
        kept.insert(line.id, rowWidget);
        ++position;
    }
    for (ServerLineRow* stale : std::as_const(lineRowById_)) {
        lineRows_->removeWidget(stale);
        stale->hide();
        // Deletion waits for the event loop, so a refresh set off by this row's own
        // statusRequested does not destroy the sender in the middle of its signal. Until then the
        // row is still a child of the box, hence the hide() before.
        stale->deleteLater();
    }
    lineRowById_ = kept;

    printJa_->setText(buttonLabel(l10n.quickPrintReceiptJa()));
    printBill_->setText(buttonLabel(station_.t(Text::printBill)));
    printLanguage_->setToolTip(station_.t(Text::printLanguage));
    QMenu* menu = printLanguage_->menu();
    // The menu is rebuilt when the locale differs from the one noted in this property, not on each
    // refresh, so a store event does not empty a menu the waiter has open. Before the first build
    // the property is unset and reads as an empty string.
    if (menu->property("builtFor").toString() != locale.toString()) {
        menu->setProperty("builtFor", locale.toString());
        // Deletes the old actions, which the menu owns, and their connections with them.
        menu->clear();
        QAction* heading = menu->addAction(station_.t(Text::printLanguage));
        // A disabled action serves as a caption: it is shown but cannot be chosen.
        heading->setEnabled(false);
        QFont small = ui::appFont(12, true);
        heading->setFont(small);
        for (const PrintChoice& choice : kPrintLanguages) {
            const QString language = QString::fromLatin1(choice.language);
            const QString script = QString::fromLatin1(choice.script);
            // The codes are captured by value as strings. Traditional Chinese passes zh and Hant;
            // English passes en and no script.
            menu->addAction(
                QString::fromUtf8(choice.flag) + QLatin1Char(' ') + QString::fromUtf8(choice.label),
                this, [this, language, script] {
                    if (bill_)
                        station_.handlePrintOrder(
                            *bill_, false, language,
                            script.isEmpty() ? std::nullopt : std::optional<QString>(script));
                });
        }
        menu->addSeparator();
        menu->addAction(ui::Icon::icon(ui::Icon::Devices, QColor(P::grey800)),
                        station_.t(Text::selectPrintTarget), this, [this] {
                            if (bill_)
                                station_.handlePrintOrder(*bill_, true);
                        });
    }

    // Paid and unpaid bills share one button and one click handler, which calls the station's
    // checkout in both cases. What changes here is the label, icon and tone, and both branches set
    // all three because the button is reused across bills.
    if (bill->isPaid) {
        checkout_->setText(buttonLabel(station_.t(Text::completePickupArchive)));
        checkout_->setIcon(ui::Icon::icon(ui::Icon::DoneAll, QColor(P::white)));
        ui::StyleRoles::setButton(checkout_, ui::ButtonVariant::Filled, ui::ButtonTone::Success);
    } else {
        checkout_->setText(buttonLabel(station_.t(Text::checkout)));
        checkout_->setIcon(ui::Icon::icon(ui::Icon::Check, QColor(P::white)));
        ui::StyleRoles::setButton(checkout_, ui::ButtonVariant::Filled, ui::ButtonTone::Primary);
    }
}

} // namespace talvorin::waiter
