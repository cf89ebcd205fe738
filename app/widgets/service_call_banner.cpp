/*
 * Shows open service calls as a coloured strip with one row per call, and rebuilds the rows when
 * the list differs from the one last shown. The service's change signal only files a request with
 * refresh_; refresh() then reads the calls, replaces the rows and hides the widget when there are
 * none. A click on a row's button goes the other way, to the service, and the row stays until a
 * refresh finds the list changed. calls_ and shown_ describe the rows now in the layout.
 */
#include "widgets/service_call_banner.h"

#include "platform/coalesced_call.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "services/socket_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

QFont bannerFont(const QFont& base, int pixelSize, bool bold) {
    QFont f = base;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}
} // namespace

ServiceCallBanner::ServiceCallBanner(SocketService& socket, QWidget* parent)
    : QWidget(parent), socket_(socket) {
    setObjectName(QStringLiteral("service_call_banner"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(12, 8, 12, 10);
    rows_->setSpacing(6);
    // refresh_ is created before the signal is connected, because the connected lambda uses it.
    // The direct refresh() at the end picks up calls that were already open when the banner was
    // created.
    refresh_ = new CoalescedCall([this] { refresh(); }, this);
    connect(&socket_, &SocketService::changed, this, [this] { refresh_->request(); });
    refresh();
}

QString ServiceCallBanner::formatTime(const DateTime& time) {
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString ServiceCallBanner::tableLabel(const QString& tableId) {
    const QString lowered = tableId.toLower();
    // Only the comparison ignores case; the label keeps the id as given. "T" gives the takeaway
    // text, "A3" gives "#A3 桌".
    if (lowered == QLatin1String("takeaway") || lowered == QLatin1String("t"))
        return QStringLiteral("外带");
    return QStringLiteral("#") + tableId + QStringLiteral(" 桌");
}

void ServiceCallBanner::refreshNow() {
    // The waiting request is not withdrawn here. If it still runs later, it finds the same calls
    // and returns early.
    if (refresh_->isPending())
        refresh();
}

void ServiceCallBanner::refresh() {
    const QList<ServiceCall> calls = socket_.activeServiceCalls();
    // calls_ starts out empty, so without built_ a first refresh with no calls would look
    // unchanged and return before the banner is hidden.
    if (built_ && calls == calls_)
        return;
    built_ = true;
    calls_ = calls;
    // takeAt() hands over the layout item, and deleting that item does not delete its widget, so
    // the two are disposed of separately.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() waits for the event loop, so a button of this row may still be
            // finishing its click. Until then hide() keeps the old row from showing among the new
            // ones.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    shown_.clear();
    for (const ServiceCall& call : calls) {
        rows_->addWidget(makeRow(call));
        shown_.append(call.id);
    }
    // No call: no banner and no empty space.
    setVisible(!calls.isEmpty());
    updateGeometry();
}

QWidget* ServiceCallBanner::makeRow(const ServiceCall& call) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("service_call_row_") + call.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(12);

    auto* bell = new QLabel(row);
    bell->setFixedSize(36, 36);
    bell->setAlignment(Qt::AlignCenter);
    bell->setPixmap(ui::Icon::icon(ui::Icon::Bell, QColor(Palette::white)).pixmap(22, 22));
    ui::StyleRoles::setLook(bell, ui::Look::HaloOnAccent);
    line->addWidget(bell, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* table = new QLabel(tableLabel(call.tableId), row);
    table->setObjectName(QStringLiteral("service_call_table"));
    table->setFont(bannerFont(font(), 15, true));
    ui::StyleRoles::setLook(table, ui::Look::TagOnAccent);
    auto* reason = new QLabel(call.reason, row);
    reason->setObjectName(QStringLiteral("service_call_reason"));
    reason->setFont(bannerFont(font(), 16, true));
    ui::StyleRoles::setTextColor(reason, QColor(Palette::white));
    auto* time = new QLabel(formatTime(call.time), row);
    time->setObjectName(QStringLiteral("service_call_time"));
    time->setFont(bannerFont(font(), 13, false));
    ui::StyleRoles::setTextColor(time, ui::translucent(Palette::white, 204));
    top->addWidget(table);
    top->addWidget(reason);
    top->addWidget(time);
    top->addStretch(1);
    texts->addLayout(top);
    if (!call.customerName.isEmpty()) {
        auto* guest = new QLabel(QStringLiteral("顾客: ") + call.customerName, row);
        guest->setObjectName(QStringLiteral("service_call_customer"));
        guest->setFont(bannerFont(font(), 13, false));
        ui::StyleRoles::setTextColor(guest, ui::translucent(Palette::white, 229));
        texts->addWidget(guest);
    }
    // The stretch of 1 gives the texts the spare width, which moves the button to the far end of
    // the row.
    line->addLayout(texts, 1);

    auto* done = new QPushButton(ui::Icon::icon(ui::Icon::Check, QColor(Palette::deepOrange700)),
                                 QStringLiteral("处理完毕"), row);
    done->setObjectName(QStringLiteral("service_call_dismiss_") + call.id);
    done->setCursor(Qt::PointingHandCursor);
    done->setFont(bannerFont(font(), 14, true));
    ui::StyleRoles::setLook(done, ui::Look::PillOnAccent);
    // The click comes after this function has returned, when the referenced call may be gone, so
    // the handler holds its own copy of the id.
    const QString id = call.id;
    connect(done, &QPushButton::clicked, this, [this, id] { socket_.dismissServiceCall(id); });
    line->addWidget(done, 0, Qt::AlignVCenter);
    return row;
}

void ServiceCallBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A soft shadow along the lower edge, then the diagonal gradient.
    const QRect body = rect().adjusted(0, 0, 0, -3);
    // The shadow fades through 60, 40 and 20 in the three pixel rows left free below the body. At
    // a height of 60 the body covers rows 0 to 56 and the shadow rows 57 to 59.
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRect(0, body.bottom() + 1 + i, width(), 1),
                   ui::translucent(Palette::deepOrange700, 60 - i * 20));
    QLinearGradient gradient(body.topLeft(), body.bottomRight());
    gradient.setColorAt(0, QColor(Palette::amber800));
    gradient.setColorAt(1, QColor(Palette::deepOrange700));
    p.fillRect(body, gradient);
}

} // namespace talvorin
