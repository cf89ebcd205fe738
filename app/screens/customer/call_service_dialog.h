#pragma once

#include "platform/app_locale.h"
#include "platform/ui/icon.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace talvorin {

class AppLocalizations;

/// One reason a guest calls staff for, with its text per UI language.
struct CallServiceKind {
    QString id;
    ui::Icon::Kind icon;
    QString zh;
    QString ja;
    QString en;
    QString ko;
};

/// The three reasons, in the order the dialog lists them: general, clean,
/// bill.
const QList<CallServiceKind>& callServiceKinds();

/// The reason as shown and sent: the text of the UI language (Traditional
/// Chinese shows the zh text), else zh, else en.
QString callServiceReason(const CallServiceKind& kind, const AppLocale& locale);

/// The confirmation after a call, the same in every UI language.
QString callServiceSentText(const QString& reason);

/// What a guest sees when the call cannot go out at all (no connection to
/// the store was ever set up).
QString callServiceUnavailableText(const AppLocale& locale);

/// Opens the call-staff dialog ("call_service_dialog") for `tableId`: the
/// call-staff title with the table, one row per reason ("call_service_<id>")
/// and Cancel. A tapped row closes the dialog and hands its reason text to
/// `onChosen`; Cancel and dismissal call nothing.
void showCallServiceDialog(QWidget* from, const AppLocale& locale, const AppLocalizations& l10n,
                           const QString& tableId,
                           std::function<void(const QString& reason)> onChosen);

} // namespace talvorin
