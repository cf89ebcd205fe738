/*
 * Builds the contents of two waiter dialogs, one that moves or seats an order at a chosen table
 * and one that picks the tables linked to a master, and passes the outcome to the ServerScreen.
 * Each content widget keeps the current selection in members; a tap changes them and redraw()
 * carries them back to the chips and labels. The static open() functions gather the data, create
 * the content and open the dialog around it. The content goes away with the dialog, so the
 * confirming action first copies the selection into a shared object, and the dialog's result
 * callback reads it there. Orders and links change only through the station's methods called from
 * those callbacks.
 */
#include "screens/waiter/server_table_dialogs.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"
#include "screens/waiter/server_chip.h"
#include "screens/waiter/server_rules.h"
#include "screens/waiter/server_screen.h"
#include "screens/waiter/server_widgets.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::waiter {

namespace P = ui::Palette;

namespace {

// Result values of the dialog actions, compared in the callbacks. The cancel actions carry an
// empty value and so match neither.
const QString kConfirm = QStringLiteral("confirm");
const QString kUnlinkAll = QStringLiteral("unlink_all");

QLabel* heading(QWidget* parent, const QString& text) {
    QLabel* label = makeLabel(parent, 14, true, QColor(P::grey800));
    label->setText(text);
    return label;
}

// Puts an icon on the action button with the given object name. A name without a button is simply
// passed over, which open() relies on for the unlink button that is not always there.
void setActionIcon(ui::Dialog* dialog, const QString& name, ui::Icon::Kind icon,
                   const QColor& color) {
    if (!dialog)
        return;
    for (QPushButton* button : dialog->actionButtons()) {
        if (button->objectName() == name)
            button->setIcon(ui::Icon::icon(icon, color));
    }
}

} // namespace

// ---- the transfer dialog --------------------------------------------------------------------

