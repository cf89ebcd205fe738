#pragma once

#include "models/menu_item.h"
#include "models/text_map.h"
#include "platform/app_locale.h"

#include <functional>
#include <optional>

class QWidget;

namespace talvorin {

class AppLocalizations;

/// The first choice of every option, in option order (the options dialog's
/// preselection). Options without choices are left out.
TextMap defaultOptionSelection(const MenuItem& item);

/// Receives the chosen option id to choice id map, or nothing when the
/// user cancelled or closed the dialog.
using OptionsResult = std::function<void(const std::optional<TextMap>& selection)>;

/// The options dialog of a dish, the same control at every station that
/// takes orders: its name as the title, every option with
/// its choices as chips (the first choice preselected, exactly one chosen
/// per option; the chosen one filled and ticked, every chip a touch target
/// of at least 44 px), and cancel and confirm. The dialog is as wide as the
/// choices of its widest option want, up to its maximum; the chips wrap only
/// beyond that. Prices of choices above 0 show as
/// " (+¥100)" unless the dish is buffet-free. Options without choices are
/// left out. Chips are "option_chip_<option id>_<choice id>", the actions
/// "options_cancel" and "options_confirm".
void showOptionsDialog(QWidget* anyWidgetInWindow, const MenuItem& item, bool buffetFree,
                       const AppLocale& locale, const AppLocalizations& l10n, OptionsResult done);

} // namespace talvorin
