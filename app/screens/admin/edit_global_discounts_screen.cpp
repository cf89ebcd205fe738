/*
 * Shows a store's discount rules as a column of editable cards and sends them back as one JSON
 * list. The gate takes the rules from the socket service and hands them to load(), which turns
 * each into a draft and a card. A card keeps what is typed in its own fields and reports edits
 * through a callback that marks the gate as edited. Saving reads a draft back from each card, and
 * one unreadable amount stops the whole send. Later socket changes refresh only the category
 * choices, so typed text stays.
 */
#include "screens/admin/edit_global_discounts_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/coalesced_call.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/admin_texts.h"
#include "screens/admin/record_controls.h"
#include "screens/admin/store_data_gate.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "services/timezone_helper.h"
#include "screens/admin/store_info_rules.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

using Json = nlohmann::ordered_json;

namespace admin {

using Json = nlohmann::ordered_json;

/// One rule's card; it owns its fields, so other cards coming and going
/// leave them as typed.
class DiscountCard : public QFrame {
public:
    // Each text field is filled before its edited signal is connected, so loading a draft cannot
    // count as an edit. The category box stays empty here until setCategories() is called.
    DiscountCard(const GlobalDiscountDraft& draft, const AppLocalizations& l10n,
                 std::function<void()> edited, QWidget* parent)
        : QFrame(parent)
        , draft_(draft)
        , l10n_(l10n)
        , edited_(std::move(edited)) {
        ui::StyleRoles::setCard(this, ui::CardVariant::Elevated);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 16);
        column->setSpacing(10);
        delete_ = addCardHeader(column, l10n.names(), this);
        labels_ = new LanguageFields(QStringLiteral("discount_label"), this);
        labels_->setTexts(draft.labels);
        connect(labels_, &LanguageFields::edited, this, [this] { edited_(); });
        column->addWidget(labels_);
        column->addWidget(cardDivider(this));

        auto* valueRow = new QHBoxLayout;
        valueRow->setSpacing(12);
        auto* categoryBox = new QVBoxLayout;
        categoryBox->setSpacing(4);
        auto* categoryCaption = new QLabel(l10n.category(), this);
        ui::StyleRoles::setTextStyle(categoryCaption, QStringLiteral("caption"));
        categoryBox->addWidget(categoryCaption);
        category_ = new QComboBox(this);
        // QComboBox::activated fires only when the user picks an entry, so setCategories() can
        // rebuild the list and move the selection without marking the page edited. The item data
        // is stored, not the shown text, which may be translated.
        connect(category_, &QComboBox::activated, this, [this](int index) {
            draft_.category = category_->itemData(index).toString().toStdString();
            edited_();
        });
        categoryBox->addWidget(category_);
        categoryBox->addStretch(1);
        valueRow->addLayout(categoryBox, 1);
        value_ = new TextField(QString(), QString(), 1, this);
        value_->setText(draft.value);
        value_->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(value_, &TextField::edited, this, [this] {
            // Typing takes away the error mark that amount() left at the last save attempt; the
            // text is not judged again until the next one.
            value_->setError(QString());
            edited_();
        });
        valueRow->addWidget(value_, 1);
        mode_ = new QToolButton(this);
        mode_->setIconSize(QSize(24, 24));
        mode_->setAutoRaise(true);
        // Switching the mode flips the flag and leaves the number alone: a typed 12 goes from 12
        // percent to 12 yen.
        connect(mode_, &QToolButton::clicked, this, [this] {
            draft_.percent = !draft_.percent;
            edited_();
            refreshMode();
        });
        valueRow->addWidget(mode_, 0, Qt::AlignVCenter);
        column->addLayout(valueRow);

        auto* dates = new QHBoxLayout;
        dates->setSpacing(12);
        start_ = new TextField(l10n.start() + QStringLiteral(" (YYYY-MM-DD)"), QString(), 1, this);
        start_->setText(draft.startDate);
        end_ = new TextField(l10n.end() + QStringLiteral(" (YYYY-MM-DD)"), QString(), 1, this);
        end_->setText(draft.endDate);
        for (TextField* field : {start_, end_}) {
            connect(field, &TextField::edited, this, [this] { edited_(); });
            dates->addWidget(field, 1);
        }
        column->addLayout(dates);

        promo_ = new TextField(QStringLiteral("专属活动口令 / Promo Code (选填)"), QString(), 1,
                               this);
        promo_->setPlaceholder(
            QStringLiteral("留空全员生效；若填TRIQ52，则需扫码 ?promo=TRIQ52 专享"));
        promo_->lineEdit()->addAction(ui::Icon::icon(ui::Icon::QrCode, QColor(ui::Palette::grey700)),
                                      QLineEdit::LeadingPosition);
        promo_->setText(draft.promoCode);
        // The caption is worked out from the live field, since draft_ keeps the code it was loaded
        // with.
        connect(promo_, &TextField::edited, this, [this] {
            edited_();
            caption_->setText(promoCaption(promo_->text()));
        });
        column->addWidget(promo_);
        caption_ = new QLabel(promoCaption(draft.promoCode), this);
        ui::StyleRoles::setTextStyle(caption_, QStringLiteral("caption"));
        column->addWidget(caption_);
        // Needs both value_ and mode_, so it can only run once they have been created.
        refreshMode();
    }

