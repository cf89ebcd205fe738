#pragma once

// Interfaces of the host's native plugins. The program registers Qt-backed
// implementations; tests register fakes. Header-only on purpose: the program
// does not link the app library, it loads it at run time.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;

namespace talvorin {

/// Plays short sounds: an app asset (path relative to the asset folder), a
/// local file or a URL. One instance plays one sound at a time.
class AudioPlayer {
public:
    using Done = std::function<void(bool ok, const QString& error)>;
    virtual ~AudioPlayer() = default;
    /// Starts the asset; `started` is called once playback has begun (or failed).
    virtual void playAsset(const QString& relativePath, Done started) = 0;
    virtual void playFile(const QString& path, Done started) = 0;
    virtual void playUrl(const QUrl& url, Done started) = 0;
    virtual void stop() = 0;
    /// 0.0 (silent) to 1.0 (full).
    virtual void setVolume(double volume) = 0;
};

/// Lets the user choose files to open or a place to save.
class FileSelector {
public:
    using Picked = std::function<void(const QStringList& paths)>; // empty: cancelled
    virtual ~FileSelector() = default;
    virtual void openFiles(QWidget* parent, const QString& title, const QStringList& nameFilters,
                           bool multiple, Picked done) = 0;
    virtual void saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                          Picked done) = 0;
};

/// The platform's print-or-save dialog for a finished PDF document.
class PrintingDialog {
public:
    using Done = std::function<void(bool printed)>;
    virtual ~PrintingDialog() = default;
    virtual void layoutPdf(QWidget* parent, const QByteArray& pdf, const QString& documentName,
                           Done done) = 0;
};

/// Opens web links, "tel:" and "mailto:" addresses.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool canLaunch(const QUrl& url) = 0;
    virtual bool launch(const QUrl& url) = 0;
};

/// Asks the platform for a permission. Registered by the host for parity
/// with other platforms; desktop Linux grants everything.
class PermissionHandler {
public:
    virtual ~PermissionHandler() = default;
    virtual bool isGranted(const QString& permission) = 0;
    virtual void request(const QString& permission, std::function<void(bool granted)> done) = 0;
};

/// What the host hands to the app: one factory of audio players and one
/// instance of each other plugin. The registry outlives the app.
struct NativePluginRegistry {
    std::function<std::unique_ptr<AudioPlayer>()> createAudioPlayer;
    /// Whether sound can be played at all: `known` gets none when it can,
    /// else the reason, once that is known; later, from the event loop, and
    /// not at all once `context` is gone. Absent: sound is taken to work.
    using AudioKnown = std::function<void(const std::optional<QString>& unavailable)>;
    std::function<void(QObject* context, AudioKnown known)> audioAvailability;
    std::shared_ptr<FileSelector> fileSelector;
    std::shared_ptr<PrintingDialog> printingDialog;
    std::shared_ptr<UrlLauncher> urlLauncher;
    std::shared_ptr<PermissionHandler> permissionHandler;
};

} // namespace talvorin

/// The app library's one entry point. `window` is the host's top-level
/// window, which the app fills; returns 0 when the UI has been handed over.
extern "C" int talvorin_app_main(QWidget* window, talvorin::NativePluginRegistry* plugins);
