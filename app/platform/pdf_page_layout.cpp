/*
 * Turns a tree of nodes and a flow of blocks into PDF bytes, measuring with the same writer that
 * later receives the drawing. Nodes keep no positions: a parent works out a child's width, asks
 * its height at that width, and repeats both steps when painting, so a change to one side must be
 * made in the other. The paginator assigns each block a page and an offset, repeating until the
 * page count agrees with the headers and footers built from it. Rendering then paints page by page
 * with those placements, under one painter scale that lets nodes work in points.
 */
#include "platform/pdf_page_layout.h"

#include "platform/ui/document_palette.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace talvorin::pdf {
namespace {

// Device pixels per point: 1200 / 72 is about 16.67. The page size is divided by it and the
// painter is scaled by it, so the two uses must stay together.
constexpr double kPointsToDevice = double(kWriterDpi) / 72.0;
// Room for rounding: a text laid out at exactly its natural width must not wrap.
constexpr double kSlack = 0.05;

QColor colorOf(Ink ink) { return ui::documentColor(ink); }

// ---- text ----------------------------------------------------------------------------------------

class TextNode : public Node {
public:
    TextNode(QString content, TextStyle style, int maxLines, Align align)
        : content_(std::move(content))
        , style_(style)
        , maxLines_(maxLines)
        , align_(align) {}

    // The cached width is the unclamped one, so calls with different limits can share it. It is
    // not keyed by context: a node measured with one set of fonts keeps that width for any later
    // context.
    double naturalWidth(const LayoutContext& ctx, double maxWidth) const override {
        // Measured by the same layout that breaks the lines, so a text given
        // its natural width stays on one line.
        if (!natural_) {
            const QFont font = ctx.font(style_);
            double widest = 0;
            for (const QString& paragraph : content_.split(QLatin1Char('\n'))) {
                QTextLayout layout(paragraph, font, ctx.device());
                QTextOption option;
                option.setWrapMode(QTextOption::NoWrap);
                layout.setTextOption(option);
                layout.beginLayout();
                QTextLine line = layout.createLine();
                // Only one line is taken per paragraph, because wrapping is off and the huge line
                // width leaves room for the whole paragraph. The widest paragraph decides the
                // result.
                if (line.isValid()) {
                    line.setLineWidth(1e6);
                    widest = std::max(widest, line.naturalTextWidth());
                }
                layout.endLayout();
            }
            natural_ = widest + kSlack;
        }
        return std::min(maxWidth, *natural_);
    }

    // An empty text takes no height at all, while an empty paragraph inside a longer text counts
    // as a full line. The line count comes from the same cached breaking that paint uses, so the
    // room reserved matches what is drawn.
    double height(const LayoutContext& ctx, double width) const override {
        if (content_.isEmpty())
            return 0;
        const QFontMetricsF fm(ctx.font(style_), ctx.device());
        return double(lines(ctx, width).size()) * fm.height();
    }

    void paint(const LayoutContext& ctx, QPainter& painter, QPointF topLeft, double width,
               double) const override {
        if (content_.isEmpty())
            return;
        const QFont font = ctx.font(style_);
        const QFontMetricsF fm(font, ctx.device());
        painter.setFont(font);
        painter.setPen(colorOf(style_.ink));
        // drawText takes the baseline, not the top of the line, so the first line starts one
        // ascent below the top edge.
        double y = topLeft.y() + fm.ascent();
        for (const QString& line : lines(ctx, width)) {
            double x = topLeft.x();
            if (align_ != Align::Start) {
                const double room = width - fm.horizontalAdvance(line);
                x += align_ == Align::Center ? room / 2 : room;
            }
            painter.drawText(QPointF(x, y), line);
            y += fm.height();
        }
    }

private:
    // Remembers the lines of the latest width only. Measuring and then painting at one width
    // breaks the text once; the comparison is exact, so a width that differs even slightly breaks
    // it again. The returned reference is overwritten by the next call with another width.
    const QStringList& lines(const LayoutContext& ctx, double width) const {
        if (cachedWidth_ && *cachedWidth_ == width)
            return cachedLines_;
        cachedWidth_ = width;
        cachedLines_ = breakLines(ctx, width);
        return cachedLines_;
    }

