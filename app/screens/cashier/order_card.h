#pragma once

#include "models/order.h"
#include "screens/cashier/cashier_card_rules.h"
#include "screens/cashier/cashier_controls.h"

#include <QPointer>

class QVBoxLayout;

namespace talvorin {

class AppLocalizations;

namespace cashier {

class OrderActionBar;

/// What a tap on a card asks for; the board passes it on with the order id.
enum class CardAction {
    toggleExpanded, ///< a list card's header, a folded grid card, "收起"
    editInfo,
    deleteOrder,
    addItem,
    adjustment,  ///< the surcharge and discount dialog for the order's table
    deleteLine,  ///< with the line id
    quickPrintJapanese,
    printReceipt,
    printKitchen,
    status, ///< pay, or complete and archive
};

/// One order on the live or future board, as a list card (narrow boards)
/// or a grid tile (wide boards, fixed height, folded or spread over two
/// panes). It shows an OrderCardContent and keeps the order it was built
/// from, so that its actions act on what the cashier sees.
///
/// show() rebuilds the card's widgets only when the content, the form or
/// the expansion differ from what it shows; otherwise nothing happens
/// (buttons, hover and scroll positions inside the card stay).
///
/// Element names: the card "cashier_order_card_<id>"; inside it
/// "cashier_card_header_<id>", "cashier_edit_<id>", "cashier_delete_<id>",
/// "cashier_collapse_<id>", "cashier_add_item_<id>", "cashier_adjust_<id>",
/// "cashier_line_<line id>", "cashier_delete_line_<line id>", and the action
/// bar's names (OrderActionBar).
class OrderCard : public TintedCard {
    Q_OBJECT
public:
    enum class Form { list, grid };

    explicit OrderCard(QWidget* parent = nullptr);

    /// Shows `content` of `order`; returns whether the card was rebuilt.
    bool show(const Order& order, const OrderCardContent& content, Form form, bool expanded,
              const AppLocalizations& l10n);

    /// Shows the same content in another form or expansion; returns whether
    /// the card was rebuilt.
    bool reshape(const Order& order, Form form, bool expanded, const AppLocalizations& l10n);

    const Order& order() const { return order_; }
    const OrderCardContent& content() const { return content_; }
    Form form() const { return form_; }
    bool isExpanded() const { return expanded_; }
    OrderActionBar* actionBar() const { return actionBar_; }
    /// How many times the card built its widgets.
    int builds() const { return builds_; }

Q_SIGNALS:
    void actionTriggered(cashier::CardAction action, const QString& orderId,
                         const QString& lineId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build(const AppLocalizations& l10n);
    void buildList(QVBoxLayout* column, const AppLocalizations& l10n);
    void buildGrid(QVBoxLayout* column, const AppLocalizations& l10n);
    void buildGridExpanded(QWidget* body, const AppLocalizations& l10n);
    QWidget* header(QWidget* parent, bool elide, bool withBadge, bool withCollapse);
    QWidget* metadataBlock(QWidget* parent);
    QWidget* lineRow(const LineRow& row, QWidget* parent, const AppLocalizations& l10n);
    QWidget* editButtons(QWidget* parent, const AppLocalizations& l10n);
    OrderActionBar* makeActionBar(QWidget* parent, bool compact, const AppLocalizations& l10n);
    void trigger(CardAction action, const QString& lineId = {});

    Order order_;
    OrderCardContent content_;
    Form form_ = Form::list;
    bool expanded_ = false;
    bool built_ = false;
    int builds_ = 0;
    QPointer<QWidget> body_;
    OrderActionBar* actionBar_ = nullptr;
    bool pressed_ = false;
};

/// The colour of a card's tone.
QColor cardToneColor(CardTone tone);

} // namespace cashier
} // namespace talvorin
