#pragma once

#include "models/item_discount.h"
#include "models/menu_item.h"
#include "models/serving_time_slot.h"
#include "models/text_map.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"
#include "screens/admin/admin_numbers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace talvorin::admin {

// The menu item editor as values: its working state, how it starts from the
// dish it was given, the rules of its fields and list sections, and the
// item a save sends. Pure functions; "now" is passed in. The editor screen
// keeps one EditMenuState and applies these rules to it.

/// The five menu languages in the order the editor shows and writes them.
const QStringList& menuLanguages();

/// A discount rule being edited: the rule and the text of its value field.
struct DiscountDraft {
    ItemDiscount rule;
    QString valueText;
    bool operator==(const DiscountDraft&) const = default;
};

/// A choice being edited: its id, names and the text of its price field.
struct ChoiceDraft {
    QString id;
    LanguageMap names;
    QString priceText;
    bool operator==(const ChoiceDraft&) const = default;
};

/// An option group being edited.
struct OptionDraft {
    QString id;
    LanguageMap names;
    QList<ChoiceDraft> choices;
    bool operator==(const OptionDraft&) const = default;
};

/// Everything the editor edits. It never points into the dish it came from:
/// the lists are copies.
struct EditMenuState {
    /// The dish being edited as it was given; absent for a new dish. Fields
    /// the editor does not show are taken from here on save.
    std::optional<MenuItem> original;
    QString idText;
    LanguageMap names;        // the five languages, in order
    LanguageMap descriptions; // the same
    LanguageMap practice;     // the same
    QString priceText;
    QList<int> availableWeekdays; // in the order they were selected
    QList<DiscountDraft> discounts;
    QList<ServingTimeSlot> servingTimeSlots;
    QList<OptionDraft> options;
    std::optional<DateTime> preReleaseDate;
    std::optional<DateTime> newUntil;
    std::optional<bool> soldOutIndefinite;
    std::optional<DateTime> soldOutUntil;
    bool canTakeaway = true;
    QStringList deliveryPlatforms;

    bool isNew() const { return !original.has_value(); }
    bool operator==(const EditMenuState&) const = default;
};

/// The state of the editor opened on `item` (absent: a new dish) at `now`.
/// A new dish: empty id, "noname" in English, price "1000", takeaway on,
/// new badge until 30 days from now, everything else empty. An existing one:
/// its values, the price as decimalText ("1200.0"), "noname" where it has no
/// English name, takeaway on unless it says otherwise.
EditMenuState initialEditState(const std::optional<MenuItem>& item, const DateTime& now);

// ---- dates --------------------------------------------------------------------

/// The days the date pickers offer: from 365 days before `now` to 730 days
/// after it.
struct DayRange {
    QDate first;
    QDate last;
};
DayRange pickerDays(const DateTime& now);
/// A picked pre-release day: that day at 00:00 local time.
DateTime preReleaseFromPicked(const QDate& day);
/// A picked end of the new badge: that day at 23:59:59 local time.
DateTime newUntilFromPicked(const QDate& day);
/// A picked end of a sold-out: that day at that hour and minute, seconds 0.
DateTime soldOutUntilFromPicked(const QDate& day, const QTime& time);
/// The local calendar day of a stored time.
QDate localDay(const DateTime& at);
/// "MM-dd" of a stored day (no year); absent: empty.
QString dayText(const std::optional<DateTime>& at);
/// "MM-dd HH:mm" of a stored time; absent: empty.
QString dayTimeText(const std::optional<DateTime>& at);
/// Ticking "sold out indefinitely" also clears the end of a timed sold-out;
/// clearing it leaves that end as it is.
void setSoldOutIndefinite(EditMenuState& state, bool value);

// ---- listings -------------------------------------------------------------------

/// The delivery-platform listing rule: listing appends the key when the
/// list lacks it, unlisting removes its first occurrence; other keys keep
/// their order.
QStringList withListing(const QStringList& platforms, const QString& key, bool listed);

// ---- discount rules -----------------------------------------------------------

