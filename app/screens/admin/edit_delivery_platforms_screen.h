#pragma once

#include "models/menu_item.h"
#include "screens/admin/delivery_platform_rules.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace talvorin {

class AppScope;
class CoalescedCall;

namespace ui {
class ProgressRing;
} // namespace ui

namespace admin {
class PlatformCard;
class PlatformItemRow;
} // namespace admin

/// The administrator's page for selling the menu on the two delivery
/// platforms: each platform's settings (name, export directory,
/// multipliers) with a settings dialog, every dish with its dine-in and
/// platform prices and its listings, changed one by one or for the filtered
/// dishes at once, and the store's menu export with its answer.
///
/// Contracts:
/// - The page follows the live menu and store status (one refresh per
///   event-loop turn after changes) and changes nothing locally: a listing
///   or a setting shows once the store sends it back.
/// - Changes go out only while the store has accepted the connection;
///   otherwise a red snack bar says nothing was sent (the settings dialog
///   stays open with what was typed).
/// - One export at a time: both export buttons are disabled and spin until
///   the answer (or its time-out) arrives; an answer after the page is gone
///   shows nothing.
/// - Rows are keyed by dish id and reused across refreshes.
///
/// Element names: "edit_delivery_platforms_screen", "platform_export_action"
/// (app bar), "platform_export_button", "platform_card_<key>",
/// "platform_settings_<key>", "platform_item_count", "platform_search",
/// "platform_category", "platform_batch_<key>_list" / "_unlist",
/// "platform_row_<id>", "platform_tile_<id>_<key>",
/// "platform_check_<id>_<key>", "platform_empty"; the settings dialog
/// "platform_settings_dialog" with "platform_settings_name", "_dir",
/// "_delivery", "_pickup", "platform_settings_save", "_cancel"; the result
/// dialog "export_result_dialog" with "export_result_message",
/// "export_result_output", "export_result_ok".
class EditDeliveryPlatformsScreen : public QWidget {
    Q_OBJECT
public:
    explicit EditDeliveryPlatformsScreen(AppScope& scope, QWidget* parent = nullptr);

    /// Brings the page up to date at once (tests; the page refreshes itself).
    void refreshNow();

    bool isExporting() const { return exporting_; }
    /// The dishes the last refresh listed, in menu order.
    const QList<MenuItem>& filteredItems() const { return filtered_; }
    admin::PlatformItemRow* row(const QString& itemId) const { return rows_.value(itemId); }

    /// Lists (or unlists) every filtered dish on `key`, as the batch
    /// buttons do.
    void batchToggle(const QString& key, bool listed);
    /// Runs the menu export, as the export buttons do.
    void triggerExport();

private:
    void buildPage();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildSearchRow(QWidget* parent);
    QWidget* buildBatchRow(QWidget* parent);
    void requestRefresh();
    void changeListing(const QString& itemId, const QString& key, bool listed);
    void openSettings(const admin::DeliveryPlatform& platform);
    void setExporting(bool exporting);
    void showExportResult(const nlohmann::ordered_json& answer);

    AppScope& scope_;
    CoalescedCall* refresh_ = nullptr;
    QString search_;
    QString category_ = QStringLiteral("All");
    bool exporting_ = false;
    QList<MenuItem> filtered_;
    QList<admin::PlatformSettings> settings_;

    QToolButton* exportAction_ = nullptr;
    ui::ProgressRing* exportActionRing_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    ui::ProgressRing* exportButtonRing_ = nullptr;
    QList<admin::PlatformCard*> cards_;
    QLabel* itemCount_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QComboBox* categoryMenu_ = nullptr;
    QVBoxLayout* rowList_ = nullptr;
    QLabel* empty_ = nullptr;
    QHash<QString, admin::PlatformItemRow*> rows_;
};

} // namespace talvorin
