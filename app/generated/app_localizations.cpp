/*
 * Picks the message catalogue for a locale and lays the store's own texts over the built-in ones.
 * The catalogues are immutable, while the configured store texts sit in one process-wide object
 * that all of them read. A store text is looked up again at each call, so replacing the set shows
 * at the next read.
 */
#include "generated/app_localizations.h"

#include "generated/app_localizations_en.h"
#include "generated/app_localizations_ja.h"
#include "generated/app_localizations_ko.h"
#include "generated/app_localizations_zh.h"
#include "generated/app_localizations_zh_hant.h"

namespace talvorin {

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
StoreTexts& _configuredStoreTexts() {
    static StoreTexts texts;
    return texts;
}

} // namespace

const AppLocalizations& AppLocalizations::of(const AppLocale& locale) {
    static const AppLocalizationsEn en{};
    static const AppLocalizationsJa ja{};
    static const AppLocalizationsKo ko{};
    static const AppLocalizationsZh zh{};
    static const AppLocalizationsZhHant zhHant{};

    const QString& language = locale.languageCode;
    // Tested before the plain "zh" case, which would otherwise also catch Traditional Chinese.
    if (language == QLatin1String("zh") && locale.scriptCode == QLatin1String("Hant"))
        return zhHant;
    if (language == QLatin1String("en"))
        return en;
    if (language == QLatin1String("ja"))
        return ja;
    if (language == QLatin1String("ko"))
        return ko;
    if (language == QLatin1String("zh"))
        return zh;
    return en;
}

bool AppLocalizations::isSupported(const AppLocale& locale) {
    const QString& language = locale.languageCode;
    return language == QLatin1String("en") || language == QLatin1String("ja") ||
           language == QLatin1String("ko") || language == QLatin1String("zh");
}

// Cuts at the first separator and puts it back in a fixed form: "Ordered at: " becomes "Ordered
// at" and then "Ordered at: ", with exactly one space after the colon, while "Order #" gets no
// space after the sign. A text without the separator is kept whole and has it appended.
QString AppLocalizations::bareLabel(const QString& filled, QChar separator) {
    const qsizetype at = filled.indexOf(separator);
    const QString label = at < 0 ? filled : filled.left(at);
    return separator == QLatin1Char('#') ? label + QLatin1Char('#') : label + QStringLiteral(": ");
}

QString AppLocalizations::orderNumberBareLabel() const {
    return bareLabel(orderNumber(QString()), QLatin1Char('#'));
}

QString AppLocalizations::orderedAtBareLabel() const {
    return bareLabel(orderedAt(QString()), QLatin1Char(':'));
}

QString AppLocalizations::operatorBareLabel() const {
    return bareLabel(operatorLabel(QString()), QLatin1Char(':'));
}

QString AppLocalizations::totalWithColonBareLabel() const {
    return bareLabel(totalWithColon(QString()), QLatin1Char(':'));
}

void AppLocalizations::setStoreTexts(StoreTexts texts) {
    _configuredStoreTexts() = std::move(texts);
}

const StoreTexts& AppLocalizations::storeTexts() {
    return _configuredStoreTexts();
}

// The tag comes from the virtual languageTag(), so a derived catalogue asks for its own language
// even when the calling text is inherited.
QString AppLocalizations::configuredStoreText(StoreTextKey key, const QString& builtIn) const {
    const QString configured = _configuredStoreTexts().value(key, languageTag());
    return configured.isEmpty() ? builtIn : configured;
}

} // namespace talvorin
