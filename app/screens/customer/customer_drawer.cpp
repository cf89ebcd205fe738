/*
 * Builds and drives a panel that slides in from the left edge with tappable entries and a language
 * choice. open() finds the host, constructs the drawer, applies the Model and only then starts the
 * overlay; later setModel() calls refresh the same widgets in place. The Model decides texts and
 * visibility, while the Actions are fixed at construction and looked up at each click. Entry
 * clicks go through closeThen(), language clicks call their action directly. layoutSurface() turns
 * the reveal fraction into the panel's position.
 */
#include "screens/customer/customer_drawer.h"

#include "platform/app_locale.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/theme.h"
#include "platform/ui/typography.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

/// One tappable line of the drawer: an icon, a title and an optional subtitle.
class DrawerEntry : public QAbstractButton {
public:
    DrawerEntry(ui::Icon::Kind icon, const QString& objectName, QWidget* parent)
        : QAbstractButton(parent)
        , icon_(icon) {
        setObjectName(objectName);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The title lives in the button's own text, the subtitle beside it. Unchanged texts return
    // early, so a repeated refresh causes no repaint; otherwise the height follows the subtitle,
    // 52 pixels without and 64 with one.
    void set(const QString& title, const QString& subtitle = {}) {
        if (title == text() && subtitle == subtitle_)
            return;
        setText(title);
        subtitle_ = subtitle;
        setFixedHeight(subtitle.isEmpty() ? 52 : 64);
        update();
    }
    // Must give the same heights as set(): an entry whose first texts are both empty returns early
    // there, gets no fixed height and is sized by this hint.
    QSize sizeHint() const override { return {280, subtitle_.isEmpty() ? 52 : 64}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown() || underMouse())
            p.fillRect(rect(), ui::translucent(Palette::black, isDown() ? 30 : 12));
        // Colours are read from the theme at each paint, whereas the panel and its header copy
        // theirs once in the constructor.
        const QColor ink = ui::Theme::current().colors().onSurface;
        ui::Icon::paint(p, QRectF(18, height() / 2.0 - 12, 24, 24), icon_,
                        ui::Theme::current().colors().onSurfaceVariant);
        // The text starts 24 pixels after the icon, which spans 18 to 42. With 12 pixels kept free
        // on the right, an entry 304 wide has 226 for its title before it is elided.
        const int left = 66;
        const QFont titleFont = ui::appFont(15, true);
        p.setFont(titleFont);
        p.setPen(ink);
        const QFontMetrics metrics(titleFont);
        // A lone title is centred over the full height. With a subtitle the title takes 10 to 34
        // and the subtitle 34 to 54 of the 64 pixels.
        if (subtitle_.isEmpty()) {
            p.drawText(QRect(left, 0, width() - left - 12, height()), Qt::AlignVCenter,
                       metrics.elidedText(text(), Qt::ElideRight, width() - left - 12));
            return;
        }
        p.drawText(QRect(left, 10, width() - left - 12, 24), Qt::AlignVCenter,
                   metrics.elidedText(text(), Qt::ElideRight, width() - left - 12));
        p.setFont(ui::appFont(12));
        p.setPen(ui::Theme::current().colors().onSurfaceVariant);
        p.drawText(QRect(left, 34, width() - left - 12, 20), Qt::AlignVCenter, subtitle_);
    }

private:
    ui::Icon::Kind icon_;
    QString subtitle_;
};

// Returns null when there is no host to cover, so callers have to check the result. The Model is
// applied before openOverlay(), so the panel slides in with its texts and entries already in
// place.
CustomerDrawer* CustomerDrawer::open(QWidget* anyWidgetInWindow, const Model& model,
                                     Actions actions) {
    QWidget* host = ModalOverlay::hostFor(anyWidgetInWindow);
    if (!host)
        return nullptr;
    auto* drawer = new CustomerDrawer(host, std::move(actions));
    drawer->setModel(model);
    drawer->openOverlay();
    return drawer;
}

