/*
 * Supplies the fixed wording for the administration editors' checks, saves and loading states, one
 * complete set per UI language. AdminTexts::of picks the set from the locale and returns it by
 * value; the builders in the unnamed namespace each fill the struct by position. Some strings hold
 * %1 for an id, a limit, a price or a reason; nothing is substituted here, so the caller has to
 * fill it in.
 */
#include "screens/admin/admin_texts.h"

namespace talvorin::admin {

namespace {

AdminTexts english() {
    // The values follow the order in which AdminTexts declares its fields, and all are QStrings,
    // so two swapped lines still compile and show the wrong message. A field added in the middle
    // of the struct needs its text at the same place in all five sets; one left out at the end
    // becomes an empty text.
    return {
        QStringLiteral("Use only letters, digits, \"-\" and \"_\""),
        QStringLiteral("At most %1 characters"),
        QStringLiteral("A dish with the ID %1 already exists"),
        QStringLiteral("Enter a number of 0 or more"),
        QStringLiteral("Enter a number"),
        QStringLiteral("The price \"%1\" is not a number."),
        QStringLiteral("Not connected to the store: nothing was saved. Check the connection "
                       "and save again."),
        QStringLiteral("The picture could not be read: %1"),
        QStringLiteral("The picture is larger than %1 MB."),
        QStringLiteral("This file is not a picture that can be used."),
        QStringLiteral("Please correct the marked fields."),
        QStringLiteral("Loading the store's data…"),
        QStringLiteral("The store's data has not arrived. Check the connection to the store; this page opens as soon as the data arrives."),
        QStringLiteral("Saved"),
    };
}

AdminTexts japanese() {
    // The text for fixFields names the colour red here, in Korean and in both Chinese sets, while
    // English says only "marked"; another highlight colour in the editors would make these four
    // untrue.
    return {
        QStringLiteral("半角英数字と「-」「_」のみ使用できます"),
        QStringLiteral("%1文字以内で入力してください"),
        QStringLiteral("ID %1 の料理はすでに登録されています"),
        QStringLiteral("0以上の数値を入力してください"),
        QStringLiteral("数値を入力してください"),
        QStringLiteral("価格「%1」は数値ではありません。"),
        QStringLiteral("店舗サーバーに接続されていないため、保存されていません。接続を確認して"
                       "もう一度保存してください。"),
        QStringLiteral("画像を読み込めませんでした：%1"),
        QStringLiteral("画像が%1MBを超えています。"),
        QStringLiteral("このファイルは使用できる画像ではありません。"),
        QStringLiteral("赤く表示された項目を修正してください。"),
        QStringLiteral("店舗のデータを読み込んでいます…"),
        QStringLiteral("店舗のデータが届いていません。店舗サーバーとの接続を確認してください。データが届きしだい、この画面が開きます。"),
        QStringLiteral("保存しました"),
    };
}

AdminTexts korean() {
    // In "%1MB" the letter ends the marker for QString::arg. A digit directly after %1 would be
    // read as part of the marker's number.
    return {
        QStringLiteral("영문, 숫자, \"-\", \"_\"만 사용할 수 있습니다"),
        QStringLiteral("%1자 이내로 입력하세요"),
        QStringLiteral("ID %1 메뉴가 이미 있습니다"),
        QStringLiteral("0 이상의 숫자를 입력하세요"),
        QStringLiteral("숫자를 입력하세요"),
        QStringLiteral("가격 \"%1\"은(는) 숫자가 아닙니다."),
        QStringLiteral("매장 서버에 연결되어 있지 않아 저장되지 않았습니다. 연결을 확인한 뒤 다시 "
                       "저장하세요."),
        QStringLiteral("이미지를 읽을 수 없습니다: %1"),
        QStringLiteral("이미지가 %1MB를 넘습니다."),
        QStringLiteral("사용할 수 있는 이미지 파일이 아닙니다."),
        QStringLiteral("빨간색으로 표시된 항목을 수정하세요."),
        QStringLiteral("매장 데이터를 불러오는 중입니다…"),
        QStringLiteral("매장 데이터가 도착하지 않았습니다. 매장 서버 연결을 확인하세요. 데이터가 도착하면 바로 이 화면이 열립니다."),
        QStringLiteral("저장했습니다"),
    };
}

AdminTexts simplifiedChinese() {
    return {
        QStringLiteral("只能使用字母、数字、“-”和“_”"),
        QStringLiteral("最多 %1 个字符"),
        QStringLiteral("编号为 %1 的菜品已存在"),
        QStringLiteral("请输入不小于 0 的数字"),
        QStringLiteral("请输入数字"),
        QStringLiteral("价格“%1”不是数字。"),
        QStringLiteral("未连接到门店服务器，未保存任何内容。请检查网络连接后重新保存。"),
        QStringLiteral("无法读取图片：%1"),
        QStringLiteral("图片超过 %1 MB。"),
        QStringLiteral("该文件不是可用的图片。"),
        QStringLiteral("请修改标红的字段。"),
        QStringLiteral("正在加载门店数据…"),
        QStringLiteral("尚未收到门店数据。请检查与门店服务器的连接，数据一到即会打开此页面。"),
        QStringLiteral("已保存"),
    };
}

AdminTexts traditionalChinese() {
    return {
        QStringLiteral("只能使用字母、數字、「-」和「_」"),
        QStringLiteral("最多 %1 個字元"),
        QStringLiteral("編號為 %1 的菜品已存在"),
        QStringLiteral("請輸入不小於 0 的數字"),
        QStringLiteral("請輸入數字"),
        QStringLiteral("價格「%1」不是數字。"),
        QStringLiteral("未連線到門市伺服器，未儲存任何內容。請檢查網路連線後重新儲存。"),
        QStringLiteral("無法讀取圖片：%1"),
        QStringLiteral("圖片超過 %1 MB。"),
        QStringLiteral("此檔案不是可用的圖片。"),
        QStringLiteral("請修改標紅的欄位。"),
        QStringLiteral("正在載入門市資料…"),
        QStringLiteral("尚未收到門市資料。請檢查與門市伺服器的連線，資料一到即會開啟此頁面。"),
        QStringLiteral("已儲存"),
    };
}

} // namespace

AdminTexts AdminTexts::of(const AppLocale& locale) {
    // Tested before "zh": a Traditional Chinese locale whose languageCode is "zh" would otherwise
    // get the Simplified texts.
    if (locale.isTraditionalChinese())
        return traditionalChinese();
    if (locale.languageCode == QLatin1String("zh"))
        return simplifiedChinese();
    if (locale.languageCode == QLatin1String("ja"))
        return japanese();
    if (locale.languageCode == QLatin1String("ko"))
        return korean();
    // Any other language code ends here, "en" as well as one without a set of its own such as
    // "fr".
    return english();
}

} // namespace talvorin::admin
