#include "platform/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <QFile>

#include <csignal>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using talvorin::PreferenceStore;

namespace {

class PreferenceStoreTest : public talvorin::test::TempDirTest {};

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
    const QString file = path(QStringLiteral("sub/prefs.json"));
    {
        PreferenceStore s(file);
        EXPECT_TRUE(s.setString(QStringLiteral("kiosk_table_id"), QStringLiteral("5")));
        EXPECT_TRUE(s.setBool(QStringLiteral("auto_print_kitchen"), true));
        EXPECT_TRUE(s.setString(QStringLiteral("customer_name"), QStringLiteral("山田 花子")));
        EXPECT_TRUE(s.setString(QStringLiteral("gone"), QStringLiteral("x")));
        EXPECT_TRUE(s.remove(QStringLiteral("gone")));
    }
    PreferenceStore s(file);
    EXPECT_EQ(s.getString(QStringLiteral("kiosk_table_id")), QStringLiteral("5"));
    EXPECT_EQ(s.getBool(QStringLiteral("auto_print_kitchen")), true);
    EXPECT_EQ(s.getString(QStringLiteral("customer_name")), QStringLiteral("山田 花子"));
    EXPECT_FALSE(s.contains(QStringLiteral("gone")));
    // A value of the other kind is not silently converted.
    EXPECT_EQ(s.getBool(QStringLiteral("kiosk_table_id")), std::nullopt);
    EXPECT_EQ(s.getString(QStringLiteral("auto_print_kitchen")), std::nullopt);
}

TEST_F(PreferenceStoreTest, DamagedFileReadsAsEmptyWithALogLine) {
    const char* damaged[] = {"{\"custom_server_url\": \"http://x", "[1,2,3]", "\"text\"",
                             "\xff\xfe{}", ""};
    for (const char* bytes : damaged) {
        SCOPED_TRACE(bytes);
        const QString file = path(QStringLiteral("damaged.json"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        talvorin::test::LogCapture log;
        PreferenceStore s(file);
        EXPECT_FALSE(s.contains(QStringLiteral("custom_server_url")));
        EXPECT_TRUE(log.contains(QStringLiteral("damaged")));
        // And the store still works: the next write replaces the damage.
        EXPECT_TRUE(s.setString(QStringLiteral("a"), QStringLiteral("b")));
        EXPECT_EQ(PreferenceStore(file).getString(QStringLiteral("a")), QStringLiteral("b"));
    }
}

/// Reads one byte from `fd`, waiting at most `timeoutMs`; -1 on time-out,
/// end of file or error.
int readByte(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return -1;
    char c = 0;
    return ::read(fd, &c, 1) == 1 ? c : -1;
}

TEST_F(PreferenceStoreTest, AWriteKilledMidwayNeverLeavesAPartialFile) {
    // A child process rewrites a large preference over and over and is
    // killed at a random moment once it is writing; whatever is on disk
    // afterwards must read back whole: one of the values it wrote, never a
    // truncated file. The child reports each write's start ('b') and end
    // ('e') through a pipe, so the test knows that writes were under way and
    // which rounds were killed in the middle of one.
    const QString file = path(QStringLiteral("prefs.json"));
    {
        PreferenceStore seed(file);
        ASSERT_TRUE(seed.setString(QStringLiteral("blob"), QString(200000, QLatin1Char('0'))));
    }
    std::mt19937 rng(42);
    int killedMidway = 0;
    for (int round = 0; round < 12; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            PreferenceStore s(file);
            for (int i = 1;; ++i) {
                if (::write(report[1], "b", 1) != 1)
                    ::_exit(1);
                s.setString(QStringLiteral("blob"),
                            QString(200000, QLatin1Char(static_cast<char>('0' + i % 10))));
                if (::write(report[1], "e", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(report[1]);
        // The first write is done: the child is in its loop of writes.
        int c = 0;
        while ((c = readByte(report[0], 30000)) == 'b') {
        }
        EXPECT_EQ(c, 'e') << "round " << round << ": the child never finished a write";
        ::usleep(rng() % 20000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int last = c;
        while ((c = readByte(report[0], 0)) != -1)
            last = c;
        ::close(report[0]);
        killedMidway += last == 'b' ? 1 : 0;

        talvorin::test::LogCapture log;
        PreferenceStore after(file);
        ASSERT_FALSE(log.contains(QStringLiteral("damaged"))) << "round " << round;
        const auto blob = after.getString(QStringLiteral("blob"));
        ASSERT_TRUE(blob.has_value()) << "round " << round;
        ASSERT_EQ(blob->size(), 200000);
        EXPECT_EQ(blob->count(blob->front()), 200000) << "mixed generations in one file";
    }
    EXPECT_GT(killedMidway, 0) << "no round was killed while a write was under way";
}

} // namespace
