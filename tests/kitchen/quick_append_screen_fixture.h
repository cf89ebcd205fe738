#pragma once

// The quick-append screen in a shown window frame, the clock fixed at kT0.

#include "kitchen_fixtures.h"
#include "kitchen_screen_fixture.h"
#include "screens/kitchen/quick_append_dish_grid.h"
#include "screens/kitchen/quick_append_screen.h"
#include "screens/kitchen/quick_append_sheet.h"
#include "support/screen_test.h"

#include <QAbstractButton>

namespace talvorin::test {

/// Taps the dish, then waits for its sheet; the sheet's content or null.
inline QuickAppendSheet* openSheetFor(QuickAppendScreen& screen,
                                      const QString& dishId) {
    if (!screen.grid()->ensureDishVisible(dishId))
        return nullptr;
    QuickAppendDishTile* tile = screen.grid()->tile(dishId);
    if (!tile)
        return nullptr;
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    QCoreApplication::processEvents();
    return screen.openSheet();
}

/// Clicks a button of the sheet's table tile after scrolling it into view.
inline void clickTargetButton(QuickAppendSheet& sheet, const QString& tableId, bool deliver) {
    QuickAppendTargetTile* tile = sheet.tile(tableId);
    ASSERT_NE(tile, nullptr) << tableId.toStdString();
    if (auto* area = sheet.findChild<QScrollArea*>(QStringLiteral("quick_append_targets")))
        area->ensureWidgetVisible(tile);
    QAbstractButton* button = deliver ? tile->deliverButton() : tile->orderButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace talvorin::test
