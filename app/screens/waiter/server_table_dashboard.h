#pragma once

#include "screens/waiter/server_dashboard_rules.h"

#include <QAbstractButton>
#include <QHash>
#include <QWidget>

class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace talvorin {

class FilledButton;
class ServerScreen;

namespace waiter {

class Pill;

/// One painted table tile (a TileView); a tap emits clicked().
class ServerTableTile : public QAbstractButton {
public:
    explicit ServerTableTile(QWidget* parent = nullptr);
    void set(const TileView& view);
    const TileView& view() const { return view_; }
    /// How often the tile changed what it shows (tests count repaints).
    int applyCount() const { return applyCount_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TileView view_;
    int applyCount_ = 0;
};

/// The amber box of upcoming reservations above the tiles: a heading with
/// their count and one entry per reservation with its "Seat Guest" button.
/// Entries are kept by order id and updated in place.
///
/// Object names: "server_reservation_banner", "server_reservation_heading",
/// per entry "server_reservation_<order id>" with
/// "server_reservation_name_<id>", "server_reservation_seats_<id>",
/// "server_reservation_clock_<id>", "server_reservation_detail_<id>" and
/// "server_seat_button_<id>".
class ServerReservationBanner : public QWidget {
    Q_OBJECT
public:
    explicit ServerReservationBanner(QWidget* parent = nullptr);
    void set(const QList<ReservationEntry>& entries, const AppLocale& locale);
    int entryCount() const { return int(order_.size()); }

Q_SIGNALS:
    void seatClicked(const QString& orderId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Row {
        QWidget* box = nullptr;
        QLabel* name = nullptr;
        Pill* seats = nullptr;
        QLabel* clock = nullptr;
        QLabel* detail = nullptr;
        FilledButton* seat = nullptr;
        QWidget* divider = nullptr;
    };
    Row makeRow(const QString& orderId);

    QLabel* heading_ = nullptr;
    QLabel* hint_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QHash<QString, Row> rowById_;
    QStringList order_;
};

/// The body of the waiter station: the "Table Occupancy" title, the
/// reservation banner while reservations wait, and a tile per table, at
/// most 160 pixels wide and 1.1 times as wide as high, 12 pixels apart,
/// scrolling when they do not fit. Tiles are kept by table id and change
/// only when what they show changes.
///
/// Object names: "server_dashboard", "server_tables_title",
/// "server_dashboard_scroll", the tiles "table_grid_cell_<id>".
class ServerTableDashboard : public QWidget {
    Q_OBJECT
public:
    explicit ServerTableDashboard(ServerScreen& station, QWidget* parent = nullptr);
    void refresh();

    ServerTableTile* tile(const QString& tableId) const { return tiles_.value(tableId); }
    ServerReservationBanner* banner() const { return banner_; }
    int columns() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void tapped(const QString& tableId);
    void showChildSheet(const QString& child, const QString& master);

    ServerScreen& station_;
    QLabel* title_ = nullptr;
    ServerReservationBanner* banner_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* grid_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    QHash<QString, ServerTableTile*> tiles_;
    int columns_ = 0;
};

} // namespace waiter
} // namespace talvorin
