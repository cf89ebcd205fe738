#pragma once

#include <QObject>
#include <QPointer>

namespace talvorin {

class AppScope;
class SocketService;

/// Printing of bills and kitchen tickets, automatic kitchen printing and the
/// printer-node role. Created only when a station or a print path first
/// needs it; bound to the connection service with bindSocketService.
class PrintingService : public QObject {
    Q_OBJECT
public:
    explicit PrintingService(AppScope& scope, QObject* parent = nullptr);
    ~PrintingService() override;

    /// Binds to `socket`; does nothing for the service already bound.
    virtual void bindSocketService(SocketService* socket);
    SocketService* boundSocketService() const { return socket_; }

Q_SIGNALS:
    void changed();

protected:
    AppScope& scope_;

private:
    QPointer<SocketService> socket_;
};

} // namespace talvorin
