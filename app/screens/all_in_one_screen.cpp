/*
 * Builds a page that runs five station screens side by side in one stack, under a self-painted bar
 * and the service-call banner. Change signals from the socket, printing and locale services meet
 * in requestRefresh(), and refresh() then recounts the badges from the socket's orders and pushes
 * titles, counts and icons to both the chips and the bottom bar. A click on either kind of tab
 * ends in selectTab(), which moves the stack and both markings together. One index ties
 * everything: the Tab enum, tabs(), chips_, counts_ and the stack must keep the same order. The
 * constructor therefore creates all widgets before it first selects, lays out and refreshes.
 */
#include "screens/all_in_one_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/coalesced_call.h"
#include "platform/screen_wake_lock.h"
#include "platform/ui/icon.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/cashier/cashier_screen.h"
#include "screens/kitchen/kitchen_cards.h"
#include "screens/kitchen/kitchen_screen.h"
#include "screens/kitchen/quick_append_screen.h"
#include "screens/waiter/server_screen.h"
#include "services/locale_provider.h"
#include "services/printing_service.h"
#include "services/socket_service.h"
#include "widgets/language_menu.h"
#include "widgets/menu_pdf_service.h"
#include "widgets/printer_dialog.h"
#include "widgets/service_call_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace P = ui::Palette;
using allinone::Tab;

/// The workbench's dark app bar.
class WorkbenchBar : public QWidget {
public:
    // The class stands outside the unnamed namespace below because the header forward-declares it
    // for topBar_.
    explicit WorkbenchBar(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("all_in_one_app_bar"));
        setFixedHeight(56);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(P::blueGrey900));
    }
};

