#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QString>

#include <algorithm>
#include <vector>

namespace talvorin {

/// A list model of value rows, each named by a key, that takes a whole new
/// list with setRows() and turns it into the fewest row changes: rows whose
/// key is gone are removed, rows that moved are moved (rowsMoved), new keys
/// are inserted and rows whose value differs get dataChanged. Never a reset,
/// so a view keeps its scroll position, selection and current row, and
/// repaints only what changed.
///
/// `Row` needs operator==; `keyOf(row)` names it (keys are unique in a list).
template <typename Row> class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }

    const std::vector<Row>& rows() const { return rows_; }
    const Row& row(int i) const { return rows_[std::size_t(i)]; }

    /// The row of `key`, or -1.
    int rowOf(const QString& key) const {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (keyOf(rows_[i]) == key)
                return int(i);
        }
        return -1;
    }

    /// Rows inserted, removed, moved and changed by the last setRows().
    struct Changes {
        int inserted = 0, removed = 0, moved = 0, changed = 0;
    };
    const Changes& lastChanges() const { return lastChanges_; }

    /// Replaces the rows with `next`, row by row (see the class comment).
    void setRows(std::vector<Row> next) {
        lastChanges_ = {};
        QSet<QString> nextKeys;
        nextKeys.reserve(qsizetype(next.size()));
        for (const Row& r : next)
            nextKeys.insert(keyOf(r));

        // 1. Rows whose key is gone, in runs from the end.
        for (int i = int(rows_.size()) - 1; i >= 0; --i) {
            if (nextKeys.contains(keyOf(rows_[std::size_t(i)])))
                continue;
            int first = i;
            while (first > 0 && !nextKeys.contains(keyOf(rows_[std::size_t(first - 1)])))
                --first;
            beginRemoveRows({}, first, i);
            rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
            endRemoveRows();
            lastChanges_.removed += i - first + 1;
            i = first;
        }

        // 2. Walk the new order: keep, move up, or insert; then update.
        for (int i = 0; i < int(next.size()); ++i) {
            Row& wanted = next[std::size_t(i)];
            const QString key = keyOf(wanted);
            if (i >= int(rows_.size()) || keyOf(rows_[std::size_t(i)]) != key) {
                int from = -1;
                for (int j = i + 1; j < int(rows_.size()); ++j) {
                    if (keyOf(rows_[std::size_t(j)]) == key) {
                        from = j;
                        break;
                    }
                }
                if (from < 0) {
                    beginInsertRows({}, i, i);
                    rows_.insert(rows_.begin() + i, std::move(wanted));
                    endInsertRows();
                    ++lastChanges_.inserted;
                    continue;
                }
                beginMoveRows({}, from, from, {}, i);
                std::rotate(rows_.begin() + i, rows_.begin() + from, rows_.begin() + from + 1);
                endMoveRows();
                ++lastChanges_.moved;
            }
            Row& shown = rows_[std::size_t(i)];
            if (!(shown == wanted)) {
                shown = std::move(wanted);
                const QModelIndex at = index(i);
                Q_EMIT dataChanged(at, at);
                ++lastChanges_.changed;
            }
        }
    }

protected:
    virtual QString keyOf(const Row& row) const = 0;

private:
    std::vector<Row> rows_;
    Changes lastChanges_;
};

} // namespace talvorin
