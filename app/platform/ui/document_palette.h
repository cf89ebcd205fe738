#pragma once

#include "platform/pdf_ink.h"

#include <QColor>

namespace talvorin::ui {

/// The value of each colour that the printed menu documents name.
QColor documentColor(pdf::Ink ink);

} // namespace talvorin::ui
