#pragma once

#include "platform/app_locale.h"
#include "screens/kitchen/kitchen_cards.h"

#include <QAbstractListModel>
#include <QMetaType>
#include <QSet>

#include <vector>

namespace talvorin {

/// The cards of the kitchen display as a list model: one row per card, in
/// the order of the list last given to setCards().
///
/// Changes are row-precise and never a reset, so a view keeps its scroll
/// position and repaints only what changed:
/// - setCards() compares the new cards with the shown ones by their keys and
///   only inserts, removes, moves (rowsMoved) or changes (dataChanged) the
///   rows that differ.
/// - setBusyKeys() signals dataChanged with BusyRole for the rows whose busy
///   state flips, and for no other row.
/// - setLocale() signals nothing: it changes only the display role's text,
///   and the screen repaints the cards itself when the language changes.
///
/// Roles, for a delegate or any other reader (read through
/// QModelIndex::data(), so that a proxy model in between works):
/// - Qt::DisplayRole, Qt::AccessibleTextRole (QString): the dish name in the
///   language of setLocale().
/// - CardKeyRole (QString): the card's key (KitchenDishGroup::key), stable
///   across setCards() while the card stays.
/// - CardRole (const KitchenDishGroup*): the row's card. The pointer stays
///   valid until the next setCards() or the model's end: read it at once,
///   never keep it.
/// - RevisionRole (quint64): grows whenever the row's card is inserted or
///   changed; with the key it names one look of the card's data.
/// - BusyRole (bool): a status command of the card is in flight (its busy
///   key, kitchen::busyKey, is among the busy keys); it takes no second tap.
class KitchenCardModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        CardKeyRole = Qt::UserRole + 1,
        CardRole,
        RevisionRole,
        BusyRole,
    };

    explicit KitchenCardModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    /// Replaces the cards, row by row (see the class comment).
    void setCards(std::vector<KitchenDishGroup> cards);
    /// The same with the cards `rows` of `all`, in that order: only the
    /// cards that are inserted or changed are copied. Two cards with the
    /// same mark (KitchenDishGroup::stamp) count as equal at no cost.
    void setCards(const std::vector<KitchenDishGroup>& all, const std::vector<int>& rows);
    const std::vector<KitchenDishGroup>& cards() const { return cards_; }
    const KitchenDishGroup& card(int row) const { return cards_[std::size_t(row)]; }
    /// Grows whenever the card in `row` is inserted or changed.
    quint64 revision(int row) const { return revisions_[std::size_t(row)]; }
    /// The row of the card with this key, or -1.
    int rowOf(const QString& key) const;

    /// The language of the display role.
    void setLocale(const AppLocale& locale) { locale_ = locale; }
    const AppLocale& locale() const { return locale_; }

    /// The busy keys of the commands in flight (see BusyRole).
    void setBusyKeys(const QSet<QString>& keys);
    bool hasBusyKeys() const { return !busyKeys_.isEmpty(); }
    bool isBusy(int row) const;

    /// Rows inserted, removed, moved and changed by the last setCards().
    struct Changes {
        int inserted = 0, removed = 0, moved = 0, changed = 0;
    };
    const Changes& lastChanges() const { return lastChanges_; }

private:
    /// setCards with the `count` new cards given by `at(i)` and taken into
    /// the model by `take(i)` (a move or a copy).
    template <typename At, typename Take> void applyCards(int count, At at, Take take);

    std::vector<KitchenDishGroup> cards_;
    std::vector<quint64> revisions_;
    quint64 lastRevision_ = 0;
    AppLocale locale_;
    QSet<QString> busyKeys_;
    Changes lastChanges_;
};

} // namespace talvorin

Q_DECLARE_METATYPE(const talvorin::KitchenDishGroup*)
