// The menu item editor's list sections: discount rules, available weekdays,
// serving-time slots and option groups with their choices. Each section
// shows one list of the working state; typing changes the list at once,
// adding or deleting an entry rebuilds the section's cards from the list.
#include "screens/admin/edit_menu_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/theme.h"
#include "platform/ui/time_picker_dialog.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_controls.h"
#include "services/locale_provider.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace {

/// Takes every widget out of `layout` and deletes it later (a button of the
/// section may be the one whose click asked for the rebuild).
void clearLayout(QVBoxLayout* layout) {
    // Taking index 0 repeatedly moves the remaining items up, so the loop ends when takeAt returns
    // null; an empty layout is left alone. Only direct widgets are handled, which is enough
    // because the rebuild methods add each card straight to its list layout.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deferred deletion waits for the event loop, so without hiding the old cards would
            // still show beside the new ones. Until then old and new cards can share an object
            // name.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands ownership of the layout item to the caller. Deleting the item does not
        // delete the widget it refers to.
        delete item;
    }
}

QFrame* card(QWidget* parent) {
    auto* frame = new QFrame(parent);
    ui::StyleRoles::setCard(frame, ui::CardVariant::Outlined);
    return frame;
}

// The icon is drawn in the error colour of the theme current at this moment. The caller connects
// the click, since only it knows which list entry the button removes.
QToolButton* deleteButton(const QString& objectName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(ui::Icon::icon(ui::Icon::Delete, ui::Theme::current().colors().error));
    button->setIconSize({22, 22});
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* addButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* button = ui::StyleRoles::makeButton(text, ui::ButtonVariant::Outlined,
                                              ui::ButtonTone::Primary, parent);
    button->setObjectName(objectName);
    button->setIcon(ui::Icon::icon(ui::Icon::Add, ui::Theme::current().colors().primary));
    return button;
}

/// A section: its title, the layout its cards go into, and its add button
/// when it has one.
QVBoxLayout* section(QVBoxLayout* column, const QString& title, QWidget* parent) {
    column->addWidget(admin::sectionTitle(title, parent));
    // Once this layout is nested in the column, its parentWidget() is the widget the column is
    // installed on. The rebuild methods rely on that to find a parent for their new cards.
    auto* list = new QVBoxLayout;
    list->setSpacing(8);
    column->addLayout(list);
    return list;
}

} // namespace

QWidget* EditMenuScreen::buildListSections(QWidget* parent) {
    auto* sections = new QWidget(parent);
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    discountList_ = section(column, l10n_.discounts(), sections);
    auto* addRule =
        addButton(l10n_.addDiscountRule(), QStringLiteral("add_discount_rule"), sections);
    // An add button changes only the working state and then redraws its section from it. The new
    // rule goes to the end, so existing rules keep their positions.
    connect(addRule, &QPushButton::clicked, this, [this] {
        state_.discounts.append(admin::newDiscount());
        rebuildDiscounts();
    });
    column->addWidget(addRule, 0, Qt::AlignLeft);

    column->addWidget(admin::sectionTitle(l10n_.availableWeekdays(), sections));
    column->addWidget(buildWeekdayPicker(sections));

    slotList_ = section(column, l10n_.servingTime(), sections);
    auto* addSlot = addButton(l10n_.addTimeSlot(), QStringLiteral("add_time_slot"), sections);
    connect(addSlot, &QPushButton::clicked, this, [this] {
        state_.servingTimeSlots.append(admin::newServingSlot());
        rebuildSlots();
    });
    column->addWidget(addSlot, 0, Qt::AlignLeft);

    optionList_ = section(column, l10n_.options(), sections);
    auto* addOption = addButton(l10n_.addOption(), QStringLiteral("add_option"), sections);
    connect(addOption, &QPushButton::clicked, this, [this] {
        // The argument is evaluated before the append, so newOptionGroup sees the groups without
        // the new one.
        state_.options.append(admin::newOptionGroup(state_.options));
        rebuildOptions();
    });
    column->addWidget(addOption, 0, Qt::AlignLeft);

    // The first fill takes the same path as later changes, so the entries of an existing dish
    // appear right away. It has to come after the three list layouts are set, because each rebuild
    // uses its own one.
    rebuildDiscounts();
    rebuildSlots();
    rebuildOptions();
    return sections;
}

// ---- discount rules -----------------------------------------------------------

