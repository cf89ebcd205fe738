/*
 * Rewrites a TrueType font in memory so that the code points of its character map no longer share
 * glyphs. The input is read through Reader, a bounds-checked big-endian view; glyph offsets,
 * character map and metrics are unpacked into plain containers, one code point per glyph is chosen
 * to keep it, and copies for the others are appended after the existing glyphs. Every table that
 * depends on the glyph count is then written anew, and the file is assembled with fresh checksums.
 * The checksum over the whole file must come last, since it covers all other bytes.
 */
#include "platform/true_type_font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace talvorin::TrueTypeFont {
namespace {

// ---- big-endian access with bounds ---------------------------------------------------------

class Reader {
public:
    // A Reader only points at the bytes and never owns them, so the array must outlive it and
    // every sub() taken from it.
    explicit Reader(const QByteArray& data)
        : data_(reinterpret_cast<const std::uint8_t*>(data.constData()))
        , size_(std::size_t(data.size())) {}
    Reader(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size) {}

    // Compares by subtraction because at + n could wrap for a huge offset and pass the test.
    bool has(std::size_t at, std::size_t n) const { return at <= size_ && n <= size_ - at; }
    // Reads past the end give 0 and no error. Callers check has() first wherever 0 could be
    // mistaken for real data.
    std::uint16_t u16(std::size_t at) const {
        return has(at, 2) ? std::uint16_t(data_[at] << 8 | data_[at + 1]) : 0;
    }
    std::uint32_t u32(std::size_t at) const {
        return has(at, 4) ? std::uint32_t(data_[at]) << 24 | std::uint32_t(data_[at + 1]) << 16 |
                                std::uint32_t(data_[at + 2]) << 8 | std::uint32_t(data_[at + 3])
                          : 0;
    }
    // A range that does not fit gives a null, empty Reader, which the table directory code uses to
    // detect tables outside the file.
    Reader sub(std::size_t at, std::size_t n) const {
        return has(at, n) ? Reader(data_ + at, n) : Reader(nullptr, 0);
    }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

void put16(QByteArray& out, std::uint32_t v) {
    out.append(char(v >> 8 & 0xFF));
    out.append(char(v & 0xFF));
}
void put32(QByteArray& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}
// Overwrites bytes that must already exist; it does not grow the array.
void set16(QByteArray& out, std::size_t at, std::uint32_t v) {
    out[qsizetype(at)] = char(v >> 8 & 0xFF);
    out[qsizetype(at + 1)] = char(v & 0xFF);
}
void set32(QByteArray& out, std::size_t at, std::uint32_t v) {
    set16(out, at, v >> 16);
    set16(out, at + 2, v & 0xFFFF);
}
void padTo4(QByteArray& out) {
    while (out.size() % 4)
        out.append('\0');
}

// Adds the table up as big-endian 32-bit words modulo 2^32, with a short last word filled up by
// zeros. The bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
std::uint32_t checksum(const QByteArray& table) {
    QByteArray padded = table;
    padTo4(padded);
    const Reader r(padded);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < r.size(); i += 4)
        sum += r.u32(i);
    return sum;
}

// The array reference accepts only literals of four characters plus the terminator. The first
// character lands in the top byte, so tags compare as numbers in the order of their bytes.
std::uint32_t tagOf(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// ---- the character map ---------------------------------------------------------------------

using CodeMap = std::map<std::uint32_t, std::uint32_t>; // code point -> glyph

// Expands groups of consecutive code points. The group count is at byte 12 and the 12-byte groups
// start at 16.
bool readFormat12(const Reader& sub, CodeMap& out) {
    const std::uint32_t groups = sub.u32(12);
    if (!sub.has(16, std::size_t(groups) * 12))
        return false;
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::size_t at = 16 + std::size_t(g) * 12;
        const std::uint32_t first = sub.u32(at), last = sub.u32(at + 4), glyph = sub.u32(at + 8);
        // The upper limit also keeps the loop below finite: with a last code of 0xFFFFFFFF, c <=
        // last would always hold.
        if (last < first || last > 0x10FFFF)
            return false;
        // Glyph numbers run along with the codes: a group 0x41 to 0x43 starting at glyph 10 gives
        // 10, 11 and 12.
        for (std::uint32_t c = first; c <= last; ++c)
            out[c] = glyph + (c - first);
    }
    return true;
}

bool readFormat4(const Reader& sub, CodeMap& out) {
    const std::size_t segments = sub.u16(6) / 2;
    // Four parallel arrays, with two padding bytes after the first. Two segments put ends at 14,
    // starts at 20, deltas at 24 and ranges at 28.
    const std::size_t ends = 14, starts = ends + segments * 2 + 2, deltas = starts + segments * 2,
                      ranges = deltas + segments * 2;
    // The range array lies last, so this one check covers all four.
    if (!sub.has(ranges, segments * 2))
        return false;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::uint32_t last = sub.u16(ends + s * 2), first = sub.u16(starts + s * 2);
        const std::uint16_t delta = sub.u16(deltas + s * 2);
        const std::uint16_t range = sub.u16(ranges + s * 2);
        if (last < first)
            return false;
        // 0xFFFF is skipped because the closing segment of a format 4 table uses it as an end
        // mark, not as a character.
        for (std::uint32_t c = first; c <= last && c != 0xFFFF; ++c) {
            std::uint32_t glyph;
            if (range == 0) {
                // The delta works modulo 65536, so it can also lower the number: 0x41 + 0xFFC9 =
                // 0x1000A, which leaves glyph 10.
                glyph = (c + delta) & 0xFFFF;
            } else {
                // The range value is a byte distance from its own place in the array. With ranges
                // at 28, segment 0, range 4 and the second code of the segment, the glyph is read
                // at 28 + 4 + 2 = 34.
                const std::size_t at = ranges + s * 2 + range + (c - first) * 2;
                if (!sub.has(at, 2))
                    return false;
                glyph = sub.u16(at);
                // Zero means no glyph and must stay zero, so the delta is added only to a real
                // entry.
                if (glyph)
                    glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph)
                out[c] = glyph;
        }
    }
    return true;
}

