#pragma once

#include "screens/admin/store_record_rules.h"

#include <QHash>
#include <QWidget>

class QPushButton;
class QStackedWidget;
class QToolButton;

namespace talvorin {

class AppScope;

namespace admin {
class StoreDataGate;
class TextField;
} // namespace admin

/// The administrator's notes under the customer menu and in the exported
/// menus: one global note and one per menu category, each in five
/// languages, chosen by a bar of key chips.
///
/// Contracts:
/// - Opens in the loading state until the store status has arrived (save
///   disabled until then); while untouched it follows the store's notes.
/// - Texts typed for one key stay when another key is chosen; a save sends
///   every key, trimmed, and carries categories and languages it does not
///   show. Without a connection a red snack bar says nothing was sent; a
///   save that went out is confirmed in green and the page stays open.
///
/// Element names: "edit_category_notes_screen", "notes_save" (app bar),
/// "notes_save_button", "notes_chip_<key>", "notes_heading",
/// "note_<key>_<lang>".
class EditCategoryNotesScreen : public QWidget {
    Q_OBJECT
public:
    explicit EditCategoryNotesScreen(AppScope& scope, QWidget* parent = nullptr);

    admin::StoreDataGate* gate() const { return gate_; }
    admin::CategoryNotesDraft draft() const;
    void select(const QString& key);
    QString selectedKey() const { return selected_; }
    bool save();

private:
    void load(const nlohmann::ordered_json& notes);
    void refreshChips();
    QString keyName(const QString& key) const;

    AppScope& scope_;
    admin::StoreDataGate* gate_ = nullptr;
    QToolButton* saveAction_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QHash<QString, QPushButton*> chips_;
    QStackedWidget* pages_ = nullptr;
    QHash<QString, QWidget*> pageOf_;
    QHash<QString, QHash<QString, admin::TextField*>> fields_;
    admin::CategoryNotesDraft loaded_;
    QString selected_ = QStringLiteral("global");
};

} // namespace talvorin
