#include "platform/ui/typography.h"

#include "platform/ui/theme.h"

#include <QApplication>

namespace talvorin::ui {

QFont appFont(int pixelSize, bool bold) {
    // A default font is the application font with nothing of it fixed: the
    // widget takes the family from the application font, now and later.
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont appFont(int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont resizedFont(const QFont& base, int pixelSize, bool bold) {
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString cjkRegion(const QString& languageCode, const QString& scriptCode) {
    if (languageCode == QLatin1String("ja"))
        return QStringLiteral("JP");
    if (languageCode == QLatin1String("ko"))
        return QStringLiteral("KR");
    if (languageCode == QLatin1String("zh") && scriptCode == QLatin1String("Hant"))
        return QStringLiteral("TC");
    return QStringLiteral("SC");
}

void setInterfaceLanguage(const QString& languageCode, const QString& scriptCode) {
    Theme::setInterfaceRegion(cjkRegion(languageCode, scriptCode));
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    const QFont font = Theme::current().font();
    if (QApplication::font().families() == font.families())
        return;
    QApplication::setFont(font);
    // Under an application style sheet the widgets take the new application
    // font only when they are polished again.
    const QString sheet = app->styleSheet();
    if (!sheet.isEmpty()) {
        app->setStyleSheet(QString());
        app->setStyleSheet(sheet);
    }
}

} // namespace talvorin::ui
