/*
 * Lets staff add a surcharge or a discount to a table's bill. The state is the chosen table, the
 * type and the two text fields; the handlers change it and refreshLook() redraws the widgets from
 * it. Socket changes go through a CoalescedCall to refreshTables(), which updates the table chips
 * and then calls refreshLook() too. submit() checks the input, locks the dialog through
 * submitting_ and hands the entry to the caller's onSubmit or to the socket service, and
 * endSubmit() closes the dialog or unlocks it with an error.
 */
#include "widgets/custom_adjustment_dialog.h"

#include "platform/clock.h"
#include "platform/coalesced_call.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/modal_overlay.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "services/socket_service.h"
#include "widgets/filled_button.h"
#include "widgets/flow_layout.h"
#include "widgets/text_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace talvorin {

namespace P = ui::Palette;
using namespace adjustmentdialog;

namespace {

constexpr int kMaxWidth = 520;
constexpr int kMaxHeight = 680;
/// The dialog surface's own padding around the content.
constexpr int kSurfacePadding = 24;
// Used for the column's layout and again in heightForWidth(), so both have to change together.
constexpr int kSpacing = 12;

QColor typeColor(bool discount) {
    return QColor(discount ? P::deepOrange : P::teal);
}

QLabel* text(const QString& content, int pixelSize, QRgb color, QWidget* parent,
             bool bold = false) {
    auto* label = new QLabel(content, parent);
    // Plain text keeps QLabel from reading markup into the content.
    label->setTextFormat(Qt::PlainText);
    label->setFont(ui::appFont(pixelSize, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(color));
    label->setPalette(palette);
    return label;
}

QLabel* heading(const QString& content, QWidget* parent) {
    return text(content, 14, P::grey800, parent, true);
}

void recolor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Maps each linked child table to its master. A table without a link has no entry, and if a child
// appears in several links the last one wins.
QHash<QString, QString> mastersOf(const SocketService& socket) {
    QHash<QString, QString> masters;
    for (const SocketService::TableLink& link : socket.tableLinks())
        masters.insert(link.childTableId, link.masterTableId);
    return masters;
}

} // namespace

// Returns null without a context, before any content is created. The content starts without a
// parent and is handed to ui::Dialog::open().
ui::Dialog* CustomAdjustmentDialog::show(QWidget* context, SocketService& socket,
                                         Options options) {
    if (!context)
        return nullptr;
    auto* content = new CustomAdjustmentDialog(socket, std::move(options));
    ui::DialogOptions dialogOptions;
    dialogOptions.objectName = QStringLiteral("custom_adjustment_dialog");
    dialogOptions.maxWidth = kMaxWidth;
    dialogOptions.maxHeight = kMaxHeight;
    dialogOptions.scrollContent = false; // the body scrolls between the header and the buttons
    return ui::Dialog::open(context, QString(), content, {}, {}, dialogOptions);
}

CustomAdjustmentDialog::CustomAdjustmentDialog(SocketService& socket, Options options,
                                               QWidget* parent)
    : QWidget(parent)
    , socket_(socket)
    , options_(std::move(options))
    , selectedTable_(options_.tableId) {
    setObjectName(QStringLiteral("custom_adjustment_content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    // All three parts must exist before refreshTables() runs below, because refreshLook() writes
    // to the type icon, the chips and fields, and the confirm button without null checks.
    buildHeader();
    buildBody();
    buildBottom();
    column->addWidget(header_);
    // The scroll area alone has a stretch factor, so it takes the spare height and gives way first
    // when the dialog is short, while header and buttons stay in view.
    column->addWidget(scroll_, 1);
    column->addWidget(bottom_);

    refresh_ = new CoalescedCall([this] { refreshTables(); }, this);
    // A burst of socket changes ends in fewer refreshes than signals. Using refresh_ as the
    // context object ends the connection when it is destroyed.
    connect(&socket_, &SocketService::changed, refresh_, [this] { refresh_->request(); });
    refreshTables();
}

void CustomAdjustmentDialog::buildHeader() {
    header_ = new QWidget(this);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    typeIcon_ = new QLabel(header_);
    typeIcon_->setObjectName(QStringLiteral("adjustment_type_icon"));
    typeIcon_->setFixedSize(32, 32);
    row->addWidget(typeIcon_, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(text(QStringLiteral("添加费用 / 折扣调整"), 18, P::grey900, header_, true));
    QLabel* subtitle = text(QStringLiteral("工作人员专属操作 • 计入订单并在小票末尾单独列出"), 12,
                            P::grey600, header_);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    auto* close = new QToolButton(header_);
    close->setObjectName(QStringLiteral("adjustment_close"));
    close->setIcon(ui::Icon::icon(ui::Icon::Close, QColor(P::grey700)));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &CustomAdjustmentDialog::closeDialog);
    row->addWidget(close, 0, Qt::AlignTop);
}

// Builds the widgets without their state: the table chips come from refreshTables(), while the
// labels and colours of the type buttons, preset chips and amount prefix come from refreshLook().
void CustomAdjustmentDialog::buildBody() {
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    body_ = new QWidget(scroll_);
    body_->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(10);

    column->addWidget(heading(QStringLiteral("目标桌位"), body_));
    tableChips_ = new QWidget(body_);
    tableFlow_ = new FlowLayout(tableChips_, 8);
    column->addWidget(tableChips_);
    hint_ = text(QStringLiteral("当前桌位正在就餐，确认后将直接追加至该桌活跃账单"), 12,
                 P::teal800, body_);
    hint_->setObjectName(QStringLiteral("adjustment_hint"));
    hint_->setWordWrap(true);
    column->addWidget(hint_);

    column->addSpacing(4);
    column->addWidget(heading(QStringLiteral("调整类型"), body_));
    auto* types = new QHBoxLayout;
    types->setSpacing(10);
    surcharge_ = new FilledButton(body_);
    surcharge_->setObjectName(QStringLiteral("adjustment_surcharge"));
    discount_ = new FilledButton(body_);
    discount_->setObjectName(QStringLiteral("adjustment_discount"));
    for (FilledButton* button : {surcharge_, discount_}) {
        button->setMinimumHeight(44);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        types->addWidget(button, 1);
    }
    connect(surcharge_, &FilledButton::clicked, this, [this] { setDiscount(false); });
    connect(discount_, &FilledButton::clicked, this, [this] { setDiscount(true); });
    column->addLayout(types);

    column->addSpacing(4);
    column->addWidget(heading(QStringLiteral("常用预设模版"), body_));
    auto* presetArea = new QWidget(body_);
    auto* presetFlow = new FlowLayout(presetArea, 8);
    const QList<Preset>& all = presets();
    // presetButtons_ follows the order of presets(), since refreshLook() pairs the two by index.
    for (int i = 0; i < all.size(); ++i) {
        auto* chip = new TextChip(presetArea);
        chip->setObjectName(QStringLiteral("adjustment_preset_%1").arg(i));
        chip->setCursor(Qt::PointingHandCursor);
        // The click handler keeps its own copy of the preset, independent of the loop variable.
        const Preset preset = all[i];
        connect(chip, &TextChip::clicked, this, [this, preset] { applyPreset(preset); });
        presetFlow->addWidget(chip);
        presetButtons_.append(chip);
    }
    column->addWidget(presetArea);

    column->addSpacing(4);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(12);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(4);
    nameColumn->addWidget(heading(QStringLiteral("项目名称"), body_));
    name_ = new QLineEdit(initialName(), body_);
    name_->setObjectName(QStringLiteral("adjustment_name"));
    name_->setPlaceholderText(QStringLiteral("如 延时30分钟 / 开瓶费"));
    name_->setFont(ui::appFont(15));
    nameColumn->addWidget(name_);
    fields->addLayout(nameColumn, 3);
    auto* amountColumn = new QVBoxLayout;
    amountColumn->setSpacing(4);
    amountColumn->addWidget(heading(QStringLiteral("金额"), body_));
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(4);
    amountPrefix_ = text(QString(), 16, P::teal, body_, true);
    amountPrefix_->setObjectName(QStringLiteral("adjustment_amount_prefix"));
    amountRow->addWidget(amountPrefix_);
    amount_ = new QLineEdit(initialAmountText(), body_);
    amount_->setObjectName(QStringLiteral("adjustment_amount"));
    // This hint only suggests a keyboard to input methods and does not restrict what can be typed,
    // so the text is still checked in submit().
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amount_->setFont(ui::appFont(15, true));
    amountRow->addWidget(amount_, 1);
    amountColumn->addLayout(amountRow);
    fields->addLayout(amountColumn, 2);
    column->addLayout(fields);
    column->addStretch(1);
    // Connected after the initial texts are set in the constructors, because refreshLook() would
    // otherwise run before confirm_ exists.
    for (QLineEdit* field : {name_, amount_})
        connect(field, &QLineEdit::textChanged, this, &CustomAdjustmentDialog::refreshLook);
    connect(amount_, &QLineEdit::returnPressed, this, &CustomAdjustmentDialog::submit);

    scroll_->setWidget(body_);
}

void CustomAdjustmentDialog::buildBottom() {
    bottom_ = new QWidget(this);
    auto* row = new QHBoxLayout(bottom_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    cancel_ = ui::StyleRoles::makeButton(QStringLiteral("取消"), ui::ButtonVariant::Outlined,
                                         ui::ButtonTone::Primary, bottom_);
    cancel_->setObjectName(QStringLiteral("adjustment_cancel"));
    cancel_->setMinimumHeight(48);
    connect(cancel_, &QPushButton::clicked, this, &CustomAdjustmentDialog::closeDialog);
    confirm_ = new FilledButton(bottom_);
    confirm_->setObjectName(QStringLiteral("adjustment_confirm"));
    confirm_->setMinimumHeight(48);
    confirm_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(confirm_, &FilledButton::clicked, this, &CustomAdjustmentDialog::submit);
    // The stretch factors 1 and 2 give the confirm button the larger share of the row.
    row->addWidget(cancel_, 1);
    row->addWidget(confirm_, 2);
}

QString CustomAdjustmentDialog::nameText() const {
    return name_->text();
}

QString CustomAdjustmentDialog::amountText() const {
    return amount_->text();
}

// Brings the tables up to date at once when a change is still waiting for its turn, and does
// nothing otherwise. If the queued refresh runs afterwards with the same choices, the chips are
// kept.
void CustomAdjustmentDialog::refreshNow() {
    if (refresh_->isPending())
        refreshTables();
}

void CustomAdjustmentDialog::refreshTables() {
    // The choices depend on the clock as well as on orders and links, so the list can differ
    // between two calls even when the socket data is the same.
    const QList<TableChoice> choices =
        adjustmentdialog::tableChoices(socket_.orders(), mastersOf(socket_), Clock::now());
    // Only an empty selection is filled in. A table already chosen stays chosen even when it is
    // missing from the new list, and with no choices at all the selection stays empty.
    if (!selectedTable_ && !choices.isEmpty())
        selectedTable_ = choices.first().tableId;
    // Chips are recreated only when the list differs or none exist yet, so unrelated socket
    // changes leave them in place. They are deleted immediately; selectTable() calls refreshLook()
    // and not this method, so a chip's click does not delete the chip that is sending it.
    if (choices != choices_ || tableButtons_.isEmpty()) {
        choices_ = choices;
        qDeleteAll(tableButtons_);
        tableButtons_.clear();
        for (const TableChoice& choice : choices_) {
            auto* chip = new TextChip(tableChips_);
            chip->setObjectName(QStringLiteral("adjustment_table_") + choice.tableId);
            chip->setProperty("tableId", choice.tableId);
            // The plain arrow shows that a table fixed by the options cannot be changed.
            chip->setCursor(options_.tableId ? Qt::ArrowCursor : Qt::PointingHandCursor);
            const QString id = choice.tableId;
            connect(chip, &TextChip::clicked, this, [this, id] { selectTable(id); });
            tableFlow_->addWidget(chip);
            tableButtons_.append(chip);
        }
        tableChips_->updateGeometry();
    }
    refreshLook();
}

// Derives the whole appearance from the current state and may run any number of times. It reads
// the name and amount fields but must not set them: their textChanged signal leads back here.
void CustomAdjustmentDialog::refreshLook() {
    const QColor ink = typeColor(isDiscount_);
    // The device pixel ratio is passed so the icon is rendered sharply on high-density screens.
    typeIcon_->setPixmap(ui::Icon::icon(isDiscount_ ? ui::Icon::Discount : ui::Icon::MoreTime, ink)
                             .pixmap(QSize(32, 32), devicePixelRatioF()));

    // Chip i belongs to choices_[i], as refreshTables() creates them in that order; the double
    // bound guards against lists of different length.
    for (int i = 0; i < tableButtons_.size() && i < choices_.size(); ++i) {
        const TableChoice& choice = choices_[i];
        const bool selected = selectedTable_ && *selectedTable_ == choice.tableId;
        TextChip::Style style;
        style.height = 36;
        style.radius = 18;
        style.pixelSize = 14;
        style.bold = selected;
        if (selected) {
            // A selected table is teal when dining and blue when not. Unselected ones are grey
            // either way, so there the dot alone tells a dining table apart.
            style.background = QColor(choice.dining ? P::teal : P::blue);
            style.foreground = QColor(P::white);
        } else {
            style.background = QColor(P::grey100);
            style.foreground = QColor(P::grey800);
        }
        if (choice.dining)
            style.dot = QColor(selected ? P::green200 : P::green);
        tableButtons_[i]->set(formatTableName(choice.tableId), style);
    }

    const DateTime now = Clock::now();
    // Asked separately from the chip's dining flag because the answer also takes the order id from
    // the options into account. Without a selected table the hint is hidden.
    const bool dining =
        selectedTable_ && joinsBill(socket_.orders(), mastersOf(socket_), *selectedTable_,
                                    options_.orderId, now);
    hint_->setVisible(dining);

    const QColor surchargeInk = typeColor(false);
    const QColor discountInk = typeColor(true);
    // The active type is filled with its own colour and white text, the other one is grey with
    // coloured text; both calls read the same isDiscount_, so exactly one looks active.
    surcharge_->set(QStringLiteral("附加费用 (+)"), ui::Icon::AddCircle,
                    isDiscount_ ? QColor(P::grey100) : surchargeInk,
                    isDiscount_ ? surchargeInk : QColor(P::white), 14, true);
    discount_->set(QStringLiteral("优惠减免 (-)"), ui::Icon::RemoveCircle,
                   isDiscount_ ? discountInk : QColor(P::grey100),
                   isDiscount_ ? QColor(P::white) : discountInk, 14, true);

    const QList<Preset>& all = presets();
    for (int i = 0; i < presetButtons_.size() && i < all.size(); ++i) {
        const Preset& preset = all[i];
        // The mark is worked out from the fields and the type each time, not remembered from the
        // click. Typing the values of a preset by hand can mark it, and editing them can clear the
        // mark.
        const bool marked = presetMatches(preset, name_->text(), amount_->text(), isDiscount_);
        const QColor presetInk = typeColor(preset.isDiscount);
        TextChip::Style style;
        style.height = 34;
        style.radius = 17;
        style.pixelSize = 13;
        style.bold = marked;
        style.background = marked ? ui::translucent(presetInk.rgba(), 40) : QColor(P::grey100);
        style.foreground = marked ? presetInk.darker(130) : QColor(P::grey800);
        style.icon = marked ? std::optional(ui::Icon::Check) : std::nullopt;
        presetButtons_[i]->set(presetChipLabel(preset), style);
    }

    amountPrefix_->setText(isDiscount_ ? QStringLiteral("-¥ ") : QStringLiteral("+¥ "));
    recolor(amountPrefix_, ink);
    // While an entry is under way the confirm button is left in its busy look. endSubmit() clears
    // submitting_ before it refreshes, so the label catches up then.
    if (!submitting_)
        confirm_->set(confirmText(selectedTable_), ui::Icon::Check, ink, QColor(P::white), 15,
                      true);
}

void CustomAdjustmentDialog::selectTable(const QString& tableId) {
    if (options_.tableId || submitting_)
        return;
    selectedTable_ = tableId;
    refreshLook();
}

void CustomAdjustmentDialog::setDiscount(bool discount) {
    if (submitting_)
        return;
    // Set before the name, because setText() can trigger refreshLook() at once and that has to see
    // the new type.
    isDiscount_ = discount;
    const QString name = nameAfterTypeSwitch(name_->text(), discount);
    if (name != name_->text())
        name_->setText(name);
    // Needed when the name stayed the same, since no textChanged signal is sent in that case.
    refreshLook();
}

void CustomAdjustmentDialog::applyPreset(const Preset& preset) {
    if (submitting_)
        return;
    // The type goes first because each setText() may already redraw the dialog. The closing
    // refresh covers a preset whose texts were in the fields before and only the type changed.
    isDiscount_ = preset.isDiscount;
    name_->setText(preset.label);
    amount_->setText(presetAmountText(preset));
    refreshLook();
}

void CustomAdjustmentDialog::submit() {
    if (submitting_)
        return;
    // The result holds either a submission or the message to show. An invalid entry returns before
    // anything is locked, so the user can correct it straight away.
    const Checked checked =
        checkSubmission(name_->text(), amount_->text(), isDiscount_, selectedTable_);
    if (!checked.submission) {
        ui::SnackBarHost::of(this)->show(checked.message, ui::SnackKind::Error);
        return;
    }
    const Submission submission = *checked.submission;
    // Locked before the entry is handed over, because onSubmit may call done immediately. Locking
    // afterwards would undo the unlocking in endSubmit() and leave the dialog stuck.
    submitting_ = true;
    cancel_->setEnabled(false);
    confirm_->setEnabled(false);
    confirm_->setBusy(true);

    // Whichever way the entry goes, it ends once; a dialog gone by then
    // hears nothing.
    QPointer<CustomAdjustmentDialog> self(this);
    // Copies of done share this flag, so it lives on the heap. The first call swaps false for true
    // and goes on; any later call through any copy finds true and returns.
    auto ended = std::make_shared<bool>(false);
    SubmitDone done = [self, ended](const std::optional<QString>& failure) {
        if (std::exchange(*ended, true) || !self)
            return;
        self->endSubmit(failure);
    };
    // A caller's handler replaces the socket route entirely. It receives table, name and amount,
    // but not the order id, and has to call done to release the dialog.
    if (options_.onSubmit) {
        options_.onSubmit(submission.tableId, submission.name, submission.amount, done);
        return;
    }
    socket_.addCustomAdjustment(
        CustomAdjustment{submission.name, submission.tableId, submission.amount, options_.orderId},
        this, [done](const std::optional<AdjustmentRefusal>& refusal) {
            // No refusal becomes an empty failure, which endSubmit() takes as success.
            done(refusal ? std::optional(refusalText(*refusal)) : std::nullopt);
        });
}

void CustomAdjustmentDialog::endSubmit(const std::optional<QString>& failure) {
    ui::Dialog* dialog = ui::Dialog::of(this);
    // The cross in the header stays usable during a submission, so the dialog may have been closed
    // before the answer arrives; there is then nothing to close or unlock.
    if (!dialog || !dialog->isOpen())
        return;
    if (!failure) {
        // Success closes with true, whereas closeDialog() passes no result, so the two endings can
        // be told apart.
        dialog->close(true);
        return;
    }
    // Must be cleared before refreshLook(), which skips the confirm button while a submission is
    // running. The typed texts are kept for another attempt.
    submitting_ = false;
    confirm_->setBusy(false);
    cancel_->setEnabled(true);
    confirm_->setEnabled(true);
    refreshLook();
    ui::SnackBarHost::of(this)->show(failureText(*failure), ui::SnackKind::Error);
}

void CustomAdjustmentDialog::closeDialog() {
    if (ui::Dialog* dialog = ui::Dialog::of(this))
        dialog->close();
}

int CustomAdjustmentDialog::heightForWidth(int width) const {
    // The body is measured itself rather than through the scroll area, whose hint does not give
    // the full content height. The header can answer heightForWidth() because its subtitle wraps;
    // a QWidget whose layout has no such item returns -1. The two gaps between the three parts add
    // 24.
    return header_->heightForWidth(width) + bottom_->sizeHint().height() +
           ui::ModalOverlay::preferredHeight(body_, width) + 2 * kSpacing;
}

QSize CustomAdjustmentDialog::sizeHint() const {
    // The dialog's maximum width less its padding on both sides: 520 - 48 = 472.
    const int width = kMaxWidth - 2 * kSurfacePadding;
    return {width, heightForWidth(width)};
}

} // namespace talvorin
