/*
 * Shows a customer page with an app bar, a language menu and a centred text naming the current
 * language. Menu entries only set the locale on the provider; the provider's change signal then
 * leads to refresh(), which rewrites title and body. The texts therefore follow a locale change
 * from any source, not just from this menu.
 */
#include "screens/customer_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/coalesced_call.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/theme.h"
#include "services/locale_provider.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

// Paired by index with LocaleProvider::supportedLocales(), so both lists need the same order, and
// this one must not be shorter: the constructor reads a name for each locale.
QStringList CustomerScreen::languageMenuEntries() {
    return {QStringLiteral("English"), QStringLiteral("简体中文"), QStringLiteral("繁體中文"),
            QStringLiteral("日本語"), QStringLiteral("한국어")};
}

CustomerScreen::CustomerScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(QStringLiteral("customer_screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    appBar_ = new ui::AppBar(QString(), this);
    appBar_->setLeading(ui::AppBar::Leading::None);

    languageButton_ = new QToolButton(appBar_);
    languageButton_->setObjectName(QStringLiteral("language_menu_button"));
    languageButton_->setIcon(ui::MaterialIcon::icon(ui::MaterialIcon::Language, Qt::white));
    languageButton_->setIconSize(QSize(24, 24));
    languageButton_->setAutoRaise(true);
    languageButton_->setPopupMode(QToolButton::InstantPopup);
    languageButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(languageButton_);
    const QList<AppLocale> locales = LocaleProvider::supportedLocales();
    const QStringList names = languageMenuEntries();
    for (int i = 0; i < locales.size(); ++i) {
        const AppLocale locale = locales[i];
        // The locale is captured by value, giving each entry its own.
        menu->addAction(names[i], this, [this, locale] { scope_.locale().setLocale(locale); });
    }
    languageButton_->setMenu(menu);
    appBar_->addTrailingWidget(languageButton_);

    body_ = new QLabel(this);
    body_->setObjectName(QStringLiteral("customer_screen_body"));
    body_->setAlignment(Qt::AlignCenter);
    QPalette palette = body_->palette();
    palette.setColor(QPalette::WindowText, ui::Theme::current().colors().onSurfaceVariant);
    body_->setPalette(palette);

    layout->addWidget(appBar_);
    layout->addWidget(body_, 1);

    auto* refresh = new CoalescedCall([this] { this->refresh(); }, this);
    // The coalescer is both receiver and child of the screen, so the connection ends when the
    // screen is destroyed.
    QObject::connect(&scope_.locale(), &LocaleProvider::changed, refresh,
                     [refresh] { refresh->request(); });
    // The signal reports only later changes, so the first texts are set directly.
    this->refresh();
}

void CustomerScreen::refresh() {
    const AppLocale locale = scope_.locale().locale();
    const int index = LocaleProvider::supportedLocales().indexOf(locale);
    appBar_->setTitle(scope_.l10n().customerMenu());
    // indexOf gives -1 for a locale that is not in the list; the body is then left empty, as at()
    // must not get a negative index. Index 2 shows "繁體中文".
    body_->setText(index >= 0 ? languageMenuEntries().at(index) : QString());
}

} // namespace talvorin
