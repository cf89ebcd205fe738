/*
 * Builds the plain values that menu cards display, along with the grid's measures and the time at
 * which cards may next look different. buildMenuCardModel works from its arguments alone, judging
 * the sold-out, new and release states at the one context.referenceTime, so cards built with the
 * same context agree. It dereferences context.l10n unchecked, so the pointer must be set.
 */
#include "screens/customer/menu_item_card_model.h"

#include "generated/app_localizations.h"
#include "models/money.h"
#include "services/timezone_helper.h"
#include "widgets/app_network_image.h"

#include <algorithm>

namespace talvorin {

// Takes margins and gaps off the width, splits the rest among the columns and leaves 110 of each
// card for the text side. Width 600 in 2 columns gives (600 - 20 - 10) / 2 - 110 = 175. A column
// count below 1 counts as 1, which keeps the division valid.
double menuPictureWidth(double width, int columns) {
    const int n = std::max(1, columns);
    return std::clamp((width - 20 - (n - 1) * 10) / n - 110, 120.0, 240.0);
}

int menuCardHeight(bool editing) {
    return editing ? 175 : 135;
}

QString soldOutUntilText(const DateTime& until, const QString& storeZone) {
    // Converting first lets the date roll over with the hour: 3/6 23:05 UTC reads 3/7 08:05 in a
    // zone nine hours ahead.
    const DateTime local = TimezoneHelper::utcToStoreLocal(until, storeZone);
    return QStringLiteral("%1/%2 %3:%4")
        .arg(local.month())
        .arg(local.day())
        .arg(local.hour(), 2, 10, QLatin1Char('0'))
        .arg(local.minute(), 2, 10, QLatin1Char('0'));
}

std::optional<DateTime> nextCardStateChange(const QList<MenuItem>& items, const DateTime& at) {
    std::optional<DateTime> next;
    auto consider = [&](const std::optional<DateTime>& time) {
        // Strictly after `at`: a time equal to it has already taken effect and would be returned
        // again and again. With `at` 12:00 and times 12:00, 15:00 and 13:00, the result is 13:00.
        if (time && time->isAfter(at) && (!next || time->isBefore(*next)))
            next = time;
    };
    for (const MenuItem& item : items) {
        consider(item.soldOutUntil);
        consider(item.newUntil);
        consider(item.preReleaseDate);
    }
    return next;
}

MenuCardModel buildMenuCardModel(const MenuItem& item, int inCartCount,
                                 const MenuCardContext& context) {
    const AppLocalizations& l10n = *context.l10n;
    const DateTime& at = context.referenceTime;
    MenuCardModel m;
    m.id = item.id;
    m.name = item.getName(context.locale);
    m.description = item.getDescription(context.locale);
    m.imageUrl = item.imageUrl;
    if (!item.imageUrl.isEmpty())
        m.fallbackUrl = AppNetworkImage::defaultFallbackFor(item.imageUrl);
    m.drink = isDrink(item);
    m.soldOut = item.isSoldOutAt(at);
    m.editing = context.editing;
    m.inCartCount = inCartCount;
    m.soldOutLabel = l10n.soldOut();
    // The until-time shows while it is still ahead; an indefinitely sold-out
    // dish with an old until-time left over shows none.
    if (m.soldOut && item.soldOutUntil && at.isBefore(*item.soldOutUntil))
        m.soldOutUntilLine =
            l10n.soldOutUntilLabel(soldOutUntilText(*item.soldOutUntil, context.storeZone));

    const bool buffetFree = isBuffetFree(item, context.buffet);
    const bool preRelease = item.preReleaseDate && item.preReleaseDate->isAfter(at);
    using Kind = CardBadge::Kind;
    if (buffetFree)
        m.badges.append({Kind::BuffetFree, QStringLiteral("畅吃免费")});
    if (item.canTakeaway == false)
        m.badges.append({Kind::DineInOnly, l10n.dineInOnly()});
    if (item.discountPrice)
        m.badges.append({Kind::Offer, l10n.discountOffer()});
    // A dish awaiting release never carries the new badge as well, even if isNewAt holds.
    if (preRelease)
        m.badges.append({Kind::ComingSoon, l10n.comingSoon()});
    else if (item.isNewAt(at))
        m.badges.append({Kind::New, l10n.newBadge()});
    if (item.availableWeekdays || (item.servingTimeSlots && !item.servingTimeSlots->isEmpty()))
        m.badges.append({Kind::Limited, l10n.limited()});

    m.idTag = QLatin1Char('#') + item.id;
    if (m.drink)
        m.drinkTag = l10n.drinks();
    // Buffet-free wins over discount and sold out: such a dish shows 0 with the full price struck
    // through, and keeps the Free tone even when sold out.
    if (buffetFree) {
        m.struckPriceText = money::yen(item.price);
        m.priceText = money::yen(0);
        m.priceTone = PriceTone::Free;
    } else {
        m.priceText = money::yen(item.discountPrice.value_or(item.price));
        if (item.discountPrice)
            m.struckPriceText = money::yen(item.price);
        // The first match decides, so a sold-out discounted drink is grey, though its discount
        // price and struck list price stay.
        m.priceTone = m.soldOut            ? PriceTone::SoldOut
                      : item.discountPrice ? PriceTone::Discount
                      : m.drink            ? PriceTone::Drink
                                           : PriceTone::Dish;
    }
    if (context.editing) {
        m.editText = l10n.edit();
        m.soldOutActionResumes = m.soldOut;
        m.soldOutActionText = m.soldOut ? l10n.resume() : l10n.setSoldOut();
        m.editLabels = {l10n.edit(), l10n.setSoldOut(), l10n.resume()};
    }
    return m;
}

} // namespace talvorin
