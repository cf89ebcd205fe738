/*
 * Previews an order's tickets as pictures and, once the dialog closes, starts printing or printer
 * selection. loadImages() takes a render number from the shared ReceiptPreviewState, renderNext()
 * makes one picture per event-loop turn, and the state receives either the full set or an error,
 * which showState() then displays. Choosing another language starts a new render that supersedes
 * the running one. The dialog's actions and close handler hold the same state, so the chosen
 * language and tickets are still available after the widgets are gone.
 */
#include "screens/cashier/receipt_preview_dialog.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/ui/dialog.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/typography.h"
#include "screens/cashier/cashier_controls.h"
#include "screens/cashier/cashier_texts.h"
#include "services/locale_provider.h"
#include "services/printing_service.h"
#include "services/socket_service.h"
#include "widgets/hold_watcher.h"
#include "widgets/smart_print_helper.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace talvorin::cashier {

namespace P = ui::Palette;

namespace {

constexpr int kBodyWidth = 420;
// The results the dialog closes with. The close handler compares against them; Cancel carries an
// empty value, matches neither and so prints nothing.
const QString kPrint = QStringLiteral("print");
const QString kSelect = QStringLiteral("select");

} // namespace

// Builds the widgets and shows the current state but renders nothing; the caller starts that with
// loadImages() once the dialog is up.
ReceiptPrintPreviewDialog::ReceiptPrintPreviewDialog(AppScope& scope, Order order,
                                                     std::optional<QString> operatorName,
                                                     bool isKitchen, QStringList buffetItemIds,
                                                     QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , state_(std::make_shared<ReceiptPreviewState>(std::move(order), isKitchen))
    , operatorName_(std::move(operatorName))
    , buffetItemIds_(std::move(buffetItemIds)) {
    setObjectName(QStringLiteral("receipt_preview_content"));
    const AppLocalizations& l10n = scope.l10n();
    auto* column = new QVBoxLayout(this);
    // Room on the right for the dialog's scroll bar, which long bills bring.
    column->setContentsMargins(0, 0, style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    QLabel* title =
        makeText(isKitchen ? l10n.printKitchen() : l10n.print(), 20, QColor(P::grey900), this, true);
    title->setObjectName(QStringLiteral("receipt_preview_title"));
    titleRow->addWidget(title);
    language_ = new QComboBox(this);
    language_->setObjectName(QStringLiteral("receipt_preview_language"));
    language_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const QString& option : previewLanguageOptions()) {
        if (option == QLatin1String("default")) {
            language_->addItem(ui::Icon::icon(ui::Icon::Language, QColor(P::blue700)),
                               l10n.orderLanguage() + QStringLiteral(" (") +
                                   orderLanguageLabel(state_->order()) + QLatin1Char(')'),
                               option);
            // The font is set on entry 0, which relies on "default" being the first of the
            // options.
            language_->setItemData(0, ui::appFont(14, true), Qt::FontRole);
        } else {
            language_->addItem(previewLanguageOptionText(option), option);
        }
    }
    // activated fires only for a choice made by the user, not for setCurrentIndex(), so
    // onLanguageSelected() can move the dropdown without calling itself again.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        onLanguageSelected(language_->itemData(index).toString());
    });
    titleRow->addWidget(language_, 1);
    column->addLayout(titleRow);

    body_ = new QStackedWidget(this);
    body_->setFixedWidth(kBodyWidth);
    loading_ = new QWidget(body_);
    loading_->setObjectName(QStringLiteral("receipt_preview_loading"));
    auto* loadingColumn = new QVBoxLayout(loading_);
    auto* spinner = new QProgressBar(loading_);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    loading_->setMinimumHeight(200);
    body_->addWidget(loading_);

    images_ = new QWidget(body_);
    imagesColumn_ = new QVBoxLayout(images_);
    imagesColumn_->setContentsMargins(0, 0, 0, 0);
    imagesColumn_->setSpacing(10);
    body_->addWidget(images_);

    error_ = makeText(QString(), 14, QColor(P::red700), body_);
    error_->setObjectName(QStringLiteral("receipt_preview_error"));
    error_->setWordWrap(true);
    error_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body_->addWidget(error_);
    column->addWidget(body_, 0, Qt::AlignHCenter);
    showState();
}