    QStringList breakLines(const LayoutContext& ctx, double width) const {
        const QFont font = ctx.font(style_);
        const QFontMetricsF fm(font, ctx.device());
        QStringList out;
        const QStringList paragraphs = content_.split(QLatin1Char('\n'));
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            const QString& paragraph = paragraphs[p];
            QTextLayout layout(paragraph, font, ctx.device());
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            std::vector<std::pair<int, int>> spans;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // A width of zero or less is raised to 1, so the layout still gets a positive line
                // width and narrow columns break the text instead of passing a negative width on.
                line.setLineWidth(std::max(1.0, width));
                spans.emplace_back(line.textStart(), line.textLength());
            }
            layout.endLayout();
            // Keeps one blank line for a paragraph that produced no spans, so two newlines in a
            // row leave a visible gap.
            if (spans.empty())
                spans.emplace_back(0, 0);
            for (std::size_t i = 0; i < spans.size(); ++i) {
                // True for the last line allowed. With a limit of 2, the first line sees 0 + 1 and
                // goes on, the second sees 1 + 1 and stops. A limit of 0 never matches, which
                // means no limit.
                const bool last = maxLines_ > 0 && out.size() + 1 == maxLines_;
                const bool moreAfter = i + 1 < spans.size() || p + 1 < paragraphs.size();
                // The mark is added only if something is really cut, either more of this paragraph
                // or a later one. The whole remainder from this line's start is passed on, not
                // just the line, so the cut can use the full width.
                if (last && moreAfter) {
                    out.append(ellipsized(fm, paragraph.mid(spans[i].first), width,
                                          i + 1 >= spans.size()));
                    return out;
                }
                QString piece = paragraph.mid(spans[i].first, spans[i].second);
                // A line's span includes the spaces at which it was broken. Left in, they would
                // count in the measured advance and push centred and end-aligned lines off to the
                // left.
                while (piece.endsWith(QLatin1Char(' ')))
                    piece.chop(1);
                out.append(piece);
            }
        }
        return out;
    }

    /// The rest of a text cut to one line ending in "…". `whole` says the
    /// rest fits and only later lines were cut.
    static QString ellipsized(const QFontMetricsF& fm, QString rest, double width, bool whole) {
        const QString mark(QChar(0x2026));
        // elidedText adds the mark only when the text is too wide. A remainder that fits would
        // come back unmarked, so that case is handled below by shortening until text and mark fit
        // together. If no character fits, the mark alone is returned.
        if (!whole)
            return fm.elidedText(rest, Qt::ElideRight, width);
        while (!rest.isEmpty() && fm.horizontalAdvance(rest + mark) > width)
            rest.chop(1);
        return rest + mark;
    }

    QString content_;
    TextStyle style_;
    int maxLines_;
    Align align_;
    mutable std::optional<double> natural_;
    mutable std::optional<double> cachedWidth_;
    mutable QStringList cachedLines_;
};

// ---- boxes ---------------------------------------------------------------------------------------

