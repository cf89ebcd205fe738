/*
 * Builds the dialogs that ask how to export a menu and the one that shows a run's progress. The
 * open functions fill a content widget, hand it to ui::Dialog::open() and return the dialog. The
 * two that ask also pass a handler, which reads the drop-downs once the dialog has ended with a
 * valid result and then calls the caller's function; an invalid result means no choice. Drop-down
 * positions are turned into values by index, so labels and values must keep the same order.
 */
#include "widgets/menu_pdf_dialogs.h"

#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/theme.h"
#include "widgets/list_entry_button.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace talvorin {
namespace {

QLabel* heading(const QString& text, QWidget* parent, int pixels = 14) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(pixels);
    f.setBold(true);
    label->setFont(f);
    // Lets a long heading grow in height instead of widening the dialog.
    label->setWordWrap(true);
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

/// A light orange box with rounded corners around its layout.
class InfoBox : public QFrame {
public:
    explicit InfoBox(QWidget* parent)
        : QFrame(parent) {}

protected:
    // Replaces QFrame's own painting, so a frame style set on the box would not show.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill(ui::Palette::orange);
        // Fill and edge are the same orange, told apart by opacity: 28 of 255 against 110.
        fill.setAlpha(28);
        QColor edge(ui::Palette::orange);
        edge.setAlpha(110);
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

/// A ring that turns while a run works.
class BusyRing : public QWidget {
public:
    explicit BusyRing(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(40, 40);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // 12 degrees every 33 ms makes 30 steps a turn, so one turn takes about a second. The
            // modulo brings 348 back to 0.
            angle_ = (angle_ + 12) % 360;
            update();
        });
        timer_.start(33);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(ui::Theme::current().colors().primary, 4);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // drawArc() counts in sixteenths of a degree and counterclockwise, so the minus makes the
        // ring turn clockwise. The arc spans 270 degrees; the gap makes the turning visible. The
        // inset leaves room for the 4 pixel pen, which reaches 2 pixels beyond the arc's line.
        p.drawArc(QRectF(rect()).adjusted(4, 4, -4, -4), -angle_ * 16, 270 * 16);
    }

private:
    QTimer timer_;
    int angle_ = 0;
};

QComboBox* dropDown(const QString& name, const QStringList& labels, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(labels);
    combo->setCurrentIndex(0);
    // The dialog's width decides, not the longest label.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the policy above, the width asked for is 12 characters and an icon, whatever the labels
    // hold.
    combo->setMinimumContentsLength(12);
    return combo;
}

} // namespace

// openExportDialog() casts the chosen index straight to PdfLangMode, so moving a label here
// changes what it selects.
QStringList MenuPdfDialogs::modeLabels() {
    return {QStringLiteral("🇯🇵 日语 → 🇬🇧 英语 → 🇹🇼 繁體中文 (推荐首选)"),
            QStringLiteral("🇹🇼 繁體中文 → 🇬🇧 英语 对照"),
            QStringLiteral("🇯🇵 日语 → 🇹🇼 繁體中文 对照"), QStringLiteral("跟随系统当前语言")};
}

// Paired by index with buffetLanguageLabels(): the third entry of both is Traditional Chinese. A
// change to one list needs the same change in the other, or staff would get another language than
// the one they picked.
QStringList MenuPdfDialogs::buffetLanguages() {
    return {QStringLiteral("ja"), QStringLiteral("en"), QStringLiteral("zh-Hant"),
            QStringLiteral("zh"), QStringLiteral("ko")};
}

QStringList MenuPdfDialogs::buffetLanguageLabels() {
    return {QStringLiteral("🇯🇵 日本語 (Japanese)"), QStringLiteral("🇬🇧 English"),
            QStringLiteral("🇹🇼 繁體中文 (Traditional Chinese)"),
            QStringLiteral("🇨🇳 简体中文 (Simplified Chinese)"), QStringLiteral("🇰🇷 한국어 (Korean)")};
}

// A count of zero stands for the whole menu: (0, 85) names 85 dishes, (12, 85) names 12.
QString MenuPdfDialogs::buffetPreview(int chosenCount, int menuCount) {
    return chosenCount > 0
               ? QStringLiteral("已选定 %1 个限定自助餐菜品").arg(chosenCount)
               : QStringLiteral("包含全部 %1 个菜品").arg(menuCount);
}