// choose() returning false ends the call before anything is rendered, so a running or finished
// render stays as it is.
void ReceiptPrintPreviewDialog::onLanguageSelected(const QString& option) {
    if (!state_->choose(option))
        return;
    // Brings the dropdown in line when the call did not come from it. findData() gives -1 for an
    // option that is not listed, and the selection then stays put.
    const int index = language_->findData(option);
    if (index >= 0 && index != language_->currentIndex())
        language_->setCurrentIndex(index);
    loadImages();
}

void ReceiptPrintPreviewDialog::loadImages() {
    // The number identifies this render in every later step; beginning another one makes the steps
    // of this one stop.
    const int render = state_->beginRender();
    showState();
    auto images = std::make_shared<QList<QByteArray>>();
    // One ticket per turn of the event loop, so that the indicator shows and
    // a language chosen meanwhile takes over at once.
    QTimer::singleShot(0, this, [this, render, images] { renderNext(render, 0, images); });
}

// Renders the ticket at index and schedules the next one, collecting the pictures in the list
// shared by the steps of one render. With two tickets, index 0 and 1 each append a picture and
// index 2 equals the size, so the third step publishes both.
void ReceiptPrintPreviewDialog::renderNext(int render, int index,
                                           std::shared_ptr<QList<QByteArray>> images) {
    // A superseded render, or one whose dialog is no longer visible, ends quietly: nothing is
    // published and rendered() is not emitted.
    if (!state_->isLatest(render) || !isVisible())
        return;
    const QList<Order>& tickets = state_->printOrders();
    if (index >= tickets.size()) {
        state_->publish(render, *images);
        showState();
        Q_EMIT rendered();
        return;
    }
    const PrintLanguage& language = state_->language();
    QByteArray png;
    try {
        png = scope_.printing().getReceiptImage(tickets[index], state_->isKitchen(),
                                                operatorName_, language.languageCode,
                                                language.scriptCode, buffetItemIds_);
    } catch (const std::exception& e) {
        // One failing ticket fails the whole render. The pictures collected so far are dropped
        // with the list, so a partial set is never published.
        state_->fail(render, QString::fromUtf8(e.what()));
        showState();
        Q_EMIT rendered();
        return;
    }
    // Data that does not decode to an image counts as a failure too; otherwise showState() would
    // put up a blank card.
    if (png.isEmpty() || QImage::fromData(png).isNull()) {
        state_->fail(render, emptyReceiptText(scope_.locale().locale()));
        showState();
        Q_EMIT rendered();
        return;
    }
    images->append(png);
    // With this as the context object, the pending step is discarded if the widget is destroyed
    // first.
    QTimer::singleShot(0, this,
                       [this, render, index, images] { renderNext(render, index + 1, images); });
}

// Loading is checked before the error and the error before the pictures, so exactly one page is on
// top. The picture page is rebuilt only in the last case; until then it keeps its old cards behind
// the other pages.
void ReceiptPrintPreviewDialog::showState() {
    const AppLocalizations& l10n = scope_.l10n();
    if (state_->isLoading()) {
        body_->setCurrentWidget(loading_);
        return;
    }
    if (const auto& error = state_->errorText()) {
        error_->setText(l10n.errorGeneratingPreview() + QStringLiteral(": ") + *error);
        body_->setCurrentWidget(error_);
        return;
    }
    // Clears the cards and the question label of the previous render; each picture label goes with
    // the card that owns it.
    while (QLayoutItem* item = imagesColumn_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<QByteArray>& images = state_->images();
    for (int i = 0; i < images.size(); ++i) {
        auto* box = new TintedCard(images_);
        box->setTint(QColor(P::white));
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 12, 12, 12);
        auto* picture = new QLabel(box);
        picture->setObjectName(QStringLiteral("receipt_preview_image_%1").arg(i));
        QPixmap pixmap = QPixmap::fromImage(QImage::fromData(images[i]));
        // One image pixel takes one logical pixel, whatever ratio the screen has. The body is 420
        // wide, and the 12 margin on each side leaves at most 396 for a picture.
        pixmap.setDevicePixelRatio(1.0);
        picture->setPixmap(pixmap);
        picture->setAlignment(Qt::AlignCenter);
        boxColumn->addWidget(picture);
        imagesColumn_->addWidget(box);
    }
    QLabel* question = makeText(l10n.layoutCorrect(), 12, QColor(P::grey600), images_);
    question->setObjectName(QStringLiteral("receipt_preview_question"));
    imagesColumn_->addWidget(question);
    body_->setCurrentWidget(images_);
    // The stack takes the height of the page it shows.
    body_->setFixedHeight(images_->sizeHint().height());
}

