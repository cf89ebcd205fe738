#pragma once

// What the menu documents fetch and load before they are laid out: the font
// pair, the dish pictures (fetched over HTTP with a time-out, decoded under
// a size limit and scaled to 450 pixels wide) and the store logo. None of it
// fails a run: each has a defined result for missing or unusable input.

#include "platform/pdf_page_layout.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace talvorin {

class MenuPdfResources {
public:
    /// The width every dish picture is scaled to.
    static constexpr int kPictureWidth = 450;
    /// The tallest picture kept: 4 times its width (1800 pixels once
    /// scaled). Taller ones, and ones of more than kMaxPixels pixels, are
    /// left out like a missing picture.
    static constexpr int kMaxPictureHeight = 4 * kPictureWidth;
    static constexpr qint64 kMaxPixels = 40'000'000;
    /// A picture answer larger than this is not read to its end.
    static constexpr qint64 kMaxDownloadBytes = 20 * 1024 * 1024;
    /// Each request, from sending to its last byte.
    static constexpr int kFetchTimeoutMs = 4000;

    /// The asset folder beside the program ("data/assets").
    static QString defaultAssetFolder();

    /// The font pair of every document, always from one source:
    /// 1. the assets fonts/NotoSansSC-Regular.ttf and fonts/NotoSansSC-Bold.ttf
    ///    (with fonts/NotoSansKR-*.ttf behind them for hangul when present);
    /// 2. else the same files from the system's font folders (`fontFolders`;
    ///    empty: the platform's own), in place of a download at run time;
    /// 3. else Helvetica.
    /// Each fallback writes a debug line with the reason.
    static pdf::DocumentFonts loadFontTheme(const QString& assetFolder,
                                            const QStringList& fontFolders = {});

    using PictureDone = std::function<void(std::optional<QByteArray> png)>;
    /// Fetches a picture address and gives PNG bytes 450 pixels wide, or
    /// nothing: for an empty address, an address that is not http or https
    /// (no local file or resource gets into a document), a status other than
    /// 200, an empty, undecodable, oversized or too large answer, silently;
    /// after a failure or the time-out with the debug line
    /// "Error processing image (<address>) for PDF: <reason>". `done` runs
    /// once, later on the event loop, unless `context` is gone by then.
    static void fetchPicture(QNetworkAccessManager* http, const QString& address, QObject* context,
                             PictureDone done);

    /// Decodes picture bytes (orientation applied) and scales them to 450
    /// pixels wide as PNG; nothing for undecodable or oversized pictures.
    static std::optional<QByteArray> scaledPng(const QByteArray& picture);

    /// The logo: "/menu/logo.png" on the store server (`baseUrl`, when known),
    /// else the asset logo.png as it is, else nothing.
    static void loadLogo(QNetworkAccessManager* http, const QString& baseUrl,
                         const QString& assetFolder, QObject* context, PictureDone done);
};

} // namespace talvorin
