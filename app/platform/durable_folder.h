#pragma once

#include <QString>

namespace talvorin {

/// Flushes a folder's own entries (the names in it) to the disk, so that a
/// file just renamed into it (QSaveFile::commit) is still there after a
/// power loss; QSaveFile flushes the file's contents but not the rename.
/// False, with `error` saying why, when the folder cannot be opened or the
/// file system refuses the flush.
bool syncFolder(const QString& folder, QString* error = nullptr);

} // namespace talvorin
