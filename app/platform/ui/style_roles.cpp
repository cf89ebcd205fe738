/*
 * Turns enum values into dynamic properties that the application style sheet matches in its
 * selectors. The property setters share one path: write the property, then call repolish(), since
 * Qt does not re-evaluate such selectors by itself when a property changes. setTextColor() and
 * setTextLook() instead write a style sheet on the widget itself, which takes precedence over the
 * application's. The two mechanisms meet in setLook(), which clears the widget's own sheet, so a
 * text colour meant to go on top of a look must be set after it.
 */
#include "platform/ui/style_roles.h"

#include "platform/ui/icon.h"
#include "platform/ui/theme.h"

#include <QAbstractButton>
#include <QFont>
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
    // Reached only by a value outside the enum. The cases have no default label, so a compiler can
    // warn when a new variant is left out.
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

// Unpolishing first drops what the style set up for the old property value; polishing then matches
// the rules against the new one. Callers must therefore write their properties before calling
// this.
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
    // Both properties are written on every call, so a button changed from Error back to the
    // default tone does not keep the old one. One repolish then covers the two.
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
    // The boolean matches the selector value "true"; setChoiceChip() writes a string to the same
    // property, so a button is one kind of chip or the other.
    button->setProperty(chipProperty, true);
    repolish(button);
}

void StyleRoles::setChoiceChip(QAbstractButton* button) {
    if (!button)
        return;
    button->setCheckable(true);
    button->setProperty(chipProperty, QStringLiteral("choice"));
    button->setIconSize(QSize(18, 18));
    // The scheme is read each time the lambda runs, so a tick set after a theme change takes the
    // colour then current. Unchecking sets a null icon, which removes the tick.
    const auto tick = [button](bool checked) {
        button->setIcon(checked ? Icon::icon(Icon::Check, Theme::current().colors().onPrimary)
                                : QIcon());
    };
    // The button is also the context object, so the connection ends with it and the captured
    // pointer is never used after its destruction.
    QObject::connect(button, &QAbstractButton::toggled, button, tick);
    // toggled is emitted only on a change, so a button that is already checked needs this first
    // call to get its tick.
    tick(button->isChecked());
    repolish(button);
}

void StyleRoles::setCard(QFrame* frame, CardVariant variant) {
    if (!frame)
        return;
    // Anything other than Filled or Outlined becomes "elevated", the default variant.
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

// The strings must match the look selectors of the style sheet exactly: a misspelt name gives no
// error, the widget just goes without the look's rules. A new Look needs a case here as well as
// its block of rules.
QString StyleRoles::lookName(Look look) {
    switch (look) {
    case Look::TagGrey:
        return QStringLiteral("tag-grey");
    case Look::TagOrange:
        return QStringLiteral("tag-orange");
    case Look::TagOnAccent:
        return QStringLiteral("tag-on-accent");
    case Look::BadgeGrey:
        return QStringLiteral("badge-grey");
    case Look::BadgeBlue:
        return QStringLiteral("badge-blue");
    case Look::BadgeOrange:
        return QStringLiteral("badge-orange");
    case Look::BadgeGreen:
        return QStringLiteral("badge-green");
    case Look::BadgeRed:
        return QStringLiteral("badge-red");
    case Look::BadgeBlueGrey:
        return QStringLiteral("badge-blue-grey");
    case Look::CounterOrange:
        return QStringLiteral("counter-orange");
    case Look::CounterBlue:
        return QStringLiteral("counter-blue");
    case Look::CounterGreen:
        return QStringLiteral("counter-green");
    case Look::ChipSuccess:
        return QStringLiteral("chip-success");
    case Look::HaloAmber:
        return QStringLiteral("halo-amber");
    case Look::HaloOnAccent:
        return QStringLiteral("halo-on-accent");
    case Look::BoxNote:
        return QStringLiteral("box-note");
    case Look::BoxSuccess:
        return QStringLiteral("box-success");
    case Look::BoxInfo:
        return QStringLiteral("box-info");
    case Look::OutlineOnDark:
        return QStringLiteral("outline-on-dark");
    case Look::IconButtonOnDark:
        return QStringLiteral("icon-button-on-dark");
    case Look::LinkGreen:
        return QStringLiteral("link-green");
    case Look::LinkOnAccent:
        return QStringLiteral("link-on-accent");
    case Look::PillOnAccent:
        return QStringLiteral("pill-on-accent");
    case Look::PickerRow:
        return QStringLiteral("picker-row");
    case Look::ListEntry:
        return QStringLiteral("list-entry");
    case Look::CardButton:
        return QStringLiteral("card-button");
    case Look::Disclosure:
        return QStringLiteral("disclosure");
    case Look::FieldOnDark:
        return QStringLiteral("field-on-dark");
    case Look::PinBox:
        return QStringLiteral("pin-box");
    case Look::TabsOnAppBar:
        return QStringLiteral("tabs-on-app-bar");
    case Look::IndentedRadio:
        return QStringLiteral("indented-radio");
    case Look::StatusOpen:
        return QStringLiteral("status-open");
    case Look::StatusClosed:
        return QStringLiteral("status-closed");
    case Look::RoundIconGreen:
        return QStringLiteral("round-icon-green");
    case Look::RoundIconGrey:
        return QStringLiteral("round-icon-grey");
    }
    // Unlike variantName() and toneName(), a value outside the enum is not given a default look
    // but an empty name.
    return QString();
}

void StyleRoles::setLook(QWidget* widget, Look look) {
    if (!widget)
        return;
    widget->setProperty(lookProperty, lookName(look));
    // A text colour or look given before would win over the look's rules.
    if (!widget->styleSheet().isEmpty())
        widget->setStyleSheet(QString());
    // Needed even when the own sheet was cleared above, because a widget without one has had
    // nothing yet to make it pick up the new property.
    repolish(widget);
}

void StyleRoles::setTextColor(QWidget* widget, const QColor& color) {
    if (!widget)
        return;
    // This replaces the widget's whole own sheet, including one written by setTextLook(). A
    // declaration without a selector also applies to child widgets, so it suits a label better
    // than a container.
    widget->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(color)));
}

// Sets the font twice over: setFont() carries the family, which the sheet does not mention, and
// the sheet fixes size, weight, style and strike-out against rules of the application style sheet.
// The font must be sized in pixels, since pixelSize() returns -1 for one sized in points.
void StyleRoles::setTextLook(QWidget* label, const QColor& color, const QFont& font) {
    if (!label)
        return;
    label->setFont(font);
    // An invalid colour with an italic 14-pixel font of weight 400 gives "font-size: 14px;
    // font-weight: 400; font-style: italic; background: transparent;", with no color entry, so the
    // text colour comes from elsewhere.
    label->setStyleSheet(
        QStringLiteral("%1font-size: %2px; font-weight: %3; font-style: %4;%5"
                       " background: transparent;")
            .arg(color.isValid() ? QStringLiteral("color: %1; ").arg(cssColor(color)) : QString())
            .arg(font.pixelSize())
            .arg(font.weight())
            .arg(font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"))
            .arg(font.strikeOut() ? QStringLiteral(" text-decoration: line-through;") : QString()));
}

} // namespace talvorin::ui
