#pragma once

#include "screens/customer/menu_item_card_model.h"

#include <QFrame>
#include <QPointer>

namespace talvorin {

class AppNetworkImage;
class ElidedText;
class FilledButton;
class MenuCardPicture;
class MenuCardPriceLine;
class MenuCardTagRow;

/// One dish of a category page: the picture with its badges and veils on
/// the left, the id, name, price and add button on the right, and in
/// menu-editing mode the edit and sold-out buttons. The card shows a
/// MenuCardModel; apply() with an equal model does nothing, so a page can
/// hand every card its model on each refresh.
///
/// Children carry objectNames with the dish id: "add_to_cart_button_<id>",
/// "menu_item_edit_button_<id>", "menu_item_sold_out_button_<id>" (its text
/// says whether it sells out or resumes). The card itself is
/// "menu_item_card_<id>".
class MenuItemCard : public QFrame {
    Q_OBJECT
public:
    explicit MenuItemCard(const QString& dishId, QWidget* parent = nullptr);

    void apply(const MenuCardModel& model);
    const MenuCardModel& model() const { return model_; }
    /// The picture width and the card height of the grid. In editing mode
    /// the picture gives up width (down to 120) until both button labels fit.
    void setMetrics(int pictureWidth, int height);
    /// The picture's width as laid out.
    int pictureWidth() const;
    /// The picture width the grid last asked for (setMetrics).
    int gridPictureWidth() const { return gridPictureWidth_; }

    /// How often the card changed what it shows (tests count refreshes).
    int applyCount() const { return applyCount_; }

Q_SIGNALS:
    /// A tap on the card (not sold out, not in editing mode).
    void tapped();
    /// The add button (not sold out; also in editing mode).
    void addClicked();
    void editClicked();
    /// The right editing button: resume for a sold-out dish, else sell out.
    void soldOutActionClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPicture();

    MenuCardModel model_;
    MenuCardPicture* picture_ = nullptr;
    MenuCardTagRow* tags_ = nullptr;
    ElidedText* name_ = nullptr;
    MenuCardPriceLine* price_ = nullptr;
    FilledButton* add_ = nullptr;
    QWidget* editRow_ = nullptr;
    FilledButton* edit_ = nullptr;
    FilledButton* soldOutAction_ = nullptr;
    bool pressed_ = false;
    int applyCount_ = 0;
    int gridPictureWidth_ = 180;
};

} // namespace talvorin
