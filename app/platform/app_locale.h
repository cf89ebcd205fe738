#pragma once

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

} // namespace talvorin
