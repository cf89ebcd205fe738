#pragma once

#include "models/menu_item.h"
#include "models/order.h"
#include "models/order_item.h"
#include "models/order_status.h"
#include "models/text_map.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <tuple>
#include <vector>

namespace talvorin {

class AppLocalizations;

/// The rules of the kitchen and bar display as pure functions: which lines a
/// station shows, how they gather into cards (one per party, dish, line
/// status and chosen options), the order of the cards, the counters and the
/// dish batch bar. Everything takes "now" as an argument, so tests fix it.

namespace kitchen {

/// How long a finished line stays on the display.
inline constexpr std::int64_t kFinishedVisibleSeconds = 60;
/// How far ahead a reservation starts to show.
inline constexpr std::int64_t kReservationLeadSeconds = 43200;
/// Waiting this many minutes makes an unfinished card overdue.
inline constexpr std::int64_t kOverdueMinutes = 15;

/// The station role: the screen's own role when given, else the
/// connection's role, else "kitchen". "drink" shows bar lines, "kitchen"
/// kitchen lines, anything else every line.
QString stationRole(const std::optional<QString>& configured,
                    const std::optional<QString>& connectionRole);

/// Both absent: equal; one absent: not equal; else the same number of
/// entries and every key of `a` mapping to an equal text in `b` (the order
/// of the entries does not count). An empty map is not an absent one.
bool areOptionsEqual(const std::optional<TextMap>& a, const std::optional<TextMap>& b);

} // namespace kitchen

/// One card: the lines of one party, dish, status and chosen options. A card
/// holds copies of what it shows, so it outlives the orders it came from.
struct KitchenDishGroup {
    QString orderId; // the order of the card's first line
    QString tableId; // that order's table
    bool isTakeaway = false;
    std::optional<QString> customerName;
    std::optional<QString> note; // the orders' messages, "; "-joined
    DateTime time;               // the earliest line time of the card
    std::optional<DateTime> reservationTime;
    MenuItem menuItem;                         // the first line's copy
    std::optional<TextMap> options;            // the first line's chosen options
    OrderStatus status = OrderStatus::pending; // shared by every line
    QList<OrderItem> items;                    // one line is one portion
    QHash<QString, QString> itemOrderIds;      // line id to order id
    /// Identity of the card across rebuilds: its party, dish, status and
    /// options (see kitchen::cardKey). Unique within one build.
    QString key;
    /// A mark of the card's content: two cards with the same mark other than
    /// 0 hold the same content. kitchen::LiveCards gives every card it makes
    /// a new mark, process-wide, so that comparing two looks of an unchanged
    /// card costs one number; 0 (any card made otherwise) says nothing. Who
    /// changes a marked card's fields clears its mark.
    quint64 stamp = 0;

    int quantity() const { return int(items.size()); }
    /// The order a line of this card belongs to (the card's order when the
    /// line is unknown).
    QString orderIdOf(const QString& lineId) const { return itemOrderIds.value(lineId, orderId); }

    /// Every field but the mark.
    auto content() const {
        return std::tie(orderId, tableId, isTakeaway, customerName, note, time, reservationTime,
                        menuItem, options, status, items, itemOrderIds, key);
    }
    /// Equal content (the mark is not content; the same mark other than 0
    /// is enough).
    bool operator==(const KitchenDishGroup& other) const {
        if (stamp != 0 && stamp == other.stamp)
            return true;
        return content() == other.content();
    }
};

namespace kitchen {

/// Cards of the live orders for a station, sorted: reservation time (else
/// card time) ascending, then table id and dish id as text; equal cards keep
/// the order in which they were made.
///
/// Orders that are expired or cancelled, and reservations more than 12 hours
/// ahead, are left out; so are lines of another station and finished lines
/// whose finish time lies 60 seconds or more back. Takeaway lines of named
/// customers share a card per table and name (several takeaway slots often
/// carry the same placeholder name); unnamed ones per order; reservations per
/// name (or order when unnamed); dine-in lines per table.
std::vector<KitchenDishGroup> buildCards(const QList<Order>& orders, const QString& stationRole,
                                         const DateTime& now);

/// The cards of the live orders, kept from one refresh to the next. update()
/// gives exactly what buildCards gives for the same orders, role and time,
/// but reads again only the orders that changed and makes again only the
/// cards that hold a line of them; every other card stays as it was, with
/// its mark (KitchenDishGroup::stamp), so a model compares it at no cost.
///
/// An order counts as unchanged when it is equal to the order last read
/// under its id, the time shows and hides the same of its lines, and none of
/// its lines takes "now" as its time. A new role, orders that changed their
/// order among themselves, repeated order ids, or changes to more than half
/// of the orders make every card anew.
class LiveCards {
public:
    /// The cards, as buildCards(orders, stationRole, now).
    const std::vector<KitchenDishGroup>& update(const QList<Order>& orders,
                                                const QString& stationRole, const DateTime& now);
    const std::vector<KitchenDishGroup>& cards() const { return cards_; }
    /// Forgets everything: the next update makes every card.
    void clear();

    /// What the last update did.
    struct Work {
        bool full = false;  // every card made anew
        int ordersRead = 0; // orders read again
        int cardsMade = 0;  // cards made (again)
        bool operator==(const Work&) const = default;
    };
    const Work& lastWork() const { return work_; }

private:
    /// A line on show: its place in the order, its card time and card key.
    struct Line {
        int item = 0;
        DateTime time;
        QString key;
        std::size_t hash = 0; // of key
    };
    /// An order as last read.
    struct Slot {
        Order order;
        bool shown = false;      // the order shows at all
        bool followsNow = false; // a line's time may be "now"
        std::vector<Line> lines; // the lines on show, in order
    };
    /// The keys of the cards to make again.
    class KeySet;

