/*
 * Turns raw values from the system into ones the host can use: UTF-16 arguments into UTF-8, a DPI
 * into a scale factor, logical coordinates into a pixel frame, a theme value into a title-bar
 * choice. Nothing is kept between calls. Missing input has a fixed result instead of an error:
 * empty text, a factor of 1.0 or no choice.
 */
#include "host_rules.h"

#include "engine_calls.h"

namespace talvorin::winhost {

namespace {

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The lead byte's high bits tell the sequence length, and each further byte carries six bits.
// U+20AC takes the third branch and becomes E2 82 AC. Surrogates must be combined or rejected by
// the caller.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

std::string utf8FromUtf16(const char16_t* text) {
    std::string out;
    if (!text) {
        return out;
    }
    for (const char16_t* p = text; *p; ++p) {
        const char32_t unit = *p;
        if (isHighSurrogate(unit)) {
            // Reading p[1] stays inside the text: at worst it is the terminating NUL, which is no
            // low surrogate and so ends the conversion.
            const char32_t next = p[1];
            if (!isLowSurrogate(next)) {
                return {};
            }
            // Each half carries ten bits. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++p;
        } else if (isLowSurrogate(unit)) {
            return {};
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::vector<std::string> entryPointArguments(const std::vector<std::u16string>& commandLine) {
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < commandLine.size(); ++i) {
        // An argument that cannot be converted stays in the list as an empty text, so later ones
        // keep their positions.
        arguments.push_back(utf8FromUtf16(commandLine[i].c_str()));
    }
    return arguments;
}

double scaleFactorForDpi(unsigned dpi) {
    return static_cast<double>(dpi == 0 ? kBaseDpi : dpi) / kBaseDpi;
}

// Width and height are scaled apart from the origin, so rounding the origin doesn't alter the
// size. At 1.25, origin 10,10 and size 1280 by 720 give left and top 12 (from 12.5), right 1612
// and bottom 912.
Rect physicalFrame(Point origin, Size size, double scaleFactor) {
    const auto scale = [scaleFactor](std::int32_t logical) {
        return static_cast<std::int32_t>(logical * scaleFactor);
    };
    const std::int32_t left = scale(origin.x);
    const std::int32_t top = scale(origin.y);
    return {left, top, left + scale(size.width), top + scale(size.height)};
}

std::optional<bool> darkTitleBarForThemeValue(std::optional<std::uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme) {
        return std::nullopt;
    }
    return *appsUseLightTheme == 0;
}

EngineProject EngineProject::fromDataFolder() {
    EngineProject project;
    project.assetsPath = u"data\\assets";
    project.icuDataPath = u"data\\icudtl.dat";
    project.appLibraryPath = u"data\\app.so";
    return project;
}

} // namespace talvorin::winhost
