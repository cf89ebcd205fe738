#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace talvorin::admin {

/// A picture chosen for a dish, made ready for the upload: decoded,
/// turned upright, scaled to at most kMaxPictureSide pixels on its longer
/// side and encoded again (JPEG at quality 85; PNG when it has transparent
/// parts or JPEG cannot be written).
struct PreparedPicture {
    QByteArray bytes;
    /// The chosen file's name without its folders, with the extension of
    /// the new encoding ("Gyoza.jpg" for "/home/staff/Pictures/Gyoza.HEIC").
    QString fileName;
    QImage image; // the scaled picture, for the preview
};

/// Why a chosen file cannot be used.
struct PictureProblem {
    enum class Kind {
        Unreadable, ///< the file could not be read (`detail` says why)
        TooLarge,   ///< the file, or the picture made from it, is over the cap
        NotAPicture ///< the bytes do not decode as a picture (`detail` says why)
    };
    Kind kind = Kind::Unreadable;
    QString detail;
};

inline constexpr int kMaxPictureSide = 1024;
inline constexpr int kPictureQuality = 85;

struct PictureResult {
    std::optional<PreparedPicture> picture;
    std::optional<PictureProblem> problem; // set when picture is not
};

/// Prepares the bytes of a file at `path` (only its last segment is kept);
/// `cap` is the most the upload takes, for the bytes given and for the
/// bytes made.
PictureResult preparePicture(const QByteArray& bytes, const QString& path, qsizetype cap);

/// Reads the file at `path` and prepares it; a file over `cap` is refused
/// before it is read.
PictureResult loadPicture(const QString& path, qsizetype cap);

} // namespace talvorin::admin
