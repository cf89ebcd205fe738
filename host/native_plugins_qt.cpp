/*
 * Implements the program's native services on Qt: sound, file dialogs, saving or printing a PDF,
 * opening links and permissions. createQtPlugins() puts them in a registry whose audio players
 * share one AudioBackend. The first request for sound makes that backend run a child process that
 * tries to create a media player; its outcome is kept and answers later requests. Until it is
 * known, a player holds back its sound, and it creates its real output only after a good outcome.
 * The dialogs open without blocking and report through callbacks.
 */
#include "native_plugins_qt.h"

#include "host_modules.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace talvorin::host {
namespace {

// Needs a QCoreApplication, because the path is worked out from the executable's folder.
QString assetFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets"));
}

// Whether the media backend can make a player at all. Where it lacks its
// plugins, making a QMediaPlayer ends the process (the backend crashes inside
// the player's constructor), so that is tried once in a process of its own
// before any player is made here.
class AudioBackend : public QObject {
public:
    using Known = std::function<void(const std::optional<QString>& unavailable)>;

    // Building the backend starts nothing; the check begins with the first whenKnown() call that
    // has a context.
    explicit AudioBackend(QtPluginSettings settings)
        : settings_(std::move(settings)) {}

    /// Calls `known` once the check has ended (none: sound works), later,
    /// from the event loop; not at all once `context` is gone.
    void whenKnown(QObject* context, Known known) {
        if (!context)
            return;
        // The outcome is already settled, so the answer is posted with a zero timer rather than
        // called here. Callers can therefore rely on whenKnown() returning before their callback
        // runs.
        if (state_ == State::available || state_ == State::unavailable) {
            QTimer::singleShot(0, context,
                               [reason = reason_, known = std::move(known)] { known(reason); });
            return;
        }
        // Queued before start(), because finish() serves only what is in this list. The QPointer
        // turns null when the context is destroyed, and such an entry is then skipped.
        waiting_.push_back({QPointer<QObject>(context), std::move(known)});
        start();
    }
    bool isAvailable() const { return state_ == State::available; }
    bool isUnavailable() const { return state_ == State::unavailable; }
    const std::optional<QString>& reason() const { return reason_; }

private:
    // Moves one way: unknown, checking, then available or unavailable. Nothing sets it back, so a
    // failed check is not repeated by this backend.
    enum class State { unknown, checking, available, unavailable };

    // Does nothing unless the state is unknown, so requests that arrive during a check just join
    // the queue.
    void start() {
        if (state_ != State::unknown)
            return;
        state_ = State::checking;
        if (settings_.checkAfterFirstFrame && qApp) {
            qApp->installEventFilter(this);
            // Fallback for when no widget paints within the limit. Both this timer and the first
            // paint may call launch(), which lets only the first call through.
            QTimer::singleShot(settings_.firstFrameWaitLimit, this, [this] { launch(); });
            return;
        }
        launch();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The first paint of any widget: the frame reaches the screen in the
        // same turn of the event loop, the check starts on the next.
        if (event->type() == QEvent::Paint && !launched_) {
            // The filter sits on the whole application and sees every event, so it is taken off as
            // soon as it has served its purpose.
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { launch(); });
        }
        return QObject::eventFilter(watched, event);
    }

    // Runs the check in a child process. There are three ways to an outcome: the child ends, it
    // cannot be started, or the time limit passes. Each calls finish(), and the first one decides.
    void launch() {
        if (launched_)
            return;
        launched_ = true;
        if (qApp)
            qApp->removeEventFilter(this);
        auto* check = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // main() looks for this variable before it builds the window and then runs only the probe.
        // Without it, the child, which by default is this same executable, would start as a second
        // full terminal.
        env.insert(QString::fromLatin1(kAudioProbeVariable), QStringLiteral("1"));
        check->setProcessEnvironment(env);
        // What the backend prints on its way down is no news: the reason is.
        check->setStandardOutputFile(QProcess::nullDevice());
        check->setStandardErrorFile(QProcess::nullDevice());
        const QString program = settings_.audioProbeProgram.isEmpty()
                                    ? QCoreApplication::applicationFilePath()
                                    : settings_.audioProbeProgram;
        QObject::connect(check, &QProcess::finished, this,
                         [this, check](int code, QProcess::ExitStatus status) {
                             check->deleteLater();
                             // Only a normal exit with code 0 counts as working. If the sound
                             // module cannot be loaded, probeMedia() returns 3, and the reason
                             // then ends in "(exit code 3)".
                             if (status == QProcess::NormalExit && code == 0)
                                 finish(std::nullopt);
                             else if (status == QProcess::CrashExit)
                                 finish(QStringLiteral("the media backend crashed while making a "
                                                       "player; its plugins may be missing"));
                             else
                                 finish(QStringLiteral("the media backend cannot make a player "
                                                       "(exit code %1)")
                                            .arg(code));
                         });
        QObject::connect(
            check, &QProcess::errorOccurred, this, [this, check](QProcess::ProcessError error) {
                // Other errors, such as a crash, are followed by finished(), which handles them. A
                // failed start is not, so it has to be settled here.
                if (error != QProcess::FailedToStart)
                    return;
                check->deleteLater();
                finish(QStringLiteral("the audio check could not start: ") + check->errorString());
            });
        // The timer's context is the process object, so it is dropped when that object is deleted
        // after a timely answer.
        QTimer::singleShot(settings_.audioProbeTimeout, check, [this, check] {
            // The kill later brings finished() with a crash status. That call deletes the process
            // object, but its reason is ignored because the timeout has already settled the state.
            check->kill();
            finish(QStringLiteral("the media backend did not answer within %1 ms")
                       .arg(settings_.audioProbeTimeout.count()));
        });
        check->start(program, {});
    }

    // Settles the outcome once; no value means that sound works. Calls that come after the state
    // has left checking are ignored.
    void finish(std::optional<QString> unavailable) {
        if (state_ != State::checking)
            return;
        // State and reason are set before the callbacks run, so a callback that asks the backend
        // again, for instance by playing a sound, sees the final answer.
        state_ = unavailable ? State::unavailable : State::available;
        reason_ = std::move(unavailable);
        // Taken out of the member first, so the loop walks a list that no callback can change.
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& [context, known] : waiting)
            if (context)
                known(reason_);
    }

    QtPluginSettings settings_;
    State state_ = State::unknown;
    bool launched_ = false;
    std::optional<QString> reason_;
    std::vector<std::pair<QPointer<QObject>, Known>> waiting_;
};

