// Lays a ticket's content out at 384 dots: fonts, sizes, spacing, wrapping,
// boxes and rules. The result is a list of positioned text blocks and shapes.
#include "widgets/receipt_widget_layout.h"

#include "platform/ui/palette.h"
#include "platform/ui/typography.h"

#include <QFont>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace talvorin::receipt {
namespace {

// Insets of the ticket inside its 384 dots.
constexpr qreal kInsetLeft = 6;
constexpr qreal kInsetTop = 4;
constexpr qreal kInsetRight = 6;
constexpr qreal kInsetBottom = 8;

const QColor kBlack(ui::Palette::black);
const QColor kWhite(ui::Palette::white);
// Dark enough to print black; set apart from black on screen.
const QColor kDarkGrey(ui::Palette::grey800);
// Lighter than the print threshold: shows in previews, not on paper.
const QColor kPreviewGrey(ui::Palette::grey);

struct Style {
    int size = 22;
    bool bold = false;
    QColor color = kBlack;
    qreal letterSpacing = 0;
    bool strikeOut = false;
};

Style bold(int size) {
    return {size, true};
}
Style regular(int size) {
    return {size, false};
}

struct Span {
    QString text;
    Style style;
};

// The text with no line break inside it: word joiners between its
// characters, no-break spaces for its blanks. A line can still break before
// or after it.
QString unbreakable(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool continues = c.isLowSurrogate(); // second half of one character
        if (i > 0 && !continues)
            out += QChar(0x2060); // word joiner
        out += c == QLatin1Char(' ') ? QChar(0x00A0) : c;
    }
    return out;
}

struct Placed {
    qreal height = 0;
    qreal ascent = 0;       // of the first line
    qreal naturalWidth = 0; // of the widest line
};

} // namespace

QStringList fontFamilies(const QString& languageCode, const QString& scriptCode) {
    const QString region = ui::cjkRegion(languageCode, scriptCode);
    return {QStringLiteral("Noto Sans Mono CJK ") + region,
            QStringLiteral("Noto Sans CJK ") + region};
}

class Builder {
public:
    Builder(Layout& out, QStringList families)
        : out_(out)
        , families_(std::move(families)) {}

    qreal y = kInsetTop;
    const qreal left = kInsetLeft;
    const qreal right = kTicketWidth - kInsetRight;
    qreal width() const { return right - left; }

    void space(qreal h) { y += h; }

    /// One paragraph across the full width at the cursor.
    void flow(const QList<Span>& spans, Qt::Alignment align = Qt::AlignLeft, qreal indent = 0) {
        y += place(spans, left + indent, width() - indent, y, align).height;
    }

    /// A horizontal rule of `thickness` in the middle of a band, on whole dots.
    void rule(qreal thickness, const QColor& color = kBlack, qreal band = 16) {
        const qreal top = std::ceil(y) + std::floor((band - thickness) / 2);
        fill(QRectF(left, top, width(), thickness), color);
        y = std::ceil(y) + band;
    }

    void fill(const QRectF& rect, const QColor& color) {
        out_.shapes_.push_back({Layout::Shape::fill, rect, color, 0, 0});
    }
    void frame(const QRectF& outer, qreal lineWidth, qreal radius) {
        const qreal half = lineWidth / 2;
        out_.shapes_.push_back({Layout::Shape::frame, outer.adjusted(half, half, -half, -half),
                                kBlack, lineWidth, radius});
    }

    /// Lays spans out in [x, x + w] with the top at `top`; wraps unless told not to.
    Placed place(const QList<Span>& spans, qreal x, qreal w, qreal top, Qt::Alignment align,
                 bool wrap = true) {
        auto layout = makeLayout(spans, align, wrap);
        const Placed placed = layOut(*layout, w);
        out_.texts_.push_back({std::move(layout), QPointF(x, top)});
        return placed;
    }

    /// The largest size from the span's own down to `smallestShare` of it at
    /// which the span fits on one line of `w`; its own size when none does.
    int sizeToFit(Span span, qreal w, qreal smallestShare) const {
        const int own = span.style.size;
        const int smallest = int(std::ceil(own * smallestShare));
        for (int size = own; size >= smallest; --size) {
            span.style.size = size;
            if (naturalWidth({span}) <= w)
                return size;
        }
        return own;
    }