void EditMenuScreen::forgetListFields(const QString& prefix) {
    // erase returns the iterator after the removed entry, so the loop advances by hand only when
    // it keeps an entry. Rebuilding the discounts drops "discount_value_0" and "discount_value_1"
    // but leaves "choice_price_0_1".
    for (auto it = listFields_.begin(); it != listFields_.end();) {
        if (it.key().startsWith(prefix))
            it = listFields_.erase(it);
        else
            ++it;
    }
}

// Cards and their handlers know a rule only by its position, so adding or deleting must go through
// here. With three rules, deleting position 1 moves the last rule from 2 to 1, and its new card is
// built with index 1. Text typed so far survives because the handlers have already stored it in
// the state.
void EditMenuScreen::rebuildDiscounts() {
    clearLayout(discountList_);
    // This must come before the new cards are built, since they register their value fields under
    // the same names. It also drops the name of a position that no longer exists, whose old field
    // may still be awaiting deletion.
    forgetListFields(QStringLiteral("discount_value_"));
    for (int i = 0; i < state_.discounts.size(); ++i)
        discountList_->addWidget(buildDiscountEditor(i, discountList_->parentWidget()));
}

QWidget* EditMenuScreen::buildDiscountEditor(int index, QWidget* parent) {
    // This reference serves only while the card is being built. The handlers capture the index and
    // look the rule up again, because the list may have changed by the time they run.
    const admin::DiscountDraft& draft = state_.discounts[index];
    auto* frame = card(parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 8, 8, 12);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);

    auto* type = new QComboBox(frame);
    type->setObjectName(QStringLiteral("discount_type_%1").arg(index));
    type->addItem(l10n_.weeklyLabel(), QStringLiteral("weekly"));
    type->addItem(l10n_.dateSpecific(), QStringLiteral("date"));
    // findData gives -1 when the rule's type is neither of the two offered.
    int shown = type->findData(draft.rule.type);
    if (shown < 0) {
        // A type of the store that the editor does not offer stays as it
        // came until another is chosen.
        type->addItem(draft.rule.type, draft.rule.type);
        // The added entry is the last one: with two offered types the count is 3 and the index
        // shown is 2.
        shown = type->count() - 1;
    }
    // Setting the index from code does not emit "activated", which reports only the user's choice,
    // so filling the box never starts a rebuild.
    type->setCurrentIndex(shown);
    // "activated" also reports choosing the type already shown.
    connect(type, &QComboBox::activated, this, [this, index, type](int chosen) {
        state_.discounts[index] =
            admin::withDiscountType(state_.discounts[index], type->itemData(chosen).toString(),
                                    admin::localDay(Clock::now()));
        // The type decides which fields follow it, so the whole card is built anew rather than
        // updated. The combo box that sent the signal outlives this call because clearLayout
        // defers deletion.
        rebuildDiscounts();
    });
    row->addWidget(type);

    // A weekly rule gets a day box and a dated rule two text fields. Any other type gets just a
    // stretch, leaving the type, the value and the delete button.
    if (draft.rule.type == QLatin1String("weekly")) {
        auto* day = new QComboBox(frame);
        day->setObjectName(QStringLiteral("discount_day_%1").arg(index));
        // Labels and weekdayKeys() are paired by position, so both must run in the same order. The
        // label is only shown; the key travels as item data and is what gets stored.
        const QString labels[] = {l10n_.monday(),   l10n_.tuesday(), l10n_.wednesday(),
                                  l10n_.thursday(), l10n_.friday(),  l10n_.saturday(),
                                  l10n_.sunday()};
        for (int d = 0; d < 7; ++d)
            day->addItem(labels[d], admin::weekdayKeys()[d]);
        int current = day->findData(draft.rule.dayOfWeek.value_or(QString()));
        // A stored day that matches no key is added as its own entry, so opening the page does not
        // replace it. A rule with no day adds nothing.
        if (current < 0 && draft.rule.dayOfWeek) {
            day->addItem(*draft.rule.dayOfWeek, *draft.rule.dayOfWeek);
            current = day->count() - 1;
        }
        // Adding the first item to an empty combo box selects it, so the index is set even when it
        // is -1. Otherwise a rule without a matching day would appear to be set to the first
        // weekday.
        day->setCurrentIndex(current);
        // A different day does not change which fields the card shows, so no rebuild is needed.
        connect(day, &QComboBox::activated, this, [this, index, day](int chosen) {
            state_.discounts[index] =
                admin::withDiscountDay(state_.discounts[index], day->itemData(chosen).toString());
        });
        row->addWidget(day, 1);
    } else if (draft.rule.type == QLatin1String("date")) {
        auto* from = new admin::TextField(l10n_.from(),
                                          QStringLiteral("discount_from_%1").arg(index), 1, frame);
        from->setText(draft.rule.date.value_or(QString()));
        from->setPlaceholder(QStringLiteral("YYYY-MM-DD"));
        // The handler is connected after the stored text is filled in, so it runs for later edits
        // only. It passes on the text at each edit, including half-typed dates, and does not
        // rebuild, which would take the field away while someone is typing.
        connect(from, &admin::TextField::edited, this, [this, index](const QString& text) {
            state_.discounts[index] = admin::withDiscountFrom(state_.discounts[index], text);
        });
        auto* to =
            new admin::TextField(l10n_.to(), QStringLiteral("discount_to_%1").arg(index), 1, frame);
        to->setText(draft.rule.endDate.value_or(QString()));
        to->setPlaceholder(QStringLiteral("YYYY-MM-DD"));
        connect(to, &admin::TextField::edited, this, [this, index](const QString& text) {
            state_.discounts[index] = admin::withDiscountTo(state_.discounts[index], text);
        });
        row->addWidget(from, 1);
        row->addWidget(to, 1);
    } else {
        row->addStretch(1);
    }
    auto* remove = deleteButton(QStringLiteral("discount_delete_%1").arg(index), frame);
    connect(remove, &QToolButton::clicked, this, [this, index] {
        // After the removal, handlers of later cards hold positions that are one too high; the
        // rebuild that follows replaces them before another click can arrive.
        state_.discounts.removeAt(index);
        rebuildDiscounts();
    });
    row->addWidget(remove, 0, Qt::AlignTop);
    column->addLayout(row);

    const QString valueName = QStringLiteral("discount_value_%1").arg(index);
    auto* value = new admin::TextField(l10n_.discountValueLabel(), valueName, 1, frame);
    // The draft keeps the value as text, so an unfinished or invalid entry reappears unchanged
    // after a rebuild.
    value->setText(draft.valueText);
    // The hint influences on-screen keyboards; it does not filter what a hardware keyboard types,
    // so other text can still reach the draft.
    value->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(value, &admin::TextField::edited, this, [this, index, value](const QString& text) {
        state_.discounts[index].valueText = text;
        // An error mark belongs to the text that was checked, so the first edit removes it.
        value->setError({});
    });
    // Registering the field by name lets an error be shown on it later. The entry is a QPointer,
    // so it turns null if the field is destroyed.
    listFields_.insert(valueName, value);
    column->addWidget(value);
    return frame;
}