QPainterPath roundedRect(const QRectF& r, double radius) {
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

// A box measures from its padding and child; the border adds nothing to the size and is drawn over
// the outer part of the padding. Callers wanting clear space inside a border must include its
// width in the padding.
class BoxNode : public Node {
public:
    BoxNode(BoxStyle style, NodePtr child)
        : style_(style)
        , child_(std::move(child)) {}

    // A fixed width wins over the child's. Otherwise the padding is taken off before the child is
    // asked and added back after, so a child 50 wide with 10 of padding on both sides gives 70, or
    // the limit if that is smaller.
    double naturalWidth(const LayoutContext& ctx, double maxWidth) const override {
        if (style_.width)
            return std::min(maxWidth, *style_.width);
        const double pad = style_.padding.left + style_.padding.right;
        const double inner = child_ ? child_->naturalWidth(ctx, std::max(0.0, maxWidth - pad)) : 0;
        return std::min(maxWidth, inner + pad);
    }

    // A fixed height is returned without asking the child, which may then be taller than the box;
    // nothing clips it when painting.
    double height(const LayoutContext& ctx, double width) const override {
        if (style_.height)
            return *style_.height;
        const double inner = width - style_.padding.left - style_.padding.right;
        return style_.padding.top + style_.padding.bottom +
               (child_ ? child_->height(ctx, childWidth(ctx, inner)) : 0);
    }

    void paint(const LayoutContext& ctx, QPainter& painter, QPointF topLeft, double width,
               double height) const override {
        const QRectF outer(topLeft, QSizeF(width, height));
        if (style_.fill || style_.borderWidth > 0) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            // A pen draws half its width on either side of the path, so the path is moved inwards
            // by half to keep the stroke inside the box. A border of 2 on a 100 by 50 box is drawn
            // along a 98 by 48 rectangle, and a radius of 6 becomes 5 so that the corners stay
            // parallel.
            const double half = style_.borderWidth / 2;
            const QRectF edge = outer.adjusted(half, half, -half, -half);
            if (style_.fill)
                painter.fillPath(roundedRect(outer, style_.radius), colorOf(*style_.fill));
            if (style_.borderWidth > 0) {
                QPen pen(colorOf(style_.border), style_.borderWidth);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(roundedRect(edge, std::max(0.0, style_.radius - half)));
            }
            painter.restore();
        }
        if (!child_)
            return;
        const double inner = width - style_.padding.left - style_.padding.right;
        const double innerHeight = height - style_.padding.top - style_.padding.bottom;
        // Must match the width used in height(), otherwise the child could wrap differently from
        // how it was measured. A child that fills its width leaves no spare room, so childAlign
        // moves only children that take their natural width.
        const double w = childWidth(ctx, inner);
        const double h = child_->height(ctx, w);
        double x = topLeft.x() + style_.padding.left;
        if (style_.childAlign == Align::Center)
            x += (inner - w) / 2;
        else if (style_.childAlign == Align::End)
            x += inner - w;
        double y = topLeft.y() + style_.padding.top;
        if (style_.childCenteredVertically)
            y += std::max(0.0, (innerHeight - h) / 2);
        // A vertically centred child gets just its own height; another child gets all the inner
        // height. With 60 inside and a child 40 high, the first is moved down by 10 and given 40,
        // while the second starts at the top and is given 60, so a nested box can fill a stretched
        // one.
        child_->paint(ctx, painter, QPointF(x, y), w, std::max(h, style_.childCenteredVertically
                                                                       ? h
                                                                       : innerHeight));
    }

    // A fixed width overrides stretch; a parent then uses the natural width, which is that fixed
    // one.
    bool fillsWidth() const override { return style_.stretch && !style_.width; }

private:
    // Needs a child; callers check for null first. Padding wider than the box would make the inner
    // width negative, so it is raised to 0.
    double childWidth(const LayoutContext& ctx, double inner) const {
        inner = std::max(0.0, inner);
        return child_->fillsWidth() ? inner : child_->naturalWidth(ctx, inner);
    }

    BoxStyle style_;
    NodePtr child_;
};

// ---- rows and columns ----------------------------------------------------------------------------

class RowNode : public Node {
public:
    RowNode(std::vector<RowChild> children, double gap, RowMain main, RowCross cross)
        : children_(std::move(children))
        , gap_(gap)
        , main_(main)
        , cross_(cross) {}

    // A share's value is a proportion and not a length, so such a child counts here with its
    // content's natural width. Children are used without a null check, here and in the methods
    // below.
    double naturalWidth(const LayoutContext& ctx, double maxWidth) const override {
        double sum = gaps();
        for (const RowChild& c : children_)
            sum += c.sizing == RowChild::Sizing::Fixed ? c.value
                                                       : c.node->naturalWidth(ctx, maxWidth);
        return std::min(maxWidth, sum);
    }

    double height(const LayoutContext& ctx, double width) const override {
        const std::vector<double> widths = widthsFor(ctx, width);
        double tallest = 0;
        for (std::size_t i = 0; i < children_.size(); ++i)
            tallest = std::max(tallest, children_[i].node->height(ctx, widths[i]));
        return tallest;
    }

