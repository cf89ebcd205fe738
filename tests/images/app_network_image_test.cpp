// Menu pictures against the store peer's own picture server.
#include "services/image_cache_manager.h"
#include "support/store_peer.h"
#include "widgets/app_network_image.h"
#include "widgets/version_info.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmapCache>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace talvorin;

namespace {

// Runs picture views against a local picture server and a disk cache in a temporary folder, then
// checks the cache's clean-up, the default picture's address and the version label on their own. A
// view takes its picture from the cache, which downloads what it lacks, and ends as shown or
// failed, trying a fallback address in between. The tests follow this through the view's state,
// the cache's download counter and the list filled by the error builder. Views hold a plain
// pointer to the cache, so they have to be gone before it is replaced or destroyed.
class AppNetworkImageTest : public ::testing::Test {
protected:
    // Also called by hand from tests that loop over cases. It replaces the cache, so the download
    // counter starts at zero and no file from an earlier case is found, but it leaves the error
    // list alone, which those tests clear themselves. QPixmapCache is shared by the whole process,
    // so without clearing it decoded pictures would carry over between tests.
    void SetUp() override {
        ASSERT_TRUE(peer.isRunning()) << peer.failure();
        ASSERT_TRUE(dir.isValid());
        QPixmapCache::clear();
        ImageCacheManager::Settings s;
        // A fresh folder every time, also when a table of cases starts over.
        s.folder = dir.filePath(QStringLiteral("customImageCacheKey%1").arg(++caches));
        cache = std::make_unique<ImageCacheManager>(s);
    }

    QString url(const QString& path) const { return peer.baseUrl() + path; }

    /// A view with an error builder that records what it was given.
    std::unique_ptr<AppNetworkImage> view(const QString& imageUrl, const QString& fallback,
                                          std::optional<int> decodeWidth = 480,
                                          std::optional<int> decodeHeight = 300) {
        AppNetworkImage::Config c;
        c.imageUrl = imageUrl;
        c.fallbackUrl = fallback;
        c.width = 240;
        c.height = 150;
        c.decodeWidth = decodeWidth;
        c.decodeHeight = decodeHeight;
        c.placeholderBuilder = [](const QString&) {
            auto* l = new QLabel(QStringLiteral("…"));
            l->setObjectName(QStringLiteral("placeholder"));
            return l;
        };
        c.errorBuilder = [this](const QString& u, const QString& e) {
            errors.push_back({u, e});
            auto* l = new QLabel(QStringLiteral("no picture"));
            l->setObjectName(QStringLiteral("error_view"));
            return l;
        };
        return std::make_unique<AppNetworkImage>(c, nullptr, cache.get());
    }

    // Runs the event loop until the view leaves Loading, which may be as Shown or as Failed, so
    // callers still check the state. False means that ten seconds passed without a result.
    static bool settle(AppNetworkImage& v) {
        return QTest::qWaitFor([&v] { return v.state() != AppNetworkImage::State::Loading; }, 10000);
    }

    test::StorePeer peer;
    QTemporaryDir dir;
    std::unique_ptr<ImageCacheManager> cache;
    std::vector<std::pair<QString, QString>> errors;
    int caches = 0;
};

TEST_F(AppNetworkImageTest, BlankAddressShowsTheErrorViewAtOnceWithoutLoading) {
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        auto v = view(blank, url(QStringLiteral("/menu/default.webp")));
        EXPECT_EQ(v->state(), AppNetworkImage::State::Failed);
        EXPECT_EQ(v->lastError(), QStringLiteral("Empty URL"));
    }
    // The list is shared by both views, so one error view for each blank address makes two
    // entries; a repeated call for either would make more.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].second, QStringLiteral("Empty URL"));
    EXPECT_EQ(cache->downloadsStarted(), 0);
}

