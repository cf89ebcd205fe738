/*
 * Turns plain values into the layout nodes and short texts that the documents place in their
 * headers, footers and bodies. NoteSource splits the notes JSON into a global part and a part by
 * category; categoryNote() and globalNote() then pick the text for a language and mode and wrap it
 * in noteBox(). distinct() thins out a text triple so that equal wordings are not printed side by
 * side.
 */
#include "services/menu_pdf_document_parts.h"

namespace talvorin::menu_pdf_parts {

using namespace pdf;

const QString kNoticeHeading = QStringLiteral("NOTICE / 案内 / 說明");

// `page` counts from zero, so page 0 of 3 gives "Page 1 of 3".
QString pageOf(int page, int count) {
    return QStringLiteral("Page %1 of %2").arg(page + 1).arg(count);
}

NodePtr badge(const QString& content, TextStyle style, Ink fill, double padX, double padY,
              double radius) {
    BoxStyle b;
    b.padding = Edges::symmetric(padX, padY);
    b.fill = fill;
    b.radius = radius;
    return box(b, text(content, style, 1));
}

NodePtr noteBox(NodePtr child, Edges padding, Ink fill, double borderWidth, Ink border,
                double radius) {
    BoxStyle b;
    b.padding = padding;
    b.fill = fill;
    b.borderWidth = borderWidth;
    b.border = border;
    b.radius = radius;
    b.stretch = true;
    return box(b, std::move(child));
}

NodePtr noPicture(double width, double height, double radius, const QString& label,
                  double labelSize) {
    BoxStyle none;
    none.width = width;
    none.height = height;
    none.fill = Ink::Grey200;
    none.borderWidth = 0.5;
    none.border = Ink::Grey300;
    none.radius = radius;
    none.childAlign = Align::Center;
    none.childCenteredVertically = true;
    return box(none, text(label, {labelSize, false, Ink::Grey500}, 0, Align::Center));
}

NodePtr categoryNote(const NoteSource& notes, const QString& category, const QString& uiLanguage,
                     PdfLangMode mode, const NoteLook& look) {
    const QString note = MenuPdfTexts::localizedNote(notes.category(category), uiLanguage, mode);
    // Without this exit an empty grey box would be printed under the dishes.
    if (note.isEmpty())
        return nullptr;
    // The gaps above and below belong to the block, so they vanish together with a missing note.
    return column({space(0, look.categoryAbove),
                   noteBox(text(note, {look.categorySize, false, look.categoryInk}),
                           Edges::all(look.categoryPadding), Ink::Grey100, 0.5, Ink::Grey300,
                           look.categoryRadius),
                   space(0, look.categoryBelow)});
}

NodePtr globalNote(const NoteSource& notes, const QString& uiLanguage, PdfLangMode mode,
                   const NoteLook& look) {
    const QString note = MenuPdfTexts::localizedNote(notes.global(), uiLanguage, mode);
    if (note.isEmpty())
        return nullptr;
    return column({space(0, look.globalAbove),
                   noteBox(column({text(kNoticeHeading, {look.headingSize, true, Ink::Navy}),
                                   space(0, look.headingGap),
                                   text(note, {look.globalSize, false, Ink::Grey800})}),
                           Edges::all(look.globalPadding), Ink::Grey200, 0.8, Ink::Blue, 3),
                   space(0, look.globalBelow)});
}

// The index survives the filtering, so a caller can style a text by its place in the triple rather
// than in the result. For example "Tea", "Tea", "茶" gives {0, "Tea"} and {2, "茶"}.
std::vector<Distinct> distinct(const TextTriple& t) {
    std::vector<Distinct> out;
    if (!t.primary.isEmpty())
        out.push_back({0, t.primary});
    if (!t.secondary.isEmpty() && t.secondary != t.primary)
        out.push_back({1, t.secondary});
    if (!t.tertiary.isEmpty() && t.tertiary != t.primary && t.tertiary != t.secondary)
        out.push_back({2, t.tertiary});
    return out;
}

NoteSource::NoteSource(const std::optional<Json>& notes) {
    // Absent notes, or notes of another JSON type, leave both members null, which global() and
    // category() then hand out.
    if (!notes || !notes->is_object())
        return;
    if (const auto g = notes->find("global"); g != notes->end())
        global_ = *g;
    if (const auto c = notes->find("categories"); c != notes->end() && c->is_object())
        categories_ = *c;
}

// The reference points into categories_ and holds as long as this NoteSource does; an unknown key
// gives the static null value, which outlives the call.
const NoteSource::Json& NoteSource::category(const QString& key) const {
    static const Json none;
    if (!categories_.is_object())
        return none;
    const auto it = categories_.find(key.toStdString());
    return it == categories_.end() ? none : *it;
}

} // namespace talvorin::menu_pdf_parts