// ---- weekdays -----------------------------------------------------------------

QWidget* EditMenuScreen::buildWeekdayPicker(QWidget* parent) {
    auto* chips = new QWidget(parent);
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Days run from 1 to 7 and the array from 0, so day 4 shows letters[3], the second "T". As "T"
    // and "S" each occur twice, the object name is what tells the chips apart.
    const char* letters[] = {"M", "T", "W", "T", "F", "S", "S"};
    for (int day = 1; day <= 7; ++day) {
        auto* chip = new QPushButton(QString::fromLatin1(letters[day - 1]), chips);
        chip->setObjectName(QStringLiteral("weekday_chip_%1").arg(day));
        ui::StyleRoles::setChip(chip);
        // setChecked has no effect on a button that is not checkable, so setChip comes first. The
        // handler is connected afterwards because setChecked emits "toggled", and showing the
        // stored days should not count as an edit.
        chip->setChecked(state_.availableWeekdays.contains(day));
        connect(chip, &QPushButton::toggled, this, [this, day](bool selected) {
            state_.availableWeekdays = admin::withWeekday(state_.availableWeekdays, day, selected);
        });
        row->addWidget(chip);
    }
    row->addStretch(1);
    return chips;
}

// ---- serving-time slots -----------------------------------------------------------

void EditMenuScreen::rebuildSlots() {
    // Slot cards put nothing into listFields_, so unlike the other two lists there are no names to
    // forget here.
    clearLayout(slotList_);
    for (int i = 0; i < state_.servingTimeSlots.size(); ++i)
        slotList_->addWidget(buildServingTimeSlotEditor(i, slotList_->parentWidget()));
}