    void paint(const LayoutContext& ctx, QPainter& painter, QPointF topLeft, double width,
               double height) const override {
        const std::vector<double> widths = widthsFor(ctx, width);
        double used = gaps();
        for (double w : widths)
            used += w;
        // The width left after children and gaps, which is what the main-axis setting distributes.
        // A share child with a positive value has already taken the remainder, so the setting then
        // has no visible effect.
        const double free = std::max(0.0, width - used);
        double gap = gap_;
        double x = topLeft.x();
        // The spare width is spread over the gaps. Three children of 40 with gaps of 10 in a row
        // of 200 use 140; the other 60 adds 30 to both gaps, making them 40. A single child has no
        // gap to widen and stays at the start.
        if (main_ == RowMain::SpaceBetween && children_.size() > 1)
            gap += free / double(children_.size() - 1);
        else if (main_ == RowMain::End || (main_ == RowMain::SpaceBetween && children_.size() == 1))
            x += main_ == RowMain::End ? free : 0;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            const double h = children_[i].node->height(ctx, widths[i]);
            double y = topLeft.y();
            double given = h;
            // Centre moves a shorter child down and keeps its height; stretch passes the row's
            // full height, which lets boxes side by side end at the same bottom edge.
            if (cross_ == RowCross::Center)
                y += (height - h) / 2;
            else if (cross_ == RowCross::Stretch)
                given = height;
            children_[i].node->paint(ctx, painter, QPointF(x, y), widths[i], given);
            x += widths[i] + gap;
        }
    }

private:
    double gaps() const {
        return children_.empty() ? 0 : gap_ * double(children_.size() - 1);
    }

    // Shares can be computed only after the other widths are known, hence the separate passes. For
    // a width of 200, gaps of 10 and children fixed 40, natural 30, share 1 and share 2, 170
    // remains after the gaps, then 130, then 100, and the shares get about 33.3 and 66.7.
    std::vector<double> widthsFor(const LayoutContext& ctx, double width) const {
        std::vector<double> widths(children_.size(), 0);
        double left = std::max(0.0, width - gaps());
        double shares = 0;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            const RowChild& c = children_[i];
            if (c.sizing == RowChild::Sizing::Fixed)
                widths[i] = c.value;
            else if (c.sizing == RowChild::Sizing::Share)
                shares += c.value;
            else
                continue;
            left -= c.sizing == RowChild::Sizing::Fixed ? c.value : 0;
        }
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (children_[i].sizing != RowChild::Sizing::Natural)
                continue;
            // Natural children are served in order, so an early wide one can leave little or
            // nothing for those after it. Fixed widths are not reduced; when they exceed the row,
            // natural and share children get 0.
            widths[i] = children_[i].node->naturalWidth(ctx, std::max(0.0, left));
            left -= widths[i];
        }
        left = std::max(0.0, left);
        // Testing the sum of shares avoids a division by zero when the shares are all 0; those
        // children keep the width 0 they started with.
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (children_[i].sizing == RowChild::Sizing::Share && shares > 0)
                widths[i] = left * children_[i].value / shares;
        return widths;
    }

    std::vector<RowChild> children_;
    double gap_;
    RowMain main_;
    RowCross cross_;
};

// Stacks children from the top and advances by the same heights that height() adds up. Children
// that do not fill the width stay at the left edge, and entries must not be null because they are
// used unchecked.
class ColumnNode : public Node {
public:
    ColumnNode(std::vector<NodePtr> children, double gap)
        : children_(std::move(children))
        , gap_(gap) {}

    double naturalWidth(const LayoutContext& ctx, double maxWidth) const override {
        double widest = 0;
        for (const NodePtr& c : children_)
            widest = std::max(widest, c->naturalWidth(ctx, maxWidth));
        return widest;
    }

    double height(const LayoutContext& ctx, double width) const override {
        double sum = children_.empty() ? 0 : gap_ * double(children_.size() - 1);
        for (const NodePtr& c : children_)
            sum += c->height(ctx, widthOf(ctx, *c, width));
        return sum;
    }

    void paint(const LayoutContext& ctx, QPainter& painter, QPointF topLeft, double width,
               double) const override {
        double y = topLeft.y();
        for (const NodePtr& c : children_) {
            const double w = widthOf(ctx, *c, width);
            const double h = c->height(ctx, w);
            c->paint(ctx, painter, QPointF(topLeft.x(), y), w, h);
            y += h + gap_;
        }
    }

private:
    static double widthOf(const LayoutContext& ctx, const Node& child, double width) {
        return child.fillsWidth() ? width : child.naturalWidth(ctx, width);
    }

    std::vector<NodePtr> children_;
    double gap_;
};

// ---- plain pieces --------------------------------------------------------------------------------

class SpaceNode : public Node {
public:
    SpaceNode(double w, double h)
        : w_(w)
        , h_(h) {}
    double naturalWidth(const LayoutContext&, double maxWidth) const override {
        return std::min(maxWidth, w_);
    }
    double height(const LayoutContext&, double) const override { return h_; }
    void paint(const LayoutContext&, QPainter&, QPointF, double, double) const override {}
    bool fillsWidth() const override { return false; }

private:
    double w_, h_;
};

