#include "platform/ui/main_window_frame.h"

#include "platform/ui/modal_overlay.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/snack_bar_host.h"

#include <QVBoxLayout>

namespace talvorin::ui {

MainWindowFrame::MainWindowFrame(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pageStack_ = new PageStack(this);
    pageStack_->setObjectName(QStringLiteral("page_stack"));
    layout->addWidget(pageStack_);
    // Not in the layout: the host places itself over the bottom edge.
    snackBars_ = new SnackBarHost(this);
}

MainWindowFrame::~MainWindowFrame() {
    ModalOverlay::dismissAll(this);
}

MainWindowFrame* MainWindowFrame::fill(QWidget* window) {
    if (!window)
        return nullptr;
    auto* frame = new MainWindowFrame(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
    return frame;
}

MainWindowFrame* MainWindowFrame::of(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<MainWindowFrame*>(w))
            return frame;
    }
    return nullptr;
}

} // namespace talvorin::ui
