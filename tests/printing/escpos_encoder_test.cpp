// The ESC/POS job, byte for byte: framing, dot packing, the grey threshold,
// scaling to 384 dots and tall pictures split into several raster commands.
#include "escpos_stream.h"

#include "platform/escpos_encoder.h"

#include <gtest/gtest.h>

namespace talvorin::test {
namespace {

using namespace talvorin::escpos;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

const QByteArray kPrologue = bytes({0x1B, 0x40, 0x18, 0x1D, 0x57, 0x80, 0x01, 0x1C, 0x2E});
const QByteArray kEpilogue =
    bytes({0x1B, 0x64, 0x03, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x1D, 0x56, 0x30});

QByteArray rasterHeader(int rows) {
    return bytes({0x1D, 0x76, 0x30, 0x00, 0x30, 0x00, rows & 0xFF, (rows >> 8) & 0xFF});
}

QImage whiteImage(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(Qt::white);
    return image;
}

TEST(EscposJob, AWhiteRowIsFramedExactly) {
    const QByteArray expected = kPrologue + rasterHeader(1) + QByteArray(48, '\0') + kEpilogue;
    EXPECT_EQ(encodeJob(whiteImage(384, 1)), expected);
}

TEST(EscposJob, DotsPackLeftmostInTheHighBitWithTheGreyThreshold) {
    QImage image = whiteImage(384, 1, QImage::Format_ARGB32);
    auto set = [&](int x, QRgb c) { image.setPixel(x, 0, c); };
    set(0, qRgb(127, 127, 127)); // grey 127: black
    set(1, qRgb(128, 128, 128)); // grey 128: white (floating point would say 127)
    set(2, qRgb(0, 0, 0));       // black
    set(3, qRgb(255, 0, 0));     // red, grey 76: black
    set(4, qRgb(0, 255, 0));     // green, grey 149: white
    set(5, qRgb(0, 0, 255));     // blue, grey 29: black
    set(6, qRgba(0, 0, 0, 0));   // transparent black: alpha is not looked at
    set(7, qRgb(128, 128, 127)); // grey 127 (127.886 cut): black
    set(8, qRgb(158, 158, 158)); // the preview-only grey rule: white
    set(9, qRgb(66, 66, 66));    // the dark grey of "no cutlery": black
    set(383, qRgb(0, 0, 0));     // last dot: lowest bit of the last byte
    QByteArray row(48, '\0');
    row[0] = char(0b10110111);
    row[1] = char(0b01000000);
    row[47] = char(0b00000001);
    EXPECT_EQ(encodeJob(image), kPrologue + rasterHeader(1) + row + kEpilogue);
}

TEST(EscposJob, GreyLevelIsExactForEveryGreyAndMatchesTheReferencePoints) {
    for (int v = 0; v <= 255; ++v) {
        EXPECT_EQ(greyLevel(v, v, v), v);
        EXPECT_EQ(printsBlack(v, v, v), v < 128) << v;
    }
    EXPECT_EQ(greyLevel(255, 0, 0), 76);
    EXPECT_EQ(greyLevel(0, 255, 0), 149);
    EXPECT_EQ(greyLevel(0, 0, 255), 29);
}

TEST(EscposJob, EightBitGreyPicturesReadTheirLevels) {
    QImage image = whiteImage(384, 2, QImage::Format_Grayscale8);
    image.scanLine(0)[0] = 127;
    image.scanLine(0)[1] = 128;
    image.scanLine(1)[8] = 0;
    QByteArray rows(96, '\0');
    rows[0] = char(0x80);
    rows[48 + 1] = char(0x80);
    EXPECT_EQ(rasterRows(image), rows);
}

TEST(EscposJob, PicturesAreScaledTo384DotsKeepingTheirAspect) {
    struct Case {
        const char* fault;
        QSize in;
        QSize out;
    };
    const Case cases[] = {
        {"one dot too wide", {385, 100}, {384, 100}}, // 99.74 rounds to 100
        {"twice as wide", {768, 3}, {384, 2}},        // 1.5 rounds up
        {"narrow", {192, 10}, {384, 20}},
        {"a sliver keeps one row", {4000, 1}, {384, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(scaleToPrinterWidth(whiteImage(c.in.width(), c.in.height())).size(), c.out);
    }
    const QImage exact = whiteImage(384, 7);
    EXPECT_EQ(scaleToPrinterWidth(exact).cacheKey(), exact.cacheKey()); // unchanged
    EXPECT_TRUE(scaleToPrinterWidth(QImage()).isNull());
}

TEST(EscposJob, ScalingSamplesTheNearestSourceDot) {
    // Even source columns black, odd ones white: halving picks the even ones.
    QImage stripes = whiteImage(768, 1);
    for (int x = 0; x < 768; x += 2)
        stripes.setPixel(x, 0, qRgb(0, 0, 0));
    EXPECT_EQ(rasterRows(scaleToPrinterWidth(stripes)), QByteArray(48, char(0xFF)));
}

TEST(EscposJob, TallPicturesAreSplitIntoRasterCommandsOfAtMost65535Rows) {
    struct Case {
        int rows;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {65535, {65535}}, {65537, {65535, 2}}, {2 * 65535 + 1, {65535, 65535, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        QImage image = whiteImage(384, c.rows, QImage::Format_Grayscale8);
        // A black last row shows that the rows stay in order across commands.
        std::fill_n(image.scanLine(c.rows - 1), 384, uchar(0));
        const QByteArray job = encodeJob(image);
        QByteArray expected = kPrologue;
        int done = 0;
        for (int n : c.commands) {
            expected += rasterHeader(n);
            QByteArray rows(qsizetype(n) * 48, '\0');
            if (done + n == c.rows)
                rows.replace(rows.size() - 48, 48, QByteArray(48, char(0xFF)));
            expected += rows;
            done += n;
        }
        expected += kEpilogue;
        ASSERT_EQ(job.size(), expected.size());
        EXPECT_TRUE(job == expected);
    }
}

// A job broken off anywhere, then its recovery, then the next job: the
// printer must read the next ticket as it was sent, whatever the cut point.
TEST(EscposRecovery, AfterAJobBrokenOffAnywhereTheNextTicketPrintsIntact) {
    QImage first = whiteImage(384, 3, QImage::Format_Grayscale8);
    std::fill_n(first.scanLine(1), 384, uchar(0));
    QImage second = whiteImage(384, 2, QImage::Format_Grayscale8);
    std::fill_n(second.scanLine(0), 100, uchar(0));
    const QByteArray broken = encodeJob(first);
    const QByteArray next = encodeJob(second);
    for (qsizetype sent = 1; sent < broken.size(); ++sent) {
        SCOPED_TRACE(sent);
        const PrintedStream printed =
            readPrintedStream(broken.left(sent) + recoveryAfter(broken, sent) + next);
        ASSERT_TRUE(printed.understood()) << printed.problem.toStdString();
        ASSERT_EQ(printed.tickets.size(), 2);
        EXPECT_EQ(printed.tickets[1], rasterRows(second));
        EXPECT_TRUE(printed.uncut.isEmpty());
    }
}

TEST(EscposRecovery, FinishesThePictureWithBlankRowsAndCutsItOff) {
    QImage picture = whiteImage(384, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < 4; ++y)
        std::fill_n(picture.scanLine(y), 384, uchar(0));
    const QByteArray job = encodeJob(picture);
    const qsizetype rowsStart = kPrologue.size() + 8;
    struct Case {
        const char* where;
        qsizetype sent;
        QByteArray printedRows; // what the cut-off part shows
    };
    const Case cases[] = {
        {"in the middle of the second row", rowsStart + 48 + 20,
         QByteArray(68, char(0xFF)) + QByteArray(4 * 48 - 68, '\0')},
        {"before the height was sent: one blank row, not four", rowsStart - 3,
         QByteArray(48, '\0')},
        {"after the picture, before the feed", rowsStart + 4 * 48, QByteArray(4 * 48, char(0xFF))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const PrintedStream printed =
            readPrintedStream(job.left(c.sent) + recoveryAfter(job, c.sent));
        ASSERT_TRUE(printed.understood()) << printed.problem.toStdString();
        ASSERT_EQ(printed.tickets.size(), 1);
        EXPECT_EQ(printed.tickets[0], c.printedRows);
    }
    // Nothing sent, or everything: the printer is where it was.
    EXPECT_TRUE(recoveryAfter(job, 0).isEmpty());
    EXPECT_TRUE(recoveryAfter(job, job.size()).isEmpty());
}

TEST(EscposJob, NothingToPrintGivesNoJob) {
    EXPECT_TRUE(encodeJob(QImage()).isEmpty());
    EXPECT_TRUE(rasterRows(whiteImage(383, 1)).isEmpty());
}

} // namespace
} // namespace talvorin::test
