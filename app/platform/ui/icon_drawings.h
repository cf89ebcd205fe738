#pragma once

// The registry's drawings, for icon.cpp only.
#include "platform/ui/icon.h"

namespace talvorin::ui {

/// Draws `kind` on a 24 x 24 grid (the painter is already scaled to it).
void drawIcon(QPainter& painter, Icon::Kind kind, const QColor& color);

/// Whether the drawing cuts its inner marks out of a filled shape (with the
/// Clear composition mode), so that it must be drawn into a layer of its own
/// before it goes onto the target.
bool hasCutOuts(Icon::Kind kind);

} // namespace talvorin::ui
