/*
 * Drives the recent orders tab: range, search and status choices lead to load(), whose answer
 * becomes orders_, and rebuild() draws controls, figures and list from that state. The loading
 * flag, the error text and orders_ together decide which page and which figures show, so state is
 * changed first and rebuild() called after. Loads carry tickets, so a late answer cannot overwrite
 * a newer one, and they run only between activate() and deactivate(). Card buttons come back
 * through onCardAction(), where a row deletion is shown at once, undone if refused, and followed
 * by a fresh load.
 */
#include "screens/cashier/recent_orders_view.h"

#include "app_scope.h"
#include "models/money.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/ui/dialog.h"
#include "platform/ui/palette.h"
#include "platform/ui/progress_ring.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/cashier/cashier_controls.h"
#include "screens/cashier/order_edit_dialogs.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "widgets/text_chip.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::cashier {

namespace P = ui::Palette;

namespace {

// The wait between sending a paid mark and loading again, so that the load does not go out
// together with the mark.
constexpr int kMarkPaidReloadMs = 300;
// From this view width on the four figures share one row; narrower views get two rows of two.
constexpr int kWideFigures = 650;
constexpr int kWideRangeRow = 500;
constexpr int kSnackMs = 4000;
const QString kUnknownFigure = QStringLiteral("—");

// The values are the page indexes of states_, so their order must match the order in which
// buildList adds the pages.
enum StatePage { loadingPage = 0, errorPage, emptyPage, listPage };

struct FigureLook {
    const char* name;
    QRgb color;
    ui::Icon::Kind icon;
};
// One entry per tile, in display order: refreshFigures fills labels and values by the same index,
// so reordering here means reordering both of its lists too.
const FigureLook kFigureLooks[] = {
    {"recent_figure_count", P::blue, ui::Icon::History},
    {"recent_figure_paid", P::green, ui::Icon::CheckCircle},
    {"recent_figure_unpaid", P::orange, ui::Icon::Pending},
    {"recent_figure_total", P::purple, ui::Icon::Payments},
};

/// A round tinted disc with the icon in its middle.
QLabel* discIcon(ui::Icon::Kind icon, QRgb color, QWidget* parent) {
    auto* label = new QLabel(parent);
    constexpr int size = 40;
    // The pixmap holds 80 by 80 device pixels at a ratio of 2, so painting still uses 40 by 40
    // coordinates and stays sharp on dense screens. The 22 wide icon at offset 9 is centred: 9 +
    // 22 + 9 = 40.
    QPixmap disc(size * 2, size * 2);
    disc.setDevicePixelRatio(2);
    disc.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&disc);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::translucent(color, 38));
        p.drawEllipse(QRectF(0, 0, size, size));
        ui::Icon::icon(icon, QColor(color)).paint(&p, QRect(9, 9, 22, 22));
    }
    label->setPixmap(disc);
    label->setFixedSize(size, size);
    return label;
}

/// Shrinks the label's font until its text fits its width.
void fitText(QLabel* label, int pixelSize, bool bold) {
    // Starts from the full size on each call, so a label that became wider or got a shorter text
    // grows back instead of staying small.
    QFont font = ui::appFont(pixelSize, bold);
    // A label that has not been laid out yet may report hardly any width; the floor of 40 keeps
    // such a call from shrinking the text needlessly. The loop stops at 10 pixels even if the text
    // is still too wide.
    const int width = std::max(label->width(), 40);
    while (font.pixelSize() > 10 && QFontMetrics(font).horizontalAdvance(label->text()) > width)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

} // namespace

