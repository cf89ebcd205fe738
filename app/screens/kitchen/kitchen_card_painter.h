#pragma once

#include "platform/app_locale.h"
#include "platform/date_time.h"
#include "screens/kitchen/kitchen_cards.h"

#include <QRect>
#include <QRectF>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

class QPainter;

namespace talvorin {

class AppLocalizations;

/// The layout and painting of one kitchen card, apart from any model or
/// view: the delegate paints with it, the view hit-tests the buttons with
/// the same geometry.

/// What every card is painted with, the same for all of them.
struct KitchenCardContext {
    DateTime now;     // the time of the screen's last refresh: waited minutes, overdue
    AppLocale locale; // the UI language of the card texts
    /// The catalogue of `locale` (AppLocalizations::of, which lives as long
    /// as the program). Without one nothing is painted.
    const AppLocalizations* l10n = nullptr;
    /// The dishes whose recipe button shows: their menu entry has a
    /// preparation text in `locale` (kitchen::recipeDishIds).
    QSet<QString> recipeDishIds;

    bool hasRecipe(const KitchenDishGroup& card) const {
        return recipeDishIds.contains(card.menuItem.id);
    }
};

/// The small icon buttons at the end of a card's dish row.
enum class CardTool { recipe, print };

/// Where the parts of a card lie inside its rectangle: the frame, the header
/// (party, service, clock, waited minutes), the middle (dish row, options,
/// note), the tools at the end of the dish row (the recipe button when the
/// dish has a recipe, then the print button), and the action row with its
/// buttons left to right (none when the card offers no action).
///
/// The middle scrolls when its content is taller: the tools move with it
/// (they lie where they show at the given scroll offset, and only their
/// part inside `middle` can be hit).
struct KitchenCardGeometry {
    QRectF frame;
    QRectF header;
    QRectF middle;
    QRectF actionRow;
    std::vector<std::pair<kitchen::CardAction, QRectF>> buttons;
    std::vector<std::pair<CardTool, QRectF>> tools;
    /// Where the dish row's name and portion badge end (left of the tools).
    qreal dishRowRight = 0;
};
KitchenCardGeometry kitchenCardGeometry(const QRect& rect, const KitchenDishGroup& card,
                                        bool hasRecipe, int scroll = 0);

/// How far, in pixels, the middle of `card` painted into `rect` can scroll:
/// how much taller its content (dish row, options, note) is than the room
/// between header and action row; 0 when it fits.
int kitchenCardScrollRange(const QRect& rect, const KitchenDishGroup& card,
                           const KitchenCardContext& context);

/// Paints `card` into `rect` in its steps: frame, header, middle and action
/// row (the buttons of an open card, else a finished, cancelled or expired
/// banner). A `busy` card fades its buttons and turns a spinner, at
/// `spinnerAngle` degrees, in place of their icons. The middle shows its
/// content `scroll` pixels down (clamped to kitchenCardScrollRange), with a
/// short fade at each edge that has more beyond it. Leaves the painter's
/// state as it found it except pen, brush and font; `context.l10n` must be
/// set.
void paintKitchenCard(QPainter& painter, const QRect& rect, const KitchenDishGroup& card,
                      const KitchenCardContext& context, bool busy, int spinnerAngle,
                      int scroll = 0);

} // namespace talvorin
