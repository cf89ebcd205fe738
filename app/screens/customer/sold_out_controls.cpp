/*
 * Turns a sold-out choice into a changed copy of a dish and passes it to the caller's sender.
 * Small builder functions write the indefinite flag and the until-time together, so that one
 * choice never leaves a remnant of another. The choice dialog sends at once for the fixed span and
 * the indefinite case; for a typed number of hours it closes and opens the hours dialog with the
 * same dish and sender. There the text has to pass the minutes conversion before anything is sent.
 */
#include "screens/customer/sold_out_controls.h"

#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/theme.h"

#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace talvorin {

MenuItem resumedMenuItem(const MenuItem& item) {
    return item.copyWith(
        {.soldOutIndefinite = false, .soldOutUntil = FieldChange<DateTime>::clear()});
}

// The flag is reset along with the new until-time, so a dish that was sold out indefinitely
// becomes a timed one. With `now` at 10:00 and a span of 8 hours it ends at 18:00.
MenuItem soldOutForSpan(const MenuItem& item, const DateTime& now, Duration span) {
    return item.copyWith(
        {.soldOutIndefinite = false, .soldOutUntil = FieldChange<DateTime>::to(now.add(span))});
}

MenuItem soldOutIndefinitelyItem(const MenuItem& item) {
    return item.copyWith(
        {.soldOutIndefinite = true, .soldOutUntil = FieldChange<DateTime>::clear()});
}

// "1.5" gives 90 and "0.01" gives 0.6, rounded to 1. "0.005" gives 0.3, which rounds to 0 and is
// refused. "8760" gives 525600, exactly the longest span, and is still accepted.
std::optional<qint64> soldOutMinutesFromHours(const QString& text) {
    bool ok = false;
    // Parsed with the C locale, so the decimal sign is a point whatever language the kiosk shows.
    const double hours = QLocale::c().toDouble(text.trimmed(), &ok);
    // The finiteness test is needed besides `ok`: the parser can accept "nan" and "inf", and NaN
    // is not caught by `hours <= 0`.
    if (!ok || !std::isfinite(hours) || hours <= 0)
        return std::nullopt;
    // A span that rounds to no time at all would sell nothing out, and a
    // huge one would overflow the until-time: both are refused.
    const double minutes = std::round(hours * 60);
    // The limits are compared as doubles, before the cast, because converting a double that does
    // not fit into qint64 is undefined.
    if (minutes < 1 || minutes > double(kLongestSoldOutSpan.inMinutes()))
        return std::nullopt;
    return qint64(minutes);
}

namespace {

// Only builds the row; its click is connected by the caller once the dialog exists.
QPushButton* choiceButton(QWidget* parent, ui::Icon::Kind icon, const QString& text,
                          const QString& objectName) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setIcon(ui::Icon::icon(icon, ui::Theme::current().colors().onSurfaceVariant));
    button->setIconSize(QSize(22, 22));
    button->setProperty(ui::StyleRoles::variantProperty,
                        ui::StyleRoles::variantName(ui::ButtonVariant::Text));
    ui::StyleRoles::setLook(button, ui::Look::ListEntry);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

void showSoldOutDialog(QWidget* anyWidgetInWindow, const MenuItem& item,
                       const AppLocalizations& l10n, MenuItemSender send) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* eight = choiceButton(content, ui::Icon::Timer, l10n.eightHours(),
                               QStringLiteral("sold_out_eight_hours"));
    auto* indefinite = choiceButton(content, ui::Icon::Block, l10n.soldOutIndefinitely(),
                                    QStringLiteral("sold_out_indefinitely"));
    auto* custom = choiceButton(content, ui::Icon::MoreTime, l10n.customHours(),
                                QStringLiteral("sold_out_custom_hours"));
    layout->addWidget(eight);
    layout->addWidget(indefinite);
    layout->addWidget(custom);

    ui::DialogOptions options;
    options.objectName = QStringLiteral("sold_out_dialog");
    options.maxWidth = 420;
    QPointer<ui::Dialog> dialog = ui::Dialog::open(
        anyWidgetInWindow, l10n.selectSoldOutDuration(), content,
        {ui::DialogAction(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                          QStringLiteral("sold_out_cancel"))},
        {}, options);
    if (!dialog)
        return;
    QPointer<QWidget> host = anyWidgetInWindow;
    // The dialog is the connection's context, so the handler goes away with it. The dish is
    // captured by value and stays as it was when the dialog opened.
    QObject::connect(eight, &QPushButton::clicked, dialog, [dialog, item, send] {
        // The clock is read at the tap: a dialog opened at 12:00 and tapped at 12:05 sells the
        // dish out until 20:05.
        send(soldOutForSpan(item, Clock::now(), kDefaultSoldOutSpan));
        dialog->close(true);
    });
    QObject::connect(indefinite, &QPushButton::clicked, dialog, [dialog, item, send] {
        send(soldOutIndefinitelyItem(item));
        dialog->close(true);
    });
    // Captured by address, so the catalogue has to outlive the choice dialog.
    const AppLocalizations* texts = &l10n;
    QObject::connect(custom, &QPushButton::clicked, dialog, [dialog, host, item, texts, send] {
        // Closed before the next dialog opens, so cancelling the hours dialog does not lead back
        // to the choices. The hours dialog needs the host widget and is skipped when that is gone.
        dialog->close(true);
        if (host)
            showCustomHoursDialog(host, item, *texts, send);
    });
}

void showCustomHoursDialog(QWidget* anyWidgetInWindow, const MenuItem& item,
                           const AppLocalizations& l10n, MenuItemSender send) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("sold_out_hours_field"));
    field->setPlaceholderText(l10n.enterHours());
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    layout->addWidget(field);

    QPointer<QWidget> host = anyWidgetInWindow;
    // Copied now, so the confirm handler does not need the catalogue after this function has
    // returned.
    const QString invalid = l10n.invalidHours();
    ui::DialogAction confirm(l10n.confirm(), true, ui::ButtonVariant::Filled,
                             ui::ButtonTone::Primary, QStringLiteral("sold_out_hours_confirm"));
    // The return value decides whether the dialog closes: false keeps it open with the typed text
    // for another try, true lets it go after sending.
    confirm.onTriggered = [field, host, invalid, item, send] {
        const auto minutes = soldOutMinutesFromHours(field->text());
        if (!minutes) {
            if (auto* bars = ui::SnackBarHost::of(host))
                bars->show(invalid, ui::SnackKind::Error);
            return false;
        }
        send(soldOutForSpan(item, Clock::now(), Duration::minutes(*minutes)));
        return true;
    };
    ui::DialogOptions options;
    options.objectName = QStringLiteral("sold_out_hours_dialog");
    options.maxWidth = 420;
    ui::Dialog::open(
        anyWidgetInWindow, l10n.customHours(), content,
        {ui::DialogAction(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                          QStringLiteral("sold_out_hours_cancel")),
         confirm},
        {}, options);
    field->setFocus();
}

} // namespace talvorin
