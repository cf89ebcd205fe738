// The chimes that the build makes: each one the announcement code names is
// in the program's asset folder and is a sound the player can open.
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

struct Wav {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    QByteArray samples;
};

quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

/// Reads a RIFF WAVE file chunk by chunk; none when its structure is broken
/// (wrong tags, sizes past the end, no "fmt " or "data" chunk).
std::optional<Wav> readWav(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    if (u32(bytes, 4) + 8 != static_cast<quint32>(bytes.size()))
        return std::nullopt;
    Wav wav;
    bool haveFormat = false, haveData = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray tag = bytes.mid(at, 4);
        const quint32 size = u32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (size > static_cast<quint32>(bytes.size() - body))
            return std::nullopt;
        if (tag == "fmt ") {
            if (size < 16)
                return std::nullopt;
            wav.format = u16(bytes, body);
            wav.channels = u16(bytes, body + 2);
            wav.sampleRate = u32(bytes, body + 4);
            wav.bitsPerSample = u16(bytes, body + 14);
            haveFormat = true;
        } else if (tag == "data") {
            wav.samples = bytes.mid(body, size);
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        return std::nullopt;
    return wav;
}

TEST(ChimeAssets, EveryChimeIsAPlayableNonSilentWave) {
    const QDir assets(QStringLiteral(TALVORIN_DATA_DIR "/assets"));
    for (const char* name : {"sounds/bar.wav", "sounds/kitchen.wav", "sounds/service_call.wav"}) {
        SCOPED_TRACE(name);
        QFile file(assets.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing: " << file.fileName().toStdString();
        const std::optional<Wav> wav = readWav(file.readAll());
        ASSERT_TRUE(wav) << "not a well-formed WAVE file";
        // Plain 16-bit PCM: every audio back end plays it without a codec.
        EXPECT_EQ(wav->format, 1);
        EXPECT_EQ(wav->bitsPerSample, 16);
        EXPECT_TRUE(wav->channels == 1 || wav->channels == 2);
        EXPECT_TRUE(wav->sampleRate >= 8000 && wav->sampleRate <= 48000);
        const qsizetype frameBytes = wav->channels * 2;
        ASSERT_GT(frameBytes, 0);
        ASSERT_EQ(wav->samples.size() % frameBytes, 0);

        // Short (the speech follows 600 to 1400 ms after the chime starts)
        // and audible.
        const double seconds =
            static_cast<double>(wav->samples.size() / frameBytes) / wav->sampleRate;
        EXPECT_GT(seconds, 0.2);
        EXPECT_LT(seconds, 2.5);
        int peak = 0;
        for (qsizetype i = 0; i + 1 < wav->samples.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int>(
                                      qFromLittleEndian<qint16>(wav->samples.constData() + i))));
        EXPECT_GT(peak, 32767 / 8) << "silent or nearly so";
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

} // namespace
