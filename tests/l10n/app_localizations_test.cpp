/*
 * Checks the generated text catalogues for five languages against their JSON sources and against
 * wording written out by hand. The tests walk parallel arrays of locales, tags and file names with
 * one index, fetch a catalogue through AppLocalizations::of and call its getters through member
 * pointers or lambdas, so that one table row covers all five languages. Plain texts are compared
 * with the JSON files on disk, while templates and bare labels are compared with the strings given
 * here. The last two tests cover how a locale picks its catalogue and how the Traditional Chinese
 * class builds on the Simplified one. Configured store texts are shared by the process and would
 * replace built-in wording, so the fixture empties them around each test.
 */
#include "generated/app_localizations.h"
#include "generated/app_localizations_zh.h"
#include "generated/app_localizations_zh_hant.h"
#include "qstring_printer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using talvorin::AppLocale;
using talvorin::AppLocalizations;

namespace {

// The five catalogues in the column order of the tables below.
const AppLocale kLocales[] = {AppLocale::en(), AppLocale::ja(), AppLocale::ko(), AppLocale::zh(),
                              AppLocale::zhHant()};
// Entry i must belong to the same language as entry i of kLocales. These strings serve both as the
// expected languageTag() and as labels in failure messages.
const char* const kTags[] = {"en", "ja", "ko", "zh", "zh-Hant"};
// Same order again. The names cannot be built from kTags, because the Traditional file is spelled
// with an underscore while its tag has a hyphen.
const char* const kFiles[] = {"en.json", "ja.json", "ko.json", "zh.json", "zh_Hant.json"};

// Decodes the expected literals as UTF-8, which the Japanese, Korean and Chinese texts below need
// to compare equal.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Gives an empty object both when the file cannot be opened and when it holds no JSON object, so a
// caller has to check isEmpty() before comparing anything with the result.
QJsonObject readSource(const char* file) {
    // TALVORIN_SOURCE_DIR must expand to a string literal, since it is joined with the
    // neighbouring literal at compile time.
    QFile f(QStringLiteral(TALVORIN_SOURCE_DIR "/l10n/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A parse error gives a null document, and object() of that is empty, so malformed JSON ends
    // up like a missing file.
    return QJsonDocument::fromJson(f.readAll()).object();
}

class AppLocalizationsTest : public ::testing::Test {
protected:
    // Store texts are process-wide: every test starts and ends without any.
    void SetUp() override { AppLocalizations::setStoreTexts({}); }
    // TearDown also runs after a failed ASSERT, so a test that stops early still leaves no store
    // texts to other fixtures in the same process.
    void TearDown() override { AppLocalizations::setStoreTexts({}); }
};

// Works in two stages: first the compiled key lists are counted and merged into one set, then each
// language's JSON file is held against that set and against the compiled texts.
TEST_F(AppLocalizationsTest, EveryKeyHasItsSourceTextInEveryLanguage) {
    // The counts are pinned, so adding or removing a key means changing this number or the next
    // one, and the total of 248 below with it.
    ASSERT_EQ(AppLocalizations::textEntries().size(), 223u);
    ASSERT_EQ(AppLocalizations::templateKeys().size(), 25u);

    // Plain texts and templates are listed apart in the compiled code but share one JSON file per
    // language, so their keys are merged for the comparison.
    QSet<QString> compiledKeys;
    for (const auto& e : AppLocalizations::textEntries())
        compiledKeys.insert(QLatin1String(e.key));
    for (const char* key : AppLocalizations::templateKeys())
        compiledKeys.insert(QLatin1String(key));
    // A set drops duplicates, so 223 + 25 = 248 holds only if no key occurs twice, neither within
    // one list nor across the two.
    EXPECT_EQ(compiledKeys.size(), 248);

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kTags[i]);
        const AppLocalizations& l10n = AppLocalizations::of(kLocales[i]);
        EXPECT_EQ(l10n.languageTag(), QString::fromLatin1(kTags[i]));
        const QJsonObject source = readSource(kFiles[i]);
        // Without this stop, a missing file would produce a failure for every one of the 223
        // texts. ASSERT leaves the whole test, so the languages after this one are not checked
        // either.
        ASSERT_FALSE(source.isEmpty()) << kFiles[i];

        // The list is kept in a variable because begin() and end() must come from the same object.
        // Two calls of source.keys() would give iterators into two different temporaries.
        const QStringList sourceKeys = source.keys();
        // Set equality works both ways: it catches a JSON key that was not compiled in as well as
        // a compiled key that this language's file lacks.
        EXPECT_EQ(QSet<QString>(sourceKeys.begin(), sourceKeys.end()), compiledKeys);
        for (const auto& e : AppLocalizations::textEntries()) {
            // The entry holds a pointer to a getter. Calling it on this catalogue object gives the
            // text of this language.
            const QString text = (l10n.*e.text)();
            // Needed beside the comparison below: a key whose JSON value is no string reads as an
            // empty text there, which would equal an empty compiled text. Trimming makes a text of
            // spaces fail too.
            EXPECT_FALSE(text.trimmed().isEmpty()) << e.key;
            // Only plain texts are compared here. For the 25 templates this test checks the key
            // names, and their wording is covered by the template table further down.
            EXPECT_EQ(text, source.value(QLatin1String(e.key)).toString()) << e.key;
        }
    }
}

// Texts whose wording the catalogue fixes in all five languages.
TEST_F(AppLocalizationsTest, FixedTextsReadAsGivenInEveryLanguage) {
    using Text = QString (AppLocalizations::*)() const;
    // One row holds a getter and its text per language. A nullptr in expected means that the row
    // makes no statement about that language, so it is skipped rather than expected to be empty.
    struct Case {
        const char* key;
        Text text;
        const char* expected[5]; // en, ja, ko, zh, zh-Hant
    } cases[] = {
        {"guests", &AppLocalizations::guests, {"Guests", "名", "명", "位", "位"}},
        {"takeaway",
         &AppLocalizations::takeaway,
         {"Takeaway", "お持ち帰り", "테이크아웃", "外带", "外賣"}},
        {"takeawayOption",
         &AppLocalizations::takeawayOption,
         {"Takeaway", "お持ち帰り", "테이크아웃", "外带", "外帶"}},
        {"takeaway1",
         &AppLocalizations::takeaway1,
         {"Takeaway 1", "テイクアウト 1", "포장/배달 1", "外卖 1", "外賣 1"}},
        {"takeaway2",
         &AppLocalizations::takeaway2,
         {"Takeaway 2", "テイクアウト 2", "포장/배달 2", "外卖 2", "外賣 2"}},
        {"takeaway3",
         &AppLocalizations::takeaway3,
         {"Takeaway 3", "テイクアウト 3", "포장/배달 3", "外卖 3", "外賣 3"}},
        {"takeaway4",
         &AppLocalizations::takeaway4,
         {"Takeaway 4", "テイクアウト 4", "포장/배달 4", "外卖 4", "外賣 4"}},
        {"takeawayHint",
         &AppLocalizations::takeawayHint,
         {"0 = Takeaway", "0 = お持ち帰り", "0 = 테이크아웃", "0 = 外带", "0 = 外賣"}},
        {"idLabel",
         &AppLocalizations::idLabel,
         {"ID (e.g., 108)", "ID (例: 108)", "ID (예: 108)", "ID (例如: 108)", "ID (例如: 108)"}},
        {"eightHours",
         &AppLocalizations::eightHours,
         {"8 Hours (Default)", "8時間 (デフォルト)", "8시간 (기본값)", "8小时 (默认)",
          "8小時 (默認)"}},
        {"seatsRequiredForReservation",
         &AppLocalizations::seatsRequiredForReservation,
         {"Please enter at least 1 guest for table reservation",
          "席予約には1名以上の人数を入力してください",
          "테이블 예약 시 최소 1명 이상의 인원을 입력해 주세요", "定桌请至少填写1位就餐人数",
          "訂座請至少填寫1位就餐人數"}},
        {"imageRequirementHint",
         &AppLocalizations::imageRequirementHint,
         {"Recommended: 1200 x 675 pixels (16:9)\nMinimum: 800 x 450 pixels",
          "推奨：1200 x 675 ピクセル (16:9)\n最小：800 x 450 ピクセル",
          "권장: 1200 x 675 픽셀 (16:9)\n최소: 800 x 450 픽셀",
          "推荐：1200 x 675 像素 (16:9)\n最低：800 x 450 像素",
          "推薦：1200 x 675 像素 (16:9)\n最低：800 x 450 像素"}},
        {"storeHours",
         &AppLocalizations::storeHours,
         {"Mon-Sat: 5:30 PM - 10:30 PM", "月-土: 5:30 PM - 10:30 PM", "월-토: 5:30 PM - 10:30 PM",
          "周一到周六: 5:30 PM - 10:30 PM", "週一到週六: 5:30 PM - 10:30 PM"}},
        {"parkingInfo",
         &AppLocalizations::parkingInfo,
         {"Free parking available (4 spaces)", "無料駐車場あり (4台)", "무료 주차 가능 (4대)",
          "提供免费停车位 (4个车位)", "提供免費停車位 (4個車位)"}},
        {"paymentInfo", &AppLocalizations::paymentInfo, {"Cash", "現金", "현금", "现金", "現金"}},
        // A key without a Traditional text of its own reads alike in both scripts.
        {"paid", &AppLocalizations::paid, {"Paid", nullptr, nullptr, "已支付", "已支付"}},
        // Keys that share an English text but are words of their own elsewhere.
        {"today", &AppLocalizations::today, {"Today", nullptr, nullptr, "今天", nullptr}},
        {"todayFilter",
         &AppLocalizations::todayFilter,
         {"Today", nullptr, nullptr, "今日", nullptr}},
        {"cashier", &AppLocalizations::cashier, {"Cashier", "レジ", nullptr, nullptr, nullptr}},
        {"cashierCheckout",
         &AppLocalizations::cashierCheckout,
         {"Cashier", "レジ・会計", nullptr, nullptr, nullptr}},
        {"kitchen", &AppLocalizations::kitchen, {"Kitchen", nullptr, nullptr, "厨房", nullptr}},
        {"kitchenDisplay",
         &AppLocalizations::kitchenDisplay,
         {"Kitchen", nullptr, nullptr, "厨房看板", nullptr}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 5; ++i) {
            // For "today", for example, only indices 0 (en) and 3 (zh) are compared and the other
            // three are passed over.
            if (!c.expected[i])
                continue;
            // The key is turned into a std::string first because two plain C strings cannot be
            // joined with +.
            SCOPED_TRACE(std::string(c.key) + " in " + kTags[i]);
            EXPECT_EQ((AppLocalizations::of(kLocales[i]).*c.text)(), u(c.expected[i]));
        }
    }
}

// Guards against merging keys that happen to read alike in English. In Japanese, for instance,
// cashier is "レジ" but cashierCheckout is "レジ・会計", so one shared key would lose a text.
TEST_F(AppLocalizationsTest, SharedEnglishTextsStayDistinctKeysElsewhere) {
    struct Pair {
        const char* what;
        QString (AppLocalizations::*a)() const;
        QString (AppLocalizations::*b)() const;
    } pairs[] = {
        {"cashierCheckout/cashier", &AppLocalizations::cashierCheckout, &AppLocalizations::cashier},
        {"kitchenDisplay/kitchen", &AppLocalizations::kitchenDisplay, &AppLocalizations::kitchen},
    };
    const AppLocalizations& en = AppLocalizations::of(AppLocale::en());
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.what);
        // The pair is only meaningful while the English texts agree. If one of them is reworded,
        // this line fails and the row needs another look.
        EXPECT_EQ((en.*p.a)(), (en.*p.b)());
        // Starts at 1 because index 0 is English, where the two texts have just been required to
        // be equal.
        for (int i = 1; i < 5; ++i) {
            const AppLocalizations& l10n = AppLocalizations::of(kLocales[i]);
            EXPECT_NE((l10n.*p.a)(), (l10n.*p.b)()) << kTags[i];
        }
    }
}

