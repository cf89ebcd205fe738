/*
 * Runs the order screen of a kitchen or bar station: it turns the orders held by the socket
 * service into dish cards, counters and a dish filter, and sends status changes back. Service
 * changes, language changes and a timer lead to requestRefresh(), and refresh() rebuilds the
 * display from the current state instead of patching single widgets. Between runs it keeps the
 * selected dish, the keys of busy cards and what was last painted. runAction() sends the calls of
 * a card one by one and keeps the card busy until the last answer.
 */
#include "screens/kitchen/kitchen_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/coalesced_call.h"
#include "platform/screen_wake_lock.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/kitchen/kitchen_bars.h"
#include "screens/kitchen/kitchen_card_view.h"
#include "screens/kitchen/kitchen_dialog_rules.h"
#include "screens/kitchen/kitchen_dialogs.h"
#include "services/locale_provider.h"
#include "services/printing_service.h"
#include "services/socket_service.h"
#include "widgets/language_menu.h"
#include "widgets/printer_dialog.h"
#include "widgets/service_call_banner.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace talvorin {

namespace Palette = ui::Palette;

using kitchen::CardAction;

namespace {

constexpr int kFailureSnackMs = 4000;
constexpr std::int64_t kRepaintAllSeconds = 5;

/// The calls of one card command, run one after the other.
struct CommandRun {
    std::vector<kitchen::StatusCall> calls;
    // Counts calls sent, not calls answered. It reaches calls.size() when the last one goes out,
    // and the answer to that one ends the run.
    std::size_t next = 0;
    // Once set it stays set. The remaining calls are still sent, and one message at the end covers
    // them all.
    bool failed = false;
    // A copy, because the card it came from may be replaced by a refresh before the answers
    // arrive.
    QString busyKey;
};

} // namespace

