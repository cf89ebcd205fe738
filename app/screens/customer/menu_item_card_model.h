#pragma once

#include "models/menu_item.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"
#include "screens/customer/customer_screen_state.h"
#include "widgets/menu_grid_rules.h"

#include <QList>
#include <QString>

namespace talvorin {

class AppLocalizations;

// The menu grid of a category page, from its width W in logical pixels.

/// The card width less 110 (margins 10, gaps 10), clamped to 120..240.
double menuPictureWidth(double width, int columns);
/// 175 in menu-editing mode, else 135.
int menuCardHeight(bool editing);

/// "3/7 09:05": month and day unpadded, hour and minute padded, of the
/// instant in the store's zone.
QString soldOutUntilText(const DateTime& until, const QString& storeZone);

/// One small tag on a card's picture, in stacking order.
struct CardBadge {
    enum class Kind { BuffetFree, DineInOnly, Offer, ComingSoon, New, Limited };
    Kind kind;
    QString text;
    bool operator==(const CardBadge&) const = default;
};

/// How the card's price is coloured.
enum class PriceTone {
    Dish,     ///< dark orange
    Drink,    ///< dark blue
    Discount, ///< red, the list price struck through after it
    SoldOut,  ///< grey
    Free,     ///< green "¥0" after the struck-through price
};

/// Everything a menu card shows; equal models look the same, so a card
/// whose model did not change is left alone.
struct MenuCardModel {
    QString id;
    QString name;        ///< "#101 Gyoza" in the UI language
    QString description; ///< empty: no description strip
    QString imageUrl;
    QString fallbackUrl;
    bool drink = false;
    bool soldOut = false;
    bool editing = false;
    int inCartCount = 0;
    QString soldOutLabel;     ///< the veil's tag
    QString soldOutUntilLine; ///< "Sold out until 3/7 09:05"; empty without an until-time
    QList<CardBadge> badges;
    QString idTag;    ///< "#101"
    QString drinkTag; ///< `drinks` for a drink, else empty
    QString priceText;
    QString struckPriceText; ///< empty: nothing struck through
    PriceTone priceTone = PriceTone::Dish;
    QString editText;
    /// The right editing button: resume for a sold-out dish, else set sold out.
    bool soldOutActionResumes = false;
    QString soldOutActionText;
    /// Every label the editing buttons can carry, so that every card of a
    /// grid makes the same room for them.
    QStringList editLabels;

    bool operator==(const MenuCardModel&) const = default;
};

/// What every card of one refresh shares.
struct MenuCardContext {
    const AppLocalizations* l10n = nullptr;
    AppLocale locale;
    /// The reservation time, else now (the states are judged then).
    DateTime referenceTime;
    QString storeZone;
    BuffetContext buffet;
    bool editing = false;
};

/// The first instant after `at` at which a card of `items` judged at a
/// later time could look different (a sold-out, new or release time passes);
/// nothing when no such time lies ahead.
std::optional<DateTime> nextCardStateChange(const QList<MenuItem>& items, const DateTime& at);

MenuCardModel buildMenuCardModel(const MenuItem& item, int inCartCount,
                                 const MenuCardContext& context);

} // namespace talvorin
