/*
 * Stands in for the platform's sound, file, printing, link and permission services, with answers
 * that a test presets or that are fixed. The constructor puts the fakes into the registry and
 * keeps handles for the test, which reads the recorded calls through the same objects the app
 * uses. Audio players are made anew on request, and they share one log.
 */
#include "support/fake_plugins.h"

#include "platform/clock.h"

#include <QTimer>

namespace talvorin::test {

// Keeps call order and drops stops and volume changes: asset, volume, stop, url gives asset, url.
std::vector<AudioCall> AudioLog::plays() const {
    std::vector<AudioCall> out;
    for (const auto& c : calls)
        if (c.what == QLatin1String("asset") || c.what == QLatin1String("file") ||
            c.what == QLatin1String("url"))
            out.push_back(c);
    return out;
}

void FakeAudioPlayer::record(const QString& what, const QString& target) {
    log_->calls.push_back({what, target, Clock::now()});
}

// The call is logged before `started` runs and even when it is to fail. An empty failWith reports
// success; "no device" reports false with that text.
void FakeAudioPlayer::playAsset(const QString& relativePath, Done started) {
    record(QStringLiteral("asset"), relativePath);
    if (started)
        started(failWith.isEmpty(), failWith);
}

void FakeAudioPlayer::playFile(const QString& path, Done started) {
    record(QStringLiteral("file"), path);
    if (started)
        started(failWith.isEmpty(), failWith);
}

void FakeAudioPlayer::playUrl(const QUrl& url, Done started) {
    record(QStringLiteral("url"), url.toString());
    if (started)
        started(failWith.isEmpty(), failWith);
}

void FakeAudioPlayer::stop() { record(QStringLiteral("stop"), {}); }

void FakeAudioPlayer::setVolume(double volume) {
    record(QStringLiteral("volume"), QString::number(volume));
}

// Answers before it returns. The pick is not used up: later opens and saves get the same one until
// the test changes nextPick.
void FakeFileSelector::openFiles(QWidget*, const QString&, const QStringList&, bool, Picked done) {
    ++opened;
    if (done)
        done(nextPick);
}

void FakeFileSelector::saveFile(QWidget*, const QString&, const QString&, Picked done) {
    ++opened;
    if (done)
        done(nextPick);
}

void FakePlugins::makeAudioUnavailable(const QString& reason) {
    registry.audioAvailability = [reason](QObject* context,
                                          NativePluginRegistry::AudioKnown known) {
        // The zero timer answers from the event loop, after the asking call has returned, and
        // drops the answer if `context` is destroyed first.
        QTimer::singleShot(0, context, [reason, known] { known(reason); });
    };
}

void FakePrintingDialog::layoutPdf(QWidget*, const QByteArray& pdf, const QString& name,
                                   Done done) {
    jobs.push_back({pdf, name});
    if (done)
        done(printResult);
}

bool FakeUrlLauncher::launch(const QUrl& url) {
    launched.push_back(url);
    return true;
}

FakePlugins::FakePlugins()
    : audio(std::make_shared<AudioLog>()), files(std::make_shared<FakeFileSelector>()),
      printing(std::make_shared<FakePrintingDialog>()), urls(std::make_shared<FakeUrlLauncher>()) {
    // Capturing the shared pointer instead of `this` keeps the log alive for the factory and its
    // players.
    auto log = audio;
    registry.createAudioPlayer = [log] { return std::make_unique<FakeAudioPlayer>(log); };
    registry.fileSelector = files;
    registry.printingDialog = printing;
    registry.urlLauncher = urls;
    registry.permissionHandler = std::make_shared<FakePermissionHandler>();
}

} // namespace talvorin::test
