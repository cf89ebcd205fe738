#pragma once

// Pieces the three menu documents share: badges, note boxes, the distinct
// texts of a triple, the page-number text and the store's notes.

#include "platform/pdf_page_layout.h"
#include "services/menu_pdf_texts.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace talvorin::menu_pdf_parts {

/// "NOTICE / 案内 / 說明", the heading of the global note.
extern const QString kNoticeHeading;

/// "Page <page + 1> of <count>".
QString pageOf(int page, int count);

/// A text on a coloured, rounded ground.
pdf::NodePtr badge(const QString& content, pdf::TextStyle style, pdf::Ink fill, double padX,
                   double padY, double radius);

/// A full-width box around a note.
pdf::NodePtr noteBox(pdf::NodePtr child, pdf::Edges padding, pdf::Ink fill, double borderWidth,
                     pdf::Ink border, double radius);

/// The box of a dish without a picture: `width` by `height`, grey, with
/// `label` in its middle.
pdf::NodePtr noPicture(double width, double height, double radius, const QString& label,
                       double labelSize);

/// How a document sets its notes: a category's note under its dishes and the
/// global note with the "NOTICE" heading after the last category.
struct NoteLook {
    double categoryAbove, categoryBelow, categoryPadding, categoryRadius, categorySize;
    pdf::Ink categoryInk;
    double globalAbove, globalBelow, globalPadding, headingSize, headingGap, globalSize;
};
class NoteSource;
/// The category's note block, or null when the note has no text for the mode.
pdf::NodePtr categoryNote(const NoteSource& notes, const QString& category,
                          const QString& uiLanguage, PdfLangMode mode, const NoteLook& look);
/// The global note block, or null when it has no text for the mode.
pdf::NodePtr globalNote(const NoteSource& notes, const QString& uiLanguage, PdfLangMode mode,
                        const NoteLook& look);

/// The texts of a triple that are printed: the primary always when it is not
/// empty, the secondary when it differs from it, the tertiary when it differs
/// from both; `index` says which of the three (0 to 2).
struct Distinct {
    int index;
    QString text;
};
std::vector<Distinct> distinct(const TextTriple& triple);

/// The store's category notes: "global" and "categories" by category key.
class NoteSource {
public:
    using Json = nlohmann::ordered_json;
    explicit NoteSource(const std::optional<Json>& notes);
    const Json& global() const { return global_; }
    const Json& category(const QString& key) const;

private:
    Json global_;
    Json categories_;
};

} // namespace talvorin::menu_pdf_parts
