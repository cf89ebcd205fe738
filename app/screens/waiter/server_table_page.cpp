/*
 * Builds the page once, then switches it between two states as the table id changes: header, quick
 * entry and scrolling panel for a table, or a lone hint for an empty id. setTable() stores the id
 * and sets visibility before refresh() rewrites the texts, which depend on that id and on the
 * station's current language. Entries typed in the quick field go to the station together with the
 * stored id; the page keeps no order data of its own.
 */
#include "screens/waiter/server_table_page.h"

#include "app_scope.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "screens/waiter/server_details_panel.h"
#include "screens/waiter/server_rules.h"
#include "screens/waiter/server_screen.h"
#include "screens/waiter/server_widgets.h"
#include "services/locale_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::waiter {

namespace P = ui::Palette;

ServerTablePage::ServerTablePage(ServerScreen& station, QWidget* parent)
    : QWidget(parent)
    , station_(station) {
    setObjectName(QStringLiteral("server_table_page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(8, 8, 12, 4);
    headerRow->setSpacing(8);
    back_ = new QToolButton(header_);
    back_->setObjectName(QStringLiteral("server_back_to_tables"));
    back_->setIcon(ui::Icon::icon(ui::Icon::ArrowBack, QColor(P::grey800)));
    back_->setIconSize({24, 24});
    badge_ = makeLabel(header_, 14, true, QColor(P::blue800));
    badge_->setObjectName(QStringLiteral("server_page_badge"));
    title_ = makeLabel(header_, 18, true, QColor(P::grey900));
    title_->setObjectName(QStringLiteral("server_page_title"));
    headerRow->addWidget(back_);
    headerRow->addWidget(badge_);
    headerRow->addWidget(title_, 1);
    column->addWidget(header_);

    quickBar_ = new QWidget(this);
    auto* quickRow = new QHBoxLayout(quickBar_);
    quickRow->setContentsMargins(12, 4, 12, 4);
    quickRow->setSpacing(8);
    quickAdd_ = new QLineEdit(quickBar_);
    quickAdd_->setObjectName(QStringLiteral("server_quick_add_field"));
    quickAdd_->addAction(ui::Icon::icon(ui::Icon::Search, QColor(P::grey600)),
                         QLineEdit::LeadingPosition);
    quickAdd_->setClearButtonEnabled(true);
    addButton_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Filled,
                                            ui::ButtonTone::Primary, quickBar_);
    addButton_->setObjectName(QStringLiteral("server_quick_add_button"));
    quickRow->addWidget(quickAdd_, 1);
    quickRow->addWidget(addButton_);
    column->addWidget(quickBar_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("server_panel_scroll"));
    // The panel takes the viewport's width, so with the horizontal bar off its content has to fit
    // by wrapping or eliding.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_ = new ServerDetailsPanel(station_, scroll_);
    scroll_->setWidget(panel_);
    column->addWidget(scroll_, 1);

    hint_ = makeLabel(this, 16, false, QColor(P::grey));
    hint_->setObjectName(QStringLiteral("server_select_table_hint"));
    hint_->setAlignment(Qt::AlignCenter);
    // Shares the stretch factor with the scroll area; setTable() shows exactly one of the two, and
    // that one fills the page.
    column->addWidget(hint_, 1);

    connect(back_, &QToolButton::clicked, this, [this] { station_.openTable(QString()); });
    connect(quickAdd_, &QLineEdit::returnPressed, this, &ServerTablePage::submitQuickAdd);
    connect(addButton_, &QPushButton::clicked, this, &ServerTablePage::submitQuickAdd);
    // Starts in the empty state, so the hint has its text and the table widgets are hidden before
    // the first real id arrives.
    setTable(QString());
}

void ServerTablePage::submitQuickAdd() {
    const QString typed = quickAdd_->text().trimmed();
    // Blank input leaves the field as it is; " 20 " is sent as "20".
    if (typed.isEmpty() || tableId_.isEmpty())
        return;
    quickAdd_->clear();
    station_.addQuickItemByCode(typed, tableId_);
}

void ServerTablePage::setTable(const QString& tableId) {
    // Compared before the id is overwritten: setting the same table again keeps the scroll
    // position, while another table starts at the top.
    const bool changed = tableId != tableId_;
    tableId_ = tableId;
    const bool open = !tableId.isEmpty();
    header_->setVisible(open);
    quickBar_->setVisible(open);
    scroll_->setVisible(open);
    hint_->setVisible(!open);
    // The panel must know the new table before refresh() below reaches it. With an empty id it is
    // only hidden and keeps its former table.
    if (open)
        panel_->setTable(tableId);
    if (changed)
        scroll_->ensureVisible(0, 0);
    refresh();
}

void ServerTablePage::setBackVisible(bool visible) {
    back_->setVisible(visible);
}

void ServerTablePage::refresh() {
    const AppLocale locale = station_.scope().locale().locale();
    hint_->setText(station_.t(Text::selectTable));
    back_->setToolTip(station_.t(Text::backToTables));
    addButton_->setText(station_.t(Text::add));
    quickAdd_->setPlaceholderText(station_.t(Text::inputDishCode));
    // The texts above need no table and follow a language change even while the hint shows;
    // everything below needs an id.
    if (tableId_.isEmpty())
        return;
    setTextIfChanged(badge_, tableBadgeLabel(tableId_));
    setTextIfChanged(title_, tableDisplayName(tableId_, locale));
    panel_->refresh();
}

} // namespace talvorin::waiter
