// Start-up of the terminal program as a guest would see it: the real
// program on a virtual X display (Xvfb), against the store peer with its
// sample store, from the spawn of the process to the first pixels of its
// window that are not all one colour, seen by polling the display. Seven
// runs; the figures are the median, minimum and maximum. Needs Xvfb on PATH.
// TALVORIN_PROGRAM in the environment names another build of the program.
#include "support/store_peer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Odd, so the median is one of the measured runs and not a mean of two.
constexpr int kRuns = 7;
// Limit for one run; the first run that reaches it ends the benchmark with an error.
constexpr int kTimeoutMs = 20000;

/// A virtual display of its own, and a connection to it.
class VirtualDisplay {
public:
    // Tries display numbers 140 to 159 until a server accepts a connection. If Xvfb is not found
    // or no number works, connection_ stays null and ok() returns false, which callers check
    // before anything else.
    VirtualDisplay() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        for (int n = 140; n < 160 && !connection_; ++n) {
            // An existing socket file means the number is taken, perhaps by another server, so the
            // next one is tried.
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            name_ = QStringLiteral(":%1").arg(n);
            server_.setProgram(xvfb);
            // Depth 24 matters to windowPainted(), which reads the image as 32-bit words with the
            // colour in the low 24 bits.
            server_.setArguments({name_, QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                                  QStringLiteral("tcp")});
            server_.setStandardOutputFile(QProcess::nullDevice());
            server_.setStandardErrorFile(QProcess::nullDevice());
            server_.start();
            if (!server_.waitForStarted(5000))
                continue;
            QElapsedTimer t;
            t.start();
            // A started process does not yet listen on its socket, so connecting is retried every
            // 20 ms for up to 5 seconds.
            while (t.elapsed() < 5000 && !connection_) {
                xcb_connection_t* c = xcb_connect(name_.toLatin1().constData(), nullptr);
                if (!xcb_connection_has_error(c)) {
                    connection_ = c;
                    break;
                }
                // xcb_connect() returns an object even on failure, and that object has to be
                // released too.
                xcb_disconnect(c);
                QThread::msleep(20);
            }
            if (!connection_) {
                // The same QProcess is started again for the next number, so the server that gave
                // no connection has to end first.
                server_.kill();
                server_.waitForFinished(2000);
            }
        }
        if (connection_) {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
            root_ = screen->root;
            screenWidth_ = screen->width_in_pixels;
            screenHeight_ = screen->height_in_pixels;
        }
    }
    ~VirtualDisplay() {
        // The connection is closed before its server is stopped.
        if (connection_)
            xcb_disconnect(connection_);
        server_.terminate();
        server_.waitForFinished(3000);
    }
    bool ok() const { return connection_ != nullptr; }
    const QString& name() const { return name_; }

    /// Some mapped top-level window shows pixels of more than one colour.
    bool somethingPainted() {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree)
            return false;
        bool painted = false;
        // The child list points into the reply, so the reply is freed only after the loop.
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !painted; ++i)
            painted = windowPainted(children[i]);
        std::free(tree);
        return painted;
    }

private:
    bool windowPainted(xcb_window_t window) {
        auto* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        // The reply is null if the window vanished after the tree was read; that counts as not
        // mapped, and free() accepts null.
        const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!mapped)
            return false;
        auto* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!geometry)
            return false;
        // Only what lies on the screen can be read back (no window manager:
        // the position is on the root window).
        const int w = std::min<int>(geometry->width, screenWidth_ - geometry->x);
        const int h = std::min<int>(geometry->height, screenHeight_ - geometry->y);
        std::free(geometry);
        // Also catches the zero or negative sizes of a window past the right or bottom edge,
        // before the casts to unsigned 16-bit values below.
        if (w < 2 || h < 2)
            return false;
        auto* image = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, std::uint16_t(w),
                          std::uint16_t(h), ~0u),
            nullptr);
        if (!image)
            return false;
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        const int words = xcb_get_image_data_length(image) / 4;
        bool varied = false;
        // Compares each pixel with the first and stops at the first difference. The mask drops the
        // top byte, which holds no colour at depth 24, so 0xff202020 and 0x00202020 count as
        // equal.
        for (int i = 1; i < words && !varied; ++i)
            varied = (data[i] & 0xffffff) != (data[0] & 0xffffff);
        std::free(image);
        return varied;
    }

    QProcess server_;
    QString name_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

// Takes a copy, so the caller's list keeps its order. The list must not be empty. Seven values
// give the one at index 3, four give the mean of those at indexes 1 and 2.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One display and one store peer serve all runs, while preferences and process are new for each.
// Any failure skips the whole benchmark, so figures are reported only when every run succeeded.
void BM_SpawnToFirstPixels(benchmark::State& state) {
    VirtualDisplay display;
    if (!display.ok()) {
        state.SkipWithError("no virtual display (is Xvfb installed?)");
        return;
    }
    talvorin::test::StorePeer peer;
    if (!peer.isRunning()) {
        state.SkipWithError("the store peer did not start");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            // A fresh terminal each time: its own preferences, pointing at the peer.
            QTemporaryDir home;
            // Lies below the temporary folder that XDG_DATA_HOME names for the program.
            const QString prefsDir = home.filePath(QStringLiteral("Talvorin/talvorin"));
            QDir().mkpath(prefsDir);
            QFile prefs(prefsDir + QStringLiteral("/shared_preferences.json"));
            prefs.open(QIODevice::WriteOnly);
            prefs.write(QStringLiteral("{\"custom_server_url\": \"%1\"}").arg(peer.baseUrl()).toUtf8());
            // Closing writes the buffered text to disk before the program starts.
            prefs.close();

            QProcess program;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display.name());
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
            program.setProcessEnvironment(env);
            program.setStandardOutputFile(QProcess::nullDevice());
            program.setStandardErrorFile(QProcess::nullDevice());
            QElapsedTimer clock;
            // Started before the spawn, so creating the process is part of the figure.
            clock.start();
            program.start(qEnvironmentVariable("TALVORIN_PROGRAM", QStringLiteral(TALVORIN_PROGRAM)),
                          {});
            std::optional<double> seen;
            while (clock.elapsed() < kTimeoutMs && program.state() != QProcess::NotRunning) {
                if (display.somethingPainted()) {
                    // Milliseconds with their fraction. The pixels may have appeared up to one
                    // pause and one check earlier.
                    seen = double(clock.nsecsElapsed()) / 1e6;
                    break;
                }
                QThread::usleep(500);
            }
            // The program must be gone before the next run: its window on the shared display would
            // otherwise count as the next run's first pixels.
            program.terminate();
            if (!program.waitForFinished(5000)) {
                program.kill();
                program.waitForFinished(2000);
            }
            // Tested only after the program has been stopped, so a failed run leaves no process
            // behind.
            if (!seen) {
                state.SkipWithError("the program's window showed nothing");
                return;
            }
            ms.push_back(*seen);
        }
        // The library expects seconds, the list holds milliseconds.
        state.SetIterationTime(median(ms) / 1000.0);
    }
    state.counters["runs"] = kRuns;
    state.counters["median_ms"] = median(ms);
    state.counters["min_ms"] = *std::min_element(ms.begin(), ms.end());
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}
// A single iteration, as the repeats are the runs inside it. Manual time reports their median in
// place of the loop's own duration, which would include setting up and stopping each program.
BENCHMARK(BM_SpawnToFirstPixels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows; whatever remains is reported and ends the
    // program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
