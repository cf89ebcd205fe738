#pragma once

#include "models/menu_item.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"
#include "widgets/app_network_image.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <optional>

class QResizeEvent;

namespace talvorin {

class AppLocalizations;

/// What one dish tile shows, worked out by the screen's refresh.
struct DishTileData {
    MenuItem item;
    /// Waiting portions of the dish (pending or preparing).
    int unfinished = 0;
    /// The store's latest order time of the dish, when known.
    std::optional<DateTime> latest;
    bool operator==(const DishTileData&) const = default;
};

/// What every tile of one refresh shares.
struct DishTileContext {
    AppLocale locale;
    /// The catalogue's word for drinks (the drink tag).
    QString drinksText;
    DateTime now;
    bool operator==(const DishTileContext&) const = default;
};

/// One dish of the quick-append grid: the picture (or its placeholder) at the
/// left with the sold-out veil, then the tag row (id, drink, waiting portions,
/// last ordered), the name in up to two lines and the price line with its add
/// marker. Painted, except for the picture; a tap anywhere emits tapped().
/// Its object name is "quick_append_dish_<id>".
class QuickAppendDishTile : public QWidget {
    Q_OBJECT
public:
    explicit QuickAppendDishTile(const QString& dishId, QWidget* parent = nullptr);

    /// Shows `data` as of `now`; the picture is made again only when its
    /// address or drink look changed.
    void set(const DishTileData& data, const DishTileContext& context);
    const DishTileData& data() const { return data_; }
    bool isSoldOut() const { return soldOut_; }
    /// The texts of the tag row, left to right.
    QStringList tagTexts() const;
    AppNetworkImage* picture() const { return image_; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Tag {
        QString text;
        int icon = -1; // ui::Icon::Kind, or none
        QRgb foreground = 0;
        QRgb background = 0;
    };
    QList<Tag> tags() const;
    QRect pictureRect() const;
    void rebuildPicture();

    DishTileData data_;
    DishTileContext context_;
    bool soldOut_ = false;
    bool drink_ = false;
    QString pictureUrl_;
    bool pictureDrink_ = false;
    bool pictureMade_ = false;
    QPointer<AppNetworkImage> image_;
    QWidget* placeholder_ = nullptr;
    QWidget* veil_ = nullptr;
    bool pressed_ = false;
};

/// The dish grid of the quick-append screen: 1 to 4 columns by width, tiles
/// 135 px high, 8 px apart and from the edges, in a vertical scroll area.
/// Tiles are kept by dish id and reused across refreshes, and made only when
/// they first come into view; tiles out of view are hidden.
class QuickAppendDishGrid : public QScrollArea {
    Q_OBJECT
public:
    explicit QuickAppendDishGrid(QWidget* parent = nullptr);

    /// The dishes in display order as of `now`.
    void setDishes(const QList<DishTileData>& dishes, const DishTileContext& context);

    int columns() const { return columns_; }
    int dishCount() const { return int(dishes_.size()); }
    /// The tile of a dish, made or not yet made (null).
    QuickAppendDishTile* tile(const QString& dishId) const { return tiles_.value(dishId); }
    /// How many tiles exist (those that were in view at some time).
    int madeTileCount() const { return int(tiles_.size()); }
    /// Scrolls until the dish's tile is in view and made; false for an
    /// unknown dish.
    bool ensureDishVisible(const QString& dishId);

Q_SIGNALS:
    void dishTapped(const QString& dishId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void placeVisible();
    QRect tileRect(int index) const;

    QList<DishTileData> dishes_;
    DishTileContext context_;
    QWidget* content_ = nullptr;
    QHash<QString, QuickAppendDishTile*> tiles_;
    int columns_ = 1;
    double tileWidth_ = 0;
};

} // namespace talvorin