ServerTransferContent::ServerTransferContent(const Order& order, const TransferSetup& setup,
                                             const AppLocale& locale, QWidget* parent)
    : QWidget(parent)
    , setup_(setup)
    , locale_(locale)
    , destination_(setup.destination)
    , guests_(setup.guests) {
    // The selection starts from the suggested destination and guest count, so confirming without
    // touching anything sends those.
    setObjectName(QStringLiteral("server_transfer_content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel* orderLine = makeLabel(this, 14, false, QColor(P::grey800));
    orderLine->setObjectName(QStringLiteral("server_transfer_order_line"));
    orderLine->setWordWrap(true);
    orderLine->setText(text(Text::activeOrder, locale) + QStringLiteral(": #") + order.id +
                       QStringLiteral(" • ") + tableDisplayName(order.tableId, locale));
    column->addWidget(orderLine);
    column->addWidget(heading(this, text(Text::selectTargetTable, locale)));

    auto* chipBox = new QWidget(this);
    auto* flow = new FlowLayout(chipBox, 8);
    // One chip per destination, stored by table id so that redraw() can reach it. The colours and
    // the selected state are left to the redraw() at the end.
    for (const TransferDestination& d : setup_.destinations) {
        auto* chip = new ServerChip(chipBox);
        chip->setObjectName(QStringLiteral("server_transfer_chip_") + d.tableId);
        flow->addWidget(chip);
        chips_.insert(d.tableId, chip);
        const QString id = d.tableId;
        connect(chip, &QAbstractButton::clicked, this, [this, id] {
            // The chips act like radio buttons: a tap moves the choice, and a tap on the chosen
            // one leaves it, so a choice once made cannot be cleared.
            if (id == destination_)
                return;
            destination_ = id;
            redraw();
        });
    }
    column->addWidget(chipBox);

    auto* guestsRow = new QHBoxLayout;
    guestsRow->setSpacing(8);
    QLabel* guestsLabel = heading(this, text(Text::guests, locale));
    minus_ = new QToolButton(this);
    minus_->setObjectName(QStringLiteral("server_transfer_guests_minus"));
    minus_->setIcon(ui::Icon::icon(ui::Icon::RemoveCircle, QColor(P::teal)));
    minus_->setIconSize({28, 28});
    minus_->setAutoRaise(true);
    count_ = makeLabel(this, 20, true, QColor(P::grey900));
    count_->setObjectName(QStringLiteral("server_transfer_guests"));
    count_->setMinimumWidth(36);
    count_->setAlignment(Qt::AlignCenter);
    auto* plus = new QToolButton(this);
    plus->setObjectName(QStringLiteral("server_transfer_guests_plus"));
    plus->setIcon(ui::Icon::icon(ui::Icon::AddCircle, QColor(P::teal)));
    plus->setIconSize({28, 28});
    plus->setAutoRaise(true);
    guestsRow->addWidget(guestsLabel);
    guestsRow->addStretch(1);
    guestsRow->addWidget(minus_);
    guestsRow->addWidget(count_);
    guestsRow->addWidget(plus);
    column->addLayout(guestsRow);
    // The count stops at 1. redraw() also disables the button there, and this test holds even if a
    // click arrives regardless.
    connect(minus_, &QToolButton::clicked, this, [this] {
        if (guests_ > 1) {
            --guests_;
            redraw();
        }
    });
    connect(plus, &QToolButton::clicked, this, [this] {
        ++guests_;
        redraw();
    });
    redraw();
}

// The one place where the selection reaches the widgets, so each handler changes a member and then
// calls this. It walks the same destinations the constructor made chips for, so each lookup finds
// its chip.
void ServerTransferContent::redraw() {
    for (const TransferDestination& d : setup_.destinations)
        chips_.value(d.tableId)->set(d.label, d.tableId == destination_, d.occupied);
    count_->setText(QString::number(guests_));
    minus_->setEnabled(guests_ > 1);
}

void ServerTransferContent::open(ServerScreen& station, const Order& order, QWidget* context) {
    SocketService& socket = station.socket();
    const AppLocale locale = station.scope().locale().locale();
    // The destinations and the suggestion are worked out once, from the orders and links as they
    // stand when the dialog opens; the dialog does not follow later changes.
    const TransferSetup setup = transferSetup(
        order, socket.orders(), station.state().tableGuestCounts,
        [&socket](const QString& id) { return socket.isChildTable(id); }, Clock::now(), locale);
    auto* content = new ServerTransferContent(order, setup, locale);
    // The callbacks below run after this function has returned, when the content or the station
    // may be gone. The guarded pointers let them notice that.
    QPointer<ServerTransferContent> guard = content;
    QPointer<ServerScreen> self = &station;

    ui::DialogOptions options;
    options.objectName = QStringLiteral("server_transfer_dialog");
    options.maxWidth = 420;
    // The same dialog serves two purposes: for a reservation it is titled and marked as seating a
    // guest, otherwise as a table transfer.
    options.titleIcon =
        ui::Icon::icon(setup.reservation ? ui::Icon::Seat : ui::Icon::SwapHoriz, QColor(P::teal));
    ui::DialogAction cancel(station.scope().l10n().cancel(), {}, ui::ButtonVariant::Text,
                            ui::ButtonTone::Primary, QStringLiteral("server_transfer_cancel"));
    ui::DialogAction confirm(text(Text::transferConfirm, locale), kConfirm,
                             ui::ButtonVariant::Filled, ui::ButtonTone::Success,
                             QStringLiteral("server_transfer_confirm"));
    // What the dialog chose, read before the content goes with the dialog.
    auto chosen = std::make_shared<std::pair<QString, int>>();
    confirm.onTriggered = [guard, chosen] {
        if (guard)
            *chosen = {guard->destination(), guard->guests()};
        return true;
    };
    // A copy of the order, because the callback runs later and the caller's reference may no
    // longer be valid, for instance if the list of orders has been replaced meanwhile.
    const Order moving = order;
    ui::Dialog* dialog = ui::Dialog::open(
        context, text(setup.reservation ? Text::seatCustomer : Text::transferTable, locale),
        content, {cancel, confirm},
        [self, moving, chosen, context = QPointer<QWidget>(context)](const QVariant& result) {
            // Moves nothing unless the station still exists, the dialog ended with the confirm
            // value and a destination was chosen.
            if (!self || result.toString() != kConfirm || chosen->first.isEmpty())
                return;
            self->moveOrder(moving, chosen->first, chosen->second, context);
        },
        options);
    setActionIcon(dialog, QStringLiteral("server_transfer_confirm"), ui::Icon::Check,
                  QColor(P::white));
}

// ---- the linking dialog ------------------------------------------------------------------------

ServerLinkContent::ServerLinkContent(ServerScreen& station, const QString& master, QWidget* parent)
    : QWidget(parent)
    , station_(station)
    , master_(master) {
    setObjectName(QStringLiteral("server_link_content"));
    const SocketService& socket = station.socket();
    const AppLocale locale = station.scope().locale().locale();
    // The links at opening are kept unchanged as the baseline for saving, while chosen_ starts as
    // a copy and follows the taps.
    atOpening_ = socket.getLinkedChildTables(master);
    chosen_ = atOpening_;
    // Stays empty unless the table is itself linked to another. In that case redraw() names that
    // other table in its note.
    if (socket.isChildTable(master))
        masterOfMaster_ = socket.getMasterTableId(master);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QLabel* title = heading(this, tableDisplayName(master, locale) + QStringLiteral(" (") +
                                      text(Text::linkTables, locale) + QLatin1Char(')'));
    title->setObjectName(QStringLiteral("server_link_title"));
    column->addWidget(title);
    QLabel* description = makeLabel(this, 13, false, QColor(P::grey700));
    description->setWordWrap(true);
    description->setText(text(Text::linkTablesDesc, locale));
    column->addWidget(description);

    auto* chipBox = new QWidget(this);
    auto* flow = new FlowLayout(chipBox, 8);
    // Only the table ids matter here, so the lookup is left empty. Which tables are blocked is
    // decided by redraw() below, with the real lookup. The set of chips is fixed from this point
    // on.
    for (const LinkCandidate& c : linkCandidates(master, atOpening_, chosen_, {}, locale)) {
        const QString id = c.tableId;
        auto* chip = new ServerChip(chipBox);
        chip->setObjectName(QStringLiteral("server_link_chip_") + id);
        flow->addWidget(chip);
        chips_.insert(id, chip);
        // Each chip toggles its table, so any number can be chosen, in contrast to the single
        // choice in the transfer dialog.
        connect(chip, &QAbstractButton::clicked, this, [this, id] {
            if (chosen_.contains(id))
                chosen_.removeAll(id);
            else
                chosen_.append(id);
            redraw();
        });
    }
    column->addWidget(chipBox);
    hint_ = makeLabel(this, 12, false, QColor(P::orange900));
    hint_->setObjectName(QStringLiteral("server_link_note"));
    hint_->setWordWrap(true);
    column->addWidget(hint_);
    redraw();
}

// Recomputes which tables may be linked and updates the chips and the note. It asks the socket
// service afresh each time, so a table that has received its own bill since the dialog opened is
// blocked at the next tap.
void ServerLinkContent::redraw() {
    const SocketService& socket = station_.socket();
    const AppLocale locale = station_.scope().locale().locale();
    const DateTime now = Clock::now();
    LinkLookup lookup;
    lookup.masterOf = [&socket](const QString& id) { return socket.getMasterTableId(id); };
    lookup.childrenOf = [&socket](const QString& id) { return socket.getLinkedChildTables(id); };
    // Any order that tableOrder() finds for the table counts as a bill of its own. The time is
    // captured by value, so all candidates are judged at the same moment.
    lookup.hasOwnBill = [&socket, now](const QString& id) {
        return tableOrder(socket.orders(), id, now) != nullptr;
    };
    bool blockedByBill = false;
    for (const LinkCandidate& c : linkCandidates(master_, atOpening_, chosen_, lookup, locale)) {
        ServerChip* chip = chips_.value(c.tableId);
        // Passes over a candidate for which the constructor made no chip.
        if (!chip)
            continue;
        chip->set(c.label, c.chosen, false);
        // A chip can be tapped only if its table has no block and the dialog as a whole is not
        // refused; a refusal disables all of them at once.
        chip->setEnabled(c.block == LinkBlock::none && !refused());
        // Just these two reasons bring up the general hint. Other blocks disable the chip without
        // a note.
        blockedByBill =
            blockedByBill || c.block == LinkBlock::ownBill || c.block == LinkBlock::ownChildren;
        // A blocked table also leaves the selection, because its disabled chip could no longer be
        // tapped off and it would otherwise go into the save.
        if (c.block != LinkBlock::none)
            chosen_.removeAll(c.tableId);
    }
    QString note;
    // There is room for one note, and the refusal of the whole dialog takes precedence over the
    // hint about single tables. Without a note the label is hidden so that it leaves no gap.
    if (refused())
        note = text(Text::linkMasterIsChild, locale, "table", masterOfMaster_);
    else if (blockedByBill)
        note = text(Text::linkRefusedHint, locale);
    hint_->setText(note);
    hint_->setVisible(!note.isEmpty());
}

void ServerLinkContent::open(ServerScreen& station, const QString& master, QWidget* context) {
    const AppLocale locale = station.scope().locale().locale();
    auto* content = new ServerLinkContent(station, master);
    QPointer<ServerLinkContent> guard = content;
    QPointer<ServerScreen> self = &station;

    ui::DialogOptions options;
    options.objectName = QStringLiteral("server_link_dialog");
    options.maxWidth = 440;
    options.titleIcon = ui::Icon::icon(ui::Icon::Link, QColor(P::teal));
    QList<ui::DialogAction> actions;
    // Offered only if the master had linked tables when the dialog opened, since there is nothing
    // to undo otherwise.
    if (!content->childrenAtOpening().isEmpty())
        actions.append(ui::DialogAction(text(Text::unlinkAll, locale), kUnlinkAll,
                                        ui::ButtonVariant::Text, ui::ButtonTone::Error,
                                        QStringLiteral("server_unlink_all")));
    actions.append(ui::DialogAction(station.scope().l10n().cancel(), {}, ui::ButtonVariant::Text,
                                    ui::ButtonTone::Primary, QStringLiteral("server_link_cancel")));
    ui::DialogAction save(text(Text::saveLink, locale), kConfirm, ui::ButtonVariant::Filled,
                          ui::ButtonTone::Success, QStringLiteral("server_link_save"));
    // Filled when Save is triggered and read by the result callback, by which time the content may
    // be gone. It keeps its default state if the dialog is refused.
    auto plan = std::make_shared<LinkSave>();
    save.onTriggered = [guard, plan] {
        // Hands over both the links at opening and the current choice, so the plan can be drawn
        // from the two lists together.
        if (guard && !guard->refused())
            *plan = planLinkSave(guard->childrenAtOpening(), guard->chosen());
        return true;
    };
    actions.append(save);
    ui::Dialog* dialog = ui::Dialog::open(
        context, text(Text::linkTables, locale), content, actions,
        [self, master, plan](const QVariant& result) {
            if (!self)
                return;
            // Unlinking all goes by the master alone and ignores whatever was tapped on the chips;
            // saving uses the plan. Cancel matches neither branch and changes nothing.
            if (result.toString() == kUnlinkAll)
                self->unlinkMasterTable(master);
            else if (result.toString() == kConfirm)
                self->saveTableLinks(master, *plan);
        },
        options);
    setActionIcon(dialog, QStringLiteral("server_unlink_all"), ui::Icon::LinkOff, QColor(P::red));
    setActionIcon(dialog, QStringLiteral("server_link_save"), ui::Icon::Check, QColor(P::white));
    // The buttons can be reached only through the opened dialog, so Save is disabled at this late
    // point. Cancel and, where present, the unlink button stay usable.
    if (content->refused() && dialog) {
        for (QPushButton* button : dialog->actionButtons()) {
            if (button->objectName() == QStringLiteral("server_link_save"))
                button->setEnabled(false);
        }
    }
}

} // namespace talvorin::waiter
