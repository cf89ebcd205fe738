/*
 * Shows a fixed version string in one centred label, whose colour and text size come from the
 * constructor's arguments.
 */
#include "widgets/version_info.h"

#include <QLabel>
#include <QVBoxLayout>

namespace talvorin {

QString VersionInfo::versionText() { return QStringLiteral("v3.267.g901dead (2026-10-18)"); }

VersionInfo::VersionInfo(QColor color, double fontSize, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("version_info"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* label = new QLabel(versionText(), this);
    label->setObjectName(QStringLiteral("version_info_text"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    // Qt accepts only pixel sizes above zero, so the rounded size is held at 1 or more: 12.4 gives
    // 12, 0.3 rounds to 0 and becomes 1.
    font.setPixelSize(qMax(1, qRound(fontSize)));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    layout->addWidget(label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

} // namespace talvorin
