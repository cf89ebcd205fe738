#pragma once

#include "models/order.h"
#include "services/socket_service.h"

#include <QString>

#include <functional>

class QWidget;

namespace talvorin {

class AppScope;

/// The dialogs that change an order from its card: adding a dish with its
/// options, deleting a line or the whole order, and editing the customer's
/// details with the reservation time on the store's wall clock. Each opens
/// over the window of `context`, returns at once and ends in one command of
/// the connection service. The callbacks run once, 300 ms after the command
/// was given (`onDeleted`, `onAdded`, `onUpdated`), so that their opener can
/// load its list again.
///
/// Element names: the add dialog "add_item_dialog" with rows
/// "add_item_<menu id>"; the line and order confirmations
/// "delete_line_dialog" and "delete_order_dialog" (buttons "dialog_cancel_button",
/// "dialog_ok_button"); the details "edit_info_dialog" with "edit_info_name",
/// "edit_info_phone", "edit_info_seats", "edit_info_slot", "edit_info_clear",
/// "edit_info_date", "edit_info_time", "edit_info_cancel", "edit_info_confirm";
/// the pickers "edit_info_date_picker" and "edit_info_time_picker" (the
/// calendar "edit_info_calendar", the time field "edit_info_time_field",
/// their "picker_ok").
namespace cashier {

/// Every dish of the menu in menu order; a tap closes the list, asks for the
/// options of a dish that has any (the shared options dialog; cancelling
/// adds nothing) and adds the dish with `isTakeaway`.
void showAddItemDialog(QWidget* context, AppScope& scope, const QString& orderId,
                       bool isTakeaway = false, std::function<void()> onAdded = {});

/// Asks before deleting one line; the deletion's outcome goes to `done`
/// (the live board shows a refusal and an unknown outcome; see
/// reportDeletion).
void confirmDeleteItem(QWidget* context, AppScope& scope, const QString& orderId,
                       const QString& lineId,
                       std::function<void(SocketService::DeletionOutcome)> done = {});

/// The snack bar of a deletion that did not plainly succeed: red for a
/// refusal and without a connection (the lines are back), a warning when
/// the store did not answer.
/// Nothing for an accepted deletion.
void reportDeletion(QWidget* context, AppScope& scope, SocketService::DeletionOutcome outcome);

/// Asks before deleting the whole order; a locked order only gets the lock
/// message.
void confirmDeleteOrder(QWidget* context, AppScope& scope, const Order& order,
                        std::function<void()> onDeleted = {});

/// The customer's name, phone, seats and reservation time; a locked order
/// only gets the lock message. The phone is checked before anything is
/// sent (the dialog stays open with its inputs).
void showEditInfoDialog(QWidget* context, AppScope& scope, const Order& order,
                        std::function<void()> onUpdated = {});

} // namespace cashier
} // namespace talvorin
