// The language menu on a tool button: every supported UI locale once, in
// the order of the supported locales and in its own name, and a choice
// reports the locale of the entry.
#include "platform/ui/style_roles.h"
#include "services/locale_provider.h"
#include "widgets/language_menu.h"

#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace talvorin {
namespace {

TEST(LanguageMenuTest, OneEntryPerSupportedLocaleInItsOwnNameAndTheChoiceReportsIt) {
    QToolButton button;
    auto* menu = new LanguageMenu(&button);
    EXPECT_EQ(button.menu(), menu);
    EXPECT_EQ(button.popupMode(), QToolButton::InstantPopup) << "opens at a press";
    EXPECT_EQ(button.property(ui::StyleRoles::menuIndicatorProperty).toString(), "none");

    const QList<AppLocale> locales = LocaleProvider::supportedLocales();
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), locales.size());
    const char* names[] = {"English", "简体中文", "繁體中文", "日本語", "한국어"};
    ASSERT_EQ(locales.size(), int(std::size(names)));
    QSignalSpy chosen(menu, &LanguageMenu::languageChosen);
    for (int i = 0; i < int(actions.size()); ++i) {
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(names[i]));
        actions[i]->trigger();
        ASSERT_EQ(chosen.size(), i + 1);
        EXPECT_EQ(chosen.last().at(0).value<AppLocale>(), locales[i]) << names[i];
    }
}

} // namespace
} // namespace talvorin
