#pragma once

#include "platform/ui/palette.h"

#include <QColor>
#include <QWidget>

namespace talvorin {

/// The build's version line, so staff can tell which build a terminal runs.
/// The same text in every language and on every terminal of a build.
class VersionInfo : public QWidget {
    Q_OBJECT
public:
    explicit VersionInfo(QColor color = QColor(ui::Palette::grey), double fontSize = 12,
                         QWidget* parent = nullptr);

    static QString versionText();
};

} // namespace talvorin