/// Plays through QtMultimedia once the backend has shown that it can make a
/// player; until then a sound waits (the latest one), and where the backend
/// cannot, every sound reports why at once and nothing is made.
class QtAudioPlayer : public AudioPlayer {
public:
    explicit QtAudioPlayer(std::shared_ptr<AudioBackend> backend)
        : backend_(std::move(backend)) {}

    void playAsset(const QString& relativePath, Done started) override {
        play(QUrl::fromLocalFile(QDir(assetFolder()).filePath(relativePath)), std::move(started));
    }
    void playFile(const QString& path, Done started) override {
        play(QUrl::fromLocalFile(path), std::move(started));
    }
    void playUrl(const QUrl& url, Done started) override { play(url, std::move(started)); }
    void stop() override {
        if (output_)
            output_->stop();
        // A sound still waiting for the check is cancelled as well; otherwise it would start after
        // the stop.
        dropWaiting(QStringLiteral("stopped before it started"));
    }
    void setVolume(double volume) override {
        // Remembered even when no output exists yet; start() applies it to the output it creates.
        volume_ = static_cast<float>(volume);
        if (output_)
            output_->setVolume(volume_);
    }

private:
    // The single sound held back while the check runs, with the callback that is owed an answer.
    struct Waiting {
        QUrl source;
        Done started;
    };

    static QString unavailableText(const QString& reason) {
        return QStringLiteral("sound is unavailable: ") + reason;
    }

    // Takes one of three paths by the backend's state: report failure at once, start at once, or
    // wait. Only the newest sound waits, and the one it replaces is told so with started(false).
    void play(const QUrl& source, Done started) {
        if (backend_->isUnavailable()) {
            if (started)
                started(false, unavailableText(backend_->reason().value_or(QString())));
            return;
        }
        if (backend_->isAvailable()) {
            start(source, std::move(started));
            return;
        }
        dropWaiting(QStringLiteral("replaced by a newer sound"));
        waiting_ = Waiting{source, std::move(started)};
        // Each waiting sound registers its own callback. If A and then B are played during the
        // check, A is reported as replaced and two callbacks are queued: the first takes B and
        // plays it, the second finds nothing waiting and returns.
        backend_->whenKnown(&context_, [this](const std::optional<QString>& unavailable) {
            if (!waiting_)
                return;
            Waiting w = std::move(*waiting_);
            waiting_.reset();
            if (unavailable) {
                if (w.started)
                    w.started(false, unavailableText(*unavailable));
                return;
            }
            start(w.source, std::move(w.started));
        });
    }

    void start(const QUrl& source, Done started) {
        // The output is created with the first sound and reused afterwards. If creation fails,
        // output_ stays null and the next sound tries again.
        if (!output_) {
            QString error;
            output_ = createMediaOutput(&error);
            if (!output_) {
                if (started)
                    started(false, unavailableText(error));
                return;
            }
            output_->setVolume(volume_);
        }
        const QString error = output_->play(source);
        if (!started)
            return;
        if (!error.isEmpty())
            started(false, error);
        else
            started(true, {});
    }

