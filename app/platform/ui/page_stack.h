#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedLayout;

namespace talvorin::ui {

/// The window's stack of pages: the top page is shown, the ones beneath wait.
/// A page is pushed with an optional result callback and leaves the stack by
/// pop() with a result.
///
/// Contract of a page's result callback:
/// - it runs exactly once: with the result given to pop()/popPage(), or with
///   a null QVariant when the page leaves the stack otherwise (replaceRoot(),
///   popToRoot(), the page being deleted by someone else);
/// - it runs after the page was taken off the stack: top() and depth() show
///   the new state and changed() has been emitted;
/// - the page itself still exists while it runs and is deleted later with
///   deleteLater() (not when it was deleted by someone else, of course);
/// - callbacks of pages still on the stack when the stack itself is destroyed
///   are dropped, not called.
class PageStack : public QWidget {
    Q_OBJECT
public:
    using ResultCallback = std::function<void(const QVariant& result)>;

    explicit PageStack(QWidget* parent = nullptr);
    ~PageStack() override;

    /// Puts `page` on top (the stack takes ownership). The first page pushed is
    /// the root. Refuses (returns false) a null page or one already on the
    /// stack.
    bool push(QWidget* page, ResultCallback onResult = {});
    /// Pops the top page with `result`. The root is never popped: returns
    /// false and leaves the stack as it is.
    bool pop(const QVariant& result = {});
    /// Pops `page` when it is the top page (and not the root); a page that is
    /// not on top, e.g. because another page was pushed over it meanwhile, is
    /// left alone and false returned.
    bool popPage(QWidget* page, const QVariant& result = {});
    /// Pops every page above the root, top first, each with a null result.
    void popToRoot();
    /// Makes `page` the only page: every page on the stack leaves it (top
    /// first, null results), then `page` becomes the root.
    void replaceRoot(QWidget* page, ResultCallback onResult = {});

    QWidget* top() const;
    QWidget* root() const;
    int depth() const { return int(entries_.size()); }
    /// The pages, root first.
    QList<QWidget*> pages() const;
    /// The page of this stack that holds `widget` (or is it), else null.
    QWidget* pageOf(const QWidget* widget) const;
    /// Position of `page` from the root (0), or -1.
    int indexOf(const QWidget* page) const;

    /// The stack nearest to `widget`: its closest PageStack ancestor, else the
    /// page stack of the window frame that holds it (so content of a bottom
    /// sheet or dialog finds the window's stack). Null when there is none.
    static PageStack* of(const QWidget* widget);
    /// Pops the page that holds `widgetInPage` from its stack, when that page
    /// is on top. For a page's own "done" and "back" buttons.
    static bool popFrom(const QWidget* widgetInPage, const QVariant& result = {});

Q_SIGNALS:
    /// After every change of the pages (push, pop, replacement), before result
    /// callbacks run.
    void changed();
    void topChanged(QWidget* top);
    void depthChanged(int depth);

private:
    struct Entry {
        QPointer<QWidget> page;
        const QObject* key = nullptr; // identity, also while the page is being destroyed
        ResultCallback onResult;
        QMetaObject::Connection destroyedConnection;
    };

    Entry takeTop();
    void finishEntry(Entry& entry, const QVariant& result, bool deletePage);
    void emitChanges(QWidget* oldTop, int oldDepth);
    void pageDestroyed(QObject* page);
    Entry makeEntry(QWidget* page, ResultCallback onResult);

    QStackedLayout* layout_ = nullptr;
    std::vector<Entry> entries_;
};

} // namespace talvorin::ui
