// The picture catalogue: every dish as a card with picture, id, price, names
// and descriptions in up to three languages, two cards a row, by category.

#include "models/money.h"
#include "services/menu_pdf_document_parts.h"
#include "services/menu_pdf_documents.h"

namespace talvorin {

using namespace pdf;
using namespace menu_pdf_parts;

namespace {

// In field order, the category note has 2 above, 10 below, padding 7, radius 3 and text size 8;
// the global note has 12 above, 10 below, padding 8, heading size 9, a gap of 3 and text size 8.
constexpr NoteLook kNotes{2, 10, 7, 3, 8, Ink::Grey800, 12, 10, 8, 9, 3, 8};

// The picture and its placeholder share the measures 110 by 90 with radius 6, so a dish without a
// usable image leaves the layout of its card unchanged. A null image counts as none.
NodePtr pictureOrPlaceholder(const MenuPdfContent& content, const MenuItem& item) {
    const auto it = content.pictures.constFind(item.id);
    if (it != content.pictures.constEnd() && !it->isNull())
        return picture(*it, 110, 90, Fit::Cover, 6);
    return noPicture(110, 90, 6, QStringLiteral("NO IMAGE"), 8);
}

// Stacks the badges, the names, the descriptions and the dine-in line in one column beside the
// picture. Parts without text add nothing, so the height of a card depends on its dish.
NodePtr dishCard(const MenuPdfContent& content, const MenuItem& item) {
    const TextTriple names = MenuPdfTexts::dishNames(item, content.uiLanguage, content.mode);
    const TextTriple descriptions =
        MenuPdfTexts::dishDescriptions(item, content.uiLanguage, content.mode);

    std::vector<NodePtr> lines;
    lines.push_back(row({RowChild::natural(badge(QLatin1Char('#') + item.id,
                                                 {8, true, Ink::Grey800}, Ink::Grey200, 4, 1, 3)),
                         RowChild::natural(badge(money::yen(item.price), {9, true, Ink::White},
                                                 Ink::PriceRed, 5, 1.5, 3))},
                        0, RowMain::SpaceBetween, RowCross::Center));
    lines.push_back(space(0, 3));
    // The style follows the place in the triple, not the order of printing. If the secondary name
    // equals the primary, the indexes are 0 and 2, and the tertiary name keeps its size of 7.5
    // instead of moving up to 8.
    for (const Distinct& d : distinct(names)) {
        static const TextStyle styles[] = {
            {10, true, Ink::Grey900}, {8, true, Ink::BlueGrey}, {7.5, false, Ink::Grey600}};
        lines.push_back(text(d.text, styles[d.index], 1));
    }
    // Lets the gap of 2 appear once, above the first description, and not at all for a dish
    // without any.
    bool first = true;
    for (const Distinct& d : distinct(descriptions)) {
        static const TextStyle styles[] = {
            {7.5, false, Ink::Grey700}, {7, false, Ink::Grey500}, {6.5, false, Ink::Grey400}};
        // Line limits by the same index: three different descriptions take at most 2 + 2 + 1 = 5
        // lines.
        static const int limits[] = {2, 2, 1};
        if (first)
            lines.push_back(space(0, 2));
        first = false;
        lines.push_back(text(d.text, styles[d.index], limits[d.index]));
    }
    // The wording is fixed in three languages and does not follow the mode.
    if (item.canTakeaway == false) {
        lines.push_back(space(0, 2));
        lines.push_back(text(QStringLiteral("• 店内飲食のみ / Dine-in Only / 仅限堂食"),
                             {6.5, false, Ink::DeepOrange}));
    }

    BoxStyle card;
    card.padding = Edges::all(6);
    card.fill = Ink::White;
    card.borderWidth = 0.8;
    card.border = Ink::Grey300;
    card.radius = 6;
    card.stretch = true;
    // The fixed width of 110 has to match the picture width in pictureOrPlaceholder(); change both
    // together.
    return box(card, row({RowChild::fixed(pictureOrPlaceholder(content, item), 110),
                          RowChild::fixed(space(8, 0), 8), RowChild::share(column(lines))}));
}

// The heading is held to one line and shares the width left by the count. The space around the bar
// is part of the node, so the caller adds none.
NodePtr categoryBar(const QString& heading, int count) {
    BoxStyle bar;
    bar.padding = Edges::symmetric(10, 5);
    bar.fill = Ink::Blue;
    bar.radius = 4;
    bar.stretch = true;
    return column({space(0, 10),
                   box(bar, row({RowChild::share(text(heading, {11, true, Ink::White}, 1)),
                                 RowChild::natural(text(QString::number(count) +
                                                            QStringLiteral(" ITEMS"),
                                                        {9, false, Ink::White}))},
                                8, RowMain::SpaceBetween, RowCross::Center)),
                   space(0, 8)});
}

} // namespace

// Fills the body category by category (bar, rows of cards, note) and ends with the global note.
// Header and footer are functions, since page number and page count arrive as their arguments.
DocumentSpec MenuPdfDocuments::catalogue(const MenuPdfContent& content) {
    const QString store = content.storeName.isEmpty() ? QStringLiteral("TALVORIN RESTAURANT")
                                                      : content.storeName;
    DocumentSpec spec;
    spec.title = QStringLiteral("Grand Menu - ") + store;
    spec.margin = 20;
    const QImage logo = content.logo;
    // Store name and logo are captured by value because the spec outlives this call and perhaps
    // `content` too.
    spec.header = [store, logo](int, int) {
        std::vector<RowChild> top{RowChild::share(column(
            {text(store, {18, true, Ink::Navy}, 1),
             text(QStringLiteral("GRAND MENU • 日英中多言語グランドメニュー畫冊"),
                  {9, false, Ink::Grey700}, 1)}))};
        if (!logo.isNull())
            top.push_back(RowChild::natural(picture(logo, 240, 64, Fit::Contain)));
        return column({row(top, 8, RowMain::SpaceBetween, RowCross::Center), space(0, 4),
                       rule(1.5, Ink::Navy, 16), space(0, 6)});
    };
    spec.footer = [store](int page, int count) {
        return column({space(0, 8),
                       row({RowChild::share(text(store + QStringLiteral(" • ALL RIGHTS RESERVED"),
                                                 {8, false, Ink::Grey600}, 1)),
                            RowChild::natural(text(pageOf(page, count), {8, false, Ink::Grey600}))},
                           8, RowMain::SpaceBetween, RowCross::Center)});
    };

    // Built once before the loop; category() returns references into it, so it has to live as long
    // as they are used.
    const NoteSource notes(content.categoryNotes);
    for (const CategoryGroup& group : MenuPdfTexts::categoryGroups(content.items)) {
        // Asks for a good stretch of free height so that the bar is not left alone at the foot of
        // a page. A card's picture and padding alone take 90 + 2 * 6 = 102.
        spec.body.breakIfLess(160);
        spec.body.add(categoryBar(MenuPdfTexts::categoryHeading(group.category, content.mode),
                                  int(group.items.size())));
        // Steps through the group in pairs. Five dishes give rows at 0, 2 and 4, and the empty
        // cell beside the fifth keeps that card at half width.
        for (qsizetype i = 0; i < group.items.size(); i += 2) {
            std::vector<RowChild> cards{RowChild::share(dishCard(content, group.items[i]))};
            cards.push_back(RowChild::share(i + 1 < group.items.size()
                                                ? dishCard(content, group.items[i + 1])
                                                : space(0, 0)));
            spec.body.add(column({row(cards, 10, RowMain::Start, RowCross::Top), space(0, 10)}));
        }
        // For a category without a note in this mode, body.add() is handed a null node.
        spec.body.add(
            categoryNote(notes, group.category, content.uiLanguage, content.mode, kNotes));
    }
    spec.body.add(globalNote(notes, content.uiLanguage, content.mode, kNotes));
    return spec;
}

} // namespace talvorin
