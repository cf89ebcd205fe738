// The card delegate reads each row through the model's roles, so a proxy in
// between paints the proxy's row and a foreign model paints nothing; and its
// cached card pictures are painted anew whenever what the card shows changes.
#include "generated/app_localizations.h"
#include "kitchen_fixtures.h"
#include "screens/kitchen/kitchen_card_delegate.h"
#include "screens/kitchen/kitchen_card_model.h"

#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <functional>

namespace talvorin {
namespace {

using test::kitchenDish;
using test::kline;
using test::korder;
using test::kT0;

// Renders single rows of a card model into off-screen images and compares the images, so no view
// or window is involved. The fixture fills a model with three cards and gives the delegate a card
// size and a context of time, language and text catalogue. Each test then varies the context, the
// cards or the model in front of the delegate and looks at whether the picture differs. The images
// share one size, one format and a white ground, so an inequality means different pixels.
const QSize kCard(360, KitchenCardDelegate::kCardHeight);

KitchenCardContext contextAt(const DateTime& now, const AppLocale& locale = AppLocale::en()) {
    return {now, locale, &AppLocalizations::of(locale), {}};
}

/// Three cards of one table, in this order: dish 12 (one portion), dish 20
/// (two, with options), dish 31 (preparing).
std::vector<KitchenDishGroup> threeCards() {
    Order o = korder("1", "5",
                     {kline("a", kitchenDish("12")), kline("b1", kitchenDish("20")),
                      kline("b2", kitchenDish("20")),
                      kline("c", kitchenDish("31"), OrderStatus::preparing)});
    // Both portions of dish 20 get the same options, since lines with differing options would fall
    // into separate cards and there would be four rows.
    o.items[1].selectedOptions = o.items[2].selectedOptions = TextMap{{"size", "L"}};
    return kitchen::buildCards({o}, QStringLiteral("all"), kT0());
}

/// What the delegate paints for `index` on white.
QImage paintRow(const KitchenCardDelegate& delegate, const QModelIndex& index) {
    QImage image(kCard, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), kCard);
    delegate.paint(&painter, option, index);
    return image;
}

QImage blank() {
    QImage image(kCard, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

class KitchenCardDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setCards(threeCards());
        ASSERT_EQ(model.rowCount(), 3);
        delegate.setCardSize(kCard);
        delegate.setContext(contextAt(kT0()));
    }

    KitchenCardModel model;
    KitchenCardDelegate delegate;
};

TEST_F(KitchenCardDelegateTest, BehindASortingProxyItPaintsTheProxysRow) {
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setSortRole(KitchenCardModel::CardKeyRole);
    proxy.sort(0, Qt::DescendingOrder);
    const QModelIndex first = proxy.index(0, 0);
    ASSERT_EQ(proxy.mapToSource(first).row(), 2) << "the proxy turns the rows around";

    const QImage throughProxy = paintRow(delegate, first);
    // Without this check two empty pictures would also pass the comparison below.
    EXPECT_NE(throughProxy, blank()) << "the card is painted, not skipped";
    EXPECT_EQ(throughProxy, paintRow(delegate, model.index(2)));
    // The proxy's index has row 0 while its card is source row 2, so a delegate that used the row
    // number on the source model would paint this picture.
    EXPECT_NE(throughProxy, paintRow(delegate, model.index(0))) << "not the source's first row";
}

TEST_F(KitchenCardDelegateTest, PaintsNothingWithoutACardOrACatalogue) {
    QStringListModel foreign({QStringLiteral("not a card")});
    EXPECT_EQ(paintRow(delegate, foreign.index(0)), blank()) << "a row without a card";
    // Row 0 does have a card, so only the null catalogue can keep this picture white; the foreign
    // row above was painted with the full context for the same reason.
    delegate.setContext({kT0(), AppLocale::en(), nullptr, {}});
    EXPECT_EQ(paintRow(delegate, model.index(0)), blank()) << "no catalogue";
}

TEST_F(KitchenCardDelegateTest, ACachedPictureGivesWayWhenWhatTheCardShowsChanges) {
    struct Case {
        const char* name;
        std::function<void(KitchenCardModel&, KitchenCardDelegate&)> change;
    } cases[] = {
        {"a portion joins the card (same key, new revision)",
         [](KitchenCardModel& m, KitchenCardDelegate&) {
             std::vector<KitchenDishGroup> cards = m.cards();
             // The portion is appended straight to the card and the key is left alone, so a cache
             // looked up by key only would still return the picture of two portions.
             cards[1].items << kline("b3", kitchenDish("20"));
             m.setCards(std::move(cards));
         }},
        {"a minute more waited",
         [](KitchenCardModel&, KitchenCardDelegate& d) {
             d.setContext(contextAt(kT0().add(Duration::minutes(1))));
         }},
        {"another language",
         [](KitchenCardModel&, KitchenCardDelegate& d) {
             d.setContext(contextAt(kT0(), AppLocale::zh()));
         }},
        {"a command of the card starts",
         [](KitchenCardModel& m, KitchenCardDelegate&) {
             m.setBusyKeys({kitchen::busyKey(m.card(1))});
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from its own model and delegate, so neither a changed context nor a
        // cached picture carries over from the case before.
        KitchenCardModel m;
        m.setCards(threeCards());
        KitchenCardDelegate d;
        d.setCardSize(kCard);
        d.setContext(contextAt(kT0()));
        const QImage before = paintRow(d, m.index(1));
        // Two paints must agree first; otherwise the inequality below could come from something
        // other than the change.
        ASSERT_EQ(paintRow(d, m.index(1)), before) << c.name << ": the picture is steady";
        c.change(m, d);
        EXPECT_NE(paintRow(d, m.index(1)), before) << c.name;
    }
}

} // namespace
} // namespace talvorin
