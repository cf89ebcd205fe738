#pragma once

#include "models/menu_item.h"
#include "models/text_map.h"
#include "platform/app_locale.h"
#include "screens/kitchen/quick_append_rules.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QScrollArea;

namespace talvorin {

class AppLocalizations;
class SocketService;
class TextChip;

namespace ui {
class BottomSheet;
class SnackBarHost;
} // namespace ui

/// One table of the append sheet: its name with the link badge, the status
/// tag, the order's guests, lines, total and dining time, and the buttons
/// "下单" ("table_order_button_<id>") and "交付" ("table_deliver_button_<id>").
/// A tap elsewhere on the tile counts as "下单". While its action runs the
/// tile is busy: both buttons are disabled and taps do nothing.
class QuickAppendTargetTile : public QWidget {
    Q_OBJECT
public:
    explicit QuickAppendTargetTile(const QString& tableId, QWidget* parent = nullptr);

    void set(const quickappend::TableTarget& target, const QString& secondLine);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    const quickappend::TableTarget& target() const { return target_; }
    QAbstractButton* orderButton() const { return order_; }
    QAbstractButton* deliverButton() const { return deliver_; }
    QString secondLine() const { return secondLine_; }

Q_SIGNALS:
    void orderClicked();
    void deliverClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    quickappend::TableTarget target_;
    QString secondLine_;
    bool busy_ = false;
    QAbstractButton* order_ = nullptr;
    QAbstractButton* deliver_ = nullptr;
};

/// The append sheet of one dish: the dish with its price and the portion
/// stepper ("quantity_remove_button", "quantity_text",
/// "quantity_add_button"), its options as chips ("option_chip_<option
/// id>_<choice id>", the first choice of each chosen at opening), the live
/// orders' count and the table tiles, sorted by who waits for the dish.
///
/// The two actions:
/// - "下单" sends the portions to the table's live order, or places a new
///   order for it, closes the sheet and says so.
/// - "交付" serves them: the first waiting lines of the dish on the table's
///   order are marked ready (one command, waited for), the other portions are
///   appended as served lines (or placed as a new served order). When the
///   store refuses the status command, or the terminal is offline, nothing is
///   appended, the kitchen display's warning shows and the sheet stays open;
///   no success text is shown.
/// A second tap while an action runs does nothing.
///
/// The sheet reads the connection service when it is made and on
/// refreshTargets(), which the screen calls when the store changes. Orders it
/// sends are reported through `onSent` (the ticket and the table's label).
/// Callbacks of a status command run with `context` (the screen) alive,
/// also when the sheet was dismissed meanwhile.
class QuickAppendSheet : public QWidget {
    Q_OBJECT
public:
    using SentCallback = std::function<void(const QString& ticket, const QString& label)>;

    QuickAppendSheet(SocketService& socket, MenuItem dish, const AppLocale& locale,
                     const AppLocalizations& l10n, QObject* context, SentCallback onSent,
                     QWidget* parent = nullptr);

    /// Opens the sheet for `dish` over the window of `anyWidgetInWindow`.
    static ui::BottomSheet* open(QWidget* anyWidgetInWindow, SocketService& socket,
                                 const MenuItem& dish, const AppLocale& locale,
                                 const AppLocalizations& l10n, QObject* context,
                                 SentCallback onSent);

    int portions() const { return portions_; }
    void setPortions(int portions);
    const TextMap& chosenOptions() const { return options_; }
    void choose(const QString& optionId, const QString& choiceId);
    const std::vector<quickappend::TableTarget>& targets() const { return targets_; }
    QuickAppendTargetTile* tile(const QString& tableId) const { return tiles_.value(tableId); }
    /// Reads the store's orders and links again and lays the tiles out anew.
    void refreshTargets();

    void orderAt(const QString& tableId);
    void deliverAt(const QString& tableId);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDishRow();
    QWidget* buildOptions();
    void refreshDishRow();
    void layoutTiles();
    const quickappend::TableTarget* targetOf(const QString& tableId) const;
    void closeSheet();
    /// The sheet's portions for the target: appended to its live order, else
    /// placed as a new order; the ticket goes to onSent.
    void send(const quickappend::TableTarget& target, bool served);
    QString dishName() const;

    SocketService& socket_;
    const MenuItem dish_;
    const AppLocale locale_;
    const AppLocalizations& l10n_;
    QPointer<QObject> context_;
    SentCallback onSent_;

    int portions_ = 1;
    TextMap options_;
    std::vector<quickappend::TableTarget> targets_;
    /// Tables whose action runs.
    QSet<QString> busy_;
    /// An action closed the sheet: nothing more is sent from it.
    bool finished_ = false;

    QLabel* price_ = nullptr;
    QLabel* unitPrice_ = nullptr;
    QLabel* count_ = nullptr;
    QAbstractButton* minus_ = nullptr;
    QAbstractButton* plus_ = nullptr;
    QHash<QString, TextChip*> optionChips_; // "<option>\n<choice>"
    TextChip* diningChip_ = nullptr;
    QScrollArea* tileArea_ = nullptr;
    QWidget* tileContent_ = nullptr;
    QHash<QString, QuickAppendTargetTile*> tiles_;
};

} // namespace talvorin
