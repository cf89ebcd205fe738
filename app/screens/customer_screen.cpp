#include "screens/customer_screen.h"

#include "app_scope.h"
#include "platform/coalesced_call.h"
#include "services/locale_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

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

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("customer_app_bar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#customer_app_bar { background: #2196F3; }"
                                      "#customer_app_bar QLabel, #customer_app_bar QToolButton {"
                                      " color: white; font-size: 20px; background: transparent;"
                                      " border: none; }"));
    bar->setFixedHeight(56);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 0, 8, 0);
    auto* leading = new QWidget(bar);
    leading->setFixedWidth(160);
    title_ = new QLabel(bar);
    title_->setAlignment(Qt::AlignCenter);
    languageButton_ = new QToolButton(bar);
    languageButton_->setObjectName(QStringLiteral("language_menu_button"));
    languageButton_->setText(QStringLiteral("🌐"));
    languageButton_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(languageButton_);
    const QList<AppLocale> locales = LocaleProvider::supportedLocales();
    const QStringList names = languageMenuEntries();
    for (int i = 0; i < locales.size(); ++i) {
        const AppLocale locale = locales[i];
        menu->addAction(names[i], this, [this, locale] { scope_.locale().setLocale(locale); });
    }
    languageButton_->setMenu(menu);
    auto* trailing = new QWidget(bar);
    trailing->setFixedWidth(160);
    auto* trailingLayout = new QHBoxLayout(trailing);
    trailingLayout->setContentsMargins(0, 0, 0, 0);
    trailingLayout->addStretch();
    trailingLayout->addWidget(languageButton_);
    barLayout->addWidget(leading);
    barLayout->addWidget(title_, 1);
    barLayout->addWidget(trailing);

    body_ = new QLabel(this);
    body_->setAlignment(Qt::AlignCenter);
    body_->setStyleSheet(QStringLiteral("color: #5f6368; font-size: 18px;"));

    layout->addWidget(bar);
    layout->addWidget(body_, 1);

    auto* refresh = new CoalescedCall([this] { this->refresh(); }, this);
    QObject::connect(&scope_.locale(), &LocaleProvider::changed, refresh,
                     [refresh] { refresh->request(); });
    this->refresh();
}

void CustomerScreen::refresh() {
    const AppLocale locale = scope_.locale().locale();
    const int index = LocaleProvider::supportedLocales().indexOf(locale);
    title_->setText(QStringLiteral("Talvorin"));
    body_->setText(index >= 0 ? languageMenuEntries().at(index) : QString());
}

} // namespace talvorin
