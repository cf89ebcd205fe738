/*
 * Turns a dish into editable values and back: initialEditState copies a MenuItem into an
 * EditMenuState, small rule functions derive changed lists and drafts from user input, and
 * buildMenuItem checks the state and assembles the item to send. Amounts travel as text in
 * between, so typed input survives until the save reads it as a number. The rule functions return
 * changed copies, except setSoldOutIndefinite, which edits the state in place. The state carries
 * the original dish along, and the save draws on it for whatever the editor does not edit.
 */
#include "screens/admin/edit_menu_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace talvorin::admin {

namespace {

const QString kNoName = QStringLiteral("noname");
const QString kNewDishCategory = QStringLiteral("Others");
constexpr std::int64_t kNewBadgeDays = 30;
constexpr std::int64_t kPickerDaysBack = 365;
constexpr std::int64_t kPickerDaysAhead = 730;

/// The five languages of `map` in order (missing ones empty), `first` for
/// English when the map has no English text.
LanguageMap fiveLanguages(const std::optional<LanguageMap>& map, const QString& englishFallback) {
    // Walks menuLanguages() rather than the map, so the result has one entry per editor language,
    // in editor order, whatever the map held. Other languages are left out here and come back
    // through withOtherLanguages on save.
    LanguageMap out;
    for (const QString& language : menuLanguages()) {
        QString text = map ? map->valueOr(language) : QString();
        // The fallback also replaces an English text that is present but empty. Descriptions and
        // practice pass an empty fallback, so for them this changes nothing.
        if (language == QLatin1String("en") && text.isEmpty())
            text = englishFallback;
        out.insert(language, text);
    }
    return out;
}

/// The typed texts of the five languages, then the other languages the
/// dish carried, so that a language the editor does not show is kept.
LanguageMap withOtherLanguages(const LanguageMap& typed, const std::optional<LanguageMap>& kept) {
    // The typed texts go in first and win: a kept language is added only when the editor does not
    // show it. With "fr" and "ja" in the kept map, "fr" is carried over while the old "ja" is
    // ignored in favour of the typed one.
    LanguageMap out = typed;
    if (kept) {
        for (const auto& [language, text] : *kept) {
            if (!menuLanguages().contains(language))
                out.insert(language, text);
        }
    }
    return out;
}

/// The names map of a new group or choice: the five languages, empty.
LanguageMap emptyNames() {
    LanguageMap names;
    for (const QString& language : menuLanguages())
        names.insert(language, QString());
    return names;
}

// Counterpart of the value_or calls in initialEditState: an absent list is edited as an empty one
// and goes back as absent. A list that was present but empty therefore also returns as absent.
template <typename T> std::optional<QList<T>> noneWhenEmpty(const QList<T>& list) {
    if (list.isEmpty())
        return std::nullopt;
    return list;
}

/// "<prefix><n>" for the first n from `count` on that no id in `taken` has.
QString freshId(const QString& prefix, qsizetype count, const QStringList& taken) {
    // Starting at the count usually hits a free number at once, but removals leave gaps. With
    // "opt_0" and "opt_2" left, the count is 2, "opt_2" is taken, and the result is "opt_3". The
    // loop ends because `taken` is finite.
    for (qsizetype n = count;; ++n) {
        const QString id = prefix + QString::number(n);
        if (!taken.contains(id))
            return id;
    }
}

// Reports one problem per id, the first that applies in this order: empty, too long, wrong
// characters, taken. An overlong id that also contains a space is reported as too long. The caller
// passes the id already trimmed, so blanks alone count as empty.
std::optional<FieldProblem::Kind> idProblem(const QString& id, const QStringList& menuIds) {
    if (id.isEmpty())
        return FieldProblem::Kind::Required;
    if (id.size() > kMaxIdLength)
        return FieldProblem::Kind::IdTooLong;
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!allowed.match(id).hasMatch())
        return FieldProblem::Kind::IdCharacters;
    // The comparison is exact and case-sensitive: "Ramen" is accepted beside "ramen".
    if (menuIds.contains(id))
        return FieldProblem::Kind::IdTaken;
    return std::nullopt;
}

} // namespace

const QStringList& menuLanguages() {
    static const QStringList languages = {QStringLiteral("en"), QStringLiteral("ja"),
                                          QStringLiteral("ko"), QStringLiteral("zh"),
                                          QStringLiteral("zh-Hant")};
    return languages;
}

