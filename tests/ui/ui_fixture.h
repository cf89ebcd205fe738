#pragma once

#include "platform/ui/main_window_frame.h"
#include "platform/ui/modal_overlay.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin::ui::test {

/// Records every call of a result callback.
struct ResultLog {
    QList<QVariant> results;
    int calls() const { return int(results.size()); }
    ModalOverlay::ResultCallback callback() {
        return [this](const QVariant& v) { results.append(v); };
    }
};

/// Runs pending deleteLater() calls.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// A shown 800 x 600 window frame with the theme applied; overlays appear
/// without their entrance animation unless a test turns it back on.
class FrameTest : public ::testing::Test {
public:
    void SetUp() override {
        Theme().apply(*qApp);
        ModalOverlay::setAnimationsEnabled(false);
        frame = std::make_unique<MainWindowFrame>();
        frame->resize(800, 600);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    void TearDown() override {
        frame.reset();
        flushDeletes();
        ModalOverlay::setAnimationsEnabled(true);
    }

    PageStack& stack() { return *frame->pageStack(); }

    // Public: table rows of tests reach it to destroy the window.
    std::unique_ptr<MainWindowFrame> frame;
};

/// Where the pictures of the kit's pieces are written for a person to look at.
inline QString shotPath(const QString& name) {
    const QString dir = QDir::temp().filePath(QStringLiteral("talvorin-ui-shots"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

} // namespace talvorin::ui::test