// The size comes from box() in measuring and painting alike. A null image still reserves its room
// but draws nothing, so a missing picture does not shift the layout around it.
class PictureNode : public Node {
public:
    PictureNode(QImage image, double w, double h, Fit fit, double radius)
        : image_(std::move(image))
        , w_(w)
        , h_(h)
        , fit_(fit)
        , radius_(radius) {}

    double naturalWidth(const LayoutContext&, double maxWidth) const override {
        return std::min(maxWidth, box(maxWidth).width());
    }
    double height(const LayoutContext&, double width) const override {
        return box(width).height();
    }
    void paint(const LayoutContext&, QPainter& painter, QPointF topLeft, double width,
               double) const override {
        if (image_.isNull())
            return;
        const QSizeF size = box(width);
        const QRectF target(topLeft, size);
        QRectF source(QPointF(0, 0), QSizeF(image_.size()));
        // The larger of the two scales covers the target in both directions, and the excess is
        // cropped evenly. A 400 by 200 image in a 100 by 100 box has scales 0.25 and 0.5; 0.5 is
        // used, so 200 by 200 source pixels are seen, starting at x 100.
        if (fit_ == Fit::Cover) {
            const double scale = std::max(size.width() / source.width(),
                                          size.height() / source.height());
            const QSizeF seen(size.width() / scale, size.height() / scale);
            source = QRectF(QPointF((source.width() - seen.width()) / 2,
                                    (source.height() - seen.height()) / 2),
                            seen);
        }
        // The clip path for rounded corners must not outlive this picture, or later nodes on the
        // page would be cut to it.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        if (radius_ > 0)
            painter.setClipPath(roundedRect(target, radius_));
        painter.drawImage(target, image_, source);
        painter.restore();
    }
    bool fillsWidth() const override { return false; }

private:
    QSizeF box(double maxWidth) const {
        const double w = std::min(w_, maxWidth);
        if (fit_ == Fit::Cover || image_.isNull() || image_.height() == 0)
            return {w, h_};
        const double aspect = double(image_.width()) / double(image_.height());
        // Compares shapes to find the side that limits the size. An image of aspect 2 in a box of
        // 240 by 64 (3.75) is limited by height and becomes 128 by 64; with only 100 of width
        // (about 1.56) it is limited by width and becomes 100 by 50.
        if (w / h_ > aspect)
            return {h_ * aspect, h_};
        return {w, w / aspect};
    }

    QImage image_;
    double w_, h_;
    Fit fit_;
    double radius_;
};

class RuleNode : public Node {
public:
    RuleNode(double thickness, Ink ink, double band)
        : thickness_(thickness)
        , ink_(ink)
        , band_(band) {}
    double naturalWidth(const LayoutContext&, double maxWidth) const override { return maxWidth; }
    double height(const LayoutContext&, double) const override { return band_; }
    void paint(const LayoutContext&, QPainter& painter, QPointF topLeft, double width,
               double) const override {
        painter.fillRect(QRectF(topLeft.x(), topLeft.y() + (band_ - thickness_) / 2, width,
                                thickness_),
                         colorOf(ink_));
    }

private:
    double thickness_;
    Ink ink_;
    double band_;
};

// ---- pagination ----------------------------------------------------------------------------------

struct Placement {
    // Stays -1 for page marks, which are never placed.
    int page = -1;
    // Measured from the top of the body, below the header; render adds the margin and header
    // height.
    double y = 0;
};

// Holds references to the spec and context, so both must outlive it. Body room is computed per
// page, because header and footer may differ in height from one page to another.
class Paginator {
public:
    Paginator(const DocumentSpec& spec, const LayoutContext& ctx, QSizeF page)
        : spec_(spec)
        , ctx_(ctx)
        , page_(page) {}

    double bodyWidth() const { return page_.width() - 2 * spec_.margin; }

    double headerHeight(int page, int count) const {
        return spec_.header ? measure(spec_.header(page, count)) : 0;
    }
    double footerHeight(int page, int count) const {
        return spec_.footer ? measure(spec_.footer(page, count)) : 0;
    }
    double bodyHeight(int page, int count) const {
        return page_.height() - 2 * spec_.margin - headerHeight(page, count) -
               footerHeight(page, count);
    }

