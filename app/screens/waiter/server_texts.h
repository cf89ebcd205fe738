#pragma once

#include "platform/app_locale.h"

#include <QString>

#include <span>

namespace talvorin::waiter {

// The waiter station's own four-language text table, beside the shared
// catalogue: staff texts in English, Chinese, Japanese and Korean. A lookup
// reads the UI language's column ("zh" for both Chinese scripts), else the
// English one; a key the table lacks reads as the key itself.

/// Every key of the table.
enum class Text {
    serverTerminal,
    feeOrDiscount,
    tableOccupancy,
    vacant,
    occupied,
    guests,
    inputDishCode,
    add,
    viewCart,
    appendToOrder,
    emptyCart,
    seatCustomer,
    tableOnlyBooking,
    transferTable,
    selectTargetTable,
    transferConfirm,
    transferSuccess,
    linkTables,
    linkTablesDesc,
    linkedTo,
    linkedTablesTag,
    unlinkAll,
    unlinkSuccess,
    linkSuccess,
    saveLink,
    viewMasterOrder,
    unlinkSingleTable,
    reservationWaitingList,
    clickToSeatHint,
    exitRole,
    checkout,
    unpaid,
    noPlatformId,
    duration,
    printBill,
    printLanguage,
    selectPrintTarget,
    activeOrder,
    dishCodeNotFound,
    takeaway,
    soundTest,
    backToTables,
    markReady,
    markAllReady,
    undoServed,
    allServed,
    servingProgress,
    needCutlery,
    cutleryYes,
    cutleryNo,
    platformOrderIdLabel,
    platformOrderIdHint,
    takeaway1,
    takeaway2,
    takeaway3,
    takeaway4,
    paidOnline,
    completePickupArchive,
    callServiceTag,
    showServed,
    hideServed,
    viewAllItemsDetail,
    menuTab,
    cartAndBillTab,
    selectSpecs,
    soldOutBadge,
    noCategoryDishes,
    selectedItemsCount,
    viewActiveBill,
    networkErrorRetry,
    enterGuests,
    quickOrderEntry,
    search,
    cart,
    cartEmpty,
    total,
    submitOrder,
    quickPrintJa,
    remotePrintCashier,
    remotePrintKitchen,
    localPrint,
    openTable,
    guestsRequired,
    tableDetails,
    openTableOrder,
    confirmOrder,
    appendOrderAction,
    placeOrderForTable,
    tableWord,
    notConnected,
    sendingOrder,
    orderNotConfirmed,
    notConfirmedTag,
    selectTable,
    moveOntoBillTitle,
    moveOntoBillText,
    moveAnyway,
    linkHasOwnBill,
    linkHasOwnLinks,
    linkRefusedHint,
    linkMasterIsChild
};

/// One row of the table: the key, its name and its four texts.
struct TextRow {
    Text key;
    const char* name;
    const char* en;
    const char* zh;
    const char* ja;
    const char* ko;
};

/// Every row, in key order.
std::span<const TextRow> textRows();

/// The text of `key` in the language of `locale`: its column for "en", "zh"
/// (Traditional Chinese included), "ja" and "ko", else the English text.
QString text(Text key, const AppLocale& locale);
/// The same by the key's name; a name the table lacks reads as the name.
QString text(const QString& keyName, const AppLocale& locale);

/// `key`'s text with every "{name}" replaced by `value`.
QString text(Text key, const AppLocale& locale, const char* placeholder, const QString& value);

} // namespace talvorin::waiter
