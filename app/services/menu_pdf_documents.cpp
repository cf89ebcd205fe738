/*
 * Names the files of the documents and chooses the buffet's dishes by filtering the items with the
 * ids read from the configuration.
 */
#include "services/menu_pdf_documents.h"

namespace talvorin {

const QString MenuPdfDocuments::kCatalogueFileName = QStringLiteral("MultiLang_Menu_Catalog_A4.pdf");
const QString MenuPdfDocuments::kChecklistFileName =
    QStringLiteral("MultiLang_Menu_Checklist_A4.pdf");

QString MenuPdfDocuments::buffetFileName(const QString& language) {
    return QStringLiteral("Buffet_Menu_") + language.toUpper() + QStringLiteral("_A4.pdf");
}

QStringList MenuPdfDocuments::buffetItemIds(const std::optional<Json>& buffetConfig) {
    QStringList ids;
    if (!buffetConfig || !buffetConfig->is_object())
        return ids;
    const auto it = buffetConfig->find("itemIds");
    if (it == buffetConfig->end() || !it->is_array())
        return ids;
    // An id that is not a string is taken as its JSON text, so the number 12 matches the item id
    // "12".
    for (const Json& id : *it)
        ids << QString::fromStdString(id.is_string() ? id.get<std::string>() : id.dump());
    return ids;
}

QList<MenuItem> MenuPdfDocuments::buffetDishes(const QList<MenuItem>& items,
                                               const std::optional<Json>& buffetConfig) {
    const QStringList ids = buffetItemIds(buffetConfig);
    // An empty "itemIds" list counts as no choice too.
    if (ids.isEmpty())
        return items;
    QList<MenuItem> dishes;
    // Walking the items rather than the ids prints a dish once even if its id is listed twice.
    for (const MenuItem& item : items)
        if (ids.contains(item.id))
            dishes.append(item);
    return dishes;
}

} // namespace talvorin