// Builds the widgets first, then connects the services, and refreshes last, since refresh()
// touches nearly everything created here.
KitchenScreen::KitchenScreen(AppScope& scope, bool embedded, std::optional<QString> role,
                             QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , embedded_(embedded)
    , role_(std::move(role)) {
    setObjectName(QStringLiteral("kitchen_screen"));
    refresh_ = new CoalescedCall([this] { refresh(); }, this);
    // Hosted by the workbench, a hidden screen refreshes when it is shown.
    if (embedded_)
        refresh_->deferWhileHidden(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // An embedded screen gets neither app bar nor call banner. Code that uses the app bar
    // therefore tests appBar_ first.
    if (!embedded_) {
        buildAppBar();
        column->addWidget(appBar_);
        column->addWidget(new ServiceCallBanner(socket(), this));
    }

    // Holds two pages, the empty notice and the cards; each refresh picks the one to show.
    body_ = new QStackedWidget(this);
    body_->setObjectName(QStringLiteral("kitchen_body"));
    column->addWidget(body_, 1);

    empty_ = new QWidget(body_);
    empty_->setObjectName(QStringLiteral("kitchen_empty_view"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    emptyIcon_ = new QLabel(empty_);
    emptyIcon_->setAlignment(Qt::AlignCenter);
    emptyText_ = new QLabel(empty_);
    emptyText_->setObjectName(QStringLiteral("kitchen_empty_text"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setFont(ui::appFont(20));
    ui::StyleRoles::setTextColor(emptyText_, QColor(Palette::grey));
    emptyColumn->addWidget(emptyIcon_);
    emptyColumn->addSpacing(16);
    emptyColumn->addWidget(emptyText_);
    emptyColumn->addStretch(1);
    body_->addWidget(empty_);

    content_ = new QWidget(body_);
    auto* contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    topBar_ = new KitchenTopBar(content_);
    batchBar_ = new KitchenBatchBar(content_);
    view_ = new KitchenCardView(content_);
    model_ = new KitchenCardModel(this);
    view_->setCardModel(model_);
    contentColumn->addWidget(topBar_);
    contentColumn->addWidget(batchBar_);
    contentColumn->addWidget(view_, 1);
    body_->addWidget(content_);

    connect(view_, &KitchenCardView::actionTriggered, this, &KitchenScreen::runAction);
    connect(view_, &KitchenCardView::toolTriggered, this, &KitchenScreen::runTool);
    connect(batchBar_, &KitchenBatchBar::allClicked, this, [this] {
        if (selectedDishId_) {
            selectedDishId_.reset();
            refreshNow();
        }
    });
    connect(batchBar_, &KitchenBatchBar::dishClicked, this, &KitchenScreen::toggleDish);

    // The station prints kitchen tickets automatically: reading the service
    // creates it on first use.
    PrintingService& printing = scope_.printing();
    // The printer state appears only in the app bar, so a printing change updates just that and
    // leaves the cards alone.
    if (appBar_)
        connect(&printing, &PrintingService::changed, this, &KitchenScreen::refreshAppBar);
    connect(&socket(), &SocketService::changed, this, &KitchenScreen::requestRefresh);
    connect(&scope_.locale(), &LocaleProvider::changed, this, &KitchenScreen::requestRefresh);

    // Waited minutes go on growing when no order changes, so the timer asks for a refresh even if
    // the services are silent.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setObjectName(QStringLiteral("kitchen_refresh_timer"));
    refreshTimer_->setInterval(kRefreshIntervalMs);
    connect(refreshTimer_, &QTimer::timeout, this, &KitchenScreen::requestRefresh);
    refreshTimer_->start();

    ScreenWakeLock::holdWhileAlive(this);

    // Called directly rather than requested, so the screen has its content before the first event,
    // even when it is embedded and still hidden. Nobody can be connected to refreshed() yet for
    // this run.
    refresh();
}

KitchenScreen::~KitchenScreen() = default;

SocketService& KitchenScreen::socket() const {
    return scope_.socket();
}

QString KitchenScreen::stationRole() const {
    return kitchen::stationRole(role_, socket().role());
}

// Creates the buttons with empty tooltips and starting icons; refreshAppBar() fills in texts and
// states, so a language change needs no rebuilding.
void KitchenScreen::buildAppBar() {
    appBar_ = new ui::AppBar(QString(), this);
    appBar_->setObjectName(QStringLiteral("kitchen_app_bar"));
    testSound_ = appBar_->addAction(ui::Icon::icon(ui::Icon::Play, QColor(Palette::white)),
                                    QString(), QStringLiteral("kitchen_test_sound_button"), [this] {
                                        // Asked at each tap, not when the button is built, so the
                                        // answer fits the current state of the sound.
                                        if (!socket().isAudioAvailable())
                                            return sayNoSound();
                                        socket().testSound();
                                    });
    soundSwitch_ = appBar_->addAction(ui::Icon::icon(ui::Icon::VolumeUp, QColor(Palette::white)),
                                      QString(), QStringLiteral("kitchen_sound_button"), [this] {
                                          if (!socket().isAudioAvailable())
                                              return sayNoSound();
                                          socket().toggleAudio(!socket().isAudioEnabled());
                                      });
    printer_ = appBar_->addAction(ui::Icon::icon(ui::Icon::PrintOff, QColor(Palette::white)),
                                  QString(), QStringLiteral("kitchen_printer_button"),
                                  [this] { showPrinterDialog(); });
    language_ = appBar_->addAction(ui::Icon::Language, QString(),
                                   QStringLiteral("kitchen_language_button"));
    auto* menu = new LanguageMenu(language_);
    menu->setObjectName(QStringLiteral("kitchen_language_menu"));
    // Only sets the language. The texts follow through the refresh connected to
    // LocaleProvider::changed.
    connect(menu, &LanguageMenu::languageChosen, this,
            [this](const AppLocale& locale) { scope_.locale().setLocale(locale); });
}

// Runs as part of every refresh and also alone when the printing service changes, so it must not
// rely on anything refresh() has prepared.
void KitchenScreen::refreshAppBar() {
    if (!appBar_)
        return;
    const AppLocalizations& l10n = scope_.l10n();
    QString title =
        stationRole() == QLatin1String("drink") ? l10n.barCounter() : l10n.kitchenTitle();
    // A missing or empty operator name leaves the plain title, without a dangling dash.
    if (const auto& name = socket().operatorName(); name && !name->isEmpty())
        title += QStringLiteral(" - ") + *name;
    appBar_->setTitle(title);
    // A terminal that cannot play sound shows its sound as off, and both
    // controls say why (on hover, and when tapped).
    const kitchen::SoundControls sound = kitchen::soundControls(
        socket().isAudioEnabled(), socket().isAudioAvailable(), l10n, scope_.locale().locale());
    testSound_->setVisible(sound.testVisible);
    testSound_->setToolTip(sound.testToolTip);
    // A new icon repaints its button: set only the ones that change.
    if (shownSoundOn_ != sound.switchShowsOn) {
        shownSoundOn_ = sound.switchShowsOn;
        soundSwitch_->setIcon(
            ui::Icon::icon(sound.switchShowsOn ? ui::Icon::VolumeUp : ui::Icon::VolumeOff,
                           QColor(Palette::white)));
    }
    soundSwitch_->setToolTip(sound.switchToolTip);
    const bool autoPrint = scope_.printing().autoPrintKitchen();
    if (shownAutoPrint_ != autoPrint) {
        shownAutoPrint_ = autoPrint;
        printer_->setIcon(autoPrint ? ui::Icon::icon(ui::Icon::Print, QColor(Palette::lightGreen))
                                    : ui::Icon::icon(ui::Icon::PrintOff, QColor(Palette::white)));
    }
    printer_->setToolTip(l10n.printer());
}

void KitchenScreen::sayNoSound() {
    ui::SnackBarHost::of(this)->show(QStringLiteral("🔇 ") +
                                         kitchen::soundUnavailableText(scope_.locale().locale()),
                                     ui::SnackKind::Warning, kFailureSnackMs);
}

void KitchenScreen::requestRefresh() {
    refresh_->request();
}

// Runs a waiting refresh within this call instead of leaving it to the event loop. When no request
// is pending it does nothing.
void KitchenScreen::refreshNow() {
    if (refresh_->isPending())
        refresh();
}

void KitchenScreen::showEmpty(const QString& role) {
    const bool drink = role == QLatin1String("drink");
    // The icon is rendered again only for another role. The pixmap test covers the first call,
    // where the role may equal the starting value of emptyRole_ and no icon would be set.
    if (emptyRole_ != role || emptyIcon_->pixmap().isNull()) {
        emptyRole_ = role;
        emptyIcon_->setPixmap(ui::Icon::icon(drink ? ui::Icon::Cocktail : ui::Icon::Restaurant,
                                             QColor(Palette::grey400))
                                  .pixmap(96, 96));
    }
    // Set each time, as the language may have changed while the role did not.
    emptyText_->setText(scope_.l10n().noActiveOrders());
    body_->setCurrentWidget(empty_);
}

// Time, role and language are read once at the top, so all cards of one run are measured against
// the same moment and worded in the same language. The delegate gets its context before the model
// gets its cards, so that new cards are painted with matching data.
void KitchenScreen::refresh() {
    ++refreshCount_;
    const DateTime now = Clock::now();
    const QString role = stationRole();
    const AppLocalizations& l10n = scope_.l10n();
    const AppLocale locale = scope_.locale().locale();
    refreshAppBar();

    const std::vector<KitchenDishGroup>& cards = cards_.update(socket().orders(), role, now);
    model_->setLocale(locale);
    model_->setBusyKeys(busyKeys_);
    QSet<QString> recipes = kitchen::recipeDishIds(cards, socket().menu(), locale);
    // Must be compared before setContext(), which replaces the old set and takes `recipes` by
    // move.
    const bool recipesChanged = recipes != view_->cardDelegate()->context().recipeDishIds;
    view_->cardDelegate()->setContext({now, locale, &l10n, std::move(recipes)});
    // Clears the model so that a key from an earlier run finds no row. The selected dish is left
    // as it is; applyDishFilter() decides about it when there are cards again.
    if (cards.empty()) {
        model_->setCards({});
        showEmpty(role);
        Q_EMIT refreshed();
        return;
    }
    // Counters and dish summaries are taken from all cards, before the filter, so choosing a dish
    // does not change the numbers in the bars.
    const kitchen::Counters counters = kitchen::countPortions(cards);
    const QList<kitchen::DishBatchSummary> summaries = kitchen::batchSummaries(cards);
    const kitchen::FilterResult filter =
        kitchen::applyDishFilter(cards, summaries, selectedDishId_);
    // Takes over the selection the filter settled on, so the dish marked in the bar and the cards
    // shown below belong together.
    selectedDishId_ = filter.selectedDishId;

    topBar_->set(role, counters, l10n);
    batchBar_->setVisible(!summaries.isEmpty());
    if (!summaries.isEmpty())
        batchBar_->set(summaries, filter.total, selectedDishId_, locale, l10n);

    model_->setCards(cards, filter.visible);
    // Changed cards repaint by themselves; every card (its waited minutes)
    // when the busy keys or the language changed, and at most every few
    // seconds for the clock.
    const bool stale = !paintedAt_ ||
                       now.difference(*paintedAt_).inSeconds() >= kRepaintAllSeconds ||
                       now.isBefore(*paintedAt_);
    if (stale || recipesChanged || paintedBusy_ != busyKeys_ || !(paintedLocale_ == locale)) {
        // Recorded only with a full repaint, so the interval counts from the last one and not from
        // the last refresh.
        paintedAt_ = now;
        paintedBusy_ = busyKeys_;
        paintedLocale_ = locale;
        view_->repaintAll();
    }
    body_->setCurrentWidget(content_);
    Q_EMIT refreshed();
}

void KitchenScreen::toggleDish(const QString& menuItemId) {
    // A second tap on the chosen dish lifts the filter, a tap on another one moves it. An empty
    // selection equals no id, so the first tap always selects.
    if (selectedDishId_ == menuItemId)
        selectedDishId_.reset();
    else
        selectedDishId_ = menuItemId;
    // The request has to come first, because refreshNow() acts only on a pending one. Together
    // they show the new filter within the tap.
    requestRefresh();
    refreshNow();
}

void KitchenScreen::runTool(const QString& cardKey, CardTool tool) {
    // Cards are found by key, not by position, since a refresh may have moved or removed them
    // since they were painted. A key no longer present gives a negative row, and the tap is
    // ignored.
    const int row = model_->rowOf(cardKey);
    if (row < 0)
        return;
    const KitchenDishGroup& card = model_->card(row);
    if (tool == CardTool::recipe) {
        showPracticeDialog(kitchen::recipeItem(socket().menu(), card.menuItem));
        return;
    }
    const QString orderId = card.orderId;
    // The preview needs the whole order, while the card stands for a dish group, so the order is
    // looked up by id. If it has gone in the meantime, nothing opens.
    for (const Order& order : socket().orders()) {
        if (order.id == orderId) {
            showPrintPreview(order, socket().operatorName());
            return;
        }
    }
}

void KitchenScreen::showPrintPreview(const Order& order,
                                     const std::optional<QString>& operatorName) {
    // The callback may come long after this call, once printing has failed, and the screen may be
    // closed by then.
    const QPointer<KitchenScreen> self(this);
    kitchen::showTicketPreview(this, scope_, order, operatorName, stationRole(), [self] {
        if (self)
            self->showPrinterDialog();
    });
}

void KitchenScreen::showPracticeDialog(const MenuItem& item) {
    kitchen::showRecipeDialog(this, scope_, item);
}

void KitchenScreen::showPrinterDialog() {
    talvorin::showPrinterDialog(this, scope_, PrinterDialogKind::Kitchen);
}

// Sends the status calls of one card in sequence. `run` holds its own copy of everything the later
// steps need, because `card` refers into the model and must not be used after a refresh.
void KitchenScreen::runAction(const QString& cardKey, CardAction action) {
    const int row = model_->rowOf(cardKey);
    if (row < 0)
        return;
    const KitchenDishGroup& card = model_->card(row);
    const QString busy = kitchen::busyKey(card);
    // A second tap while calls are under way is dropped, so the same change is not sent twice.
    if (busyKeys_.contains(busy))
        return;
    auto run = std::make_shared<CommandRun>();
    run->calls = kitchen::statusCalls(card, action);
    run->busyKey = busy;
    // Leaves before the card is marked busy, so there is no mark to take back.
    if (run->calls.empty())
        return;
    // The card shows as busy only after the next refresh has passed the keys to the model, hence
    // the request.
    busyKeys_.insert(busy);
    requestRefresh();

    // Each call waits for the one before; the service never calls back from
    // inside the call, and drops the callback once this screen is gone.
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, run, weakStep = std::weak_ptr<std::function<void()>>(step)] {
        // With two calls, the first step sends call 0 and sets next to 1, its answer sends call 1
        // and sets next to 2, and the second answer arrives here to free the card.
        if (run->next >= run->calls.size()) {
            busyKeys_.remove(run->busyKey);
            requestRefresh();
            if (run->failed)
                ui::SnackBarHost::of(this)->show(kitchen::commandFailedText(), ui::SnackKind::Error,
                                                 kFailureSnackMs);
            return;
        }
        // Advanced before sending, so the answer finds the next call. The reference stays valid
        // because the list does not change once the run has started.
        const kitchen::StatusCall& call = run->calls[run->next++];
        // The lock succeeds because whoever runs this step, runAction() or an earlier callback,
        // holds a strong pointer meanwhile.
        auto again = weakStep.lock();
        auto done = [run, again](bool holds) {
            if (!holds)
                run->failed = true;
            (*again)();
        };
        // A single call uses just the first id; value(0) yields an empty id rather than reading
        // past an empty list.
        if (call.single)
            socket().updateItemStatus(call.orderId, call.itemIds.value(0), call.target, this, done);
        else
            socket().batchUpdateItemsStatus(call.orderId, call.itemIds, call.target, this, done);
    };
    // The chain keeps itself alive through the callbacks it hands out.
    (*step)();
}

} // namespace talvorin
