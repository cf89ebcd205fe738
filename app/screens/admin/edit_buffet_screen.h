#pragma once

#include "screens/admin/store_record_rules.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace talvorin {

class AppScope;
class CoalescedCall;

namespace ui {
class SwitchButton;
} // namespace ui

namespace admin {
class StoreDataGate;
class TextField;
} // namespace admin

/// The administrator's buffet settings: which dishes the buffet includes
/// (a searchable checklist of the live menu with a select-all toggle), the
/// buffet switch, and a title, subtitle and rules text in five languages.
///
/// Contracts:
/// - Opens in the loading state until the store status has arrived (the
///   save stays disabled until then); while untouched it follows the
///   store's buffet, once edited it keeps what was typed.
/// - The checklist follows the live menu (one refresh per event-loop turn);
///   rows are kept by dish id; the choice is never changed by the menu or
///   the search. Chosen ids no longer on the menu stay chosen.
/// - Save goes out only while the store has accepted the connection (else a
///   red snack bar, the page stays as typed); then a green snack bar and
///   the page closes.
///
/// Element names: "edit_buffet_screen", "buffet_save", "buffet_tabs",
/// "buffet_search", "buffet_toggle_all", "buffet_row_<id>",
/// "buffet_check_<id>", "buffet_empty", "buffet_enabled",
/// "buffet_title_<lang>", "buffet_subtitle_<lang>", "buffet_rules_<lang>".
class EditBuffetScreen : public QWidget {
    Q_OBJECT
public:
    explicit EditBuffetScreen(AppScope& scope, QWidget* parent = nullptr);

    void refreshNow();
    admin::StoreDataGate* gate() const { return gate_; }
    /// The draft with the fields' texts, as a save would send it.
    admin::BuffetDraft draft() const;
    void save();

private:
    QWidget* buildItemsTab();
    QWidget* buildRulesTab();
    void load(const nlohmann::ordered_json& buffet);
    void setChosen(const QString& id, bool chosen);
    void edited();
    QString categoryName(const QString& category) const;

    AppScope& scope_;
    CoalescedCall* refresh_ = nullptr;
    admin::StoreDataGate* gate_ = nullptr;
    QToolButton* saveAction_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* toggleAll_ = nullptr;
    QVBoxLayout* rowList_ = nullptr;
    QLabel* empty_ = nullptr;
    QHash<QString, QWidget*> rows_;
    QHash<QString, QCheckBox*> checks_;
    ui::SwitchButton* enabled_ = nullptr;
    QHash<QString, admin::TextField*> titles_;
    QHash<QString, admin::TextField*> subtitles_;
    QHash<QString, admin::TextField*> rules_;
    admin::BuffetDraft loaded_;
    QStringList chosen_;
};

} // namespace talvorin