/// The rule the add button appends: weekly, Monday, value 0.
DiscountDraft newDiscount();
/// The type chosen in the drop-down (also the one already shown): "weekly"
/// sets Monday and drops the dates, "date" sets both dates to `today`
/// ("yyyy-MM-dd") and drops the day, any other type drops both; the value
/// stays.
DiscountDraft withDiscountType(const DiscountDraft& draft, const QString& type, const QDate& today);
DiscountDraft withDiscountDay(const DiscountDraft& draft, const QString& dayOfWeek);
/// The from or to text as typed; the day is dropped.
DiscountDraft withDiscountFrom(const DiscountDraft& draft, const QString& text);
DiscountDraft withDiscountTo(const DiscountDraft& draft, const QString& text);
/// The value a value text stands for: a number as typed, 0 for an empty or
/// unreadable text; absent for a refused one (not finite, or negative).
std::optional<double> discountValue(const QString& valueText);
/// The day keys of the weekly drop-down, "monday" to "sunday".
const QStringList& weekdayKeys();

// ---- weekdays -----------------------------------------------------------------

/// Selecting appends the day when it is missing; deselecting removes it.
QList<int> withWeekday(const QList<int>& days, int day, bool selected);

// ---- serving-time slots ---------------------------------------------------------

/// The slot the add button appends: 00:00 to 23:59.
ServingTimeSlot newServingSlot();
/// The time a slot text opens the picker on: two whole numbers joined by
/// ":" (an hour past 23 or a minute past 59 is brought into range); absent
/// for any other text, which opens no picker.
std::optional<QTime> slotTime(const QString& text);
/// "HH:mm", zero-padded.
QString slotText(const QTime& time);

// ---- option groups and choices --------------------------------------------------

/// The group the add button appends: "opt_" and the number of groups
/// before it (counting on while that id is taken), five empty names.
OptionDraft newOptionGroup(const QList<OptionDraft>& groups);
/// The choice the add button appends to `group`: "c_" and the number of its
/// choices before it (counting on while taken), five empty names, no price.
ChoiceDraft newChoice(const OptionDraft& group);
/// The price adjustment a price text stands for: a number as typed (below
/// zero too), absent for an empty or unreadable text; `refused` is set for
/// a number that is not finite.
std::optional<double> choicePrice(const QString& priceText, bool* refused = nullptr);

// ---- the id ---------------------------------------------------------------------

inline constexpr int kMaxIdLength = 32;

/// The section title of the recipe texts by UI language ("zh" in both
/// scripts, "ja", "ko", else English).
QString recipeTitle(const AppLocale& locale);

// ---- saving -----------------------------------------------------------------------

/// A field that keeps the save from going out, and why.
struct FieldProblem {
    enum class Field { Id, Price, DiscountValue, ChoicePrice };
    enum class Kind {
        Required,     ///< empty
        IdCharacters, ///< other than letters, digits, "-" and "_"
        IdTooLong,    ///< more than kMaxIdLength characters
        IdTaken,      ///< a dish of the menu has this id
        NotAnAmount,  ///< not finite, or below zero where refused
    };
    Field field = Field::Id;
    Kind kind = Kind::Required;
    int index = -1;  ///< the rule or group, for list fields
    int choice = -1; ///< the choice within its group
    bool operator==(const FieldProblem&) const = default;
};

/// The outcome of building the item a save sends.
struct BuiltItem {
    /// The item to send; absent when a problem or failure stops the save.
    std::optional<MenuItem> item;
    /// Fields to mark; the save stops before anything is sent.
    QList<FieldProblem> problems;
    /// A price that is not a number: the price text as typed, for the error
    /// dialog (fields are checked first).
    std::optional<QString> unreadablePrice;
};

/// The item a save sends, from the working state and the ids of the live
/// menu (a new dish may not take one of them).
///
/// - id: the id text trimmed (a new dish), else the dish's own id;
/// - names, descriptions and practice: the five languages in order, as
///   typed, then any other language the dish carried;
/// - imageUrl, category, discountPrice, createdAt and updatedAt: the
///   dish's own (a new dish: no picture, category "Others", none of the
///   rest), since the editor does not show them;
/// - price: the price text; dates, sold-out state, takeaway and listings
///   from the state; each list that is empty is sent as none.
BuiltItem buildMenuItem(const EditMenuState& state, const QStringList& menuIds);

} // namespace talvorin::admin