// Every template in every language, with arguments that tell apart their order.
TEST_F(AppLocalizationsTest, TemplatesPlaceTheirArgumentsPerLanguage) {
    using Call = std::function<QString(const AppLocalizations&)>;
    // Shared by several rows, whose lambdas capture it by reference. That works because the table
    // is used only within this test body.
    const QString t5 = QStringLiteral("T5");
    const QString id = QStringLiteral("A17");
    // The call is a std::function rather than a member pointer because the templates differ in the
    // number and types of their arguments: some take one text, others two numbers, or a number and
    // texts.
    struct Case {
        const char* key;
        Call call;
        const char* expected[5]; // en, ja, ko, zh, zh-Hant
    } cases[] = {
        {"appendSuccess",
         [&](const AppLocalizations& l) {
             // The dish name contains "%1" on purpose. With a chain of QString::arg calls, the
             // inserted "%1" would become the lowest placeholder left and take the next argument,
             // giving "Gyoza T5". The expected texts require the name to come through unchanged.
             return l.appendSuccess(2, QStringLiteral("Gyoza %1"), t5);
         },
         {"Successfully appended 2x \"Gyoza %1\" to T5", "T5 に「Gyoza %1」×2 を追加しました",
          "T5에 「Gyoza %1」 2개를 추가했습니다", "已成功追加 2份「Gyoza %1」至 T5",
          "已成功追加 2份「Gyoza %1」至 T5"}},
        {"availableFrom",
         [](const AppLocalizations& l) { return l.availableFrom(QStringLiteral("03-15")); },
         {"Available from 03-15", "03-15 から利用可能", "03-15부터 이용 가능", "自 03-15 起供应",
          "自 03-15 起供應"}},
        {"byOperator",
         [](const AppLocalizations& l) { return l.byOperator(QStringLiteral("Aiko")); },
         {" by Aiko", " (担当: Aiko)", " (담당자: Aiko)", " (操作员: Aiko)", " (操作員: Aiko)"}},
        {"cartTotal",
         [](const AppLocalizations& l) { return l.cartTotal(QStringLiteral("1,280")); },
         {"Total: ¥1,280", "合計: ¥1,280", "합계: ¥1,280", "合计: ¥1,280", "合計: ¥1,280"}},
        {"checkedOutSnackBar",
         [&](const AppLocalizations& l) { return l.checkedOutSnackBar(t5); },
         {"T5 checked out.", "T5 のお会計が完了しました。", "T5 결제가 완료되었습니다.",
          "T5 已结账。", "T5 已結帳。"}},
        {"customerLabel",
         [](const AppLocalizations& l) { return l.customerLabel(QStringLiteral("Sato")); },
         {"Customer: Sato", "お名前: Sato", "고객명: Sato", "顾客: Sato", "顧客: Sato"}},
        {"diningDurationMinutes",
         [](const AppLocalizations& l) { return l.diningDurationMinutes(95); },
         {"Dining: 95m", "食事中 95分", "식사 중 95분", "就餐 95分钟", "就餐 95分鐘"}},
        {"finishedAt",
         [](const AppLocalizations& l) { return l.finishedAt(QStringLiteral("19:05")); },
         {"Finished at: 19:05", "完了日時: 19:05", "완료 시간: 19:05", "完成时间: 19:05",
          "完成時間: 19:05"}},
        {"itemsReadyCount",
         [](const AppLocalizations& l) { return l.itemsReadyCount(2, 5); },
         {"2 of 5 dishes ready", "5 品中 2 品が完成", "총 5개 중 2개 준비됨",
          "5 道菜品中 2 道已就绪", "5 道菜品中 2 道已就緒"}},
        {"lastDishReady",
         [](const AppLocalizations& l) { return l.lastDishReady(QStringLiteral("19:40")); },
         {"Last dish ready: 19:40", "最終調理完了: 19:40", "마지막 요리 준비 완료: 19:40",
          "最后出菜时间: 19:40", "最後出菜時間: 19:40"}},
        {"mealTime",
         [](const AppLocalizations& l) { return l.mealTime(QStringLiteral("03/08 19:00")); },
         {"Meal Time: 03/08 19:00", "食事時間: 03/08 19:00", "식사 시간: 03/08 19:00",
          "用餐时间: 03/08 19:00", "用餐時間: 03/08 19:00"}},
        {"noteLabel",
         [](const AppLocalizations& l) { return l.noteLabel(QStringLiteral("No onion")); },
         {"Note: No onion", "備考: No onion", "요청사항: No onion", "备注: No onion",
          "備註: No onion"}},
        {"opensAt",
         [](const AppLocalizations& l) {
             // The time is passed first and the date second. English keeps that order while the
             // other four put the date first, and the two values look different enough for a swap
             // to show.
             return l.opensAt(QStringLiteral("17:30"), QStringLiteral("03/08"));
         },
         {"Opens at 17:30 on 03/08", "03/08 の 17:30 に開店します", "03/08 17:30에 영업 시작",
          "将于 03/08 17:30 开始营业", "將於 03/08 17:30 開始營業"}},
        {"operator",
         [](const AppLocalizations& l) { return l.operatorLabel(QStringLiteral("Aiko")); },
         {"Operator: Aiko", "担当者: Aiko", "담당자: Aiko", "操作员: Aiko", "操作員: Aiko"}},
        {"orderItemsCount",
         [](const AppLocalizations& l) { return l.orderItemsCount(3, QStringLiteral("2,400")); },
         {"3 items - ¥2,400", "3 点 - ¥2,400", "3개 상품 - ¥2,400", "3 件商品 - ¥2,400",
          "3 件商品 - ¥2,400"}},
        {"orderMarkedPaidSnackBar",
         [&](const AppLocalizations& l) { return l.orderMarkedPaidSnackBar(id); },
         {"Order #A17 marked as paid", "注文 #A17 の会計が完了しました",
          "주문 #A17 결제가 완료되었습니다", "订单 #A17 已标记为支付完成",
          "訂單 #A17 已標記為支付完成"}},
        {"orderNumber",
         [&](const AppLocalizations& l) { return l.orderNumber(id); },
         {"Order #A17", "注文 #A17", "주문 번호 #A17", "订单 #A17", "訂單 #A17"}},
        {"orderNumberLabel",
         [&](const AppLocalizations& l) { return l.orderNumberLabel(id); },
         {"Order #A17", "伝票 #A17", "주문번호 #A17", "单号 #A17", "單號 #A17"}},
        {"orderedAt",
         [](const AppLocalizations& l) { return l.orderedAt(QStringLiteral("2025-03-08 19:05")); },
         {"Ordered at: 2025-03-08 19:05", "注文日時: 2025-03-08 19:05",
          "주문 시간: 2025-03-08 19:05", "下单时间: 2025-03-08 19:05",
          "下單時間: 2025-03-08 19:05"}},
        {"phoneLabel",
         [](const AppLocalizations& l) { return l.phoneLabel(QStringLiteral("090-1234-5678")); },
         {"Phone: 090-1234-5678", "電話番号: 090-1234-5678", "전화: 090-1234-5678",
          "电话: 090-1234-5678", "電話: 090-1234-5678"}},
        {"pickupCompletedSnackBar",
         [](const AppLocalizations& l) {
             // The argument is inserted as given and not translated, so "Takeaway 1" stays English
             // inside the Japanese, Korean and Chinese sentences.
             return l.pickupCompletedSnackBar(QStringLiteral("Takeaway 1"));
         },
         {"Takeaway 1 order completed and archived.",
          "Takeaway 1 の受渡が完了しアーカイブされました。",
          "Takeaway 1 주문이 수령 완료되어 보관되었습니다.", "Takeaway 1 订单已完成取餐并归档。",
          "Takeaway 1 訂單已完成取餐並歸檔。"}},
        {"quickPrintReceiptJaSentSnackBar",
         [&](const AppLocalizations& l) { return l.quickPrintReceiptJaSentSnackBar(id); },
         // The printer symbol U+1F5A8 with the emoji variation selector U+FE0F.
         {"\U0001F5A8\uFE0F Order #A17: Japanese receipt print job sent",
          "\U0001F5A8\uFE0F 注文 #A17: 日本語レシートの印刷を開始しました",
          "\U0001F5A8\uFE0F 주문 #A17: 일본어 영수증 인쇄 명령이 전송되었습니다",
          "\U0001F5A8\uFE0F 订单 #A17: 已发送日文小票打印指令",
          "\U0001F5A8\uFE0F 訂單 #A17: 已發送日文小票列印指令"}},
        {"soldOutUntilLabel",
         [](const AppLocalizations& l) {
             // The date and time arrive as finished text. The template only places them: after
             // "until" in English, but in front of the fixed words in Japanese and Korean.
             return l.soldOutUntilLabel(QStringLiteral("03-09 12:00"));
         },
         {"Sold out until 03-09 12:00", "03-09 12:00 まで売り切れ", "03-09 12:00까지 품절",
          "暂停供应至 03-09 12:00", "暫停供應至 03-09 12:00"}},
        {"statusWithColon",
         [](const AppLocalizations& l) { return l.statusWithColon(QStringLiteral("ready")); },
         {"Status: ready", "状態: ready", "상태: ready", "状态: ready", "狀態: ready"}},
        {"totalWithColon",
         [](const AppLocalizations& l) { return l.totalWithColon(QStringLiteral("999")); },
         {"Total: ", "合計: ", "합계: ", "合计: ", "合計: "}},
    };

    // Collects the keys of the rows that ran, to be compared with the compiled list of templates
    // at the end.
    QSet<QString> covered;
    for (const auto& c : cases) {
        // The key is the catalogue's name and can differ from the method's: the row "operator"
        // calls operatorLabel, since operator is a reserved word in C++.
        covered.insert(QLatin1String(c.key));
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string(c.key) + " in " + kTags[i]);
            // The templates have no nullptr entries, so unlike in the table of fixed texts each
            // row must match in all five languages.
            EXPECT_EQ(c.call(AppLocalizations::of(kLocales[i])), u(c.expected[i]));
        }
    }
    // Comparing the two sets makes a newly added template fail until it gets a row here, and also
    // a row whose key is no longer a template.
    QSet<QString> all;
    for (const char* key : AppLocalizations::templateKeys())
        all.insert(QLatin1String(key));
    EXPECT_EQ(covered, all) << "every template has its row";
}

