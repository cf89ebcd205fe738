// The print module (data/, loaded on the first PDF printed): the desktop's
// print dialog, and the document's pages drawn through QtPdf.

#include "host_modules.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

/// Prints the document's pages on a printer the user picks, each page drawn
/// at the printer's resolution.
extern "C" Q_DECL_EXPORT void talvorin_print_pdf(QWidget* parent, const QByteArray& pdf,
                                                 const QString& documentName,
                                                 talvorin::PrintingDialog::Done done) {
    // The dialog opens without blocking, so this function returns before the user has chosen. The
    // finished handler therefore holds its own share of the printer, which the dialog knows only
    // by raw pointer, and its own copies of pdf and done.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setPageSize(QPageSize(QPageSize::A4));
    auto* dialog = new QPrintDialog(printer.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Runs on cancel as well as on accept, so done hears about either outcome; printed stays false
    // on cancel, an unreadable PDF or a painter that won't start.
    QObject::connect(dialog, &QPrintDialog::finished, dialog, [printer, pdf, done](int r) {
        bool printed = false;
        if (r == QDialog::Accepted) {
            QBuffer buffer;
            buffer.setData(pdf);
            buffer.open(QIODevice::ReadOnly);
            QPdfDocument document;
            document.load(&buffer);
            QPainter painter;
            if (document.status() == QPdfDocument::Status::Ready && painter.begin(printer.get())) {
                const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
                for (int i = 0; i < document.pageCount(); ++i) {
                    // painter.begin() has already opened the first sheet; a new page here for i =
                    // 0 would leave it blank.
                    if (i > 0)
                        printer->newPage();
                    // PDF sizes are in points, 72 to the inch. At 1200 dpi, 600 by 800 points give
                    // 10000 by 13333 pixels; a printable area of 9000 by 14000 then makes that
                    // 9000 by 12000.
                    const QSizeF points = document.pagePointSize(i);
                    const QSize size = (points * (printer->resolution() / 72.0))
                                           .scaled(page.size(), Qt::KeepAspectRatio)
                                           .toSize();
                    painter.drawImage(QPoint(0, 0), document.render(i, size));
                }
                printed = painter.end();
            }
        }
        if (done)
            done(printed);
    });
    dialog->open();
}
