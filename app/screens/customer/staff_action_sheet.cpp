/*
 * Builds a bottom sheet whose entries depend on the signed-in role and on whether the kiosk has a
 * table, and reports one choice when it closes. Role and operator name are read once from the
 * socket service at opening, so an open sheet does not follow later changes. Entries are first
 * collected as pairs of button and choice, then laid out in that order and finally connected. A
 * tap does not call the caller directly: it closes the sheet with the choice as an integer, and
 * the sheet's result callback turns that back into a StaffChoice.
 */
#include "screens/customer/staff_action_sheet.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "services/socket_service.h"
#include "widgets/list_entry_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

const QColor kPrimary(Palette::blue);
// Also works as a switch: entry() compares its tint with this colour to decide whether the title
// is coloured.
const QColor kDanger(Palette::red);

QLabel* iconLabel(const QIcon& icon, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(icon.pixmap(size, size));
    label->setFixedSize(size, size);
    // Taps on the icon pass through to the widget beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// One tappable entry of the sheet.
ListEntryButton* entry(const QString& objectName, const QIcon& icon, const QString& title,
                       const QString& subtitle, const QColor& tint, QWidget* parent) {
    auto* button = new ListEntryButton(icon, title, subtitle, parent);
    button->setObjectName(objectName);
    button->titleLabel()->setObjectName(QStringLiteral("staff_entry_title"));
    button->subtitleLabel()->setObjectName(QStringLiteral("staff_entry_subtitle"));
    // Any other tint leaves the title in its default colour. The icon is not affected here, since
    // the caller has already coloured it.
    if (tint == kDanger)
        button->setTitleColor(tint);
    button->setMinimumHeight(64);
    return button;
}

} // namespace

// Role ids are compared exactly, including case, so "Manager" is not recognised and comes back
// unchanged. An absent role gives "员工", but an empty string counts as an unknown role and comes
// back empty.
QString roleTitle(const std::optional<QString>& role, const AppLocalizations& l10n) {
    if (!role)
        return QStringLiteral("员工");
    const QString& r = *role;
    if (r == QLatin1String("kitchen"))
        return l10n.kitchen();
    if (r == QLatin1String("drink"))
        return QStringLiteral("水吧");
    if (r == QLatin1String("cashier"))
        return l10n.cashier();
    if (r == QLatin1String("server"))
        return QStringLiteral("服务员");
    if (r == QLatin1String("all_in_one"))
        return QStringLiteral("一体机 (All-in-One)");
    if (r == QLatin1String("manager"))
        return QStringLiteral("店长");
    if (r == QLatin1String("admin"))
        return QStringLiteral("管理员");
    return r;
}

