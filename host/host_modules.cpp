/*
 * Finds functions in the sound and print modules by name and calls them through typed pointers.
 * Each lookup goes through resolve(), which loads the module and returns a raw pointer, or null
 * with an error text. Callers turn null into their own failure result: a null output, the code 3,
 * or done(false).
 */
#include "host_modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QDebug>
#include <QLibrary>

namespace talvorin::host {
namespace {

// The modules' file names come from the build (host/CMakeLists.txt).
#ifndef TALVORIN_MEDIA_MODULE
#error "TALVORIN_MEDIA_MODULE is not defined"
#endif

using CreateOutput = MediaOutput* (*)();
using Probe = int (*)();
using Print = void (*)(QWidget*, const QByteArray&, const QString&, PrintingDialog::Done);

/// A symbol of a module in data/, loading the module on first use and
/// keeping it loaded for the rest of the process.
QFunctionPointer resolve(const char* module, const char* symbol, QString* error) {
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("data/") + QString::fromUtf8(module));
    QLibrary library(path);
    // The local QLibrary goes away on return while callers still use the module's code, so the
    // module must stay mapped.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const QFunctionPointer f = library.resolve(symbol);
    if (!f && error)
        *error = QStringLiteral("cannot load %1: %2").arg(path, library.errorString());
    return f;
}

} // namespace

std::unique_ptr<MediaOutput> createMediaOutput(QString* error) {
    // The cast is unchecked: the alias has to match the signature of the extern "C" function in
    // the module.
    auto create = reinterpret_cast<CreateOutput>(
        resolve(TALVORIN_MEDIA_MODULE, "talvorin_media_output_create", error));
    return create ? std::unique_ptr<MediaOutput>(create()) : nullptr;
}

int probeMedia() {
    auto probe = reinterpret_cast<Probe>(resolve(TALVORIN_MEDIA_MODULE, "talvorin_media_probe", nullptr));
    return probe ? probe() : 3;
}

bool canPrintPdf() {
#ifdef TALVORIN_PRINT_MODULE
    return true;
#else
    return false;
#endif
}

void printPdf(QWidget* parent, const QByteArray& pdf, const QString& documentName,
              PrintingDialog::Done done) {
#ifdef TALVORIN_PRINT_MODULE
    QString error;
    if (auto print = reinterpret_cast<Print>(
            resolve(TALVORIN_PRINT_MODULE, "talvorin_print_pdf", &error))) {
        // done is moved from here, so the return keeps the final done(false) from using it.
        print(parent, pdf, documentName, std::move(done));
        return;
    }
    qWarning().noquote() << "Printing is unavailable:" << error;
#else
    Q_UNUSED(parent);
    Q_UNUSED(pdf);
    Q_UNUSED(documentName);
#endif
    if (done)
        done(false);
}

} // namespace talvorin::host
