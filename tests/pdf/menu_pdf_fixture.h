#pragma once
// The demo store's menu, notes and buffet as the documents get them, and
// made-up menus of any size, for the document tests and the benchmark.

#include "models/menu_item.h"
#include "platform/pdf_page_layout.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QImage>
#include <QList>

#include <optional>

namespace talvorin::test {

struct DemoStore {
    QList<MenuItem> menu;
    std::optional<nlohmann::ordered_json> categoryNotes;
    std::optional<nlohmann::ordered_json> buffet;
    QString name;
};

/// tests/peer/sample_store.json read like the connection service does.
DemoStore demoStore();

/// `count` dishes across the seven categories, with names and descriptions
/// in all five languages and picture addresses.
QList<MenuItem> madeUpMenu(int count);

/// A picture per item: a colour field with a stripe, like a dish photo.
QHash<QString, QImage> picturesFor(const QList<MenuItem>& items);

/// The bundled document fonts.
pdf::DocumentFonts bundledFonts();

} // namespace talvorin::test
