/*
 * Shows two dialogs on a kitchen station: a picture preview of an order's tickets that leads on to
 * printing, and the recipe text of a dish. The preview is a chain of event-loop turns sharing one
 * PreviewRun through a shared_ptr: showTicketPreview() fills it and opens the loading dialog,
 * renderNext() adds one picture per turn, and openPreview() or failPreview() ends the chain.
 * Station and loading dialog are held as QPointers, since either can be destroyed between two
 * turns. AppScope is captured by reference and has to outlive every pending step.
 */
#include "screens/kitchen/kitchen_dialogs.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/progress_ring.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "services/locale_provider.h"
#include "services/printing_service.h"
#include "widgets/hold_watcher.h"
#include "widgets/smart_print_helper.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace talvorin {

namespace P = ui::Palette;

namespace {

// These two are the results the preview dialog closes with: a tap on Print gives the first, a long
// press the second. Cancel carries an empty result that matches neither, so it only closes the
// dialog.
const QString kPrint = QStringLiteral("print");
const QString kSelect = QStringLiteral("select");
constexpr int kSnackMs = 4000;

void sayInRed(QWidget* station, const QString& text) {
    // Without a host for this widget the message is dropped silently.
    if (ui::SnackBarHost* host = ui::SnackBarHost::of(station))
        host->show(text, ui::SnackKind::Error, kSnackMs);
}

/// A render of the tickets in progress: what was asked, and the pictures
/// made so far.
struct PreviewRun {
    QPointer<QWidget> station;
    QPointer<ui::Dialog> loading;
    QList<Order> tickets;
    // Runs parallel to `tickets`: the picture at an index belongs to the ticket at the same index.
    QList<QByteArray> images;
    std::optional<QString> operatorName;
    // Fixed when the run starts, so pictures and printed tickets agree even if the UI language
    // changes while the preview is open.
    kitchen::PrintingLanguage language;
    QStringList buffetItemIds;
    std::function<void()> onNoPrinter;
};

// Expects a living station, which renderNext() has checked in the same turn. The result callback
// holds `run`, so tickets, operator and language are still there when the user decides, long after
// this function has returned.
void openPreview(AppScope& scope, const std::shared_ptr<PreviewRun>& run) {
    const AppLocalizations& l10n = scope.l10n();
    auto* content = new KitchenTicketPreview(run->tickets, run->images, run->language,
                                             l10n.layoutCorrect());
    ui::DialogAction cancel(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                            QStringLiteral("kitchen_preview_cancel"));
    ui::DialogAction print(l10n.print(), kPrint, ui::ButtonVariant::Filled,
                           ui::ButtonTone::Primary, QStringLiteral("kitchen_preview_print"));
    ui::DialogOptions options;
    options.objectName = QStringLiteral("kitchen_preview_dialog");
    options.maxWidth = 520;
    const QPointer<QWidget> station = run->station;
    ui::Dialog* dialog = ui::Dialog::open(
        station, l10n.printKitchen(), content, {cancel, print},
        [station, &scope, run](const QVariant& result) {
            // The dialog is closed: what follows happens on the station.
            if (!station)
                return;
            const kitchen::PrintingLanguage& language = run->language;
            if (result.toString() == kPrint) {
                // The tickets keep the language of the run, while the red message is worded in the
                // UI language at the moment it is shown.
                SmartPrintHelper::printTickets(
                    station, scope, run->tickets, true, language.languageCode,
                    language.scriptCode, run->operatorName, [station, &scope, run] {
                        sayInRed(station,
                                 kitchen::noPrinterReachableText(scope.locale().locale()));
                        if (run->onNoPrinter)
                            run->onNoPrinter();
                    });
            } else if (result.toString() == kSelect) {
                SmartPrintHelper::selectPrinters(station, scope, run->tickets, true,
                                                 language.languageCode, language.scriptCode);
            }
        },
        options);
    if (!dialog)
        return;
    // Index 1 is Print because the actions were passed as {cancel, print}; another order would put
    // the icon and the long press on the wrong button. value() gives null instead of failing when
    // there is no such button.
    if (QPushButton* printButton = dialog->actionButtons().value(1)) {
        printButton->setIcon(ui::Icon::icon(ui::Icon::Print, QColor(P::white)));
        auto* hold = new HoldWatcher(printButton);
        // A long press closes the dialog itself, so it reaches the same result callback as a tap,
        // only with kSelect. With the dialog as context, the connection ends when the dialog does.
        QObject::connect(hold, &HoldWatcher::longPressed, dialog,
                         [dialog] { dialog->close(kSelect); });
    }
}

// Ends the chain, as no further step is scheduled from here; pictures made so far go away with
// `run`. `why` is shown as given, so it is either the text of an exception or an already localized
// sentence.
void failPreview(AppScope& scope, const std::shared_ptr<PreviewRun>& run, const QString& why) {
    if (run->loading)
        run->loading->close();
    if (run->station)
        sayInRed(run->station, scope.l10n().errorGeneratingPreview() + QStringLiteral(": ") + why);
}

/// Renders the ticket at `index`, then the next one on the next turn; the
/// last one opens the preview.
void renderNext(AppScope& scope, const std::shared_ptr<PreviewRun>& run, int index) {
    if (!run->station) {
        if (run->loading)
            run->loading->close();
        return;
    }
    // With three tickets, indexes 0 to 2 render and the call with 3 lands here. The loading dialog
    // closes first so that the two dialogs do not stack.
    if (index >= run->tickets.size()) {
        if (run->loading)
            run->loading->close();
        openPreview(scope, run);
        return;
    }
    QByteArray png;
    // Rendering may throw, and this runs from a timer: an exception must not escape into Qt's
    // event loop.
    try {
        png = scope.printing().getReceiptImage(run->tickets[index], true, run->operatorName,
                                               run->language.languageCode,
                                               run->language.scriptCode, run->buffetItemIds);
    } catch (const std::exception& e) {
        failPreview(scope, run, QString::fromUtf8(e.what()));
        return;
    }
    // Catches both missing bytes and bytes that do not decode. KitchenTicketPreview decodes the
    // pictures again without a check, so a bad one has to be stopped here.
    if (png.isEmpty() || QImage::fromData(png).isNull()) {
        failPreview(scope, run, kitchen::nothingToPrintText(scope.locale().locale()));
        return;
    }
    run->images.append(png);
    // Going back to the event loop between tickets lets the progress ring turn and input be
    // handled. With the station as context, a pending step is dropped if the station is destroyed.
    QTimer::singleShot(0, run->station.data(),
                       [&scope, run, index] { renderNext(scope, run, index + 1); });
}

} // namespace