RecentOrdersView::RecentOrdersView(AppScope& scope, PrintPreview onPrintPreview,
                                   QuickPrint onQuickPrintJapanese, QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , onPrintPreview_(std::move(onPrintPreview))
    , onQuickPrintJapanese_(std::move(onQuickPrintJapanese)) {
    setObjectName(QStringLiteral("recent_orders_view"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(10);
    buildControls(column);
    buildFigures(column);
    buildList(column);
    // Needs all three builders to have run: refreshControls alone already touches the retry button
    // and the empty page's label, which buildList creates.
    rebuild();
}

// ---- building -----------------------------------------------------------------------

void RecentOrdersView::buildControls(QVBoxLayout* column) {
    auto* card = new TintedCard(this);
    card->setObjectName(QStringLiteral("recent_controls"));
    card->setTint(QColor(P::white));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(8);

    auto* rangeRow = new QHBoxLayout;
    rangeRow->setSpacing(8);
    rangeRow->addWidget(makeIconLabel(ui::Icon::Calendar, QColor(P::blueGrey), 22, card));
    for (RecentRange range : {RecentRange::today, RecentRange::month, RecentRange::year}) {
        auto* chip = new TextChip(card);
        chip->setObjectName(QStringLiteral("recent_range_") + rangeKey(range));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &TextChip::clicked, this, [this, range] { setRange(range); });
        rangeRow->addWidget(chip);
        rangeChips_.append({range, chip});
    }
    rangeRow->addStretch(1);
    refresh_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Tonal,
                                          ui::ButtonTone::Primary, card);
    refresh_->setObjectName(QStringLiteral("recent_refresh"));
    connect(refresh_, &QPushButton::clicked, this, &RecentOrdersView::load);
    // The ring is a child of the button but in no layout; refreshControls sizes and places it by
    // hand whenever it runs.
    refreshRing_ = new ui::ProgressRing(QColor(P::blue700), 16, refresh_);
    refreshRing_->setAttribute(Qt::WA_TransparentForMouseEvents);
    refreshRing_->hide();
    rangeRow->addWidget(refresh_);
    rows->addLayout(rangeRow);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    search_ = new QLineEdit(card);
    search_->setObjectName(QStringLiteral("recent_search"));
    search_->setFont(ui::appFont(14));
    search_->setMinimumHeight(40);
    search_->addAction(ui::Icon::icon(ui::Icon::Search, QColor(P::grey600)),
                       QLineEdit::LeadingPosition);
    // Typing alone sends nothing: only Return, the search button or the clear button starts a
    // load. A text change merely refreshes the controls, which shows or hides the clear button.
    connect(search_, &QLineEdit::returnPressed, this, &RecentOrdersView::load);
    connect(search_, &QLineEdit::textChanged, this, [this] { refreshControls(); });
    searchRow->addWidget(search_, 1);
    clear_ = new QToolButton(card);
    clear_->setObjectName(QStringLiteral("recent_search_clear"));
    clear_->setIcon(ui::Icon::icon(ui::Icon::Close, QColor(P::grey600)));
    clear_->setIconSize(QSize(18, 18));
    clear_->setAutoRaise(true);
    connect(clear_, &QToolButton::clicked, this, [this] {
        search_->clear();
        load();
    });
    searchRow->addWidget(clear_);
    status_ = new QComboBox(card);
    status_->setObjectName(QStringLiteral("recent_status_filter"));
    status_->setFont(ui::appFont(14));
    status_->setMinimumHeight(40);
    // The value serves as a provisional text and as the item's data. refreshControls later
    // replaces only the text with the translated one, so the data stays the value that
    // setStatusFilter receives.
    for (const QString& filter : statusFilters())
        status_->addItem(filter, filter);
    // activated fires only when the user picks an entry, so the setCurrentIndex call in
    // refreshControls does not come back here and start a load.
    connect(status_, &QComboBox::activated, this,
            [this](int index) { setStatusFilter(status_->itemData(index).toString()); });
    searchRow->addWidget(status_);
    searchButton_ = new QToolButton(card);
    searchButton_->setObjectName(QStringLiteral("recent_search_button"));
    searchButton_->setIcon(ui::Icon::icon(ui::Icon::Search, QColor(P::blue700)));
    searchButton_->setIconSize(QSize(24, 24));
    searchButton_->setAutoRaise(true);
    searchButton_->setCursor(Qt::PointingHandCursor);
    connect(searchButton_, &QToolButton::clicked, this, &RecentOrdersView::load);
    searchRow->addWidget(searchButton_);
    rows->addLayout(searchRow);
    column->addWidget(card);
}

void RecentOrdersView::buildFigures(QVBoxLayout* column) {
    figures_ = new QWidget(this);
    figures_->setObjectName(QStringLiteral("recent_figures"));
    auto* grid = new QGridLayout(figures_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    for (const FigureLook& look : kFigureLooks) {
        auto* tile = new TintedCard(figures_);
        tile->setObjectName(QString::fromLatin1(look.name));
        tile->setTint(QColor(P::white));
        tile->setMinimumHeight(64);
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(10);
        row->addWidget(discIcon(look.icon, look.color, tile));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* labelText = makeText(QString(), 12, QColor(P::grey600), tile);
        labelText->setObjectName(QString::fromLatin1(look.name) + QStringLiteral("_label"));
        // The tiny minimum width lets the tile become narrower than its text; refreshFigures then
        // elides the label and shrinks the value to fit.
        labelText->setMinimumWidth(10);
        QLabel* value = makeText(QString(), 20, QColor(look.color), tile, true);
        value->setObjectName(QString::fromLatin1(look.name) + QStringLiteral("_value"));
        value->setMinimumWidth(10);
        texts->addWidget(labelText);
        texts->addWidget(value);
        row->addLayout(texts, 1);
        figureTiles_.append(tile);
        figureLabels_.append(labelText);
        figureValues_.append(value);
    }
    figuresInOneRow_ = false; // laid out by layoutFigures
    // The grid is still empty here, so the count check in layoutFigures fails and the tiles are
    // placed even when the mode already matches.
    layoutFigures();
    column->addWidget(figures_);
}

void RecentOrdersView::buildList(QVBoxLayout* column) {
    states_ = new QStackedWidget(this);
    states_->setObjectName(QStringLiteral("recent_states"));

    auto* loading = new QWidget(states_);
    loading->setObjectName(QStringLiteral("recent_loading"));
    auto* loadingColumn = new QVBoxLayout(loading);
    // One part of the free space goes above and two parts below, which puts the ring at about a
    // third of the height; the error and empty pages do the same.
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new ui::ProgressRing(QColor(P::blue), 40, loading), 0,
                             Qt::AlignCenter);
    loadingColumn->addStretch(2);
    states_->addWidget(loading);

    auto* error = new QWidget(states_);
    error->setObjectName(QStringLiteral("recent_error"));
    auto* errorColumn = new QVBoxLayout(error);
    errorColumn->setSpacing(12);
    errorColumn->addStretch(1);
    errorColumn->addWidget(makeIconLabel(ui::Icon::Error, QColor(P::red), 56, error), 0,
                           Qt::AlignCenter);
    errorLabel_ = makeText(QString(), 16, QColor(P::red700), error, true);
    errorLabel_->setObjectName(QStringLiteral("recent_error_text"));
    errorLabel_->setAlignment(Qt::AlignCenter);
    errorLabel_->setWordWrap(true);
    errorColumn->addWidget(errorLabel_);
    retry_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Filled,
                                        ui::ButtonTone::Primary, error);
    retry_->setObjectName(QStringLiteral("recent_retry"));
    retry_->setIcon(ui::Icon::icon(ui::Icon::Refresh, QColor(P::white)));
    retry_->setMinimumHeight(44);
    connect(retry_, &QPushButton::clicked, this, &RecentOrdersView::load);
    errorColumn->addWidget(retry_, 0, Qt::AlignCenter);
    errorColumn->addStretch(2);
    states_->addWidget(error);

    auto* empty = new QWidget(states_);
    empty->setObjectName(QStringLiteral("recent_empty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(makeIconLabel(ui::Icon::Inbox, QColor(P::grey400), 64, empty), 0,
                           Qt::AlignCenter);
    emptyLabel_ = makeText(QString(), 16, QColor(P::grey600), empty);
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setWordWrap(true);
    emptyColumn->addWidget(emptyLabel_);
    emptyColumn->addStretch(2);
    states_->addWidget(empty);

    scroll_ = new QScrollArea(states_);
    scroll_->setObjectName(QStringLiteral("recent_list"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listBox_ = new QWidget(scroll_);
    listColumn_ = new QVBoxLayout(listBox_);
    listColumn_->setContentsMargins(0, 0, 0, 12);
    listColumn_->setSpacing(10);
    // This stretch stays the last item and pushes the cards to the top; refreshList inserts each
    // card just before it.
    listColumn_->addStretch(1);
    scroll_->setWidget(listBox_);
    states_->addWidget(scroll_);

    column->addWidget(states_, 1);
}

// ---- state ------------------------------------------------------------------------------

void RecentOrdersView::reset() {
    range_ = RecentRange::today;
    statusFilter_ = QStringLiteral("all");
    // Clearing a filled field runs refreshControls at once through textChanged, which is why range
    // and status already hold their defaults by this line.
    search_->clear();
    orders_.clear();
    loading_ = false;
    errorText_.reset();
    // An answer still on its way now carries an outdated ticket and is dropped, even if the tab is
    // opened again before it arrives.
    loads_.invalidate();
}

void RecentOrdersView::activate() {
    if (active_)
        return;
    reset();
    active_ = true;
    // The request goes out once the tab has been drawn; until it answers
    // the tab shows that it is loading, never an empty day.
    loading_ = true;
    rebuild();
    // The tab may be left before the event loop gets to this, hence the second look at active_.
    // Should it be left and opened again in between, two loads may start, and the ticket lets only
    // the later one publish.
    QTimer::singleShot(0, this, [this] {
        if (active_)
            load();
    });
}

void RecentOrdersView::deactivate() {
    if (!active_)
        return;
    active_ = false;
    reset();
    rebuild();
}

// Choosing the selected range again does nothing; repeating the same query is left to the refresh
// button. The chips take their new colours from the rebuild inside load().
void RecentOrdersView::setRange(RecentRange range) {
    if (range == range_)
        return;
    range_ = range;
    load();
}

void RecentOrdersView::setStatusFilter(const QString& filter) {
    if (filter == statusFilter_)
        return;
    statusFilter_ = filter;
    load();
}

// The single way to the store for orders: buttons, filters, dialogs and timers all end here. Since
// it returns at once on an inactive tab, delayed calls such as the one from reloadSoon need no
// check of their own.
void RecentOrdersView::load() {
    if (!active_)
        return;
    const int ticket = loads_.start();
    ++loadCount_;
    loading_ = true;
    errorText_.reset();
    // Drawn before the request goes out: the loading page appears, the cards go, the figures turn
    // to dashes and the refresh button is disabled.
    rebuild();

    const DateTime now = Clock::now();
    // The range follows the business day, not the calendar. At 02:30 on 1 June "today" starts on
    // 31 May at 04:00, which a device at UTC+9 sends as 2024-05-30T19:00:00.000Z, and "month"
    // starts on 1 May. The callback filters with these same two values, so an answer arriving
    // after 04:00 is still measured against the range that was asked for.
    const DateTime start = rangeStart(range_, now);
    scope_.socket().fetchRecentOrders(
        rangeKey(range_), searchParameter(search_->text()), startDateText(start),
        statusParameter(statusFilter_), this,
        [this, ticket, start, now](const SocketService::RecentOrders& answer) {
            // loading_ is left alone on this path because it now belongs to the newer load;
            // clearing it here would show the old orders as if they were current.
            if (!active_ || !loads_.isLatest(ticket))
                return; // a newer load or another tab took over
            loading_ = false;
            // On failure orders_ keeps its earlier content, but the error text set here makes
            // refreshList drop the cards and refreshFigures show dashes, so nothing stale is
            // visible.
            if (answer.ok())
                orders_ = keepRecentOrders(answer.orders, start, now);
            else
                errorText_ =
                    loadFailedText(scope_.locale().locale(), answer.failure.value_or(QString()));
            rebuild();
        });
}

void RecentOrdersView::rebuild() {
    refreshControls();
    refreshFigures();
    refreshList();
}

// Finds the card now standing for an order, or nullptr if no listed card has that id. The pointer
// is good only until the next rebuild, so it should not be stored.
RecentOrderCard* RecentOrdersView::card(const QString& orderId) const {
    for (RecentOrderCard* c : cards_)
        if (c->order().id == orderId)
            return c;
    return nullptr;
}

// ---- refreshing -------------------------------------------------------------------------

void RecentOrdersView::refreshControls() {
    const AppLocalizations& l10n = scope_.l10n();
    for (const auto& [range, chip] : rangeChips_) {
        const bool selected = range == range_;
        TextChip::Style style;
        style.height = 34;
        style.radius = 17;
        style.pixelSize = 14;
        style.bold = selected;
        style.background = QColor(selected ? P::blue : P::grey100);
        style.foreground = QColor(selected ? P::white : P::grey800);
        const QString text = range == RecentRange::today   ? l10n.todayFilter()
                             : range == RecentRange::month ? l10n.thisMonthFilter()
                                                           : l10n.thisYearFilter();
        chip->set(text, style);
    }
    const bool wide = width() >= kWideRangeRow;
    refresh_->setText(wide ? l10n.refreshList() : QString());
    refresh_->setToolTip(l10n.refreshList());
    refresh_->setEnabled(!loading_);
    refresh_->setIcon(loading_ ? QIcon() : ui::Icon::icon(ui::Icon::Refresh, QColor(P::blue700)));
    refreshRing_->setVisible(loading_);
    refreshRing_->resize(refreshRing_->sizeHint());
    // Beside the text the ring takes the icon's place at the left edge; without text it is
    // centred. In a button 44 wide, a ring 16 wide sits at (44 - 16) / 2 = 14.
    refreshRing_->move(wide ? 12 : (refresh_->width() - refreshRing_->width()) / 2,
                       (refresh_->height() - refreshRing_->height()) / 2);

    search_->setPlaceholderText(l10n.searchOrdersHint());
    clear_->setVisible(!search_->text().isEmpty());
    clear_->setToolTip(l10n.cancel());
    // Texts are replaced in place instead of refilling the box, so that the items' data and the
    // selection survive.
    for (int i = 0; i < status_->count(); ++i)
        status_->setItemText(i, statusFilterText(status_->itemData(i).toString(), l10n));
    status_->setCurrentIndex(int(statusFilters().indexOf(statusFilter_)));
    searchButton_->setToolTip(l10n.search());
    retry_->setText(l10n.retry());
    emptyLabel_->setText(l10n.noOrdersInSelectedRange());
}

void RecentOrdersView::refreshFigures() {
    const AppLocalizations& l10n = scope_.l10n();
    const QStringList labels = {l10n.totalOrdersCount(), l10n.paidRevenue(), l10n.unpaidRevenue(),
                                l10n.totalRevenue()};
    // While a load runs or after it failed, what the figures would add up is
    // not known: they say so instead of showing zeros.
    const bool known = !loading_ && !errorText_;
    QStringList values;
    if (known) {
        // Summed from orders_ itself, so a deletion shown ahead of the store's answer changes the
        // figures in the same rebuild as the cards. A loaded but empty range gives real zeros, not
        // dashes.
        const RecentFigures f = recentFigures(orders_, scope_.socket().buffetItemIds());
        values = {QString::number(f.orderCount), sumWithCount(f.paidSum, f.paidCount),
                  sumWithCount(f.unpaidSum, f.unpaidCount), money::yen(f.totalSum)};
    } else {
        values = {kUnknownFigure, kUnknownFigure, kUnknownFigure, kUnknownFigure};
    }
    // Each label is elided from its full text again, so it recovers when the tile widens; the
    // tooltip and the "fullText" property keep the whole wording.
    for (int i = 0; i < figureLabels_.size(); ++i) {
        const QFontMetrics metrics(figureLabels_[i]->font());
        figureLabels_[i]->setToolTip(labels[i]);
        figureLabels_[i]->setText(
            metrics.elidedText(labels[i], Qt::ElideRight, std::max(figureLabels_[i]->width(), 40)));
        figureLabels_[i]->setProperty("fullText", labels[i]);
        figureValues_[i]->setText(values[i]);
        fitText(figureValues_[i], 20, true);
    }
}

void RecentOrdersView::refreshList() {
    if (loading_) {
        states_->setCurrentIndex(loadingPage);
    } else if (errorText_) {
        errorLabel_->setText(*errorText_);
        states_->setCurrentIndex(errorPage);
    } else if (orders_.isEmpty()) {
        states_->setCurrentIndex(emptyPage);
    } else {
        states_->setCurrentIndex(listPage);
    }

    // Clearing the cards also drops built_, so the rebuild after an answer always makes the cards
    // afresh, even if the orders are the same.
    if (loading_ || errorText_) {
        clearCards();
        return;
    }
    // The stamp gathers what the cards are made from. Two equal stamps mean equal cards, so a new
    // input to the cards has to be added here too, or its changes would not show.
    Built stamp;
    stamp.orders = orders_;
    stamp.locale = scope_.locale().locale();
    stamp.buffetItemIds = scope_.socket().buffetItemIds();
    const DateTime now = Clock::now();
    // The lock depends on the clock and not only on the order: one finished two days and 23 hours
    // ago locks about an hour later with no change in its data. Keeping the flags in the stamp
    // makes the next rebuild notice this.
    for (const Order& order : orders_)
        stamp.locked.append(order.isLockedAfterCompletion(now));
    if (built_ && *built_ == stamp)
        return;

    // The cards are made again from the listed orders; the list keeps its
    // scroll position.
    const int scrolled = scroll_->verticalScrollBar()->value();
    clearCards();
    RecentOrderCard::Context context;
    context.locale = stamp.locale;
    context.l10n = &scope_.l10n();
    context.buffetItemIds = stamp.buffetItemIds;
    for (qsizetype i = 0; i < orders_.size(); ++i) {
        // Only the lock differs between cards; the rest of the context is shared by all of them.
        // Flags and orders go by the same index.
        context.locked = stamp.locked[i];
        auto* card = new RecentOrderCard(orders_[i], context, listBox_);
        connect(card, &RecentOrderCard::actionTriggered, this, &RecentOrdersView::onCardAction);
        listColumn_->insertWidget(listColumn_->count() - 1, card);
        cards_.append(card);
    }
    // Has to come after clearCards, which resets built_.
    built_ = std::move(stamp);
    // Put off until the event loop runs again, because the scroll bar's range does not yet cover
    // the new cards and would cut the value short.
    QTimer::singleShot(0, scroll_, [bar = QPointer<QScrollBar>(scroll_->verticalScrollBar()),
                                    scrolled] {
        if (bar)
            bar->setValue(scrolled);
    });
}

void RecentOrdersView::clearCards() {
    for (RecentOrderCard* old : std::as_const(cards_)) {
        // Hidden at once because the deletion itself waits for the event loop; otherwise old and
        // new cards would briefly stand in the list together.
        old->hide();
        old->deleteLater(); // it may be the card whose button led here
    }
    cards_.clear();
    built_.reset();
}

void RecentOrdersView::layoutFigures() {
    const bool oneRow = width() >= kWideFigures;
    // Skips the work when the mode is unchanged and all tiles are already in the grid, as on most
    // steps of a drag.
    if (oneRow == figuresInOneRow_ && !figureTiles_.isEmpty() &&
        static_cast<QGridLayout*>(figures_->layout())->count() == figureTiles_.size())
        return;
    figuresInOneRow_ = oneRow;
    auto* grid = static_cast<QGridLayout*>(figures_->layout());
    // Only takes the tiles out of the grid; they remain children of figures_ and are placed again
    // below.
    for (QWidget* tile : figureTiles_)
        grid->removeWidget(tile);
    for (int i = 0; i < figureTiles_.size(); ++i) {
        if (oneRow)
            grid->addWidget(figureTiles_[i], 0, i);
        else
            grid->addWidget(figureTiles_[i], i / 2, i % 2);
    }
    // A grid keeps columns it once had. Going back to two columns therefore sets the stretch of
    // the last two to 0, or they would go on taking half the width.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, oneRow || c < 2 ? 1 : 0);
}

void RecentOrdersView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutFigures();
    refreshControls();
    // The labels get their new widths only after the layouts have run, and both eliding and font
    // fitting measure those widths.
    QTimer::singleShot(0, this, [this] { refreshFigures(); });
}

// ---- card actions -----------------------------------------------------------------------

void RecentOrdersView::reloadSoon() {
    QTimer::singleShot(kMarkPaidReloadMs, this, &RecentOrdersView::load);
}

// The row is an index into the rows of the card that sent the action, so it is looked up on that
// card and checked against its size. An action whose card is no longer listed is ignored.
void RecentOrdersView::onCardAction(RecentCardAction action, const QString& orderId, int row) {
    RecentOrderCard* source = card(orderId);
    if (!source)
        return;
    const Order order = source->order(); // the cards are rebuilt by what follows
    const auto reload = [this] { load(); };
    SocketService& socket = scope_.socket();
    switch (action) {
    case RecentCardAction::editInfo:
        showEditInfoDialog(this, scope_, order, reload);
        return;
    case RecentCardAction::addItem:
        showAddItemDialog(this, scope_, order.id, isTakeawayRecentOrder(order), reload);
        return;
    case RecentCardAction::deleteOrder:
        confirmDeleteOrder(this, scope_, order, reload);
        return;
    case RecentCardAction::deleteRow:
        if (row >= 0 && row < source->rows().size())
            deleteRow(order, source->rows()[row]);
        return;
    case RecentCardAction::quickPrintJapanese:
        if (onQuickPrintJapanese_)
            onQuickPrintJapanese_(order, socket.operatorName());
        return;
    case RecentCardAction::printReceipt:
        if (onPrintPreview_)
            onPrintPreview_(order, socket.operatorName(), false);
        return;
    case RecentCardAction::markPaid:
        // No answer is awaited here: the snack bar appears as soon as the mark is handed to the
        // socket, and the delayed load then shows what the store holds.
        socket.markAsPaid(order.id);
        ui::SnackBarHost::of(this)->show(scope_.l10n().orderMarkedPaidSnackBar(order.id),
                                         ui::SnackKind::Success);
        reloadSoon();
        return;
    }
}

void RecentOrdersView::deleteRow(const Order& order, const GroupedLine& row) {
    // Checked again at the click, because the card's own lock flag dates from when the card was
    // made and the order may have passed the limit since.
    if (order.isLockedAfterCompletion(Clock::now())) {
        ui::SnackBarHost::of(this)->show(lockedLineDeletionText(), ui::SnackKind::Error, kSnackMs);
        return;
    }
    const AppLocalizations& l10n = scope_.l10n();
    const AppLocale locale = scope_.locale().locale();
    const QString name = row.item.menuItem.getName(locale);
    QList<ui::DialogAction> actions = {ui::DialogAction(l10n.cancel(), {}, ui::ButtonVariant::Text,
                                                        ui::ButtonTone::Primary,
                                                        QStringLiteral("dialog_cancel_button"))};
    QString text = l10n.areYouSureDelete() + QLatin1Char('\n') + name;
    // A single portion gets one delete button, which answers "all". With three portions the text
    // ends in " (×3)" and there are two buttons, in English "Delete 1" and "Delete all (3)".
    if (row.count == 1) {
        actions.append(ui::DialogAction(l10n.deleteLabel(), QStringLiteral("all"),
                                        ui::ButtonVariant::Text, ui::ButtonTone::Error,
                                        QStringLiteral("recent_delete_all")));
    } else {
        text += QStringLiteral(" (×") + QString::number(row.count) + QLatin1Char(')');
        const DeleteButtonTexts buttons = deleteButtonTexts(locale, row.count);
        actions.append(ui::DialogAction(buttons.one, QStringLiteral("one"),
                                        ui::ButtonVariant::Outlined, ui::ButtonTone::Error,
                                        QStringLiteral("recent_delete_one")));
        actions.append(ui::DialogAction(buttons.all, QStringLiteral("all"),
                                        ui::ButtonVariant::Filled, ui::ButtonTone::Error,
                                        QStringLiteral("recent_delete_all")));
    }
    auto* message = makeText(text, 15, QColor(P::grey800), nullptr);
    message->setWordWrap(true);
    ui::DialogOptions options;
    options.objectName = QStringLiteral("recent_delete_row_dialog");
    options.maxWidth = 460;
    QPointer<RecentOrdersView> self(this);
    const QString orderId = order.id;
    ui::Dialog::open(
        this, l10n.deleteLabel(), message, actions,
        [self, orderId, row](const QVariant& result) {
            // The cancel action carries a null value, so it ends here without a request. The
            // lambda holds its own copies of the order id and the row, since a rebuild may replace
            // the card while the dialog is open.
            if (!self || result.isNull())
                return;
            const QStringList ids = linesToDelete(row, result.toString() == QLatin1String("all"));
            if (!ids.isEmpty())
                self->removeLines(orderId, ids);
        },
        options);
}

void RecentOrdersView::removeLines(const QString& orderId, const QStringList& lineIds) {
    // Shown at once; the store's answer decides, and the reload after it
    // shows what the store holds.
    std::optional<Order> before;
    // The copies before and after serve the undo below. Both stay empty when the order is not
    // listed at this moment; the request is sent all the same, with nothing to restore.
    std::optional<Order> after;
    for (Order& order : orders_) {
        if (order.id != orderId)
            continue;
        before = order;
        order = withoutLines(order, lineIds, scope_.socket().buffetItemIds());
        after = order;
        break;
    }
    if (before)
        rebuild();

    QPointer<RecentOrdersView> self(this);
    scope_.socket().deleteItems(
        orderId, lineIds, this,
        [self, orderId, before, after](SocketService::DeletionOutcome outcome) {
            if (!self)
                return;
            // An unanswered deletion does not count as undone, as the store may have carried it
            // out; the shortened order stays until the load brings the answer.
            const bool undone = outcome == SocketService::DeletionOutcome::refused ||
                                outcome == SocketService::DeletionOutcome::notSent;
            if (undone && before) {
                for (Order& order : self->orders_) {
                    // Restored only while the order still equals the shortened copy. If a load has
                    // replaced it in the meantime, that newer content stays; if the tab was left,
                    // orders_ is empty and nothing matches.
                    if (order.id == orderId && after && order == *after) {
                        order = *before;
                        self->rebuild();
                        break;
                    }
                }
            }
            reportDeletion(self, self->scope_, outcome);
            // Runs for every outcome, accepted ones too, so that the locally computed order gives
            // way to the store's own.
            self->load();
        });
}

} // namespace talvorin::cashier
