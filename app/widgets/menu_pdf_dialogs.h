#pragma once

// The dialogs of the menu export (see menu_pdf_service.h for their element
// names): what staff choose, without starting anything themselves.

#include "services/menu_pdf_texts.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace talvorin {

namespace ui {
class Dialog;
}

class MenuPdfDialogs {
public:
    enum class Choice { catalogue, checklist, buffet };

    /// Called after the export dialog closed on an entry, with the widget it
    /// was opened from and the chosen language mode.
    using ExportChosen = std::function<void(QWidget* from, Choice choice, PdfLangMode mode)>;
    /// The export dialog: a tap outside or "取消" closes it without a choice.
    static ui::Dialog* openExportDialog(QWidget* context, ExportChosen chosen);

    /// Called after the buffet dialog closed on its button.
    using BuffetChosen =
        std::function<void(QWidget* from, const QString& language, int columns)>;
    /// The buffet dialog; `chosenCount` is the buffet's item ids, `menuCount`
    /// the menu's dishes (for the preview line).
    static ui::Dialog* openBuffetDialog(QWidget* context, int chosenCount, int menuCount,
                                        BuffetChosen chosen);
    /// "已选定 N 个限定自助餐菜品", or "包含全部 M 个菜品" without item ids.
    static QString buffetPreview(int chosenCount, int menuCount);

    /// The labels of the language modes, in PdfLangMode order.
    static QStringList modeLabels();
    /// The buffet languages and their labels, in the drop-down's order.
    static QStringList buffetLanguages();
    static QStringList buffetLanguageLabels();

    /// The progress dialog of a run: a spinning ring and `text`; it cannot
    /// be dismissed, only closed by the run.
    static ui::Dialog* openProgress(QWidget* context, const QString& text);
    /// Shows `text` in an open progress dialog (nothing for a null one).
    static void setProgressText(ui::Dialog* progress, const QString& text);
};

} // namespace talvorin
