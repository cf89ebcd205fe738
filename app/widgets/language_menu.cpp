/*
 * Fills a popup menu with one action per UI language and attaches it to the button.
 */
#include "widgets/language_menu.h"

#include "platform/ui/style_roles.h"

#include <QToolButton>

namespace talvorin {

LanguageMenu::LanguageMenu(QToolButton* button)
    : QMenu(button) {
    for (const UiLanguage& language : uiLanguages()) {
        // The lambda keeps its own copy, since it runs long after this loop.
        const AppLocale locale = language.locale;
        addAction(language.name, this, [this, locale] { Q_EMIT languageChosen(locale); });
    }
    button->setPopupMode(QToolButton::InstantPopup);
    ui::StyleRoles::hideMenuIndicator(button);
    button->setMenu(this);
}

} // namespace talvorin