CustomerDrawer::CustomerDrawer(QWidget* host, Actions actions)
    : ModalOverlay(host, {})
    , actions_(std::move(actions)) {
    setObjectName(QStringLiteral("customer_drawer"));
    surface_ = new QFrame(this);
    surface_->setObjectName(QStringLiteral("customer_drawer_surface"));
    // A plain frame does not fill itself with the palette's Window colour; without this the screen
    // behind would show through the panel.
    surface_->setAutoFillBackground(true);
    QPalette palette = surface_->palette();
    palette.setColor(QPalette::Window, ui::Theme::current().colors().surfaceContainerLow);
    surface_->setPalette(palette);

    // Has no parent yet: widgets are added first, and setLayout() on the inner widget further down
    // makes that widget the parent of them all, including the parentless header.
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);

    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("drawer_header"));
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, ui::Theme::current().colors().appBar);
    header->setPalette(headerPalette);
    header->setFixedHeight(120);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 20, 16);
    auto* headerIcon = new QLabel(header);
    headerIcon->setPixmap(ui::Icon::icon(ui::Icon::Menu, QColor(Palette::white)).pixmap(28, 28));
    header_ = new QLabel(header);
    header_->setFont(ui::appFont(22, true));
    QPalette white = header_->palette();
    white.setColor(QPalette::WindowText, QColor(Palette::white));
    header_->setPalette(white);
    headerRow->addWidget(headerIcon, 0, Qt::AlignBottom);
    headerRow->addWidget(header_, 1, Qt::AlignBottom);
    column->addWidget(header);
    column->addSpacing(8);

    callService_ =
        new DrawerEntry(ui::Icon::ServiceBell, QStringLiteral("drawer_call_service"), surface_);
    recentOrders_ =
        new DrawerEntry(ui::Icon::History, QStringLiteral("recentOrdersEntry"), surface_);
    // Groups the two staff entries so that setModel() shows or hides them with one call, without
    // leaving a gap in the column.
    staffEntries_ = new QWidget(surface_);
    staffEntries_->setObjectName(QStringLiteral("staffDrawerEntries"));
    auto* staffColumn = new QVBoxLayout(staffEntries_);
    staffColumn->setContentsMargins(0, 0, 0, 0);
    staffColumn->setSpacing(0);
    exportPdf_ = new DrawerEntry(ui::Icon::Pdf, QStringLiteral("drawer_export_pdf"), staffEntries_);
    leaveStaff_ =
        new DrawerEntry(ui::Icon::Exit, QStringLiteral("drawer_leave_staff_mode"), staffEntries_);
    staffColumn->addWidget(exportPdf_);
    staffColumn->addWidget(leaveStaff_);
    storeInfo_ = new DrawerEntry(ui::Icon::Store, QStringLiteral("drawer_store_info"), surface_);
    column->addWidget(callService_);
    column->addWidget(recentOrders_);
    column->addWidget(staffEntries_);
    column->addWidget(storeInfo_);

    auto* divider = new QFrame(surface_);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addSpacing(8);
    column->addWidget(divider);
    languageHeading_ = new QLabel(surface_);
    languageHeading_->setFont(ui::appFont(13, true));
    languageHeading_->setContentsMargins(20, 12, 20, 4);
    column->addWidget(languageHeading_);
    auto* group = new QButtonGroup(this);
    // The index i ties everything together: it is the position in uiLanguages(), the button id,
    // the place in languages_ and in the Model's languageNames, and the argument of
    // chooseLanguage. The number of buttons is settled here and does not follow later Models.
    for (int i = 0; i < int(uiLanguages().size()); ++i) {
        auto* radio = new QRadioButton(surface_);
        radio->setObjectName(QStringLiteral("drawer_language_%1").arg(i));
        radio->setFont(ui::appFont(15));
        radio->setMinimumHeight(44);
        ui::StyleRoles::setLook(radio, ui::Look::IndentedRadio);
        group->addButton(radio, i);
        column->addWidget(radio);
        languages_.append(radio);
        // Uses clicked and not toggled: setModel() ticks buttons with setChecked(), which emits
        // toggled, so listening to that would report a refresh as a user's choice.
        connect(radio, &QRadioButton::clicked, this, [this, i] {
            // Calling an empty std::function throws, so an action that was not supplied is
            // skipped.
            if (actions_.chooseLanguage)
                actions_.chooseLanguage(i);
        });
    }
    // Takes up the spare height, so the entries stay together at the top of a tall panel.
    column->addStretch(1);

    auto* inner = new QWidget;
    inner->setLayout(column);
    auto* outer = new QVBoxLayout(surface_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(wrapContent(inner));

    // With the drawer as context object, these connections end when it is destroyed, so the
    // lambdas cannot run on a dead drawer.
    connect(callService_, &QAbstractButton::clicked, this,
            [this] { closeThen(actions_.callService); });
    connect(recentOrders_, &QAbstractButton::clicked, this,
            [this] { closeThen(actions_.recentOrders); });
    connect(exportPdf_, &QAbstractButton::clicked, this,
            [this] { closeThen(actions_.exportMenuPdf); });
    connect(leaveStaff_, &QAbstractButton::clicked, this,
            [this] { closeThen(actions_.leaveStaffMode); });
    connect(storeInfo_, &QAbstractButton::clicked, this, [this] { closeThen(actions_.storeInfo); });
}

