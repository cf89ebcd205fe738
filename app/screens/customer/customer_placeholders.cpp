/*
 * Builds a minimal page and a minimal dialog on the ui layer's page stack and dialog services,
 * each with a title and one close button. Both report back through a callback that the caller may
 * leave empty, so it is tested before it is called.
 */
#include "screens/customer/customer_placeholders.h"

#include "platform/ui/app_bar.h"
#include "platform/ui/dialog.h"
#include "platform/ui/style_roles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvorin {

void pushPlaceholderPage(QWidget* from, const QString& objectName, const QString& title,
                         const QString& closeText, ui::PageStack::ResultCallback onResult) {
    ui::PageStack* stack = ui::PageStack::of(from);
    if (!stack) {
        // Nothing can be pushed without a stack, so the caller gets its null result here and does
        // not wait for a page that never opens.
        if (onResult)
            onResult(QVariant());
        return;
    }
    auto* page = new QWidget;
    page->setObjectName(objectName);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ui::AppBar(title, page));
    column->addStretch(1);
    auto* close = ui::StyleRoles::makeButton(closeText, ui::ButtonVariant::Filled,
                                             ui::ButtonTone::Primary, page);
    close->setObjectName(QStringLiteral("placeholder_close"));
    column->addWidget(close, 0, Qt::AlignCenter);
    column->addStretch(1);
    // The page is also the connection's context object, so the connection ends with the page the
    // lambda captures.
    QObject::connect(close, &QPushButton::clicked, page, [page] { ui::PageStack::popFrom(page); });
    stack->push(page, std::move(onResult));
}

void openPlaceholderDialog(QWidget* from, const QString& objectName, const QString& title,
                           const QString& closeText, std::function<void()> onClosed) {
    ui::DialogOptions options;
    options.objectName = objectName;
    options.maxWidth = 420;
    ui::Dialog::open(
        from, title, nullptr,
        {ui::DialogAction(closeText, true, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                          QStringLiteral("placeholder_close"))},
        [onClosed](const QVariant&) {
            // Calling an empty std::function throws std::bad_function_call.
            if (onClosed)
                onClosed();
        },
        options);
}

} // namespace talvorin
