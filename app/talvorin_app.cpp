/*
 * Applies the theme, fills the host window with the frame and passes the UI language on to
 * whatever depends on it. The constructor runs build() once directly; later locale changes reach
 * the same method through the CoalescedCall. A build pushes the language out again each time,
 * while the customer screen is made in the first one and then kept.
 */
#include "talvorin_app.h"

#include "app_scope.h"
#include "platform/coalesced_call.h"
#include "platform/ui/main_window_frame.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/theme.h"
#include "platform/ui/typography.h"
#include "screens/customer/customer_screen.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace talvorin {

TalvorinApp::TalvorinApp(AppScope& scope, QWidget* window)
    : scope_(scope), window_(window) {
    rebuild_ = new CoalescedCall([this] { build(); }, this);
    // Material 3 colours from the seed blue; app bars blue with white text.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        ui::Theme(ui::Theme::defaultSeed()).apply(*app);
    frame_ = ui::MainWindowFrame::fill(window);

    build();
    QObject::connect(&scope_.locale(), &LocaleProvider::changed, rebuild_,
                     [this] { rebuild_->request(); });
}

TalvorinApp::~TalvorinApp() {
    // Screens go before the services they read.
    delete frame_.data();
}

ui::MainWindowFrame* TalvorinApp::frame() const { return frame_; }

CustomerScreen* TalvorinApp::home() const { return home_; }

void TalvorinApp::build() {
    ++buildCount_;
    // Listening read of the UI language; the connection service is read
    // without listening and told the language for spoken announcements.
    const AppLocale locale = scope_.locale().locale();
    scope_.socket().setLocale(locale);

    installToolkitTranslations(locale);
    ui::setInterfaceLanguage(locale.languageCode, locale.scriptCode);
    QLocale::setDefault(QLocale(locale.isTraditionalChinese() ? QStringLiteral("zh_Hant_TW")
                                                             : locale.languageCode));

    // The socket service, Qt's translator and the default QLocale already have the language at
    // this point, so the screen is constructed under it. Later builds keep the same screen.
    if (!home_) {
        home_ = new CustomerScreen(scope_);
        frame_->pageStack()->replaceRoot(home_);
    }
}

void TalvorinApp::installToolkitTranslations(const AppLocale& locale) {
    // Qt's own control texts (standard buttons, dialogs) in the UI language.
    QString name;
    if (locale.languageCode == QLatin1String("zh"))
        name = locale.isTraditionalChinese() ? QStringLiteral("qtbase_zh_TW")
                                             : QStringLiteral("qtbase_zh_CN");
    else if (locale.languageCode == QLatin1String("ja") || locale.languageCode == QLatin1String("ko"))
        name = QStringLiteral("qtbase_") + locale.languageCode;
    // A language with no branch above, such as "en", leaves the name empty. At first start that
    // equals the stored name, so nothing is loaded.
    if (name == toolkitTranslationName_)
        return;
    if (toolkitTranslator_) {
        QCoreApplication::removeTranslator(toolkitTranslator_.get());
        toolkitTranslator_.reset();
    }
    // Stored before loading, so a file that fails to load is not tried again until the name
    // changes.
    toolkitTranslationName_ = name;
    if (name.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // installTranslator takes no ownership, so the member has to keep the translator alive
        // while it is in use.
        QCoreApplication::installTranslator(translator.get());
        toolkitTranslator_ = std::move(translator);
    }
}

} // namespace talvorin