QWidget* EditMenuScreen::buildServingTimeSlotEditor(int index, QWidget* parent) {
    const ServingTimeSlot& slot = state_.servingTimeSlots[index];
    auto* frame = card(parent);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 8, 8, 8);
    // This helper captures by reference because it is used only while the card is built. The click
    // handler inside it outlives the function and therefore copies the index and the flag.
    const auto end = [&](const QString& caption, const QString& time, const QString& name,
                         bool start) {
        auto* button = new QPushButton(frame);
        button->setObjectName(name);
        ui::StyleRoles::setButton(button, ui::ButtonVariant::Text);
        button->setText(time);
        button->setFont(ui::appFont(18, true));
        button->setToolTip(caption);
        connect(button, &QPushButton::clicked, this,
                [this, index, start] { pickSlotTime(index, start); });
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        auto* label = new QLabel(caption, frame);
        ui::StyleRoles::setTextStyle(label, QStringLiteral("caption"));
        column->addWidget(label, 0, Qt::AlignHCenter);
        column->addWidget(button);
        row->addLayout(column);
    };
    end(l10n_.start(), slot.start, QStringLiteral("slot_start_%1").arg(index), true);
    row->addWidget(new QLabel(QStringLiteral(" - "), frame));
    end(l10n_.end(), slot.end, QStringLiteral("slot_end_%1").arg(index), false);
    row->addStretch(1);
    auto* remove = deleteButton(QStringLiteral("slot_delete_%1").arg(index), frame);
    connect(remove, &QToolButton::clicked, this, [this, index] {
        state_.servingTimeSlots.removeAt(index);
        rebuildSlots();
    });
    row->addWidget(remove);
    return frame;
}

void EditMenuScreen::pickSlotTime(int index, bool start) {
    if (index < 0 || index >= state_.servingTimeSlots.size())
        return;
    const ServingTimeSlot& slot = state_.servingTimeSlots[index];
    // The flag selects the end to edit: true starts the picker at the slot's start, false at its
    // end.
    const std::optional<QTime> initial = admin::slotTime(start ? slot.start : slot.end);
    if (!initial)
        return; // a text that is not a time opens nothing
    // The callback may run after the page has been destroyed; the QPointer is then null, where a
    // captured "this" would dangle.
    QPointer<EditMenuScreen> self = this;
    // The slot is found again by position when the time comes back; the
    // picker is modal, so the list cannot change meanwhile.
    ui::TimePickerDialog::open(
        this, *initial,
        [self, index, start](std::optional<QTime> picked) {
            // Without a picked time the slot stays as it was. The upper bound is tested again
            // before the list is accessed; a negative index was already turned away above.
            if (!self || !picked || index >= self->state_.servingTimeSlots.size())
                return;
            // The reference must be to the entry in the state, not a copy, for the new time to be
            // kept. Only the chosen end is overwritten.
            ServingTimeSlot& changed = self->state_.servingTimeSlots[index];
            (start ? changed.start : changed.end) = admin::slotText(*picked);
            // The button's text was set when the card was built, so the new time shows only after
            // a rebuild.
            self->rebuildSlots();
        },
        QLocale(scope_.locale().locale().languageCode));
}

// ---- option groups and choices --------------------------------------------------

void EditMenuScreen::rebuildOptions() {
    // A change to one choice also redraws every group, because choice cards sit inside group cards
    // and their handlers hold both positions.
    clearLayout(optionList_);
    // The prefix covers the choices of all groups, matching the complete rebuild that follows.
    forgetListFields(QStringLiteral("choice_price_"));
    for (int g = 0; g < state_.options.size(); ++g)
        optionList_->addWidget(buildOptionEditor(g, optionList_->parentWidget()));
}

