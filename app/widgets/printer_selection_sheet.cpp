/*
 * Lays out one column of header, local printer, node list and role broadcasts, and turns a tap on
 * a card into the result the sheet closes with. Most of the column is built once in the
 * constructor; refresh() later changes only the visibility of the local section, the node count
 * and the node cards. Change signals of the printing and socket services meet in one CoalescedCall
 * that runs refresh(), which reads both services afresh. Each card's click handler packs a Choice
 * into a QVariant and hands it to choose(), which passes it to the enclosing BottomSheet.
 */
#include "widgets/printer_selection_sheet.h"

#include "app_scope.h"
#include "platform/coalesced_call.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/theme.h"
#include "platform/ui/typography.h"
#include "services/printing_service.h"
#include "services/socket_service.h"
#include "widgets/smart_print_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;
namespace {

using ui::Icon;
using Choice = SmartPrintHelper::Choice;

// Looked up on each call instead of cached, so the node cards that refresh() builds anew take the
// scheme current at that moment.
const ui::ColorScheme& colors() {
    return ui::Theme::current().colors();
}

// Any role other than the two named ones, an empty one included, gets indigo, so a node with an
// unknown role still has a visible icon.
QColor roleColor(const QString& role) {
    if (role == QLatin1String("cashier"))
        return QColor(Palette::teal);
    if (role == QLatin1String("kitchen"))
        return QColor(Palette::deepOrange);
    return QColor(Palette::indigo);
}

QLabel* iconLabel(const QIcon& icon, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(icon.pixmap(size, size));
    label->setFixedSize(size, size);
    // The label lies on top of a card button; without this flag the press would land on the label
    // instead of the button beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The title flag picks colour and font together: a larger semi-bold line for titles, a smaller
// muted one for subtitles. Like the icons, these labels let clicks through to the card.
QLabel* textLabel(const QString& text, bool title, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    ui::StyleRoles::setTextLook(label, title ? colors().onSurface : colors().onSurfaceVariant,
                                title ? ui::appFont(16, QFont::DemiBold) : ui::appFont(13));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

/// A push button whose size is that of the row laid out inside it.
class CardButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // QPushButton works out its size from its own text and icon, which a card leaves empty, so the
    // size has to come from the layout. The floor is 64 pixels: a row needing 52 gets 64, one
    // needing 80 keeps 80. The fallback serves a button that has no layout yet.
    QSize sizeHint() const override {
        return layout() ? layout()->sizeHint().expandedTo(QSize(0, 64)) : QPushButton::sizeHint();
    }
    // Follows the same rule as sizeHint(), so a tight parent layout cannot squeeze the card below
    // what its row needs or below 64 pixels.
    QSize minimumSizeHint() const override {
        return layout() ? layout()->minimumSize().expandedTo(QSize(0, 64))
                        : QPushButton::minimumSizeHint();
    }
};

/// A tappable card: leading icon, title (with an optional trailing chip on
/// its line), subtitle, and an optional trailing icon.
QPushButton* card(const QString& objectName, const QIcon& leading, const QString& title,
                  QWidget* chip, const QString& subtitle, const QIcon& trailing, QWidget* parent) {
    auto* button = new CardButton(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // Vertically fixed, so a card is as tall as CardButton::sizeHint() says and spare height in
    // the column does not stretch it.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::StyleRoles::setLook(button, ui::Look::CardButton);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(14);
    row->addWidget(iconLabel(leading, 32, button));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(textLabel(title, true, button));
    if (chip) {
        // greenChip() makes its label without a parent; from here on the button owns it and
        // deletes it along with itself.
        chip->setParent(button);
        titleRow->addWidget(chip);
    }
    // The stretch takes the rest of the line, which keeps the chip right beside the title instead
    // of spreading the two apart.
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    texts->addWidget(textLabel(subtitle, false, button));
    row->addLayout(texts, 1);
    // A null icon means no trailing label at all, as for the broadcast entries, which pass
    // QIcon().
    if (!trailing.isNull())
        row->addWidget(iconLabel(trailing, 24, button));
    return button;
}

QLabel* greenChip(const QString& text) {
    auto* chip = new QLabel(text);
    ui::StyleRoles::setLook(chip, ui::Look::ChipSuccess);
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    return chip;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    ui::StyleRoles::setTextLook(label, colors().onSurfaceVariant, ui::appFont(13, QFont::DemiBold));
    return label;
}

// Empties a layout whose items hold widgets directly, as nodesLayout_ does; a nested layout would
// be deleted without the widgets it arranges. Deleting a layout item does not delete its widget,
// so both are deleted here. The widgets go at once, not through deleteLater(), so the old cards
// are gone before refresh() adds new ones under the same object names.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        delete item;
    }
}

} // namespace