ui::Dialog* MenuPdfDialogs::openExportDialog(QWidget* context, ExportChosen chosen) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(heading(QStringLiteral("🌐 语言优先排序模式："), content));
    QComboBox* mode = dropDown(QStringLiteral("pdf_lang_mode"), modeLabels(), content);
    column->addWidget(mode);
    column->addSpacing(6);
    column->addWidget(heading(QStringLiteral("📄 导出格式模板："), content));

    // One row of the dialog. Title and subtitle hold UTF-8 and are read with fromUtf8() below; the
    // name is plain ASCII and becomes the button's object name.
    struct Entry {
        Choice choice;
        const char* name;
        QRgb ink;
        ui::Icon::Kind icon;
        const char* title;
        const char* subtitle;
    };
    const Entry entries[] = {
        {Choice::catalogue, "pdf_export_catalogue", ui::Palette::deepOrange, ui::Icon::Pdf,
         "精美图文菜谱画册 (彩色彩照版)",
         "包含彩照、日语/英语/繁體中文多语言菜名、风味描述与价格，供顾客翻阅"},
        {Choice::checklist, "pdf_export_checklist", ui::Palette::blue, ui::Icon::History,
         "多语言点菜勾选单 (简洁表格版)",
         "包含多语言菜名 (日/英/繁中)、价格及手写数量勾选框，供顾客现场打勾点菜"},
        {Choice::buffet, "pdf_export_buffet", ui::Palette::teal, ui::Icon::Restaurant,
         "🍽️ 自助餐专用菜单 (紧凑版・单语言・无价格)",
         "仅包含限定自助菜品，紧凑排版无价格，支持选择专属单语言（日语/英语/繁体等）"},
    };
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        // Dividers go between the rows, not above the first: three entries get two.
        if (i > 0)
            column->addWidget(divider(content));
        auto* button = new ListEntryButton(ui::Icon::icon(e.icon, QColor(e.ink)),
                                           QString::fromUtf8(e.title), QString::fromUtf8(e.subtitle),
                                           content);
        button->setObjectName(QString::fromLatin1(e.name));
        QFont f = button->titleLabel()->font();
        f.setPixelSize(15);
        f.setBold(true);
        button->titleLabel()->setFont(f);
        // Undoes the single-line title that ListEntryButton sets up.
        button->titleLabel()->setWordWrap(true);
        button->subtitleLabel()->setWordWrap(true);
        // The choice travels as the dialog's result, so a click only closes the dialog and the
        // handler below does the rest. catalogue is 0, which is still a valid QVariant and so is
        // not taken for a cancel.
        const int result = int(e.choice);
        // With the button as context the connection ends with it, so the captured pointer is not
        // used after the button is gone.
        QObject::connect(button, &QAbstractButton::clicked, button, [button, result] {
            if (ui::Dialog* d = ui::Dialog::of(button))
                d->close(result);
        });
        column->addWidget(button);
    }

    ui::DialogOptions options;
    options.objectName = QStringLiteral("menu_pdf_dialog");
    options.titleIcon = ui::Icon::icon(ui::Icon::Pdf, QColor(ui::Palette::red));
    options.maxWidth = 560;
    // The handler runs after this function has returned. A QPointer turns null when its widget is
    // deleted, where a plain pointer would dangle.
    const QPointer<QWidget> from = context;
    const QPointer<QComboBox> modeBox = mode;
    // Cancel carries an empty QVariant, which isValid() tells apart from the entries' results.
    return ui::Dialog::open(
        context, QStringLiteral("导出 A4 菜单 PDF (多语言支持)"), content,
        {ui::DialogAction(QStringLiteral("取消"), QVariant(), ui::ButtonVariant::Text,
                          ui::ButtonTone::Primary, QStringLiteral("pdf_cancel"))},
        [from, modeBox, chosen](const QVariant& result) {
            if (!result.isValid() || !from || !chosen)
                return;
            // A drop-down that is gone counts as index 0. An index outside the enum, such as -1
            // for no selection, falls back to jaEnZh. currentLocale is the upper bound, so a mode
            // added after it would not be reachable.
            const int index = modeBox ? modeBox->currentIndex() : 0;
            const PdfLangMode picked = index >= 0 && index <= int(PdfLangMode::currentLocale)
                                         ? PdfLangMode(index)
                                         : PdfLangMode::jaEnZh;
            chosen(from, Choice(result.toInt()), picked);
        },
        options);
}