KitchenTicketPreview::KitchenTicketPreview(QList<Order> tickets, QList<QByteArray> images,
                                           kitchen::PrintingLanguage language,
                                           const QString& question, QWidget* parent)
    : QWidget(parent)
    , tickets_(std::move(tickets))
    , images_(std::move(images))
    , language_(std::move(language)) {
    setObjectName(QStringLiteral("kitchen_preview_content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Reads the member, not the parameter: `images` has been moved from by now. The tickets are
    // only kept for the accessor; what is laid out comes from the pictures alone.
    for (int i = 0; i < images_.size(); ++i) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
        frame->setLineWidth(1);
        // A child widget paints its own background only with this set. The palette then supplies
        // both colours: Window fills the paper, and WindowText draws the plain box line.
        frame->setAutoFillBackground(true);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, QColor(P::white));
        palette.setColor(QPalette::WindowText, QColor(P::grey300));
        frame->setPalette(palette);
        auto* inside = new QVBoxLayout(frame);
        inside->setContentsMargins(1, 1, 1, 1);
        auto* picture = new QLabel(frame);
        picture->setObjectName(QStringLiteral("kitchen_preview_image_%1").arg(i));
        // One picture pixel per printer dot, at its natural size.
        QPixmap pixmap = QPixmap::fromImage(QImage::fromData(images_[i]));
        // Display scaling must not shrink the picture: one 384 pixels wide takes 384 layout units
        // on a 200 % screen too.
        pixmap.setDevicePixelRatio(1.0);
        picture->setPixmap(pixmap);
        picture->setAlignment(Qt::AlignCenter);
        inside->addWidget(picture);
        column->addWidget(frame, 0, Qt::AlignHCenter);
    }
    auto* ask = new QLabel(question, this);
    ask->setObjectName(QStringLiteral("kitchen_preview_question"));
    ui::StyleRoles::setTextLook(ask, QColor(P::grey600), ui::appFont(12));
    column->addWidget(ask);
}

