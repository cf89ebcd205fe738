// gtest main for every test executable: an offscreen QApplication lives for
// the whole run, so widget, network and timer tests share one event loop.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer, locals live in frames that stay poisoned after
// their function returns, so a callback that runs later and writes through a
// reference to a finished caller's local (a sheet reporting when it closes,
// a timer) is reported where it happens. Without this the write lands
// silently in whatever frame reuses the stack and surfaces, if at all, as a
// confusing report elsewhere. ASAN_OPTIONS from the environment still apply
// on top.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=1";
}
#endif

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                   : qgetenv("QT_QPA_PLATFORM"));
    // Keep tests away from the user's own preference and cache folders.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorin"));
    QApplication::setApplicationName(QStringLiteral("talvorin-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
