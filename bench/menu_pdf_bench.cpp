// The picture catalogue of a 200-dish menu whose pictures are already
// fetched (450 pixels wide, as the fetcher leaves them): from the items to
// the finished PDF bytes.
//
// BM_Catalogue200Dishes   every card laid out, both passes, the pictures and
//                         text written into the PDF
// BM_Catalogue200Layout   the same document with "NO IMAGE" boxes in place of
//                         the pictures: what layout and text cost alone
//
// Counters: pages, bytes of the document.
#include "models/menu_item.h"
#include "platform/pdf_page_layout.h"
#include "services/menu_pdf_documents.h"
#include "services/menu_pdf_resources.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>

namespace {

using namespace talvorin;

QList<MenuItem> menu(int count) {
    static const char* categories[] = {"Dishes", "Desserts", "Appetizer", "NonAlcoholicBeverages",
                                       "AlcoholicBeverages", "BottledAlcohol", "Others"};
    QList<MenuItem> items;
    for (int i = 0; i < count; ++i) {
        MenuItem item;
        item.id = QString::number(100 + i);
        const QString n = QString::number(i + 1);
        item.names = {{"en", "Dish number " + n}, {"ja", "料理 その" + n},
                      {"zh-Hant", "菜品 第" + n + "號"}};
        item.descriptions = {{"en", "Slow-cooked with seasonal vegetables and a light sauce."},
                             {"ja", "季節の野菜と一緒にじっくり煮込みました。"},
                             {"zh-Hant", "與時令蔬菜一同慢燉，醬汁清爽。"}};
        item.category = QString::fromLatin1(categories[i % 7]);
        item.price = 300 + 10 * i;
        items.append(item);
    }
    return items;
}

QHash<QString, QImage> pictures(const QList<MenuItem>& items) {
    QHash<QString, QImage> out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A photo-like picture: gradients compress like real ones, unlike flat colour.
        QImage image(450, 338, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 450, 338);
        g.setColorAt(0, QColor::fromHsv(int(i * 37 % 360), 120, 240));
        g.setColorAt(1, QColor::fromHsv(int(i * 53 % 360), 200, 120));
        p.fillRect(image.rect(), g);
        p.end();
        out.insert(items[i].id, image);
    }
    return out;
}

pdf::DocumentFonts fonts() {
    return MenuPdfResources::loadFontTheme(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets")));
}

void run(benchmark::State& state, bool withPictures) {
    MenuPdfContent content;
    content.items = menu(200);
    content.storeName = QStringLiteral("Kaede Dining");
    if (withPictures)
        content.pictures = pictures(content.items);
    const pdf::DocumentFonts f = fonts();
    pdf::RenderedDocument doc;
    for (auto _ : state) {
        doc = pdf::render(MenuPdfDocuments::catalogue(content), f);
        benchmark::DoNotOptimize(doc.pdf.data());
    }
    if (!doc.ok())
        state.SkipWithError(doc.error.toStdString().c_str());
    state.counters["pages"] = doc.pagination.pageCount;
    state.counters["bytes"] = double(doc.pdf.size());
    state.SetLabel(f.source.toStdString());
}

void BM_Catalogue200Dishes(benchmark::State& state) { run(state, true); }
void BM_Catalogue200Layout(benchmark::State& state) { run(state, false); }

BENCHMARK(BM_Catalogue200Dishes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Catalogue200Layout)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
