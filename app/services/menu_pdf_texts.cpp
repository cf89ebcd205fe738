/*
 * Chooses the texts and the order of the menu documents from language maps and JSON entries. Two
 * rules work together: the first-present helpers stop at an entry that exists, even an empty one,
 * while several callers test the result for emptiness and fall back further. Names and
 * descriptions of the multi-language documents share pick(), those of the buffet menu
 * singleLanguagePick(), and the buffet's title, subtitle and rules buffetText(). Grouping sorts
 * the dishes first and the categories after that.
 */
#include "services/menu_pdf_texts.h"

#include <QRegularExpression>

#include <algorithm>

namespace talvorin {
namespace {

const QString kEn = QStringLiteral("en");
const QString kJa = QStringLiteral("ja");
const QString kZh = QStringLiteral("zh");
const QString kHant = QStringLiteral("zh-Hant");

/// The text of the first language whose entry exists, even when empty.
QString firstPresent(const LanguageMap& map, std::initializer_list<QString> languages) {
    // An empty entry ends the search: with an empty zh-Hant and a filled zh the result is empty,
    // not the zh text.
    for (const QString& l : languages)
        if (std::optional<QString> v = map.value(l))
            return *v;
    return {};
}

bool hasAny(const LanguageMap& map, std::initializer_list<QString> languages) {
    return std::any_of(languages.begin(), languages.end(),
                       [&](const QString& l) { return map.contains(l); });
}

QString orIfEmpty(const QString& a, const QString& b) { return a.isEmpty() ? b : a; }

/// The picks shared by names and descriptions; `display` is the UI
/// language's own text for currentLocale.
TextTriple pick(const LanguageMap& map, PdfLangMode mode, const QString& display) {
    switch (mode) {
    case PdfLangMode::jaEnZh: {
        TextTriple t{map.valueOr(kJa), map.valueOr(kEn), firstPresent(map, {kHant, kZh})};
        // English, else Chinese, moves up into an empty first place and also stays in its own: a
        // lone en "Tea" gives Tea as primary and secondary.
        if (t.primary.isEmpty())
            t.primary = orIfEmpty(t.secondary, t.tertiary);
        return t;
    }
    case PdfLangMode::zhEnDual:
        return {firstPresent(map, {kHant, kZh, kEn}), map.valueOr(kEn), {}};
    case PdfLangMode::jaZhDual:
        return {firstPresent(map, {kJa, kHant, kZh, kEn}), firstPresent(map, {kHant, kZh, kEn}), {}};
    case PdfLangMode::currentLocale:
        return {display, firstPresent(map, {kEn, kJa}), firstPresent(map, {kHant, kZh})};
    }
    return {};
}

QString scriptFor(const QString& uiLanguage) {
    return uiLanguage == kZh ? QStringLiteral("Hant") : QString();
}

/// A note entry as text: strings as they are, other values written out.
std::optional<QString> noteEntry(const nlohmann::ordered_json& note, const QString& language) {
    const auto it = note.find(language.toStdString());
    // A JSON null counts as missing, so a search goes on to the next language; a blank string
    // counts as present and ends it.
    if (it == note.end() || it->is_null())
        return std::nullopt;
    const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    return QString::fromStdString(text).trimmed();
}

QString firstPresentNote(const nlohmann::ordered_json& note, std::initializer_list<QString> langs) {
    for (const QString& l : langs)
        if (std::optional<QString> v = noteEntry(note, l))
            return *v;
    return {};
}

struct BuiltInBuffetTexts {
    const char* language;
    const char* title;
    const char* subtitle;
    const char* rules;
};
// The last row serves each language without a row of its own, "en" among them. builtIn() finds it
// by position, so new rows belong above it.
const BuiltInBuffetTexts kBuffetTexts[] = {
    {"ja", "食べ放題・飲み放題メニュー", "限定メニュー • 食べ放題・飲み放題",
     "• ご利用時間 90分（ラストオーダー 70分）\n• 食べ残しのないよう適量ずつご注文ください"},
    {"zh-Hant", "自助餐菜單 (暢吃暢飲)", "限定品種 • 暢吃暢飲",
     "• 用餐時間限定 90 分鐘 (最後點單 70 分鐘)\n• 請按需適量點單，杜絕浪費"},
    {"zh", "自助餐菜单 (畅吃畅饮)", "限定品种 • 畅吃畅饮",
     "• 用餐时间限定 90 分钟 (最后点单 70 分钟)\n• 请按需适量点单，杜绝浪费"},
    {"ko", "뷔페 메뉴 (무제한 이용)", "한정 메뉴 • 무제한 이용",
     "• 이용 시간 90분 (라스트 오더 70분)\n• 남기지 않도록 드실 만큼만 주문해 주세요"},
    {"", "All-You-Can-Eat & Drink Menu", "Selected Items • All-You-Can-Eat & Drink",
     "• Time limit: 90 minutes (Last order at 70 mins)\n• Please order responsibly to avoid food "
     "waste"},
};

const BuiltInBuffetTexts& builtIn(const QString& language) {
    for (const BuiltInBuffetTexts& t : kBuffetTexts)
        if (language == QLatin1String(t.language))
            return t;
    return kBuffetTexts[std::size(kBuffetTexts) - 1];
}

// `field` names the configuration entry and `fallback` the column of the built-in table; callers
// have to pass a matching pair. A missing or non-object configuration or field and a blank text
// all lead to the built-in row.
QString buffetText(const std::optional<nlohmann::ordered_json>& config, const char* field,
                   const QString& language, const char* BuiltInBuffetTexts::*fallback) {
    if (config && config->is_object()) {
        const auto it = config->find(field);
        if (it != config->end() && it->is_object()) {
            // For zh-Hant a title given only as zh is used, but a blank zh-Hant title leads to the
            // built-in Traditional text even when zh is filled.
            const QString text = language == kHant ? firstPresentNote(*it, {kHant, kZh})
                                                   : noteEntry(*it, language).value_or(QString());
            if (!text.isEmpty())
                return text;
        }
    }
    return QString::fromUtf8(builtIn(language).*fallback);
}

/// The id as a whole number, when it is one that fits.
std::optional<qlonglong> numericId(const QString& id) {
    // The pattern is stricter than toLongLong(), which ignores blanks around the digits: " 12"
    // stays a text id.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(id).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = id.toLongLong(&ok);
    // Digits beyond the 64-bit range make no number here, so such an id sorts among the texts.
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

QString singleLanguagePick(const LanguageMap& map, const QString& language) {
    // An empty Chinese pick falls through to the common ones. With an empty zh-Hant, en "Rice" and
    // a filled zh the result is Rice; without en and ja entries it is the zh text.
    if (language == kHant) {
        const QString chinese = firstPresent(map, {kHant, kZh});
        if (!chinese.isEmpty())
            return chinese;
    }
    const QString own = map.valueOr(language);
    if (!own.isEmpty())
        return own;
    if (hasAny(map, {kEn, kJa, kZh}))
        return firstPresent(map, {kEn, kJa, kZh});
    return {};
}

} // namespace

TextTriple MenuPdfTexts::dishNames(const MenuItem& item, const QString& uiLanguage,
                                   PdfLangMode mode) {
    QString display;
    if (mode == PdfLangMode::currentLocale) {
        // Only a # with digits goes: "#12 Ramen" becomes "Ramen", while "12 Ramen" and "#Special"
        // stay.
        static const QRegularExpression idPrefix(QStringLiteral("^#[0-9]+\\s*"));
        display = item.getName(uiLanguage, scriptFor(uiLanguage)).remove(idPrefix);
    }
    TextTriple t = pick(item.names, mode, display);
    if (mode == PdfLangMode::jaEnZh && t.primary.isEmpty())
        t.primary = item.id;
    // Catches, among others, a search that an empty entry ended: in zhEnDual an empty zh-Hant
    // leaves the primary empty, and the English name steps in here.
    if (t.primary.isEmpty())
        t.primary = orIfEmpty(item.names.valueOr(kEn), item.id);
    return t;
}

TextTriple MenuPdfTexts::dishDescriptions(const MenuItem& item, const QString& uiLanguage,
                                          PdfLangMode mode) {
    const QString display = mode == PdfLangMode::currentLocale
                                ? item.getDescription(uiLanguage, scriptFor(uiLanguage))
                                : QString();
    return pick(item.descriptions, mode, display);
}

QString MenuPdfTexts::localizedNote(const Json& note, const QString& uiLanguage,
                                    PdfLangMode mode) {
    if (!note.is_object())
        return {};
    if (mode == PdfLangMode::currentLocale) {
        QString own;
        if (uiLanguage == kZh)
            own = firstPresentNote(note, {kHant, kZh});
        else if (uiLanguage == kJa || uiLanguage == kEn)
            own = noteEntry(note, uiLanguage).value_or(QString());
        // Chinese comes before English as the substitute: a Japanese UI with a note in en and zh
        // alone gets the zh text. UI languages other than zh, ja and en come here with `own`
        // empty.
        return own.isEmpty() ? firstPresentNote(note, {kHant, kZh, kEn}) : own;
    }
    QStringList taken;
    // The texts are compared after trimming, so an English and a Chinese entry that both read
    // "Spicy" print one line.
    for (const QString& text : {noteEntry(note, kJa).value_or(QString()),
                                noteEntry(note, kEn).value_or(QString()),
                                firstPresentNote(note, {kHant, kZh})})
        if (!text.isEmpty() && !taken.contains(text))
            taken << text;
    return taken.join(QLatin1Char('\n'));
}

QString MenuPdfTexts::categoryHeading(const QString& category, PdfLangMode mode) {
    struct Row {
        const char* key;
        const char* jaEnZh;
        const char* zhEn;
        const char* jaZh;
    };
    static const Row rows[] = {
        {"Appetizer", "前菜 / Appetizers / 精選前菜", "精選前菜 / Appetizers / 前菜",
         "前菜 / Appetizers / 前菜"},
        {"Dishes", "メインディッシュ / Main Dishes / 精選主菜", "精選主菜 / Main Dishes / メイン",
         "主菜 / メインディッシュ / Main Dishes"},
        {"Desserts", "点心 / Dim Sum / 精選點心", "精選點心 / Dim Sum / 點心",
         "点心 / Dim Sum / 點心"},
        {"NonAlcoholicBeverages", "ソフトドリンク / Beverages / 特調飲品",
         "特調飲品 / Beverages / ドリンク", "飲品 / ソフトドリンク / Beverages"},
        {"AlcoholicBeverages", "アルコール / Alcoholic Drinks / 名酒佳釀",
         "名酒佳釀 / Alcoholic Beverages / お酒", "酒類 / アルコール / Alcoholic Drinks"},
        {"BottledAlcohol", "ボトル酒 / Bottled Alcohol / 瓶裝酒", "瓶裝酒 / Bottled Alcohol / ボトル酒",
         "瓶裝酒 / ボトル酒 / Bottled Alcohol"},
    };
    for (const Row& r : rows) {
        if (category != QLatin1String(r.key))
            continue;
        switch (mode) {
        case PdfLangMode::jaEnZh:
            return QString::fromUtf8(r.jaEnZh);
        case PdfLangMode::zhEnDual:
        case PdfLangMode::currentLocale:
            return QString::fromUtf8(r.zhEn);
        case PdfLangMode::jaZhDual:
            return QString::fromUtf8(r.jaZh);
        }
    }
    // "Others" has a rank in categoryRank() but no row above, so it gets this heading just as an
    // unknown category does.
    return QStringLiteral("おすすめ / Special Selection / 特色推薦");
}

QString MenuPdfTexts::singleLanguageName(const MenuItem& item, const QString& language) {
    const QString name = singleLanguagePick(item.names, language);
    return name.isEmpty() ? item.id : name;
}

QString MenuPdfTexts::singleLanguageDescription(const MenuItem& item, const QString& language) {
    return singleLanguagePick(item.descriptions, language);
}

QString MenuPdfTexts::buffetTitle(const std::optional<Json>& config, const QString& language) {
    return buffetText(config, "title", language, &BuiltInBuffetTexts::title);
}
QString MenuPdfTexts::buffetSubtitle(const std::optional<Json>& config, const QString& language) {
    return buffetText(config, "subtitle", language, &BuiltInBuffetTexts::subtitle);
}
QString MenuPdfTexts::buffetRules(const std::optional<Json>& config, const QString& language) {
    return buffetText(config, "rules", language, &BuiltInBuffetTexts::rules);
}

bool MenuPdfTexts::dishBefore(const MenuItem& a, const MenuItem& b) {
    const std::optional<qlonglong> na = numericId(a.id), nb = numericId(b.id);
    // When just one id is a number, that one goes first: 2, 10 and A1 sort in that order.
    if (na.has_value() != nb.has_value())
        return na.has_value();
    if (na && *na != *nb)
        return *na < *nb;
    // Equal numbers written differently are settled here: 07 goes before 7. Without this step the
    // two would count as equivalent and keep their input order.
    return a.id < b.id;
}

QList<MenuItem> MenuPdfTexts::sortedDishes(QList<MenuItem> items) {
    std::stable_sort(items.begin(), items.end(), dishBefore);
    return items;
}

int MenuPdfTexts::categoryRank(const QString& category) {
    static const QStringList order = {
        QStringLiteral("Dishes"),         QStringLiteral("Desserts"),
        QStringLiteral("Appetizer"),      QStringLiteral("NonAlcoholicBeverages"),
        QStringLiteral("AlcoholicBeverages"), QStringLiteral("BottledAlcohol"),
        QStringLiteral("Others")};
    const qsizetype at = order.indexOf(category);
    // Unknown categories share one rank behind the last known one, which is 6; their order among
    // themselves is left to the stable sort in categoryGroups().
    return at < 0 ? 999 : int(at);
}

QList<CategoryGroup> MenuPdfTexts::categoryGroups(const QList<MenuItem>& items) {
    QList<CategoryGroup> groups;
    // Going through the sorted dishes puts each group's items in order without a sort of their
    // own, and opens the groups in the order of their first dish.
    for (const MenuItem& item : sortedDishes(items)) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const CategoryGroup& g) { return g.category == item.category; });
        if (it == groups.end())
            groups.append({item.category, {item}});
        else
            it->items.append(item);
    }
    // Stability keeps that order within a rank. Dishes 1 Desserts, 2 Seasonal, 3 Dishes, 4 Lunch
    // open four groups in that order, which end as Dishes, Desserts, Seasonal, Lunch.
    std::stable_sort(groups.begin(), groups.end(), [](const CategoryGroup& a, const CategoryGroup& b) {
        return categoryRank(a.category) < categoryRank(b.category);
    });
    return groups;
}

} // namespace talvorin