/// The best Unicode subtable: full repertoire (format 12) before the BMP one.
std::optional<CodeMap> readCharacterMap(const Reader& cmap) {
    const std::uint16_t count = cmap.u16(2);
    std::optional<std::uint32_t> full, bmp;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t rec = 4 + std::size_t(i) * 8;
        if (!cmap.has(rec, 8))
            return std::nullopt;
        const std::uint16_t platform = cmap.u16(rec), encoding = cmap.u16(rec + 2);
        const std::uint32_t offset = cmap.u32(rec + 4);
        // An offset outside the table reads as format 0, which matches neither format below, so
        // the record is ignored.
        const std::uint16_t format = cmap.u16(offset);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode)
            continue;
        if (format == 12 && !full)
            full = offset;
        else if (format == 4 && !bmp)
            bmp = offset;
    }
    CodeMap map;
    if (full) {
        // Format 12 keeps its length as 32 bits at byte 4, format 4 as 16 bits at byte 2. A length
        // that overruns the table gives an empty Reader and the subtable counts as unusable.
        const Reader sub = cmap.sub(*full, cmap.u32(*full + 4));
        if (sub.size() && readFormat12(sub, map))
            return map;
        // A failed read may have stored some entries already; they must not mix with those of the
        // format 4 subtable.
        map.clear();
    }
    if (bmp) {
        const Reader sub = cmap.sub(*bmp, cmap.u16(*bmp + 2));
        if (sub.size() && readFormat4(sub, map))
            return map;
    }
    return std::nullopt;
}

/// One format 12 subtable under both Unicode records (0,4) and (3,10).
QByteArray writeCharacterMap(const CodeMap& map) {
    // Each group holds first code, last code and the glyph of the first code.
    std::vector<std::array<std::uint32_t, 3>> groups;
    for (const auto& [code, glyph] : map) {
        // A code joins the last group only if both code and glyph continue it. 0x41 to 10, 0x42 to
        // 11 and 0x43 to 50 make two groups, since 50 is not 12. The map iterates in ascending
        // order, so the groups come out sorted.
        if (!groups.empty() && groups.back()[1] + 1 == code &&
            groups.back()[2] + (code - groups.back()[0]) == glyph)
            groups.back()[1] = code;
        else
            groups.push_back({code, code, glyph});
    }
    QByteArray out;
    put16(out, 0);  // version
    put16(out, 2);  // records
    put16(out, 0);  // Unicode
    put16(out, 4);  //   full repertoire
    // 20 is the 4-byte header plus two 8-byte records. Both records point to the same subtable.
    put32(out, 20); //   offset
    put16(out, 3);  // Windows
    put16(out, 10); //   UCS-4
    put32(out, 20);
    put16(out, 12);
    put16(out, 0);
    // The length counts the 16-byte subtable header too.
    put32(out, std::uint32_t(16 + groups.size() * 12));
    put32(out, 0); // language
    put32(out, std::uint32_t(groups.size()));
    for (const auto& g : groups) {
        put32(out, g[0]);
        put32(out, g[1]);
        put32(out, g[2]);
    }
    return out;
}

