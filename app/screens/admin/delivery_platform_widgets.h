#pragma once

#include "models/menu_item.h"
#include "platform/ui/icon.h"
#include "screens/admin/delivery_platform_rules.h"
#include "widgets/app_network_image.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QPointer>

#include <functional>

class QCheckBox;
class QLabel;
class QToolButton;

namespace talvorin {

namespace admin {

/// The look of a platform: its colour and icon.
struct PlatformLook {
    QColor color;
    ui::Icon::Kind icon;
};
PlatformLook platformLook(const QString& key);

/// A frame in a colour: a faint tint of it inside a thin border of it, or,
/// without a tint, clear inside a grey border.
class TintedFrame : public QFrame {
public:
    explicit TintedFrame(QWidget* parent = nullptr);
    void setColor(const QColor& color, bool tinted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    bool tinted_ = true;
};

/// One platform's card at the top of the page: icon, name and a settings
/// button; the export directory and the number of listed dishes; the two
/// multipliers.
class PlatformCard : public TintedFrame {
    Q_OBJECT
public:
    PlatformCard(const DeliveryPlatform& platform, QWidget* parent = nullptr);
    void show(const PlatformSettings& settings, int listed);

    QLabel* nameLabel() const { return name_; }
    QLabel* directoryLabel() const { return directory_; }
    QLabel* multiplierLabel() const { return multipliers_; }

Q_SIGNALS:
    void settingsRequested();

private:
    QLabel* name_ = nullptr;
    QLabel* directory_ = nullptr;
    QLabel* multipliers_ = nullptr;
};

/// A dish's listing on one platform, in its row: a tick box, the platform's
/// name and the delivery and pickup prices. A tap anywhere on the tile asks
/// to flip the listing; the tick box asks for its new state.
class PlatformTile : public TintedFrame {
    Q_OBJECT
public:
    PlatformTile(const DeliveryPlatform& platform, const QString& itemId,
                 QWidget* parent = nullptr);
    void show(bool listed, double deliveryPrice, double pickupPrice);
    bool isListed() const { return listed_; }
    QCheckBox* checkBox() const { return check_; }
    QLabel* priceLabel() const { return prices_; }

Q_SIGNALS:
    /// The listing the user asks for.
    void listingRequested(bool listed);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor color_;
    QCheckBox* check_ = nullptr;
    QLabel* prices_ = nullptr;
    bool listed_ = false;
};

/// One dish of the list: picture, "#id" badge, main and Japanese names,
/// the dine-in price and a tile per platform.
class PlatformItemRow : public QFrame {
    Q_OBJECT
public:
    explicit PlatformItemRow(const QString& itemId, QWidget* parent = nullptr);
    /// Shows `item` with the platforms' settings (first UberEats, then
    /// RocketNow); the picture is loaded again only when its address changed.
    void show(const MenuItem& item, const QList<PlatformSettings>& settings);

    PlatformTile* tile(const QString& key) const;
    QLabel* mainNameLabel() const { return main_; }
    QLabel* secondNameLabel() const { return second_; }
    QLabel* priceLabel() const { return price_; }
    AppNetworkImage* picture() const { return picture_; }

Q_SIGNALS:
    void listingRequested(const QString& platformKey, bool listed);

protected:
    /// A thin line under the row separates it from the next.
    void paintEvent(QPaintEvent* event) override;

private:
    void showPicture(const QString& url);

    QString itemId_;
    QString pictureUrl_;
    QWidget* pictureHolder_ = nullptr;
    QPointer<AppNetworkImage> picture_;
    QLabel* badge_ = nullptr;
    QLabel* main_ = nullptr;
    QLabel* second_ = nullptr;
    QLabel* price_ = nullptr;
    QList<PlatformTile*> tiles_;
};

} // namespace admin
} // namespace talvorin
