#pragma once

// The three menu documents as page layouts: the picture catalogue, the order
// checklist and the buffet menu. They take everything already gathered
// (pictures decoded, fonts loaded, notes read) and print every item given,
// sold out or not.

#include "models/menu_item.h"
#include "platform/pdf_page_layout.h"
#include "services/menu_pdf_texts.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin {

/// What a document is made of.
struct MenuPdfContent {
    using Json = nlohmann::ordered_json;

    QList<MenuItem> items;
    QString storeName; ///< may be empty
    // Catalogue and checklist.
    PdfLangMode mode = PdfLangMode::jaEnZh;
    QString uiLanguage = QStringLiteral("en");
    std::optional<Json> categoryNotes; ///< "global" and "categories"
    // Catalogue and buffet menu.
    QHash<QString, QImage> pictures; ///< by menu item id
    QImage logo;
    // Checklist: the day as "yyyy-MM-dd".
    QString dateText;
    // Buffet menu.
    QString language = QStringLiteral("ja");
    int columns = 2;
    std::optional<Json> buffetConfig;
};

class MenuPdfDocuments {
public:
    using Json = nlohmann::ordered_json;

    static const QString kCatalogueFileName; ///< "MultiLang_Menu_Catalog_A4.pdf"
    static const QString kChecklistFileName; ///< "MultiLang_Menu_Checklist_A4.pdf"
    /// "Buffet_Menu_" + the language in capitals + "_A4.pdf".
    static QString buffetFileName(const QString& language);

    static pdf::DocumentSpec catalogue(const MenuPdfContent& content);
    static pdf::DocumentSpec checklist(const MenuPdfContent& content);
    /// The buffet menu of content.items as given (see buffetDishes).
    static pdf::DocumentSpec buffet(const MenuPdfContent& content);

    /// The buffet's item ids: the entries of the configuration's "itemIds"
    /// as texts when it is a list, else none.
    static QStringList buffetItemIds(const std::optional<Json>& buffetConfig);
    /// The buffet menu's dishes: with item ids, the items named by them in
    /// the given order (ids naming no dish are ignored); without, all items.
    static QList<MenuItem> buffetDishes(const QList<MenuItem>& items,
                                        const std::optional<Json>& buffetConfig);
    /// The column count to print: 3 when asked for, else 2.
    static int buffetColumns(int asked) { return asked == 3 ? 3 : 2; }
};

} // namespace talvorin
