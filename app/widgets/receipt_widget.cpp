/*
 * Works the ticket out once in the constructor and afterwards only paints that stored layout, with
 * toImage() rendering through paintEvent() so that screen and printer share one drawing path.
 */
#include "widgets/receipt_widget.h"

#include "platform/ui/palette.h"

#include <QPainter>

namespace talvorin {

namespace Palette = ui::Palette;

// Content is built from the member request_, since the parameter has been moved from; the
// declaration order of the three members must stay.
ReceiptWidget::ReceiptWidget(ReceiptRequest request, QWidget* parent)
    : QWidget(parent)
    , request_(std::move(request))
    , content_(receipt::buildContent(request_))
    , layout_(content_) {
    setObjectName(QStringLiteral("receipt_widget"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(layout_.size());
}

ReceiptWidget::~ReceiptWidget() = default;

void ReceiptWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    layout_.paint(painter);
}

QImage ReceiptWidget::toImage() {
    const QSize size = layout_.size();
    // An empty ticket has no pixels to paint on.
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    image.fill(QColor(Palette::white));
    render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QImage ReceiptWidget::capture(const ReceiptRequest& request) {
    ReceiptWidget widget(request);
    return widget.toImage();
}

} // namespace talvorin
