#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace talvorin {

class AppLocalizations;

/// Opens the set-table dialog ("set_table_dialog") that binds the kiosk to
/// a table: the current binding, quick choices "1" to "8" (object names
/// "set_table_chip_<id>"), a free-text field ("set_table_field") and the
/// buttons Cancel and "保存并绑定" ("set_table_save", enabled while the
/// trimmed text is not empty). `onResult` runs once after the dialog closed:
/// the trimmed table id on saving, absent when cancelled or dismissed.
void showSetTableDialog(QWidget* from, const AppLocalizations& l10n,
                        const std::optional<QString>& currentTableId,
                        std::function<void(const std::optional<QString>& tableId)> onResult);

} // namespace talvorin
