/*
 * Keeps a JSON object in memory as the working copy and mirrors it to one file. Construction loads
 * the file through reload(); the getters then look only at memory, so what another process writes
 * shows up after the next reload(). Each setter changes memory first and then has save() write the
 * whole object out, not just the changed key.
 */
#include "platform/preference_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

namespace talvorin {

Q_LOGGING_CATEGORY(lcPrefs, "talvorin.preferences")

namespace {
const char* const kFileName = "shared_preferences.json";
}

// Qt builds this folder from the organisation and application names, so both must be set before
// the first call.
QString PreferenceStore::defaultFilePath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QString::fromLatin1(kFileName));
}

PreferenceStore::PreferenceStore() : PreferenceStore(defaultFilePath()) {}

PreferenceStore::PreferenceStore(QString filePath) : path_(std::move(filePath)) { reload(); }

void PreferenceStore::reload() {
    // Resetting first means that every early return below leaves an empty object, not the values
    // of an earlier load.
    values_ = nlohmann::ordered_json::object();
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPrefs).noquote() << "Cannot read preferences" << path_ << file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    // With exceptions off, broken text yields a discarded value. That is not an object, so the
    // check below catches it together with valid JSON of another shape, such as [1,2].
    auto parsed = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr,
                                                /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
        qCWarning(lcPrefs).noquote() << "Preferences file is damaged; starting empty:" << path_;
        return;
    }
    values_ = std::move(parsed);
}

// A value of another type counts as absent: for a key that holds true, this returns nullopt
// although contains() returns true.
std::optional<QString> PreferenceStore::getString(const QString& key) const {
    const auto it = values_.find(key.toStdString());
    if (it == values_.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const {
    const auto it = values_.find(key.toStdString());
    if (it == values_.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

bool PreferenceStore::contains(const QString& key) const {
    return values_.contains(key.toStdString());
}

bool PreferenceStore::setString(const QString& key, const QString& value) {
    values_[key.toStdString()] = value.toStdString();
    return save();
}

bool PreferenceStore::setBool(const QString& key, bool value) {
    values_[key.toStdString()] = value;
    return save();
}

// Removing an unknown key leaves the values as they are but still writes the file; the result
// tells whether the save worked, not whether the key existed.
bool PreferenceStore::remove(const QString& key) {
    values_.erase(key.toStdString());
    return save();
}

bool PreferenceStore::save() const {
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) {
        qCWarning(lcPrefs).noquote() << "Cannot create preferences folder" << info.absolutePath();
        return false;
    }
    // QSaveFile writes a temporary file, flushes it to disk and renames it
    // over the old one, so readers only ever see a whole file.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPrefs).noquote() << "Cannot write preferences" << path_ << file.errorString();
        return false;
    }
    const std::string text = values_.dump(2);
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the old file in place.
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (!file.commit()) {
        qCWarning(lcPrefs).noquote() << "Cannot save preferences" << path_ << file.errorString();
        return false;
    }
    return true;
}

} // namespace talvorin
