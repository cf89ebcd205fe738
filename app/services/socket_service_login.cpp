// Staff login, the role handshake, the kiosk's table and the terminal's id
// and display name.
#include "services/socket_service.h"

#include "app_scope.h"
#include "platform/preference_store.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUuid>

namespace talvorin {

namespace {

// Keeps who uses this terminal: the operator and role from a staff login, the role joined with the
// server, the kiosk's table and the terminal's id and name. A login stores the PIN, waits as the
// single current login and ends by the server's answer or its timer. Joining a role works without
// an answer: the state changes first and is sent if the socket is connected. Both paths share the
// PIN, whose generation counter tells a login whether the PIN held now is still the one it set.
Q_LOGGING_CATEGORY(lcLogin, "talvorin.socket.login", QtInfoMsg)

const QString kCustomerRole = QStringLiteral("customer");

// A text or absent (missing or null); any other kind is a malformed answer.
ReadResult<std::optional<QString>> optionalText(const SocketIoClient::Json& payload,
                                                const char* key) {
    using Result = ReadResult<std::optional<QString>>;
    const auto it = payload.find(key);
    if (it == payload.end() || it->is_null())
        return Result::success(std::nullopt);
    // A wrong type is reported as a failure instead of being read as absent, so the caller can
    // reject the whole answer.
    if (!it->is_string())
        return Result::failure(QLatin1Char('"') + QLatin1String(key) +
                               QStringLiteral("\" is not text"));
    return Result::success(QString::fromStdString(it->get<std::string>()));
}

} // namespace

// One login attempt, shared by the timer's lambda, the queued answer and loginCompleter_ while it
// is the current one.
struct SocketService::PendingLogin {
    LoginCallback done;
    QPointer<QObject> context;
    // A context that was destroyed and one that was never given both read as null. This flag tells
    // them apart: the first silences the callback, the second does not.
    bool hasContext = false;
    QTimer* timer = nullptr;
    quint64 passwordGeneration = 0; // the PIN this login set
    bool finished = false;
};

// ---- login ------------------------------------------------------------------

void SocketService::login(const QString& password, QObject* context, LoginCallback done) {
    auto pending = std::make_shared<PendingLogin>();
    pending->done = std::move(done);
    pending->context = context;
    pending->hasContext = context != nullptr;
    // "login" is never queued: a PIN must not reach the server minutes later,
    // when nobody waits for its answer any more.
    if (!isConnected()) {
        // No timer exists yet and no PIN was stored. The callback is still queued, so the caller
        // hears false only after login() has returned.
        finishLogin(pending, false);
        return;
    }
    setPassword(password);
    // Taken after setPassword, which raises the counter, so it names exactly this login's PIN.
    pending->passwordGeneration = passwordGeneration_;
    // A login that still waits keeps its own timer and answers false then.
    loginCompleter_ = pending;
    pending->timer = new QTimer(this);
    pending->timer->setSingleShot(true);
    QObject::connect(pending->timer, &QTimer::timeout, this,
                     [this, pending] { loginTimedOut(pending); });
    pending->timer->start(loginTimeout_);
    Json payload = Json::object();
    payload["password"] = password.toStdString();
    emitWhileConnected("login", payload);
}

// Answers a login at most once; the flag makes later calls do nothing. It leaves loginCompleter_
// alone, which the callers clear themselves.
void SocketService::finishLogin(const std::shared_ptr<PendingLogin>& login, bool accepted) {
    if (login->finished)
        return;
    login->finished = true;
    if (login->timer) {
        login->timer->stop();
        login->timer->deleteLater(); // its lambda holds the last reference to `login`
        login->timer = nullptr;
    }
    if (disposed_)
        return;
    // Queued, so the callback never runs in the middle of the handler that ended the login.
    // Service and context may go away before it runs, hence the second test inside.
    QMetaObject::invokeMethod(
        this,
        [this, login, accepted] {
            if (disposed_ || (login->hasContext && !login->context) || !login->done)
                return;
            login->done(accepted);
        },
        Qt::QueuedConnection);
}

void SocketService::loginTimedOut(const std::shared_ptr<PendingLogin>& login) {
    // Only the current login may clear shared state. If login A set generation 5 and login B then
    // set 6, A's time-out finds B as the current one and merely answers false to A.
    if (loginCompleter_ == login) {
        loginCompleter_.reset();
        // A PIN set since then, for instance by joinRole, has raised the counter and is kept.
        if (passwordGeneration_ == login->passwordGeneration)
            forgetPassword();
    }
    finishLogin(login, false);
}

SocketService::EventResult SocketService::onLoginSuccess(const Json& payload) {
    // Only the answer to a waiting login counts; a late or unasked one would
    // hand out a staff role nobody logged in for.
    if (!loginCompleter_) {
        qCDebug(lcLogin) << "login_success without a waiting login ignored";
        return EventResult::success();
    }
    if (!payload.is_object())
        return EventResult::failure(QStringLiteral("the answer is not an object"));
    // Read both before assigning: a malformed answer changes nothing and the
    // login ends by its time-out.
    auto name = optionalText(payload, "name");
    if (!name.ok())
        return EventResult::failureOf(name);
    auto role = optionalText(payload, "role");
    if (!role.ok())
        return EventResult::failureOf(role);
    // An absent name or role is assigned too, so it clears the value held before.
    operatorName_ = std::move(name).value();
    role_ = std::move(role).value();
    loginRole_ = role_;
    // Taken out before the login is finished, so that a second answer finds no waiting login and
    // is ignored.
    const std::shared_ptr<PendingLogin> login = std::move(loginCompleter_);
    loginCompleter_.reset();
    finishLogin(login, true);
    notifyListeners();
    return EventResult::success();
}

SocketService::EventResult SocketService::onLoginFailure(const Json&) {
    if (!loginCompleter_) {
        qCDebug(lcLogin) << "login_failure without a waiting login ignored";
        return EventResult::success();
    }
    const std::shared_ptr<PendingLogin> login = std::move(loginCompleter_);
    loginCompleter_.reset();
    // The refused PIN is dropped, but only if it is still the one this login set.
    if (passwordGeneration_ == login->passwordGeneration)
        forgetPassword();
    finishLogin(login, false);
    notifyListeners();
    return EventResult::success();
}

void SocketService::setPassword(const QString& password) {
    password_ = password;
    // Raised on every change, even to the same text, so that a login can tell its own PIN from a
    // later one.
    ++passwordGeneration_;
}

void SocketService::forgetPassword() {
    if (!password_)
        return;
    password_.reset();
    ++passwordGeneration_;
}

// ---- roles --------------------------------------------------------------------

std::optional<QString> SocketService::confirmedRole() const {
    // The role counts as confirmed only while the role in use is still the one the login gave.
    // With neither set there is nothing to confirm.
    if (loginRole_ && role_ == loginRole_)
        return loginRole_;
    return std::nullopt;
}

void SocketService::joinRole(const QString& role, const std::optional<QString>& password,
                             const std::optional<QString>& tableId) {
    role_ = role;
    if (loginRole_ != role)
        loginRole_.reset(); // the store confirmed another role, not this one
    if (role == kCustomerRole)
        forgetPassword(); // a customer kiosk holds no staff PIN
    else if (password)
        setPassword(*password);
    const QString kioskTable = kioskTableId_.value_or(QString()).trimmed();
    // A table passed in wins. A customer terminal otherwise takes the kiosk's table, and in the
    // remaining cases the table held before stays.
    if (tableId)
        tableId_ = tableId;
    else if (role == kCustomerRole && !kioskTable.isEmpty())
        tableId_ = kioskTable;
    if (isConnected())
        sendJoinRole(role);
    notifyListeners();
}

void SocketService::sendJoinRole(const QString& role) {
    Json payload = Json::object();
    payload["role"] = role.toStdString();
    payload["customerId"] = customerId_ ? Json(customerId_->toStdString()) : Json();
    // The customer role sends null even if a PIN is held, and so does a staff role without one.
    // The table differs: its key is left out when unknown.
    payload["password"] =
        role != kCustomerRole && password_ ? Json(password_->toStdString()) : Json();
    if (tableId_)
        payload["tableId"] = tableId_->toStdString();
    emitWhileConnected("join_role", payload);
}

// Blank text means no table and removes the saved value, so " 12 " is kept as "12" and "  " clears
// it. The held values change even if the store cannot be written; that failure is only logged.
void SocketService::saveKioskTableId(const std::optional<QString>& tableId) {
    const QString trimmed = tableId.value_or(QString()).trimmed();
    const std::optional<QString> table =
        trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    kioskTableId_ = table;
    tableId_ = table;
    PreferenceStore& prefs = scope_.preferences();
    const bool saved = table ? prefs.setString(kKioskTablePreference, *table)
                             : prefs.remove(kKioskTablePreference);
    if (!saved)
        debugLine(
            QStringLiteral("Error saving kiosk_table_id: could not write the preference store"));
    // Sent again so the server learns the new table. The customer role is only a default for this
    // message; role_ itself stays unset.
    if (isConnected())
        sendJoinRole(role_.value_or(kCustomerRole));
    notifyListeners();
}

std::optional<QString> SocketService::savedKioskTableId() const {
    const QString held = kioskTableId_.value_or(QString()).trimmed();
    if (!held.isEmpty())
        return held;
    // Not loaded yet (connect() loads it): the saved value stands.
    const QString saved =
        scope_.preferences().getString(kKioskTablePreference).value_or(QString()).trimmed();
    if (!saved.isEmpty())
        return saved;
    return std::nullopt;
}

// ---- terminal identity --------------------------------------------------------

const QString& SocketService::transientFallbackId() {
    // Created on first use and then fixed for the life of the process, so repeated calls give the
    // same id. It is not saved, so a restart makes a new one.
    static const QString id =
        QStringLiteral("dev_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    return id;
}

QString SocketService::deviceId() const {
    if (terminalDeviceId_)
        return *terminalDeviceId_;
    // The first eight characters are enough here: a customer id "a1b2c3d4-e5f6" gives
    // "dev_a1b2c3d4".
    if (customerId_)
        return QStringLiteral("dev_") + customerId_->left(8);
    return transientFallbackId();
}

// A name set for the terminal wins over one derived from the role. Only the server role adds the
// operator, and only when that name is not empty. Customer, unknown and unset roles all end at the
// general name on the last line.
QString SocketService::deviceName() const {
    if (terminalDeviceName_)
        return *terminalDeviceName_;
    const QString role = role_.value_or(QString());
    if (role == QLatin1String("server")) {
        if (operatorName_ && !operatorName_->isEmpty())
            return QStringLiteral("服务员 (") + *operatorName_ + QStringLiteral(")");
        return QStringLiteral("服务员终端");
    }
    if (role == QLatin1String("cashier"))
        return QStringLiteral("前台收银机");
    if (role == QLatin1String("kitchen"))
        return QStringLiteral("后厨终端");
    if (role == QLatin1String("drink"))
        return QStringLiteral("吧台水吧机");
    if (role == QLatin1String("all_in_one"))
        return QStringLiteral("收银后厨一体机");
    if (role == QLatin1String("manager"))
        return QStringLiteral("店长终端");
    if (role == QLatin1String("admin"))
        return QStringLiteral("管理后台");
    return QStringLiteral("工作终端");
}

} // namespace talvorin
