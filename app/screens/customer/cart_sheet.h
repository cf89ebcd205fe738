#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace talvorin {

class CartSheetRow;
class FilledButton;

/// The content of the cart sheet: one row per cart group (picture, name,
/// options, prices, takeaway control, stepper and bin), the total, the
/// order note and the confirm button; an empty cart shows a large cart icon,
/// the empty text and a button that only closes the sheet.
///
/// The sheet holds no cart: the customer screen gives it a Model after every
/// change and carries out the row actions it signals (by the row's grouping
/// key), then gives it the new Model. Rows of the same key are kept, so
/// their pictures are not loaded again.
///
/// Element names: "cart_sheet_title", "cart_sheet_rows", "cart_row_<key>"
/// with "cart_row_name", "cart_row_options", "cart_row_strike",
/// "cart_row_price", "cart_row_unit", "cart_row_takeaway", "cart_row_minus",
/// "cart_row_count", "cart_row_plus", "cart_row_delete"; "cart_sheet_total",
/// "cart_sheet_note", "cart_sheet_confirm"; "cart_sheet_empty",
/// "cart_sheet_close".
class CartSheet : public QWidget {
    Q_OBJECT
public:
    /// The takeaway control of a row.
    enum class Takeaway {
        TakeawayTag,  ///< every portion is taken away: a blue tag
        DineInOnlyTag, ///< a takeaway order, dish dine-in only: a red tag
        ChipOff,      ///< a chip, not ticked
        ChipOn,       ///< a chip, ticked
        ChipDisabled, ///< the dish is dine-in only: a red chip that does nothing
    };

    struct Row {
        QString key;
        QString name;
        QString options;
        QString imageUrl;
        QString fallbackUrl;
        int count = 0;
        /// The struck-through list price (empty: none), the charged price of
        /// the row, and from two portions on the price of one.
        QString strikePrice;
        QString price;
        QString unitPrice;
        bool buffetFree = false;
        bool discounted = false;
        Takeaway takeaway = Takeaway::ChipOff;
        bool operator==(const Row&) const = default;
    };

    struct Model {
        QString title;
        QList<Row> rows;
        QString total;
        QString noteLabel;
        QString noteHint;
        QString confirm;
        QString cartEmpty;
        QString close;
        QString deleteTooltip;
        QString takeawayText;
        QString dineInOnlyText;
    };

    explicit CartSheet(QWidget* parent = nullptr);
    ~CartSheet() override;

    void setModel(const Model& model);
    const Model& model() const { return model_; }

    QString note() const;
    void setNote(const QString& note);

    /// The list is at most this high; taller lists scroll.
    void setListMaximumHeight(int height);

Q_SIGNALS:
    void removeOneClicked(const QString& key);
    void addOneClicked(const QString& key);
    void removeRowClicked(const QString& key);
    void takeawayClicked(const QString& key);
    void noteEdited(const QString& note);
    void confirmClicked();
    void closeClicked();

private:
    void layoutRows();

    Model model_;
    int listMaximum_ = 320;
    QStackedWidget* pages_ = nullptr;
    QLabel* title_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    QHash<QString, CartSheetRow*> rows_;
    QLabel* total_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    FilledButton* confirm_ = nullptr;
    QLabel* emptyText_ = nullptr;
    FilledButton* close_ = nullptr;
};

} // namespace talvorin
