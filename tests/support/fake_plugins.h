#pragma once

#include "platform/date_time.h"
#include "platform/native_plugins.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace talvorin::test {

/// One call made on a fake audio player, stamped with Clock::now().
struct AudioCall {
    QString what;   // "asset", "file", "url", "stop", "volume"
    QString target; // asset path, file path, URL or volume as text
    DateTime at;
};

/// Records what the app asked the players to do, across every player made.
struct AudioLog {
    std::vector<AudioCall> calls;
    /// Only the calls that start playback.
    std::vector<AudioCall> plays() const;
};

class FakeAudioPlayer : public AudioPlayer {
public:
    explicit FakeAudioPlayer(std::shared_ptr<AudioLog> log) : log_(std::move(log)) {}
    void playAsset(const QString& relativePath, Done started) override;
    void playFile(const QString& path, Done started) override;
    void playUrl(const QUrl& url, Done started) override;
    void stop() override;
    void setVolume(double volume) override;
    /// When set, every play reports this failure.
    QString failWith;

private:
    void record(const QString& what, const QString& target);
    std::shared_ptr<AudioLog> log_;
};

class FakeFileSelector : public FileSelector {
public:
    QStringList nextPick; // what the next open or save returns (empty: cancel)
    int opened = 0;
    void openFiles(QWidget*, const QString&, const QStringList&, bool, Picked done) override;
    void saveFile(QWidget*, const QString&, const QString&, Picked done) override;
};

class FakePrintingDialog : public PrintingDialog {
public:
    struct Job {
        QByteArray pdf;
        QString name;
    };
    std::vector<Job> jobs;
    bool printResult = true;
    void layoutPdf(QWidget*, const QByteArray& pdf, const QString& name, Done done) override;
};

class FakeUrlLauncher : public UrlLauncher {
public:
    std::vector<QUrl> launched;
    bool canLaunch(const QUrl& url) override { return url.isValid(); }
    bool launch(const QUrl& url) override;
};

class FakePermissionHandler : public PermissionHandler {
public:
    bool isGranted(const QString&) override { return true; }
    void request(const QString&, std::function<void(bool)> done) override {
        if (done)
            done(true);
    }
};

/// A registry of fakes plus typed handles on them.
struct FakePlugins {
    FakePlugins();
    /// From now on the platform says that sound cannot be played, for
    /// `reason` (before the scope is made: the connection service asks when
    /// it is created).
    void makeAudioUnavailable(const QString& reason);
    NativePluginRegistry registry;
    std::shared_ptr<AudioLog> audio;
    std::shared_ptr<FakeFileSelector> files;
    std::shared_ptr<FakePrintingDialog> printing;
    std::shared_ptr<FakeUrlLauncher> urls;
};

} // namespace talvorin::test
