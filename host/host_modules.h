#pragma once

// The parts of the program that need large libraries only when they are
// used: sound (QtMultimedia, with the sound server's and the codecs'
// libraries it pulls in) and printing a PDF (QtPrintSupport and QtPdf). Each
// is a module in the folder data beside the program, loaded on first use, so
// a terminal that has not played a sound or printed a PDF yet neither loads
// them at start nor keeps them in memory.

#include "platform/native_plugins.h"

#include <QString>
#include <QUrl>

#include <memory>

class QByteArray;
class QWidget;

namespace talvorin::host {

/// One sound output: a media player and its audio output.
class MediaOutput {
public:
    virtual ~MediaOutput() = default;
    /// Stops what plays and plays `source`; returns the error text (empty:
    /// it started).
    virtual QString play(const QUrl& source) = 0;
    virtual void stop() = 0;
    virtual void setVolume(float volume) = 0;
};

/// A new output from the sound module; null, with `error` saying why, when
/// the module cannot be loaded.
std::unique_ptr<MediaOutput> createMediaOutput(QString* error);

/// Makes one media player and its output through the sound module and
/// returns 0 (a backend that cannot crashes or fails instead); 3 when the
/// module cannot be loaded. Needs a QCoreApplication.
int probeMedia();

/// Whether this build can print PDFs (the print module was built).
bool canPrintPdf();
/// Prints the document on a printer the user picks (see the print module);
/// `done(false)` at once when the module cannot be loaded.
void printPdf(QWidget* parent, const QByteArray& pdf, const QString& documentName,
              PrintingDialog::Done done);

} // namespace talvorin::host