    QToolButton* deleteButton() const { return delete_; }

    // Names the card's widgets by position, so index 2 gives "discount_2" and "discount_delete_2".
    // The names do not identify a rule and must be set again when its position changes.
    void setIndex(int index) {
        const QString i = QString::number(index);
        setObjectName(QStringLiteral("discount_") + i);
        delete_->setObjectName(QStringLiteral("discount_delete_") + i);
        labels_->setPrefix(QStringLiteral("discount_label_") + i);
        category_->setObjectName(QStringLiteral("discount_category_") + i);
        value_->editor()->setObjectName(QStringLiteral("discount_value_") + i);
        mode_->setObjectName(QStringLiteral("discount_mode_") + i);
        start_->editor()->setObjectName(QStringLiteral("discount_start_") + i);
        end_->editor()->setObjectName(QStringLiteral("discount_end_") + i);
        promo_->editor()->setObjectName(QStringLiteral("discount_promo_") + i);
        caption_->setObjectName(QStringLiteral("discount_promo_caption_") + i);
    }

    /// The category choices: "All" and the menu's categories. A stored
    /// category no longer on the menu shows no choice and stays as it is.
    void setCategories(const QStringList& categories) {
        // Compares the raw categories kept as item data, because the shown text of "All" is
        // localized and would not match.
        QStringList current;
        for (int i = 0; i < category_->count(); ++i)
            current.append(category_->itemData(i).toString());
        // An unchanged list is left alone, so frequent refreshes do not rebuild the box while
        // someone is using it.
        if (current != categories) {
            category_->clear();
            for (const QString& c : categories)
                category_->addItem(c == QLatin1String("All") ? l10n_.all() : c, c);
        }
        const QString chosen =
            draft_.category.is_string() ? QString::fromStdString(draft_.category.get<std::string>())
                                        : QString();
        // Runs even when the list was not rebuilt. For a category that is gone, indexOf() gives
        // -1, which clears the selection, while draft_.category keeps the stored value and is
        // written back on save.
        category_->setCurrentIndex(int(categories.indexOf(chosen)));
    }

    // Starts from a copy of draft_, which already holds the current category and percent flag as
    // well as any value without a field here, then overlays the text fields.
    GlobalDiscountDraft draft() const {
        GlobalDiscountDraft out = draft_;
        out.labels = labels_->texts(draft_.labels);
        out.value = value_->text();
        out.startDate = start_->text();
        out.endDate = end_->text();
        out.promoCode = promo_->text();
        return out;
    }

    /// The amount typed, or none (with the field marked).
    std::optional<double> amount(const QString& problem) {
        // The parsed number goes back to save(), which passes it on beside the draft, whose own
        // value stays the text as typed.
        const std::optional<double> value = discountAmountOf(value_->text());
        value_->setError(value ? QString() : problem);
        return value;
    }

private:
    // Caption and icon both follow draft_.percent, so this must run after each change of that
    // flag.
    void refreshMode() {
        value_->caption()->setText(draft_.percent ? QStringLiteral("Percent (%)")
                                                  : QStringLiteral("Amount (¥)"));
        mode_->setIcon(ui::Icon::icon(draft_.percent ? ui::Icon::Discount : ui::Icon::Yen,
                                      QColor(ui::Palette::blue)));
    }

    // Category and percent are updated here as they change; the text members keep their loaded
    // values until draft() reads the fields.
    GlobalDiscountDraft draft_;
    // Held by reference, so the localizations must outlive the card.
    const AppLocalizations& l10n_;
    std::function<void()> edited_;
    QToolButton* delete_ = nullptr;
    LanguageFields* labels_ = nullptr;
    QComboBox* category_ = nullptr;
    TextField* value_ = nullptr;
    QToolButton* mode_ = nullptr;
    TextField* start_ = nullptr;
    TextField* end_ = nullptr;
    TextField* promo_ = nullptr;
    QLabel* caption_ = nullptr;
};

} // namespace admin

