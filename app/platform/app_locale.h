#pragma once

#include <QList>
#include <QString>

namespace talvorin {

/// A UI or content locale: a language code with optional script and region
/// codes ("zh" + "Hant" is Traditional Chinese). Value type.
struct AppLocale {
    QString languageCode;
    QString scriptCode;  // empty: none
    QString countryCode; // empty: none

    AppLocale() : languageCode(QStringLiteral("en")) {}
    explicit AppLocale(QString language, QString script = {}, QString country = {})
        : languageCode(std::move(language)), scriptCode(std::move(script)),
          countryCode(std::move(country)) {}

    static AppLocale en() { return AppLocale(QStringLiteral("en")); }
    static AppLocale zh() { return AppLocale(QStringLiteral("zh")); }
    static AppLocale zhHant() { return AppLocale(QStringLiteral("zh"), QStringLiteral("Hant")); }
    static AppLocale ja() { return AppLocale(QStringLiteral("ja")); }
    static AppLocale ko() { return AppLocale(QStringLiteral("ko")); }

    bool isTraditionalChinese() const {
        return languageCode == QLatin1String("zh") && scriptCode == QLatin1String("Hant");
    }

    /// "en", "zh", "zh_Hant", "zh_Hant_TW", "en_GB".
    QString toString() const {
        QString s = languageCode;
        if (!scriptCode.isEmpty())
            s += QLatin1Char('_') + scriptCode;
        if (!countryCode.isEmpty())
            s += QLatin1Char('_') + countryCode;
        return s;
    }

    bool operator==(const AppLocale&) const = default;
};

/// A language the UI is offered in: its locale and its name in itself, as
/// the language menus list it.
struct UiLanguage {
    AppLocale locale;
    QString name;
};

/// The UI languages, in the order of the language menus. The supported UI
/// locales are these and no others (LocaleProvider::supportedLocales()).
inline const QList<UiLanguage>& uiLanguages() {
    static const QList<UiLanguage> languages = {
        {AppLocale::en(), QStringLiteral("English")},
        {AppLocale::zh(), QStringLiteral("简体中文")},
        {AppLocale::zhHant(), QStringLiteral("繁體中文")},
        {AppLocale::ja(), QStringLiteral("日本語")},
        {AppLocale::ko(), QStringLiteral("한국어")},
    };
    return languages;
}

} // namespace talvorin
