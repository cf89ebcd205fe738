// Pictures of the kit's pieces, written to the temporary folder
// (talvorin-ui-shots/) for a person to look at: each is checked to have the
// window's size, not to be blank and to show the piece it is about, with the
// few pixel checks that tell a theme that was not applied.
#include "platform/ui/app_bar.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/date_picker_dialog.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/time_picker_dialog.h"

#include "support/drawn_image.h"
#include "ui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace talvorin::ui::test {
namespace {

// The gallery tests below lean on isDrawn to tell whether a picture shows anything, so its answers
// are pinned down first: a null image, a single flat colour (opaque or transparent) and a wrong
// size are refused, while one differing pixel is enough to pass.
TEST(ShotCheck, RefusesBlankMissingAndMisSizedPictures) {
    const auto flat = [](QRgb colour) {
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    };
    QImage onePixel = flat(0xFFFFFFFF);
    // (39, 29) is the very last pixel of the 40 x 30 image, and its blue is a single step below
    // white (0xFE against 0xFF). A check that skipped the last row or column, sampled only some
    // pixels or allowed a tolerance would miss it.
    onePixel.setPixel(39, 29, 0xFFFFFFFE);
    struct Case {
        const char* name;
        QImage image;
        // The size asked of the picture, not its own. `onePixel` is refused at 40 x 31 and
        // accepted at 40 x 30, so in the fourth case the size alone decides.
        QSize size;
        bool drawn;
    } cases[] = {
        {"no picture", QImage(), QSize(40, 30), false},
        {"all white", flat(0xFFFFFFFF), QSize(40, 30), false},
        {"all transparent", flat(0x00000000), QSize(40, 30), false},
        {"drawn but smaller than the window", onePixel, QSize(40, 31), false},
        {"one pixel differs in the last corner", onePixel, QSize(40, 30), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(talvorin::test::isDrawn(c.image, c.size)), c.drawn) << c.name;
}

// Each picture follows the same path: a page goes onto the stack, the test opens a piece over it,
// topOverlay() or snackBar() looks that piece up, and save() checks and writes the picture. Both
// lookups return null when nothing is open, which save() turns into a failure that names the
// picture.
class GalleryTest : public FrameTest {
protected:
    // A page with an app bar and some body text, pushed as the second page so
    // the bar shows its back button.
    AppBar* pushPage(const QString& title) {
        stack().push(new QWidget);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* bar = new AppBar(title);
        bar->addAction(Icon::Print, QStringLiteral("Print"), QStringLiteral("print_button"));
        bar->addAction(Icon::MoreVert, QStringLiteral("More"), QStringLiteral("more_button"));
        column->addWidget(bar);
        // Japanese, Chinese, Korean and Latin text share one label, so a script the fonts do not
        // cover shows up in the picture for the person looking.
        auto* body = new QLabel(QStringLiteral("テーブル 5 · 桌号 5 · 테이블 5 · Table 5"));
        body->setContentsMargins(24, 24, 24, 24);
        column->addWidget(body);
        // The stretch takes the leftover height; without it the bar and the label would share it
        // between them.
        column->addStretch(1);
        stack().push(page);
        // The layout has made the bar a child of the page, so the caller only borrows this pointer
        // and must not delete it.
        return bar;
    }

    /// Saves the window's picture, checked to have the window's `size` and not
    /// to be blank, and checks that `piece` (what the picture shows: the open
    /// overlay, the snack bar) is on screen and was drawn.
    void save(const QString& name, QWidget* piece, QSize size = {800, 600}) {
        // A failed ASSERT leaves save() only, not the calling test: the null pointer is not
        // dereferenced below, and the test goes on to its next picture.
        ASSERT_NE(piece, nullptr) << name.toStdString();
        EXPECT_TRUE(piece->isVisible()) << name.toStdString();
        // The piece is grabbed by itself because the whole window would pass isDrawn on the
        // strength of the page behind, even if the overlay had painted nothing.
        EXPECT_TRUE(talvorin::test::isDrawn(piece->grab().toImage(), piece->size()))
            << name.toStdString();
        // From the visibility check on, failures do not stop the function, so a picture of the
        // wrong size is still handed to saveShot and can be looked at.
        EXPECT_EQ(frame->size(), size);
        EXPECT_TRUE(talvorin::test::saveShot(*frame, shotPath(name)));
    }
    /// The topmost open overlay.
    ModalOverlay* topOverlay() const {
        const QList<ModalOverlay*> open = ModalOverlay::openOverlays(frame.get());
        // The last entry of the list is taken as the topmost. back() on an empty list is
        // undefined, hence the test before it.
        return open.isEmpty() ? nullptr : open.back();
    }
    SnackBarHost* snackBar() const {
        SnackBarHost* host = SnackBarHost::of(frame.get());
        // A host that exists but shows nothing counts as no snack bar, so save() fails instead of
        // picturing an idle host.
        return host && host->isShowing() ? host : nullptr;
    }
};

TEST_F(GalleryTest, AppBarWithACjkTitle) {
    AppBar* bar = pushPage(QStringLiteral("厨房显示 · キッチン · 주방"));
    const QImage image = bar->grab().toImage();
    // The bar should span the window's 800 pixels, as its column has no margins. This is an ASSERT
    // because the pixel reads below need an image of the bar's full size.
    ASSERT_TRUE(talvorin::test::isDrawn(image, QSize(800, bar->height())));
    EXPECT_TRUE(talvorin::test::saveShot(*bar, shotPath(QStringLiteral("app_bar"))));

    // In an 800 pixel wide image this is the point (266, 3), close to the top edge, where the
    // bar's plain background is expected rather than text. A bar without the theme would have
    // another colour there.
    EXPECT_EQ(QColor(image.pixel(image.width() / 3, 3)), QColor(0x21, 0x96, 0xF3));
    // The title is drawn in white.
    const QRect title = bar->titleLabel()->geometry();
    int white = 0;
    // geometry() is relative to the label's parent, so it matches the image's coordinates as long
    // as the label sits directly in the bar. QRect::right() is left + width - 1, and bottom()
    // likewise, hence the inclusive bounds.
    for (int x = title.left(); x <= title.right(); ++x) {
        for (int y = title.top(); y <= title.bottom(); ++y) {
            const QColor c(image.pixel(x, y));
            // Above 240 in all three channels accepts the nearly white pixels of smoothed glyphs
            // but not the bar's blue, whose red is only 0x21 (33).
            if (c.red() > 240 && c.green() > 240 && c.blue() > 240)
                ++white;
        }
    }
    EXPECT_GT(white, 100);
    save(QStringLiteral("page_with_app_bar"), bar);
}

TEST_F(GalleryTest, SnackBars) {
    pushPage(QStringLiteral("Waiter"));
    SnackBarHost* host = SnackBarHost::of(frame.get());
    // The three bars share one host and none is dismissed in between: each show() has to put the
    // new bar on screen at once, as its picture is taken straight after.
    host->show(QStringLiteral("⚠️ "
                              "未检测到可用的在线打印机，请检查打印机连接或开启收银机"),
               SnackKind::Warning, 60000);
    save(QStringLiteral("snack_warning"), snackBar());

    SnackBar appended;
    appended.text = QStringLiteral("已成功追加 2份「#12 唐揚げ」至 5 号桌");
    appended.icon = Icon::icon(Icon::CheckCircle, QColor(0x4C, 0xAF, 0x50));
    appended.bold = true;
    appended.floating = true;
    appended.background = QColor(0x42, 0x42, 0x42);
    host->show(appended);
    save(QStringLiteral("snack_floating"), snackBar());

    // The callback can be empty because nothing presses the button; only its look matters here.
    host->show(QStringLiteral("Order #A12 Delete"), SnackKind::Neutral, 60000,
               QStringLiteral("UNDO"), [] {});
    save(QStringLiteral("snack_action"), snackBar());
}

TEST_F(GalleryTest, BottomSheet) {
    pushPage(QStringLiteral("Customer"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 16);
    auto* heading = new QLabel(QStringLiteral("员工操作"));
    StyleRoles::setTextStyle(heading, QStringLiteral("title"));
    column->addWidget(heading);
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("设置桌号 — 当前已绑定: 5 号桌"), QStringLiteral("打开收银台"),
                    QStringLiteral("编辑菜单与菜品"), QStringLiteral("解除桌号绑定")});
    // By default the size hint of a QListWidget does not follow its number of rows, so the height
    // for the four entries is set by hand.
    list->setFixedHeight(200);
    column->addWidget(list);
    column->addWidget(StyleRoles::makeButton(QStringLiteral("Close"), ButtonVariant::Filled));
    BottomSheet::Options options;
    options.dragHandle = true;
    options.topRadius = 20;
    BottomSheet::open(frame.get(), content, {}, options);
    save(QStringLiteral("bottom_sheet"), topOverlay());
}

TEST_F(GalleryTest, Dialogs) {
    pushPage(QStringLiteral("Cashier"));
    DialogOptions warn;
    Dialog::confirm(
        frame.get(), QStringLiteral("确认解除桌号绑定？"),
        QStringLiteral("解除后该平板将不再自动绑定 5 号桌。"), QStringLiteral("解除绑定"),
        QStringLiteral("Cancel"), [](bool) {}, Dialog::ConfirmStyle::Destructive);
    save(QStringLiteral("dialog_confirm"), topOverlay());
    // Each overlay is closed before the next one opens. save() would find the topmost either way,
    // but one left open would still appear behind it in the window's picture.
    ModalOverlay::dismissAll(frame.get());

    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    auto* phone = new QLineEdit;
    phone->setPlaceholderText(QStringLiteral("090-1234-5678"));
    column->addWidget(phone);
    auto* seats = new QComboBox;
    seats->addItems({QStringLiteral("2 名"), QStringLiteral("4 名")});
    column->addWidget(seats);
    DialogOptions options;
    options.titleIcon = Icon::icon(Icon::Warning, QColor(0xBA, 0x1A, 0x1A));
    Dialog::open(frame.get(), QStringLiteral("Reservation"), form,
                 {DialogAction{QStringLiteral("Cancel"), QVariant()},
                  DialogAction{QStringLiteral("Save"), true, ButtonVariant::Filled}},
                 {}, options);
    save(QStringLiteral("dialog_form"), topOverlay());
    ModalOverlay::dismissAll(frame.get());

    // Fixed dates keep the pictured month from moving with the day of the run. The first date lies
    // inside the span of the other two. The locale is passed in, so the machine's own does not
    // decide the language.
    DatePickerDialog::open(frame.get(), QDate(2025, 3, 7), QDate(2025, 3, 5), QDate(2025, 9, 5), {},
                           QLocale(QLocale::Japanese, QLocale::Japan));
    save(QStringLiteral("date_picker_ja"), topOverlay());
    ModalOverlay::dismissAll(frame.get());
    // The dates are the same as in the Japanese picture, so differences between the two come from
    // the locale.
    DatePickerDialog::open(frame.get(), QDate(2025, 3, 7), QDate(2025, 3, 5), QDate(2025, 9, 5), {},
                           QLocale(QLocale::English, QLocale::UnitedStates));
    save(QStringLiteral("date_picker_en"), topOverlay());
    ModalOverlay::dismissAll(frame.get());

    // 18:30 lies in the second half of the day, so a 12-hour layout has to show 6:30 together with
    // its afternoon mark.
    TimePickerDialog::open(frame.get(), QTime(18, 30), {}, QLocale(QLocale::Korean));
    save(QStringLiteral("time_picker_ko"), topOverlay());
}

TEST_F(GalleryTest, Controls) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppBar(QStringLiteral("Controls")));
    auto* body = new QVBoxLayout;
    // Only the body has margins; on the page's own column they would also keep the bar away from
    // the window's edges.
    body->setContentsMargins(24, 16, 24, 16);
    body->setSpacing(12);
    column->addLayout(body);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StyleRoles::makeButton(QStringLiteral("Elevated"), ButtonVariant::Elevated));
    buttons->addWidget(StyleRoles::makeButton(QStringLiteral("Filled"), ButtonVariant::Filled));
    buttons->addWidget(StyleRoles::makeButton(QStringLiteral("Tonal"), ButtonVariant::Tonal));
    buttons->addWidget(StyleRoles::makeButton(QStringLiteral("Outlined"), ButtonVariant::Outlined));
    buttons->addWidget(StyleRoles::makeButton(QStringLiteral("Text"), ButtonVariant::Text));
    buttons->addWidget(
        StyleRoles::makeButton(QStringLiteral("删除"), ButtonVariant::Filled, ButtonTone::Error));
    buttons->addWidget(
        StyleRoles::makeButton(QStringLiteral("Paid"), ButtonVariant::Filled, ButtonTone::Success));
    // Same variant and default tone as the "Filled" button above, so the two differ only in being
    // enabled.
    auto* disabled = StyleRoles::makeButton(QStringLiteral("Disabled"), ButtonVariant::Filled);
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    buttons->addStretch(1);
    body->addLayout(buttons);

    auto* chips = new QHBoxLayout;
    for (const char* text : {"全部", "Drinks", "デザート", "주류"}) {
        // The loop variable is a plain pointer to UTF-8 bytes, so QStringLiteral cannot be used,
        // and fromLatin1 would garble the texts that are not ASCII.
        auto* chip = new QPushButton(QString::fromUtf8(text));
        StyleRoles::setChip(chip);
        chips->addWidget(chip);
    }
    // Item 0 is the first chip, as nothing else has been added to the row before. Both lines set
    // the same state, since `checked` is a property of QAbstractButton. A button takes it only
    // when it is checkable, so setChip has to come first.
    chips->itemAt(0)->widget()->setProperty("checked", true);
    qobject_cast<QPushButton*>(chips->itemAt(0)->widget())->setChecked(true);
    chips->addWidget(new QCheckBox(QStringLiteral("Auto print")));
    chips->addStretch(1);
    body->addLayout(chips);

    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("Dish code"));
    body->addWidget(field);
    auto* focused = new QLineEdit(QStringLiteral("focused field"));
    body->addWidget(focused);

    auto* cards = new QHBoxLayout;
    for (CardVariant v : {CardVariant::Elevated, CardVariant::Filled, CardVariant::Outlined}) {
        auto* card = new QFrame;
        StyleRoles::setCard(card, v);
        // Without a minimum the cards would shrink to the size of their two short labels.
        card->setMinimumSize(180, 80);
        auto* inner = new QVBoxLayout(card);
        auto* title = new QLabel(QStringLiteral("#12 唐揚げ"));
        StyleRoles::setTextStyle(title, QStringLiteral("subtitle"));
        inner->addWidget(title);
        auto* caption = new QLabel(QStringLiteral("¥980"));
        StyleRoles::setTextStyle(caption, QStringLiteral("caption"));
        inner->addWidget(caption);
        cards->addWidget(card);
    }
    cards->addStretch(1);
    body->addLayout(cards);

    auto* tabs = new QTabWidget;
    auto* list = new QListWidget;
    // The table number runs from 1 to 8: order 1 gets table 2, order 7 gets 8, order 8 wraps round
    // to 1 and order 12 gets 5.
    for (int i = 1; i <= 12; ++i)
        list->addItem(QStringLiteral("Order #A%1 — 桌 %2").arg(i).arg(i % 8 + 1));
    // Rows count from 0, so this selects "Order #A2", with unselected rows on both sides to
    // compare it with.
    list->setCurrentRow(1);
    tabs->addTab(list, QStringLiteral("Current"));
    tabs->addTab(new QWidget, QStringLiteral("Recent"));
    tabs->addTab(new QWidget, QStringLiteral("Future"));
    body->addWidget(tabs, 1);
    stack().push(page);
    // The window leaves its usual size here, so save() must be told 900 x 700; its default of 800
    // x 600 would fail.
    frame->resize(900, 700);
    // Focus is set last, once the page is on the stack, so that nothing done by the push can move
    // it elsewhere before the picture is taken.
    focused->setFocus();
    save(QStringLiteral("controls"), page, QSize(900, 700));
}

} // namespace
} // namespace talvorin::ui::test