QWidget* EditMenuScreen::buildOptionEditor(int index, QWidget* parent) {
    const admin::OptionDraft& group = state_.options[index];
    auto* frame = card(parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 8, 8, 12);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    // The title shows the group's own id, while the object names use its position. Deleting an
    // earlier group therefore changes the names but not the id shown.
    auto* title = new QLabel(l10n_.options() + QStringLiteral(": ") + group.id, frame);
    title->setObjectName(QStringLiteral("option_header_%1").arg(index));
    title->setFont(ui::appFont(15, true));
    header->addWidget(title, 1);
    auto* remove = deleteButton(QStringLiteral("option_delete_%1").arg(index), frame);
    connect(remove, &QToolButton::clicked, this, [this, index] {
        state_.options.removeAt(index);
        rebuildOptions();
    });
    header->addWidget(remove);
    column->addLayout(header);

    for (const QString& language : admin::menuLanguages()) {
        auto* name = new admin::TextField(
            l10n_.names() + QStringLiteral(" (") + language + QLatin1Char(')'),
            QStringLiteral("option_name_%1_%2").arg(index).arg(language), 1, frame);
        name->setText(group.names.valueOr(language));
        // The language is copied into the handler, as the loop's reference ends with its
        // iteration. Only that language's text is replaced, and the field is not registered in
        // listFields_.
        connect(name, &admin::TextField::edited, this,
                [this, index, language](const QString& text) {
                    state_.options[index].names.insert(language, text);
                });
        column->addWidget(name);
    }

    auto* caption = new QLabel(l10n_.choices() + QLatin1Char(':'), frame);
    ui::StyleRoles::setTextStyle(caption, QStringLiteral("caption"));
    column->addWidget(caption);
    // Choice cards are children of the group's card, so they disappear with it. A group without
    // choices simply shows the caption and the add button.
    for (int c = 0; c < group.choices.size(); ++c)
        column->addWidget(buildChoiceEditor(index, c, frame));

    auto* addChoice =
        addButton(l10n_.addChoice(), QStringLiteral("add_choice_%1").arg(index), frame);
    connect(addChoice, &QPushButton::clicked, this, [this, index] {
        // The group is looked up at the click, and newChoice sees it before the choice is
        // appended.
        admin::OptionDraft& changed = state_.options[index];
        changed.choices.append(admin::newChoice(changed));
        rebuildOptions();
    });
    column->addWidget(addChoice, 0, Qt::AlignLeft);
    return frame;
}

QWidget* EditMenuScreen::buildChoiceEditor(int group, int index, QWidget* parent) {
    const admin::ChoiceDraft& choice = state_.options[group].choices[index];
    // The choice's card, set in from the left under its group.
    auto* holder = new QWidget(parent);
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(24, 0, 0, 0);
    auto* frame = card(holder);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 8, 8, 12);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    // The title counts from 1 and the object names from 0: the third choice of the first group is
    // titled with 3 but named "choice_header_0_2".
    auto* title = new QLabel(
        QStringLiteral("%1 %2 (%3)").arg(l10n_.choices()).arg(index + 1).arg(choice.id), frame);
    title->setObjectName(QStringLiteral("choice_header_%1_%2").arg(group).arg(index));
    header->addWidget(title, 1);
    const QString priceName = QStringLiteral("choice_price_%1_%2").arg(group).arg(index);
    auto* price = new admin::TextField(l10n_.priceAdjustment(), priceName, 1, frame);
    price->setFixedWidth(120);
    price->setText(choice.priceText);
    price->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Both positions are resolved when the text changes. They stay right because deleting a group
    // or a choice rebuilds the section and with it this handler.
    connect(price, &admin::TextField::edited, this,
            [this, group, index, price](const QString& text) {
                state_.options[group].choices[index].priceText = text;
                price->setError({});
            });
    // The name carries both positions, so the first choice of the second group is found as
    // "choice_price_1_0".
    listFields_.insert(priceName, price);
    header->addWidget(price);
    auto* remove = deleteButton(QStringLiteral("choice_delete_%1_%2").arg(group).arg(index), frame);
    connect(remove, &QToolButton::clicked, this, [this, group, index] {
        // Removing the last choice leaves its group in place with an empty list.
        state_.options[group].choices.removeAt(index);
        rebuildOptions();
    });
    header->addWidget(remove);
    column->addLayout(header);

    for (const QString& language : admin::menuLanguages()) {
        auto* name = new admin::TextField(
            l10n_.choices() + QStringLiteral(" (") + language + QLatin1Char(')'),
            QStringLiteral("choice_name_%1_%2_%3").arg(group).arg(index).arg(language), 1, frame);
        name->setText(choice.names.valueOr(language));
        connect(name, &admin::TextField::edited, this,
                [this, group, index, language](const QString& text) {
                    state_.options[group].choices[index].names.insert(language, text);
                });
        column->addWidget(name);
    }

    // The outer widget is returned, not the card, so that the indent is kept and deleting it takes
    // the card along.
    return holder;
}

} // namespace talvorin
