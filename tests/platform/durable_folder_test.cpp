/*
 * Checks that flushing a folder to disk succeeds for an existing folder, and fails with a message
 * for a missing path or a regular file.
 */
#include "platform/durable_folder.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

namespace {

class DurableFolderTest : public talvorin::test::TempDirTest {};

TEST_F(DurableFolderTest, FlushesAFolderAndRefusesWhatIsNoFolder) {
    QDir().mkpath(path(QStringLiteral("outbox")));
    QFile file(path(QStringLiteral("outbox/order_outbox.json")));
    // Opening for writing creates the file, which the third case then passes as if it were a
    // folder.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const struct {
        const char* name;
        QString folder;
        bool flushed;
    } cases[] = {
        {"an existing folder", path(QStringLiteral("outbox")), true},
        {"a missing folder", path(QStringLiteral("gone")), false},
        {"a file, not a folder", path(QStringLiteral("outbox/order_outbox.json")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(talvorin::syncFolder(c.folder, &error), c.flushed);
        // The message must be empty exactly when the call succeeds, so a silent failure is caught
        // too.
        EXPECT_EQ(error.isEmpty(), c.flushed) << error.toStdString();
    }
}

} // namespace
