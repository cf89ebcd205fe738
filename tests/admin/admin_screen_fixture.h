#pragma once

// Screen tests of the administration pages: the shared screen fixture with
// the pictures of this area in their own folder, sample dishes and a file
// of a picture for the file selector to hand over.

#include "models/menu_item.h"
#include "support/screen_test.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

namespace talvorin::test {

/// Where pictures of the administration pages are written for a person to
/// look at.
inline QString adminShotFolder() {
    return tempShotFolder(QStringLiteral("admin"));
}

/// A dish as the store sends it, with names in the five languages.
inline MenuItem adminDish(const QString& id, double price, const QString& category,
                          const QString& en, const QString& ja, const QString& zh) {
    MenuItem item;
    item.id = id;
    item.price = price;
    item.category = category;
    item.names =
        LanguageMap{{"en", en}, {"ja", ja}, {"ko", QString()}, {"zh", zh}, {"zh-Hant", QString()}};
    return item;
}

/// Writes a `size` picture (a yellow square on green) to `path` in
/// `format` and returns the path.
inline QString writePicture(const QString& path, QSize size = {1600, 900},
                            const char* format = "png") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(46, 125, 50));
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), size / 2), QColor(255, 235, 59));
    painter.end();
    image.save(path, format);
    return path;
}

/// Types `text` into a line edit or text edit as a person would, after
/// selecting what it held (an empty text clears it). Text beyond ASCII
/// arrives as an input method commits it.
inline void retype(QWidget* editor, const QString& text) {
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        plain->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(editor, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(editor, &commit);
}

/// An administration page against the store peer: the sample store, a
/// staff member signed in on this terminal and the window of `size` shown.
class AdminPeerTest : public PeerScreenTest {
protected:
    /// Logs in with `pin`, joins `role` and waits for the sample store's
    /// menu and status.
    void signIn(const QString& pin, const QString& role, QSize size) {
        setShotFolder(adminShotFolder());
        startScope();
        showFrame(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isConnected(); }, kWaitMs));
        std::optional<bool> accepted;
        socket().login(pin, nullptr, [&](bool ok) { accepted = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.has_value(); }, kWaitMs));
        ASSERT_TRUE(*accepted);
        socket().joinRole(role, pin);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return socket().menu().size() == 27 && socket().storeStatus(); }, kWaitMs));
    }
    /// The order number of the last event any client sent.
    std::int64_t lastSeq() {
        const auto events = peer.events();
        return events.empty() ? 0 : events.back().seq;
    }
};

} // namespace talvorin::test
