#pragma once

#include "platform/ui/modal_overlay.h"

#include <QList>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QRadioButton;

namespace talvorin {

class DrawerEntry;

/// The customer screen's side drawer, sliding in from the left over a
/// dimmed screen: a header with the menu title, the call-staff entry (bound
/// kiosks), recent orders, the staff entries (staff roles), the store
/// information and the five UI languages. The screen hands it a fresh
/// Model on every refresh while it is open; entries that act close the
/// drawer first, the language entries leave it open.
class CustomerDrawer : public ui::ModalOverlay {
    Q_OBJECT
public:
    struct Model {
        QString customerMenu;
        bool hasTable = false;
        QString callServiceLabel;
        QString recentOrders;
        bool staffEntries = false;
        QString exportMenuPdf;
        QString storeInfo;
        QString language;
        QStringList languageNames;
        int currentLanguage = -1;
        bool operator==(const Model&) const = default;
    };
    struct Actions {
        std::function<void()> callService;
        std::function<void()> recentOrders;
        std::function<void()> exportMenuPdf;
        std::function<void()> leaveStaffMode;
        std::function<void()> storeInfo;
        std::function<void(int index)> chooseLanguage;
    };

    /// Opens the drawer over the window of `anyWidgetInWindow`; it deletes
    /// itself after closing.
    static CustomerDrawer* open(QWidget* anyWidgetInWindow, const Model& model, Actions actions);

    void setModel(const Model& model);
    const Model& model() const { return model_; }

protected:
    void layoutSurface(double reveal) override;
    QWidget* surface() const override;
    int entranceDurationMs() const override { return 200; }

private:
    CustomerDrawer(QWidget* host, Actions actions);
    /// Closes the drawer, then runs `action` (while the screen still exists).
    void closeThen(const std::function<void()>& action);

    Actions actions_;
    Model model_;
    QFrame* surface_ = nullptr;
    QLabel* header_ = nullptr;
    DrawerEntry* callService_ = nullptr;
    DrawerEntry* recentOrders_ = nullptr;
    QWidget* staffEntries_ = nullptr;
    DrawerEntry* exportPdf_ = nullptr;
    DrawerEntry* leaveStaff_ = nullptr;
    DrawerEntry* storeInfo_ = nullptr;
    QLabel* languageHeading_ = nullptr;
    QList<QRadioButton*> languages_;
};

} // namespace talvorin
