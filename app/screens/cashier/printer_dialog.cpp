/*
 * Shows the connected printer and the devices of the last scan, and lets the user connect, unlink
 * and rescan. All data comes from PrintingService: its changed signal requests a coalesced
 * refresh, and refresh() throws the status row and device rows away and builds them anew. Taps and
 * the two buttons that act on the printer only call the service and leave the widgets alone, so
 * the display follows the service's state. showPrinterDialog() asks for a scan first, then wraps
 * the content in a dialog.
 */
#include "screens/cashier/printer_dialog.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/coalesced_call.h"
#include "platform/ui/dialog.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "screens/cashier/cashier_controls.h"
#include "screens/cashier/cashier_texts.h"
#include "services/printing_service.h"
#include "services/socket_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::cashier {

namespace P = ui::Palette;

namespace {

/// One device row: the path and "USB Port"; tinted when connected.
class DeviceRow : public TapArea {
public:
    DeviceRow(const QString& path, bool connected, QWidget* parent)
        : TapArea(parent)
        , connected_(connected) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        row->addWidget(makeIconLabel(ui::Icon::Print,
                                     connected ? QColor(P::blue700) : QColor(P::grey700), 22,
                                     this));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(makeText(path, 15, QColor(P::grey900), this, connected));
        texts->addWidget(makeText(usbPortText(), 12, QColor(P::grey600), this));
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Only the connected row draws a background. The base class's painting is not called, so
        // the other rows show what lies behind them.
        if (!connected_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(P::blue50));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    // Fixed for the life of the row; a changed connection shows because refresh() creates new
    // rows.
    bool connected_;
};

} // namespace

PrinterDialogContent::PrinterDialogContent(AppScope& scope, QWidget* parent)
    : QWidget(parent)
    , scope_(scope) {
    setObjectName(QStringLiteral("printer_dialog_content"));
    setMinimumWidth(360);
    // The rebuild must not run inside the notification: unlink and the device rows call the
    // service from their own signal handlers, and refresh() deletes those very widgets.
    refreshLater_ = new CoalescedCall([this] { refresh(); }, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    status_ = new QWidget(this);
    status_->setObjectName(QStringLiteral("printer_dialog_status"));
    // Constructing the layout with status_ installs it there; refresh() fetches it back through
    // status_->layout().
    new QHBoxLayout(status_);
    status_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(status_);
    column->addWidget(makeDivider(this));
    column->addWidget(
        makeText(scope.l10n().availableDevices(), 15, QColor(P::grey900), this, true));
    devices_ = new QVBoxLayout;
    devices_->setSpacing(2);
    column->addLayout(devices_);
    connect(&scope.printing(), &PrintingService::changed, refreshLater_, [this] {
        refreshLater_->request();
    });
    // The first fill is direct, so the content is complete before the dialog lays it out.
    refresh();
}

void PrinterDialogContent::refresh() {
    const AppLocalizations& l10n = scope_.l10n();
    PrintingService& printing = scope_.printing();

    QLayout* statusRow = status_->layout();
    // takeAt() hands over the layout item, and deleting an item does not delete its widget, so
    // both are deleted here. The loop ends when takeAt() returns null.
    while (QLayoutItem* item = statusRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The cast holds because the constructor installs a QHBoxLayout on status_.
    auto* row = static_cast<QHBoxLayout*>(statusRow);
    const bool connected = printing.isConnected();
    row->addWidget(makeIconLabel(ui::Icon::Print,
                                 connected ? QColor(P::green700) : QColor(P::grey), 26, status_));
    // A widget rather than a nested layout: the clearing loop above deletes only widgets it finds
    // directly in the row, and the two labels go with this parent.
    auto* texts = new QWidget(status_);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(1);
    if (connected) {
        QLabel* title = makeText(printing.connectedDevice().value_or(unknownDeviceText()), 15,
                                 QColor(P::grey900), texts, true);
        title->setObjectName(QStringLiteral("printer_dialog_status_title"));
        textColumn->addWidget(title);
        textColumn->addWidget(makeText(l10n.connected(), 13, QColor(P::green700), texts));
    } else {
        QLabel* title = makeText(l10n.noPrinterConnected(), 15, QColor(P::grey900), texts, true);
        title->setObjectName(QStringLiteral("printer_dialog_status_title"));
        textColumn->addWidget(title);
        textColumn->addWidget(makeText(l10n.selectDeviceBelow(), 13, QColor(P::grey600), texts));
    }
    row->addWidget(texts, 1);
    if (connected) {
        auto* unlink = new QToolButton(status_);
        unlink->setObjectName(QStringLiteral("printer_dialog_unlink"));
        unlink->setIcon(ui::Icon::icon(ui::Icon::LinkOff, QColor(P::red)));
        unlink->setIconSize(QSize(22, 22));
        unlink->setAutoRaise(true);
        unlink->setCursor(Qt::PointingHandCursor);
        // The row is not touched here; the button disappears with the rebuild that follows the
        // service's change.
        connect(unlink, &QToolButton::clicked, this, [this] { scope_.printing().disconnect(); });
        row->addWidget(unlink);
    }

    while (QLayoutItem* item = devices_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    shown_ = printing.devices();
    // When nothing is connected the optional is empty and equals no path, so no row is
    // highlighted.
    const std::optional<QString> current = printing.connectedDevice();
    for (int i = 0; i < shown_.size(); ++i) {
        // Each handler keeps its own copy of the path, so a tap connects the device the row
        // displays even if the service's list has changed since. The index serves only the object
        // name.
        const QString path = shown_[i];
        auto* device = new DeviceRow(path, current == path, this);
        device->setObjectName(QStringLiteral("printer_dialog_device_%1").arg(i));
        connect(device, &TapArea::tapped, this, [this, path] { connectDevice(path); });
        devices_->addWidget(device);
    }
    if (shown_.isEmpty()) {
        QLabel* none = makeText(QStringLiteral("—"), 14, QColor(P::grey), this);
        none->setObjectName(QStringLiteral("printer_dialog_no_devices"));
        devices_->addWidget(none);
    }
}

// connect() returns a text only on failure; success needs no message because the rebuilt rows show
// it. Without a snack bar host the failure text is dropped.
void PrinterDialogContent::connectDevice(const QString& device) {
    if (const std::optional<QString> error = scope_.printing().connect(device)) {
        if (ui::SnackBarHost* host = ui::SnackBarHost::of(this))
            host->show(connectFailedText(device, *error), ui::SnackKind::Error, 4000);
    }
}

void showPrinterDialog(QWidget* anyWidget, AppScope& scope) {
    if (!anyWidget)
        return;
    PrintingService& printing = scope.printing();
    // Requested before the content exists: the first fill shows the list the service holds at that
    // moment, and later changes arrive through the changed signal.
    printing.getDevices();
    const AppLocalizations& l10n = scope.l10n();
    auto* content = new PrinterDialogContent(scope);
    ui::DialogAction refresh(l10n.refresh(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                             QStringLiteral("printer_dialog_refresh"));
    // The action holds scope by reference, so the scope has to outlive the dialog.
    refresh.onTriggered = [&scope] {
        scope.printing().getDevices();
        return false; // rescans and stays open
    };
    ui::DialogAction close(l10n.close(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                           QStringLiteral("printer_dialog_close"));
    ui::DialogOptions options;
    options.objectName = QStringLiteral("printer_dialog");
    options.maxWidth = 480;
    ui::Dialog::open(anyWidget, l10n.printer(), content, {refresh, close}, {}, options);
}

} // namespace talvorin::cashier