// A bare label is the part of a template in front of its argument: "Order #A17" without the id
// leaves "Order #". The space after a colon is part of the expected text, so a trimmed label
// fails.
TEST_F(AppLocalizationsTest, BareLabelsKeepTheirSeparator) {
    // Here what names the template a label belongs to. It is used only in failure messages and is
    // not looked up anywhere.
    struct Case {
        const char* what;
        QString (AppLocalizations::*label)() const;
        const char* expected[5];
    } cases[] = {
        {"orderNumber",
         &AppLocalizations::orderNumberBareLabel,
         {"Order #", "注文 #", "주문 번호 #", "订单 #", "訂單 #"}},
        {"orderedAt",
         &AppLocalizations::orderedAtBareLabel,
         {"Ordered at: ", "注文日時: ", "주문 시간: ", "下单时间: ", "下單時間: "}},
        {"operator",
         &AppLocalizations::operatorBareLabel,
         {"Operator: ", "担当者: ", "담당자: ", "操作员: ", "操作員: "}},
        {"totalWithColon",
         &AppLocalizations::totalWithColonBareLabel,
         {"Total: ", "合計: ", "합계: ", "合计: ", "合計: "}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string(c.what) + " in " + kTags[i]);
            // The comparison is exact and goes through the parameterless getter, so no placeholder
            // may be left in the text.
            EXPECT_EQ((AppLocalizations::of(kLocales[i]).*c.label)(), u(c.expected[i]));
        }
    }
}

