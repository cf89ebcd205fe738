/*
 * Puts a modal panel at the bottom edge of a window. open() finds the host, constructs the sheet
 * and starts it with openOverlay(); the constructor stacks an optional grip above the wrapped
 * content in one column. layoutSurface() then turns the content's preferred height, the stored
 * options and the reveal fraction into the surface's rectangle.
 */
#include "platform/ui/bottom_sheet.h"

#include "platform/ui/theme.h"

#include <QFrame>

#include <algorithm>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace talvorin::ui {

namespace {
// Equals the grip row's 16 above, 4 of grip and 16 below. layoutSurface() adds this number to the
// chrome, so row and constant have to change together.
constexpr int kHandleAreaHeight = 36;
} // namespace

BottomSheet* BottomSheet::open(QWidget* anyWidgetInWindow, QWidget* content,
                               ResultCallback onResult) {
    return open(anyWidgetInWindow, content, std::move(onResult), Options());
}

BottomSheet* BottomSheet::open(QWidget* anyWidgetInWindow, QWidget* content,
                               ResultCallback onResult, const Options& options) {
    QWidget* host = ModalOverlay::hostFor(anyWidgetInWindow);
    // With no host there is no sheet to own the content, so it is deleted here, before the
    // callback runs; the callback must not touch it.
    if (!host) {
        delete content;
        if (onResult)
            onResult(QVariant());
        return nullptr;
    }
    auto* sheet = new BottomSheet(host, content, std::move(onResult), options);
    sheet->openOverlay();
    return sheet;
}

BottomSheet::BottomSheet(QWidget* host, QWidget* content, ResultCallback onResult,
                         const Options& options)
    : ModalOverlay(host, std::move(onResult))
    , options_(options)
    , content_(content) {
    setObjectName(options.objectName.isEmpty() ? QStringLiteral("bottom_sheet")
                                               : options.objectName);
    setDismissible(options.dismissible);

    surface_ = new QFrame(this);
    surface_->setObjectName(QStringLiteral("ui_bottom_sheet_surface"));
    if (options.background.isValid() || options.topRadius != 28) {
        const QString background =
            options.background.isValid()
                ? QStringLiteral(" background: %1;").arg(cssColor(options.background))
                : QString();
        surface_->setStyleSheet(
            QStringLiteral("QFrame#ui_bottom_sheet_surface {%1 border-top-left-radius: %2px;"
                           " border-top-right-radius: %2px; }")
                .arg(background)
                .arg(options.topRadius));
    }

    auto* column = new QVBoxLayout(surface_);
    // Without a grip the top margin is half the corner radius, 14 for a radius of 28.
    column->setContentsMargins(0, options.dragHandle ? 0 : options.topRadius / 2, 0, 0);
    column->setSpacing(0);
    if (options.dragHandle) {
        handleArea_ = new QWidget(surface_);
        handleArea_->setFixedHeight(kHandleAreaHeight);
        auto* row = new QHBoxLayout(handleArea_);
        row->setContentsMargins(0, 16, 0, 16);
        auto* grip = new QFrame(handleArea_);
        grip->setObjectName(QStringLiteral("ui_bottom_sheet_handle"));
        grip->setFixedSize(32, 4);
        row->addWidget(grip, 0, Qt::AlignCenter);
        column->addWidget(handleArea_);
    }
    column->addWidget(wrapContent(content), 1);
}

BottomSheet* BottomSheet::of(const QWidget* widget) {
    return qobject_cast<BottomSheet*>(ModalOverlay::containing(widget));
}

QWidget* BottomSheet::surface() const {
    return surface_;
}

void BottomSheet::layoutSurface(double revealFraction) {
    const QRect area = rect();
    const int width = std::min(area.width(), options_.maxWidth);
    const QMargins margins = surface_->layout()->contentsMargins();
    const int chrome = margins.top() + margins.bottom() + (handleArea_ ? kHandleAreaHeight : 0);
    const int wanted = chrome + ModalOverlay::preferredHeight(content_, width);
    // A positive fraction wins over fullHeight and is capped at the whole window. With neither
    // set, a window 800 high allows 800 * 9 / 16 = 450.
    const int limit = options_.maxHeightFraction > 0
                          ? int(area.height() * std::min(options_.maxHeightFraction, 1.0))
                          : options_.fullHeight ? area.height() : area.height() * 9 / 16;
    // The lower bound keeps 48 for content but yields to the limit, so it never exceeds the upper
    // bound, as std::clamp requires.
    const int height = std::clamp(wanted, std::min(chrome + 48, limit), std::max(limit, 1));
    const int x = area.x() + (area.width() - width) / 2;
    // Slides up from below the bottom edge.
    const int y = area.bottom() + 1 - int(height * revealFraction);
    surface_->setGeometry(x, y, width, height);
}

} // namespace talvorin::ui
