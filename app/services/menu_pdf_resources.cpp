/*
 * Provides the fonts, dish pictures and logo that go into a menu PDF. Fonts are looked for at
 * once, in falling order of preference, and there is always a family to return. Pictures arrive
 * later on the event loop: fetchPicture() downloads one and passes it through scaledPng(), and
 * loadLogo() builds on that with a file from the assets as its second choice. Their results go
 * through finish(), which drops them once the context object is gone.
 */
#include "services/menu_pdf_resources.h"

#include "platform/document_fonts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <memory>

namespace talvorin {
namespace {

const QString kRegular = QStringLiteral("NotoSansSC-Regular.ttf");
const QString kBold = QStringLiteral("NotoSansSC-Bold.ttf");
const QString kHangulRegular = QStringLiteral("NotoSansKR-Regular.ttf");
const QString kHangulBold = QStringLiteral("NotoSansKR-Bold.ttf");

/// Both faces of a family registered, or the reason why not.
struct FamilyLoad {
    QString family;
    QString error;
};

// Success needs both faces; the family name is taken from the regular one. Callers test `family`,
// which is empty on failure, and `error` then holds the first reason.
FamilyLoad loadFamily(const QString& regularPath, const QString& boldPath) {
    const pdf::RegisteredFace regular = pdf::registerDocumentFaceFile(regularPath);
    if (!regular.ok())
        return {{}, regular.error};
    const pdf::RegisteredFace bold = pdf::registerDocumentFaceFile(boldPath);
    if (!bold.ok())
        return {{}, bold.error};
    return {regular.family, {}};
}

/// The first file named `name` below any of the folders.
QString findFont(const QStringList& folders, const QString& name) {
    // The order of the folders decides: a match in an earlier one wins, however deep it lies.
    for (const QString& folder : folders) {
        QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext())
            return it.next();
    }
    return {};
}

// The guard turns null when the context is destroyed, so a late result never calls into a dead
// object. A null context from the start means `done` is never called.
void finish(const QPointer<QObject>& context, const MenuPdfResources::PictureDone& done,
            std::optional<QByteArray> png) {
    if (context && done)
        done(std::move(png));
}

} // namespace

QString MenuPdfResources::defaultAssetFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets"));
}

// Tries the assets, then the system's folders, then settles for the name "Helvetica". The second
// member of the result tells which of the three it was.
pdf::DocumentFonts MenuPdfResources::loadFontTheme(const QString& assetFolder,
                                                   const QStringList& fontFolders) {
    const QDir assets(QDir(assetFolder).filePath(QStringLiteral("fonts")));
    const FamilyLoad own = loadFamily(assets.filePath(kRegular), assets.filePath(kBold));
    if (!own.family.isEmpty()) {
        pdf::DocumentFonts fonts{{own.family}, QStringLiteral("assets")};
        // The hangul family is an addition: it goes second in the list, and failing to load it
        // does not spoil the theme.
        const FamilyLoad hangul =
            loadFamily(assets.filePath(kHangulRegular), assets.filePath(kHangulBold));
        if (!hangul.family.isEmpty())
            fonts.families << hangul.family;
        else
            qDebug().noquote() << "[MenuPdfService] ⚠️ No hangul faces in the assets ("
                               << hangul.error << "); Korean text takes the system's fonts";
        return fonts;
    }
    qDebug().noquote() << "[MenuPdfService] ⚠️ Loading the document fonts from the assets failed:"
                       << own.error << "- trying the system's font folders next";

    QStringList folders = fontFolders;
    // Folders given by the caller replace the standard ones rather than adding to them.
    if (folders.isEmpty()) {
        folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
        folders << QStringLiteral("/usr/local/share/fonts") << QStringLiteral("/usr/share/fonts");
    }
    const QString regular = findFont(folders, kRegular), bold = findFont(folders, kBold);
    // This reason stands when a file was not found; if both were found but failed to load, the
    // load error replaces it.
    QString why = QStringLiteral("%1 and %2 are not installed").arg(kRegular, kBold);
    if (!regular.isEmpty() && !bold.isEmpty()) {
        const FamilyLoad system = loadFamily(regular, bold);
        if (!system.family.isEmpty())
            return {{system.family}, QStringLiteral("system")};
        why = system.error;
    }
    qDebug().noquote() << "[MenuPdfService] ⚠️ Loading the document fonts from the system failed:"
                       << why << "- using Helvetica";
    return {{QStringLiteral("Helvetica")}, QStringLiteral("Helvetica")};
}