EditGlobalDiscountsScreen::EditGlobalDiscountsScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent)
    , scope_(scope) {
    setObjectName(QStringLiteral("edit_global_discounts_screen"));
    refresh_ = new CoalescedCall([this] { refreshNow(); }, this);
    const AppLocalizations& l10n = scope_.l10n();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new ui::AppBar(l10n.globalOverrides(), this);
    saveAction_ = bar->addAction(ui::Icon::Save, l10n.save(), QStringLiteral("discounts_save"),
                                 [this] { save(); });
    column->addWidget(bar);

    auto* body = new QWidget;
    cards_ = std::make_unique<admin::CardColumn<admin::DiscountCard>>(admin::cardListIn(body));
    addButton_ = admin::floatingAddButton(body, QStringLiteral("discounts_add"));
    connect(addButton_, &QAbstractButton::clicked, this, [this] { addRule(); });

    // The store's rules come with its status (and with the answer to the
    // fetch that opened this page).
    gate_ = new admin::StoreDataGate(
        scope_, body,
        [this]() -> std::optional<Json> {
            // Without a store status there is nothing to load yet; returning nullopt keeps that
            // apart from a store that simply has no rules.
            if (!scope_.socket().storeStatus())
                return std::nullopt;
            return scope_.socket().globalDiscounts();
        },
        [this](const Json& discounts) { load(discounts); }, this);
    gate_->guard(saveAction_);
    gate_->guard(addButton_);
    column->addWidget(gate_, 1);
    // Goes through the coalesced call, so a burst of changes need not rebuild the choices each
    // time.
    connect(&scope_.socket(), &SocketService::changed, this, [this] { refresh_->request(); });
    // Comes last because load() and the cards' callbacks use cards_ and gate_, and both buttons
    // should already be guarded.
    gate_->start();
}

// Defined here, where DiscountCard is a complete type, so that destroying cards_ can see all of
// it.
EditGlobalDiscountsScreen::~EditGlobalDiscountsScreen() = default;

// Creates and wires a card but does not add it to the column; the caller appends it and decides
// whether that counts as an edit.
admin::DiscountCard* EditGlobalDiscountsScreen::makeCard(const admin::GlobalDiscountDraft& draft) {
    auto* card = new admin::DiscountCard(draft, scope_.l10n(), [this] { gate_->markEdited(); },
                                         cards_->parentWidget());
    connect(card->deleteButton(), &QToolButton::clicked, this, [this, card] {
        if (cards_->remove(card))
            gate_->markEdited();
    });
    card->setCategories(admin::discountCategories(scope_.socket().menu()));
    return card;
}

// Replaces all cards, dropping whatever was typed in them, and does not mark the page edited,
// since the content now comes from the store.
void EditGlobalDiscountsScreen::load(const Json& discounts) {
    cards_->clear();
    for (const admin::GlobalDiscountDraft& draft : admin::readDiscounts(discounts))
        cards_->append(makeCard(draft));
}

void EditGlobalDiscountsScreen::refreshNow() {
    const QStringList categories = admin::discountCategories(scope_.socket().menu());
    for (admin::DiscountCard* card : cards_->cards())
        card->setCategories(categories);
}

void EditGlobalDiscountsScreen::addRule() {
    // The dates are the store's: its today, not the terminal's own zone's.
    const DateTime storeNow = TimezoneHelper::utcToStoreLocal(
        Clock::now().toUtc(), admin::storeZoneOf(scope_.socket().storeStatus()));
    // With the store at UTC+9, 20:00 UTC on 1 May is already 05:00 on 2 May, so the new rule is
    // built from 2 May.
    cards_->append(makeCard(admin::newDiscount(storeNow)));
    gate_->markEdited();
}

void EditGlobalDiscountsScreen::removeRule(int index) {
    // The range is checked before the list is indexed, so a bad index does nothing, and the page
    // counts as edited only if a card was really removed.
    if (index >= 0 && index < cards_->cards().size() && cards_->remove(cards_->cards()[index]))
        gate_->markEdited();
}

// Returns true once the list has been handed to the socket, without waiting for an answer. Each
// earlier exit returns false and leaves the cards and their edited state as they were.
bool EditGlobalDiscountsScreen::save() {
    if (!gate_->isLoaded())
        return false;
    const admin::AdminTexts texts = admin::AdminTexts::of(scope_.locale().locale());
    // Begins as an explicit array, so a page with no cards sends an empty list rather than null.
    Json list = Json::array();
    bool readable = true;
    for (admin::DiscountCard* card : cards_->cards()) {
        // amount() is called on its own line, ahead of the && below, so every bad field gets
        // marked and not just the first. With three cards whose second and third are unreadable,
        // both are marked.
        const std::optional<double> amount = card->amount(texts.amountRefused);
        readable = readable && amount.has_value();
        if (amount)
            list.push_back(admin::writeDiscount(card->draft(), *amount));
    }
    // By now the list lacks the unreadable rules, so sending it would leave them out of the
    // store's set.
    if (!readable) {
        if (ui::SnackBarHost* snack = ui::SnackBarHost::of(this))
            snack->show(texts.fixFields, ui::SnackKind::Error);
        return false;
    }
    // Checked after the amounts, so field errors show even while offline.
    if (!admin::requireConnection(scope_.socket(), this, texts.notConnected))
        return false;
    scope_.socket().updateGlobalDiscounts(list);
    // Follows the send, so a refused save never clears the edited mark.
    gate_->markSaved();
    if (ui::SnackBarHost* snack = ui::SnackBarHost::of(this))
        snack->show(texts.saved, ui::SnackKind::Success);
    return true;
}

} // namespace talvorin
