#include "native_plugins_qt.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#if TALVORIN_HOST_PRINTS_PDF
#include <QPdfDocument>
#endif

#include <memory>

namespace talvorin::host {
namespace {

QString assetFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets"));
}

class QtAudioPlayer : public AudioPlayer {
public:
    QtAudioPlayer() {
        player_.setAudioOutput(&output_);
        output_.setVolume(1.0f);
    }

    void playAsset(const QString& relativePath, Done started) override {
        play(QUrl::fromLocalFile(QDir(assetFolder()).filePath(relativePath)), std::move(started));
    }
    void playFile(const QString& path, Done started) override {
        play(QUrl::fromLocalFile(path), std::move(started));
    }
    void playUrl(const QUrl& url, Done started) override { play(url, std::move(started)); }
    void stop() override { player_.stop(); }
    void setVolume(double volume) override { output_.setVolume(static_cast<float>(volume)); }

private:
    void play(const QUrl& source, Done started) {
        player_.stop();
        player_.setSource(source);
        player_.play();
        if (!started)
            return;
        if (player_.error() != QMediaPlayer::NoError)
            started(false, player_.errorString());
        else
            started(true, {});
    }

    QMediaPlayer player_;
    QAudioOutput output_;
};

class QtFileSelector : public FileSelector {
public:
    void openFiles(QWidget* parent, const QString& title, const QStringList& nameFilters,
                   bool multiple, Picked done) override {
        auto* dialog = new QFileDialog(parent, title);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog->setNameFilters(nameFilters);
        finish(dialog, std::move(done));
    }
    void saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                  Picked done) override {
        auto* dialog = new QFileDialog(parent, title);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->selectFile(suggestedName);
        finish(dialog, std::move(done));
    }

private:
    static void finish(QFileDialog* dialog, Picked done) {
        auto called = std::make_shared<bool>(false);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done, called](int r) {
            if (*called)
                return;
            *called = true;
            if (done)
                done(r == QDialog::Accepted ? dialog->selectedFiles() : QStringList{});
        });
        dialog->open();
    }
};

/// Writes the document to a file the user picks, suggested under its own
/// name; the file is written whole or not at all.
void savePdf(QWidget* parent, const QByteArray& pdf, const QString& documentName,
             PrintingDialog::Done done) {
    auto* dialog = new QFileDialog(parent, documentName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({QStringLiteral("PDF (*.pdf)")});
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->selectFile(documentName);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, parent, pdf, done](int r) {
        if (r != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
            if (done)
                done(false);
            return;
        }
        const QString path = dialog->selectedFiles().first();
        QSaveFile out(path);
        const bool saved = out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size() &&
                           out.commit();
        if (!saved)
            QMessageBox::warning(parent, QStringLiteral("PDF"),
                                 QStringLiteral("无法保存 / Could not save %1: %2")
                                     .arg(path, out.errorString()));
        if (done)
            done(false);
    });
    dialog->open();
}

#if TALVORIN_HOST_PRINTS_PDF
/// Prints the document's pages on a printer the user picks, each page drawn
/// at the printer's resolution.
void printPdf(QWidget* parent, const QByteArray& pdf, const QString& documentName,
              PrintingDialog::Done done) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setPageSize(QPageSize(QPageSize::A4));
    auto* dialog = new QPrintDialog(printer.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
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
                    if (i > 0)
                        printer->newPage();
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
#endif

class QtPrintingDialog : public PrintingDialog {
public:
    void layoutPdf(QWidget* parent, const QByteArray& pdf, const QString& documentName,
                   Done done) override {
        // The desktop's print-or-save dialog for a finished document.
        auto* box = new QMessageBox(parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("host_pdf_choice"));
        box->setWindowTitle(documentName);
        box->setIcon(QMessageBox::Question);
        box->setText(documentName);
        box->setInformativeText(QStringLiteral("保存或打印此 PDF？ / Save or print this PDF?"));
        QPushButton* save = box->addButton(QStringLiteral("保存 / Save…"), QMessageBox::AcceptRole);
        QPushButton* print = nullptr;
#if TALVORIN_HOST_PRINTS_PDF
        print = box->addButton(QStringLiteral("打印 / Print…"), QMessageBox::ActionRole);
#endif
        box->addButton(QStringLiteral("取消 / Cancel"), QMessageBox::RejectRole);
        box->setDefaultButton(save);
        QObject::connect(box, &QMessageBox::finished, box,
                         [box, save, print, parent, pdf, documentName, done] {
                             QAbstractButton* clicked = box->clickedButton();
                             if (clicked && clicked == save)
                                 return savePdf(parent, pdf, documentName, done);
#if TALVORIN_HOST_PRINTS_PDF
                             if (clicked && clicked == print)
                                 return printPdf(parent, pdf, documentName, done);
#else
                             Q_UNUSED(print);
#endif
                             if (done)
                                 done(false);
                         });
        box->open();
    }
};

class QtUrlLauncher : public UrlLauncher {
public:
    bool canLaunch(const QUrl& url) override {
        const QString scheme = url.scheme();
        return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                                 scheme == QLatin1String("tel") || scheme == QLatin1String("mailto"));
    }
    bool launch(const QUrl& url) override {
        return canLaunch(url) && QDesktopServices::openUrl(url);
    }
};

class QtPermissionHandler : public PermissionHandler {
public:
    bool isGranted(const QString&) override { return true; }
    void request(const QString&, std::function<void(bool)> done) override {
        if (done)
            done(true);
    }
};

} // namespace

NativePluginRegistry createQtPlugins() {
    NativePluginRegistry r;
    r.createAudioPlayer = [] { return std::make_unique<QtAudioPlayer>(); };
    r.fileSelector = std::make_shared<QtFileSelector>();
    r.printingDialog = std::make_shared<QtPrintingDialog>();
    r.urlLauncher = std::make_shared<QtUrlLauncher>();
    r.permissionHandler = std::make_shared<QtPermissionHandler>();
    return r;
}

} // namespace talvorin::host