namespace {

// How long the "no sound" notice of sayNoSound() stays, in milliseconds.
constexpr int kSnackMs = 4000;

/// The title: a small amber label with a rosette and the workbench's name.
class TitleBadge : public QWidget {
public:
    explicit TitleBadge(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("all_in_one_title"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setText(const QString& text) {
        // refresh() sets the title on each run, so an unchanged text must not cost a new layout
        // and repaint.
        if (text_ == text)
            return;
        text_ = text;
        // The size policy is Fixed, so a new text gets its room only when the layout asks
        // sizeHint() again.
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    QSize sizeHint() const override {
        // Text plus 8 pixels of padding on each side, an 18 pixel icon and a 6 pixel gap: a text
        // 100 pixels wide gives 140. paintEvent() uses the same numbers, so change both together.
        return {int(QFontMetricsF(font()).horizontalAdvance(text_)) + 16 + 18 + 6, 28};
    }
    // Hides QWidget::font() on purpose of measuring: sizeHint() and paintEvent() both call this
    // one, so the measured and the drawn text agree.
    QFont font() const { return ui::appFont(13, true); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(P::amber800));
        // The half-pixel inset keeps the smoothed edge inside the widget instead of cutting it
        // off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        ui::Icon::paint(p, QRectF(8, height() / 2.0 - 9, 18, 18), ui::Icon::Premium,
                        QColor(P::white));
        p.setFont(font());
        p.setPen(QColor(P::white));
        p.drawText(QRectF(8 + 18 + 6, 0, width() - 32, height()), Qt::AlignVCenter, text_);
    }

private:
    QString text_;
};

// Gives a button its name and dark-bar look but no icon. The caller sets a fixed icon; those of
// the printer and the sound switch depend on state and come from refresh().
QToolButton* barButton(QWidget* parent, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    ui::StyleRoles::setLook(button, ui::Look::IconButtonOnDark);
    return button;
}

} // namespace

const QList<WorkbenchTab>& AllInOneScreen::tabs() {
    // The position is the tab index: refresh() casts it to Tab, and the constructor adds the
    // screens to the stack in the same order. A new entry also needs a Tab value, a larger
    // kTabCount and a screen at the same place.
    static const QList<WorkbenchTab> list = {
        {QStringLiteral("cashier"), ui::Icon::PointOfSale, P::indigo},
        {QStringLiteral("kitchen"), ui::Icon::Pot, P::orange},
        {QStringLiteral("server"), ui::Icon::Table, P::teal},
        {QStringLiteral("bar"), ui::Icon::Cocktail, P::purple},
        {QStringLiteral("quick_append"), ui::Icon::Bolt, P::deepOrange},
    };
    return list;
}

AllInOneScreen::AllInOneScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent)
    , scope_(scope) {
    setObjectName(QStringLiteral("all_in_one_screen"));
    refresh_ = new CoalescedCall([this] { refresh(); }, this);
    // refresh() writes counts_[i] by index, so the five entries must exist before it first runs.
    for (int i = 0; i < allinone::kTabCount; ++i)
        counts_.append(0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildBar();
    column->addWidget(topBar_);
    column->addWidget(new ServiceCallBanner(socket(), this));

    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("all_in_one_stack"));
    // All five at once: each keeps its state, timers and subscriptions while
    // its tab is hidden.
    cashier_ = new CashierScreen(scope_, true, stack_);
    kitchen_ = new KitchenScreen(scope_, true, QStringLiteral("kitchen"), stack_);
    server_ = new ServerScreen(scope_, true, stack_);
    barScreen_ = new KitchenScreen(scope_, true, QStringLiteral("drink"), stack_);
    quickAppend_ = new QuickAppendScreen(scope_, true, stack_);
    // The order of adding decides each screen's stack index, which selectTab() takes straight from
    // the tab. The casts give the list one element type.
    for (QWidget* screen :
         {static_cast<QWidget*>(cashier_), static_cast<QWidget*>(kitchen_),
          static_cast<QWidget*>(server_), static_cast<QWidget*>(barScreen_), static_cast<QWidget*>(quickAppend_)})
        stack_->addWidget(screen);
    column->addWidget(stack_, 1);

    bottomBar_ = new WorkbenchBottomBar(tabs(), this);
    connect(bottomBar_, &WorkbenchBottomBar::tabClicked, this, &AllInOneScreen::selectTab);
    column->addWidget(bottomBar_);

    // These three sources only ask for a refresh; refresh() reads all state anew, so it need not
    // know which of them fired.
    connect(&socket(), &SocketService::changed, this, &AllInOneScreen::requestRefresh);
    connect(&scope_.printing(), &PrintingService::changed, this, &AllInOneScreen::requestRefresh);
    connect(&scope_.locale(), &LocaleProvider::changed, this, &AllInOneScreen::requestRefresh);

    // The workbench holds the lock for itself: a hosted screen that goes
    // does not let the display sleep.
    ScreenWakeLock::holdWhileAlive(this);

    // selected_ is already 0, but this call also marks the first chip and bottom item. It needs
    // the stack, the chips and the bottom bar, so it cannot move further up.
    selectTab(0);
    applyLayout();
    // Called directly rather than requested, so titles, counts and icons are in place when the
    // constructor returns.
    refresh();
}

AllInOneScreen::~AllInOneScreen() = default;

SocketService& AllInOneScreen::socket() const {
    return scope_.socket();
}

