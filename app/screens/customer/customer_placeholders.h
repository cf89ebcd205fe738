#pragma once

#include "platform/ui/page_stack.h"

#include <QString>

#include <functional>

class QWidget;

namespace talvorin {

// Stand-ins for the screens and dialogs the customer screen opens that are
// built elsewhere and not there yet (the store information, the menu
// export): each
// shows its title and a close button, so every path of the screen can be
// walked.

/// Pushes a page named `objectName` with an app bar titled `title` and a
/// close button onto the page stack of `from`; `onResult` gets a null result
/// when it closes. Without a page stack `onResult` runs at once.
void pushPlaceholderPage(QWidget* from, const QString& objectName, const QString& title,
                         const QString& closeText, ui::PageStack::ResultCallback onResult = {});

/// Opens a dialog named `objectName` titled `title` with one close button
/// ("placeholder_close"); `onClosed` runs once however it closes.
void openPlaceholderDialog(QWidget* from, const QString& objectName, const QString& title,
                           const QString& closeText, std::function<void()> onClosed = {});

} // namespace talvorin
