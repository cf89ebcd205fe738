#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace talvorin {

class AppScope;
namespace ui {
class AppBar;
}

/// The app's home: the page a self-order kiosk shows all day. For now the
/// frame holds the app bar with the language menu; the menu pages, the cart
/// and the staff entrance are added to it step by step.
class CustomerScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerScreen(AppScope& scope, QWidget* parent = nullptr);

    /// The five UI languages as the language menu lists them.
    static QStringList languageMenuEntries();

private:
    void refresh();

    AppScope& scope_;
    ui::AppBar* appBar_ = nullptr;
    QLabel* body_ = nullptr;
    QToolButton* languageButton_ = nullptr;
};

} // namespace talvorin
