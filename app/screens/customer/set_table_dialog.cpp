/*
 * Builds a dialog in which a table id is typed or picked and hands the outcome to one callback.
 * The text field is the single source of truth: a chip only writes into it, and the field's change
 * signal drives one sync step that updates the chips, the save button and a shared copy of the
 * text. The closing callback reads that copy and not the widget. The dialog has to be opened
 * before the sync step is built, because its save button is looked up among the opened dialog's
 * action buttons.
 */
#include "screens/customer/set_table_dialog.h"

#include "generated/app_localizations.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

void showSetTableDialog(QWidget* from, const AppLocalizations& l10n,
                        const std::optional<QString>& currentTableId,
                        std::function<void(const std::optional<QString>&)> onResult) {
    // An absent binding and an empty one are treated alike: both show the unbound status and start
    // with an empty field.
    const QString current = currentTableId.value_or(QString());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* status = new QLabel(current.isEmpty() ? QStringLiteral("当前状态：未绑定固定桌号")
                                                : QStringLiteral("当前已绑定：") + current +
                                                      QLatin1Char(' ') + l10n.table(),
                              content);
    status->setObjectName(QStringLiteral("set_table_status"));
    status->setFont(ui::appFont(14, !current.isEmpty()));
    ui::StyleRoles::setTextColor(status,
                                 QColor(current.isEmpty() ? Palette::grey600 : Palette::teal));
    column->addWidget(status);

    auto* quick = new QLabel(QStringLiteral("快速选择桌号："), content);
    quick->setFont(ui::appFont(14, true));
    column->addWidget(quick);

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    QList<QPushButton*> chips;
    for (int i = 1; i <= 8; ++i) {
        auto* chip = new QPushButton(QString::number(i) + QStringLiteral(" 号桌"), content);
        chip->setObjectName(QStringLiteral("set_table_chip_%1").arg(i));
        ui::StyleRoles::setChip(chip);
        chip->setCheckable(true);
        // The bare id is kept beside the label because sync compares it with the typed text, which
        // the label "5 号桌" would never equal.
        chip->setProperty("tableId", QString::number(i));
        // Four chips to a row, counted from zero: chip 5 gives row 4 / 4 = 1 and column 4 % 4 = 0,
        // the start of the second row.
        grid->addWidget(chip, (i - 1) / 4, (i - 1) % 4);
        chips.append(chip);
    }
    column->addLayout(grid);

    auto* field = new QLineEdit(current, content);
    field->setObjectName(QStringLiteral("set_table_field"));
    field->setPlaceholderText(QStringLiteral("输入桌号 (如 1, A1, 包厢1)"));
    field->setClearButtonEnabled(true);
    field->setMinimumHeight(44);
    auto* fieldLabel = new QLabel(l10n.enterTableNumber(), content);
    fieldLabel->setFont(ui::appFont(13));
    ui::StyleRoles::setTextColor(fieldLabel, QColor(Palette::grey700));
    column->addWidget(fieldLabel);
    column->addWidget(field);

    QList<ui::DialogAction> actions;
    actions.append(ui::DialogAction(l10n.cancel(), {}, ui::ButtonVariant::Text,
                                    ui::ButtonTone::Primary, QStringLiteral("set_table_cancel")));
    ui::DialogAction save(QStringLiteral("保存并绑定"), QStringLiteral("save"),
                          ui::ButtonVariant::Filled, ui::ButtonTone::Primary,
                          QStringLiteral("set_table_save"));
    QPointer<QLineEdit> fieldGuard = field;
    save.onTriggered = [fieldGuard] { return fieldGuard && !fieldGuard->text().trimmed().isEmpty(); };
    actions.append(save);

    ui::DialogOptions options;
    options.objectName = QStringLiteral("set_table_dialog");
    options.maxWidth = 480;
    options.titleIcon = ui::Icon::icon(ui::Icon::Table, QColor(Palette::blue));
    // Shared by sync, which writes it, and the closing callback, which reads it, so the result
    // does not depend on the field still existing.
    auto text = std::make_shared<QString>(current);
    ui::Dialog* dialog = ui::Dialog::open(
        from, l10n.setTableInfo(), content, actions,
        [onResult, text](const QVariant& result) {
            if (!onResult)
                return;
            // Only "save" with text left after trimming yields an id, so " A1 " is reported as
            // "A1"; every other way of closing reports an absent id.
            const QString id = text->trimmed();
            if (result.toString() == QLatin1String("save") && !id.isEmpty())
                onResult(id);
            else
                onResult(std::nullopt);
        },
        options);
    if (!dialog)
        return;
    QPushButton* saveButton = nullptr;
    for (QPushButton* b : dialog->actionButtons()) {
        if (b->objectName() == QLatin1String("set_table_save"))
            saveButton = b;
    }
    // Chips and the save button follow the text on every keystroke.
    auto sync = [chips, saveButton, field, text] {
        *text = field->text();
        const QString id = field->text().trimmed();
        for (QPushButton* chip : chips) {
            const QSignalBlocker block(chip);
            // The match is exact after trimming: " 5 " checks chip 5, while "05" checks none.
            chip->setChecked(chip->property("tableId").toString() == id);
        }
        if (saveButton)
            saveButton->setEnabled(!id.isEmpty());
    };
    QObject::connect(field, &QLineEdit::textChanged, content, sync);
    for (QPushButton* chip : chips) {
        // A tap on a checked chip unchecks it and so empties the field. With chip 3 checked, a tap
        // on chip 5 sets the text to "5", and sync then unchecks chip 3.
        QObject::connect(chip, &QPushButton::clicked, content, [chip, field](bool checked) {
            field->setText(checked ? chip->property("tableId").toString() : QString());
            field->setCursorPosition(int(field->text().size()));
        });
    }
    // The field got its text before the signal was connected, so the first state of chips and save
    // button has to be set by hand.
    sync();
    field->setFocus();
}

} // namespace talvorin
