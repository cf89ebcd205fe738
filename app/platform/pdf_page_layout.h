#pragma once

// A small page-layout layer over QPdfWriter and QPainter for the printed menu
// documents. A document is a flow of blocks under a page header and above a
// page footer; every length is in PDF points (1/72 inch).
//
//   nodes      Text, Box, Row, Column, Space, Picture, Rule: measured for a
//              width, then painted (layout and painting agree by construction:
//              both use the writer's own font metrics)
//   PageFlow   the body: blocks that are never split across pages, and page
//              marks that start a new page when less than a height remains
//   render     two passes: the first places the blocks on pages, so the
//              header and footer know "page X of Y"; the second paints
//
// Text is set without shaping (no ligatures or contextual forms), so every
// character drawn is one glyph that a reader maps back to that character.

#include "platform/pdf_ink.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace talvorin::pdf {

/// The faces a document sets its text in: font families tried in order for
/// each character (the first that has it wins), in regular and bold.
struct DocumentFonts {
    QStringList families;
    /// Which source they came from, for the debug log and tests.
    QString source;
};

struct TextStyle {
    double size = 10;
    bool bold = false;
    Ink ink = Ink::Black;
};

class Node;
using NodePtr = std::shared_ptr<const Node>;

/// What layout and painting share: the writer's metrics and the fonts.
class LayoutContext {
public:
    LayoutContext(QPaintDevice* device, DocumentFonts fonts);
    QPaintDevice* device() const { return device_; }
    const DocumentFonts& fonts() const { return fonts_; }
    /// The font of `style` whose metrics on the device are in points.
    QFont font(const TextStyle& style) const;

private:
    QPaintDevice* device_;
    DocumentFonts fonts_;
};

/// One element of a page. Immutable once built; measuring may be repeated.
class Node {
public:
    virtual ~Node() = default;
    /// The width the node takes when it is not stretched (its content on one
    /// line, or its fixed width), at most `maxWidth`.
    virtual double naturalWidth(const LayoutContext& ctx, double maxWidth) const = 0;
    /// The height at `width`.
    virtual double height(const LayoutContext& ctx, double width) const = 0;
    /// Paints into the rectangle at `topLeft`, `width` wide and `height` high
    /// (the height is at least height(width); rows may give more).
    virtual void paint(const LayoutContext& ctx, QPainter& painter, QPointF topLeft, double width,
                       double height) const = 0;
    /// Whether a column gives the node its whole width (text, rows, rules,
    /// stretched boxes) or only its natural width (badges, pictures).
    virtual bool fillsWidth() const { return true; }
};

// ---- building nodes ----------------------------------------------------------------------------

enum class Align { Start, Center, End };

/// A text in one style, broken at word boundaries (or anywhere in a word
/// longer than the line), "\n" starting a new line. With `maxLines` above
/// 0, a longer text ends its last line with "…".
NodePtr text(QString content, TextStyle style, int maxLines = 0, Align align = Align::Start);

struct Edges {
    double left = 0, top = 0, right = 0, bottom = 0;
    static Edges all(double v) { return {v, v, v, v}; }
    static Edges symmetric(double horizontal, double vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }
};

struct BoxStyle {
    Edges padding;
    std::optional<Ink> fill;
    double borderWidth = 0; ///< 0: no border
    Ink border = Ink::Black;
    double radius = 0;
    std::optional<double> width;  ///< fixed outer width
    std::optional<double> height; ///< fixed outer height
    /// Takes the whole width it is given (else its natural width).
    bool stretch = false;
    /// Where the child sits in a box larger than it.
    Align childAlign = Align::Start;
    bool childCenteredVertically = false;
};
/// A rectangle with padding, fill, border and rounded corners around a child
/// (which may be null).
NodePtr box(BoxStyle style, NodePtr child = nullptr);

/// How a child of a row gets its width.
struct RowChild {
    enum class Sizing { Natural, Fixed, Share };
    NodePtr node;
    Sizing sizing = Sizing::Natural;
    double value = 0; ///< the width (Fixed) or the share (Share)

    static RowChild natural(NodePtr n) { return {std::move(n), Sizing::Natural, 0}; }
    static RowChild fixed(NodePtr n, double width) { return {std::move(n), Sizing::Fixed, width}; }
    static RowChild share(NodePtr n, double share = 1) {
        return {std::move(n), Sizing::Share, share};
    }
};
enum class RowMain { Start, SpaceBetween, End };
enum class RowCross { Top, Center, Stretch };
/// Children side by side: fixed and natural widths first, the rest divided
/// among the shares; `gap` between neighbours.
NodePtr row(std::vector<RowChild> children, double gap = 0, RowMain main = RowMain::Start,
            RowCross cross = RowCross::Top);

/// Children one below the other, each given the column's width; `gap`
/// between neighbours. Natural width: the widest child's.
NodePtr column(std::vector<NodePtr> children, double gap = 0);

/// Empty room.
NodePtr space(double width, double height);

enum class Fit {
    Cover,   ///< fills the box, cropped to it, centred
    Contain, ///< the whole picture, aspect kept, as large as fits
};
/// A picture in a box `width` by `height` with rounded corners. Contain
/// shrinks the box to the picture's aspect (a logo "64 high, at most 240
/// wide"); Cover crops the picture's middle.
NodePtr picture(QImage image, double width, double height, Fit fit, double radius = 0);

/// A horizontal line `thickness` thick, centred in a band `band` high.
NodePtr rule(double thickness, Ink ink, double band);

// ---- the page flow -----------------------------------------------------------------------------

/// The body of a document.
class PageFlow {
public:
    /// A block kept whole on one page.
    void add(NodePtr block);
    /// Starts a new page when less than `height` remains on the current one
    /// (nothing at the top of a page).
    void breakIfLess(double height);

    struct Item {
        NodePtr block;       ///< null for a page mark
        double minRemaining; ///< the page mark's height
    };
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};

/// Page size, margins, the header and footer of each page (0-based index and
/// page count given), and the body.
struct DocumentSpec {
    QString title;
    QSizeF pageSize{595.28, 841.89}; ///< A4 portrait
    double margin = 20;
    std::function<NodePtr(int page, int pageCount)> header;
    std::function<NodePtr(int page, int pageCount)> footer;
    PageFlow body;
};

/// Where the blocks went: the page of each flow item (-1 for page marks) and
/// the page count.
struct Pagination {
    int pageCount = 0;
    std::vector<int> pageOfItem;
};

/// A finished document, or why there is none.
struct RenderedDocument {
    QByteArray pdf;
    Pagination pagination;
    QString error; ///< not empty on failure; pdf is then empty
    bool ok() const { return error.isEmpty(); }
};

/// Lays out and writes the document. Fails when a block is taller than the
/// body of a page or the writer cannot write.
RenderedDocument render(const DocumentSpec& spec, const DocumentFonts& fonts);

/// The resolution of the writer: fine enough that glyph positions rounded to
/// it are exact for the eye.
inline constexpr int kWriterDpi = 1200;

} // namespace talvorin::pdf