    /// A phrase that must stay in one piece within `w`: unbreakable, made
    /// smaller (down to 70 % of its size) when it is wider than `w` at its
    /// own size; only a phrase too wide even then may break.
    Span phrase(const Span& span, qreal w) const {
        Span whole{unbreakable(span.text), span.style};
        whole.style.size = sizeToFit(whole, w, 0.7);
        if (naturalWidth({whole}) > w)
            return span;
        return whole;
    }

    /// A label and its value: on one line when they fit, otherwise the value
    /// starts a line of its own; the value never breaks in the middle.
    void labelled(const Span& label, const Span& value, qreal indent = 0) {
        const QString head = label.text.trimmed();
        const QString tail = label.text.mid(head.size()); // the blank after the colon
        Span l{unbreakable(head) + tail, label.style};
        if (tail.isEmpty())
            l.text += QLatin1Char(' ');
        flow({l, phrase(value, width() - indent)}, Qt::AlignLeft, indent);
    }

    /// The width the spans take on one line.
    qreal naturalWidth(const QList<Span>& spans) const {
        auto layout = makeLayout(spans, Qt::AlignLeft, false);
        return layOut(*layout, 1e6).naturalWidth;
    }

    /// Two texts centred side by side on their common baseline with `gap`
    /// between them; each on its own centred line when they do not fit.
    void centredPair(const Span& a, const Span& b, qreal gap, qreal x, qreal w) {
        const qreal wa = naturalWidth({a});
        const qreal wb = naturalWidth({b});
        if (wa + gap + wb > w) {
            y += place({a}, x, w, y, Qt::AlignHCenter).height;
            y += place({b}, x, w, y, Qt::AlignHCenter).height;
            return;
        }
        const qreal ascentA = ascentOf(a);
        const qreal ascentB = ascentOf(b);
        const qreal baseline = std::max(ascentA, ascentB);
        const qreal x0 = x + (w - (wa + gap + wb)) / 2;
        const Placed pa = place({a}, x0, wa, y + baseline - ascentA, Qt::AlignLeft, false);
        const Placed pb =
            place({b}, x0 + wa + gap, wb, y + baseline - ascentB, Qt::AlignLeft, false);
        y += std::max(baseline - ascentA + pa.height, baseline - ascentB + pb.height);
    }

    QFont font(const Style& style) const {
        QFont f;
        f.setFamilies(families_);
        f.setPixelSize(style.size);
        f.setWeight(style.bold ? QFont::Bold : QFont::Normal);
        f.setStyleHint(QFont::Monospace);
        // Unhinted outlines: the same shapes and advances on every machine.
        f.setHintingPreference(QFont::PreferNoHinting);
        if (style.letterSpacing != 0)
            f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
        f.setStrikeOut(style.strikeOut);
        return f;
    }

private:
    std::shared_ptr<QTextLayout> makeLayout(const QList<Span>& spans, Qt::Alignment align,
                                            bool wrap) const {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const Span& span : spans) {
            QString chunk = span.text;
            chunk.replace(QLatin1Char('\n'), QChar::LineSeparator);
            QTextCharFormat format;
            format.setFont(font(span.style));
            format.setForeground(span.style.color);
            format.setFontStrikeOut(span.style.strikeOut);
            formats.append({int(text.size()), int(chunk.size()), format});
            text += chunk;
        }
        auto layout = std::make_shared<QTextLayout>(
            text, spans.isEmpty() ? font(Style{}) : font(spans.first().style));
        layout->setFormats(formats);
        QTextOption option(align);
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        return layout;
    }

    static Placed layOut(QTextLayout& layout, qreal w) {
        Placed placed;
        qreal h = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(w);
            line.setPosition(QPointF(0, h));
            if (h == 0)
                placed.ascent = line.ascent();
            h += line.height();
            placed.naturalWidth = std::max(placed.naturalWidth, line.naturalTextWidth());
        }
        layout.endLayout();
        // Whole dots, so that rules and boxes below stay crisp.
        placed.height = std::ceil(h);
        return placed;
    }

    qreal ascentOf(const Span& span) const {
        auto layout = makeLayout({span}, Qt::AlignLeft, false);
        return layOut(*layout, 1e6).ascent;
    }

    Layout& out_;
    QStringList families_;
};