    /// Places every item assuming `count` pages; the error is set when a
    /// block cannot fit any page.
    std::vector<Placement> place(int count, int& pages, QString& error) const {
        std::vector<Placement> out(spec_.body.items().size());
        int page = 0;
        double cursor = 0;
        bool content = false;
        bool pendingBreak = false;
        // Body heights already computed in this call, so header and footer are not built and
        // measured again for every block on the same page. The cache is local because the heights
        // depend on the assumed count.
        std::map<int, double> bodies;
        const auto body = [&](int p) {
            auto it = bodies.find(p);
            if (it == bodies.end())
                it = bodies.emplace(p, bodyHeight(p, count)).first;
            return it->second;
        };
        const auto next = [&] {
            ++page;
            cursor = 0;
            content = false;
        };
        for (std::size_t i = 0; i < spec_.body.items().size(); ++i) {
            const PageFlow::Item& item = spec_.body.items()[i];
            if (!item.block) {
                // Applied by the next block, so a mark at the end adds no page.
                if (content && body(page) - cursor < item.minRemaining)
                    pendingBreak = true;
                continue;
            }
            const double h = item.block->height(ctx_, bodyWidth());
            // A break needs content on the current page, so no page is left empty. The tiny
            // tolerance keeps a block that fits exactly from moving on because of rounding in the
            // summed heights.
            if (content && (pendingBreak || cursor + h > body(page) + 1e-6))
                next();
            pendingBreak = false;
            // Checked after a possible break, against the page the block would land on. The block
            // is then at the top of that page, so if it is still too tall no break can help and
            // the whole placement fails.
            if (h > body(page) + 1e-6) {
                error = QStringLiteral("a document element %1 pt high is taller than a page "
                                       "(%2 pt of room)")
                            .arg(h, 0, 'f', 1)
                            .arg(body(page), 0, 'f', 1);
                pages = 0;
                return {};
            }
            out[i] = {page, cursor};
            cursor += h;
            content = true;
        }
        // An empty flow still gives one page, carrying just the header and footer.
        pages = page + 1;
        return out;
    }

private:
    // A header or footer function may return null for a page; it then takes no room, matching the
    // null checks when painting.
    double measure(const NodePtr& node) const {
        return node ? node->height(ctx_, bodyWidth()) : 0;
    }

    const DocumentSpec& spec_;
    const LayoutContext& ctx_;
    QSizeF page_;
};

} // namespace

// ---- public --------------------------------------------------------------------------------------

LayoutContext::LayoutContext(QPaintDevice* device, DocumentFonts fonts)
    : device_(device)
    , fonts_(std::move(fonts)) {}

QFont LayoutContext::font(const TextStyle& style) const {
    QFont f;
    f.setFamilies(fonts_.families);
    // Layout works in points while the device's pixels may be finer: a font
    // as many pixels high as the style's points measures in points.
    const int dpi = device_ ? device_->logicalDpiY() : 72;
    // A style of 10 points at 1200 dpi asks for 0.6 points, which is 10 device pixels. Metrics
    // therefore read 10 per 10 points, and the painter's scale enlarges the glyphs to their real
    // size.
    f.setPointSizeF(style.size * 72.0 / double(dpi > 0 ? dpi : 72));
    f.setBold(style.bold);
    f.setKerning(false);
    // The unscaled font is only about as many pixels high as its point size, so fitting glyphs to
    // whole pixels would shift them by up to whole points once scaled.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferOutline));
    return f;
}

NodePtr text(QString content, TextStyle style, int maxLines, Align align) {
    return std::make_shared<TextNode>(std::move(content), style, maxLines, align);
}
NodePtr box(BoxStyle style, NodePtr child) {
    return std::make_shared<BoxNode>(style, std::move(child));
}
NodePtr row(std::vector<RowChild> children, double gap, RowMain main, RowCross cross) {
    return std::make_shared<RowNode>(std::move(children), gap, main, cross);
}
NodePtr column(std::vector<NodePtr> children, double gap) {
    return std::make_shared<ColumnNode>(std::move(children), gap);
}
NodePtr space(double width, double height) { return std::make_shared<SpaceNode>(width, height); }
NodePtr picture(QImage image, double width, double height, Fit fit, double radius) {
    return std::make_shared<PictureNode>(std::move(image), width, height, fit, radius);
}
NodePtr rule(double thickness, Ink ink, double band) {
    return std::make_shared<RuleNode>(thickness, ink, band);
}

