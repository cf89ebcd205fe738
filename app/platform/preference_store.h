#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace talvorin {

/// The terminal's key-value preferences: texts and truth values in one JSON
/// file in the app-data folder (named after the program's organisation and
/// application names). Every change rewrites the file atomically, so a crash
/// midway leaves either the old or the new file, never a partial one. A file
/// that cannot be read as a JSON object is taken as empty, with a log line.
class PreferenceStore {
public:
    /// The store in the default folder (QStandardPaths::AppDataLocation).
    PreferenceStore();
    /// The store backed by a given file (tests, tools).
    explicit PreferenceStore(QString filePath);

    static QString defaultFilePath();
    const QString& filePath() const { return path_; }

    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    bool contains(const QString& key) const;

    /// Each returns whether the change reached the disk; the value is kept in
    /// memory either way, so the running terminal behaves the same.
    bool setString(const QString& key, const QString& value);
    bool setBool(const QString& key, bool value);
    bool remove(const QString& key);

    /// Reads the file again (another process may have written it).
    void reload();

private:
    bool save() const;

    QString path_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

} // namespace talvorin
