/*
 * Picks the UI locale and emits changed() when it sets one. It starts from English, runs detection
 * in the constructor, and repeats it when the application object gets a LocaleChange event. A
 * recognised "lang" in the base address wins over the platform's locale; if neither gives a
 * supported language, the current one stays. setLocale() replaces the result directly, until a
 * later detection finds a language.
 */
#include "services/locale_provider.h"

#include <QCoreApplication>
#include <QEvent>
#include <QUrlQuery>

namespace talvorin {
namespace {

// The value of the first query key that, lower-cased, is "lang".
std::optional<AppLocale> localeFromQuery(const QUrl& address) {
    if (!address.isValid() || !address.hasQuery())
        return std::nullopt;
    const QUrlQuery query(address);
    for (const auto& [key, rawValue] : query.queryItems(QUrl::FullyDecoded)) {
        // Key and value both ignore case, so "?Lang=TW" gives Traditional Chinese.
        if (key.toLower() != QLatin1String("lang"))
            continue;
        const QString v = rawValue.toLower();
        if (v == QLatin1String("cn") || v == QLatin1String("zh"))
            return AppLocale::zh();
        if (v == QLatin1String("tw") || v == QLatin1String("hk"))
            return AppLocale::zhHant();
        if (v == QLatin1String("ko") || v == QLatin1String("kr"))
            return AppLocale::ko();
        if (v == QLatin1String("en"))
            return AppLocale::en();
        if (v == QLatin1String("jp") || v == QLatin1String("ja"))
            return AppLocale::ja();
        // The first "lang" decides even when its value is unknown: "?lang=fr&lang=ja" gives
        // nothing here, and the platform's locale is tried next.
        return std::nullopt;
    }
    return std::nullopt;
}

// Reduces a platform locale to a supported one: British English becomes "en", while German gives
// nothing.
std::optional<AppLocale> localeFromPlatform(const QLocale& platform) {
    // QLocale already maps outdated language codes to their current form.
    const QString language = QLocale::languageToCode(platform.language());
    if (language == QLatin1String("zh")) {
        if (platform.script() == QLocale::TraditionalHanScript)
            return AppLocale::zhHant();
        // For Chinese not marked as Traditional script, the territory can still select it.
        const auto territory = platform.territory();
        if (territory == QLocale::Taiwan || territory == QLocale::HongKong ||
            territory == QLocale::Macao)
            return AppLocale::zhHant();
        return AppLocale::zh();
    }
    if (language == QLatin1String("en") || language == QLatin1String("ja") ||
        language == QLatin1String("ko"))
        return AppLocale(language);
    return std::nullopt;
}

} // namespace

LocaleProvider::Platform LocaleProvider::systemPlatform() {
    // Functions rather than values, so each detection asks the system anew. The address is empty
    // here, so no query applies.
    return {[] { return QList<QLocale>{QLocale::system()}; }, [] { return QUrl(); }};
}

LocaleProvider::LocaleProvider(QObject* parent) : LocaleProvider(systemPlatform(), parent) {}

LocaleProvider::LocaleProvider(Platform platform, QObject* parent)
    : QObject(parent), platform_(std::move(platform)), locale_(AppLocale::en()) {
    // Without an application object no filter is installed, and later system changes go unnoticed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    // Nobody can be connected yet, so the changed() emitted here reaches no one; owners read the
    // locale after construction.
    detectSystemLocale(platform_.locales ? platform_.locales() : QList<QLocale>{});
}

LocaleProvider::~LocaleProvider() {
    // The provider may outlive the application object.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QList<AppLocale> LocaleProvider::supportedLocales() {
    QList<AppLocale> locales;
    for (const UiLanguage& language : uiLanguages())
        locales.append(language.locale);
    return locales;
}

void LocaleProvider::setLocale(const AppLocale& locale) {
    locale_ = locale;
    // Emitted even when the locale is the same as before.
    Q_EMIT changed();
}

void LocaleProvider::didChangeLocales(const QList<QLocale>& locales) {
    detectSystemLocale(locales);
}

// A filter on the application object sees the events of other objects too, and widgets get
// LocaleChange of their own, hence the check on `watched`.
bool LocaleProvider::eventFilter(QObject* watched, QEvent* event) {
    // The platform announces a new system locale to the application object.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        didChangeLocales(platform_.locales ? platform_.locales() : QList<QLocale>{});
    return QObject::eventFilter(watched, event);
}

void LocaleProvider::detectSystemLocale(const QList<QLocale>& platformLocales) {
    // Asked before the list is checked, so the address counts even when the platform reports no
    // locales.
    const QUrl address = platform_.baseAddress ? platform_.baseAddress() : QUrl();
    if (auto fromQuery = localeFromQuery(address)) {
        locale_ = *fromQuery;
        Q_EMIT changed();
        return;
    }
    if (platformLocales.isEmpty())
        return;
    // Only the first locale is considered: German followed by Japanese leaves the current locale
    // in place, with no signal.
    if (auto fromPlatform = localeFromPlatform(platformLocales.first())) {
        locale_ = *fromPlatform;
        Q_EMIT changed();
    }
}

} // namespace talvorin
