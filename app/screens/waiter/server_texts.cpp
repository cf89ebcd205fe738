/*
 * Holds the waiter screens' wording as one constant table, a row per key with a lookup name and a
 * text in English, Chinese, Japanese and Korean. A lookup finds its row either directly by the
 * enumeration value or through a hash from name to row index, and both ways end in rowText(),
 * which picks the language and falls back when a text is missing. Markers in braces such as
 * {count} stay in the stored texts and are filled in after the language is chosen, so each
 * translation can place them where its grammar needs them.
 */
#include "screens/waiter/server_texts.h"

#include <QHash>

namespace talvorin::waiter {

namespace {

// Keep the rows in the order of the enumeration: text() indexes by key.
constexpr TextRow kRows[] = {
    {Text::serverTerminal, "serverTerminal", "Server Terminal", "服务员终端", "接客端末",
     "서빙 터미널"},
    {Text::feeOrDiscount, "feeOrDiscount", "Fee / Discount", "费用/折扣", "料金/割引", "요금/할인"},
    {Text::tableOccupancy, "tableOccupancy", "Table Occupancy", "桌台状态", "座席状況",
     "테이블 현황"},
    {Text::vacant, "vacant", "Vacant", "空闲", "空席", "빈 테이블"},
    {Text::occupied, "occupied", "Occupied", "就餐中", "利用中", "사용 중"},
    {Text::guests, "guests", "Guests", "人数", "人数", "인원"},
    {Text::inputDishCode, "inputDishCode", "Enter dish code or name (e.g. 20 / beef)",
     "输入菜品编号或名称（如 20 / 牛肉）", "料理番号または料理名を入力（例：20 / 牛肉）",
     "메뉴 번호 또는 이름 입력 (예: 20 / 소고기)"},
    {Text::add, "add", "Add", "添加", "追加", "추가"},
    {Text::viewCart, "viewCart", "View Cart", "查看购物车", "カートを見る", "장바구니 보기"},
    {Text::appendToOrder, "appendToOrder", "Add to Active Order ({count} items)",
     "追加到当前账单 ({count} 件)", "注文を追加 ({count}点)", "주문에 추가 ({count}개)"},
    {Text::emptyCart, "emptyCart", "Cart is empty. Use quick entry to add dishes.",
     "购物车为空，请用快速录入添加菜品。", "カートは空です。クイック入力で料理を追加してください。",
     "장바구니가 비어 있습니다. 빠른 입력으로 메뉴를 추가하세요."},
    {Text::seatCustomer, "seatCustomer", "Seat Guest", "安排入座", "席へご案内", "좌석 안내"},
    {Text::tableOnlyBooking, "tableOnlyBooking", "📋 Table Only (Dine-in Order)",
     "📋 仅预定桌位 (到店点餐)", "📋 席のみ予約 (来店時注文)", "📋 테이블만 예약 (방문 후 주문)"},
    {Text::transferTable, "transferTable", "Transfer Table", "换桌", "席移動", "테이블 이동"},
    {Text::selectTargetTable, "selectTargetTable", "Select Destination Table", "选择目标桌号",
     "移動先の席を選択", "이동할 테이블 선택"},
    {Text::transferConfirm, "transferConfirm", "Confirm Table", "确认桌号", "この席に決定",
     "테이블 확정"},
    {Text::transferSuccess, "transferSuccess", "Order successfully moved to", "订单已成功转入",
     "へ移動しました", "(으)로 이동 완료"},
    {Text::linkTables, "linkTables", "Link Tables", "连台", "席を連結", "테이블 연결"},
    {Text::linkTablesDesc, "linkTablesDesc",
     "Merge other tables into this order. Guests scanning any table QR code will order to this "
     "ticket.",
     "将其他桌并入本单。客人扫描任一桌的二维码点餐，都会记入这张单。",
     "他の席をこの注文にまとめます。どの席のQRコードから注文しても、この伝票に入ります。",
     "다른 테이블을 이 주문에 합칩니다. 어느 테이블의 QR 코드로 주문해도 이 전표에 들어갑니다."},
    {Text::linkedTo, "linkedTo", "Linked to Table {table}", "并入 {table}号桌",
     "{table}番席に連結中", "{table}번 테이블에 연결됨"},
    {Text::linkedTablesTag, "linkedTablesTag", "Linked: {tables}", "连台: {tables}",
     "連結: {tables}", "연결: {tables}"},
    {Text::unlinkAll, "unlinkAll", "Unlink All", "全部解除连台", "すべて連結解除",
     "모두 연결 해제"},
    {Text::unlinkSuccess, "unlinkSuccess", "Tables unlinked", "已解除连台", "連結を解除しました",
     "테이블 연결을 해제했습니다"},
    {Text::linkSuccess, "linkSuccess", "Tables linked successfully", "连台成功", "席を連結しました",
     "테이블을 연결했습니다"},
    {Text::saveLink, "saveLink", "Save Link", "保存连台", "連結を保存", "연결 저장"},
    {Text::viewMasterOrder, "viewMasterOrder", "View Group Order ({table})",
     "查看团体主订单 ({table}号桌)", "グループ注文を表示 ({table}番席)",
     "단체 주문 보기 ({table}번)"},
    {Text::unlinkSingleTable, "unlinkSingleTable", "Unlink This Table", "解除本桌连台",
     "この席の連結を解除", "이 테이블 연결 해제"},
    {Text::reservationWaitingList, "reservationWaitingList", "Upcoming Reservations ({count})",
     "待到店预订单 ({count})", "来店予約 ({count})", "방문 예약 ({count})"},
    {Text::clickToSeatHint, "clickToSeatHint", "Click to seat guest at table", "点击为客人安排桌位",
     "タップして席へご案内", "눌러서 테이블로 안내"},
    {Text::exitRole, "exitRole", "Exit", "退出", "終了", "나가기"},
    {Text::checkout, "checkout", "Checkout", "结账", "会計", "결제"},
    {Text::unpaid, "unpaid", "Unpaid", "未付款", "未会計", "미결제"},
    {Text::noPlatformId, "noPlatformId", "No Platform ID", "无平台单号", "注文番号なし",
     "주문 번호 없음"},
    {Text::duration, "duration", "Duration", "用餐时长", "滞在時間", "이용 시간"},
    {Text::printBill, "printBill", "Print Bill", "打印账单", "伝票を印刷", "계산서 인쇄"},
    {Text::printLanguage, "printLanguage", "Print Language", "打印语言", "印刷言語", "인쇄 언어"},
    {Text::selectPrintTarget, "selectPrintTarget", "Select Printer Target", "选择打印机",
     "印刷先を選択", "프린터 선택"},
    {Text::activeOrder, "activeOrder", "Active Order Details", "当前订单明细", "ご注文内容",
     "현재 주문 내역"},
    {Text::dishCodeNotFound, "dishCodeNotFound", "Dish code \"{code}\" not found",
     "未找到菜品编号“{code}”", "料理番号「{code}」が見つかりません",
     "메뉴 번호 \"{code}\"을(를) 찾을 수 없습니다"},
    {Text::takeaway, "takeaway", "Takeaway / Delivery", "外卖/自取", "テイクアウト/デリバリー",
     "포장/배달"},
    {Text::soundTest, "soundTest", "Sound Test", "声音测试", "サウンドテスト", "소리 테스트"},
    {Text::backToTables, "backToTables", "Back to Tables", "返回桌台", "席一覧に戻る",
     "테이블 목록으로"},
    {Text::markReady, "markReady", "Mark Served", "标记已上菜", "提供済みにする", "서빙 완료"},
    {Text::markAllReady, "markAllReady", "All Served", "全部上齐", "すべて提供済み",
     "모두 서빙 완료"},
    {Text::undoServed, "undoServed", "Undo", "撤销", "取り消し", "되돌리기"},
    {Text::allServed, "allServed", "All Served", "已全部上齐", "すべて提供済み", "모두 서빙 완료"},
    {Text::servingProgress, "servingProgress", "Served {ready}/{total}", "出菜 {ready}/{total}",
     "提供 {ready}/{total}", "제공 {ready}/{total}"},
    {Text::needCutlery, "needCutlery", "Tableware / Cutlery", "餐具", "食器・カトラリー",
     "수저·식기"},
    {Text::cutleryYes, "cutleryYes", "Provide Cutlery", "需要餐具", "カトラリーあり", "수저 필요"},
    {Text::cutleryNo, "cutleryNo", "No Cutlery", "不需要餐具", "カトラリー不要", "수저 불필요"},
    {Text::platformOrderIdLabel, "platformOrderIdLabel", "Platform Order ID", "平台单号",
     "配達アプリの注文番号", "배달앱 주문 번호"},
    {Text::platformOrderIdHint, "platformOrderIdHint", "e.g. Uber/Demaecan/Meituan #",
     "如 Uber/出前馆/美团 单号", "例：Uber・出前館・美団の番号", "예: Uber/데마에칸/메이투안 번호"},
    {Text::takeaway1, "takeaway1", "Takeaway 1", "外卖 1", "テイクアウト 1", "포장/배달 1"},
    {Text::takeaway2, "takeaway2", "Takeaway 2", "外卖 2", "テイクアウト 2", "포장/배달 2"},
    {Text::takeaway3, "takeaway3", "Takeaway 3", "外卖 3", "テイクアウト 3", "포장/배달 3"},
    {Text::takeaway4, "takeaway4", "Takeaway 4", "外卖 4", "テイクアウト 4", "포장/배달 4"},
    {Text::paidOnline, "paidOnline", "Paid Online", "已在线支付", "オンライン決済済み",
     "온라인 결제 완료"},
    {Text::completePickupArchive, "completePickupArchive", "Complete & Archive", "完成取餐并归档",
     "受け渡し完了・保存", "픽업 완료 및 보관"},
    {Text::callServiceTag, "callServiceTag", "Call", "呼叫", "呼び出し", "호출"},
    {Text::showServed, "showServed", "Show Served", "显示已上菜", "提供済みを表示",
     "서빙 완료 보기"},
    {Text::hideServed, "hideServed", "Hide Served", "隐藏已上菜", "提供済みを隠す",
     "서빙 완료 숨기기"},
    {Text::viewAllItemsDetail, "viewAllItemsDetail", "View All Items Details", "查看全部菜品明细",
     "すべての料理を表示", "전체 메뉴 내역 보기"},
    {Text::menuTab, "menuTab", "Order Menu", "点餐菜单", "注文メニュー", "주문 메뉴"},
    {Text::cartAndBillTab, "cartAndBillTab", "Cart & Bill", "购物车与账单", "カート・伝票",
     "장바구니·계산서"},
    {Text::selectSpecs, "selectSpecs", "Options", "选规格", "オプション", "옵션"},
    {Text::soldOutBadge, "soldOutBadge", "Sold Out", "已售罄", "売り切れ", "품절"},
    {Text::noCategoryDishes, "noCategoryDishes", "No dishes found", "暂无菜品", "料理がありません",
     "메뉴가 없습니다"},
    {Text::selectedItemsCount, "selectedItemsCount", "Selected {count}", "已选 {count} 件",
     "{count} 点選択中", "{count}개 선택됨"},
    {Text::viewActiveBill, "viewActiveBill", "View Bill & Serving", "查看账单与上菜",
     "伝票・提供状況を見る", "계산서·서빙 현황 보기"},
    {Text::networkErrorRetry, "networkErrorRetry",
     "Network disconnected or timeout, failed to update dish. Please retry!",
     "网络断开或超时，菜品状态更新失败，请重试！",
     "通信が切断されたかタイムアウトしたため、料理の状態を更新できませんでした。もう一度お試しくだ"
     "さい。",
     "네트워크 연결이 끊기거나 시간이 초과되어 메뉴 상태를 변경하지 못했습니다. 다시 시도해 "
     "주세요!"},
    {Text::enterGuests, "enterGuests", "Enter Number of Guests", "输入用餐人数", "人数を入力",
     "인원 입력"},
    {Text::quickOrderEntry, "quickOrderEntry", "Quick Order Entry", "快速点餐", "クイック注文",
     "빠른 주문"},
    {Text::search, "search", "Search", "搜索", "検索", "검색"},
    {Text::cart, "cart", "Order List ({count})", "点餐清单 ({count})", "注文リスト ({count})",
     "주문 목록 ({count})"},
    {Text::cartEmpty, "cartEmpty", "No items added to this table yet", "本桌尚未添加菜品",
     "この席にはまだ料理がありません", "이 테이블에 추가된 메뉴가 없습니다"},
    {Text::total, "total", "Total", "合计", "合計", "합계"},
    {Text::submitOrder, "submitOrder", "Submit Order", "提交订单", "注文を送信", "주문 전송"},
    {Text::quickPrintJa, "quickPrintJa", "Quick JA", "快速日文", "日本語で印刷",
     "일본어 빠른 인쇄"},
    {Text::remotePrintCashier, "remotePrintCashier", "Print at Cashier", "在收银台打印",
     "レジで印刷", "계산대에서 인쇄"},
    {Text::remotePrintKitchen, "remotePrintKitchen", "Print Kitchen Ticket", "打印厨房单",
     "キッチン伝票を印刷", "주방 주문서 인쇄"},
    {Text::localPrint, "localPrint", "Local Printer", "本机打印机", "この端末のプリンター",
     "이 기기 프린터"},
    {Text::openTable, "openTable", "Open Table", "开台", "席を開く", "테이블 열기"},
    {Text::guestsRequired, "guestsRequired", "Please enter a valid guest count", "请输入有效的人数",
     "正しい人数を入力してください", "올바른 인원을 입력하세요"},
    {Text::tableDetails, "tableDetails", "Table Details", "桌台详情", "席の詳細", "테이블 상세"},
    {Text::openTableOrder, "openTableOrder", "Open Order Screen", "打开点餐页面", "注文画面を開く",
     "주문 화면 열기"},
    {Text::confirmOrder, "confirmOrder", "Confirm Order", "确认下单", "注文を確定", "주문 확정"},
    {Text::appendOrderAction, "appendOrderAction", "Append Order", "追加点餐", "追加注文",
     "추가 주문"},
    {Text::placeOrderForTable, "placeOrderForTable", "Place Order ({count} items)",
     "下单 ({count} 件)", "注文する ({count}点)", "주문하기 ({count}개)"},
    {Text::tableWord, "tableWord", "Table", "桌号", "テーブル", "테이블"},
    {Text::notConnected, "notConnected",
     "Not connected to the store: nothing was sent. Please try again.",
     "未连接到门店服务器，未发送任何内容，请重试。",
     "店舗サーバーに接続されていないため、送信されていません。もう一度お試しください。",
     "매장 서버에 연결되어 있지 않아 전송되지 않았습니다. 다시 시도해 주세요."},
    {Text::sendingOrder, "sendingOrder", "Sending…", "正在发送…", "送信中…", "전송 중…"},
    {Text::orderNotConfirmed, "orderNotConfirmed",
     "Not confirmed yet: the store has not answered. The order is kept and will be settled when "
     "the connection is back.",
     "尚未确认：门店服务器还没有回应。订单已保留，连接恢复后会自动核对。",
     "未確認：店舗サーバーからまだ応答がありません。注文は保持され、接続が戻ると自動で確認されます"
     "。",
     "아직 확인되지 않음: 매장 서버의 응답이 없습니다. 주문은 보관되며 연결이 복구되면 자동으로 "
     "확인됩니다."},
    {Text::notConfirmedTag, "notConfirmedTag", "Not confirmed yet", "尚未确认", "未確認", "미확인"},
    {Text::selectTable, "selectTable", "Select a table", "请选择桌台", "席を選択してください",
     "테이블을 선택하세요"},
    {Text::moveOntoBillTitle, "moveOntoBillTitle", "This table already has a bill", "该桌已有订单",
     "この席には注文があります", "이 테이블에는 주문이 있습니다"},
    {Text::moveOntoBillText, "moveOntoBillText",
     "{table} already has bill #{other}. Move bill #{order} there too? Both bills stay open on "
     "{table}.",
     "{table} 已有订单 #{other}。仍要将订单 #{order} 转入吗？两张订单都会留在 {table}。",
     "{table}にはすでに注文 #{other} があります。注文 #{order} もこの席に移しますか？"
     "両方の注文が{table}に残ります。",
     "{table}에는 이미 주문 #{other}이(가) 있습니다. 주문 #{order}도 옮길까요? 두 주문 모두 "
     "{table}에 남습니다."},
    {Text::moveAnyway, "moveAnyway", "Move Anyway", "仍然转入", "移動する", "이동하기"},
    {Text::linkHasOwnBill, "linkHasOwnBill", "Own bill", "有未结订单", "注文あり", "주문 있음"},
    {Text::linkHasOwnLinks, "linkHasOwnLinks", "Has linked tables", "已有连台", "連結席あり",
     "연결된 테이블 있음"},
    {Text::linkRefusedHint, "linkRefusedHint",
     "A table with its own open bill or its own linked tables cannot be linked: settle or unlink "
     "it first.",
     "有未结订单或已有连台的桌不能并入，请先结账或解除连台。",
     "自分の注文がある席や、他の席を連結している席は連結できません。先に会計するか連結を解除してく"
     "ださい。",
     "자체 주문이 있거나 다른 테이블이 연결된 테이블은 연결할 수 없습니다. 먼저 결제하거나 연결을 "
     "해제하세요."},
    {Text::linkMasterIsChild, "linkMasterIsChild",
     "This table is linked to Table {table}: link tables from that table.",
     "本桌已并入 {table}号桌，请在该桌操作连台。",
     "この席は{table}番席に連結されています。連結はその席から行ってください。",
     "이 테이블은 {table}번 테이블에 연결되어 있습니다. 그 테이블에서 연결하세요."},
};

// Holds only while linkMasterIsChild is the last enumerator and the values run from 0 without
// gaps: if its value is N, the table needs N + 1 rows. A key added after it has to replace it
// here, along with its new row. The check compares counts, not positions, so two swapped rows
// still compile and each key then shows the other's words; their order has to be kept by hand.
static_assert(std::size(kRows) == std::size_t(Text::linkMasterIsChild) + 1,
              "one row per key, in key order");

// Picks the text by an exact, case-sensitive match on the bare language code: "ja" selects the
// Japanese text, while "en", an empty code, an unlisted "fr" or a code with a region such as
// "zh-CN" all end at English. The result points into the row and may be null or empty, which
// rowText() deals with. A further language needs a field in the row, a text in the table and a
// branch here.
const char* column(const TextRow& row, const QString& language) {
    if (language == QLatin1String("zh"))
        return row.zh;
    if (language == QLatin1String("ja"))
        return row.ja;
    if (language == QLatin1String("ko"))
        return row.ko;
    return row.en;
}

// Resolves in three steps: the chosen language, then English, then the key's own name, so a gap in
// a translation shows readable words instead of a blank. With an empty Japanese text and "Total"
// in English, a Japanese screen shows "Total"; with both empty it shows "total", the name.
QString rowText(const TextRow& row, const AppLocale& locale) {
    const char* chosen = column(row, locale.languageCode);
    // Null and "" both count as missing; the pointer is tested first because reading the first
    // character of a null text would crash. The texts hold Chinese, Japanese and Korean
    // characters, hence the decoding as UTF-8.
    if (chosen && *chosen)
        return QString::fromUtf8(chosen);
    if (row.en && *row.en)
        return QString::fromUtf8(row.en);
    // The names are plain ASCII identifiers, so Latin-1 decoding is exact for them.
    return QString::fromLatin1(row.name);
}

} // namespace

// A view of the table itself, not a copy: it stays valid for the whole run, and element i is the
// row of the key with value i.
std::span<const TextRow> textRows() {
    return kRows;
}

// The key's value is the array index, with no search: vacant has the value 3 and reads the fourth
// row, giving "空席" for "ja". The key must therefore be a real enumerator; a number cast to Text
// from elsewhere has to be range-checked by the caller first.
QString text(Text key, const AppLocale& locale) {
    return rowText(kRows[std::size_t(key)], locale);
}

// The lookup for callers that hold a key's name as a string. The match is case-sensitive:
// "viewCart" finds its row, whereas "ViewCart" matches none and comes back unchanged.
QString text(const QString& keyName, const AppLocale& locale) {
    // Built once, on the first call, and only read afterwards; C++ guarantees that simultaneous
    // first calls wait for a single initialisation. Later lookups cost one hash access instead of
    // a walk through the table.
    static const QHash<QString, std::size_t> byName = [] {
        QHash<QString, std::size_t> names;
        // The names have to be unique: insert() replaces an existing entry, so of two rows with
        // the same name only the later one could be found this way, though both would still be
        // reachable by their enumeration values.
        for (std::size_t i = 0; i < std::size(kRows); ++i)
            names.insert(QString::fromLatin1(kRows[i].name), i);
        return names;
    }();
    const auto it = byName.constFind(keyName);
    // An unknown name is returned as the text itself, so a mistyped key shows up on the screen
    // rather than leaving an empty label.
    if (it == byName.constEnd())
        return keyName;
    return rowText(kRows[*it], locale);
}

// Fills one marker, whose name is given without the braces: "count" with "3" turns "Place Order
// ({count} items)" into "Place Order (3 items)". Numbers have to be formatted by the caller, as
// the value is inserted unchanged. A text without that marker comes back as it is.
QString text(Text key, const AppLocale& locale, const char* placeholder, const QString& value) {
    // Every occurrence is replaced, which moveOntoBillText relies on, as it names {table} more
    // than once. Other markers remain: after "ready" is filled with "2", servingProgress reads
    // "Served 2/{total}", and the caller replaces the rest in the returned string. A value that
    // itself contains a later marker, such as "{total}", would be changed by that later step, so
    // free text is best filled in last.
    return text(key, locale)
        .replace(QLatin1Char('{') + QLatin1String(placeholder) + QLatin1Char('}'), value);
}

} // namespace talvorin::waiter