// Creates the bar's widgets and their connections. Titles, tooltips and state-dependent icons are
// left to refresh(), which also renews them after a change of language.
void AllInOneScreen::buildBar() {
    topBar_ = new WorkbenchBar(this);
    auto* row = new QHBoxLayout(topBar_);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(4);

    exit_ = barButton(topBar_, QStringLiteral("all_in_one_exit_button"));
    exit_->setIcon(ui::Icon::icon(ui::Icon::Exit, QColor(P::white)));
    connect(exit_, &QToolButton::clicked, this, &AllInOneScreen::exitWorkbench);
    row->addWidget(exit_);
    auto* title = new TitleBadge(topBar_);
    // Kept as a plain QWidget because TitleBadge is known only in this file; refresh() casts it
    // back.
    title_ = title;
    row->addWidget(title);
    row->addSpacing(12);

    // The chips scroll sideways when they do not fit.
    chipScroll_ = new QScrollArea(topBar_);
    chipScroll_->setObjectName(QStringLiteral("all_in_one_chip_row"));
    chipScroll_->setFrameShape(QFrame::NoFrame);
    chipScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row grows with the viewport, but not below the chips' minimum size, which equals their
    // size hint. A row that is too long therefore overflows and scrolls instead of squeezing the
    // chips.
    chipScroll_->setWidgetResizable(true);
    chipScroll_->viewport()->setAutoFillBackground(false);
    chipScroll_->setAutoFillBackground(false);
    auto* chipRow = new QWidget;
    chipRow->setAutoFillBackground(false);
    auto* chips = new QHBoxLayout(chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    for (int i = 0; i < tabs().size(); ++i) {
        auto* chip = new WorkbenchTabChip(tabs()[i], chipRow);
        // The index is captured by value, so each chip keeps its own after the loop ends.
        connect(chip, &QAbstractButton::clicked, this, [this, i] { selectTab(i); });
        chips->addWidget(chip);
        chips_.append(chip);
    }
    chips->addStretch(1);
    chipScroll_->setWidget(chipRow);
    chipScroll_->setFixedHeight(40);
    row->addWidget(chipScroll_, 1);
    // Without the chips (narrow) the actions keep to the right end.
    row->addStretch(0);

    printer_ = barButton(topBar_, QStringLiteral("all_in_one_printer_button"));
    connect(printer_, &QToolButton::clicked, this, &AllInOneScreen::showPrinterDialog);
    testSound_ = barButton(topBar_, QStringLiteral("all_in_one_test_sound_button"));
    testSound_->setIcon(ui::Icon::icon(ui::Icon::Play, QColor(P::white)));
    connect(testSound_, &QToolButton::clicked, this, [this] {
        // Asked at the click, not when the bar is built, since the answer may change while the
        // workbench is open.
        if (!socket().isAudioAvailable())
            return sayNoSound();
        socket().testSound();
    });
    soundSwitch_ = barButton(topBar_, QStringLiteral("all_in_one_sound_button"));
    connect(soundSwitch_, &QToolButton::clicked, this, [this] {
        if (!socket().isAudioAvailable())
            return sayNoSound();
        // Asks for the opposite of the present state. The icon is not touched here: refresh()
        // reads the state back from the service.
        socket().toggleAudio(!socket().isAudioEnabled());
    });
    pdf_ = barButton(topBar_, QStringLiteral("all_in_one_pdf_button"));
    pdf_->setIcon(ui::Icon::icon(ui::Icon::Pdf, QColor(P::white)));
    connect(pdf_, &QToolButton::clicked, this, [this] {
        // Language, menu and store name are read at the click, so the dialog starts from the
        // current ones.
        MenuPdfService::showPdfOptionsDialog(this, scope_, scope_.locale().locale().languageCode,
                                             socket().menu(),
                                             MenuPdfService::storeNameOf(socket()));
    });
    language_ = barButton(topBar_, QStringLiteral("all_in_one_language_button"));
    language_->setIcon(ui::Icon::icon(ui::Icon::Language, QColor(P::white)));
    auto* menu = new LanguageMenu(language_);
    menu->setObjectName(QStringLiteral("all_in_one_language_menu"));
    connect(menu, &LanguageMenu::languageChosen, this,
            [this](const AppLocale& locale) { scope_.locale().setLocale(locale); });
    for (QToolButton* button : {printer_, testSound_, soundSwitch_, pdf_, language_})
        row->addWidget(button);
}

QWidget* AllInOneScreen::hostedScreen(int index) const {
    // QStackedWidget returns null for an index it does not hold, so callers must check.
    return stack_->widget(index);
}

// The one place that changes the selection. An index outside 0 to 4 is ignored and leaves the old
// tab shown. Chips and bottom items are both marked, though one set is hidden, so a change of
// width needs no further update.
void AllInOneScreen::selectTab(int index) {
    if (index < 0 || index >= allinone::kTabCount)
        return;
    selected_ = index;
    stack_->setCurrentIndex(index);
    for (int i = 0; i < chips_.size(); ++i)
        chips_[i]->setSelected(i == index);
    bottomBar_->setSelected(index);
}

void AllInOneScreen::requestRefresh() {
    refresh_->request();
}

void AllInOneScreen::refreshNow() {
    // Without a waiting request the workbench's own counts are left alone and refreshCount_ does
    // not grow; the shown screen is settled either way.
    if (refresh_->isPending())
        refresh();
    // The shown screen too, as a screen test settles it.
    if (QWidget* shown = stack_->currentWidget()) {
        // The KitchenScreen branch serves two tabs, kitchen and bar, which host the same class in
        // different roles.
        if (auto* c = qobject_cast<CashierScreen*>(shown))
            c->refreshNow();
        else if (auto* k = qobject_cast<KitchenScreen*>(shown))
            k->refreshNow();
        else if (auto* s = qobject_cast<ServerScreen*>(shown))
            s->refreshNow();
        else if (auto* q = qobject_cast<QuickAppendScreen*>(shown))
            q->refreshNow();
    }
}

void AllInOneScreen::refresh() {
    ++refreshCount_;
    const AppLocalizations& l10n = scope_.l10n();
    // Read once, so all five badges judge reservations against the same moment. At 10:00 an order
    // reserved for 21:00 lies 11 hours ahead and can count; one for 23:00 lies 13 hours ahead and
    // is left out.
    const DateTime now = Clock::now();
    const QList<Order>& orders = socket().orders();
    QStringList titles;
    for (int i = 0; i < allinone::kTabCount; ++i) {
        counts_[i] = allinone::badgeCount(Tab(i), orders, now);
        titles.append(allinone::tabTitle(tabs()[i].key, l10n));
        chips_[i]->setTitle(titles.back());
        chips_[i]->setCount(counts_[i]);
    }
    bottomBar_->setTitles(titles);
    bottomBar_->setCounts(counts_);

    // The cast holds because buildBar() is the only place that sets title_, and it stores a
    // TitleBadge.
    static_cast<TitleBadge*>(title_)->setText(l10n.allInOneWorkbench());
    exit_->setToolTip(l10n.exitAllInOneMode());
    const bool printerOn = scope_.printing().isConnected();
    printer_->setIcon(ui::Icon::icon(ui::Icon::Print, printerOn ? QColor(P::lightGreen)
                                                                : ui::translucent(P::white, 150)));
    printer_->setToolTip(l10n.printer());
    const kitchen::SoundControls sound = kitchen::soundControls(
        socket().isAudioEnabled(), socket().isAudioAvailable(), l10n, scope_.locale().locale());
    testSound_->setVisible(sound.testVisible);
    testSound_->setToolTip(sound.testToolTip);
    soundSwitch_->setIcon(ui::Icon::icon(
        sound.switchShowsOn ? ui::Icon::VolumeUp : ui::Icon::VolumeOff, QColor(P::white)));
    soundSwitch_->setToolTip(sound.switchToolTip);
    pdf_->setToolTip(l10n.exportMenuPdf());
    language_->setToolTip(l10n.language());
    // Emitted last, so a listener already reads the new counts and titles.
    Q_EMIT refreshed();
}

void AllInOneScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

void AllInOneScreen::applyLayout() {
    // Exactly one of the two tab rows shows: at 719 pixels the bottom bar, at 720 the chips. The
    // workbench's own width decides, not the display's.
    wide_ = allinone::isWide(width());
    chipScroll_->setVisible(wide_);
    bottomBar_->setVisible(!wide_);
}

void AllInOneScreen::sayNoSound() {
    // Without a snack bar host the notice is silently dropped.
    if (ui::SnackBarHost* host = ui::SnackBarHost::of(this))
        host->show(QStringLiteral("🔇 ") + kitchen::soundUnavailableText(scope_.locale().locale()),
                   ui::SnackKind::Warning, kSnackMs);
}

void AllInOneScreen::showPrinterDialog() {
    // The qualified name is needed: inside the class the plain name finds this member, not the
    // free function.
    talvorin::showPrinterDialog(this, scope_, PrinterDialogKind::Workbench);
}

void AllInOneScreen::exitWorkbench() {
    // The customer screen rejoins with its bound table once it has control
    // back; the service adds the kiosk's table here.
    socket().joinRole(QStringLiteral("customer"));
    // Stays last, since closing the page can end this object's life; no member may be used after
    // it.
    ui::PageStack::popFrom(this);
}

} // namespace talvorin