    Slot read(const Order& order, const DateTime& now) const;
    /// The time shows and hides the same lines of `slot` as when it was read.
    bool showsAlike(const Slot& slot, const DateTime& now) const;
    void rebuildAll(const QList<Order>& orders, const DateTime& now);
    /// False when the change calls for rebuildAll.
    bool updateChanged(const QList<Order>& orders, const DateTime& now);
    static void mark(KitchenDishGroup& card);

    bool valid_ = false;
    QString role_;
    std::optional<DateTime> now_;
    std::vector<Slot> slots_;    // in the order of the orders
    QHash<QString, int> slotOf_; // order id to slot
    std::vector<KitchenDishGroup> cards_;
    /// Per card: the place of its first line in its first order (card.orderId).
    std::vector<int> firstLines_;
    Work work_;
};

/// "5_12_pending_false": table, dish, status name and takeaway flag. Cards
/// of one table, dish, status and flag share it.
QString busyKey(const KitchenDishGroup& card);

/// The counters of the top bar: portions by status over all cards.
struct Counters {
    int waiting = 0;   // pending
    int preparing = 0; // preparing
    int finished = 0;  // ready or completed (the recently finished)
    bool operator==(const Counters&) const = default;
};
Counters countPortions(const std::vector<KitchenDishGroup>& cards);

/// The cook can still act on the card: pending or preparing. Cancelled and
/// expired lines are shown but are neither counted nor offered.
bool isActionable(OrderStatus status);

/// One entry of the dish batch bar: a dish with portions still to make.
struct DishBatchSummary {
    MenuItem menuItem;  // of the dish's first unfinished card
    int quantity = 0;   // unfinished portions over all parties
    int tableCount = 0; // distinct table ids (compared exactly)
    DateTime earliest;  // the earliest card time among them
};
/// The summaries, largest quantity first, then the oldest first.
QList<DishBatchSummary> batchSummaries(const std::vector<KitchenDishGroup>& cards);

/// What the display shows under a dish filter.
struct FilterResult {
    std::optional<QString> selectedDishId; // cleared when its dish is no longer offered
    std::vector<int> visible;              // indices into the cards, in card order
    int total = 0;                         // portions over all summaries
};
FilterResult applyDishFilter(const std::vector<KitchenDishGroup>& cards,
                             const QList<DishBatchSummary>& summaries,
                             const std::optional<QString>& selectedDishId);

/// The derived look and actions of one card at a time.
struct CardState {
    bool done = false;      // ready or completed
    bool preparing = false; // preparing
    bool inactive = false;  // cancelled or expired
    std::int64_t waitedMinutes = 0;
    bool overdue = false;
    int quantity = 0;
};
/// Waited minutes count from the card time, or from the reservation time when
/// that is later: a reservation does not wait before its time.
CardState cardState(const KitchenDishGroup& card, const DateTime& now);

/// The buttons of a card's action row, left to right.
enum class CardAction { startPreparing, markReady, finishOne, finishAll };
std::vector<CardAction> cardActions(const KitchenDishGroup& card);

/// The status update calls of an action: one per order, in the order the
/// orders first appear among the card's lines. A single call uses
/// updateItemStatus, a batch batchUpdateItemsStatus.
struct StatusCall {
    QString orderId;
    QStringList itemIds;
    OrderStatus target = OrderStatus::ready;
    bool single = false;
};
std::vector<StatusCall> statusCalls(const KitchenDishGroup& card, CardAction action);

// ---- texts -------------------------------------------------------------------

/// The party chip: "Takeaway (Name)", "Reservation (Name)" or "7号桌".
QString partyText(const KitchenDishGroup& card, const AppLocalizations& l10n);
/// The card is marked takeaway (its flag, or the table "takeaway").
bool showsTakeaway(const KitchenDishGroup& card);
/// "HH:mm" of the card time, device-local.
QString clockText(const DateTime& time);
/// "Size: Large, Spice: Mild" in the UI language; unknown options and
/// choices show their ids. Empty when the card has no options.
QString optionsText(const KitchenDishGroup& card, const AppLocale& locale);
/// "⚠️ 备注: " and the note; empty without a note.
QString noteText(const KitchenDishGroup& card);
/// The label of an action button ("Start Preparing", "完成 1 份", ...).
QString actionText(CardAction action, int quantity, const AppLocalizations& l10n);
/// The batch bar's title and table-count suffix in the UI language.
QString batchBarTitle(const AppLocale& locale);
QString tableCountText(int tables, const AppLocale& locale);
/// The warning after a failed status command.
QString commandFailedText();
/// What the sound switch and the test button say on a terminal that cannot
/// play sound, in the UI language.
QString soundUnavailableText(const AppLocale& locale);

/// How a station bar's sound controls look (the kitchen display's and the
/// workbench's): the test button shows while sound is switched on; the
/// switch shows sound on only while it is on and the terminal can play it;
/// on a terminal that cannot, both say why.
struct SoundControls {
    bool testVisible = false;
    bool switchShowsOn = false;
    QString testToolTip;
    QString switchToolTip;
    bool operator==(const SoundControls&) const = default;
};
SoundControls soundControls(bool enabled, bool available, const AppLocalizations& l10n,
                            const AppLocale& locale);

} // namespace kitchen

} // namespace talvorin
