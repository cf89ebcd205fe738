/*
 * Keeps a waiting page in front of an editor until its record can be read, then swaps in the body
 * and passes the record on. The socket's changed signal, start() and the timer drive it, and
 * check() is the one place that loads. Nothing loads before start(), so an owner can finish its
 * set-up and call guard() first.
 */
#include "screens/admin/store_data_gate.h"

#include "app_scope.h"
#include "platform/ui/palette.h"
#include "platform/ui/progress_ring.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_texts.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"

#include <QLabel>
#include <QVBoxLayout>

namespace talvorin::admin {

StoreDataGate::StoreDataGate(AppScope& scope, QWidget* body, Reader record, Loader onLoad,
                             QWidget* parent)
    : QStackedWidget(parent)
    , scope_(scope)
    , socket_(scope.socket())
    , body_(body)
    , record_(std::move(record))
    , onLoad_(std::move(onLoad)) {
    waiting_ = new QWidget(this);
    waiting_->setObjectName(QStringLiteral("store_data_loading"));
    auto* column = new QVBoxLayout(waiting_);
    column->addStretch(1);
    ring_ = new ui::ProgressRing(QColor(ui::Palette::blue), 36, waiting_);
    column->addWidget(ring_, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    message_ = new QLabel(waiting_);
    message_->setObjectName(QStringLiteral("store_data_message"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setFont(ui::appFont(15));
    column->addWidget(message_);
    column->addStretch(2);
    addWidget(waiting_);
    addWidget(body_);
    setCurrentWidget(waiting_);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { timeOut(); });
    connect(&socket_, &SocketService::changed, this, [this] { check(); });
}

void StoreDataGate::guard(QWidget* widget) {
    guards_.append(widget);
    // A widget handed over after the load is enabled at once.
    widget->setEnabled(loaded_);
}

void StoreDataGate::setGuardsEnabled(bool enabled) {
    for (const QPointer<QWidget>& widget : guards_) {
        if (widget)
            widget->setEnabled(enabled);
    }
}

void StoreDataGate::start(std::chrono::milliseconds timeout) {
    started_ = true;
    const AdminTexts texts = AdminTexts::of(scope_.locale().locale());
    message_->setText(texts.loadingStoreData);
    ui::StyleRoles::setTextColor(message_, QColor(ui::Palette::grey700));
    // The data may be there already; then the body shows right away and the timer is not started.
    check();
    if (!loaded_)
        timer_.start(timeout);
}

void StoreDataGate::setTimeout(std::chrono::milliseconds timeout) {
    // Has no effect before start(), after the load or once the time-out has passed.
    if (started_ && !loaded_ && !timedOut_)
        timer_.start(timeout);
}

void StoreDataGate::timeOut() {
    if (loaded_)
        return;
    // Stays set even if the data arrives later; check() does not look at it and still loads.
    timedOut_ = true;
    ring_->hide();
    const AdminTexts texts = AdminTexts::of(scope_.locale().locale());
    message_->setText(texts.storeDataMissing);
    ui::StyleRoles::setTextColor(message_, QColor(ui::Palette::red));
}

void StoreDataGate::check() {
    if (!started_)
        return;
    const std::optional<Json> record = record_ ? record_() : std::nullopt;
    if (!record)
        return;
    // The socket signals changes of other data too, so an equal record must not refill the fields.
    // After markSaved() the old record still equals `loadedCopy_`, so the typed texts stay until
    // the store sends a different one.
    if (loaded_ && (edited_ || record == loadedCopy_))
        return;
    // The copy and `loaded_` are set before `onLoad_` runs, so the editor already sees a loaded
    // gate and a nested check() finds nothing new.
    loadedCopy_ = record;
    const bool first = !loaded_;
    loaded_ = true;
    if (first) {
        timer_.stop();
        setCurrentWidget(body_);
        setGuardsEnabled(true);
    }
    if (onLoad_)
        onLoad_(*record);
}

StoreDataGate::Reader StoreDataGate::statusRecord(SocketService& socket, const char* key,
                                                  Json whenAbsent) {
    // The reader holds a reference to the socket and the bare `key` pointer, so both must outlive
    // it; a string literal suits the key.
    return [&socket, key, whenAbsent]() -> std::optional<Json> {
        const std::optional<Json>& status = socket.storeStatus();
        if (!status || !status->is_object())
            return std::nullopt;
        const auto it = status->find(key);
        if (it == status->end() || it->is_null())
            return whenAbsent;
        return *it;
    };
}

} // namespace talvorin::admin