namespace kitchen {

// Returns at once; rendering and everything after it run from the event loop. Tickets, language
// and buffet ids are collected here, so later steps never go back to `order` and the caller need
// not keep it.
void showTicketPreview(QWidget* station, AppScope& scope, const Order& order,
                       const std::optional<QString>& operatorName, const QString& stationRole,
                       std::function<void()> onNoPrinter) {
    if (!station)
        return;
    auto run = std::make_shared<PreviewRun>();
    run->station = station;
    run->operatorName = operatorName;
    run->language = printingLanguageOf(scope.locale().locale());
    run->onNoPrinter = std::move(onNoPrinter);
    PrintingService& printing = scope.printing();
    run->buffetItemIds = printing.currentBuffetItemIds();
    run->tickets = ticketsForRole(order, stationRole);

    auto* ring = new QWidget;
    auto* ringColumn = new QVBoxLayout(ring);
    ringColumn->setContentsMargins(24, 24, 24, 24);
    ringColumn->addWidget(new ui::ProgressRing(QColor(P::blue), 40, ring), 0, Qt::AlignCenter);
    ui::DialogOptions options;
    options.objectName = QStringLiteral("kitchen_preview_loading");
    // The dialog has no buttons either, so it stays until renderNext() or failPreview() closes it.
    options.dismissible = false;
    options.maxWidth = 160;
    run->loading = ui::Dialog::open(station, QString(), ring, {}, {}, options);
    // The loading dialog shows before the first render starts.
    QTimer::singleShot(0, station, [&scope, run] { renderNext(scope, run, 0); });
}

// Title and text are taken in one locale, read once, and do not follow a later language change.
void showRecipeDialog(QWidget* anyWidget, AppScope& scope, const MenuItem& item) {
    if (!anyWidget)
        return;
    const AppLocale locale = scope.locale().locale();
    const QString practice = item.getPractice(locale);
    const QString title =
        recipeLabel(locale.languageCode) + QStringLiteral(": ") + item.getName(locale);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* body = new QLabel(content);
    body->setObjectName(QStringLiteral("kitchen_recipe_text"));
    // As stored, line breaks kept, at one and a half lines' height.
    body->setTextFormat(Qt::RichText);
    // The line height needs rich text, so the stored text is escaped first and its line breaks
    // replaced afterwards; the other way round, the inserted tags would be escaped too. "a < b", a
    // line break and "c" become "a &lt; b<br>c".
    body->setText(QStringLiteral("<div style=\"line-height:150%\">") +
                  practice.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                  QStringLiteral("</div>"));
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui::StyleRoles::setTextLook(body, QColor(P::grey900), ui::appFont(16));
    column->addWidget(body);

    ui::DialogAction close(scope.l10n().close(), {}, ui::ButtonVariant::Text,
                           ui::ButtonTone::Primary, QStringLiteral("kitchen_recipe_close"));
    ui::DialogOptions options;
    options.objectName = QStringLiteral("kitchen_recipe_dialog");
    options.titleIcon = ui::Icon::icon(ui::Icon::MenuBook, QColor(P::brown));
    ui::Dialog* dialog = ui::Dialog::open(anyWidget, title, content, {close}, {}, options);
    // The title label can only be styled once the dialog exists, and either of the two may be
    // null.
    if (dialog && dialog->titleLabel())
        ui::StyleRoles::setTextLook(dialog->titleLabel(), QColor(P::grey900),
                                    ui::appFont(18, true));
}

} // namespace kitchen
} // namespace talvorin
