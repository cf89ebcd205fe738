#pragma once

#include <QByteArray>
#include <QImage>

namespace talvorin::escpos {

// ESC/POS raster print jobs for 384-dot (58 mm) thermal printers: the whole
// ticket is one picture, so the printer's own fonts and code pages are never
// used.
//
// A job, byte by byte:
//   1B 40               ESC @    initialise
//   18                  CAN      cancel print data in page mode
//   1D 57 80 01         GS W     print area width 384 dots
//   1C 2E               FS .     cancel Kanji character mode
//   1D 76 30 00 30 00 yL yH      GS v 0, normal density, 48 bytes a row, h rows
//   h × 48 bytes        the rows, top first; leftmost dot in the high bit, 1 = black
//   ...                 further GS v 0 commands for pictures over 65,535 rows
//   1B 64 03            ESC d 3  print and feed 3 lines
//   0A 0A 0A 0A 0A      five line feeds
//   1D 56 30            GS V 0   full cut

inline constexpr int kPrinterDots = 384;
inline constexpr int kRowBytes = kPrinterDots / 8;
/// The height field of one raster command is 16 bits wide.
inline constexpr int kMaxRowsPerRaster = 65535;

/// Grey level 0..255 of a colour, in integers: (299 R + 587 G + 114 B) / 1000
/// with the fraction dropped. Exact for grey pixels (R = G = B = v gives v),
/// which the same formula in floating point is not (it gives 127 for 128).
constexpr int greyLevel(int red, int green, int blue) {
    return (299 * red + 587 * green + 114 * blue) / 1000;
}

/// A dot prints black when its grey level is below 128 (the inverted level
/// 255 - grey is above 127). Alpha is not looked at.
constexpr bool printsBlack(int red, int green, int blue) {
    // greyLevel < 128, without the division.
    return 299 * red + 587 * green + 114 * blue < 128000;
}

/// The picture brought to 384 dots wide, keeping its aspect ratio: height
/// 384 × h ÷ w to the nearest whole row (halves up, at least 1), sampled
/// nearest-neighbour (source column x × w ÷ 384, row y × h ÷ height, rounded
/// down). A picture already 384 wide is returned unchanged; a null or empty
/// picture gives a null one.
QImage scaleToPrinterWidth(const QImage& image);

/// The raster rows of a picture 384 dots wide: height × 48 bytes (8-bit grey
/// pictures are read as their levels, others by their colour). Any other
/// width gives an empty array.
QByteArray rasterRows(const QImage& image);

/// The raster commands (GS v 0 headers and their rows) of a 384-wide
/// picture; a picture taller than kMaxRowsPerRaster becomes several commands
/// of at most that many rows, in order.
QByteArray rasterCommands(const QImage& image);

/// The whole print job of a picture of any width (scaled first); empty for a
/// null or empty picture.
QByteArray encodeJob(const QImage& image);

/// The bytes that bring a printer back to a known state after it took only
/// the first `sent` bytes of `job` (a job of encodeJob, or any stream of the
/// commands above). A printer stopped inside a command reads whatever comes
/// next as that command's parameters or picture rows, so the next job would
/// print as noise. This finishes the interrupted command (its own remaining
/// parameters; blank rows for the rest of a picture, and a height of one row
/// when the height was not sent yet), then feeds and cuts, so the part that
/// was printed comes off on its own. Empty when nothing or everything was
/// sent. An interrupted cut is only finished. The next job's ESC @ then
/// starts from a clean printer.
QByteArray recoveryAfter(const QByteArray& job, qsizetype sent);

} // namespace talvorin::escpos