// The optional lists become plain lists and the numbers become text, so the editor needs no case
// for a missing list. `original` keeps the untouched dish, and its presence is what isNew() tests
// later.
EditMenuState initialEditState(const std::optional<MenuItem>& item, const DateTime& now) {
    EditMenuState state;
    state.original = item;
    if (!item) {
        state.names = fiveLanguages(std::nullopt, kNoName);
        state.descriptions = fiveLanguages(std::nullopt, {});
        state.practice = fiveLanguages(std::nullopt, {});
        state.priceText = QStringLiteral("1000");
        // Counts from the current moment and is not moved to the end of the day, unlike an end
        // picked by hand, which newUntilFromPicked puts at 23:59:59.
        state.newUntil = now.toLocal().add(Duration::days(kNewBadgeDays));
        return state;
    }
    state.idText = item->id;
    state.names = fiveLanguages(item->names, kNoName);
    state.descriptions = fiveLanguages(item->descriptions, {});
    state.practice = fiveLanguages(item->practice, {});
    state.priceText = decimalText(item->price);
    state.availableWeekdays = item->availableWeekdays.value_or(QList<int>());
    // The rule keeps its numeric value next to the text, but the text is what counts:
    // buildMenuItem overwrites the number with what the text reads as.
    for (const ItemDiscount& rule : item->discounts.value_or(QList<ItemDiscount>()))
        state.discounts.append({rule, decimalText(rule.value)});
    state.servingTimeSlots = item->servingTimeSlots.value_or(QList<ServingTimeSlot>());
    for (const MenuOption& group : item->options.value_or(QList<MenuOption>())) {
        OptionDraft draft{group.id, group.names, {}};
        for (const OptionChoice& choice : group.choices) {
            // A choice without an adjustment gets an empty text, not a zero, so that choicePrice
            // turns it back into an absent adjustment on save.
            draft.choices.append(
                {choice.id, choice.names,
                 choice.priceAdjustment ? decimalText(*choice.priceAdjustment) : QString()});
        }
        state.options.append(draft);
    }
    state.preReleaseDate = item->preReleaseDate;
    state.newUntil = item->newUntil;
    state.soldOutIndefinite = item->soldOutIndefinite;
    state.soldOutUntil = item->soldOutUntil;
    state.canTakeaway = item->canTakeaway.value_or(true);
    state.deliveryPlatforms = item->deliveryPlatforms.value_or(QStringList());
    return state;
}

// ---- dates --------------------------------------------------------------------

DayRange pickerDays(const DateTime& now) {
    // Converts to local time before shifting, so both ends are calendar days as the user sees
    // them.
    const DateTime local = now.toLocal();
    return {localDay(local.subtract(Duration::days(kPickerDaysBack))),
            localDay(local.add(Duration::days(kPickerDaysAhead)))};
}

DateTime preReleaseFromPicked(const QDate& day) {
    return DateTime::local(day.year(), day.month(), day.day());
}

DateTime newUntilFromPicked(const QDate& day) {
    // The last second of the day, so that the badge covers the whole picked day.
    return DateTime::local(day.year(), day.month(), day.day(), 23, 59, 59);
}

DateTime soldOutUntilFromPicked(const QDate& day, const QTime& time) {
    return DateTime::local(day.year(), day.month(), day.day(), time.hour(), time.minute());
}

QDate localDay(const DateTime& at) {
    // The conversion decides the day: a time stored as 20:00 UTC falls on the next calendar day at
    // UTC+9, where it is 05:00.
    const DateTime local = at.toLocal();
    return QDate(local.year(), local.month(), local.day());
}

QString dayText(const std::optional<DateTime>& at) {
    if (!at)
        return {};
    const DateTime local = at->toLocal();
    // Pads both numbers to two digits in base 10, so 3 May gives "05-03".
    return QStringLiteral("%1-%2")
        .arg(local.month(), 2, 10, QLatin1Char('0'))
        .arg(local.day(), 2, 10, QLatin1Char('0'));
}

QString dayTimeText(const std::optional<DateTime>& at) {
    if (!at)
        return {};
    const DateTime local = at->toLocal();
    return dayText(at) + QStringLiteral(" %1:%2")
                             .arg(local.hour(), 2, 10, QLatin1Char('0'))
                             .arg(local.minute(), 2, 10, QLatin1Char('0'));
}

void setSoldOutIndefinite(EditMenuState& state, bool value) {
    // Stores an explicit false when unticked rather than going back to absent, so the saved item
    // then carries false.
    state.soldOutIndefinite = value;
    if (value)
        state.soldOutUntil.reset();
}

// ---- listings -------------------------------------------------------------------

QStringList withListing(const QStringList& platforms, const QString& key, bool listed) {
    QStringList out = platforms;
    if (listed) {
        if (!out.contains(key))
            out.append(key);
    } else {
        // Removes one occurrence, so a key listed twice stays listed once after this. withWeekday
        // below removes every occurrence instead.
        out.removeOne(key);
    }
    return out;
}

// ---- discount rules -----------------------------------------------------------

