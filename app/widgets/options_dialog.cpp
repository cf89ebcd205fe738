/*
 * Shows the choices of a dish as rows of chips and passes what was picked to a callback.
 * defaultOptionSelection works out the preselection, and showOptionsDialog turns it into ticked
 * chips, with one exclusive button group per option. The result handler shares ownership of the
 * list of groups and reads the ticked chips back into a map of option id to choice id. The dish
 * itself is only read.
 */
#include "widgets/options_dialog.h"

#include "generated/app_localizations.h"
#include "models/money.h"
#include "platform/ui/dialog.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "widgets/flow_layout.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace talvorin {

namespace {

// An absent, zero or negative adjustment leaves the bare name, so a choice that lowers the price
// gets no hint of it here.
QString chipLabel(const OptionChoice& choice, bool buffetFree, const AppLocale& locale) {
    QString label = choice.getName(locale);
    if (!buffetFree && choice.priceAdjustment && *choice.priceAdjustment > 0)
        label += QStringLiteral(" (+") + money::yen(*choice.priceAdjustment) + QLatin1Char(')');
    return label;
}

} // namespace

TextMap defaultOptionSelection(const MenuItem& item) {
    TextMap selection;
    if (!item.options)
        return selection;
    for (const MenuOption& option : *item.options) {
        // first() must not be called on an empty list. showOptionsDialog skips the same options,
        // so every group it builds has an entry here.
        if (!option.choices.isEmpty())
            selection.insert(option.id, option.choices.first().id);
    }
    return selection;
}

void showOptionsDialog(QWidget* anyWidgetInWindow, const MenuItem& item, bool buffetFree,
                       const AppLocale& locale, const AppLocalizations& l10n, OptionsResult done) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("options_dialog_content"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // One group per option with choices, in option order; the dialog keeps
    // the groups so that confirm reads the selection from the chips.
    auto groups = std::make_shared<QList<std::pair<QString, QButtonGroup*>>>();
    const TextMap preselected = defaultOptionSelection(item);
    if (item.options) {
        for (const MenuOption& option : *item.options) {
            if (option.choices.isEmpty())
                continue;
            auto* name = new QLabel(option.getName(locale), content);
            name->setFont(ui::appFont(15, true));
            layout->addWidget(name);
            auto* chips = new QWidget(content);
            auto* flow = new FlowLayout(chips);
            flow->setOneRowHint(true);
            // A child of content, so the raw pointer kept in `groups` is valid for as long as
            // content lives.
            auto* group = new QButtonGroup(content);
            group->setExclusive(true);
            for (const OptionChoice& choice : option.choices) {
                auto* chip = new QPushButton(chipLabel(choice, buffetFree, locale), chips);
                chip->setObjectName(QStringLiteral("option_chip_") + option.id + QLatin1Char('_') +
                                    choice.id);
                ui::StyleRoles::setChoiceChip(chip);
                chip->setChecked(preselected.value(option.id) == choice.id);
                // The result handler reads the id from this property, so it need not take the
                // object name apart, where an id may itself contain an underscore.
                chip->setProperty("choiceId", choice.id);
                group->addButton(chip);
                flow->addWidget(chip);
            }
            layout->addWidget(chips);
            groups->append({option.id, group});
        }
    }

    // Confirm carries true as its result and cancel an empty value; the handler tells them apart
    // with toBool().
    ui::DialogAction confirm(l10n.confirm(), true, ui::ButtonVariant::Filled,
                             ui::ButtonTone::Primary, QStringLiteral("options_confirm"));
    ui::DialogOptions options;
    options.objectName = QStringLiteral("options_dialog");
    options.maxWidth = 520;
    ui::Dialog::open(
        anyWidgetInWindow, item.getName(locale), content,
        {ui::DialogAction(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                          QStringLiteral("options_cancel")),
         confirm},
        [groups, done](const QVariant& result) {
            // An empty QVariant converts to false. The caller gets nullopt, which differs from the
            // empty map that confirming a dish without choices yields.
            if (!result.toBool()) {
                done(std::nullopt);
                return;
            }
            TextMap selection;
            for (const auto& [optionId, group] : *groups) {
                if (QAbstractButton* chosen = group->checkedButton())
                    selection.insert(optionId, chosen->property("choiceId").toString());
            }
            done(selection);
        },
        options);
}

} // namespace talvorin