namespace {

// A box of the full width with a border `border` thick, corners of `radius`
// and `inset` between border and content; `content` lays out inside it at
// the builder's cursor, with the builder's bounds narrowed by the caller's
// arguments.
template <typename F> void box(Builder& b, qreal border, qreal radius, qreal inset, F content) {
    const qreal top = std::ceil(b.y);
    b.y = top + border + inset;
    content(b.left + border + inset, b.width() - 2 * (border + inset));
    b.y = std::ceil(b.y + inset + border);
    b.frame(QRectF(b.left, top, b.width(), b.y - top), border, radius);
}

void lineRow(Builder& b, const Row& row, bool kitchen, bool takeawayBill) {
    const qreal pad = kitchen ? 12 : 6;
    b.space(pad);

    QList<QList<Span>> column;
    if (kitchen || takeawayBill) {
        column.append({{row.countText, bold(kitchen ? 38 : 29)}});
    } else {
        if (row.listPriceText) {
            Style struck = regular(17);
            struck.strikeOut = true;
            column.append({{*row.listPriceText, struck}});
        }
        column.append({{row.priceText, regular(24)}});
    }
    qreal columnWidth = 0;
    for (const auto& spans : column)
        columnWidth = std::max(columnWidth, std::ceil(b.naturalWidth(spans)));
    // A count in large bold type needs more air than a price: the name's
    // last glyph must never seem to run into it.
    const qreal gap = kitchen || takeawayBill ? 16 : 8;
    const qreal nameWidth = std::max<qreal>(b.width() - gap - columnWidth, 1);

    // The takeaway tag stays in one piece, and does not break a name that
    // fits on its line: after the name when both fit, else on a line of its
    // own; after a long name that wraps anyway, where its last line has room.
    // A dish name only a little too wide for its line is set a little
    // smaller rather than leaving its last character alone on the next line.
    Style nameStyle = bold(kitchen ? 31 : 24);
    const bool tagged = !row.takeawayTag.isEmpty() && row.name.endsWith(row.takeawayTag);
    const QString dish = tagged ? row.name.chopped(row.takeawayTag.size()).trimmed() : row.name;
    nameStyle.size = b.sizeToFit({dish, nameStyle}, nameWidth, 0.9);
    QList<Span> name{{row.name, nameStyle}};
    if (tagged) {
        const bool together = b.naturalWidth(name) <= nameWidth;
        const bool dishFits = b.naturalWidth({{dish, nameStyle}}) <= nameWidth;
        const QChar between = !together && dishFits ? QLatin1Char('\n') : QLatin1Char(' ');
        name = {{dish + between, nameStyle}, b.phrase({row.takeawayTag, nameStyle}, nameWidth)};
    }
    const qreal top = b.y;
    const qreal nameHeight = b.place(name, b.left, nameWidth, top, Qt::AlignLeft).height;
    qreal columnBottom = top;
    for (const auto& spans : column)
        columnBottom +=
            b.place(spans, b.right - columnWidth, columnWidth, columnBottom, Qt::AlignRight, false)
                .height;
    b.y = top + std::max(nameHeight, columnBottom - top);

    for (const OptionLine& option : row.options)
        b.flow({{QStringLiteral("- ") + option.optionName + QStringLiteral(": "),
                 bold(kitchen ? 24 : 19)},
                {option.choiceName, regular(kitchen ? 29 : 22)}},
               Qt::AlignLeft, 12);

    if (kitchen) {
        b.space(4);
        b.flow({{row.contextLine, bold(26)}}, Qt::AlignLeft, 12);
        b.space(4);
    }
    b.space(pad);
    if (kitchen)
        b.rule(1, kPreviewGrey);
}

void buildBill(Builder& b, const Content& c) {
    b.flow({{c.header, bold(29)}}, Qt::AlignHCenter);
    b.space(2);
    if (c.tableLine.value.isEmpty())
        b.flow({{c.tableLine.label, bold(29)}}, Qt::AlignHCenter);
    else
        b.flow({{c.tableLine.label, bold(22)}, {c.tableLine.value, bold(29)}}, Qt::AlignHCenter);

    if (c.platformOrder) {
        b.space(4);
        box(b, 2.5, 4, 6, [&](qreal x, qreal w) {
            Style id = bold(30);
            id.letterSpacing = 1;
            b.centredPair({c.platformOrder->label, bold(24)}, {c.platformOrder->value, id}, 6, x,
                          w);
        });
    }
    if (c.cutlery) {
        b.space(4 + 2);
        Style wish = bold(23);
        wish.color = c.cutleryIsNo ? kDarkGrey : kBlack;
        b.labelled({c.cutlery->label, bold(22)}, {c.cutlery->value, wish});
        b.space(2);
    }
    b.flow({{c.orderNumber.label, bold(22)}, {c.orderNumber.value, regular(29)}}, Qt::AlignHCenter);
    b.space(6);

    auto field = [&](const std::optional<Field>& f, int valueSize) {
        if (f)
            b.flow({{f->label, bold(22)}, {f->value, regular(valueSize)}});
    };
    field(c.customer, 29);
    field(c.phone, 29);
    field(c.seats, 29);
    field(c.orderedAt, 26);
    field(c.reservationTime, 26);
    field(c.operatorLine, 29);
    b.rule(2);

    for (const Row& row : c.rows)
        lineRow(b, row, false, c.isTakeawayTicket);

    if (c.total) {
        b.rule(2, kBlack, 4);
        b.space(8);
        b.flow({{c.total->label, bold(22)}, {c.total->value, regular(26)}}, Qt::AlignRight);
    }
    b.space(12);
    if (c.message) {
        b.space(4);
        b.flow({{c.messageLabel, bold(22)}});
        b.flow({{*c.message, regular(24)}});
    }
}

void buildKitchenTicket(Builder& b, const Content& c) {
    if (c.platformOrder) {
        box(b, 2.5, 4, 6, [&](qreal x, qreal w) {
            Style id = bold(36);
            id.letterSpacing = 1;
            b.centredPair({c.platformOrder->label, bold(29)}, {c.platformOrder->value, id}, 8, x,
                          w);
        });
        b.space(4);
    }
    if (c.cutlery) {
        b.labelled({c.cutlery->label, bold(26)}, {c.cutlery->value, bold(26)});
        b.rule(1);
    }
    if (c.emptyNotice) {
        b.space(8);
        b.flow({{*c.emptyNotice, bold(22)}}, Qt::AlignHCenter);
        b.space(8);
        b.rule(1);
    }
    for (const Row& row : c.rows)
        lineRow(b, row, true, false);
    b.space(12);
    if (c.message) {
        b.space(4);
        const qreal top = std::ceil(b.y);
        const qreal inset = 4;
        Style label = bold(26);
        label.color = kWhite;
        const qreal h = b.place({{c.messageLabel, label}}, b.left + inset, b.width() - 2 * inset,
                                top + inset, Qt::AlignLeft)
                            .height;
        // The strip goes under the text already placed: shapes paint first.
        b.fill(QRectF(b.left, top, b.width(), h + 2 * inset), kBlack);
        b.y = top + h + 2 * inset;
        box(b, 2, 0, 8, [&](qreal x, qreal w) {
            b.y += b.place({{*c.message, bold(38)}}, x, w, b.y, Qt::AlignLeft).height;
        });
    }
}

} // namespace

