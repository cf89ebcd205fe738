#pragma once

#include "platform/app_locale.h"

#include <QMenu>

class QToolButton;

namespace talvorin {

/// The menu of the UI languages on a tool button (an app bar's globe): one
/// entry per uiLanguages() entry, in that order and in the language's own
/// name. The button opens the menu at a press and shows no menu arrow.
/// Choosing an entry emits languageChosen() with its locale.
class LanguageMenu : public QMenu {
    Q_OBJECT
public:
    /// Installs the menu on `button`, which owns it from then on.
    explicit LanguageMenu(QToolButton* button);

Q_SIGNALS:
    void languageChosen(const AppLocale& locale);
};

} // namespace talvorin
