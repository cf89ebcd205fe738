#include "platform/escpos_encoder.h"

#include <algorithm>

namespace talvorin::escpos {
namespace {

constexpr char kInit[] = {
    0x1B, 0x40, 0x18, 0x1D, 0x57, char(kPrinterDots & 0xFF), char(kPrinterDots >> 8), 0x1C, 0x2E};
constexpr char kRasterHeader[] = {
    0x1D, 0x76, 0x30, 0x00, char(kRowBytes & 0xFF), char(kRowBytes >> 8)};
constexpr char kFeedAndCut[] = {0x1B, 0x64, 0x03, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x1D, 0x56, 0x30};

template <std::size_t N> void append(QByteArray& out, const char (&bytes)[N]) {
    out.append(bytes, qsizetype(N));
}

// Channels as stored, alpha left alone (not premultiplied into them).
QImage straightArgb(const QImage& image) {
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage scaleToPrinterWidth(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    if (image.width() == kPrinterDots)
        return image;
    const QImage src = straightArgb(image);
    const qint64 w = src.width();
    const qint64 h = src.height();
    const int height = int(std::max<qint64>(1, (2 * kPrinterDots * h + w) / (2 * w)));
    QImage out(kPrinterDots, height, src.format());
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(int(y * h / height)));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < kPrinterDots; ++x)
            to[x] = from[x * w / kPrinterDots];
    }
    return out;
}

QByteArray rasterRows(const QImage& image) {
    if (image.isNull() || image.width() != kPrinterDots)
        return {};
    // Grey pictures are read as they are (r = g = b = the level); every
    // other format as straight ARGB.
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage src = grey ? image : straightArgb(image);
    QByteArray rows(qsizetype(src.height()) * kRowBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(rows.data());
    for (int y = 0; y < src.height(); ++y) {
        const uchar* line = src.constScanLine(y);
        for (int byte = 0; byte < kRowBytes; ++byte, ++out) {
            unsigned bits = 0;
            if (grey) {
                const uchar* p = line + byte * 8;
                for (int bit = 0; bit < 8; ++bit)
                    bits = (bits << 1) | unsigned(printsBlack(p[bit], p[bit], p[bit]));
            } else {
                const QRgb* p = reinterpret_cast<const QRgb*>(line) + byte * 8;
                for (int bit = 0; bit < 8; ++bit)
                    bits = (bits << 1) |
                           unsigned(printsBlack(qRed(p[bit]), qGreen(p[bit]), qBlue(p[bit])));
            }
            *out = static_cast<unsigned char>(bits);
        }
    }
    return rows;
}

QByteArray rasterCommands(const QImage& image) {
    const QByteArray rows = rasterRows(image);
    if (rows.isEmpty())
        return {};
    const qsizetype total = rows.size() / kRowBytes;
    QByteArray out;
    out.reserve(rows.size() + (total / kMaxRowsPerRaster + 1) * 8);
    for (qsizetype first = 0; first < total; first += kMaxRowsPerRaster) {
        const qsizetype count = std::min<qsizetype>(kMaxRowsPerRaster, total - first);
        append(out, kRasterHeader);
        out.append(char(count & 0xFF));
        out.append(char((count >> 8) & 0xFF));
        out.append(rows.constData() + first * kRowBytes, count * kRowBytes);
    }
    return out;
}

QByteArray encodeJob(const QImage& image) {
    const QByteArray raster = rasterCommands(scaleToPrinterWidth(image));
    if (raster.isEmpty())
        return {};
    QByteArray job;
    job.reserve(qsizetype(sizeof kInit) + raster.size() + qsizetype(sizeof kFeedAndCut));
    append(job, kInit);
    job.append(raster);
    append(job, kFeedAndCut);
    return job;
}

} // namespace talvorin::escpos
