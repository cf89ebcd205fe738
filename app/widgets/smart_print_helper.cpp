/*
 * Decides where a print request goes and takes it there: to this terminal's printer, to an online
 * node, to a role, or first to a selection sheet. printOrder() settles language and script, waits
 * briefly if no printer is known, and calls route(), which picks printLocally(), sendJob() or the
 * sheet; the sheet's answer leads back to the same two functions. The calling screen is held as a
 * QPointer because answers come later, when it may be closed. The caller's done callback has to be
 * run or passed on along each routing path.
 */
#include "widgets/smart_print_helper.h"

#include "app_scope.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/snack_bar_host.h"
#include "services/locale_provider.h"
#include "services/printing_service.h"
#include "widgets/printer_selection_sheet.h"

#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <memory>

namespace talvorin {
namespace {

using ui::SnackKind;

/// Replaces whatever snack bar shows with a floating one, while the
/// calling screen exists.
void showSnack(const QPointer<QWidget>& context, const QString& text, SnackKind kind,
               int durationMs) {
    // Delayed callbacks end up here, so the screen may already be gone. A screen for which no
    // snack bar host is found gets no message either.
    if (!context)
        return;
    ui::SnackBarHost* host = ui::SnackBarHost::of(context);
    if (!host)
        return;
    host->hideCurrent();
    ui::SnackBar bar;
    bar.text = text;
    bar.kind = kind;
    bar.durationMs = durationMs;
    bar.floating = true;
    host->show(bar);
}

// A caller may leave done empty, and calling an empty std::function throws, so the routing code
// calls it through this test.
void finish(const SmartPrintHelper::Done& done) {
    if (done)
        done();
}

/// Prints on this terminal's printer and waits for the outcome. With
/// `announce` the success is told in a snack bar; a failure always is.
void printLocally(const QPointer<QWidget>& context, AppScope& scope, const Order& order,
                  bool isKitchen, const QString& languageCode,
                  const std::optional<QString>& scriptCode, bool announce,
                  SmartPrintHelper::Done done) {
    PrintingService& printing = scope.printing();
    const std::optional<QString> operatorName = scope.socket().operatorName();
    const QString orderId = order.id;
    // The callback holds copies of the order id and of done, because the outcome may arrive after
    // the reference parameters are gone. done runs after a success and a failure alike.
    PrintDone ended = [context, orderId, announce, done](const PrintOutcome& outcome) {
        if (!outcome.success)
            showSnack(context, SmartPrintHelper::localFailureText(outcome.error), SnackKind::Error,
                      4000);
        else if (announce)
            showSnack(context, SmartPrintHelper::localPrintText(orderId), SnackKind::Neutral, 2000);
        finish(done);
    };
    if (isKitchen)
        printing.printKitchenOrder(order, operatorName, languageCode, scriptCode, std::nullopt,
                                   std::move(ended));
    else
        printing.printOrder(order, operatorName, languageCode, scriptCode, std::nullopt,
                            std::move(ended));
}

/// While the calling screen exists, and for a while after a job for
/// `orderId` was sent, every failure the store reports for it (a node that
/// could not print, a relay the store refused) shows in red.
void watchOutcome(const QPointer<QWidget>& context, AppScope& scope, const QString& orderId) {
    // Without a screen there is nowhere to show a failure and no parent to own the watcher.
    if (!context)
        return;
    auto* watcher = new QObject(context.data()); // goes with the screen
    QObject::connect(&scope.socket(), &SocketService::remotePrintOutcomeStream, watcher,
                     [context, orderId](const RemotePrintOutcome& outcome) {
                         // A failure without an order id cannot be matched to an order, so it is
                         // shown too. While order 17 is watched, a failure for 18 is dropped, and
                         // one for 17 or without an id appears.
                         if (outcome.success || (outcome.orderId && *outcome.orderId != orderId))
                             return;
                         showSnack(context, outcome.text, SnackKind::Error, 4000);
                     });
    // Ends the watch after 60000 ms, one minute. Deleting the watcher also drops its connection.
    // As the timer's context object it cancels this call if the closing screen has deleted it
    // first.
    QTimer::singleShot(SmartPrintHelper::kOutcomeWaitMs, watcher, &QObject::deleteLater);
}

/// Hands a job to the connection service. With `announce` the sending is
/// told in a snack bar; a job that could not be sent always is, and so is
/// a failure reported back.
void sendJob(const QPointer<QWidget>& context, AppScope& scope, const RemotePrintJob& job,
             const QString& targetName, bool announce) {
    // A job that was not accepted gets the error message and no watcher, since no outcome is to be
    // expected for it.
    if (!scope.socket().requestRemotePrint(job)) {
        showSnack(context, SmartPrintHelper::notSentText(), SnackKind::Error, 4000);
        return;
    }
    watchOutcome(context, scope, job.orderId);
    if (announce)
        showSnack(context, SmartPrintHelper::sendingText(targetName), SnackKind::Neutral, 2000);
}

// Without forceSelect the order of preference is the local printer, a warning when there are no
// nodes, the single node, and the sheet for two or more. Local printing and the single-node job go
// ahead even if the screen has closed; only the sheet needs it. Each branch either runs done or
// hands it on, and a new branch must do exactly one of the two, or the caller is told twice or not
// at all.
void route(const QPointer<QWidget>& context, AppScope& scope, const Order& order, bool isKitchen,
           const QString& languageCode, const std::optional<QString>& scriptCode, bool forceSelect,
           bool hasLocal, SmartPrintHelper::Done done) {
    const QList<OnlinePrinterDevice> nodes = scope.socket().remotePrinters();
    if (!forceSelect) {
        if (hasLocal) {
            printLocally(context, scope, order, isKitchen, languageCode, scriptCode, true,
                         std::move(done));
            return;
        }
        if (nodes.isEmpty()) {
            showSnack(context, SmartPrintHelper::noPrinterText(), SnackKind::Warning, 3000);
            finish(done);
            return;
        }
        if (nodes.size() == 1) {
            // The reference points into the local list, which lives until this function returns.
            const OnlinePrinterDevice& node = nodes.front();
            sendJob(context, scope,
                    SmartPrintHelper::nodeJob(scope.socket(), order, isKitchen, node, languageCode,
                                              scriptCode),
                    node.deviceName, true);
            // done runs whether or not the job could be sent; sendJob() has already reported a
            // refusal.
            finish(done);
            return;
        }
    }
    // The sheet opens on the calling screen, so a closed screen ends the request here without
    // printing, yet done still runs.
    if (!context) {
        finish(done);
        return;
    }
    SmartPrintHelper::showPrinterSelectionSheet(context, scope, isKitchen, order, languageCode,
                                                scriptCode, std::move(done));
}

} // namespace

// ---- choices ------------------------------------------------------------------------

QVariant SmartPrintHelper::Choice::toVariant() const {
    // The keys must match those in fromVariant(). "nodeRole" is the role of the chosen device and
    // "role" the role chosen as a target, so they need separate keys. Of the node only id, name
    // and role travel; a further field needs a key in both methods.
    QVariantMap map;
    map[QStringLiteral("kind")] = static_cast<int>(kind);
    map[QStringLiteral("deviceId")] = node.deviceId;
    map[QStringLiteral("deviceName")] = node.deviceName;
    map[QStringLiteral("nodeRole")] = node.role;
    map[QStringLiteral("role")] = role;
    map[QStringLiteral("printType")] = printType;
    return map;
}

std::optional<SmartPrintHelper::Choice>
SmartPrintHelper::Choice::fromVariant(const QVariant& value) {
    // A value that is not a map, such as an invalid QVariant, counts as no choice.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    Choice choice;
    // A missing kind reads as -1 and is refused. The upper bound relies on Role being the last
    // enumerator: 0, 1 and 2 pass and 3 does not, so a kind added after Role needs the bound
    // moved.
    const int kind = map.value(QStringLiteral("kind"), -1).toInt();
    if (kind < 0 || kind > static_cast<int>(Kind::Role))
        return std::nullopt;
    choice.kind = static_cast<Kind>(kind);
    choice.node.deviceId = map.value(QStringLiteral("deviceId")).toString();
    choice.node.deviceName = map.value(QStringLiteral("deviceName")).toString();
    choice.node.role = map.value(QStringLiteral("nodeRole")).toString();
    choice.role = map.value(QStringLiteral("role")).toString();
    choice.printType = map.value(QStringLiteral("printType")).toString();
    return choice;
}

// ---- routing -------------------------------------------------------------------------

void SmartPrintHelper::printOrder(QWidget* context, AppScope& scope, const Order& order,
                                  bool isKitchen, const std::optional<QString>& languageCode,
                                  const std::optional<QString>& scriptCode, bool forceSelect,
                                  Done done) {
    // A chosen language keeps its own script (none is a choice too: "zh"
    // without a script is Simplified); only a defaulted language takes the
    // screen's script with it.
    const AppLocale& locale = scope.locale().locale();
    const QString language = languageCode.value_or(locale.languageCode);
    // On a "zh" screen with script "Hant", giving neither language nor script results in "zh" with
    // "Hant", while an explicit "zh" without a script stays without one. A script given without a
    // language is kept and joined to the screen's language.
    std::optional<QString> script = scriptCode;
    if (!languageCode && !script && !locale.scriptCode.isEmpty())
        script = locale.scriptCode;

    const QPointer<QWidget> guard(context);
    SocketService& socket = scope.socket();
    const bool hasLocal = scope.printing().isConnected();
    // Asking and waiting happen only when neither a local printer nor a node is known. Otherwise
    // routing starts within this call.
    if (!hasLocal && socket.remotePrinters().isEmpty()) {
        socket.refreshOnlinePrinters();
        // Without a connection there is no wait. Routing goes on with the node list as it stands,
        // and while that is empty it ends in the warning, or in the sheet with forceSelect.
        if (socket.isConnected()) {
            // Look again once the store has had a moment to answer.
            QTimer::singleShot(kNodeListWaitMs, &scope,
                               [guard, &scope, order, isKitchen, language, script, forceSelect,
                                hasLocal, done = std::move(done)]() mutable {
                                   // Order, language and script are copies, as the caller's
                                   // references may be gone by now. scope is captured by reference
                                   // but is also the timer's context, so this does not run once
                                   // scope is destroyed. hasLocal is false on this path, and
                                   // route() reads the node list afresh.
                                   route(guard, scope, order, isKitchen, language, script,
                                         forceSelect, hasLocal, std::move(done));
                               });
            return;
        }
    }
    route(guard, scope, order, isKitchen, language, script, forceSelect, hasLocal, std::move(done));
}

void SmartPrintHelper::printTickets(QWidget* context, AppScope& scope, const QList<Order>& tickets,
                                    bool isKitchen, const QString& languageCode,
                                    const std::optional<QString>& scriptCode,
                                    const std::optional<QString>& operatorName,
                                    const std::function<void()>& onNoPrinter) {
    PrintingService& printing = scope.printing();
    const QPointer<QWidget> guard(context);
    // The connection is tested once for the whole batch, so the tickets are not split between the
    // local printer and the nodes.
    if (printing.isConnected()) {
        // Started one after the other, not waiting for each other.
        for (const Order& ticket : tickets) {
            // This also runs after a success and then stays silent. When several tickets fail,
            // each message replaces the one before it.
            PrintDone failed = [guard](const PrintOutcome& outcome) {
                if (!outcome.success)
                    showSnack(guard, localFailureText(outcome.error), SnackKind::Error, 4000);
            };
            if (isKitchen)
                printing.printKitchenOrder(ticket, operatorName, languageCode, scriptCode,
                                           std::nullopt, std::move(failed));
            else
                printing.printOrder(ticket, operatorName, languageCode, scriptCode, std::nullopt,
                                    std::move(failed));
        }
        return;
    }
    // The list is tested before handing over, because with no node printOrder() would show its own
    // warning for each ticket instead of the single onNoPrinter call.
    if (!scope.socket().remotePrinters().isEmpty()) {
        for (const Order& ticket : tickets)
            printOrder(context, scope, ticket, isKitchen, languageCode, scriptCode, false);
        return;
    }
    if (onNoPrinter)
        onNoPrinter();
}

void SmartPrintHelper::selectPrinters(QWidget* context, AppScope& scope,
                                      const QList<Order>& tickets, bool isKitchen,
                                      const QString& languageCode,
                                      const std::optional<QString>& scriptCode) {
    // The true is forceSelect, so even a connected local printer is not used without asking. If no
    // printer is known but the service is connected, each sheet opens only after the wait in
    // printOrder().
    for (const Order& ticket : tickets)
        printOrder(context, scope, ticket, isKitchen, languageCode, scriptCode, true);
}

void SmartPrintHelper::showPrinterSelectionSheet(QWidget* context, AppScope& scope, bool isKitchen,
                                                 const Order& order, const QString& languageCode,
                                                 const std::optional<QString>& scriptCode,
                                                 Done done) {
    // The node list is requested before the sheet is built, without waiting for the answer.
    scope.socket().refreshOnlinePrinters();
    const QPointer<QWidget> guard(context);
    auto* content = new PrinterSelectionSheet(scope, order, isKitchen, languageCode, scriptCode);
    ui::BottomSheet::Options options;
    options.topRadius = 20;
    options.fullHeight = true;
    options.objectName = QStringLiteral("printer_selection_sheet");
    ui::BottomSheet::open(
        context, content,
        [guard, &scope, order, isKitchen, languageCode, scriptCode,
         done = std::move(done)](const QVariant& result) {
            // Closing the sheet without a valid choice prints nothing, but the caller still gets
            // its done.
            const std::optional<Choice> choice = Choice::fromVariant(result);
            if (!choice) {
                finish(done);
                return;
            }
            switch (choice->kind) {
            case Choice::Kind::Local:
                // Returns instead of breaking, because printLocally() passes done on to run after
                // the print outcome; reaching finish() below as well would run it twice. The false
                // here and in the other cases leaves out the progress message, while failures
                // still show.
                printLocally(guard, scope, order, isKitchen, languageCode, scriptCode, false, done);
                return;
            case Choice::Kind::Node:
                // Node and role jobs go on to finish() right after the hand-over and do not wait
                // for the node to print.
                sendJob(guard, scope,
                        nodeJob(scope.socket(), order, isKitchen, choice->node, languageCode,
                                scriptCode),
                        choice->node.deviceName, false);
                break;
            case Choice::Kind::Role:
                sendJob(guard, scope,
                        roleJob(scope.socket(), order, choice->role, choice->printType,
                                languageCode, scriptCode),
                        choice->role, false);
                break;
            }
            finish(done);
        },
        options);
}

// ---- texts and jobs --------------------------------------------------------------------

QString SmartPrintHelper::getLangLabel(const QString& languageCode,
                                       const std::optional<QString>& scriptCode) {
    // Codes are compared exactly, so "JA" is not recognised and comes back unchanged.
    if (languageCode == QLatin1String("ja"))
        return QStringLiteral("🇯🇵 日本語");
    // An empty optional does not equal "Hant", so "zh" without a script gets the Simplified label,
    // as does "zh" with another script.
    if (languageCode == QLatin1String("zh"))
        return scriptCode == QStringLiteral("Hant") ? QStringLiteral("🇭🇰 繁體中文")
                                                    : QStringLiteral("🇨🇳 简体中文");
    if (languageCode == QLatin1String("en"))
        return QStringLiteral("🇺🇸 English");
    if (languageCode == QLatin1String("ko"))
        return QStringLiteral("🇰🇷 한국어");
    return languageCode;
}

QString SmartPrintHelper::sheetSubtitle(const Order& order, bool isKitchen,
                                        const QString& languageCode,
                                        const std::optional<QString>& scriptCode) {
    // Order 17 with an empty table id, as a kitchen ticket in "ja", gives "单号 #17 · 桌位 外带 · 厨房制作单
    // · 🇯🇵 日本語".
    const QString table = order.tableId.isEmpty() ? QStringLiteral("外带") : order.tableId;
    return QStringLiteral("单号 #") + order.id + QStringLiteral(" · 桌位 ") + table +
           QStringLiteral(" · ") +
           (isKitchen ? QStringLiteral("厨房制作单") : QStringLiteral("客用结账单")) +
           QStringLiteral(" · ") + getLangLabel(languageCode, scriptCode);
}

QString SmartPrintHelper::printTypeOf(bool isKitchen) {
    return isKitchen ? QStringLiteral("kitchen") : QStringLiteral("bill");
}

RemotePrintJob SmartPrintHelper::roleJob(const SocketService& socket, const Order& order,
                                         const QString& role, const QString& printType,
                                         const QString& languageCode,
                                         const std::optional<QString>& scriptCode) {
    // targetDeviceId keeps its default here, which leaves the role as the only target; nodeJob()
    // fills it in.
    RemotePrintJob job;
    job.orderId = order.id;
    job.targetRole = role;
    job.printType = printType;
    // The fallback covers only a missing name; a name that is present but empty is sent as it is.
    job.operatorName = socket.operatorName().value_or(QStringLiteral("服务员"));
    job.overrideLang = languageCode;
    job.overrideScript = scriptCode;
    return job;
}

RemotePrintJob SmartPrintHelper::nodeJob(const SocketService& socket, const Order& order,
                                         bool isKitchen, const OnlinePrinterDevice& node,
                                         const QString& languageCode,
                                         const std::optional<QString>& scriptCode) {
    // Building on roleJob() gives both kinds of job the same order, operator and language fields,
    // so a field added there reaches node jobs too.
    RemotePrintJob job =
        roleJob(socket, order, node.role, printTypeOf(isKitchen), languageCode, scriptCode);
    job.targetDeviceId = node.deviceId;
    return job;
}

QString SmartPrintHelper::localPrintText(const QString& orderId) {
    return QStringLiteral("🖨️ 正在本机出票 (单号 #") + orderId +
           QStringLiteral(")...");
}

QString SmartPrintHelper::sendingText(const QString& deviceName) {
    return QStringLiteral("📡 正在发送至 [") + deviceName + QStringLiteral("] 打印...");
}

// route() shows this when forceSelect is off and there is neither a local printer nor a node.
// printTickets() leaves that case to its onNoPrinter callback.
QString SmartPrintHelper::noPrinterText() {
    return QStringLiteral(
        "⚠️ 未检测到可用的在线打印机，请检查打印机连接或开启收银机");
}

QString SmartPrintHelper::localFailureText(const QString& reason) {
    return QStringLiteral("❌ 本机打印失败: ") + reason;
}

// sendJob() shows this when requestRemotePrint() returns false.
QString SmartPrintHelper::notSentText() {
    return QStringLiteral("❌ 未连接到服务器，打印指令未发送");
}

} // namespace talvorin