void CustomerDrawer::setModel(const Model& model) {
    // The header text serves as the sign that a Model was applied. A first Model equal to the
    // default still goes through, which is needed to hide the entries it turns off; a Model with
    // an empty customerMenu is applied again on each call.
    if (model == model_ && !header_->text().isEmpty())
        return;
    model_ = model;
    header_->setText(model.customerMenu);
    callService_->set(model.callServiceLabel);
    callService_->setVisible(model.hasTable);
    recentOrders_->set(model.recentOrders);
    staffEntries_->setVisible(model.staffEntries);
    exportPdf_->set(model.exportMenuPdf);
    // These two texts are fixed here and do not come from the Model, so they stay the same in
    // every UI language. This is the one entry with a subtitle, hence the taller one.
    leaveStaff_->set(QStringLiteral("退出员工/管理模式"), QStringLiteral("切回普通顾客点餐模式"));
    storeInfo_->set(model.storeInfo);
    languageHeading_->setText(model.language);
    for (int i = 0; i < int(languages_.size()); ++i) {
        // value() yields an empty string when the Model has fewer names than there are buttons,
        // where operator[] would be out of range.
        languages_[i]->setText(model.languageNames.value(i));
        // The group is exclusive, so setChecked(false) does not clear the ticked button; the old
        // tick goes when setChecked(true) reaches the new one.
        languages_[i]->setChecked(i == model.currentLanguage);
    }
    requestRelayout();
}

void CustomerDrawer::closeThen(const std::function<void()>& action) {
    // The parameter refers to a member of this drawer, which deletes itself after closing. The
    // local copy keeps the function alive regardless of when that happens, and nothing of the
    // drawer is touched after dismiss(). An empty action still closes the drawer.
    const std::function<void()> run = action;
    dismiss();
    if (run)
        run();
}

QWidget* CustomerDrawer::surface() const {
    return surface_;
}

void CustomerDrawer::layoutSurface(double revealFraction) {
    const QRect area = rect();
    // At most 304 pixels, and less on narrow windows: 320 wide gives 320 * 85 / 100 = 272.
    // Multiplying first matters, as 85 / 100 alone is 0 in integers.
    const int width = std::min(304, area.width() * 85 / 100);
    // Only x depends on the fraction, so the panel moves without its content being laid out at a
    // new width. At 304 wide, 0 puts it at -304, just outside the left edge, 0.5 at -152 and 1 at
    // 0.
    const int x = area.x() - int(width * (1.0 - revealFraction));
    surface_->setGeometry(x, area.y(), width, area.height());
}

} // namespace talvorin