TEST_F(AppNetworkImageTest, LoadsAndDecodesAtTheDecodeSize) {
    // With no decode height given, the width alone fixes the size, so the picture must come out
    // 480 wide whatever its proportions.
    auto v = view(url(QStringLiteral("/menu/dish_101.png")), {}, 480, std::nullopt);
    EXPECT_NE(v->findChild<QLabel*>(QStringLiteral("placeholder")), nullptr)
        << "placeholder while loading";
    ASSERT_TRUE(settle(*v));
    ASSERT_EQ(v->state(), AppNetworkImage::State::Shown) << v->lastError().toStdString();
    EXPECT_EQ(v->pixmap().width(), 480);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AppNetworkImageTest, FallbackRules) {
    struct Case {
        const char* name;
        QString image;
        QString fallback;
        AppNetworkImage::State state;
        // Counts the picture and its fallback together, failed attempts included: a missing
        // picture with a working default makes 2, a fallback that is skipped leaves 1.
        int downloads;
        int errorViews;
    } cases[] = {
        {"missing picture falls back to the default", url(QStringLiteral("/menu/none.png")),
         url(QStringLiteral("/menu/default.webp")), AppNetworkImage::State::Shown, 2, 0},
        {"fallback equal to the address is not tried again", url(QStringLiteral("/menu/none.png")),
         url(QStringLiteral("/menu/none.png")), AppNetworkImage::State::Failed, 1, 1},
        {"no fallback", url(QStringLiteral("/menu/none.png")), QString(),
         AppNetworkImage::State::Failed, 1, 1},
        {"both fail: one error view, no third address", url(QStringLiteral("/menu/none.png")),
         url(QStringLiteral("/menu/gone.png")), AppNetworkImage::State::Failed, 2, 1},
        {"an unreachable server counts as a failed download", QStringLiteral("http://127.0.0.1:9/menu/x.png"),
         url(QStringLiteral("/menu/default.webp")), AppNetworkImage::State::Shown, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fallback must not be on disk yet. With one cache for the whole table, the first case
        // would store default.webp, and the unreachable-server case would then count 1 download
        // instead of 2.
        SetUp();
        errors.clear();
        auto v = view(c.image, c.fallback);
        ASSERT_TRUE(settle(*v));
        QTest::qWait(50); // nothing further may happen after settling
        EXPECT_EQ(v->state(), c.state);
        EXPECT_EQ(cache->downloadsStarted(), c.downloads);
        EXPECT_EQ(int(errors.size()), c.errorViews);
    }
}

TEST_F(AppNetworkImageTest, TwoViewsOfOneAddressShareOneDownloadAndOneFile) {
    const QString u = url(QStringLiteral("/menu/dish_102.png"));
    auto a = view(u, {});
    // The second view asks for another decode size while the first is still loading. The download
    // and the file belong to the address and not to the size, so both counts below stay at 1.
    auto b = view(u, {}, 160, std::nullopt);
    ASSERT_TRUE(settle(*a));
    ASSERT_TRUE(settle(*b));
    EXPECT_EQ(a->state(), AppNetworkImage::State::Shown);
    EXPECT_EQ(b->state(), AppNetworkImage::State::Shown);
    EXPECT_EQ(cache->downloadsStarted(), 1);
    EXPECT_EQ(QDir(cache->cacheFolder()).entryList(QDir::Files).size(), 1);
    // A later view is served from the disk cache.
    QPixmapCache::clear();
    // Width 100 was not asked for before and the decoded pictures are cleared, so only the file on
    // disk can supply this view without raising the counter.
    auto c = view(u, {}, 100, std::nullopt);
    ASSERT_TRUE(settle(*c));
    EXPECT_EQ(cache->downloadsStarted(), 1);
}

TEST_F(AppNetworkImageTest, SettledReachesAListenerConnectedAfterConstructionOnce) {
    const QString picture = url(QStringLiteral("/menu/dish_104.png"));
    {
        // Puts the picture on disk and into the decoded-picture cache.
        auto warm = view(picture, {});
        ASSERT_TRUE(settle(*warm));
    }
    struct Case {
        const char* name;
        QString image;
        bool clearDecoded;
        AppNetworkImage::State state;
    } cases[] = {
        {"blank address", QString(), false, AppNetworkImage::State::Failed},
        {"already decoded", picture, false, AppNetworkImage::State::Shown},
        {"on disk", picture, true, AppNetworkImage::State::Shown},
        {"downloaded", url(QStringLiteral("/menu/dish_105.png")), false, AppNetworkImage::State::Shown},
    };
    // The cases share one cache on purpose, as two of them need the picture stored by the warming
    // view. Their order matters too: "on disk" clears the decoded pictures, so "already decoded"
    // has to come before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.clearDecoded)
            QPixmapCache::clear();
        auto v = view(c.image, {});
        int settled = 0;
        AppNetworkImage::State seen = AppNetworkImage::State::Loading;
        // The view may have settled inside its constructor, before anyone could connect. The
        // signal therefore has to arrive through the event loop, which first runs in the wait
        // below.
        QObject::connect(v.get(), &AppNetworkImage::settled, v.get(), [&] {
            ++settled;
            seen = v->state();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled > 0; }, 10000));
        // Gives a second signal time to arrive; the wait above ends at the first one.
        QTest::qWait(50);
        EXPECT_EQ(settled, 1);
        EXPECT_EQ(seen, c.state);
    }
    // A view gone before its queued signal is delivered emits nothing.
    auto gone = view(QString(), {});
    int late = 0;
    QObject::connect(gone.get(), &AppNetworkImage::settled, [&] { ++late; });
    // A blank address fails during construction, so the signal is already pending here. The view
    // is destroyed before the event loop runs again, and the count must stay at zero.
    gone.reset();
    QTest::qWait(20);
    EXPECT_EQ(late, 0);
}