ui::Dialog* MenuPdfDialogs::openBuffetDialog(QWidget* context, int chosenCount, int menuCount,
                                             BuffetChosen chosen) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(heading(QStringLiteral("🌐 选择菜单输出语言 (单一语言)："), content));
    QComboBox* language =
        dropDown(QStringLiteral("buffet_pdf_language"), buffetLanguageLabels(), content);
    column->addWidget(language);
    column->addWidget(heading(QStringLiteral("📐 版面排版布局："), content));
    QComboBox* layout = dropDown(QStringLiteral("buffet_pdf_columns"),
                                 {QStringLiteral("2 列大图排版 (推荐・大图清晰・占用空间翻倍)"),
                                  QStringLiteral("3 列大图排版 (3列排布・大图・占用空间翻倍)")},
                                 content);
    column->addWidget(layout);

    auto* info = new InfoBox(content);
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(12, 10, 12, 10);
    infoRow->setSpacing(10);
    auto* icon = new QLabel(info);
    icon->setPixmap(ui::Icon::icon(ui::Icon::Info, QColor(ui::Palette::deepOrange))
                        .pixmap(22, 22));
    // Top-aligned, so the icon stays beside the first line however tall the notes grow.
    infoRow->addWidget(icon, 0, Qt::AlignTop);
    auto* infoText = new QVBoxLayout;
    QLabel* preview = heading(buffetPreview(chosenCount, menuCount), info);
    preview->setObjectName(QStringLiteral("buffet_pdf_preview"));
    // The colour goes into a copy of the palette set on this label alone, so the notes below keep
    // theirs.
    QPalette warm = preview->palette();
    warm.setColor(QPalette::WindowText, QColor(ui::Palette::deepOrange).darker(130));
    preview->setPalette(warm);
    infoText->addWidget(preview);
    auto* notes = new QLabel(QStringLiteral("• 菜品图片与卡片尺寸已增大，每 12 道菜空间占用为原版的 2 倍\n"
                                            "• 紧凑排版，无价格信息\n"
                                            "• 包含单语言菜名、风味描述与用餐规则\n"
                                            "• 专为店内畅吃畅饮桌席提供"),
                             info);
    QFont small = notes->font();
    small.setPixelSize(12);
    notes->setFont(small);
    notes->setWordWrap(true);
    infoText->addWidget(notes);
    infoRow->addLayout(infoText, 1);
    column->addWidget(info);

    ui::DialogOptions options;
    options.objectName = QStringLiteral("buffet_pdf_dialog");
    options.titleIcon = ui::Icon::icon(ui::Icon::Restaurant,
                                               QColor(ui::Palette::deepOrange));
    const QPointer<QWidget> from = context;
    const QPointer<QComboBox> languageBox = language, layoutBox = layout;
    // The generate button's 1 only has to be a valid result; the handler takes the choices from
    // the drop-downs and does not look at the number.
    return ui::Dialog::open(
        context, QStringLiteral("导出自助餐专用菜单 (PDF)"), content,
        {ui::DialogAction(QStringLiteral("取消"), QVariant(), ui::ButtonVariant::Text,
                          ui::ButtonTone::Primary, QStringLiteral("buffet_pdf_cancel")),
         ui::DialogAction(QStringLiteral("⬇ 生成并导出 PDF"), 1, ui::ButtonVariant::Filled,
                          ui::ButtonTone::Primary, QStringLiteral("buffet_pdf_generate"))},
        [from, languageBox, layoutBox, chosen](const QVariant& result) {
            if (!result.isValid() || !from || !chosen)
                return;
            const QStringList codes = buffetLanguages();
            const int li = languageBox ? languageBox->currentIndex() : 0;
            // Index 1 means 3 columns; the first entry, no selection and a drop-down that is gone
            // all mean 2.
            const int columns = layoutBox && layoutBox->currentIndex() == 1 ? 3 : 2;
            // An index out of range falls back to the first language, ja.
            chosen(from, li >= 0 && li < codes.size() ? codes[li] : codes.first(), columns);
        },
        options);
}

ui::Dialog* MenuPdfDialogs::openProgress(QWidget* context, const QString& text) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 16, 8, 8);
    column->setSpacing(16);
    column->addWidget(new BusyRing(content), 0, Qt::AlignHCenter);
    auto* label = new QLabel(text, content);
    // setProgressText() finds the label by this name, so both places must use the same string.
    label->setObjectName(QStringLiteral("menu_pdf_progress_text"));
    label->setAlignment(Qt::AlignCenter);
    // One line wide enough for "正在处理菜品图片及多语言 (200/200)...", so the
    // dialog keeps its size while the text changes.
    label->setMinimumWidth(360);
    QFont f = label->font();
    f.setPixelSize(15);
    label->setFont(f);
    column->addWidget(label);
    ui::DialogOptions options;
    options.objectName = QStringLiteral("menu_pdf_progress");
    options.dismissible = false;
    options.maxWidth = 440;
    return ui::Dialog::open(context, QString(), content, {}, {}, options);
}

void MenuPdfDialogs::setProgressText(ui::Dialog* progress, const QString& text) {
    // A run may report progress after its dialog has gone, so a null dialog or one without content
    // is ignored. A dialog that has no label of this name is left alone too.
    if (!progress || !progress->content())
        return;
    if (auto* label = progress->content()->findChild<QLabel*>(QStringLiteral("menu_pdf_progress_text")))
        label->setText(text);
}

} // namespace talvorin
