/*
 * Saves a document in a temporary folder, runs one of poppler's tools on it and turns the result
 * into text, rows, a field or an image. The readers share run(), which records a test failure and
 * returns no bytes when a tool fails, so they hand back empty results and the test goes on.
 */
#include "support/pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvorin::test {
namespace {

/// Runs `tool` on the document saved in a temporary folder; `args` may name
/// the document as "{pdf}" and an output stem as "{out}".
QByteArray run(const QString& tool, const QStringList& args, const QByteArray& pdf,
               QTemporaryDir& dir) {
    const QString in = dir.filePath(QStringLiteral("doc.pdf"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        ADD_FAILURE() << "cannot write " << in.toStdString();
        return {};
    }
    // The tool is another process: without the flush that closing brings, it could read an
    // incomplete document.
    file.close();
    QStringList filled;
    for (QString a : args)
        filled << a.replace(QStringLiteral("{pdf}"), in)
                      .replace(QStringLiteral("{out}"), dir.filePath(QStringLiteral("out")));
    QProcess process;
    process.start(tool, filled);
    // The wait also fails when the tool could not be started, so a missing program is reported
    // here, with errorString() naming the cause.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed (scripts/setup.sh installs poppler-utils): "
                      << process.readAllStandardError().toStdString()
                      << process.errorString().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

// A bound of 0 adds no flag: first = 2, last = 0 gives "-f 2" and reads from page 2 to the end.
// The closing "-" sends the text to standard output, which run() returns.
QString pdfText(const QByteArray& pdf, int first, int last) {
    QTemporaryDir dir;
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << QStringLiteral("{pdf}") << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), args, pdf, dir));
}

// The two lines dropped are the column titles and the dashes below them. After a failed run the
// list is empty, and so is mid(2).
QStringList pdfFonts(const QByteArray& pdf) {
    QTemporaryDir dir;
    QStringList lines = QString::fromUtf8(run(QStringLiteral("pdffonts"), {QStringLiteral("{pdf}")},
                                              pdf, dir))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(2);
}

// The colon makes the name match whole: "Page" does not find "Pages: 3", while "Pages" gives "3".
// An unknown field gives an empty string.
QString pdfInfo(const QByteArray& pdf, const QString& field) {
    QTemporaryDir dir;
    const QStringList lines =
        QString::fromUtf8(run(QStringLiteral("pdfinfo"), {QStringLiteral("{pdf}")}, pdf, dir))
            .split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

// The picture comes back as a file, so `dir` must live until it is loaded. "-singlefile" keeps the
// page number out of the name, which is therefore out.png; if the tool fails, the image is null.
QImage pdfPage(const QByteArray& pdf, int page, int dpi) {
    QTemporaryDir dir;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page),
         QStringLiteral("-singlefile"), QStringLiteral("{pdf}"), QStringLiteral("{out}")},
        pdf, dir);
    return QImage(dir.filePath(QStringLiteral("out.png")));
}

QString documentFontPath(const QString& fileName) {
    return QDir(QStringLiteral(TALVORIN_DATA_DIR "/assets/fonts")).filePath(fileName);
}

} // namespace talvorin::test
