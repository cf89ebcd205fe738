#pragma once

// The menu export as staff see it: the export dialog with its language mode
// and three documents, the buffet dialog with its language and columns, the
// progress dialog of a run (which cannot be dismissed), the failure report
// and the hand-over of the finished file to the platform's print-or-save
// dialog. The documents themselves are made by MenuPdfRun (services).
//
// Callers (the customer screen's PDF button and drawer entry, the cashier
// station, the all-in-one workbench) call showPdfOptionsDialog with the
// widget they show it from, the scope, the UI's language code ("zh" for
// either Chinese script), SocketService::menu() and storeNameOf().
//
// Element names: menu_pdf_dialog, pdf_lang_mode, pdf_export_catalogue,
// pdf_export_checklist, pdf_export_buffet, pdf_cancel; buffet_pdf_dialog,
// buffet_pdf_language, buffet_pdf_columns, buffet_pdf_preview,
// buffet_pdf_generate, buffet_pdf_cancel; menu_pdf_progress,
// menu_pdf_progress_text.

#include "models/menu_item.h"
#include "services/menu_pdf_texts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace talvorin {

class AppScope;
class SocketService;
struct NativePluginRegistry;

class MenuPdfService {
public:
    /// Runs once a run has ended: handed over (printed, saved or cancelled),
    /// or failed and reported.
    using Finished = std::function<void(bool handedOver)>;

    /// The store status entry "name" as text, else the empty text.
    static QString storeNameOf(const SocketService& socket);

    /// Shows the export dialog over the window of `context` and returns at
    /// once. It starts at the first language mode every time.
    static void showPdfOptionsDialog(QWidget* context, AppScope& scope, const QString& uiLanguage,
                                     const QList<MenuItem>& items, const QString& storeName);

    /// Shows the buffet dialog: language (starting at "ja") and 2 or 3
    /// columns (starting at 2), with a preview of how many dishes it holds.
    static void showBuffetPdfLanguageDialog(QWidget* context, AppScope& scope,
                                            const QList<MenuItem>& items,
                                            const QString& storeName);

    /// The three runs: a progress dialog over everything while the document
    /// is made, then the print-or-save dialog; on failure the progress
    /// dialog closes and a red snack bar says why ("Failed to generate
    /// picture PDF: ...", "... checklist PDF: ...", "... buffet PDF: ..."),
    /// unless the screen that started the run is gone.
    static void generatePictureMenuPdf(QWidget* context, AppScope& scope, PdfLangMode mode,
                                       const QString& uiLanguage, const QList<MenuItem>& items,
                                       const QString& storeName, Finished finished = {});
    static void generateChecklistMenuPdf(QWidget* context, AppScope& scope, PdfLangMode mode,
                                         const QString& uiLanguage, const QList<MenuItem>& items,
                                         const QString& storeName, Finished finished = {});
    static void generateBuffetMenuPdf(QWidget* context, AppScope& scope,
                                      const QList<MenuItem>& items, const QString& storeName,
                                      const QString& language, int columns,
                                      Finished finished = {});

    /// Hands a finished document to the platform's print-or-save dialog;
    /// `done` runs when that dialog is finished (its outcome is not looked
    /// at), with false when the terminal has no such dialog.
    static void saveOrPrintPdf(QWidget* parent, NativePluginRegistry& plugins,
                               const QByteArray& pdf, const QString& fileName,
                               std::function<void(bool shown)> done);
};

} // namespace talvorin
