#pragma once

#include "screens/admin/store_record_rules.h"

#include <QList>

#include <memory>
#include <QWidget>

class QToolButton;

namespace talvorin {

class AppScope;

namespace admin {
class OverrideCard;
class StoreDataGate;
template <typename Card> class CardColumn;
} // namespace admin

/// The administrator's dated exceptions to the weekly hours: per day its
/// date (date picker), its opening ranges (time pickers; none means closed
/// all day) and a note in five languages.
///
/// Contracts:
/// - Opens in the loading state until the store status has arrived (save
///   disabled until then); while untouched it follows the store's
///   overrides, once edited it keeps its copy.
/// - Adding or removing a day or a range keeps what was typed in every
///   other field. Keys of a day that the page does not show go back
///   unchanged.
/// - Save goes out only while the store has accepted the connection (else
///   a red snack bar and the page stays as typed); then the page closes.
///
/// Element names: "edit_overrides_screen", "overrides_save", "overrides_add",
/// per day i "override_<i>" with "override_date_<i>",
/// "override_delete_<i>", "override_note_<i>_<lang>", "override_add_hours_<i>",
/// and per range j "override_open_<i>_<j>", "override_close_<i>_<j>",
/// "override_remove_hours_<i>_<j>".
class EditOverridesScreen : public QWidget {
    Q_OBJECT
public:
    explicit EditOverridesScreen(AppScope& scope, QWidget* parent = nullptr);
    ~EditOverridesScreen() override;

    admin::StoreDataGate* gate() const { return gate_; }
    /// The days with the fields' texts, as a save would send them.
    QList<admin::OverrideDraft> drafts() const;
    void addDay();
    void removeDay(int index);
    void save();

private:
    void load(const nlohmann::ordered_json& overrides);
    admin::OverrideCard* makeCard(const admin::OverrideDraft& draft);

    AppScope& scope_;
    admin::StoreDataGate* gate_ = nullptr;
    QToolButton* saveAction_ = nullptr;
    QWidget* addButton_ = nullptr;
    std::unique_ptr<admin::CardColumn<admin::OverrideCard>> cards_;
};

} // namespace talvorin
