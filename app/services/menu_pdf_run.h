#pragma once

#include "models/menu_item.h"
#include "platform/pdf_page_layout.h"
#include "services/menu_pdf_texts.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace talvorin {

/// One export of a menu document, without any screen: it loads the fonts,
/// fetches the pictures one after the other and then the logo (catalogue and
/// buffet menu), lays the document out and gives its bytes and file name.
/// Nothing of a run outlives it; a new run starts from scratch.
///
/// Progress texts, in order: the catalogue "正在准备多语言菜品数据...", then
/// "正在处理菜品图片及多语言 (i/N)..." before each item (with or without a
/// picture), then "正在排版多语言 A4 菜谱画册..."; the buffet menu
/// "正在准备自助餐菜品数据..." and "正在处理自助餐图片 (i/N)..."; the checklist
/// "Generating Multi-Lang Checklist PDF...".
class MenuPdfRun : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    enum class Document { catalogue, checklist, buffet };

    struct Request {
        Document document = Document::catalogue;
        QList<MenuItem> items;
        QString storeName;
        // Catalogue and checklist.
        PdfLangMode mode = PdfLangMode::jaEnZh;
        QString uiLanguage = QStringLiteral("en");
        std::optional<Json> categoryNotes;
        // Buffet menu: the configuration as it is when the run starts.
        QString buffetLanguage = QStringLiteral("ja");
        int columns = 2;
        std::optional<Json> buffetConfig;
        /// The store server, for the logo "/menu/logo.png" (empty: none).
        QString baseUrl;
        /// Fonts and the fallback logo (empty: the folder beside the program).
        QString assetFolder;
    };

    struct Outcome {
        QByteArray pdf;
        QString fileName;
        int pageCount = 0;
        QString error; ///< not empty when the run failed
        bool ok() const { return error.isEmpty(); }
    };

    using Progress = std::function<void(const QString& text)>;
    using Done = std::function<void(const Outcome& outcome)>;

    /// `http` serves the picture requests (null: a client of the process-wide
    /// configuration, owned by the run).
    MenuPdfRun(Request request, Progress progress, Done done, QNetworkAccessManager* http = nullptr,
               QObject* parent = nullptr);

    /// Starts the run: `progress` may be called at once; `done` runs exactly
    /// once, later on the event loop, unless the run is destroyed first.
    void start();

    /// The document's file name for a request.
    static QString fileNameFor(const Request& request);

private:
    void fetchNext();
    void afterPictures();
    void finish();
    void report(const QString& text);

    Request request_;
    Progress progress_;
    Done done_;
    QNetworkAccessManager* http_ = nullptr;
    QList<MenuItem> fetchList_;
    qsizetype next_ = 0;
    QHash<QString, QImage> pictures_;
    QImage logo_;
    pdf::DocumentFonts fonts_;
};

} // namespace talvorin