/// Long metrics (advance, side bearing) of every glyph of an hmtx or vmtx.
std::optional<std::vector<std::pair<std::uint16_t, std::uint16_t>>>
readMetrics(const Reader& table, std::size_t longCount, std::size_t glyphs) {
    // At least one long entry is needed, because the glyphs after the long ones take over the last
    // advance.
    if (longCount == 0 || longCount > glyphs || !table.has(0, longCount * 4))
        return std::nullopt;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
    out.reserve(glyphs);
    for (std::size_t g = 0; g < longCount; ++g)
        out.emplace_back(table.u16(g * 4), table.u16(g * 4 + 2));
    const std::uint16_t lastAdvance = out.back().first;
    for (std::size_t g = longCount; g < glyphs; ++g) {
        // Later glyphs store only a 2-byte bearing. With 3 long entries, glyph 5 has its bearing
        // at 12 + 2 * 2 = 16; one missing from a short table counts as 0.
        const std::size_t at = longCount * 4 + (g - longCount) * 2;
        out.emplace_back(lastAdvance, table.has(at, 2) ? table.u16(at) : 0);
    }
    return out;
}

// Writes a full entry for every glyph, so the matching count in hhea or vhea must be set to the
// number of glyphs.
QByteArray writeMetrics(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& metrics) {
    QByteArray out;
    out.reserve(qsizetype(metrics.size() * 4));
    for (const auto& [advance, bearing] : metrics) {
        put16(out, advance);
        put16(out, bearing);
    }
    return out;
}

/// Which code point of a shared glyph keeps it: the character the glyph was
/// drawn for before its radical, compatibility, width or control variants.
std::pair<int, std::uint32_t> keepRank(std::uint32_t c) {
    // The lower pair wins, with the variant flag compared before the code. U+4E00 therefore beats
    // the radical U+2F00 despite its higher number, while U+00B7 beats U+2022 simply by being
    // lower.
    const bool variant = c < 0x20 || c == 0xA0 || c == 0xAD || (c >= 0x2E80 && c <= 0x2FDF) ||
                         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x2F800 && c <= 0x2FA1F);
    return {variant ? 1 : 0, c};
}

Rewrite failure(const QString& why) {
    Rewrite r;
    r.error = why;
    return r;
}

} // namespace

