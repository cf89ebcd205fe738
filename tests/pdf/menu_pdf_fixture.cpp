/*
 * Supplies the input of the document tests: a store parsed from the peer's JSON file, generated
 * menus, drawn pictures keyed by dish id, and the fonts of the data folder. The generated dishes
 * and pictures depend on nothing but their index, so they are the same in each run. A list from
 * madeUpMenu() can go straight into picturesFor(), which needs only the ids.
 */
#include "menu_pdf_fixture.h"

#include "services/menu_pdf_resources.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace talvorin::test {

using Json = nlohmann::ordered_json;

DemoStore demoStore() {
    QFile file(QStringLiteral(TALVORIN_PEER_DIR "/sample_store.json"));
    // ASSERT needs a function returning void, so a file that does not open is only recorded here;
    // parsing the empty text then throws.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const Json store = Json::parse(file.readAll().toStdString());
    DemoStore demo;
    for (const Json& item : store.at("menu")) {
        ReadResult<MenuItem> read = MenuItem::fromJson(item);
        EXPECT_TRUE(read.ok());
        if (read.ok())
            demo.menu.append(read.value());
    }
    const Json& status = store.at("storeStatus");
    // at() throws on a missing key, so the sample file has to keep these entries.
    demo.categoryNotes = status.at("categoryNotes");
    demo.buffet = status.at("buffet");
    demo.name = QString::fromStdString(status.at("name").get<std::string>());
    return demo;
}

QList<MenuItem> madeUpMenu(int count) {
    static const char* categories[] = {"Dishes", "Desserts", "Appetizer", "NonAlcoholicBeverages",
                                       "AlcoholicBeverages", "BottledAlcohol", "Others"};
    QList<MenuItem> items;
    for (int i = 0; i < count; ++i) {
        MenuItem item;
        item.id = QString::number(100 + i);
        const QString n = QString::number(i + 1);
        item.names = {{"en", "Dish number " + n}, {"ja", "料理 その" + n},
                      {"zh", "菜品 第" + n + "号"}, {"zh-Hant", "菜品 第" + n + "號"},
                      {"ko", "요리 " + n + "번"}};
        item.descriptions = {{"en", "Slow-cooked with seasonal vegetables and a light sauce."},
                             {"ja", "季節の野菜と一緒にじっくり煮込みました。"},
                             {"zh-Hant", "與時令蔬菜一同慢燉，醬汁清爽。"}};
        item.category = QString::fromLatin1(categories[i % 7]);
        item.price = 300 + 10 * i;
        item.imageUrl = "http://127.0.0.1:9/menu/dish_" + item.id + ".png";
        item.canTakeaway = i % 5 != 0;
        items.append(item);
    }
    return items;
}

QHash<QString, QImage> picturesFor(const QList<MenuItem>& items) {
    QHash<QString, QImage> pictures;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QImage image(450, 338, QImage::Format_RGB32);
        // 37 and 360 share no factor, so a hue comes back only after 360 dishes; dish 10 gets 370
        // % 360 = 10.
        image.fill(QColor::fromHsv(int(i * 37 % 360), 90, 230));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromHsv(int(i * 37 % 360), 200, 160));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(90, 50, 270, 240));
        // The painter lets go of the image before it is copied into the hash; copying an image
        // still being painted forces a deep copy.
        p.end();
        pictures.insert(items[i].id, image);
    }
    return pictures;
}

pdf::DocumentFonts bundledFonts() {
    return MenuPdfResources::loadFontTheme(QStringLiteral(TALVORIN_DATA_DIR "/assets"));
}

} // namespace talvorin::test
