#pragma once

#include "models/menu_item.h"
#include "platform/date_time.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

namespace talvorin {
class AppLocalizations;
}

namespace talvorin::admin {

// The store status records that the administrator's editors change, read
// into drafts that the editors hold and written back as the store takes
// them. Every draft keeps the record as it was read: keys an editor does
// not show go back unchanged after the ones it writes, so a save never
// drops what another version of the terminal or the store put there.

using Json = nlohmann::ordered_json;

/// A stored value as an editor shows it: null as the empty text, anything
/// else as the delivery-platform page shows a value (a text as itself, a
/// whole number as its digits, a real as decimalText).
QString recordText(const Json& value);

/// Language code to text, for the five menu languages and any other the
/// store sent.
using LanguageTexts = QMap<QString, QString>;

/// The texts of a language map; a value that is not a map reads as empty.
LanguageTexts readLanguageTexts(const Json& map);

/// `texts` as a map with `order`'s languages first (each present, the empty
/// text where none), then the other languages of `stored` as they were.
Json writeLanguageTexts(const LanguageTexts& texts, const QStringList& order, const Json& stored);

/// Text with Unicode white space (the ideographic space included) removed
/// from both ends.
QString trimmedText(const QString& text);

/// The catalogue's name of a menu category key ("Desserts" is "Dim Sum" in
/// English); a key outside the seven gives `others` when `otherAsOthers`,
/// else the key itself.
QString menuCategoryName(const QString& key, const AppLocalizations& l10n, bool otherAsOthers);

// ---- buffet ---------------------------------------------------------------------

/// The buffet's texts and item choice as the editor holds them.
struct BuffetDraft {
    bool enabled = true;
    LanguageTexts title;
    LanguageTexts subtitle;
    LanguageTexts rules;
    /// Chosen item ids as texts, in the order chosen (a number the store sent
    /// reads as its digits).
    QStringList itemIds;
    Json stored = Json::object();
};

/// "ja", "zh-Hant", "zh", "en", "ko": the order of the editor's cards and of
/// the written maps.
const QStringList& buffetLanguages();

/// The store's "buffet" object; anything else reads as the defaults
/// (switched on, no texts, nothing chosen).
BuffetDraft readBuffet(const Json& buffet);

/// {"enabled", "title", "subtitle", "rules", "itemIds"} and then the other
/// keys that were read. Texts are trimmed; ids are sorted by the models' id
/// order (whole numbers by value first, 2 before 10, then the others).
Json writeBuffet(const BuffetDraft& draft);

/// The dishes whose id or any name holds `query` (trimmed, without regard
/// to case), in menu order; an empty query lets every dish pass.
QList<MenuItem> filterBuffetMenu(const QList<MenuItem>& menu, const QString& query);

/// Every dish of the menu is chosen (ids chosen that are not on the menu
/// do not count either way). An empty menu is never all chosen.
bool allMenuItemsChosen(const QStringList& chosen, const QList<MenuItem>& menu);

/// The choice after the select-all toggle: nothing when every dish of the
/// menu is chosen, else the choice with every menu dish added (in menu
/// order after the ids already chosen).
QStringList toggledBuffetChoice(const QStringList& chosen, const QList<MenuItem>& menu);

// ---- opening-hour overrides -----------------------------------------------------

/// One dated exception to the weekly hours.
struct OverrideDraft {
    QString date; ///< "YYYY-MM-DD"
    QList<QPair<QString, QString>> hours; ///< open, close as "HH:mm"; none: closed all day
    LanguageTexts note;
    Json stored = Json::object();
};

/// "en", "zh", "ja", "ko", "zh-Hant": the written order of a day's note.
const QStringList& overrideNoteLanguages();

/// The store's "allOverrides"; elements that are not objects are left out.
QList<OverrideDraft> readOverrides(const Json& list);

/// A new day: `today` (device-local), closed, with empty notes.
OverrideDraft newOverride(const QDate& today);

/// {"date", "hours" (each {"open", "close"}), "note"} per day, then the other
/// keys of the day as read; notes as typed.
Json writeOverrides(const QList<OverrideDraft>& days);

/// The range a tap on "add" appends.
QPair<QString, QString> defaultOverrideRange();

/// A time text read for the time picker: "H:mm" or "HH:mm" of a real time
/// of day; anything else gives 17:30.
QTime pickerTimeOf(const QString& text);

/// "HH:mm", both two digits.
QString timeText(const QTime& time);

/// The date picker's start for a stored date: the date when it reads as
/// "YYYY-MM-DD", else `today`, kept within [first, last].
QDate pickerDateOf(const QString& text, const QDate& today, const QDate& first, const QDate& last);

/// "YYYY-MM-DD".
QString dateText(const QDate& date);


/// "en", "ja", "ko", "zh", "zh-Hant": the order of the discounts' labels and
/// the notifications' messages.
const QStringList& recordLanguages();

// ---- store-wide discounts -------------------------------------------------------

/// One discount rule as the editor holds it.
struct GlobalDiscountDraft {
    LanguageTexts labels;
    /// "All", a menu category, or null when the rule has none.
    Json category = "All";
    bool percent = true; ///< "discountPercent", else "discountValue" (yen)
    QString value;       ///< the amount as shown and typed
    QString startDate;
    QString endDate;
    QString promoCode;
    Json stored = Json::object();
};

/// The store's "globalDiscounts"; elements that are not objects are left out.
QList<GlobalDiscountDraft> readDiscounts(const Json& list);

/// A new rule: "New Holiday Sale", every category, 10 %, from today for seven
/// days (device-local dates), no promo code.
GlobalDiscountDraft newDiscount(const DateTime& now);

/// The amount typed, when it is a finite number of 0 or more.
std::optional<double> discountAmountOf(const QString& text);

/// One rule with `amount` as its value: "labels", "label", "category",
/// "startDate", "endDate", "promoCode" (only when the trimmed code is not
/// empty), "discountPercent" or "discountValue", then the other keys read.
Json writeDiscount(const GlobalDiscountDraft& draft, double amount);

/// The caption under the promo code field.
QString promoCaption(const QString& promoCode);

/// "All", then each distinct category of the menu in the order it first
/// appears.
QStringList discountCategories(const QList<MenuItem>& menu);

// ---- customer notifications -----------------------------------------------------

/// One timed notification as the editor holds it.
struct NotificationDraft {
    Json id; ///< as stored (a text), or the one given when it was read or made
    LanguageTexts message;
    QString startTime;
    QString endTime;
    Json stored = Json::object();
};

/// The store's "notifications"; a notification without an id gets one of
/// `newId` here, once, so every later save sends that same id.
QList<NotificationDraft> readNotifications(const Json& list,
                                           const std::function<QString()>& newId);

/// A new notification "New Notification" shown from now for 365 days.
NotificationDraft newNotification(const DateTime& now, const QString& id);

/// The ISO-8601 text of a device-local moment without a zone:
/// "2025-06-10T12:00:00.000", microseconds added when they are not zero.
QString localIsoText(const DateTime& local);

/// {"id", "message", "startTime", "endTime"} per notification, then the other
/// keys read; texts as typed.
Json writeNotifications(const QList<NotificationDraft>& notifications);

// ---- category notes -------------------------------------------------------------

/// "global" and the seven menu categories, in the editor's order.
const QStringList& noteKeys();
/// "zh", "zh-Hant", "en", "ja", "ko".
const QStringList& noteLanguages();

struct CategoryNotesDraft {
    /// Note key to its texts (every key of noteKeys present).
    QMap<QString, LanguageTexts> notes;
    Json stored = Json::object();
};

/// The store's "categoryNotes"; anything that is not an object reads as
/// empty notes.
CategoryNotesDraft readCategoryNotes(const Json& record);

/// {"global", "categories" with the seven keys in order}: each language map
/// holds the trimmed texts that are not empty; categories, languages and
/// keys the editor does not show go back as read.
Json writeCategoryNotes(const CategoryNotesDraft& draft);

/// Some language of `texts` holds more than white space.
bool hasNoteText(const LanguageTexts& texts);

} // namespace talvorin::admin