// Without a station nothing opens and onNoPrinter does not run. The scope is captured by reference
// and must outlive the dialog.
void showReceiptPrintPreview(QWidget* station, AppScope& scope, const Order& order,
                             const std::optional<QString>& operatorName, bool isKitchen,
                             const QStringList& buffetItemIds, std::function<void()> onNoPrinter) {
    if (!station)
        return;
    const AppLocalizations& l10n = scope.l10n();
    auto* content = new ReceiptPrintPreviewDialog(scope, order, operatorName, isKitchen,
                                                  buffetItemIds);
    // Taken while the content exists; the close handler must not reach for the content itself.
    std::shared_ptr<const ReceiptPreviewState> state = content->sharedState();
    const QPointer<QWidget> guard(station);

    ui::DialogAction cancel(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                            QStringLiteral("receipt_preview_cancel"));
    // kPrint becomes the dialog's result when the tap is accepted.
    ui::DialogAction print(l10n.print(), kPrint, ui::ButtonVariant::Filled,
                           ui::ButtonTone::Primary, QStringLiteral("receipt_preview_print"));
    // A tap while the previews are being made does nothing.
    print.onTriggered = [state] { return state->canPrint(); };
    ui::DialogOptions options;
    options.objectName = QStringLiteral("receipt_preview_dialog");
    options.maxWidth = kBodyWidth + 120;
    ui::Dialog* dialog = ui::Dialog::open(
        station, QString(), content, {cancel, print},
        [guard, &scope, state, operatorName,
         onNoPrinter = std::move(onNoPrinter)](const QVariant& result) {
            // The dialog is closed: what follows happens on the station.
            if (!guard)
                return;
            // The reference points into the state, which the handler's shared pointer keeps alive.
            const PrintLanguage& language = state->language();
            if (result.toString() == kPrint)
                SmartPrintHelper::printTickets(guard, scope, state->printOrders(),
                                               state->isKitchen(), language.languageCode,
                                               language.scriptCode, operatorName, onNoPrinter);
            else if (result.toString() == kSelect)
                SmartPrintHelper::selectPrinters(guard, scope, state->printOrders(),
                                                 state->isKitchen(), language.languageCode,
                                                 language.scriptCode);
        },
        options);
    if (!dialog)
        return;
    // Index 1 is Print because the actions are passed as cancel, print; reordering them has to
    // change this index. value() gives null if there is no such button, and the icon and the hold
    // are then skipped.
    if (QPushButton* printButton = dialog->actionButtons().value(1)) {
        printButton->setIcon(ui::Icon::icon(ui::Icon::Print, QColor(P::white)));
        auto* hold = new HoldWatcher(printButton);
        // Closes the dialog directly instead of going through onTriggered, so the canPrint() check
        // does not hold it back during a render.
        QObject::connect(hold, &HoldWatcher::longPressed, dialog,
                         [dialog] { dialog->close(kSelect); });
    }
    // Deferred to a later turn because renderNext() gives up on a widget that is not visible. If
    // the content is destroyed before that, the call is dropped.
    QTimer::singleShot(0, content, [content] { content->loadImages(); });
}

} // namespace talvorin::cashier
