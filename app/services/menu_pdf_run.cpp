/*
 * Carries one export through a chain of event-loop steps, each started by the end of the one
 * before. start() settles the dish list, a zero timer loads the fonts, fetchNext() comes back
 * through its callbacks until the list is used up, afterPictures() adds the logo, and finish()
 * renders and posts the outcome. The checklist goes from the fonts straight to finish(). What the
 * steps gather waits in members until finish() copies it into the content.
 */
#include "services/menu_pdf_run.h"

#include "platform/clock.h"
#include "platform/my_http_overrides.h"
#include "services/menu_pdf_documents.h"
#include "services/menu_pdf_resources.h"

#include <QTimer>

#include <exception>

namespace talvorin {

MenuPdfRun::MenuPdfRun(Request request, Progress progress, Done done, QNetworkAccessManager* http,
                       QObject* parent)
    : QObject(parent)
    , request_(std::move(request))
    , progress_(std::move(progress))
    , done_(std::move(done))
    , http_(http ? http : MyHttpOverrides::createHttpClient(this)) {
    // Settled once here, so the fonts and the fallback logo come from the same folder.
    if (request_.assetFolder.isEmpty())
        request_.assetFolder = MenuPdfResources::defaultAssetFolder();
}

QString MenuPdfRun::fileNameFor(const Request& request) {
    switch (request.document) {
    case Document::catalogue:
        return MenuPdfDocuments::kCatalogueFileName;
    case Document::checklist:
        return MenuPdfDocuments::kChecklistFileName;
    case Document::buffet:
        return MenuPdfDocuments::buffetFileName(request.buffetLanguage);
    }
    return {};
}

void MenuPdfRun::report(const QString& text) {
    // Calling an empty std::function throws, so a run without a progress callback stays silent.
    if (progress_)
        progress_(text);
}

void MenuPdfRun::start() {
    switch (request_.document) {
    case Document::catalogue:
        report(QStringLiteral("正在准备多语言菜品数据..."));
        fetchList_ = request_.items;
        break;
    case Document::buffet:
        report(QStringLiteral("正在准备自助餐菜品数据..."));
        // The request's own list is replaced because finish() lays out request_.items: the pages
        // and the fetched pictures then cover the same dishes.
        request_.items = MenuPdfDocuments::buffetDishes(request_.items, request_.buffetConfig);
        fetchList_ = request_.items;
        break;
    case Document::checklist:
        report(QStringLiteral("Generating Multi-Lang Checklist PDF..."));
        break;
    }
    next_ = 0;
    // Continue on the loop, so the progress shows before the fonts load and
    // `done` never runs inside start().
    QTimer::singleShot(0, this, [this] {
        fonts_ = MenuPdfResources::loadFontTheme(request_.assetFolder);
        if (request_.document == Document::checklist)
            finish();
        else
            fetchNext();
    });
}

void MenuPdfRun::fetchNext() {
    if (next_ >= fetchList_.size()) {
        afterPictures();
        return;
    }
    // next_ moves on before the report, which makes the count start at one: with 3 dishes the
    // first call reads index 0 and reports 1/3.
    const MenuItem& item = fetchList_[next_++];
    const QString template_ = request_.document == Document::buffet
                                  ? QStringLiteral("正在处理自助餐图片 (%1/%2)...")
                                  : QStringLiteral("正在处理菜品图片及多语言 (%1/%2)...");
    report(template_.arg(next_).arg(fetchList_.size()));
    // The timer unwinds the stack between dishes; direct calls would nest once more for each dish
    // in a row without a picture.
    if (item.imageUrl.isEmpty()) {
        QTimer::singleShot(0, this, &MenuPdfRun::fetchNext);
        return;
    }
    const QString id = item.id;
    MenuPdfResources::fetchPicture(http_, item.imageUrl, this,
                                   [this, id](std::optional<QByteArray> png) {
                                       // A dish that gets no bytes has no entry, and the chain
                                       // goes on either way. Of two dishes with the same id the
                                       // later picture stays.
                                       if (png)
                                           pictures_.insert(id, QImage::fromData(*png, "PNG"));
                                       fetchNext();
                                   });
}

void MenuPdfRun::afterPictures() {
    MenuPdfResources::loadLogo(http_, request_.baseUrl, request_.assetFolder, this,
                               [this](std::optional<QByteArray> bytes) {
                                   // No format is named, unlike for the dish pictures: the asset
                                   // logo arrives as its file is, so Qt detects the format from
                                   // the bytes.
                                   if (bytes)
                                       logo_ = QImage::fromData(*bytes);
                                   if (request_.document == Document::catalogue)
                                       report(QStringLiteral("正在排版多语言 A4 菜谱画册..."));
                                   finish();
                               });
}

void MenuPdfRun::finish() {
    Outcome outcome;
    outcome.fileName = fileNameFor(request_);
    // An exception from building or rendering becomes an error text here, since Qt does not
    // support exceptions passing through its event loop.
    try {
        MenuPdfContent content;
        content.items = request_.items;
        content.storeName = request_.storeName;
        content.mode = request_.mode;
        content.uiLanguage = request_.uiLanguage;
        content.categoryNotes = request_.categoryNotes;
        content.pictures = pictures_;
        content.logo = logo_;
        content.language = request_.buffetLanguage;
        content.columns = request_.columns;
        content.buffetConfig = request_.buffetConfig;
        const DateTime today = Clock::now().toLocal();
        content.dateText = QStringLiteral("%1-%2-%3")
                               .arg(today.year(), 4, 10, QLatin1Char('0'))
                               .arg(today.month(), 2, 10, QLatin1Char('0'))
                               .arg(today.day(), 2, 10, QLatin1Char('0'));
        pdf::DocumentSpec spec;
        switch (request_.document) {
        case Document::catalogue:
            spec = MenuPdfDocuments::catalogue(content);
            break;
        case Document::checklist:
            spec = MenuPdfDocuments::checklist(content);
            break;
        case Document::buffet:
            spec = MenuPdfDocuments::buffet(content);
            break;
        }
        const pdf::RenderedDocument doc = pdf::render(spec, fonts_);
        outcome.pdf = doc.pdf;
        outcome.pageCount = doc.pagination.pageCount;
        outcome.error = doc.error;
    } catch (const std::exception& e) {
        outcome.pdf.clear();
        outcome.error = QString::fromUtf8(e.what());
    }
    // ok() tests only the error, so an empty result needs one; an error that is already set is
    // kept.
    if (outcome.error.isEmpty() && outcome.pdf.isEmpty())
        outcome.error = QStringLiteral("the document came out empty");
    // The lambda holds its own copies of the callback and the outcome, as it runs after finish()
    // has returned.
    const Done done = done_;
    QTimer::singleShot(0, this, [done, outcome] {
        if (done)
            done(outcome);
    });
}

} // namespace talvorin
