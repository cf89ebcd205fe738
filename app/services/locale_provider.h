#pragma once

#include "platform/app_locale.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QUrl>

#include <functional>

namespace talvorin {

/// The language of the user interface: English at first, then the platform's
/// language when it is one of the supported ones. Never stored: every start
/// detects again. Emits changed() on every detection that picks a language
/// and on every setLocale(), even when the value stays the same.
class LocaleProvider : public QObject {
    Q_OBJECT
public:
    struct Platform {
        /// The platform's preferred locales, most preferred first.
        std::function<QList<QLocale>()> locales;
        /// The app's base address; only a page address carries a "lang" query.
        std::function<QUrl()> baseAddress;
    };
    /// The running system: QLocale::system() and no base address query.
    static Platform systemPlatform();

    explicit LocaleProvider(QObject* parent = nullptr);
    LocaleProvider(Platform platform, QObject* parent = nullptr);
    ~LocaleProvider() override;

    /// One of en, zh, zh-Hant, ja, ko.
    const AppLocale& locale() const { return locale_; }
    void setLocale(const AppLocale& locale);

    /// The platform reports a new list of locales.
    void didChangeLocales(const QList<QLocale>& locales);

    /// The supported UI locales: those of uiLanguages(), in its order (en, zh,
    /// zh-Hant, ja, ko).
    static QList<AppLocale> supportedLocales();

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void detectSystemLocale(const QList<QLocale>& platformLocales);

    Platform platform_;
    AppLocale locale_;
};

} // namespace talvorin
