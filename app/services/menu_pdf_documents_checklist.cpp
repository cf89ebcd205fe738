// The order checklist: a table per category of every dish with its id,
// names, price, a box for the quantity and a line for a remark, under a
// header with blanks for table, guests and server and the day's date.

#include "models/money.h"
#include "services/menu_pdf_document_parts.h"
#include "services/menu_pdf_documents.h"

namespace talvorin {

using namespace pdf;
using namespace menu_pdf_parts;

namespace {

// In field order, the category note has 3 above, 8 below, padding 5, radius 2 and text size 7.5;
// the global note has 8 above, 6 below, padding 6, heading size 8.5, a gap of 2 and text size 7.5.
constexpr NoteLook kNotes{3, 8, 5, 2, 7.5, Ink::Grey700, 8, 6, 6, 8.5, 2, 7.5};

/// One cell: its lines are the table's lines (neighbouring cells share them).
NodePtr cell(NodePtr content, bool heading) {
    BoxStyle c;
    // Dish cells have less padding above and below than heading cells (3 against 4), which fits
    // more rows on a page.
    c.padding = heading ? Edges::all(4) : Edges::symmetric(4, 3);
    if (heading)
        c.fill = Ink::Grey200;
    c.borderWidth = 0.5;
    c.border = Ink::Grey300;
    c.stretch = true;
    return box(c, std::move(content));
}

/// Five columns: id 36, names 3 shares, price 50, quantity 48, remark 2 shares.
NodePtr tableRow(NodePtr id, NodePtr names, NodePtr price, NodePtr quantity, NodePtr remark,
                 bool heading) {
    // The fixed columns take 36 + 50 + 48 = 134 and the rest is split 3 to 2: of a remaining 400,
    // names get 240 and the remark 160. The gap of 0 lets the borders of neighbouring cells meet,
    // and Stretch gives the cells of a row one height, so the lines stay unbroken when long names
    // wrap.
    return row({RowChild::fixed(cell(std::move(id), heading), 36),
                RowChild::share(cell(std::move(names), heading), 3),
                RowChild::fixed(cell(std::move(price), heading), 50),
                RowChild::fixed(cell(std::move(quantity), heading), 48),
                RowChild::share(cell(std::move(remark), heading), 2)},
               0, RowMain::Start, RowCross::Stretch);
}

// Goes through tableRow() like the dishes, which keeps the columns aligned. The captions are fixed
// and do not follow the mode.
NodePtr headingRow() {
    const TextStyle bold{8.5, true, Ink::Black};
    return tableRow(text(QStringLiteral("No."), bold),
                    text(QStringLiteral("商品名 (日本語 / English / 繁體中文)"), bold),
                    text(QStringLiteral("価格"), bold), text(QStringLiteral("数量 (Qty)"), bold),
                    text(QStringLiteral("備考 / Note"), bold), true);
}

// The names that differ are joined in one cell: "Tea", "Tea", "茶" becomes "Tea / 茶". Unlike in the
// catalogue, they share one style, so the index is not used.
NodePtr dishRow(const MenuPdfContent& content, const MenuItem& item) {
    QStringList names;
    for (const Distinct& d :
         distinct(MenuPdfTexts::dishNames(item, content.uiLanguage, content.mode)))
        names << d.text;
    // An empty frame to write in. At 24 wide it fits the quantity column, which has 48 - 2 * 4 =
    // 40 inside the padding.
    BoxStyle quantity;
    quantity.width = 24;
    quantity.height = 12;
    quantity.borderWidth = 0.5;
    quantity.border = Ink::Grey500;
    return tableRow(text(QLatin1Char('#') + item.id, {8.5}),
                    text(names.join(QStringLiteral(" / ")), {8.5}),
                    text(money::yen(item.price), {8.5, true}), box(quantity),
                    text(QStringLiteral("________________"), {7.5, false, Ink::Grey400}, 1), false);
}

// The blanks are plain underscores within the texts, so their length changes with the font size.
// The date is printed as given; an empty one leaves just its label.
NodePtr headerBlanks(const QString& date) {
    const TextStyle field{9};
    return noteBox(row({RowChild::natural(text(QStringLiteral("卓番 / Table No.: ________"), field)),
                       RowChild::natural(text(QStringLiteral("人数 / Guests: _____"), field)),
                       RowChild::natural(text(QStringLiteral("担当 / Server: ________"), field)),
                       RowChild::natural(text(QStringLiteral("日付 / Date: ") + date, field))},
                       4, RowMain::SpaceBetween, RowCross::Center),
                   Edges::symmetric(8, 6), Ink::Grey100, 0.8, Ink::Grey400, 4);
}

} // namespace

// Builds one table per category, then the global note. Each dish after the first is a body node of
// its own, which lets a long table run on over several pages.
DocumentSpec MenuPdfDocuments::checklist(const MenuPdfContent& content) {
    // The fallback name is shorter here than in the other two documents.
    const QString store =
        content.storeName.isEmpty() ? QStringLiteral("TALVORIN") : content.storeName;
    DocumentSpec spec;
    spec.title = QStringLiteral("Order Sheet - ") + store;
    spec.margin = 24;
    const QString date = content.dateText;
    // Keeps its own copies of store and date, because the function is stored in the spec and may
    // be called after `content` is gone.
    spec.header = [store, date](int, int) {
        return column(
            {row({RowChild::share(text(store, {18, true, Ink::Navy}, 1)),
                  RowChild::natural(text(QStringLiteral("A4 多言語注文伝票 / Multi-Lang Order Sheet"),
                                         {13, true, Ink::Grey800}))},
                 8, RowMain::SpaceBetween, RowCross::Center),
             space(0, 6), headerBlanks(date), space(0, 8)});
    };
    spec.footer = [](int page, int count) {
        return column({space(0, 8),
                       text(pageOf(page, count), {8, false, Ink::Grey600}, 1, Align::End)});
    };

    const NoteSource notes(content.categoryNotes);
    for (const CategoryGroup& group : MenuPdfTexts::categoryGroups(content.items)) {
        // A smaller reserve than the catalogue's 160, as table rows are much lower than picture
        // cards. It keeps the bar from standing at the foot of a page without its table.
        spec.body.breakIfLess(75);
        BoxStyle bar;
        bar.padding = Edges::symmetric(6, 3);
        bar.fill = Ink::Blue;
        bar.radius = 2;
        spec.body.add(column(
            {space(0, 8),
             box(bar, text(MenuPdfTexts::categoryHeading(group.category, content.mode),
                           {10, true, Ink::White})),
             space(0, 4)}));
        // The heading row stays with the first dish; later rows may start a
        // new page, where the heading is not repeated.
        for (qsizetype i = 0; i < group.items.size(); ++i) {
            NodePtr dish = dishRow(content, group.items[i]);
            spec.body.add(i == 0 ? column({headingRow(), dish}) : dish);
        }
        spec.body.add(
            categoryNote(notes, group.category, content.uiLanguage, content.mode, kNotes));
    }
    // Stands outside the loop, so it appears once, after the last category.
    spec.body.add(globalNote(notes, content.uiLanguage, content.mode, kNotes));
    return spec;
}

} // namespace talvorin
