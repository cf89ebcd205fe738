#pragma once

#include "platform/ui/icon.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace talvorin::ui {

class PageStack;

/// The blue bar at the top of a page: a centred title, a leading back button
/// and trailing actions, white on the theme's app-bar colour.
///
/// The title stays centred on the bar while it fits between the leading and
/// trailing widgets; otherwise it moves aside and is elided.
class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 56;

    /// What stands at the leading edge.
    enum class Leading {
        Automatic, ///< a back button while the page holding the bar is not the root
        Back,      ///< always a back button
        None,
    };

    explicit AppBar(const QString& title = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return title_; }
    /// "app_bar_title"; shows the title, elided when there is no room.
    QLabel* titleLabel() const { return titleLabel_; }

    void setLeading(Leading leading);
    Leading leading() const { return leading_; }
    /// A widget of the caller's in place of the back button (for example a
    /// menu button); null puts the back button back.
    void setLeadingWidget(QWidget* widget);
    /// "app_bar_back_button".
    QToolButton* backButton() const { return back_; }
    /// What the back button does; by default it pops the page that holds the
    /// bar from its stack.
    void setBackHandler(std::function<void()> handler);

    /// Adds an icon button at the trailing edge (left to right in call order),
    /// white like the title.
    QToolButton* addAction(Icon::Kind icon, const QString& toolTip, const QString& objectName,
                           std::function<void()> onClicked = {});
    QToolButton* addAction(const QIcon& icon, const QString& toolTip, const QString& objectName,
                           std::function<void()> onClicked = {});
    /// Adds any widget at the trailing edge (a language menu, a badge).
    void addTrailingWidget(QWidget* widget);
    QList<QWidget*> trailingWidgets() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void backClicked();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();
    void updateBackVisibility();
    void onBack();

    QString title_;
    QLabel* titleLabel_ = nullptr;
    QToolButton* back_ = nullptr;
    QPointer<QWidget> leadingWidget_;
    QList<QPointer<QWidget>> trailing_;
    Leading leading_ = Leading::Automatic;
    std::function<void()> backHandler_;
    QPointer<PageStack> watchedStack_;
};

} // namespace talvorin::ui
