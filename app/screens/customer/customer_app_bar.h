#pragma once

#include "platform/app_locale.h"
#include "platform/ui/app_bar.h"
#include "screens/customer/customer_screen_texts.h"

class QToolButton;

namespace talvorin {

class CountBadge;
class LanguageMenu;
class LongPressArea;
class TextChip;

/// The customer screen's app bar: a 160-pixel leading area with the drawer
/// button and the open-now chip, the centred title (a text or the table
/// chip) that takes a long press anywhere in its area, and the actions:
/// call staff (bound kiosks), the order history with its badge, the staff
/// tools (staff roles) and the language menu.
///
/// Element names: "drawer_menu_button", "openNowChip", "app_bar_title" (the
/// text), "app_bar_table_chip", "app_bar_title_press_area",
/// "call_service_button", "orderHistoryButton" with "history_badge",
/// "staffTools" holding "staff_pdf_button" and "staff_add_menu_item_button",
/// "language_menu_button" whose menu is "languageMenu".
class CustomerAppBar : public ui::AppBar {
    Q_OBJECT
public:
    struct Model {
        bool openNow = false;
        QString openNowText;
        AppBarTitle title;
        bool hasTable = false;
        QString callServiceLabel;
        int historyCount = 0;
        QString historyTooltip;
        bool staffTools = false;
        bool canAddMenuItem = false;
        QString exportMenuPdf;
        QString addItem;
        QString language;
        bool operator==(const Model&) const = default;
    };

    explicit CustomerAppBar(QWidget* parent = nullptr);

    void setModel(const Model& model);
    const Model& model() const { return model_; }

    QToolButton* languageButton() const { return language_; }
    TextChip* tableChip() const { return chip_; }

Q_SIGNALS:
    void menuClicked();
    void openNowClicked();
    void titleLongPressed();
    void callServiceClicked();
    void historyClicked();
    void exportPdfClicked();
    void addMenuItemClicked();
    void languageChosen(const AppLocale& locale);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTitleArea();

    Model model_;
    bool applied_ = false;
    QWidget* leading_ = nullptr;
    TextChip* openNow_ = nullptr;
    TextChip* chip_ = nullptr;
    LongPressArea* press_ = nullptr;
    QWidget* actions_ = nullptr;
    QToolButton* callService_ = nullptr;
    QToolButton* history_ = nullptr;
    CountBadge* badge_ = nullptr;
    QWidget* staffTools_ = nullptr;
    QToolButton* pdf_ = nullptr;
    QToolButton* addItem_ = nullptr;
    QToolButton* language_ = nullptr;
    LanguageMenu* languageMenu_ = nullptr;
};

} // namespace talvorin