Layout::Layout(const Content& content) {
    if (content.isEmpty)
        return;
    Builder b(*this, fontFamilies(content.languageCode, content.scriptCode));
    if (content.isKitchen)
        buildKitchenTicket(b, content);
    else
        buildBill(b, content);
    size_ = QSize(kTicketWidth, int(std::ceil(b.y + kInsetBottom)));
}

Layout::~Layout() = default;
Layout::Layout(Layout&&) noexcept = default;
Layout& Layout::operator=(Layout&&) noexcept = default;

void Layout::paint(QPainter& painter) const {
    if (size_.isEmpty())
        return;
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size_), kWhite);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Shape& shape : shapes_) {
        if (shape.kind == Shape::fill) {
            painter.fillRect(shape.rect, shape.color);
            continue;
        }
        painter.setPen(QPen(shape.color, shape.lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
    }
    painter.setPen(kBlack);
    for (const Text& text : texts_)
        text.layout->draw(&painter, text.position);
    painter.restore();
}

std::vector<Layout::PlacedText> Layout::placedTexts() const {
    std::vector<PlacedText> out;
    out.reserve(texts_.size());
    const auto printed = [](QString text) {
        text.remove(QChar(0x2060));
        text.replace(QChar(0x00A0), QLatin1Char(' '));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return text;
    };
    for (const Text& t : texts_) {
        QRectF bounds;
        QStringList lines;
        for (int i = 0; i < t.layout->lineCount(); ++i) {
            const QTextLine line = t.layout->lineAt(i);
            bounds |= line.naturalTextRect();
            lines << printed(t.layout->text().mid(line.textStart(), line.textLength())).trimmed();
        }
        out.push_back({printed(t.layout->text()), bounds.translated(t.position), lines});
    }
    return out;
}

} // namespace talvorin::receipt