DiscountDraft newDiscount() {
    ItemDiscount rule;
    rule.type = QStringLiteral("weekly");
    rule.dayOfWeek = QStringLiteral("monday");
    rule.value = 0;
    return {rule, decimalText(0)};
}

DiscountDraft withDiscountType(const DiscountDraft& draft, const QString& type,
                               const QDate& today) {
    // The day and both dates are cleared before the new type fills in its own, so nothing of the
    // previous type remains. Choosing "weekly" again on a Wednesday rule therefore puts it back to
    // Monday.
    DiscountDraft out = draft;
    out.rule.type = type;
    out.rule.dayOfWeek.reset();
    out.rule.date.reset();
    out.rule.endDate.reset();
    if (type == QLatin1String("weekly")) {
        out.rule.dayOfWeek = QStringLiteral("monday");
    } else if (type == QLatin1String("date")) {
        // One-day range by default: the start and the end get the same text.
        const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
        out.rule.date = day;
        out.rule.endDate = day;
    }
    return out;
}

DiscountDraft withDiscountDay(const DiscountDraft& draft, const QString& dayOfWeek) {
    DiscountDraft out = draft;
    out.rule.dayOfWeek = dayOfWeek;
    return out;
}

DiscountDraft withDiscountFrom(const DiscountDraft& draft, const QString& text) {
    DiscountDraft out = draft;
    // The text is stored as typed, without a check that it is a date. The rule's type and its
    // other date are left alone.
    out.rule.date = text;
    out.rule.dayOfWeek.reset();
    return out;
}

DiscountDraft withDiscountTo(const DiscountDraft& draft, const QString& text) {
    DiscountDraft out = draft;
    out.rule.endDate = text;
    out.rule.dayOfWeek.reset();
    return out;
}

std::optional<double> discountValue(const QString& valueText) {
    // The zero is what an empty or unreadable text falls back to, so such a rule is saved with
    // value 0 instead of stopping the save.
    return amountOr(valueText, 0);
}

const QStringList& weekdayKeys() {
    static const QStringList keys = {QStringLiteral("monday"),    QStringLiteral("tuesday"),
                                     QStringLiteral("wednesday"), QStringLiteral("thursday"),
                                     QStringLiteral("friday"),    QStringLiteral("saturday"),
                                     QStringLiteral("sunday")};
    return keys;
}

// ---- weekdays -----------------------------------------------------------------

QList<int> withWeekday(const QList<int>& days, int day, bool selected) {
    QList<int> out = days;
    if (selected) {
        if (!out.contains(day))
            out.append(day);
    } else {
        // Removes every occurrence, so a day that was stored twice is gone after one deselection.
        out.removeAll(day);
    }
    return out;
}

// ---- serving-time slots ---------------------------------------------------------

ServingTimeSlot newServingSlot() {
    return {QStringLiteral("00:00"), QStringLiteral("23:59")};
}

