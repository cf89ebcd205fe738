#pragma once

#include "services/printing_handler.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace talvorin {

class AppScope;
class SocketService;
struct Order;
struct RemotePrintRequest;

/// Printing of bills and kitchen tickets, automatic kitchen printing and the
/// printer-node role. Created only when a station or a print path first
/// needs it; bound to the connection service with bindSocketService.
///
/// - It owns the local printer handler and passes its devices, connection
///   and prints on; changed() follows every change of the handler, of the
///   automatic kitchen printing switch and of the binding.
/// - While a local printer is connected the terminal is registered at the
///   store as a printer node, otherwise not.
/// - With the switch on and a printer connected, every order the connection
///   service announces as received or confirmed prints a kitchen ticket of
///   its new kitchen lines, once per version of the order. Cancelled and
///   expired portions (and every line of a cancelled or expired order) are
///   never printed for the kitchen, here or for relayed kitchen jobs.
/// - Jobs that the store relays to this terminal are printed when they are
///   meant for it, at most once per 5-second window, and every job that is
///   executed is acknowledged to its requester with its outcome. Only a job
///   that printed stays in the window: after a failure (or a kitchen job
///   with nothing for the kitchen) the same job may come again and prints.
class PrintingService : public QObject {
    Q_OBJECT
public:
    /// Builds the printer handler; the callback must be called after every
    /// change of the handler's devices or connection.
    using HandlerFactory =
        std::function<std::unique_ptr<PrintingHandler>(PrintingHandler::ChangeCallback)>;

    /// How many print tokens are remembered against repeats.
    static constexpr int kMaxPrintTokens = 200;
    /// Relayed jobs whose times fall into one window of this many
    /// milliseconds are one job.
    static constexpr qint64 kRemoteRepeatWindowMs = 5000;
    /// Preference keys of the automatic kitchen printing switch (the second
    /// is the older name, written as well).
    static const QString kAutoPrintKitchenKey;
    static const QString kAutoPrintKitchenScreenKey;
    /// The printer name this terminal announces as a printer node.
    static const QString kPrinterName;

    /// The device-file printer on the terminal's device folder
    /// (PrintingHandlerSettings::fromEnvironment: /dev unless the
    /// environment names another).
    explicit PrintingService(AppScope& scope, QObject* parent = nullptr);
    /// The device-file printer with the given settings (tests point the
    /// device folder at a temporary one).
    PrintingService(AppScope& scope, PrintingHandlerSettings settings, QObject* parent = nullptr);
    /// Any handler (tests use fakes).
    PrintingService(AppScope& scope, HandlerFactory factory, QObject* parent = nullptr);
    ~PrintingService() override;

    /// Binds to `socket`; does nothing for the service already bound. The
    /// printer-node registration follows the local printer from then on.
    virtual void bindSocketService(SocketService* socket);
    SocketService* boundSocketService() const { return socket_; }
    /// Stops listening to the connection service; the handler and the
    /// registration stay as they are.
    void dispose();

    // ---- the local printer ----------------------------------------------------

    PrintingHandler& handler() const { return *handler_; }
    /// Rescans the printer devices.
    void getDevices();
    const QStringList& devices() const;
    std::optional<QString> connectedDevice() const;
    bool isConnected() const;
    /// Connects a device of the listing; none on success, else the
    /// handler's failure text. The registration follows either way.
    [[nodiscard]] std::optional<QString> connect(const QString& device);
    void disconnect();

    // ---- automatic kitchen printing -------------------------------------------

    bool autoPrintKitchen() const { return autoPrintKitchen_; }
    /// Sets the switch, notifies, then stores it under both keys (a storage
    /// failure is ignored).
    void setAutoPrintKitchen(bool enabled);

    // ---- prints -----------------------------------------------------------------

    /// The bound service's buffet item ids; empty when none is bound.
    QStringList currentBuffetItemIds() const;
    /// Prints the bill on the local printer; `buffetItemIds` default to
    /// currentBuffetItemIds(). `done` (optional) gets the outcome, later.
    void printOrder(const Order& order, const std::optional<QString>& operatorName,
                    const std::optional<QString>& languageCode,
                    const std::optional<QString>& scriptCode,
                    const std::optional<QStringList>& buffetItemIds = std::nullopt,
                    PrintDone done = {});
    /// Prints the kitchen ticket on the local printer with the current
    /// buffet item ids; a category filter keeps only the lines of those menu
    /// categories.
    void printKitchenOrder(const Order& order, const std::optional<QString>& operatorName,
                           const std::optional<QString>& languageCode,
                           const std::optional<QString>& scriptCode,
                           const std::optional<QStringList>& categoriesFilter = std::nullopt,
                           PrintDone done = {});
    /// The PNG picture of the bill or kitchen ticket, for previews; empty
    /// when there is nothing to print.
    QByteArray getReceiptImage(const Order& order, bool isKitchen,
                               const std::optional<QString>& operatorName,
                               const std::optional<QString>& languageCode,
                               const std::optional<QString>& scriptCode,
                               const std::optional<QStringList>& buffetItemIds = std::nullopt);

    // ---- print tokens (exposed for tests) -----------------------------------------

    /// "auto_<id>_<lines>_<total>_<update or creation time>".
    static QString autoPrintToken(const Order& order);
    /// "remote_<id>_<type>_<role>_<device>_<time ms / 5000>".
    static QString remotePrintToken(const RemotePrintRequest& request);

Q_SIGNALS:
    void changed();

protected:
    AppScope& scope_;

private:
    void handlerChanged();
    void syncPrinterRegistry();
    void loadSettings();
    /// True when the token was seen; otherwise remembers it.
    bool isDuplicateToken(const QString& token);
    /// Takes a token out of the repeat window again: a relayed job that was
    /// not printed may be sent again at once.
    void forgetToken(const QString& token);
    void onOrderReceived(const Order& order);
    void onRemotePrintRequest(const RemotePrintRequest& request);
    /// False when the job has nothing to print (it is skipped).
    bool executeRemotePrint(const RemotePrintRequest& request, PrintDone done);

    std::unique_ptr<PrintingHandler> handler_;
    QPointer<SocketService> socket_;
    QMetaObject::Connection remotePrintSubscription_;
    QMetaObject::Connection orderSubscription_;
    /// Oldest first.
    std::deque<QString> tokenOrder_;
    QSet<QString> tokens_;
    bool autoPrintKitchen_ = false;
};

} // namespace talvorin
