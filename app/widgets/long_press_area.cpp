/*
 * A left press starts a single-shot timer, and a release or a move outside the area stops it; if
 * it runs out first, its timeout becomes the signal.
 */
#include "widgets/long_press_area.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace talvorin {

LongPressArea::LongPressArea(QWidget* parent)
    : QWidget(parent) {
    hold_.setSingleShot(true);
    hold_.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&hold_, &QTimer::timeout, this, &LongPressArea::longPressed);
}

void LongPressArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        hold_.start();
    // Accepting keeps the press from passing on to the parent widget.
    event->accept();
}

void LongPressArea::mouseReleaseEvent(QMouseEvent* event) {
    hold_.stop();
    event->accept();
}

void LongPressArea::mouseMoveEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint()))
        hold_.stop();
}

} // namespace talvorin