std::optional<QTime> slotTime(const QString& text) {
    // Accepts blanks around the numbers and any count of digits, so " 9 : 5 " reads as 09:05. A
    // sign, a missing part or trailing text fails the match.
    static const QRegularExpression form(QStringLiteral(R"(^\s*([0-9]+)\s*:\s*([0-9]+)\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = match.captured(1).toInt(&hourOk);
    const int minute = match.captured(2).toInt(&minuteOk);
    // The pattern sets no length limit, so a run of digits too long for an int matches and is
    // turned away here.
    if (!hourOk || !minuteOk)
        return std::nullopt;
    // The digits-only pattern rules out negatives, so capping the upper end is enough to get a
    // valid QTime: "25:70" becomes 23:59.
    return QTime(std::min(hour, 23), std::min(minute, 59));
}

QString slotText(const QTime& time) {
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// ---- option groups and choices --------------------------------------------------

OptionDraft newOptionGroup(const QList<OptionDraft>& groups) {
    // Collects the ids of the existing groups so that freshId can step over them. newChoice does
    // the same within one group, so choice ids may repeat between groups.
    QStringList taken;
    for (const OptionDraft& group : groups)
        taken.append(group.id);
    return {freshId(QStringLiteral("opt_"), groups.size(), taken), emptyNames(), {}};
}

ChoiceDraft newChoice(const OptionDraft& group) {
    QStringList taken;
    for (const ChoiceDraft& choice : group.choices)
        taken.append(choice.id);
    return {freshId(QStringLiteral("c_"), group.choices.size(), taken), emptyNames(), QString()};
}

std::optional<double> choicePrice(const QString& priceText, bool* refused) {
    // Sign::Any lets a choice lower the price, so "-50" reads as -50.
    const AmountReading reading = readAmount(priceText, Sign::Any);
    if (refused)
        *refused = reading.kind == AmountKind::Refused;
    // An absent result has two meanings, no adjustment or a refused number, and only `refused`
    // tells them apart. The save passes it for that reason.
    if (reading.isAmount())
        return reading.value;
    return std::nullopt;
}

QString recipeTitle(const AppLocale& locale) {
    if (locale.languageCode == QLatin1String("zh"))
        return QStringLiteral("制作方法 / 做法");
    if (locale.languageCode == QLatin1String("ja"))
        return QStringLiteral("作り方 / レシピ");
    if (locale.languageCode == QLatin1String("ko"))
        return QStringLiteral("만드는 방법 / 레시피");
    return QStringLiteral("Recipe / Making Method");
}

// ---- saving -----------------------------------------------------------------------

BuiltItem buildMenuItem(const EditMenuState& state, const QStringList& menuIds) {
    // Gathers the field problems of the whole state before giving up, so the editor can mark them
    // together. It returns one of three outcomes: problems, an unreadable price, or an item. The
    // item is filled in only when both others are clear.
    BuiltItem built;
    // An existing dish keeps its own id and skips the id check, which would otherwise find that id
    // in the menu and call it taken.
    const QString id = state.isNew() ? state.idText.trimmed() : state.original->id;
    if (state.isNew()) {
        if (const auto kind = idProblem(id, menuIds))
            built.problems.append({FieldProblem::Field::Id, *kind});
    }

    const AmountReading price = readAmount(state.priceText);
    if (price.kind == AmountKind::Empty)
        built.problems.append({FieldProblem::Field::Price, FieldProblem::Kind::Required});
    else if (price.kind == AmountKind::Refused)
        built.problems.append({FieldProblem::Field::Price, FieldProblem::Kind::NotAnAmount});

    QList<ItemDiscount> discounts;
    for (int i = 0; i < state.discounts.size(); ++i) {
        const std::optional<double> value = discountValue(state.discounts[i].valueText);
        if (!value) {
            // The rule's position goes into the problem, and the editor finds the field by it.
            // Skipping the rule with continue never shortens a saved list, because a problem
            // already stops the save.
            built.problems.append(
                {FieldProblem::Field::DiscountValue, FieldProblem::Kind::NotAnAmount, i});
            continue;
        }
        ItemDiscount rule = state.discounts[i].rule;
        rule.value = *value;
        discounts.append(rule);
    }

    QList<MenuOption> options;
    for (int g = 0; g < state.options.size(); ++g) {
        const OptionDraft& draft = state.options[g];
        MenuOption group{draft.id, draft.names, {}};
        for (int c = 0; c < draft.choices.size(); ++c) {
            // Reset for each choice, so one refused price does not mark the choices after it.
            bool refused = false;
            const std::optional<double> adjustment =
                choicePrice(draft.choices[c].priceText, &refused);
            if (refused) {
                built.problems.append(
                    {FieldProblem::Field::ChoicePrice, FieldProblem::Kind::NotAnAmount, g, c});
            }
            group.choices.append({draft.choices[c].id, draft.choices[c].names, adjustment});
        }
        options.append(group);
    }

    if (!built.problems.isEmpty())
        return built;
    // Tested after the field problems, so a text that is no number at all is reported only once
    // the other fields pass.
    if (price.kind == AmountKind::NotANumber) {
        built.unreadablePrice = state.priceText;
        return built;
    }

    const std::optional<MenuItem>& original = state.original;
    MenuItem item;
    item.id = id;
    // The old map supplies just the languages the editor does not show. A new dish passes an empty
    // map and gets the five typed ones.
    item.names = withOtherLanguages(state.names, original ? original->names : LanguageMap());
    item.descriptions =
        withOtherLanguages(state.descriptions, original ? original->descriptions : LanguageMap());
    item.practice =
        withOtherLanguages(state.practice, original ? original->practice : std::nullopt);
    item.imageUrl = original ? original->imageUrl : QString();
    item.category = original ? original->category : kNewDishCategory;
    item.price = price.value;
    // For a new dish these fields keep the defaults of MenuItem.
    if (original) {
        item.discountPrice = original->discountPrice;
        item.updatedAt = original->updatedAt;
        item.createdAt = original->createdAt;
    }
    item.newUntil = state.newUntil;
    item.options = noneWhenEmpty(options);
    item.availableWeekdays = noneWhenEmpty(state.availableWeekdays);
    item.discounts = noneWhenEmpty(discounts);
    item.preReleaseDate = state.preReleaseDate;
    item.servingTimeSlots = noneWhenEmpty(state.servingTimeSlots);
    item.soldOutIndefinite = state.soldOutIndefinite;
    item.soldOutUntil = state.soldOutUntil;
    item.canTakeaway = state.canTakeaway;
    item.deliveryPlatforms = noneWhenEmpty(state.deliveryPlatforms);
    built.item = item;
    return built;
}

} // namespace talvorin::admin
