/*
 * Offers a guest a short list of reasons to call staff and hands the chosen reason to the caller
 * as text; nothing is sent from here. showCallServiceDialog builds one row per entry of
 * callServiceKinds(), with callServiceReason picking the wording for the UI language. A tapped row
 * closes the dialog with its text as the result, and the result callback passes that text on. The
 * two message functions stand apart from the dialog, which calls neither of them.
 */
#include "screens/customer/call_service_dialog.h"

#include "generated/app_localizations.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/customer/customer_screen_texts.h"
#include "widgets/list_entry_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

const QList<CallServiceKind>& callServiceKinds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order here is the order of the rows, and each id ends up in an element name, such
    // as "call_service_clean".
    static const QList<CallServiceKind> kinds = {
        {QStringLiteral("general"), ui::Icon::ServiceBell,
         QStringLiteral("🛎\uFE0F 呼叫服务员"), QStringLiteral("🛎\uFE0F 店員呼出"),
         QStringLiteral("🛎\uFE0F Call Staff"), QStringLiteral("🛎\uFE0F 직원 호출")},
        {QStringLiteral("clean"), ui::Icon::Restaurant,
         QStringLiteral("🧹 清理空盘 / 桌面"), QStringLiteral("🧹 お皿のお下げ"),
         QStringLiteral("🧹 Clear table / plates"), QStringLiteral("🧹 빈 그릇 정리")},
        {QStringLiteral("bill"), ui::Icon::History, QStringLiteral("🧾 准备买单 / 结账"),
         QStringLiteral("🧾 お会計のお願い"), QStringLiteral("🧾 Bill / Check"),
         QStringLiteral("🧾 계산 요청")},
    };
    return kinds;
}

QString callServiceReason(const CallServiceKind& kind, const AppLocale& locale) {
    const QString& lang = locale.languageCode;
    QString text;
    if (lang == QLatin1String("zh"))
        text = kind.zh;
    else if (lang == QLatin1String("ja"))
        text = kind.ja;
    else if (lang == QLatin1String("en"))
        text = kind.en;
    else if (lang == QLatin1String("ko"))
        text = kind.ko;
    // A language without a text of its own arrives here with an empty string: "fr" matches no
    // branch and gets the zh text. The en text is reached when zh is empty as well.
    if (text.isEmpty())
        text = kind.zh;
    if (text.isEmpty())
        text = kind.en;
    return text;
}

QString callServiceSentText(const QString& reason) {
    return QStringLiteral("已呼叫服务（") + reason + QStringLiteral("），服务员马上就来！");
}

QString callServiceUnavailableText(const AppLocale& locale) {
    const QString& lang = locale.languageCode;
    // Tested before the plain "zh" check, since a Traditional Chinese locale with that language
    // code would otherwise get the Simplified sentence.
    if (locale.isTraditionalChinese())
        return QStringLiteral("呼叫失敗：尚未連線到店內伺服器，請直接告知店員。");
    if (lang == QLatin1String("zh"))
        return QStringLiteral("呼叫失败：尚未连接到店内服务器，请直接告知店员。");
    if (lang == QLatin1String("ja"))
        return QStringLiteral("呼び出しできませんでした。店内サーバーに接続されていません。お近くの店員にお声がけください。");
    if (lang == QLatin1String("ko"))
        return QStringLiteral("호출하지 못했습니다. 매장 서버에 연결되어 있지 않습니다. 가까운 직원에게 말씀해 주세요.");
    // Any other language ends in English, unlike callServiceReason, which tries zh first.
    return QStringLiteral("Could not call staff: this tablet is not connected to the store. Please ask a member of staff.");
}

void showCallServiceDialog(QWidget* from, const AppLocale& locale, const AppLocalizations& l10n,
                           const QString& tableId,
                           std::function<void(const QString& reason)> onChosen) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // Title block: a bell in an amber circle, the label and the table.
    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    auto* bell = new QLabel(content);
    bell->setFixedSize(48, 48);
    bell->setAlignment(Qt::AlignCenter);
    bell->setPixmap(ui::Icon::icon(ui::Icon::Bell, QColor(Palette::amber700)).pixmap(28, 28));
    ui::StyleRoles::setLook(bell, ui::Look::HaloAmber);
    head->addWidget(bell);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* label = new QLabel(callServiceLabel(locale), content);
    label->setObjectName(QStringLiteral("call_service_title"));
    label->setFont(ui::appFont(20, true));
    // Lowered for the comparison alone, so "Takeaway" and "T" both read as takeaway. A table "T5"
    // becomes "t5", matches neither word and is shown after the table label in its original
    // spelling.
    const QString lowered = tableId.toLower();
    auto* table = new QLabel(lowered == QLatin1String("takeaway") || lowered == QLatin1String("t")
                                 ? l10n.takeaway()
                                 : l10n.table() + QLatin1Char(' ') + tableId,
                             content);
    table->setObjectName(QStringLiteral("call_service_table"));
    table->setFont(ui::appFont(14));
    ui::StyleRoles::setTextColor(table, QColor(Palette::grey600));
    titles->addWidget(label);
    titles->addWidget(table);
    head->addLayout(titles, 1);
    column->addLayout(head);
    column->addSpacing(6);

    // Collected here because the rows are made before the dialog exists; their clicks are
    // connected once it is open.
    QList<ListEntryButton*> rows;
    for (const CallServiceKind& kind : callServiceKinds()) {
        const QString text = callServiceReason(kind, locale);
        auto* row = new ListEntryButton(ui::Icon::icon(kind.icon, QColor(Palette::orange800)), text,
                                        QString(), content);
        row->setObjectName(QStringLiteral("call_service_") + kind.id);
        // The click handler reads this property back, so the text handed to onChosen is exactly
        // the one shown on the row.
        row->setProperty("reason", text);
        row->setOutlined(true, ui::translucent(Palette::amber, 40));
        row->setMinimumWidth(360);
        column->addWidget(row);
        rows.append(row);
    }

    ui::DialogOptions options;
    options.objectName = QStringLiteral("call_service_dialog");
    options.maxWidth = 460;
    // The callback holds its own copy of onChosen, because the result arrives after this
    // function's parameter may be gone. A result without text gives an empty string and is
    // dropped, which is how closing without a choice stays silent.
    ui::Dialog* dialog = ui::Dialog::open(
        from, QString(), content,
        {ui::DialogAction(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                          QStringLiteral("call_service_cancel"))},
        [onChosen](const QVariant& result) {
            const QString reason = result.toString();
            if (onChosen && !reason.isEmpty())
                onChosen(reason);
        },
        options);
    if (!dialog)
        return;
    // The dialog is the context of each connection, so the connections end with it, and the guard
    // turns null if it is deleted. The captured row needs no guard: it is the sender and exists
    // while its own click is handled.
    QPointer<ui::Dialog> guard = dialog;
    for (ListEntryButton* row : rows) {
        QObject::connect(row, &QAbstractButton::clicked, dialog, [guard, row] {
            if (guard)
                guard->close(row->property("reason").toString());
        });
    }
}

} // namespace talvorin
