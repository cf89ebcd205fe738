#pragma once

#include <nlohmann/json.hpp>

#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;

namespace talvorin {

class AppScope;
class SocketService;

namespace ui {
class ProgressRing;
} // namespace ui

namespace admin {

/// Holds an administration editor until the store's data that it edits has
/// arrived, so that it never shows (and never saves) an empty or stale copy
/// in place of the store's.
///
/// The gate shows a spinning ring and "loading" until `record` gives a
/// value; then it shows the editor's body and calls `onLoad` with that
/// value. Past the time-out without data it says so (and keeps waiting:
/// data that comes later still loads). The widgets handed to guard() (the
/// save actions) stay disabled until the data has loaded.
///
/// The editor follows the store while it is untouched: when the store's
/// record changes (another terminal saved it) and nothing was edited here
/// since the last load, onLoad runs again with the new copy. Once the
/// editor calls markEdited(), the store's changes no longer reach it until
/// markSaved() (after a save the store's broadcast of the saved record is
/// taken as the new copy).
///
/// Element names: "store_data_loading" (the waiting page),
/// "store_data_message" (its text).
class StoreDataGate : public QStackedWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    /// The edited record as the connection service holds it now; none while
    /// it has not arrived. A record that the store has no value for yet but
    /// whose status arrived reads as the record's empty form.
    using Reader = std::function<std::optional<Json>()>;
    using Loader = std::function<void(const Json& record)>;

    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    StoreDataGate(AppScope& scope, QWidget* body, Reader record, Loader onLoad,
                  QWidget* parent = nullptr);

    /// `widget` is enabled only once the data has loaded.
    void guard(QWidget* widget);
    /// Starts the wait (or loads at once when the data is there). The time-out
    /// may be shortened by tests.
    void start(std::chrono::milliseconds timeout = kDefaultTimeout);

    /// Replaces the time-out; a wait under way restarts with it.
    void setTimeout(std::chrono::milliseconds timeout);

    bool isLoaded() const { return loaded_; }
    bool hasTimedOut() const { return timedOut_; }
    bool isEdited() const { return edited_; }
    void markEdited() { edited_ = true; }
    void markSaved() { edited_ = false; }

    /// The record's form when the store status holds none of it: the status
    /// arrived, so the store has no such record (an empty list, no object).
    static Reader statusRecord(SocketService& socket, const char* key, Json whenAbsent);

private:
    void check();
    void timeOut();
    void setGuardsEnabled(bool enabled);

    AppScope& scope_;
    SocketService& socket_;
    QWidget* body_;
    Reader record_;
    Loader onLoad_;
    QWidget* waiting_ = nullptr;
    ui::ProgressRing* ring_ = nullptr;
    QLabel* message_ = nullptr;
    QTimer timer_;
    QList<QPointer<QWidget>> guards_;
    std::optional<Json> loadedCopy_;
    bool started_ = false;
    bool loaded_ = false;
    bool timedOut_ = false;
    bool edited_ = false;
};

} // namespace admin
} // namespace talvorin
