#pragma once

#include "screens/admin/store_record_rules.h"

#include <QList>

#include <memory>
#include <QWidget>

class QAbstractButton;
class QToolButton;

namespace talvorin {

class AppScope;
class CoalescedCall;

namespace admin {
class DiscountCard;
class StoreDataGate;
template <typename Card> class CardColumn;
} // namespace admin

/// The administrator's store-wide discount rules: per rule its label in five
/// languages, the category it applies to, a percentage or a yen amount, its
/// dates and an optional promo code.
///
/// Contracts:
/// - Opens in the loading state until the store status has arrived (save
///   disabled until then); while untouched it follows the store's rules.
/// - Adding or removing a rule keeps every other card as typed; keys of a
///   rule that the page does not show go back unchanged.
/// - An amount that is not a number of 0 or more is marked on its field and
///   nothing is sent. Without a connection a red snack bar says nothing was
///   sent. A save that went out is confirmed and the page stays open.
/// - The category choices follow the live menu.
///
/// Element names: "edit_global_discounts_screen", "discounts_save",
/// "discounts_add"; per rule i "discount_<i>" with "discount_delete_<i>",
/// "discount_label_<i>_<lang>", "discount_category_<i>",
/// "discount_value_<i>", "discount_mode_<i>", "discount_start_<i>",
/// "discount_end_<i>", "discount_promo_<i>", "discount_promo_caption_<i>".
class EditGlobalDiscountsScreen : public QWidget {
    Q_OBJECT
public:
    explicit EditGlobalDiscountsScreen(AppScope& scope, QWidget* parent = nullptr);
    ~EditGlobalDiscountsScreen() override;

    admin::StoreDataGate* gate() const { return gate_; }
    void refreshNow();
    void addRule();
    void removeRule(int index);
    /// Sends the rules when every amount reads; false when nothing was sent.
    bool save();

private:
    void load(const nlohmann::ordered_json& discounts);
    admin::DiscountCard* makeCard(const admin::GlobalDiscountDraft& draft);

    AppScope& scope_;
    CoalescedCall* refresh_ = nullptr;
    admin::StoreDataGate* gate_ = nullptr;
    QToolButton* saveAction_ = nullptr;
    QAbstractButton* addButton_ = nullptr;
    std::unique_ptr<admin::CardColumn<admin::DiscountCard>> cards_;
};

} // namespace talvorin
