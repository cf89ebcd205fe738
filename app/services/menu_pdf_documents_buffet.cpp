// The buffet menu: only the buffet's dishes, in one language, as small cards
// coloured by category in 2 or 3 columns, without prices.

#include "services/menu_pdf_document_parts.h"
#include "services/menu_pdf_documents.h"

namespace talvorin {

using namespace pdf;
using namespace menu_pdf_parts;

namespace {

/// Card measures by column count.
struct CardMeasures {
    // `gap` parts neighbouring cards, `rowSpace` follows below a row, and `picture` is both the
    // width and the height of the thumbnail.
    double gap, rowSpace, picture, padX, padY, nameSize, descriptionSize;
    int descriptionLines;
};
// In field order: gap 8, row space 3, picture 46, padding 4 by 3, name size 8.5, description size
// 6.8 in 2 lines.
constexpr CardMeasures kTwoColumns{8, 3, 46, 4, 3, 8.5, 6.8, 2};
// These cards are narrower, yet the picture is larger (64 against 46), so the text column is much
// tighter and the description gets a third line.
constexpr CardMeasures kThreeColumns{4, 6.5, 64, 3.5, 5, 8, 6.5, 3};

struct CardInks {
    Ink fill, border, badge;
};

// Keys are compared exactly, including case. A category that has no row here still prints, in the
// "Other" inks, so a new category needs a row just to get its own colours.
CardInks inksOf(const QString& category) {
    static const struct {
        const char* key;
        CardInks inks;
    } table[] = {
        {"Appetizer", {Ink::AppetizerFill, Ink::AppetizerBorder, Ink::AppetizerBadge}},
        {"Dishes", {Ink::DishesFill, Ink::DishesBorder, Ink::DishesBadge}},
        {"Desserts", {Ink::DessertsFill, Ink::DessertsBorder, Ink::DessertsBadge}},
        {"NonAlcoholicBeverages",
         {Ink::SoftDrinksFill, Ink::SoftDrinksBorder, Ink::SoftDrinksBadge}},
        {"AlcoholicBeverages", {Ink::AlcoholFill, Ink::AlcoholBorder, Ink::AlcoholBadge}},
        {"BottledAlcohol", {Ink::BottlesFill, Ink::BottlesBorder, Ink::BottlesBadge}},
    };
    for (const auto& row : table)
        if (category == QLatin1String(row.key))
            return row.inks;
    return {Ink::OtherFill, Ink::OtherBorder, Ink::OtherBadge};
}

// Puts the thumbnail on the left and a column of texts on the right: the id badge with the name
// beside it, then the description if there is one.
NodePtr compactCard(const MenuPdfContent& content, const MenuItem& item, const CardMeasures& m) {
    const CardInks inks = inksOf(item.category);
    NodePtr thumb;
    const auto it = content.pictures.constFind(item.id);
    // A missing entry and a null image are treated alike. The placeholder has the same measures as
    // the picture, so the texts start at the same place in both kinds of card.
    if (it != content.pictures.constEnd() && !it->isNull()) {
        thumb = picture(*it, m.picture, m.picture, Fit::Cover, 2.5);
    } else {
        thumb = noPicture(m.picture, m.picture, 2.5, QStringLiteral("NO\nIMG"), 6.5);
    }
    // The badge takes its natural width and the name shares what is left, so a long id narrows the
    // name.
    std::vector<NodePtr> lines{
        row({RowChild::natural(badge(QLatin1Char('#') + item.id, {7, true, Ink::White}, inks.badge,
                                     3.5, 1, 1.5)),
             RowChild::fixed(space(3.5, 0), 3.5),
             RowChild::share(text(MenuPdfTexts::singleLanguageName(item, content.language),
                                  {m.nameSize, true, Ink::Black}, 2))},
            0, RowMain::Start, RowCross::Center)};
    const QString description = MenuPdfTexts::singleLanguageDescription(item, content.language);
    if (!description.isEmpty()) {
        lines.push_back(space(0, 2));
        lines.push_back(
            text(description, {m.descriptionSize, false, Ink::Grey700}, m.descriptionLines));
    }
    BoxStyle card;
    card.padding = Edges::symmetric(m.padX, m.padY);
    card.fill = inks.fill;
    card.borderWidth = 0.6;
    card.border = inks.border;
    card.radius = 3;
    card.stretch = true;
    // The picture and the gap of 5 are fixed and the texts take the rest: with two columns, 46 + 5
    // = 51 of the card's inner width is gone before the text starts.
    return box(card, row({RowChild::fixed(thumb, m.picture), RowChild::fixed(space(5, 0), 5),
                          RowChild::share(column(lines))},
                         0, RowMain::Start, RowCross::Center));
}

} // namespace

// The configuration supplies just the title, subtitle and rules here. Its "itemIds" are not
// applied, so a caller who wants the chosen dishes must pass the result of buffetDishes() as
// content.items.
DocumentSpec MenuPdfDocuments::buffet(const MenuPdfContent& content) {
    const QString store = content.storeName.isEmpty() ? QStringLiteral("TALVORIN RESTAURANT")
                                                      : content.storeName;
    const QString title = MenuPdfTexts::buffetTitle(content.buffetConfig, content.language);
    const QString subtitle = MenuPdfTexts::buffetSubtitle(content.buffetConfig, content.language);
    const QString rules = MenuPdfTexts::buffetRules(content.buffetConfig, content.language);
    // The bullet is joined on together with the subtitle, so a lone title has no trailing bullet.
    const QString line = subtitle.isEmpty() ? title : title + QStringLiteral(" • ") + subtitle;

    DocumentSpec spec;
    spec.title = title + QStringLiteral(" - ") + store;
    spec.margin = 20;
    const QImage logo = content.logo;
    // Captures copies because the function is stored in the returned spec and can run after
    // `content` is gone.
    spec.header = [store, line, rules, logo](int page, int) {
        std::vector<RowChild> top{RowChild::share(column(
            {text(store, {18, true, Ink::Navy}, 1), space(0, 2),
             text(line, {9, false, Ink::Grey700}, 2)}))};
        if (!logo.isNull())
            top.push_back(RowChild::natural(picture(logo, 240, 64, Fit::Contain)));
        std::vector<NodePtr> parts{row(top, 8, RowMain::SpaceBetween, RowCross::Center)};
        // `page` counts from zero: the rules stand on the first page, whose header is therefore
        // taller than the later ones.
        if (page == 0 && !rules.isEmpty()) {
            parts.push_back(space(0, 5));
            parts.push_back(noteBox(text(rules, {7.5, false, Ink::DeepOrange}),
                                    Edges::symmetric(8, 4), Ink::RulesFill, 0.5, Ink::RulesBorder,
                                    3));
        }
        parts.push_back(space(0, 4));
        parts.push_back(rule(0.8, Ink::Grey400, 16));
        parts.push_back(space(0, 4));
        return column(parts);
    };
    spec.footer = [](int page, int count) {
        return column({space(0, 6),
                       text(QStringLiteral("Page %1 / %2").arg(page + 1).arg(count),
                            {8, false, Ink::Grey600}, 1, Align::End)});
    };

    const int columns = buffetColumns(content.columns);
    const CardMeasures& m = columns == 3 ? kThreeColumns : kTwoColumns;
    // The groups are flattened into one list, so dishes stay sorted by category but a row may hold
    // the end of one category and the start of the next. The card colours are what tells them
    // apart.
    QList<MenuItem> ordered;
    for (const CategoryGroup& group : MenuPdfTexts::categoryGroups(content.items))
        ordered.append(group.items);
    for (qsizetype i = 0; i < ordered.size(); i += columns) {
        std::vector<RowChild> cards;
        // Empty cells fill up the last row so that its cards keep the column width. Seven dishes
        // in 3 columns start rows at 0, 3 and 6, and the last row has one card and two empty
        // cells.
        for (int c = 0; c < columns; ++c)
            cards.push_back(RowChild::share(i + c < ordered.size()
                                                ? compactCard(content, ordered[i + c], m)
                                                : space(0, 0)));
        spec.body.add(column({row(cards, m.gap, RowMain::Start, RowCross::Top),
                              space(0, m.rowSpace)}));
    }
    return spec;
}

} // namespace talvorin
