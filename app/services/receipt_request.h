#pragma once

#include "models/order.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin {

/// The inputs of one bill or kitchen ticket: what the printing handler is
/// asked to print and what the receipt widget lays out from it.
struct ReceiptRequest {
    Order order;
    /// Staff name printed on the bill; none prints no operator line.
    std::optional<QString> operatorName;
    /// Kitchen ticket when true, bill when false.
    bool isKitchen = false;
    /// Language and script of the ticket ("zh" + "Hant" is Traditional
    /// Chinese). See receipt::ticketLanguage for the fallbacks.
    std::optional<QString> overrideLang;
    std::optional<QString> overrideScript;
    /// Menu categories to print; none prints every line.
    std::optional<QStringList> categoriesFilter;
    /// Menu ids that a running buffet plan makes free.
    QStringList buffetItemIds;
};

} // namespace talvorin