Rewrite withOneCodePointPerGlyph(const QByteArray& font) {
    const Reader file(font);
    const std::uint32_t version = file.u32(0);
    // Fonts with CFF outlines and font collections start with other values and end here.
    if (version != 0x00010000 && version != tagOf("true"))
        return failure(QStringLiteral("not a TrueType font"));
    const std::uint16_t tableCount = file.u16(4);
    if (!file.has(12, std::size_t(tableCount) * 16))
        return failure(QStringLiteral("truncated table directory"));

    // Keyed by tag, so the output directory later comes out sorted. If a tag occurs twice, emplace
    // keeps the first.
    std::map<std::uint32_t, Reader> tables;
    for (std::uint16_t i = 0; i < tableCount; ++i) {
        const std::size_t rec = 12 + std::size_t(i) * 16;
        const Reader t = file.sub(file.u32(rec + 8), file.u32(rec + 12));
        if (!t.data() && file.u32(rec + 12))
            return failure(QStringLiteral("a table lies outside the file"));
        tables.emplace(file.u32(rec), t);
    }
    const auto table = [&](const char (&name)[5]) -> const Reader* {
        const auto it = tables.find(tagOf(name));
        return it == tables.end() ? nullptr : &it->second;
    };
    const Reader* head = table("head");
    const Reader* maxp = table("maxp");
    const Reader* hhea = table("hhea");
    const Reader* hmtx = table("hmtx");
    const Reader* loca = table("loca");
    const Reader* glyf = table("glyf");
    const Reader* cmap = table("cmap");
    // The minimum sizes cover every header field read or overwritten below, such as the 16-bit
    // values at head byte 50 and hhea byte 34.
    if (!head || !maxp || !hhea || !hmtx || !loca || !glyf || !cmap || head->size() < 54 ||
        maxp->size() < 6 || hhea->size() < 36)
        return failure(QStringLiteral("no glyf outlines or a required table is missing"));

    const std::size_t glyphs = maxp->u16(4);
    const bool longOffsets = head->u16(50) == 1;
    // One entry more than there are glyphs: glyph g spans offsets[g] to offsets[g + 1], and two
    // equal offsets mean an empty outline.
    std::vector<std::uint32_t> offsets(glyphs + 1);
    for (std::size_t g = 0; g <= glyphs; ++g) {
        const std::size_t at = longOffsets ? g * 4 : g * 2;
        if (!loca->has(at, longOffsets ? 4 : 2))
            return failure(QStringLiteral("truncated glyph locations"));
        // The short form stores half the byte offset.
        offsets[g] = longOffsets ? loca->u32(at) : std::uint32_t(loca->u16(at)) * 2;
        // Rising offsets within glyf keep the lengths computed for the copies from wrapping or
        // reaching outside the table.
        if (offsets[g] > glyf->size() || (g && offsets[g] < offsets[g - 1]))
            return failure(QStringLiteral("glyph locations out of order"));
    }

    std::optional<CodeMap> codes = readCharacterMap(*cmap);
    if (!codes || codes->empty())
        return failure(QStringLiteral("no Unicode character map"));
    auto horizontal = readMetrics(*hmtx, hhea->u16(34), glyphs);
    if (!horizontal)
        return failure(QStringLiteral("bad horizontal metrics"));
    const Reader* vhea = table("vhea");
    const Reader* vmtx = table("vmtx");
    // Stays empty when the vertical tables are absent or unreadable. That is no failure; vhea and
    // vmtx are then left out of the result.
    std::optional<std::vector<std::pair<std::uint16_t, std::uint16_t>>> vertical;
    if (vhea && vmtx && vhea->size() >= 36)
        vertical = readMetrics(*vmtx, vhea->u16(34), glyphs);

    // U+0009 drawn like the blank: give it a glyph of its own too.
    if (!codes->count(0x09) && codes->count(0x20))
        (*codes)[0x09] = codes->at(0x20);

    // One code point of each glyph keeps it; every other gets a copy.
    std::map<std::uint32_t, std::uint32_t> keeper; // glyph -> code point
    for (const auto& [code, glyph] : *codes) {
        // From here on each mapped glyph is a valid index into the offsets and metrics.
        if (glyph >= glyphs)
            return failure(QStringLiteral("the character map names a glyph the font lacks"));
        const auto [it, fresh] = keeper.emplace(glyph, code);
        if (!fresh && keepRank(code) < keepRank(it->second))
            it->second = code;
    }
    // Listed in a second pass because a keeper can still change during the first. If glyph 7
    // serves U+2F00 and U+4E00, the first pass ends with U+4E00 as keeper and only U+2F00 lands
    // here.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> copies; // code point, source glyph
    for (const auto& [code, glyph] : *codes)
        if (keeper.at(glyph) != code)
            copies.emplace_back(code, glyph);
    // The glyph count is stored in 16 bits.
    if (glyphs + copies.size() > 0xFFFF)
        return failure(QStringLiteral("too many glyphs for the copies"));

    QByteArray newGlyf(reinterpret_cast<const char*>(glyf->data()), qsizetype(offsets[glyphs]));
    padTo4(newGlyf);
    std::vector<std::uint32_t> newOffsets(offsets.begin(), offsets.end());
    // The end of the last old glyph is also the start of the first copy, so it moves to the padded
    // size, for example from 1002 to 1004.
    newOffsets.back() = std::uint32_t(newGlyf.size());
    std::uint32_t next = std::uint32_t(glyphs);
    for (const auto& [code, source] : copies) {
        // Reads from the input table, not from newGlyf, whose buffer may move while it grows. A
        // composite outline can be copied as it is because the glyphs it refers to keep their
        // numbers.
        newGlyf.append(reinterpret_cast<const char*>(glyf->data() + offsets[source]),
                       qsizetype(offsets[source + 1] - offsets[source]));
        padTo4(newGlyf);
        // Each copy adds only its end offset; its start is the entry before.
        newOffsets.push_back(std::uint32_t(newGlyf.size()));
        horizontal->push_back((*horizontal)[source]);
        if (vertical)
            vertical->push_back((*vertical)[source]);
        (*codes)[code] = next++;
    }
    const std::uint32_t newCount = next;

    std::map<std::uint32_t, QByteArray> out;
    for (const auto& [tag, t] : tables) {
        if (tag == tagOf("hdmx") || tag == tagOf("LTSH") || tag == tagOf("VDMX") ||
            tag == tagOf("DSIG") || (!vertical && (tag == tagOf("vhea") || tag == tagOf("vmtx"))))
            continue;
        out[tag] = QByteArray(reinterpret_cast<const char*>(t.data()), qsizetype(t.size()));
    }
    set16(out[tagOf("maxp")], 4, newCount);
    // Selects 32-bit glyph locations, the form in which newLoca is written below.
    set16(out[tagOf("head")], 50, 1);
    // The file checksum field must be zero while the checksums are computed; the real value is set
    // at the very end.
    set32(out[tagOf("head")], 8, 0);
    set16(out[tagOf("hhea")], 34, newCount);
    out[tagOf("hmtx")] = writeMetrics(*horizontal);
    if (vertical) {
        set16(out[tagOf("vhea")], 34, newCount);
        out[tagOf("vmtx")] = writeMetrics(*vertical);
    }
    QByteArray newLoca;
    for (std::uint32_t o : newOffsets)
        put32(newLoca, o);
    out[tagOf("loca")] = newLoca;
    out[tagOf("glyf")] = newGlyf;
    out[tagOf("cmap")] = writeCharacterMap(*codes);
    // Looking up the tag creates an empty entry if the font had no post table; the else branch
    // removes it again so that it is not counted or written. Version 3 consists of the 32-byte
    // header alone, without glyph names.
    if (QByteArray& post = out[tagOf("post")]; post.size() >= 32) {
        post.truncate(32);
        set32(post, 0, 0x00030000);
    } else {
        out.erase(tagOf("post"));
    }

    // The file: directory, then the tables in tag order, each on 4 bytes.
    const std::uint16_t count = std::uint16_t(out.size());
    std::uint16_t power = 1, log2 = 0;
    // Finds the largest power of two not above the table count, for the directory's search fields.
    // Ten tables give 8 and 3, so the fields become 128, 3 and 32.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file2;
    put32(file2, 0x00010000);
    put16(file2, count);
    put16(file2, power * 16);
    put16(file2, log2);
    put16(file2, count * 16 - power * 16);
    // The directory size is a multiple of 4, so padding the body alone aligns every table within
    // the file.
    std::uint32_t offset = 12 + std::uint32_t(count) * 16;
    QByteArray body;
    for (const auto& [tag, data] : out) {
        put32(file2, tag);
        put32(file2, checksum(data));
        // Taken before the append, so the body's size is this table's start. The length that
        // follows leaves out the padding.
        put32(file2, offset + std::uint32_t(body.size()));
        put32(file2, std::uint32_t(data.size()));
        body.append(data);
        padTo4(body);
    }
    std::size_t headAt = 0;
    for (const auto& [tag, data] : out) {
        if (tag == tagOf("head"))
            break;
        // Adds the padded size of each table before head, the same rounding as padTo4: 54 bytes
        // count as 56.
        headAt += std::size_t((data.size() + 3) / 4 * 4);
    }
    file2.append(body);
    // The field at byte 8 of head is still zero when the sum is taken; storing the difference
    // makes the whole file add up to 0xB1B0AFBA modulo 2^32.
    set32(file2, offset + headAt + 8, 0xB1B0AFBA - checksum(file2));

    Rewrite r;
    r.font = file2;
    r.copiedGlyphs = int(copies.size());
    return r;
}

} // namespace talvorin::TrueTypeFont
