#include "platform/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <QFile>

#include <csignal>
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

TEST_F(PreferenceStoreTest, AWriteKilledMidwayNeverLeavesAPartialFile) {
    // A child process rewrites a large preference over and over and is
    // killed at a random moment; whatever is on disk afterwards must read
    // back whole: one of the values it wrote, never a truncated file.
    const QString file = path(QStringLiteral("prefs.json"));
    {
        PreferenceStore seed(file);
        ASSERT_TRUE(seed.setString(QStringLiteral("blob"), QString(200000, QLatin1Char('0'))));
    }
    std::mt19937 rng(42);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PreferenceStore s(file);
            for (int i = 1;; ++i)
                s.setString(QStringLiteral("blob"),
                            QString(200000, QLatin1Char(static_cast<char>('0' + i % 10))));
        }
        ::usleep(2000 + rng() % 20000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        talvorin::test::LogCapture log;
        PreferenceStore after(file);
        ASSERT_FALSE(log.contains(QStringLiteral("damaged"))) << "round " << round;
        const auto blob = after.getString(QStringLiteral("blob"));
        ASSERT_TRUE(blob.has_value()) << "round " << round;
        ASSERT_EQ(blob->size(), 200000);
        EXPECT_EQ(blob->count(blob->front()), 200000) << "mixed generations in one file";
    }
}

} // namespace
