/*
 * Leads a menu export from the staff's choice to the print or save dialog. The answers of the
 * option dialogs select a generate function, which fills a MenuPdfRun::Request and passes it to
 * runExport(). That shows the progress dialog, starts the run and hands the finished PDF to
 * saveOrPrintPdf(). The steps are joined by callbacks that run later, so widgets are held in
 * QPointers, while the AppScope is held by plain pointer and must outlive an open option dialog.
 */
#include "widgets/menu_pdf_service.h"

#include "app_scope.h"
#include "platform/native_plugins.h"
#include "platform/ui/dialog.h"
#include "platform/ui/snack_bar_host.h"
#include "services/locale_provider.h"
#include "services/menu_pdf_documents.h"
#include "services/menu_pdf_run.h"
#include "services/socket_service.h"
#include "widgets/menu_pdf_dialogs.h"

#include <QPointer>

#include <memory>

namespace talvorin {
namespace {

/// The frame every run shares: the progress dialog, the run, closing the
/// dialog, the hand-over and the failure report.
void runExport(QWidget* context, AppScope& scope, MenuPdfRun::Request request,
               const QString& failurePrefix, MenuPdfService::Finished finished) {
    const QPointer<QWidget> screen = context;
    const QPointer<QWidget> host = ui::ModalOverlay::hostFor(context);
    // Without a host the export ends as failed before a dialog or a run is made, and `finished` is
    // still told.
    if (!host) {
        if (finished)
            finished(false);
        return;
    }
    request.baseUrl = scope.socket().baseUrl().value_or(QString());
    // The checklist keeps one fixed line during the run; the other documents start with an empty
    // one, which the run's progress calls fill.
    const bool fixedText = request.document == MenuPdfRun::Document::checklist;
    const QPointer<ui::Dialog> progress = MenuPdfDialogs::openProgress(
        context, fixedText ? QStringLiteral("Generating Multi-Lang Checklist PDF...") : QString());
    NativePluginRegistry* plugins = &scope.plugins();

    const auto closeProgress = [progress] {
        if (progress && progress->isOpen())
            progress->close();
    };
    // If the screen is gone by now the message is skipped, but `finished` still gets its false.
    const auto report = [screen, failurePrefix, finished](const QString& why) {
        if (screen)
            ui::SnackBarHost::of(screen)->show(failurePrefix + why, ui::SnackKind::Error);
        if (finished)
            finished(false);
    };

    // The finish callback needs the run, yet the run is made with that callback. The shared
    // QPointer breaks the circle: the callback copies it empty, and it is filled once the run
    // exists.
    auto self = std::make_shared<QPointer<MenuPdfRun>>();
    auto* run = new MenuPdfRun(
        std::move(request),
        [progress, fixedText](const QString& text) {
            if (!fixedText)
                MenuPdfDialogs::setProgressText(progress, text);
        },
        [self, host, plugins, closeProgress, report, finished](const MenuPdfRun::Outcome& outcome) {
            // The run is still on the call stack here, so it is deleted later, from the event
            // loop.
            if (*self)
                (*self)->deleteLater();
            // Closed before anything else, so that neither an error message nor the print dialog
            // has to share the screen with it.
            closeProgress();
            if (!outcome.ok())
                return report(outcome.error);
            MenuPdfService::saveOrPrintPdf(host, *plugins, outcome.pdf, outcome.fileName,
                                           [report, finished](bool shown) {
                                               if (!shown)
                                                   return report(QStringLiteral(
                                                       "this terminal has no print or save dialog"));
                                               if (finished)
                                                   finished(true);
                                           });
        },
        nullptr, host);
    *self = run;
    // Started only after `self` is set, so that even a run that ends at once can be deleted by its
    // callback.
    run->start();
}

/// The catalogue or the checklist of the menu in a language mode.
void runMenuDocument(MenuPdfRun::Document document, QWidget* context, AppScope& scope,
                     PdfLangMode mode, const QString& uiLanguage, const QList<MenuItem>& items,
                     const QString& storeName, const QString& failurePrefix,
                     MenuPdfService::Finished finished) {
    MenuPdfRun::Request r;
    r.document = document;
    r.items = items;
    r.storeName = storeName;
    r.mode = mode;
    r.uiLanguage = uiLanguage;
    r.categoryNotes = scope.socket().categoryNotes();
    runExport(context, scope, std::move(r), failurePrefix, std::move(finished));
}

} // namespace

// The status is loose JSON, so each step is checked: no status, one that is not an object, and a
// name that is missing or no string all give an empty result. The type check comes before get(),
// which would throw on a name of another type.
QString MenuPdfService::storeNameOf(const SocketService& socket) {
    const std::optional<SocketService::Json>& status = socket.storeStatus();
    if (!status || !status->is_object())
        return {};
    const auto it = status->find("name");
    return it != status->end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                  : QString();
}

void MenuPdfService::showPdfOptionsDialog(QWidget* context, AppScope& scope,
                                          const QString& uiLanguage, const QList<MenuItem>& items,
                                          const QString& storeName) {
    // The dialog answers long after this call has returned, so the lambda keeps a pointer to the
    // scope and copies of the rest.
    AppScope* s = &scope;
    MenuPdfDialogs::openExportDialog(context, [s, uiLanguage, items, storeName](
                                                  QWidget* from, MenuPdfDialogs::Choice choice,
                                                  PdfLangMode mode) {
        switch (choice) {
        case MenuPdfDialogs::Choice::catalogue:
            generatePictureMenuPdf(from, *s, mode, uiLanguage, items, storeName);
            break;
        case MenuPdfDialogs::Choice::checklist:
            generateChecklistMenuPdf(from, *s, mode, uiLanguage, items, storeName);
            break;
        case MenuPdfDialogs::Choice::buffet:
            // Buffet leads to a second dialog with its own language choice, so the mode picked in
            // the first is not passed on.
            showBuffetPdfLanguageDialog(from, *s, items, storeName);
            break;
        }
    });
}

void MenuPdfService::showBuffetPdfLanguageDialog(QWidget* context, AppScope& scope,
                                                 const QList<MenuItem>& items,
                                                 const QString& storeName) {
    AppScope* s = &scope;
    // With no buffet items this is 0, and the preview then speaks of the whole menu.
    const int chosen = int(MenuPdfDocuments::buffetItemIds(scope.socket().buffetConfig()).size());
    MenuPdfDialogs::openBuffetDialog(
        context, chosen, int(items.size()),
        [s, items, storeName](QWidget* from, const QString& language, int columns) {
            generateBuffetMenuPdf(from, *s, items, storeName, language, columns);
        });
}

void MenuPdfService::generatePictureMenuPdf(QWidget* context, AppScope& scope, PdfLangMode mode,
                                            const QString& uiLanguage,
                                            const QList<MenuItem>& items,
                                            const QString& storeName, Finished finished) {
    runMenuDocument(MenuPdfRun::Document::catalogue, context, scope, mode, uiLanguage, items,
                    storeName, QStringLiteral("Failed to generate picture PDF: "),
                    std::move(finished));
}

void MenuPdfService::generateChecklistMenuPdf(QWidget* context, AppScope& scope, PdfLangMode mode,
                                              const QString& uiLanguage,
                                              const QList<MenuItem>& items,
                                              const QString& storeName, Finished finished) {
    runMenuDocument(MenuPdfRun::Document::checklist, context, scope, mode, uiLanguage, items,
                    storeName, QStringLiteral("Failed to generate checklist PDF: "),
                    std::move(finished));
}

void MenuPdfService::generateBuffetMenuPdf(QWidget* context, AppScope& scope,
                                           const QList<MenuItem>& items, const QString& storeName,
                                           const QString& language, int columns,
                                           Finished finished) {
    // Mode, UI language and category notes stay at their defaults; a buffet menu is described by
    // its one language, its columns and the buffet configuration instead.
    MenuPdfRun::Request r;
    r.document = MenuPdfRun::Document::buffet;
    r.items = items;
    r.storeName = storeName;
    r.buffetLanguage = language;
    r.columns = columns;
    // Read again now: the dialog's count was only a preview.
    r.buffetConfig = scope.socket().buffetConfig();
    runExport(context, scope, std::move(r), QStringLiteral("Failed to generate buffet PDF: "),
              std::move(finished));
}

// `done` says whether a dialog was available, not what was done in it: false without a printing
// plugin, otherwise true once the plugin has answered, whatever the answer. runExport() turns that
// false into an error message.
void MenuPdfService::saveOrPrintPdf(QWidget* parent, NativePluginRegistry& plugins,
                                    const QByteArray& pdf, const QString& fileName,
                                    std::function<void(bool)> done) {
    if (!plugins.printingDialog) {
        if (done)
            done(false);
        return;
    }
    plugins.printingDialog->layoutPdf(parent, pdf, fileName, [done](bool) {
        if (done)
            done(true);
    });
}

} // namespace talvorin
