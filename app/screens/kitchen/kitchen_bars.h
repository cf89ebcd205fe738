#pragma once

#include "platform/app_locale.h"
#include "screens/kitchen/kitchen_cards.h"

#include <QAbstractButton>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QLabel;

namespace talvorin {

class AppLocalizations;

/// The strip above the cards: the station's icon and name and three
/// counters (waiting, preparing, recently finished portions).
class KitchenTopBar : public QWidget {
    Q_OBJECT
public:
    explicit KitchenTopBar(QWidget* parent = nullptr);
    void set(const QString& stationRole, const kitchen::Counters& counters,
             const AppLocalizations& l10n);
    const kitchen::Counters& counters() const { return counters_; }
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* waiting_ = nullptr;
    QLabel* preparing_ = nullptr;
    QLabel* finished_ = nullptr;
    QString role_;
    kitchen::Counters counters_;
};

/// One chip of the dish batch bar: the "All" chip or a dish.
class KitchenBatchChip : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString name;       // the dish's display name, or "All"
        QString badge;      // "×3", or the total on the All chip
        QString tables;     // "(2桌)" when the dish is wanted at several tables
        bool flame = false; // several tables
        bool selected = false;
        bool allChip = false;
        bool title = false; // the bar's title chip (not tappable)
        bool operator==(const Look&) const = default;
    };
    explicit KitchenBatchChip(QWidget* parent = nullptr);
    void setLook(const Look& look);
    const Look& look() const { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

    /// How long a change of look takes.
    static constexpr int kTransitionMs = 150;

private:
    struct Colors {
        QColor fill, border, text, flame;
        qreal borderWidth;
        qreal glow; // 0 none, 1 full
    };
    static Colors colorsFor(const Look& look);

    Look look_;
    Look from_; // the look a running transition starts from
    QVariantAnimation transition_;
    mutable QSize sizeHint_; // computed once per look
};

/// The dish batch bar: a title chip, the All chip with the total, and one
/// chip per dish still to make, flowing onto further lines. Chips are kept
/// and updated in place from one refresh to the next.
class KitchenBatchBar : public QWidget {
    Q_OBJECT
public:
    explicit KitchenBatchBar(QWidget* parent = nullptr);
    void set(const QList<kitchen::DishBatchSummary>& summaries, int total,
             const std::optional<QString>& selectedDishId, const AppLocale& locale,
             const AppLocalizations& l10n);
    KitchenBatchChip* allChip() const { return all_; }
    /// The dish chips in order, named "kitchen_batch_chip_<id>".
    QList<KitchenBatchChip*> dishChips() const { return chips_; }
    QString titleText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void allClicked();
    void dishClicked(const QString& menuItemId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int layoutChips(int width, bool apply) const;
    KitchenBatchChip* title_ = nullptr;
    KitchenBatchChip* all_ = nullptr;
    QList<KitchenBatchChip*> chips_;
    QStringList chipIds_;
};

} // namespace talvorin
