/*
 * Keeps an ordered list of pages, root first, next to a stacked layout that shows the last one.
 * Every change follows the same order: record the old top and depth, update the list and layout,
 * emit the signals, then run the callbacks of the pages that left. Listeners and callbacks
 * therefore see the finished new state, and a callback may change the stack again. Each entry also
 * watches for its page being deleted from elsewhere, which takes the page off the stack with a
 * null result.
 */
#include "platform/ui/page_stack.h"

#include "platform/ui/main_window_frame.h"

#include <QLoggingCategory>
#include <QStackedLayout>

#include <algorithm>

namespace talvorin::ui {

namespace {
Q_LOGGING_CATEGORY(lcPages, "talvorin.ui.pages")
}

PageStack::PageStack(QWidget* parent)
    : QWidget(parent) {
    // A QWidget subclass needs this attribute for a style sheet background to be painted.
    setAttribute(Qt::WA_StyledBackground);
    layout_ = new QStackedLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
}

PageStack::~PageStack() {
    // The pages are deleted with this widget; their destroyed() must not
    // reach a half-destroyed stack, and their callbacks are dropped.
    for (Entry& entry : entries_)
        disconnect(entry.destroyedConnection);
    entries_.clear();
}

bool PageStack::push(QWidget* page, ResultCallback onResult) {
    if (!page) {
        qCWarning(lcPages) << "PageStack: refusing to push a null page";
        return false;
    }
    if (indexOf(page) >= 0) {
        qCWarning(lcPages) << "PageStack: refusing to push a page that is already on the stack";
        return false;
    }
    QWidget* oldTop = top();
    const int oldDepth = depth();
    entries_.push_back(makeEntry(page, std::move(onResult)));
    // Makes the page a child of the stack, which gives the stack ownership and is what pageOf()
    // relies on.
    layout_->addWidget(page);
    layout_->setCurrentWidget(page);
    emitChanges(oldTop, oldDepth);
    return true;
}

bool PageStack::pop(const QVariant& result) {
    // Refuses an empty stack as well as one holding only the root.
    if (depth() <= 1) {
        qCWarning(lcPages) << "PageStack: refusing to pop the root page";
        return false;
    }
    QWidget* oldTop = top();
    const int oldDepth = depth();
    Entry entry = takeTop();
    emitChanges(oldTop, oldDepth);
    // Comes last because the callback may push another page; emitting afterwards would compare
    // against the wrong top and depth.
    finishEntry(entry, result, true);
    return true;
}

bool PageStack::popPage(QWidget* page, const QVariant& result) {
    if (!page || page != top())
        return false;
    return pop(result);
}

// Each round is a full pop() with its own signals and callback. Pages pushed by those callbacks
// are popped too, as the depth is read again every time.
void PageStack::popToRoot() {
    while (depth() > 1)
        pop(QVariant());
}

void PageStack::replaceRoot(QWidget* page, ResultCallback onResult) {
    if (!page || indexOf(page) >= 0) {
        qCWarning(lcPages) << "PageStack: refusing to replace the root with a null or stacked page";
        return;
    }
    QWidget* oldTop = top();
    const int oldDepth = depth();
    // Collects the old entries top first: a stack of R, A, B gives B, A, R, and the callbacks run
    // in that order. They wait until the new root is in place, so listeners get one round of
    // signals, with the depth going from 3 to 1.
    std::vector<Entry> removed;
    while (!entries_.empty())
        removed.push_back(takeTop());
    entries_.push_back(makeEntry(page, std::move(onResult)));
    layout_->addWidget(page);
    layout_->setCurrentWidget(page);
    emitChanges(oldTop, oldDepth);
    for (Entry& old : removed)
        finishEntry(old, QVariant(), true);
}

PageStack::Entry PageStack::makeEntry(QWidget* page, ResultCallback onResult) {
    Entry entry;
    entry.page = page;
    // The QPointer is already cleared when destroyed() is emitted, so this plain address is kept
    // to recognise the page then.
    entry.key = page;
    entry.onResult = std::move(onResult);
    entry.destroyedConnection =
        connect(page, &QObject::destroyed, this, [this](QObject* o) { pageDestroyed(o); });
    return entry;
}

// Needs a non-empty stack; the callers check this. Neither signals nor callbacks run here, which
// lets replaceRoot() call it repeatedly.
PageStack::Entry PageStack::takeTop() {
    Entry entry = std::move(entries_.back());
    entries_.pop_back();
    disconnect(entry.destroyedConnection);
    if (entry.page) {
        layout_->removeWidget(entry.page);
        // Leaving the layout does not change the parent, so the page would remain a visible child
        // of the stack until it is deleted.
        entry.page->hide();
    }
    if (QWidget* next = top())
        layout_->setCurrentWidget(next);
    return entry;
}

// The callback is moved out before it is called, so the entry cannot run it twice. The local
// QPointer notices if the callback deletes the page, and deleteLater() is then skipped.
void PageStack::finishEntry(Entry& entry, const QVariant& result, bool deletePage) {
    QPointer<QWidget> page = entry.page;
    auto callback = std::move(entry.onResult);
    entry.onResult = nullptr;
    if (callback)
        callback(result);
    if (deletePage && page)
        page->deleteLater();
}

// changed() is emitted every time, the other two only on a real difference. Replacing a lone root
// leaves the depth at 1, so depthChanged() stays silent while topChanged() fires.
void PageStack::emitChanges(QWidget* oldTop, int oldDepth) {
    QWidget* newTop = top();
    Q_EMIT changed();
    if (newTop != oldTop)
        Q_EMIT topChanged(newTop);
    if (depth() != oldDepth)
        Q_EMIT depthChanged(depth());
}

void PageStack::pageDestroyed(QObject* object) {
    // Someone deleted a page that was still on the stack.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [object](const Entry& e) { return e.key == object; });
    if (it == entries_.end())
        return;
    // Losing a page below the top leaves the top as it was, so only changed() and depthChanged()
    // follow.
    const bool wasTop = std::next(it) == entries_.end();
    // Only compared, never used: the page is being destroyed.
    QWidget* oldTop = wasTop ? static_cast<QWidget*>(object) : top();
    const int oldDepth = depth();
    Entry entry = std::move(*it);
    entries_.erase(it);
    if (QWidget* next = top())
        layout_->setCurrentWidget(next);
    emitChanges(oldTop, oldDepth);
    // Passes false because the page is already being destroyed and must not be scheduled for
    // deletion again.
    finishEntry(entry, QVariant(), false);
}

QWidget* PageStack::top() const {
    return entries_.empty() ? nullptr : entries_.back().page.data();
}

QWidget* PageStack::root() const {
    return entries_.empty() ? nullptr : entries_.front().page.data();
}

QList<QWidget*> PageStack::pages() const {
    QList<QWidget*> result;
    for (const Entry& entry : entries_)
        result.append(entry.page.data());
    return result;
}

int PageStack::indexOf(const QWidget* page) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].page.data() == page)
            return int(i);
    }
    return -1;
}

QWidget* PageStack::pageOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Being a direct child is not enough: a popped page keeps its parent until it is deleted,
        // so the list is checked as well.
        if (w->parentWidget() == this && indexOf(w) >= 0)
            return const_cast<QWidget*>(w);
        if (w == this || w->isWindow())
            break;
    }
    return nullptr;
}

// Climbs through the parents, and the nearest stack or window frame decides. Content placed on the
// frame outside any stack gets the frame's own stack.
PageStack* PageStack::of(const QWidget* widget) {
    // A page asks from inside itself, so the stack itself does not count.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<PageStack*>(w))
            return stack;
        if (auto* frame = qobject_cast<MainWindowFrame*>(w))
            return frame->pageStack();
    }
    return nullptr;
}

bool PageStack::popFrom(const QWidget* widgetInPage, const QVariant& result) {
    PageStack* stack = of(widgetInPage);
    if (!stack)
        return false;
    // If no listed page holds the widget, pageOf() gives null and popPage() returns false, so a
    // late call from a page already popped does nothing.
    return stack->popPage(stack->pageOf(widgetInPage), result);
}

} // namespace talvorin::ui