// Decodes a picture and scales it to kPictureWidth with its proportions kept. Gives nothing for
// data that cannot be read, is too large or has an extreme shape.
std::optional<QByteArray> MenuPdfResources::scaledPng(const QByteArray& picture) {
    QBuffer buffer;
    buffer.setData(picture);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The limit is in megabytes, at 4 bytes a pixel. The + 1 makes up for the division rounding
    // down and avoids 0, which Qt takes as no limit. A maximum of 40,000,000 pixels, say, would
    // give 152 + 1 = 153.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)) + 1);
    const QSize announced = reader.size();
    // Checked before decoding, so an oversized picture costs no memory. The product is formed in
    // 64 bits because two int sides could overflow.
    if (announced.isValid() && qint64(announced.width()) * announced.height() > kMaxPixels)
        return std::nullopt;
    const QImage image = reader.read();
    // Repeats the pixel check since some formats announce no size beforehand. Sides above zero
    // also keep the division below valid.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0 ||
        qint64(image.width()) * image.height() > kMaxPixels)
        return std::nullopt;
    const int height =
        int(std::lround(double(kPictureWidth) * double(image.height()) / double(image.width())));
    // A very wide strip can round to a height of 0, and a very tall one would exceed the maximum.
    if (height < 1 || height > kMaxPictureHeight)
        return std::nullopt;
    const QImage scaled =
        image.scaled(kPictureWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!scaled.save(&out, "PNG"))
        return std::nullopt;
    return png;
}

// Reports through `done` at most once, and later on the loop even when the address is refused, so
// callers need not expect a call before this returns.
void MenuPdfResources::fetchPicture(QNetworkAccessManager* http, const QString& address,
                                    QObject* context, PictureDone done) {
    const QPointer<QObject> guard(context);
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (address.isEmpty() || !http || !url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        // Later on the loop, like every other outcome.
        const auto nothing = [guard, done] { finish(guard, done, std::nullopt); };
        // With the context as receiver, the timer's call is dropped if the context dies first.
        if (context)
            QTimer::singleShot(0, context, nothing);
        return;
    }
    QNetworkRequest request(url);
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = http->get(request);
    struct State {
        bool timedOut = false;
        bool tooLarge = false;
    };
    // Shared by the handlers below. abort() makes the reply emit finished(), so the flags have to
    // be set before it for the last handler to know the cause.
    auto state = std::make_shared<State>();
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, state] {
        state->timedOut = true;
        reply->abort();
    });
    timer->start(kFetchTimeoutMs);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, state](qint64 received, qint64 total) {
                         // `total` is -1 when the server gives no length, so the bytes received so
                         // far are checked as well.
                         if (received > kMaxDownloadBytes || total > kMaxDownloadBytes) {
                             state->tooLarge = true;
                             reply->abort();
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, guard, done, address] {
        // Deleted later, not here, because the reply is still emitting this signal.
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (state->tooLarge)
            return finish(guard, done, std::nullopt);
        // Logs time-outs and failures without an HTTP status. An answer such as 404 has a status,
        // so it passes this test and ends silently at the check for 200.
        if (state->timedOut || (!status.isValid() && reply->error() != QNetworkReply::NoError)) {
            const QString why = state->timedOut
                                    ? QStringLiteral("timed out after %1 ms").arg(kFetchTimeoutMs)
                                    : reply->errorString();
            qDebug().noquote() << "Error processing image (" + address + ") for PDF: " + why;
            return finish(guard, done, std::nullopt);
        }
        if (status.toInt() != 200)
            return finish(guard, done, std::nullopt);
        const QByteArray body = reply->readAll();
        finish(guard, done, body.isEmpty() ? std::nullopt : scaledPng(body));
    });
}

void MenuPdfResources::loadLogo(QNetworkAccessManager* http, const QString& baseUrl,
                                const QString& assetFolder, QObject* context, PictureDone done) {
    const QPointer<QObject> guard(context);
    // Hands over the file's bytes as they are, without scaling, under the same size limit as a
    // download.
    auto fromAsset = [guard, done, assetFolder] {
        QFile file(QDir(assetFolder).filePath(QStringLiteral("logo.png")));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxDownloadBytes)
            bytes = file.readAll();
        finish(guard, done, bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes));
    };
    QString address;
    // Without a base URL the address stays empty; fetchPicture() refuses it and the callback turns
    // to the asset file.
    if (!baseUrl.isEmpty()) {
        QString base = baseUrl;
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        address = base + QStringLiteral("/menu/logo.png");
    }
    fetchPicture(http, address, context, [fromAsset, guard, done](std::optional<QByteArray> png) {
        if (png && !png->isEmpty())
            return finish(guard, done, std::move(png));
        fromAsset();
    });
}

} // namespace talvorin
