#pragma once

#include "models/online_printer_device.h"
#include "models/order.h"
#include "services/socket_service.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace talvorin {

class AppScope;

/// Where a bill or kitchen ticket that staff ask for is printed: on this
/// terminal's printer when one is connected, else on the one printer node
/// the store reports online, else on a node or role chosen in the printer
/// selection sheet. No state of its own: it works with the scope's
/// PrintingService and SocketService.
///
/// Messages and the sheet appear only while `context` (the calling screen)
/// still exists. "Printing" and "sending" messages show only when the job
/// was printed or sent; a failure shows a red message with its reason, also
/// one that a printer node reports back for a job sent to it.
class SmartPrintHelper {
public:
    /// Called once when the routing's step is done (printed locally, handed
    /// to the connection service, warning shown, or the sheet closed).
    using Done = std::function<void()>;

    /// How long the routing waits for the node list after asking for it.
    static constexpr int kNodeListWaitMs = 150;
    /// How long after sending a job its reported failures still show.
    static constexpr int kOutcomeWaitMs = 60000;

    /// One choice of the selection sheet.
    struct Choice {
        enum class Kind { Local, Node, Role };
        Kind kind = Kind::Local;
        /// Node: the chosen node.
        OnlinePrinterDevice node;
        /// Role: the role and the print type sent to every node of it.
        QString role;
        QString printType;

        QVariant toVariant() const;
        static std::optional<Choice> fromVariant(const QVariant& value);
    };

    /// Routes the print job. Without a `languageCode` the UI locale's
    /// language and script are used; a given language keeps the given
    /// `scriptCode`, none included (the screen's script never replaces it).
    /// They travel with the job everywhere. With `forceSelect` the sheet
    /// always opens.
    static void printOrder(QWidget* context, AppScope& scope, const Order& order, bool isKitchen,
                           const std::optional<QString>& languageCode,
                           const std::optional<QString>& scriptCode, bool forceSelect = false,
                           Done done = {});

    /// Prints the tickets a preview showed, in the previewed language: all
    /// on this terminal's printer when one is connected (a failure shows in
    /// red on `context`), else each through printOrder (the one printer
    /// node, or the selection sheet for several), else, with no node online
    /// either, nothing is printed and `onNoPrinter` runs.
    static void printTickets(QWidget* context, AppScope& scope, const QList<Order>& tickets,
                             bool isKitchen, const QString& languageCode,
                             const std::optional<QString>& scriptCode,
                             const std::optional<QString>& operatorName,
                             const std::function<void()>& onNoPrinter);
    /// The selection sheet for every ticket, opened one after the other so
    /// that the last ticket's sheet lies on top.
    static void selectPrinters(QWidget* context, AppScope& scope, const QList<Order>& tickets,
                               bool isKitchen, const QString& languageCode,
                               const std::optional<QString>& scriptCode);

    /// Asks the store for the node list and opens the selection sheet;
    /// `done` runs when it closes (after the chosen job was started).
    static void showPrinterSelectionSheet(QWidget* context, AppScope& scope, bool isKitchen,
                                          const Order& order, const QString& languageCode,
                                          const std::optional<QString>& scriptCode, Done done = {});

    // ---- texts and jobs (pure; the sheet and the tests use them) ---------------

    /// "🇯🇵 日本語", "🇭🇰 繁體中文", "🇨🇳 简体中文", "🇺🇸 English", "🇰🇷 한국어",
    /// else the code itself.
    static QString getLangLabel(const QString& languageCode,
                                const std::optional<QString>& scriptCode);
    /// "单号 #<id> · 桌位 <table or 外带> · <kind> · <language label>".
    static QString sheetSubtitle(const Order& order, bool isKitchen, const QString& languageCode,
                                 const std::optional<QString>& scriptCode);
    /// "bill" or "kitchen".
    static QString printTypeOf(bool isKitchen);
    /// The job that sends `order` to `node`: operator the staff member
    /// (else "服务员"), the node's role and id.
    static RemotePrintJob nodeJob(const SocketService& socket, const Order& order, bool isKitchen,
                                  const OnlinePrinterDevice& node, const QString& languageCode,
                                  const std::optional<QString>& scriptCode);
    /// The job that sends `order` to every node of a role, as `printType`.
    static RemotePrintJob roleJob(const SocketService& socket, const Order& order,
                                  const QString& role, const QString& printType,
                                  const QString& languageCode,
                                  const std::optional<QString>& scriptCode);

    // Snack-bar texts.
    static QString localPrintText(const QString& orderId);
    static QString sendingText(const QString& deviceName);
    static QString noPrinterText();
    static QString localFailureText(const QString& reason);
    static QString notSentText();
};

} // namespace talvorin
