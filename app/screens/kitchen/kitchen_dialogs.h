#pragma once

#include "models/menu_item.h"
#include "models/order.h"
#include "screens/kitchen/kitchen_dialog_rules.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace talvorin {

class AppScope;

/// The body of the kitchen ticket preview: the pictures of the tickets
/// exactly as the printer receives them (PrintingService::getReceiptImage,
/// the same capture that prints), each on white in a thin grey frame, and
/// the question "Does the layout look correct?". It holds the tickets and
/// pictures made when it opened and does not follow later changes.
///
/// Element names: "kitchen_preview_image_<index>", "kitchen_preview_question".
class KitchenTicketPreview : public QWidget {
    Q_OBJECT
public:
    KitchenTicketPreview(QList<Order> tickets, QList<QByteArray> images,
                         kitchen::PrintingLanguage language, const QString& question,
                         QWidget* parent = nullptr);

    const QList<Order>& tickets() const { return tickets_; }
    const QList<QByteArray>& images() const { return images_; }
    const kitchen::PrintingLanguage& language() const { return language_; }

private:
    QList<Order> tickets_;
    QList<QByteArray> images_;
    kitchen::PrintingLanguage language_;
};

namespace kitchen {

/// The ticket preview of `order` for `stationRole`, in the UI language:
///
/// 1. a loading dialog that a tap outside does not close
///    ("kitchen_preview_loading");
/// 2. the tickets (ticketsForRole) rendered one after the other, one per
///    event-loop turn;
/// 3. the preview dialog ("kitchen_preview_dialog"; "kitchen_preview_cancel",
///    "kitchen_preview_print"). A tap on Print closes it and prints every
///    ticket on the local printer, else through the printer nodes, else
///    says in red that nothing was printed and runs `onNoPrinter`. Held
///    down, Print closes it and opens the printer selection per ticket.
///
/// A render that fails or comes out empty closes the loading dialog and
/// says so in a red snack bar ("Error generating preview: ..."). Nothing is
/// shown once `station` is gone.
void showTicketPreview(QWidget* station, AppScope& scope, const Order& order,
                       const std::optional<QString>& operatorName, const QString& stationRole,
                       std::function<void()> onNoPrinter);

/// The recipe of `item` in the UI language ("kitchen_recipe_dialog"; its
/// text "kitchen_recipe_text", the button "kitchen_recipe_close"): the
/// label and the dish's name as title, the preparation text as stored.
void showRecipeDialog(QWidget* anyWidget, AppScope& scope, const MenuItem& item);

} // namespace kitchen
} // namespace talvorin
