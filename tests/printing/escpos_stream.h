#pragma once

// Reads back what a thermal printer makes of a byte stream, the way the
// printer's own parser does: command by command, a raster command taking its
// parameters and then exactly its rows, whatever those bytes are. Only the
// commands the terminal sends are known; anything else is reported.

#include <QByteArray>
#include <QList>
#include <QString>

namespace talvorin::test {

struct PrintedStream {
    /// The raster rows printed between two cuts, one entry per cut ticket.
    QList<QByteArray> tickets;
    /// Rows printed after the last cut (a ticket that was never cut off).
    QByteArray uncut;
    /// Why the stream is not what a printer can understand; empty when it is.
    QString problem;
    bool understood() const { return problem.isEmpty(); }
};

inline PrintedStream readPrintedStream(const QByteArray& s) {
    PrintedStream out;
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < s.size() ? uchar(s[k]) : uchar(0); };
    auto need = [&](qsizetype n) {
        if (i + n <= s.size())
            return true;
        out.problem = QStringLiteral("stream ends inside a command at byte %1").arg(i);
        return false;
    };
    while (i < s.size() && out.understood()) {
        const uchar b = at(i);
        const uchar b1 = at(i + 1);
        if (b == 0x0A || b == 0x18) {
            ++i;
        } else if ((b == 0x1B && b1 == 0x40) || (b == 0x1C && b1 == 0x2E)) {
            if (need(2))
                i += 2;
        } else if (b == 0x1B && b1 == 0x64) {
            if (need(3))
                i += 3;
        } else if (b == 0x1D && b1 == 0x57) {
            if (!need(4))
                break;
            if ((at(i + 2) | at(i + 3) << 8) != 384)
                out.problem = QStringLiteral("print width is not 384 dots at byte %1").arg(i);
            i += 4;
        } else if (b == 0x1D && b1 == 0x56) {
            if (!need(3))
                break;
            out.tickets.append(out.uncut);
            out.uncut.clear();
            i += 3;
        } else if (b == 0x1D && b1 == 0x76 && at(i + 2) == 0x30) {
            if (!need(8))
                break;
            const qsizetype perRow = at(i + 4) | at(i + 5) << 8;
            const qsizetype rows = at(i + 6) | at(i + 7) << 8;
            if (perRow != 48) {
                out.problem =
                    QStringLiteral("raster rows of %1 bytes at byte %2").arg(perRow).arg(i);
                break;
            }
            i += 8;
            if (!need(perRow * rows))
                break;
            out.uncut.append(s.constData() + i, perRow * rows);
            i += perRow * rows;
        } else {
            out.problem = QStringLiteral("unknown byte 0x%1 at byte %2")
                              .arg(b, 2, 16, QLatin1Char('0'))
                              .arg(i);
        }
    }
    return out;
}

} // namespace talvorin::test
