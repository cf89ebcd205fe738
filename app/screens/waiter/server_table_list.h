#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace talvorin {

class ServerScreen;

namespace waiter {

/// What one table's row shows.
struct TableRowView {
    QString tableId;
    QString badge;
    QString name;
    bool takeaway = false;
    bool occupied = false;
    bool linkedChild = false;
    bool selected = false;
    bool serviceCall = false;
    QString callText;
    /// "Vacant", or the bill's total and the time the guests have been there.
    QString status;
    QString detail;
    bool operator==(const TableRowView&) const = default;
};

/// One painted row of the table list; a tap opens the table.
class ServerTableRow : public QAbstractButton {
public:
    explicit ServerTableRow(QWidget* parent = nullptr);
    void set(const TableRowView& view);
    const TableRowView& view() const { return view_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TableRowView view_;
};

/// The station's tables as a plain list under the "Table Occupancy" title:
/// every table with its badge, name, state and open service call; a tap
/// opens the table. Rows are kept by table id and updated in place.
class ServerTableList : public QWidget {
public:
    explicit ServerTableList(ServerScreen& station, QWidget* parent = nullptr);
    void refresh();
    ServerTableRow* row(const QString& tableId) const { return rows_.value(tableId); }

private:
    ServerScreen& station_;
    QLabel* title_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QHash<QString, ServerTableRow*> rows_;
};

} // namespace waiter
} // namespace talvorin