void showStaffActionSheet(QWidget* from, AppScope& scope,
                          const std::optional<QString>& kioskTableId,
                          std::function<void(StaffChoice)> onChoice) {
    const AppLocalizations& l10n = scope.l10n();
    SocketService& socket = scope.socket();
    const std::optional<QString> role = socket.role();
    const QString title = roleTitle(role, l10n);
    // The name falls back from the operator to the raw role id and then to "Staff". A role
    // "kitchen" without an operator name thus shows "kitchen" as the name, above the translated
    // role title.
    QString name = socket.operatorName().value_or(QString());
    if (name.isEmpty())
        name = role.value_or(QString());
    if (name.isEmpty())
        name = QStringLiteral("Staff");
    const QString table = kioskTableId.value_or(QString());

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("staff_action_sheet_content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 16, 8, 16);
    column->setSpacing(4);

    // Header.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 8, 0);
    header->setSpacing(14);
    header->addWidget(iconLabel(ui::Icon::icon(ui::Icon::StaffBadge, kPrimary), 36, content));
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    auto* nameLabel = new QLabel(name, content);
    nameLabel->setObjectName(QStringLiteral("staff_sheet_name"));
    nameLabel->setFont(ui::appFont(18, true));
    auto* roleLabel = new QLabel(QStringLiteral("角色: ") + title, content);
    roleLabel->setObjectName(QStringLiteral("staff_sheet_role"));
    roleLabel->setFont(ui::appFont(14));
    ui::StyleRoles::setTextColor(roleLabel, QColor(Palette::grey700));
    who->addWidget(nameLabel);
    who->addWidget(roleLabel);
    // The stretch gives the text column all the spare width, which keeps the close button at the
    // far edge.
    header->addLayout(who, 1);
    auto* close = new QToolButton(content);
    close->setObjectName(QStringLiteral("staff_sheet_close"));
    close->setIcon(ui::Icon::icon(ui::Icon::Close, QColor(Palette::grey800)));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    close->setToolTip(l10n.close());
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    ui::StyleRoles::setTextColor(divider, QColor(Palette::grey300));
    column->addSpacing(8);
    column->addWidget(divider);
    column->addSpacing(4);

    // One list serves both layout and wiring, so an entry added here is shown and connected
    // without further code. Its position in the list is its position in the sheet.
    QList<QPair<ListEntryButton*, StaffChoice>> entries;
    // Added whatever the role is, even without one; only the subtitle varies with the binding.
    entries.append({entry(QStringLiteral("staff_entry_table"),
                          ui::Icon::icon(ui::Icon::Table, kPrimary), l10n.setTableInfo(),
                          table.isEmpty() ? QStringLiteral("当前未绑定固定桌位")
                                          : QStringLiteral("当前已绑定: ") + table +
                                                QLatin1Char(' ') + l10n.table(),
                          kPrimary, content),
                    StaffChoice::SetTable});
    // Flattens an absent role to an empty string for the comparisons; the later branch still tests
    // `role` itself to tell absent from set.
    const QString r = role.value_or(QString());
    if (r == QLatin1String("manager") || r == QLatin1String("admin")) {
        // Uses the same choice as the plain station entry further down, so StaffChoice alone does
        // not tell the workbench from a single station. For "manager" the title reads "进入店长综合工作台".
        entries.append(
            {entry(QStringLiteral("staff_entry_workbench"),
                   ui::Icon::icon(ui::Icon::Store, kPrimary),
                   QStringLiteral("进入") + title + QStringLiteral("综合工作台"),
                   QStringLiteral("全功能一体机：收银、后厨、服务员与快速加菜"), kPrimary, content),
             StaffChoice::OpenStation});
        entries.append(
            {entry(QStringLiteral("staff_entry_cashier"),
                   ui::Icon::icon(ui::Icon::History, kPrimary), QStringLiteral("进入前台收银"),
                   QStringLiteral("桌位账单、结账支付与营业设置"), kPrimary, content),
             StaffChoice::OpenCashier});
        entries.append(
            {entry(QStringLiteral("staff_entry_edit_menu"),
                   ui::Icon::icon(ui::Icon::Edit, kPrimary), QStringLiteral("编辑菜单与菜品"),
                   QStringLiteral("开启点餐页管理模式，并可直接新增修改菜品"), kPrimary, content),
             StaffChoice::EditMenu});
    } else if (role && r != QLatin1String("customer")) {
        // Reached only by roles other than "manager" and "admin". A customer or a kiosk without a
        // role gets no station entry and sees just the table entries.
        entries.append({entry(QStringLiteral("staff_entry_station"),
                              ui::Icon::icon(ui::Icon::Restaurant, kPrimary),
                              QStringLiteral("进入") + title + QStringLiteral("工作台"),
                              QStringLiteral("切换至该角色的工作操作页面"), kPrimary, content),
                        StaffChoice::OpenStation});
    }
    // Comes last and in the danger colour, and only while there is a binding to release.
    if (!table.isEmpty()) {
        entries.append(
            {entry(QStringLiteral("staff_entry_unbind"), ui::Icon::icon(ui::Icon::Exit, kDanger),
                   QStringLiteral("解除桌号绑定"), QStringLiteral("恢复为无桌号顾客模式"), kDanger,
                   content),
             StaffChoice::Unbind});
    }
    for (const auto& [button, choice] : entries)
        column->addWidget(button);

    ui::BottomSheet::Options options;
    options.objectName = QStringLiteral("staff_action_sheet");
    options.topRadius = 20;
    options.fullHeight = true;
    ui::BottomSheet* sheet = ui::BottomSheet::open(
        from, content,
        [onChoice](const QVariant& result) {
            // Validity is tested rather than the number, because a sheet closed without a value
            // delivers an invalid QVariant, which means None. A valid result is the integer that
            // an entry passed to close(), so 1 becomes SetTable.
            if (onChoice)
                onChoice(result.isValid() ? StaffChoice(result.toInt()) : StaffChoice::None);
        },
        options);
    if (!sheet)
        return;
    // Becomes null when the sheet is deleted, so the handlers below never call into a destroyed
    // sheet.
    QPointer<ui::BottomSheet> guard = sheet;
    // Closes without a value, which the result callback reports as None.
    QObject::connect(close, &QToolButton::clicked, sheet, [guard] {
        if (guard)
            guard->close();
    });
    for (const auto& [button, choice] : entries) {
        // A plain copy for the lambda, which outlives `entries` and must not refer back into it.
        const StaffChoice c = choice;
        QObject::connect(button, &QAbstractButton::clicked, sheet, [guard, c] {
            if (guard)
                guard->close(int(c));
        });
    }
}

} // namespace talvorin