    void dropWaiting(const QString& why) {
        if (!waiting_)
            return;
        // The callback is moved out and the slot emptied before the call, so a callback that calls
        // stop() finds nothing left to drop.
        Done started = std::move(waiting_->started);
        waiting_.reset();
        if (started)
            started(false, why);
    }

    std::shared_ptr<AudioBackend> backend_;
    std::optional<Waiting> waiting_;
    float volume_ = 1.0f;
    // Made only once the backend has shown that it can make a player.
    std::unique_ptr<MediaOutput> output_;
    // Being the last member, it is destroyed first. The backend's QPointer to it is then null, so
    // the lambda that captures this is not called for a player that is gone.
    QObject context_; // guards the backend's answer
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
        // Shared by the copies of the handler, so done runs at most once even if finished() is
        // emitted again. Cancelling gives an empty list.
        auto called = std::make_shared<bool>(false);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done, called](int r) {
            if (*called)
                return;
            *called = true;
            if (done)
                done(r == QDialog::Accepted ? dialog->selectedFiles() : QStringList{});
        });
        // Returns at once; the handler runs when the user closes the dialog, which then deletes
        // itself.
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
    // The handler runs after savePdf() has returned, so it holds its own copies of the bytes and
    // the callback. The dialog is a child of parent and goes with it, so the raw parent pointer
    // does not outlive its widget here.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, parent, pdf, done](int r) {
        if (r != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
            if (done)
                done(false);
            return;
        }
        const QString path = dialog->selectedFiles().first();
        QSaveFile out(path);
        // QSaveFile writes to a temporary file and replaces the target only in commit(). If just
        // 4000 of 5000 bytes are written, the sizes differ, commit() is skipped and an existing
        // file keeps its content.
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
        // Stays null in a build without the print module; the handler checks for that before
        // comparing it with the clicked button.
        QPushButton* print = nullptr;
        if (canPrintPdf())
            print = box->addButton(QStringLiteral("打印 / Print…"), QMessageBox::ActionRole);
        box->addButton(QStringLiteral("取消 / Cancel"), QMessageBox::RejectRole);
        box->setDefaultButton(save);
        // Save and print pass done on to the next step, which then has to answer it. Cancelling or
        // closing the box answers false here. The next dialog gets parent as its parent, not the
        // box, because the box deletes itself on closing.
        QObject::connect(box, &QMessageBox::finished, box,
                         [box, save, print, parent, pdf, documentName, done] {
                             QAbstractButton* clicked = box->clickedButton();
                             if (clicked && clicked == save)
                                 return savePdf(parent, pdf, documentName, done);
                             if (clicked && print && clicked == print)
                                 return printPdf(parent, pdf, documentName, done);
                             if (done)
                                 done(false);
                         });
        box->open();
    }
};

class QtUrlLauncher : public UrlLauncher {
public:
    bool canLaunch(const QUrl& url) override {
        // QUrl gives the scheme in lower case, so "HTTPS" matches too. Other schemes, such as
        // file, are refused and launch() does not pass them to the desktop.
        const QString scheme = url.scheme();
        return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                                 scheme == QLatin1String("tel") || scheme == QLatin1String("mailto"));
    }
    bool launch(const QUrl& url) override {
        return canLaunch(url) && QDesktopServices::openUrl(url);
    }
};

// Grants each permission whatever its name; request() calls done before it returns.
class QtPermissionHandler : public PermissionHandler {
public:
    bool isGranted(const QString&) override { return true; }
    void request(const QString&, std::function<void(bool)> done) override {
        if (done)
            done(true);
    }
};

} // namespace

int runAudioProbe(int argc, char** argv) {
    // The probe needs an application object to find the module's folder, but no window. Its return
    // value becomes the exit code that the parent process checks.
    QCoreApplication app(argc, argv);
    return probeMedia();
}

NativePluginRegistry createQtPlugins(QtPluginSettings settings) {
    NativePluginRegistry r;
    // Both lambdas hold the backend by shared pointer, as does each player, so one check serves
    // them all and the backend lives until the last holder is gone.
    auto backend = std::make_shared<AudioBackend>(std::move(settings));
    r.createAudioPlayer = [backend] { return std::make_unique<QtAudioPlayer>(backend); };
    r.audioAvailability = [backend](QObject* context, NativePluginRegistry::AudioKnown known) {
        backend->whenKnown(context, std::move(known));
    };
    r.fileSelector = std::make_shared<QtFileSelector>();
    r.printingDialog = std::make_shared<QtPrintingDialog>();
    r.urlLauncher = std::make_shared<QtUrlLauncher>();
    r.permissionHandler = std::make_shared<QtPermissionHandler>();
    return r;
}

} // namespace talvorin::host
