#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace talvorin {

class ServerScreen;

namespace waiter {

class ServerDetailsPanel;

/// One open table: a header with the table's badge and name (and, on a
/// narrow screen, the way back to the tables), the quick entry of a dish by
/// its code or name, and the table's details panel, scrolling.
///
/// Object names: "server_table_page", "server_back_to_tables",
/// "server_quick_add_field", "server_quick_add_button",
/// "server_panel_scroll".
class ServerTablePage : public QWidget {
public:
    explicit ServerTablePage(ServerScreen& station, QWidget* parent = nullptr);

    /// Shows `tableId`, or the hint to choose a table when it is empty.
    void setTable(const QString& tableId);
    void setBackVisible(bool visible);
    void refresh();

    ServerDetailsPanel* panel() const { return panel_; }
    QLineEdit* quickAddField() const { return quickAdd_; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    void submitQuickAdd();

    ServerScreen& station_;
    QString tableId_;
    QWidget* header_ = nullptr;
    QToolButton* back_ = nullptr;
    QLabel* badge_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* quickBar_ = nullptr;
    QLineEdit* quickAdd_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    ServerDetailsPanel* panel_ = nullptr;
    QLabel* hint_ = nullptr;
};

} // namespace waiter
} // namespace talvorin
