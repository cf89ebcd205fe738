/*
 * Turns a picture into the bytes of an ESC/POS job and works out how to finish a job that stopped
 * part way. encodeJob scales the picture, has rasterCommands pack it into one-bit rows behind
 * their headers, and puts the initialise sequence before and the feed and cut after. recoveryAfter
 * works in the other direction, walking such bytes with commandAt until it reaches the command
 * that was cut short. An empty result from the raster step means there is nothing to print, and
 * encodeJob passes it on.
 */
#include "platform/escpos_encoder.h"

#include <algorithm>

namespace talvorin::escpos {
namespace {

constexpr char kInit[] = {
    0x1B, 0x40, 0x18, 0x1D, 0x57, char(kPrinterDots & 0xFF), char(kPrinterDots >> 8), 0x1C, 0x2E};
constexpr char kRasterHeader[] = {
    0x1D, 0x76, 0x30, 0x00, char(kRowBytes & 0xFF), char(kRowBytes >> 8)};
constexpr char kFeedAndCut[] = {0x1B, 0x64, 0x03, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x1D, 0x56, 0x30};

// Takes the length from the array type, so the 0x00 in kRasterHeader is copied like any other
// byte; a C-string append would stop there.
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
    // The format is kept here, so a grey picture of the right width still reaches the grey branch
    // of rasterRows, while a scaled one arrives as 32-bit colour.
    if (image.width() == kPrinterDots)
        return image;
    const QImage src = straightArgb(image);
    const qint64 w = src.width();
    const qint64 h = src.height();
    // Adding w before dividing by 2w rounds to the nearest row: 576 × 100 gives (76800 + 576) /
    // 1152 = 67, where 384 × 100 / 576 is 66.67. The max keeps a very wide, flat picture from
    // ending up with no rows.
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
                // Shifting left before each new dot puts the leftmost one in the high bit, so a
                // byte whose first dot alone is black becomes 0x80.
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
    // Eight bytes per command cover the six of kRasterHeader and the two of the height; total /
    // kMaxRowsPerRaster + 1 is never less than the number of commands.
    out.reserve(rows.size() + (total / kMaxRowsPerRaster + 1) * 8);
    for (qsizetype first = 0; first < total; first += kMaxRowsPerRaster) {
        // The last command takes what is left: 70000 rows go out as 65535 and then 4465.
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

namespace {

// Length of the command that starts at `at` (the commands this encoder
// writes; any other byte counts as a one-byte command). For a raster
// command, the length of its fixed part (8 bytes) and of its rows.
struct Command {
    qsizetype fixed = 1;
    qsizetype rows = 0; // raster data bytes after the fixed part
    bool raster = false;
};

// Must know the length of each multi-byte command in kInit, kRasterHeader and kFeedAndCut, or
// recoveryAfter loses its place in the stream. Bytes past the end read as 0, so a truncated
// command can still be measured.
Command commandAt(const QByteArray& s, qsizetype at) {
    auto byte = [&](qsizetype i) { return i < s.size() ? uchar(s[i]) : uchar(0); };
    const uchar b0 = byte(at);
    const uchar b1 = byte(at + 1);
    if (b0 == 0x1B && b1 == 0x40)
        return {2};
    if (b0 == 0x1B && b1 == 0x64)
        return {3};
    if (b0 == 0x1C && b1 == 0x2E)
        return {2};
    if (b0 == 0x1D && b1 == 0x57)
        return {4};
    if (b0 == 0x1D && b1 == 0x56)
        return {3};
    if (b0 == 0x1D && b1 == 0x76 && byte(at + 2) == 0x30) {
        const qsizetype perRow = byte(at + 4) | (qsizetype(byte(at + 5)) << 8);
        const qsizetype height = byte(at + 6) | (qsizetype(byte(at + 7)) << 8);
        return {8, perRow * height, true};
    }
    return {1};
}

} // namespace

QByteArray recoveryAfter(const QByteArray& job, qsizetype sent) {
    if (sent <= 0 || sent >= job.size())
        return {};
    qsizetype at = 0;
    Command command;
    // Steps over commands that were sent whole. It ends because each step is at least one byte and
    // sent is finite; at then equals sent on a command boundary, or is the start of the
    // interrupted command.
    while (true) {
        command = commandAt(job, at);
        if (at + command.fixed + command.rows > sent)
            break;
        at += command.fixed + command.rows;
    }
    QByteArray out;
    if (at < sent) { // stopped inside the command at `at`
        const qsizetype fixedEnd = at + command.fixed;
        // Reading at + 1 stays in range, since at < sent < job.size().
        if (uchar(job[at]) == 0x1D && uchar(job[at + 1]) == 0x56)
            return job.mid(sent, fixedEnd - sent); // finishing the cut is enough
        if (!command.raster) {
            out = job.mid(sent, fixedEnd - sent);
        } else if (sent >= fixedEnd) {
            // The printer already has the full header and is counting picture bytes, so exactly
            // the missing number is sent, as zeros, which print white.
            out = QByteArray(fixedEnd + command.rows - sent, '\0');
        } else {
            // Stopped inside the header: send its remaining parameters, but
            // a height of one row where the height itself was not sent, so
            // that finishing the picture costs as little paper as possible.
            QByteArray header = job.mid(at, command.fixed);
            // Bytes 6 and 7 hold the height, low byte first. With sent == at + 7 the low byte has
            // already gone out and must stand, so just the high byte can still be chosen.
            if (sent <= at + 6) {
                header[6] = 1;
                header[7] = 0;
            } else if (sent == at + 7) {
                header[7] = 0;
            }
            const qsizetype perRow = uchar(header[4]) | (qsizetype(uchar(header[5])) << 8);
            const qsizetype height = uchar(header[6]) | (qsizetype(uchar(header[7])) << 8);
            // For an encodeJob job stopped at sent = 12, the raster command starts at 9, so the
            // last 5 header bytes follow with a height of 1, then 48 blank bytes.
            out = header.mid(sent - at) + QByteArray(perRow * height, '\0');
        }
    }
    append(out, kFeedAndCut);
    return out;
}

} // namespace talvorin::escpos