// Pictures are decoded when first painted; what can go wrong between the
// header check and that moment must still end on a picture or the error view.
TEST_F(AppNetworkImageTest, PicturesThatCannotBeDecodedWhenPaintedMoveOn) {
    // Real bytes of a dish picture, to plant broken copies in the cache.
    QByteArray png;
    {
        auto warm = view(url(QStringLiteral("/menu/dish_106.png")), {});
        ASSERT_TRUE(settle(*warm));
        QFile f(cache->filePathFor(QUrl(url(QStringLiteral("/menu/dish_106.png")))));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        png = f.readAll();
        // Makes sure that the 60 bytes kept for the truncated case are really a cut-off file and
        // not the whole picture.
        ASSERT_GT(png.size(), 100);
    }
    // Garbage fails as soon as the header is read. A PNG signature and header chunk take 33 bytes,
    // so the first 60 bytes still give a valid size, and the damage shows only on decoding. The
    // last kind plants a good file that is deleted later.
    enum class Plant { Garbage, TruncatedAfterHeader, RemovedBeforePainting };
    struct Case {
        const char* name;
        Plant plant;
        bool shownBeforePainting; // the header read as a picture
        QString finalPath;        // the address shown in the end
        // The planted file itself costs no download. The 1 is the default picture in the first two
        // cases and the second fetch of the dish in the third.
        int downloads;            // downloads started by the view
    } cases[] = {
        {"bytes that are no picture fall back at once", Plant::Garbage, false,
         QStringLiteral("/menu/default.webp"), 1},
        {"data broken after a good header fall back when painted",
         Plant::TruncatedAfterHeader, true, QStringLiteral("/menu/default.webp"), 1},
        {"a file the cache dropped before painting is fetched again",
         Plant::RemovedBeforePainting, true, QStringLiteral("/menu/dish_107.png"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        errors.clear();
        const QString image = url(QStringLiteral("/menu/dish_107.png"));
        // The path comes from the cache just made by SetUp, and the file has to be in place before
        // the view is created, or the view would download the picture instead.
        const QString file = cache->filePathFor(QUrl(image));
        // Each branch keeps its QFile in its own block, so the file is closed and its bytes are
        // written out before the view reads it.
        if (c.plant != Plant::RemovedBeforePainting) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.plant == Plant::Garbage ? QByteArray(500, 'x') : png.left(60));
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(png);
        }
        auto v = view(image, url(QStringLiteral("/menu/default.webp")));
        ASSERT_TRUE(settle(*v));
        if (c.shownBeforePainting) {
            EXPECT_EQ(v->state(), AppNetworkImage::State::Shown);
            EXPECT_EQ(v->currentUrl(), image);
            // Removed after the header check and before the first paint, the gap this case is
            // about.
            if (c.plant == Plant::RemovedBeforePainting)
                QFile::remove(file);
            v->resize(240, 150);
            v->grab(); // the first paint decodes
        }
        // The state alone would not do: in two cases it is already Shown before the paint. Waiting
        // for the final address and a picture that is not null shows that the view has really
        // moved on.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return v->state() == AppNetworkImage::State::Shown &&
                       v->currentUrl() == url(c.finalPath) && !v->pixmap().isNull();
            },
            10000))
            << v->currentUrl().toStdString() << " " << v->lastError().toStdString();
        EXPECT_EQ(cache->downloadsStarted(), c.downloads);
        EXPECT_TRUE(errors.empty());
        // After a fallback the broken file must be deleted, or later views of the same address
        // would keep finding it. In the refetch case the file is rightly there again.
        if (c.finalPath != QStringLiteral("/menu/dish_107.png")) {
            EXPECT_FALSE(QFile::exists(file)) << "the broken file stays in the cache";
        }
    }
}

