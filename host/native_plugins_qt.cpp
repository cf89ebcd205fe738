#include "native_plugins_qt.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMediaPlayer>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>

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

class QtPrintingDialog : public PrintingDialog {
public:
    void layoutPdf(QWidget* parent, const QByteArray& pdf, const QString& documentName,
                   Done done) override {
        // Desktop Linux: offer to save the finished document; printing a PDF
        // goes through the desktop's own viewer.
        auto* dialog = new QFileDialog(parent, documentName);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->selectFile(documentName);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, pdf, done](int r) {
            bool saved = false;
            if (r == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
                QFile out(dialog->selectedFiles().first());
                saved = out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size();
            }
            if (done)
                done(saved);
        });
        dialog->open();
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