// Covers the choice of catalogue: Chinese with the script exactly "Hant" is Traditional, any other
// Chinese here is Simplified, and the remaining languages go by language code alone. The script
// counts only together with "zh", so "sr" with "Hant" ends in English.
TEST_F(AppLocalizationsTest, LocaleSelectsTheCatalogue) {
    struct Case {
        AppLocale locale;
        const char* expected;
        // Kept apart from expected because both "en" and an unknown language such as "de" give the
        // tag "en". Only this flag tells a real match from the fallback.
        bool supported;
    } cases[] = {
        {AppLocale(QStringLiteral("zh"), QStringLiteral("Hant")), "zh-Hant", true},
        {AppLocale(QStringLiteral("zh"), QStringLiteral("Hant"), QStringLiteral("TW")), "zh-Hant",
         true},
        {AppLocale(QStringLiteral("zh"), QStringLiteral("Hant"), QStringLiteral("SG")), "zh-Hant",
         true},
        {AppLocale(QStringLiteral("zh"), QStringLiteral("Hans")), "zh", true},
        {AppLocale(QStringLiteral("zh")), "zh", true},
        // The region plays no part: Taiwan or Hong Kong without a script is Simplified.
        {AppLocale(QStringLiteral("zh"), {}, QStringLiteral("TW")), "zh", true},
        {AppLocale(QStringLiteral("zh"), {}, QStringLiteral("HK")), "zh", true},
        {AppLocale(QStringLiteral("zh"), QStringLiteral("hant")), "zh", true}, // exactly "Hant"
        {AppLocale(QStringLiteral("en"), {}, QStringLiteral("US")), "en", true},
        {AppLocale(QStringLiteral("en"), {}, QStringLiteral("GB")), "en", true},
        {AppLocale(QStringLiteral("ja"), {}, QStringLiteral("JP")), "ja", true},
        {AppLocale(QStringLiteral("ko"), {}, QStringLiteral("KR")), "ko", true},
        {AppLocale(QStringLiteral("ko")), "ko", true},
        // Languages from outside (an order's language) read as English.
        {AppLocale(QStringLiteral("fr"), {}, QStringLiteral("FR")), "en", false},
        {AppLocale(QStringLiteral("de")), "en", false},
        {AppLocale(QStringLiteral("sr"), QStringLiteral("Hant")), "en", false},
        {AppLocale(QString()), "en", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.toString().toStdString());
        // Must give a usable catalogue for every row, even for a locale with an empty language,
        // which reads as English.
        const AppLocalizations& l10n = AppLocalizations::of(c.locale);
        EXPECT_EQ(l10n.languageTag(), QString::fromLatin1(c.expected));
        EXPECT_EQ(AppLocalizations::isSupported(c.locale), c.supported);
        // One instance per language for the whole process.
        const AppLocale canonical = QLatin1String(c.expected) == QLatin1String("zh-Hant")
                                        ? AppLocale::zhHant()
                                        : AppLocale(QString::fromLatin1(c.expected));
        // Compares addresses, not contents: "zh" with "Hant" and "TW" must return the very object
        // that zhHant() returns. The canonical locale takes a special case for "zh-Hant" because
        // the one-argument constructor is given a language code alone.
        EXPECT_EQ(&l10n, &AppLocalizations::of(canonical));
    }
}

// The inheritance is what lets a key without a Traditional text show the Simplified one, as "paid"
// does in the table of fixed texts.
TEST_F(AppLocalizationsTest, TraditionalChineseDerivesFromSimplified) {
    const AppLocalizations& hant = AppLocalizations::of(AppLocale::zhHant());
    // A dynamic_cast of a pointer gives nullptr on a mismatch, so a wrong class shows up as a
    // failed expectation and not as an exception.
    EXPECT_NE(dynamic_cast<const talvorin::AppLocalizationsZhHant*>(&hant), nullptr);
    EXPECT_NE(dynamic_cast<const talvorin::AppLocalizationsZh*>(&hant), nullptr);
    // The opposite direction: the Simplified catalogue must not be an object of the derived class,
    // or plain "zh" would show Traditional wording.
    EXPECT_EQ(dynamic_cast<const talvorin::AppLocalizationsZhHant*>(
                  &AppLocalizations::of(AppLocale::zh())),
              nullptr);
}

} // namespace