// A null block is dropped, since a null in the list stands for a page mark. A dropped block also
// takes no index in the resulting pagination.
void PageFlow::add(NodePtr block) {
    if (block)
        items_.push_back({std::move(block), 0});
}
void PageFlow::breakIfLess(double height) { items_.push_back({nullptr, height}); }

RenderedDocument render(const DocumentSpec& spec, const DocumentFonts& fonts) {
    RenderedDocument result;
    QBuffer buffer(&result.pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const QPageSize a4(QPageSize::A4);
    const QSizeF a4Points = a4.size(QPageSize::Point);
    // Sizes within one point of A4 use the named format, so the default of 595.28 by 841.89
    // matches even if the library's own point size is rounded.
    const bool isA4 = std::abs(a4Points.width() - spec.pageSize.width()) < 1 &&
                      std::abs(a4Points.height() - spec.pageSize.height()) < 1;
    writer.setPageSize(isA4 ? a4 : QPageSize(spec.pageSize, QPageSize::Point));
    // The spec's margin is applied when painting, so the writer must add none. Size, margins and
    // resolution all have to be set before the context and page size below read them.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kWriterDpi);
    writer.setTitle(spec.title);
    writer.setCreator(QStringLiteral("Talvorin"));

    const LayoutContext ctx(&writer, fonts);
    const QSizeF page(writer.width() / kPointsToDevice, writer.height() / kPointsToDevice);
    const Paginator paginator(spec, ctx, page);

    // The header and footer may change with the page count ("Page 3 of 12"),
    // so the blocks are placed again until the count holds.
    int count = 1, pages = 0;
    std::vector<Placement> placed;
    // If the first round, assuming 1 page, needs 3, the second assumes 3 and the loop ends when it
    // also gives 3. The limit of four rounds stops it if changing header or footer heights keep
    // moving the count.
    for (int round = 0; round < 4; ++round) {
        placed = paginator.place(count, pages, result.error);
        if (!result.error.isEmpty()) {
            result.pdf.clear();
            return result;
        }
        if (pages == count)
            break;
        count = pages;
    }

    QPainter painter;
    // Starting the painter opens the first page, which is why newPage is called only from the
    // second one on. Placement errors have returned before this point, so no drawing has begun for
    // them.
    if (!painter.begin(&writer)) {
        result.error = QStringLiteral("the PDF writer could not start");
        result.pdf.clear();
        return result;
    }
    painter.scale(kPointsToDevice, kPointsToDevice);
    const double width = paginator.bodyWidth();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            writer.newPage();
        // The header and footer functions are called again here after being measured during
        // placement. They should return equal content for equal arguments, or the painted parts
        // will not match the room reserved.
        const double headerH = paginator.headerHeight(p, pages);
        if (spec.header)
            if (NodePtr header = spec.header(p, pages))
                header->paint(ctx, painter, QPointF(spec.margin, spec.margin), width, headerH);
        if (spec.footer)
            if (NodePtr footer = spec.footer(p, pages)) {
                // The footer is placed from the bottom up, so its lower edge rests on the margin
                // whatever its height.
                const double footerH = footer->height(ctx, width);
                footer->paint(ctx, painter,
                              QPointF(spec.margin, page.height() - spec.margin - footerH), width,
                              footerH);
            }
        const double top = spec.margin + headerH;
        // Placements and flow items share one index, which ties a block to its position. Each
        // block is painted on its own page only, at the body width used for placing it.
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const PageFlow::Item& item = spec.body.items()[i];
            if (!item.block || placed[i].page != p)
                continue;
            item.block->paint(ctx, painter, QPointF(spec.margin, top + placed[i].y), width,
                              item.block->height(ctx, width));
        }
    }
    // Ending the painter makes the writer complete the document, so this must come before the
    // buffer is closed and the bytes are used. A failure discards the partial output.
    if (!painter.end()) {
        result.error = QStringLiteral("the PDF writer could not finish the document");
        result.pdf.clear();
        return result;
    }
    buffer.close();
    result.pagination.pageCount = pages;
    result.pagination.pageOfItem.reserve(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i)
        result.pagination.pageOfItem.push_back(spec.body.items()[i].block ? placed[i].page : -1);
    return result;
}

} // namespace talvorin::pdf
