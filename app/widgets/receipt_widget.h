#pragma once

#include "widgets/receipt_widget_content.h"
#include "widgets/receipt_widget_layout.h"

#include <QImage>
#include <QWidget>

namespace talvorin {

/// The one layout of everything the terminal prints: the customer's bill and
/// the kitchen ticket, 384 dots wide in the ticket's language.
///
/// Immutable: built from its request, it works out the content
/// (receipt::buildContent) and lays it out (receipt::Layout) once, and takes
/// that fixed size (zero for a ticket whose category filter leaves no line).
/// The same widget serves the printer (toImage) and the on-screen preview, so
/// what is previewed is what is printed. It paints its own white ground and
/// black texts with its own fonts; palettes, style sheets and text scaling of
/// the app do not reach it.
class ReceiptWidget : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptWidget(ReceiptRequest request, QWidget* parent = nullptr);
    ~ReceiptWidget() override;

    const ReceiptRequest& request() const { return request_; }
    const receipt::Content& content() const { return content_; }
    const receipt::Layout& ticketLayout() const { return layout_; }

    /// True when there is nothing to print (a category filter left no line).
    bool isEmptyTicket() const { return layout_.size().isEmpty(); }

    /// The ticket at one pixel per printer dot (device pixel ratio 1) on an
    /// opaque white ground, rendered through the widget itself; a null image
    /// for an empty ticket.
    QImage toImage();

    /// Builds the widget off-screen and captures it.
    static QImage capture(const ReceiptRequest& request);

    QSize sizeHint() const override { return layout_.size(); }
    QSize minimumSizeHint() const override { return layout_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReceiptRequest request_;
    receipt::Content content_;
    receipt::Layout layout_;
};

} // namespace talvorin