// Views that never come on screen hold no decoded picture.
TEST_F(AppNetworkImageTest, OnlyPaintedViewsDecodeTheirPicture) {
    QScrollArea area;
    area.resize(300, 200);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    std::vector<AppNetworkImage*> views;
    // Six pictures of 150 pixels need about 900 in height against an area of 200, so the last one
    // starts well out of sight.
    for (const char* id : {"201", "202", "203", "204", "251", "252"}) {
        AppNetworkImage::Config c;
        c.imageUrl = url(QStringLiteral("/menu/dish_%1.png").arg(QLatin1String(id)));
        c.width = 240;
        c.height = 150;
        c.decodeWidth = 240;
        c.decodeHeight = 150;
        c.errorBuilder = [](const QString&, const QString&) { return new QLabel; };
        views.push_back(new AppNetworkImage(c, column, cache.get()));
        layout->addWidget(views.back());
    }
    area.setWidget(column);
    // Loading finishes before the area is shown, so the checks below see the effect of painting
    // and not of downloads still under way.
    for (AppNetworkImage* v : views)
        ASSERT_TRUE(settle(*v));
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.grab();
    auto decoded = [](AppNetworkImage* v) {
        QPixmap p;
        // Repeats the key under which a view stores its decoded picture: address, decode width and
        // decode height. It must match the 240 by 150 set above; with another size nothing would
        // be found, and the "scrolled away" check would pass without proving anything.
        return QPixmapCache::find(v->currentUrl() + QStringLiteral("|240|150"), &p);
    };
    EXPECT_TRUE(decoded(views.front())) << "on screen";
    EXPECT_FALSE(decoded(views.back())) << "scrolled away";
    area.ensureWidgetVisible(views.back());
    // Scrolling alone does not guarantee a paint by now; grabbing draws the area at once,
    // including the view that has just come into sight.
    area.grab();
    EXPECT_TRUE(decoded(views.back())) << "scrolled into view";
    for (AppNetworkImage* v : views)
        EXPECT_EQ(v->state(), AppNetworkImage::State::Shown);
}

TEST_F(AppNetworkImageTest, AViewDestroyedWhileLoadingIsNotCalledBack) {
    auto v = view(url(QStringLiteral("/menu/dish_103.png")), {});
    // Destroyed before the event loop has run, so any answer for the picture comes after the view
    // is gone. The test waits until the cache has no active download, giving a stray callback its
    // chance to show.
    v.reset();
    EXPECT_TRUE(QTest::qWaitFor([this] { return cache->activeDownloads() == 0; }, 10000));
    EXPECT_TRUE(errors.empty());
}

TEST(ImageCacheCleanUp, DropsStaleFilesAndKeepsTheMostRecentlyUsed) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("cache"));
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Age is set through the modification time, counted back from one shared moment so that the
    // files stay exactly one second apart. ASSERT_TRUE returns from the lambda only, which must
    // therefore return nothing.
    auto make = [&](const QString& name, qint64 secondsAgo) {
        QFile f(QDir(folder).filePath(name + QStringLiteral(".img")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush(); // a later flush would stamp the file with the current time
        f.setFileTime(now.addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    };
    make(QStringLiteral("stale"), 3700);
    for (int i = 0; i < 205; ++i)
        make(QStringLiteral("f%1").arg(i), 10 + i); // f0 used most recently
    ImageCacheManager::Settings s;
    s.folder = folder;
    // The files must exist before this line. 206 are planted and 200 stay: f0 to f199, aged 10 to
    // 209 seconds, while f200 at 210 seconds is the first one over the count.
    ImageCacheManager cache(s); // cleans up when created
    const QStringList left = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(left.size(), 200);
    EXPECT_FALSE(left.contains(QStringLiteral("stale.img")));
    EXPECT_TRUE(left.contains(QStringLiteral("f0.img")));
    EXPECT_TRUE(left.contains(QStringLiteral("f199.img")));
    EXPECT_FALSE(left.contains(QStringLiteral("f200.img")));
}

// The address is cut at the first "/menu/" and the default picture's path is put there, so a
// doubled "/menu/menu/" comes out with a single one. Without that part, the path is added to the
// whole address, file name included.
TEST(AppNetworkImageFallback, DefaultPictureAddress) {
    EXPECT_EQ(AppNetworkImage::defaultFallbackFor(QStringLiteral("https://s:3001/menu/a/b.png")),
              QStringLiteral("https://s:3001/menu/default.webp"));
    EXPECT_EQ(AppNetworkImage::defaultFallbackFor(QStringLiteral("https://s/x/menu/menu/b.png")),
              QStringLiteral("https://s/x/menu/default.webp"));
    EXPECT_EQ(AppNetworkImage::defaultFallbackFor(QStringLiteral("https://s/img/b.png")),
              QStringLiteral("https://s/img/b.png/menu/default.webp"));
}

TEST(VersionInfoTest, FixedTextInEveryLanguage) {
    VersionInfo v;
    auto* label = v.findChild<QLabel*>(QStringLiteral("version_info_text"));
    // The label is found by its object name, so renaming it fails here. The text is compared whole
    // and has to change together with the widget's. The size must be set in pixels, as pixelSize()
    // gives -1 for a font set in points.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("v3.267.g901dead (2026-10-18)"));
    EXPECT_EQ(label->font().pixelSize(), 12);
}

} // namespace
