#pragma once

// The former name of the palette, for the files that still use it; new code
// names ui::Palette.
#include "platform/ui/palette.h"

namespace talvorin::ui::MaterialColors {
using namespace Palette;
} // namespace talvorin::ui::MaterialColors
