#pragma once

#include "platform/keyed_list_model.h"
#include "screens/waiter/server_dish_rules.h"

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>

#include <vector>

class QLabel;
class QListView;
class QStackedLayout;

namespace talvorin {

class ImageCacheManager;

namespace waiter {

/// The dish cards of the grid: one row per DishCardView, keyed by dish id,
/// changed row by row (KeyedListModel). Qt::DisplayRole is the dish's name,
/// CardRole the row's view (a pointer valid until the next setRows()).
class ServerDishModel : public KeyedListModel<DishCardView> {
public:
    enum Role { CardRole = Qt::UserRole + 1, IdRole };
    using KeyedListModel::KeyedListModel;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    QString keyOf(const DishCardView& row) const override { return row.id; }
};

/// The menu pictures of the cards, loaded through the shared picture cache
/// when a card first asks for one, decoded once at 480 × 300 (covering) and
/// kept by address. A picture that cannot be loaded tries its fallback
/// address once; when that fails too the card shows its placeholder.
class ServerDishPictures : public QObject {
    Q_OBJECT
public:
    explicit ServerDishPictures(QObject* parent = nullptr, ImageCacheManager* cache = nullptr);

    enum class State { loading, shown, failed };
    /// Starts loading on the first call for `url`.
    State state(const QString& url, const QString& fallbackUrl);
    /// The decoded picture of `url` once shown, else a null pixmap.
    QPixmap pixmap(const QString& url) const;

Q_SIGNALS:
    /// A picture was shown or failed: the cards repaint.
    void settled();

private:
    struct Entry {
        State state = State::loading;
        QPixmap pixmap;
    };
    void load(const QString& url, const QString& from, const QString& fallbackUrl);

    ImageCacheManager* cache_;
    QHash<QString, Entry> entries_;
};

/// Paints one dish card per row: picture area (picture, placeholder, cart
/// count badge, sold-out cover) at the left, tags, name, prices and the
/// options or add button at the right.
class ServerDishDelegate : public QStyledItemDelegate {
public:
    ServerDishDelegate(ServerDishPictures& pictures, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setCardSize(const QSize& size, int pictureWidth);
    /// The card's rectangle inside a grid cell.
    QRect cardRect(const QRect& cell) const;

private:
    ServerDishPictures& pictures_;
    QSize cardSize_{338, kDishCardHeight};
    int pictureWidth_ = 228;
};

/// The grid of dish cards under the table order screen's category bar, or,
/// without dishes, the empty message. Cards are painted only as they come
/// into view; a refresh with new cards changes only the rows that differ,
/// so the scroll position survives every store event.
///
/// Object names: "server_dish_grid" (the list view), "server_dish_grid_empty"
/// (the message).
class ServerDishGrid : public QWidget {
    Q_OBJECT
public:
    explicit ServerDishGrid(QWidget* parent = nullptr, ImageCacheManager* cache = nullptr);

    /// The cards to show, in grid order, and the text shown without any.
    void setCards(std::vector<DishCardView> cards, const QString& emptyText);

    ServerDishModel* model() const { return model_; }
    QListView* view() const { return view_; }
    int columns() const { return columns_; }
    QSize cardSize() const;
    int pictureWidth() const { return pictureWidth_; }
    /// The card of a dish in view coordinates (an empty rectangle when it is
    /// not listed).
    QRect cardRect(const QString& dishId) const;

Q_SIGNALS:
    /// A card that is not sold out was tapped.
    void dishTapped(const QString& dishId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    ServerDishModel* model_ = nullptr;
    ServerDishPictures* pictures_ = nullptr;
    ServerDishDelegate* delegate_ = nullptr;
    QListView* view_ = nullptr;
    QWidget* empty_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    int columns_ = 1;
    int pictureWidth_ = 240;
    int laidOutWidth_ = -1;
};

} // namespace waiter
} // namespace talvorin

Q_DECLARE_METATYPE(const talvorin::waiter::DishCardView*)
