#pragma once

#include <QLocale>
#include <QString>

namespace talvorin::ui {

/// The UI kit's own built-in texts (picker buttons and titles) in the five
/// interface languages: English, Japanese, Korean, Simplified and Traditional
/// Chinese. Any other language gets English.
class KitTexts {
public:
    enum Key { Ok, Cancel, SelectDate, SelectTime, Hour, Minute };

    static QString text(Key key, const QLocale& locale = QLocale());

    enum class Language { English, Japanese, Korean, SimplifiedChinese, TraditionalChinese };
    /// Chinese written in the traditional script, or of Taiwan, Hong Kong or
    /// Macao, is traditional.
    static Language languageOf(const QLocale& locale);
};

} // namespace talvorin::ui
