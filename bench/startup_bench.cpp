// Start-up of the terminal program: time from process start to the first
// painted frame, and the resident memory at that moment. Runs the real
// program (offscreen, no store server reachable) once per iteration.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Each iteration launches the program as a new process, waits until it exits and adds its reported
// figures to running sums; the averages become counters after the loop. A failure skips the
// benchmark and returns at once, so no counters are set from a partial run.
void BM_StartupToFirstFrame(benchmark::State& state) {
    QTemporaryDir home;
    double firstFrameMs = 0, spawnMs = 0, rssKb = 0, wallMs = 0;
    int runs = 0;
    for (auto _ : state) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The stamp is in microseconds: milliseconds since the epoch times 1000, so 1500 becomes
        // 1500000.
        env.insert(QStringLiteral("TALVORIN_STARTUP_PROBE"),
                   QString::number(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(TALVORIN_PROGRAM), {});
        // A program that cannot be started ends up here too, since waitForFinished returns false
        // for it as well as after 30 seconds.
        if (!p.waitForFinished(30000)) {
            p.kill();
            state.SkipWithError("the program did not reach its first frame");
            return;
        }
        wallMs += static_cast<double>(t.elapsed());
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // Only since_spawn_ms may carry a minus sign.
        const auto m = QRegularExpression(QStringLiteral("first_frame_ms=(\\d+) since_spawn_ms=(-?\\d+) rss_kb=(\\d+)")).match(out);
        if (!m.hasMatch()) {
            state.SkipWithError("no start-up report from the program");
            return;
        }
        firstFrameMs += m.captured(1).toDouble();
        spawnMs += m.captured(2).toDouble();
        rssKb += m.captured(3).toDouble();
        ++runs;
    }
    if (runs > 0) {
        state.counters["process_to_exit_ms"] = wallMs / runs;
        state.counters["spawn_to_first_frame_ms"] = spawnMs / runs;
        state.counters["entry_to_first_frame_ms"] = firstFrameMs / runs;
        // Mean first, then divided by 1024: five runs of 102400 sum to 512000, which gives 100.
        state.counters["rss_after_startup_MiB"] = rssKb / runs / 1024.0;
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
