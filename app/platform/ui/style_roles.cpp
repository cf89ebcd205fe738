#include "platform/ui/style_roles.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace talvorin::ui {

QString StyleRoles::variantName(ButtonVariant variant) {
    switch (variant) {
    case ButtonVariant::Elevated:
        return QStringLiteral("elevated");
    case ButtonVariant::Filled:
        return QStringLiteral("filled");
    case ButtonVariant::Tonal:
        return QStringLiteral("tonal");
    case ButtonVariant::Outlined:
        return QStringLiteral("outlined");
    case ButtonVariant::Text:
        return QStringLiteral("text");
    }
    return QStringLiteral("elevated");
}

QString StyleRoles::toneName(ButtonTone tone) {
    switch (tone) {
    case ButtonTone::Primary:
        return QStringLiteral("primary");
    case ButtonTone::Error:
        return QStringLiteral("error");
    case ButtonTone::Success:
        return QStringLiteral("success");
    }
    return QStringLiteral("primary");
}

void StyleRoles::repolish(QWidget* widget) {
    if (!widget)
        return;
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

void StyleRoles::setButton(QAbstractButton* button, ButtonVariant variant, ButtonTone tone) {
    if (!button)
        return;
    button->setProperty(variantProperty, variantName(variant));
    button->setProperty(toneProperty, toneName(tone));
    repolish(button);
}

QPushButton* StyleRoles::makeButton(const QString& text, ButtonVariant variant, ButtonTone tone,
                                    QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    setButton(button, variant, tone);
    return button;
}

void StyleRoles::setChip(QAbstractButton* button) {
    if (!button)
        return;
    button->setCheckable(true);
    button->setProperty(chipProperty, true);
    repolish(button);
}

void StyleRoles::setCard(QFrame* frame, CardVariant variant) {
    if (!frame)
        return;
    const char* name = variant == CardVariant::Filled     ? "filled"
                       : variant == CardVariant::Outlined ? "outlined"
                                                          : "elevated";
    frame->setProperty(cardProperty, QString::fromLatin1(name));
    repolish(frame);
}

void StyleRoles::setTextStyle(QWidget* label, const QString& style) {
    if (!label)
        return;
    label->setProperty(textStyleProperty, style);
    repolish(label);
}

void StyleRoles::hideMenuIndicator(QToolButton* button) {
    if (!button)
        return;
    button->setProperty(menuIndicatorProperty, QStringLiteral("none"));
    repolish(button);
}

} // namespace talvorin::ui
