/*
 * Opens the directory read-only, runs fsync on its descriptor and hands back any failure as the
 * text of errno.
 */
#include "platform/durable_folder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace talvorin {

bool syncFolder(const QString& folder, QString* error) {
    const QByteArray path = QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // Kept before close, which can set errno itself and hide why fsync failed.
    const int failure = rc == 0 ? 0 : errno;
    ::close(fd);
    if (failure && error)
        *error = QString::fromLocal8Bit(std::strerror(failure));
    return failure == 0;
}

} // namespace talvorin
