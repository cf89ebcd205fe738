#pragma once

#include "screens/kitchen/kitchen_card_painter.h"
#include "screens/kitchen/kitchen_cards.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace talvorin {

class AppScope;
class CoalescedCall;
class KitchenBatchBar;
class KitchenCardModel;
class KitchenCardView;
class KitchenTopBar;
class SocketService;
namespace ui {
class AppBar;
}

/// The station screen of the kitchen and of the bar. It turns the live
/// orders of the connection service into cards (kitchen_cards.h), one per
/// party, dish, line status and options, in time order, under a top bar of
/// counters and the dish batch bar; the cooks move portions on from the
/// cards' buttons through the service's item status commands.
///
/// Configuration: `embedded` (the all-in-one workbench hosts the screen: no
/// page frame, app bar or service-call banner of its own) and `role` ("kitchen", "drink", or
/// absent for the connection's role; see kitchen::stationRole).
///
/// Refreshing: once per event-loop turn after any number of change
/// notifications of the connection service or the locale, after its own
/// changes, and every 10 seconds (elapsed minutes, finished lines leaving).
/// A refresh brings the card list up to date (making again only the cards of
/// the orders that changed) and hands it to the card model, which changes
/// only the rows that differ, so the scroll position stays.
///
/// Each card carries a print button (the ticket preview of its order) and,
/// for a dish with a preparation text in the UI language, a recipe button.
/// The app bar's printer button shows whether automatic kitchen printing is
/// on and opens the printer dialog.
///
/// While the screen exists it keeps the display awake (ScreenWakeLock).
class KitchenScreen : public QWidget {
    Q_OBJECT
public:
    explicit KitchenScreen(AppScope& scope, bool embedded = false,
                           std::optional<QString> role = std::nullopt, QWidget* parent = nullptr);
    ~KitchenScreen() override;

    static constexpr int kRefreshIntervalMs = 10000;

    bool embedded() const { return embedded_; }
    const std::optional<QString>& role() const { return role_; }
    /// The role the lines are filtered by, resolved afresh on each refresh.
    QString stationRole() const;

    /// Runs a waiting refresh now.
    void refreshNow();
    int refreshCount() const { return refreshCount_; }

    /// Every card of the last refresh, before the dish filter.
    const std::vector<KitchenDishGroup>& cards() const { return cards_.cards(); }
    /// What the last refresh did to bring the cards up to date.
    const kitchen::LiveCards::Work& lastCardWork() const { return cards_.lastWork(); }
    const QSet<QString>& busyKeys() const { return busyKeys_; }
    const std::optional<QString>& selectedDishId() const { return selectedDishId_; }

    /// Runs a card's button: the status commands, one per order, one after
    /// the other; a card whose command is in flight takes no second one.
    void runAction(const QString& cardKey, kitchen::CardAction action);
    /// Chooses a dish in the batch bar; the same dish again, or nothing,
    /// shows every card.
    void toggleDish(const QString& menuItemId);
    /// Runs a card's tool: the recipe of its dish (the live menu's entry,
    /// else the card's copy), or the ticket preview of the card's first
    /// order as the store holds it now (nothing when it is gone).
    void runTool(const QString& cardKey, CardTool tool);

    /// The ticket preview of `order` for this station's role
    /// (kitchen::showTicketPreview); with no printer anywhere, Print opens
    /// the printer dialog.
    void showPrintPreview(const Order& order, const std::optional<QString>& operatorName);
    /// The recipe dialog of `item` (kitchen::showRecipeDialog).
    void showPracticeDialog(const MenuItem& item);
    /// The kitchen printer dialog (PrinterDialogKind::Kitchen).
    void showPrinterDialog();

    ui::AppBar* appBar() const { return appBar_; }
    KitchenTopBar* topBar() const { return topBar_; }
    KitchenBatchBar* batchBar() const { return batchBar_; }
    KitchenCardView* cardView() const { return view_; }
    KitchenCardModel* cardModel() const { return model_; }
    QWidget* emptyView() const { return empty_; }
    QTimer* refreshTimer() const { return refreshTimer_; }

Q_SIGNALS:
    /// After every refresh.
    void refreshed();

private:
    SocketService& socket() const;
    void buildAppBar();
    void requestRefresh();
    void refresh();
    void refreshAppBar();
    /// Tells, in an orange snack bar, that this terminal cannot play sound.
    void sayNoSound();
    void showEmpty(const QString& role);

    AppScope& scope_;
    const bool embedded_;
    const std::optional<QString> role_;
    CoalescedCall* refresh_ = nullptr;
    QTimer* refreshTimer_ = nullptr;

    ui::AppBar* appBar_ = nullptr;
    QToolButton* testSound_ = nullptr;
    QToolButton* soundSwitch_ = nullptr;
    QToolButton* printer_ = nullptr;
    QToolButton* language_ = nullptr;
    // What the sound switch and the printer button show (none: not set yet).
    std::optional<bool> shownSoundOn_;
    std::optional<bool> shownAutoPrint_;
    QStackedWidget* body_ = nullptr;
    QWidget* empty_ = nullptr;
    QLabel* emptyIcon_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QWidget* content_ = nullptr;
    KitchenTopBar* topBar_ = nullptr;
    KitchenBatchBar* batchBar_ = nullptr;
    KitchenCardView* view_ = nullptr;
    KitchenCardModel* model_ = nullptr;

    // Kept from one refresh to the next: a refresh makes again only the
    // cards of the orders that changed.
    kitchen::LiveCards cards_;
    QSet<QString> busyKeys_;
    std::optional<QString> selectedDishId_;
    QString emptyRole_;
    // What every card was last painted with.
    std::optional<DateTime> paintedAt_;
    QSet<QString> paintedBusy_;
    AppLocale paintedLocale_;
    int refreshCount_ = 0;
};

} // namespace talvorin
