// From an order to the bytes the thermal printer gets: a 30-line bill laid
// out, captured at one pixel per dot and converted to an ESC/POS raster job.
//
// BM_OrderToEscposBytes   the whole path (content, layout, capture, conversion)
// BM_EncodeTicketPicture  the conversion of the captured picture alone
//
// In the same run the npm escpos package (tests/peer/bench/escpos_raster.js)
// encodes the same picture as a raster; both benchmarks report its time per
// picture ("npm_escpos_ns") and the ratio "npm_escpos_per_ours" (its time
// divided by ours: above 1 means ours is faster). Without node or the package
// the npm counters are left out and the reason is printed.
#include "models/order.h"
#include "platform/escpos_encoder.h"
#include "widgets/receipt_widget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

using namespace talvorin;

QString peerDir() {
    if (const QByteArray dir = qgetenv("TALVORIN_PEER_DIR"); !dir.isEmpty())
        return QString::fromLocal8Bit(dir);
    const auto source = std::filesystem::path(__FILE__).parent_path().parent_path();
    return QString::fromStdString((source / "tests" / "peer").string());
}

LanguageMap names(const QString& en, const QString& ja) {
    return LanguageMap{{"en", en}, {"ja", ja}};
}

/// A dine-in bill of 30 lines: dishes with options and discounts, drinks,
/// repeated lines that group, and two adjustments.
ReceiptRequest thirtyLineBill() {
    MenuOption size{"size",
                    names("Size", "サイズ"),
                    {{"regular", names("Regular", "普通"), std::nullopt},
                     {"large", names("Large", "大盛り"), 150.0}}};
    Order order;
    order.id = "4096";
    order.tableId = "8";
    order.customerName = QStringLiteral("Yamada");
    order.needSeats = 4;
    order.createdAt = DateTime::local(2025, 3, 1, 19, 0);
    order.message = QStringLiteral("Birthday plate at dessert | 不要辣");
    for (int i = 0; i < 30; ++i) {
        OrderItem line;
        line.id = QStringLiteral("l%1").arg(i);
        MenuItem& m = line.menuItem;
        if (i == 28 || i == 29) {
            m.id = QStringLiteral("adj_%1").arg(i);
            m.category = i == 28 ? QStringLiteral("Fee") : QStringLiteral("Discount");
            m.price = i == 28 ? 300 : -500;
            m.names = names(i == 28 ? "Service fee" : "Discount", i == 28 ? "サービス料" : "割引");
        } else {
            const int id = 100 + (i % 24) * 7; // a few repeat and group
            m.id = QString::number(id);
            m.price = 380 + 40 * (i % 11);
            if (i % 5 == 0)
                m.discountPrice = m.price - 100;
            m.names = names(QStringLiteral("Dish number %1 with a longer name").arg(id),
                            QStringLiteral("料理 %1 特製").arg(id));
            if (i % 3 == 0) {
                m.options = QList<MenuOption>{size};
                line.selectedOptions = TextMap{{"size", i % 2 ? "large" : "regular"}};
            }
            line.isTakeaway = i % 9 == 4;
        }
        order.items.append(line);
    }
    order.total = order.recalculateTotal({});
    ReceiptRequest request;
    request.order = order;
    request.operatorName = QStringLiteral("Sato");
    request.overrideLang = QStringLiteral("ja");
    return request;
}

/// The npm escpos package's time per raster encoding of `picture`, or why
/// there is none.
struct NpmFigure {
    std::optional<double> ns;
    std::string error;
};

NpmFigure npmEscposNs(const QImage& picture) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString script = peerDir() + QStringLiteral("/bench/escpos_raster.js");
    if (node.isEmpty())
        return {std::nullopt, "node is not installed"};
    if (!QDir(peerDir() + QStringLiteral("/node_modules/escpos")).exists())
        return {std::nullopt, "the npm package escpos is not installed in tests/peer"};
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("ticket.png"));
    if (!picture.save(png, "PNG"))
        return {std::nullopt, "cannot write the picture for node"};
    QProcess process;
    process.start(node, {script, png, QStringLiteral("20")});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return {std::nullopt, "escpos_raster.js failed: " +
                                  process.readAllStandardError().trimmed().toStdString()};
    const auto json =
        nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    if (!json.is_object() || !json.contains("ns") || !json["ns"].is_number())
        return {std::nullopt, "escpos_raster.js gave no figure"};
    return {json["ns"].get<double>(), {}};
}

const NpmFigure& npmFigure() {
    static const NpmFigure figure = [] {
        NpmFigure f = npmEscposNs(ReceiptWidget::capture(thirtyLineBill()));
        if (!f.ns)
            std::fprintf(stderr, "receipt_bench: no npm escpos figure: %s\n", f.error.c_str());
        return f;
    }();
    return figure;
}

void reportNpm(benchmark::State& state, double oursNsPerPicture) {
    const NpmFigure& npm = npmFigure();
    if (!npm.ns)
        return;
    state.counters["npm_escpos_ns"] = *npm.ns;
    state.counters["npm_escpos_per_ours"] = *npm.ns / oursNsPerPicture;
}

using Clock = std::chrono::steady_clock;

double nsPerIteration(Clock::time_point start, const benchmark::State& state) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
           double(state.iterations());
}

void BM_OrderToEscposBytes(benchmark::State& state) {
    const ReceiptRequest request = thirtyLineBill();
    npmFigure(); // before the clock starts
    QByteArray job;
    const auto start = Clock::now();
    for (auto _ : state) {
        job = escpos::encodeJob(ReceiptWidget::capture(request));
        benchmark::DoNotOptimize(job.data());
    }
    const double ours = nsPerIteration(start, state);
    state.counters["order_lines"] = double(request.order.items.size());
    state.counters["rows"] = double((job.size() - 28) / escpos::kRowBytes);
    state.counters["job_bytes"] = double(job.size());
    state.counters["ours_ns"] = ours;
    reportNpm(state, ours);
}
BENCHMARK(BM_OrderToEscposBytes)->Unit(benchmark::kMillisecond);

void BM_EncodeTicketPicture(benchmark::State& state) {
    const QImage picture = ReceiptWidget::capture(thirtyLineBill());
    npmFigure();
    QByteArray job;
    const auto start = Clock::now();
    for (auto _ : state) {
        job = escpos::encodeJob(picture);
        benchmark::DoNotOptimize(job.data());
    }
    const double ours = nsPerIteration(start, state);
    state.counters["job_bytes"] = double(job.size());
    state.counters["ours_ns"] = ours;
    reportNpm(state, ours);
}
BENCHMARK(BM_EncodeTicketPicture)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