PrinterSelectionSheet::PrinterSelectionSheet(AppScope& scope, Order order, bool isKitchen,
                                             QString languageCode,
                                             std::optional<QString> scriptCode, QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , order_(std::move(order))
    , isKitchen_(isKitchen)
    , languageCode_(std::move(languageCode))
    , scriptCode_(std::move(scriptCode)) {
    setObjectName(QStringLiteral("printer_selection_content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(10);
    // The header already reads the subtitle here, which works because the order and language
    // members are set in the initializer list.
    column->addWidget(buildHeader());

    localSection_ = new QWidget(this);
    auto* local = new QVBoxLayout(localSection_);
    local->setContentsMargins(0, 4, 0, 4);
    local->setSpacing(8);
    local->addWidget(caption(QStringLiteral("本机设备"), localSection_));
    QPushButton* localCard =
        card(QStringLiteral("printer_sheet_local"), Icon::icon(Icon::Print, colors().primary),
             QStringLiteral("本机打印机"), greenChip(QStringLiteral("当前设备")),
             QStringLiteral("直接通过本终端连接的打印机出票"),
             Icon::icon(Icon::CheckCircle, QColor(Palette::green)), localSection_);
    // A local choice needs no more than its kind; the node, role and print type stay empty.
    QObject::connect(localCard, &QPushButton::clicked, this, [this] {
        choose(Choice{Choice::Kind::Local, {}, {}, {}}.toVariant());
    });
    local->addWidget(localCard);
    column->addWidget(localSection_);

    auto* nodesHeader = new QHBoxLayout;
    // Created without text; the refresh() that ends the constructor writes the caption with the
    // node count.
    nodesCaption_ = caption(QString(), this);
    nodesHeader->addWidget(nodesCaption_, 1);
    QPushButton* refreshButton = ui::StyleRoles::makeButton(
        QStringLiteral("刷新"), ui::ButtonVariant::Text, ui::ButtonTone::Primary, this);
    refreshButton->setObjectName(QStringLiteral("printer_sheet_refresh"));
    refreshButton->setIcon(Icon::icon(Icon::Refresh, colors().primary));
    // The click only passes the request to the socket service. The list itself is rebuilt when
    // that service emits changed.
    QObject::connect(refreshButton, &QPushButton::clicked, this,
                     [this] { scope_.socket().refreshOnlinePrinters(); });
    nodesHeader->addWidget(refreshButton);
    column->addLayout(nodesHeader);

    nodesLayout_ = new QVBoxLayout;
    nodesLayout_->setSpacing(8);
    column->addLayout(nodesLayout_);
    column->addWidget(buildBroadcastSection());

    // Both services share this one call, so a burst of signals from either leads to a single
    // rebuild. The delay also matters because refresh() deletes the node cards immediately: run
    // straight from a signal raised during a card's click, it would destroy the button still
    // handling that click. The call must exist before the connections below, which use it as their
    // context object and end with it.
    refreshLater_ = new CoalescedCall([this] { refresh(); }, this);
    QObject::connect(&scope_.printing(), &PrintingService::changed, refreshLater_,
                     [this] { refreshLater_->request(); });
    QObject::connect(&scope_.socket(), &SocketService::changed, refreshLater_,
                     [this] { refreshLater_->request(); });
    // The first fill runs directly, so the content is complete when the constructor returns. It
    // touches localSection_, nodesCaption_ and nodesLayout_ and must therefore stay after their
    // creation.
    refresh();
}

// buildHeader() reads this once; refresh() leaves the header alone, which fits because the order
// and language members are not changed after construction.
QString PrinterSelectionSheet::subtitle() const {
    return SmartPrintHelper::sheetSubtitle(order_, isKitchen_, languageCode_, scriptCode_);
}

QWidget* PrinterSelectionSheet::buildHeader() {
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(iconLabel(Icon::icon(Icon::Print, colors().primary), 32, header));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("选择打印设备"), header);
    title->setObjectName(QStringLiteral("printer_sheet_title"));
    ui::StyleRoles::setTextLook(title, QColor(), ui::appFont(20, QFont::Bold));
    texts->addWidget(title);
    auto* sub = new QLabel(subtitle(), header);
    sub->setObjectName(QStringLiteral("printer_sheet_subtitle"));
    sub->setWordWrap(true);
    ui::StyleRoles::setTextLook(sub, colors().onSurfaceVariant, ui::appFont(13));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("printer_sheet_close"));
    close->setIcon(Icon::icon(Icon::Close, colors().onSurfaceVariant));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    // The sheet is looked up at the click, not at construction, when this widget may not be inside
    // one yet. Closing without a Choice is what tells a dismissal from a selection.
    QObject::connect(close, &QToolButton::clicked, this, [this] {
        if (ui::BottomSheet* sheet = ui::BottomSheet::of(this))
            sheet->close();
    });
    // Aligned to the top so the button stays level with the title when the subtitle wraps onto
    // more lines.
    row->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(row);
    auto* rule = new QFrame(header);
    rule->setFrameShape(QFrame::HLine);
    ui::StyleRoles::setTextColor(rule, colors().outlineVariant);
    column->addWidget(rule);
    return header;
}

QWidget* PrinterSelectionSheet::buildBroadcastSection() {
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    auto* toggle = new QToolButton(section);
    toggle->setObjectName(QStringLiteral("printer_sheet_broadcast_toggle"));
    toggle->setText(QStringLiteral("按角色通用广播 (备用)"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setIcon(Icon::icon(Icon::ChevronDown, colors().onSurfaceVariant));
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setCursor(Qt::PointingHandCursor);
    ui::StyleRoles::setLook(toggle, ui::Look::Disclosure);
    column->addWidget(toggle);

    auto* entries = new QWidget(section);
    auto* list = new QVBoxLayout(entries);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    struct Broadcast {
        const char* objectName;
        QString title;
        QString role;
        QString printType;
    };
    // Both entries are offered whatever isKitchen_ says, and the print type belongs to the entry:
    // the kitchen broadcast asks for "kitchen" even if the sheet was opened for a bill.
    const Broadcast broadcasts[] = {
        {"printer_sheet_broadcast_cashier", QStringLiteral("广播至收银台 (所有收银终端)"),
         QStringLiteral("cashier"), QStringLiteral("bill")},
        {"printer_sheet_broadcast_kitchen", QStringLiteral("广播至后厨 (所有后厨终端)"),
         QStringLiteral("kitchen"), QStringLiteral("kitchen")},
    };
    for (const Broadcast& b : broadcasts) {
        QPushButton* entry =
            card(QLatin1String(b.objectName), Icon::icon(Icon::PointOfSale, roleColor(b.role)),
                 b.title, nullptr,
                 b.printType == QLatin1String("bill") ? QStringLiteral("客用结账单")
                                                      : QStringLiteral("厨房制作单"),
                 QIcon(), entries);
        // Copied into the handler by value, since the table and the loop reference are gone once
        // this method returns.
        const Choice choice{Choice::Kind::Role, {}, b.role, b.printType};
        QObject::connect(entry, &QPushButton::clicked, this,
                         [this, choice] { choose(choice.toVariant()); });
        list->addWidget(entry);
    }
    // Matches the unchecked toggle and its down chevron. The toggled signal fires only on a
    // change, so the starting state has to be set by hand.
    entries->setVisible(false);
    column->addWidget(entries);
    QObject::connect(toggle, &QToolButton::toggled, this, [this, entries, toggle](bool open) {
        entries->setVisible(open);
        toggle->setIcon(
            Icon::icon(open ? Icon::ChevronUp : Icon::ChevronDown, colors().onSurfaceVariant));
        // Opening or closing the entries changes the height this content asks for, so the sheet is
        // told that its geometry needs working out again.
        if (ui::BottomSheet* sheet = ui::BottomSheet::of(this))
            sheet->updateGeometry();
    });
    return section;
}

void PrinterSelectionSheet::refresh() {
    // The local card is never rebuilt, only shown or hidden with the connection.
    localSection_->setVisible(scope_.printing().isConnected());
    const QList<OnlinePrinterDevice> nodes = scope_.socket().remotePrinters();
    nodesCaption_->setText(QStringLiteral("在线打印设备 (") + QString::number(nodes.size()) +
                           QStringLiteral(")"));
    // Runs before the empty check because the placeholder sits in the same layout as the cards and
    // must go as well once a node appears.
    clearLayout(nodesLayout_);
    if (nodes.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("未检测到其他连接打印机的终端"), this);
        none->setObjectName(QStringLiteral("printer_sheet_no_nodes"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(56);
        ui::StyleRoles::setTextColor(none, colors().onSurfaceVariant);
        nodesLayout_->addWidget(none);
        return;
    }
    for (const OnlinePrinterDevice& node : nodes) {
        // The fallback printer name is used only when the node carries no name at all.
        QPushButton* entry = card(
            QStringLiteral("printer_sheet_node_") + node.deviceId,
            Icon::icon(Icon::PointOfSale, roleColor(node.role)), node.deviceName, nullptr,
            node.printerName.value_or(QStringLiteral("热敏打印机")) + QStringLiteral(" · 在线"),
            Icon::icon(Icon::ChevronRight, colors().onSurfaceVariant), this);
        // Holds a copy of the whole node, so a tap still delivers the device this card showed,
        // whatever the service's list contains by then.
        const Choice choice{Choice::Kind::Node, node, {}, {}};
        QObject::connect(entry, &QPushButton::clicked, this,
                         [this, choice] { choose(choice.toVariant()); });
        nodesLayout_->addWidget(entry);
    }
}

// Outside a BottomSheet there is nothing to close, and the choice is dropped without effect.
void PrinterSelectionSheet::choose(const QVariant& choice) {
    if (ui::BottomSheet* sheet = ui::BottomSheet::of(this))
        sheet->close(choice);
}

} // namespace talvorin
