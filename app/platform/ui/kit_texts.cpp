/*
 * Picks a built-in text by reducing the locale to one of five languages, which then serves as the
 * column of a fixed table whose row is the key.
 */
#include "platform/ui/kit_texts.h"

#include <array>

namespace talvorin::ui {

KitTexts::Language KitTexts::languageOf(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::Japanese:
        return Language::Japanese;
    case QLocale::Korean:
        return Language::Korean;
    case QLocale::Chinese: {
        const auto territory = locale.territory();
        // Either sign is enough: a Hong Kong locale in simplified script still gets the
        // traditional texts.
        if (locale.script() == QLocale::TraditionalChineseScript || territory == QLocale::Taiwan ||
            territory == QLocale::HongKong || territory == QLocale::Macao)
            return Language::TraditionalChinese;
        return Language::SimplifiedChinese;
    }
    default:
        return Language::English;
    }
}

QString KitTexts::text(Key key, const QLocale& locale) {
    // Columns: English, Japanese, Korean, Simplified Chinese, Traditional Chinese.
    using Row = std::array<const char*, 5>;
    // Rows follow the order of Key and columns that of Language, so reordering either enum shifts
    // the texts: SelectTime (3) in Korean (2) reads "시간 선택".
    static const std::array<Row, 6> table = {{
        {"OK", "OK", "확인", "确定", "確定"},
        {"Cancel", "キャンセル", "취소", "取消", "取消"},
        {"Select date", "日付の選択", "날짜 선택", "选择日期", "選取日期"},
        {"Select time", "時間の選択", "시간 선택", "选择时间", "選取時間"},
        {"Hour", "時", "시", "时", "時"},
        {"Minute", "分", "분", "分", "分"},
    }};
    return QString::fromUtf8(table.at(size_t(key)).at(size_t(languageOf(locale))));
}

} // namespace talvorin::ui
