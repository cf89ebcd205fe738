#pragma once

#include "platform/app_locale.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QTranslator;
class QWidget;

namespace talvorin {

class AppScope;
class CoalescedCall;
class CustomerScreen;
namespace ui {
class MainWindowFrame;
}

/// The root application: fills the host's window with the themed frame and
/// the customer screen as its home, and follows the UI language. It builds
/// once when created and again after every change notification of the
/// LocaleProvider (one rebuild per event-loop turn).
class TalvorinApp : public QObject {
    Q_OBJECT
public:
    TalvorinApp(AppScope& scope, QWidget* window);
    ~TalvorinApp() override;

    static QString title() { return QStringLiteral("Talvorin"); }

    /// How many times the root has been built.
    int buildCount() const { return buildCount_; }
    ui::MainWindowFrame* frame() const;
    CustomerScreen* home() const;

private:
    void build();
    void installToolkitTranslations(const AppLocale& locale);

    AppScope& scope_;
    QPointer<QWidget> window_;
    QPointer<ui::MainWindowFrame> frame_;
    QPointer<CustomerScreen> home_;
    CoalescedCall* rebuild_ = nullptr;
    std::unique_ptr<QTranslator> toolkitTranslator_;
    QString toolkitTranslationName_;
    int buildCount_ = 0;
};

} // namespace talvorin
