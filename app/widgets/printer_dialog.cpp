/*
 * Shows the state of the printer connection and lets the user pick a device or disconnect, in
 * variants chosen by PrinterDialogKind. showPrinterDialog asks PrintingService for a scan, then
 * opens a dialog around PrinterDialogContent. The content's constructor builds the lasting frame,
 * and refresh() fills the status row and device list from the service, at first and again whenever
 * the service reports a change. Clicks go straight to the service, which holds the connection
 * state; the rows only picture it and are replaced, not updated.
 */
#include "widgets/printer_dialog.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/coalesced_call.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/switch_button.h"
#include "platform/ui/typography.h"
#include "services/printing_service.h"
#include "services/socket_service.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace P = ui::Palette;

namespace {

// The label lets mouse events through, so that a click on the text inside a DeviceRow reaches the
// row, which is the button.
QLabel* makeLabel(const QString& value, int pixelSize, const QColor& color, QWidget* parent,
             bool bold = false) {
    auto* label = new QLabel(value, parent);
    ui::StyleRoles::setTextLook(label, color, ui::appFont(pixelSize, bold));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Transparent to the mouse for the same reason as makeLabel; the fixed size keeps a layout from
// stretching the icon's cell.
QLabel* iconLabel(ui::Icon::Kind kind, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(ui::Icon::icon(kind, color).pixmap(size, size));
    label->setFixedSize(size, size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    // A plain frame draws its line in the WindowText colour, so that is the role to change.
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor(P::grey300));
    line->setPalette(palette);
    return line;
}

// Empties a layout and deletes its widgets at once, not through deleteLater, so it must not run
// inside a signal of one of them. It does not look into nested layouts: their widgets would lose
// their place but stay alive under their parent.
void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

/// One device row: a printer icon, the path over "USB Port", and for the
/// workbench a green tick at the end of the connected row. The connected
/// row is tinted.
class DeviceRow : public QAbstractButton {
public:
    DeviceRow(const QString& path, bool connected, bool tick, QWidget* parent)
        : QAbstractButton(parent)
        , connected_(connected) {
        setCursor(Qt::PointingHandCursor);
        // paintEvent draws no text, so the path is seen only through the title label below; this
        // gives the button a text() of its own.
        setText(path);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        row->addWidget(iconLabel(ui::Icon::Print,
                                 connected ? QColor(P::blue700) : QColor(P::grey700), 22, this));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        QLabel* title = makeLabel(path, 15, QColor(P::grey900), this, connected);
        // A long path wraps rather than widening the dialog past its edge.
        title->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(makeLabel(usbPortText(), 12, QColor(P::grey600), this));
        row->addLayout(texts, 1);
        if (tick && connected) {
            QLabel* mark = iconLabel(ui::Icon::Check, QColor(P::green700), 22, this);
            mark->setObjectName(QStringLiteral("printer_dialog_connected_mark"));
            row->addWidget(mark);
        }
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    // The title wraps, so a narrower row needs more height. The enclosing layout learns that
    // through these two overrides; without them a wrapped path could be cut off.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    // Paints only the background, as the icon and labels are child widgets that draw themselves on
    // top. An idle, unconnected row paints nothing, and the connected one stays blue under the
    // pointer too.
    void paintEvent(QPaintEvent*) override {
        if (!connected_ && !isDown() && !underMouse())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(connected_ ? QColor(P::blue50) : QColor(P::grey100));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // underMouse() decides the background, so the row has to be repainted when the pointer enters
    // or leaves.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    // Fixed for the life of the row; a change of connection reaches the screen as a new row built
    // by refresh().
    bool connected_;
};

} // namespace

QString usbPortText() {
    return QStringLiteral("USB Port");
}

// Stands in as the status title when the service reports a connection but names no device.
QString unknownDeviceText() {
    return QStringLiteral("Unknown");
}

// For example, device "lp0" with reason "busy" gives "❌ lp0: busy".
QString connectFailedText(const QString& device, const QString& reason) {
    return QStringLiteral("❌ ") + device + QStringLiteral(": ") + reason;
}

PrinterDialogContent::PrinterDialogContent(AppScope& scope, PrinterDialogKind kind,
                                           QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , kind_(kind) {
    setObjectName(QStringLiteral("printer_dialog_content"));
    setMinimumWidth(kMinWidth);
    refreshLater_ = new CoalescedCall([this] { refresh(); }, this);
    const AppLocalizations& l10n = scope.l10n();
    PrintingService& printing = scope.printing();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    if (kind_ == PrinterDialogKind::Kitchen) {
        auto* switchRow = new QHBoxLayout;
        switchRow->setContentsMargins(0, 0, 0, 0);
        switchRow->addWidget(makeLabel(l10n.printKitchen(), 16, QColor(P::grey900), this), 1);
        auto* autoPrint = new ui::SwitchButton(this);
        autoPrint->setObjectName(QStringLiteral("printer_dialog_auto_print"));
        autoPrint->setChecked(printing.autoPrintKitchen());
        connect(autoPrint, &QAbstractButton::toggled, this,
                [this](bool on) { scope_.printing().setAutoPrintKitchen(on); });
        // The switch follows the service (another screen may flip it).
        connect(&printing, &PrintingService::changed, autoPrint, [this, autoPrint] {
            // Without the blocker, setChecked would emit toggled and write the value just read
            // from the service back into it.
            const QSignalBlocker quiet(autoPrint);
            autoPrint->setChecked(scope_.printing().autoPrintKitchen());
        });
        switchRow->addWidget(autoPrint);
        column->addLayout(switchRow);
        column->addWidget(divider(this));
    }

    // The status widget and its layout last as long as the dialog content; refresh() replaces only
    // what is in them.
    status_ = new QWidget(this);
    status_->setObjectName(QStringLiteral("printer_dialog_status"));
    auto* statusRow = new QHBoxLayout(status_);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(12);
    column->addWidget(status_);
    column->addWidget(divider(this));
    if (kind_ != PrinterDialogKind::Kitchen) {
        QLabel* heading = makeLabel(l10n.availableDevices(), 15, QColor(P::grey900), this, true);
        heading->setObjectName(QStringLiteral("printer_dialog_devices_heading"));
        column->addWidget(heading);
    }
    devices_ = new QVBoxLayout;
    devices_->setSpacing(2);
    column->addLayout(devices_);
    // refresh() deletes the rows and the disconnect button, one of which may be the sender of the
    // click that caused this change. It is therefore requested through refreshLater_ and not
    // called directly from the signal.
    connect(&printing, &PrintingService::changed, refreshLater_,
            [this] { refreshLater_->request(); });
    // Has to come after status_ and devices_ are set, as refresh() uses both.
    refresh();
}

// A widget's minimum width is not part of its own size hint, so it is added here for callers that
// measure by the hint. The height of 0 leaves the hinted height unchanged.
QSize PrinterDialogContent::sizeHint() const {
    return QWidget::sizeHint().expandedTo(QSize(kMinWidth, 0));
}

// Rebuilds the status row and the device list from the service's current state. Nothing outside
// may keep a pointer to the widgets made here, since the next call deletes them.
void PrinterDialogContent::refresh() {
    const AppLocalizations& l10n = scope_.l10n();
    PrintingService& printing = scope_.printing();
    const bool connected = printing.isConnected();
    const bool workbench = kind_ == PrinterDialogKind::Workbench;

    // The cast relies on the constructor having given status_ a QHBoxLayout; changing the layout
    // there means changing it here.
    auto* row = static_cast<QHBoxLayout*>(status_->layout());
    clear(row);
    if (workbench)
        row->addWidget(iconLabel(connected ? ui::Icon::CheckCircle : ui::Icon::Warning,
                                 connected ? QColor(P::green700) : QColor(P::orange700), 26,
                                 status_));
    else
        row->addWidget(iconLabel(ui::Icon::Print,
                                 connected ? QColor(P::green700) : QColor(P::grey), 26, status_));
    // The two text lines sit in a widget of their own, not in a nested layout, so that clear()
    // deletes them along with it.
    auto* texts = new QWidget(status_);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(1);
    QLabel* title = makeLabel(connected ? printing.connectedDevice().value_or(unknownDeviceText())
                                   : l10n.noPrinterConnected(),
                         15, QColor(P::grey900), texts, true);
    title->setObjectName(QStringLiteral("printer_dialog_status_title"));
    title->setWordWrap(true);
    textColumn->addWidget(title);
    // Connected, every kind shows the "connected" line, in bold for the workbench. Disconnected,
    // the kitchen kind shows the title alone, while the others add the hint to select a device.
    if (connected)
        textColumn->addWidget(makeLabel(l10n.connected(), 13, QColor(P::green700), texts, workbench));
    else if (kind_ != PrinterDialogKind::Kitchen)
        textColumn->addWidget(makeLabel(l10n.selectDeviceBelow(), 13, QColor(P::grey600), texts));
    row->addWidget(texts, 1);
    if (connected) {
        auto* unlink = new QToolButton(status_);
        unlink->setObjectName(QStringLiteral("printer_dialog_unlink"));
        unlink->setIcon(ui::Icon::icon(ui::Icon::LinkOff,
                                       workbench ? QColor(P::red) : QColor(P::grey700)));
        unlink->setIconSize(QSize(22, 22));
        unlink->setAutoRaise(true);
        unlink->setCursor(Qt::PointingHandCursor);
        unlink->setToolTip(QStringLiteral("Disconnect"));
        connect(unlink, &QToolButton::clicked, this, [this] { scope_.printing().disconnect(); });
        row->addWidget(unlink);
    }

    clear(devices_);
    shown_ = printing.devices();
    const std::optional<QString> current = printing.connectedDevice();
    for (int i = 0; i < shown_.size(); ++i) {
        const QString path = shown_[i];
        // A row counts as connected only if the service is connected and names this path. An empty
        // `current` equals no path, so then no row is tinted or ticked.
        auto* device = new DeviceRow(path, connected && current == path, workbench, this);
        device->setObjectName(QStringLiteral("printer_dialog_device_%1").arg(i));
        // The path is captured by value, so a click connects to the device the row shows and does
        // not depend on its position in shown_.
        connect(device, &QAbstractButton::clicked, this, [this, path] { connectDevice(path); });
        devices_->addWidget(device);
    }
    // The kitchen kind leaves the list area blank when no device is found.
    if (shown_.isEmpty() && kind_ != PrinterDialogKind::Kitchen) {
        QLabel* none = workbench ? makeLabel(l10n.noPrinterConnected(), 14, QColor(P::grey600), this)
                                 : makeLabel(QStringLiteral("—"), 14, QColor(P::grey), this);
        none->setObjectName(QStringLiteral("printer_dialog_no_devices"));
        devices_->addWidget(none);
    }
}

// The service returns an error text on failure and nothing on success. After a failure the dialog
// stays open, so another device can be tried.
void PrinterDialogContent::connectDevice(const QString& device) {
    if (const std::optional<QString> error = scope_.printing().connect(device)) {
        if (ui::SnackBarHost* host = ui::SnackBarHost::of(this))
            host->show(connectFailedText(device, *error), ui::SnackKind::Error, 4000);
        return;
    }
    // Keep this last: a listener may close the dialog that holds this widget, as showPrinterDialog
    // does for the workbench.
    Q_EMIT deviceConnected();
}

void showPrinterDialog(QWidget* anyWidget, AppScope& scope, PrinterDialogKind kind) {
    if (!anyWidget)
        return;
    // Asked for before the content is created, because its constructor reads the device list
    // straight away.
    scope.printing().getDevices();
    const AppLocalizations& l10n = scope.l10n();
    auto* content = new PrinterDialogContent(scope, kind);
    QList<ui::DialogAction> actions;
    if (kind != PrinterDialogKind::Kitchen) {
        ui::DialogAction refresh(l10n.refresh(), {}, ui::ButtonVariant::Text,
                                 ui::ButtonTone::Primary,
                                 QStringLiteral("printer_dialog_refresh"));
        // The scope is captured by reference and must outlive the dialog. The handler has to be
        // set before the append below, which stores a copy of the action.
        refresh.onTriggered = [&scope] {
            scope.printing().getDevices();
            return false; // rescans and stays open
        };
        actions.append(refresh);
    }
    actions.append(ui::DialogAction(kind == PrinterDialogKind::Workbench ? l10n.cancel()
                                                                         : l10n.close(),
                                    {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                                    QStringLiteral("printer_dialog_close")));
    ui::DialogOptions options;
    options.objectName = QStringLiteral("printer_dialog");
    options.maxWidth = 480;
    if (kind == PrinterDialogKind::Workbench)
        options.titleIcon = ui::Icon::icon(ui::Icon::Print, QColor(P::grey800));
    // No result handler is passed, since connecting, disconnecting and rescanning take effect
    // while the dialog is still open.
    ui::Dialog* dialog = ui::Dialog::open(anyWidget, l10n.printer(), content, actions, {}, options);
    // Only the workbench dialog closes itself after a successful connection; the other kinds stay
    // open until the user closes them. If no dialog was opened, there is nothing to wire up.
    if (dialog && kind == PrinterDialogKind::Workbench) {
        const QPointer<ui::Dialog> open(dialog);
        QObject::connect(content, &PrinterDialogContent::deviceConnected, dialog, [open] {
            if (open)
                open->close();
        });
    }
}

} // namespace talvorin
