// The service-call banner over the connection service's list of open calls:
// rows newest first, their labels, dismissal, and no space without calls.
#include "support/screen_test.h"
#include "widgets/service_call_banner.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvorin::test {
namespace {

// Goes through ServiceCall::toJson, so the tests feed the form that class writes itself instead of
// a hand-made object. A call built without a name gets a null string, which the banner must treat
// as no guest at all.
Json callJson(const QString& id, const QString& table, const DateTime& time,
              const QString& name = {}, const QString& reason = QStringLiteral("🧾 Bill / Check")) {
    ServiceCall call;
    call.id = id;
    call.tableId = table;
    call.customerName = name;
    call.reason = reason;
    call.time = time;
    return call.toJson();
}

// Both functions are called on the class, so these checks need no window, scope or banner.
TEST(ServiceCallBannerTexts, TimesAndTableLabels) {
    // Hours and minutes are padded to two digits on a 24-hour clock: 9:05 reads "09:05" and
    // midnight reads "00:00", not "24:00" or "12:00".
    EXPECT_EQ(ServiceCallBanner::formatTime(DateTime::local(2026, 3, 6, 9, 5)), "09:05");
    EXPECT_EQ(ServiceCallBanner::formatTime(DateTime::local(2026, 3, 6, 21, 30)), "21:30");
    EXPECT_EQ(ServiceCallBanner::formatTime(DateTime::local(2026, 3, 6, 0, 0)), "00:00");
    // The takeaway words match in either case but only as the whole text: "TakeAway" and "t" give
    // the takeaway label, while "takeaway1" is labelled like an ordinary table.
    const struct {
        const char* table;
        const char* label;
    } cases[] = {
        {"takeaway", "外带"}, {"T", "外带"},          {"TakeAway", "外带"},
        {"t", "外带"},        {"takeaway1", "#takeaway1 桌"}, {"5", "#5 桌"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServiceCallBanner::tableLabel(QString::fromUtf8(c.table)), QString::fromUtf8(c.label))
            << c.table;
}

class ServiceCallBannerTest : public FedScreenTest {
protected:
    // The scope must run before the banner is built, because the banner takes the socket by
    // reference.
    void SetUp() override {
        FedScreenTest::SetUp();
        startFedScope();
        showFrame({1280, 720});
        setShotFolder(tempShotFolder(QStringLiteral("customer")));
        page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // Without margins and spacing, content->y() is exactly the height the banner takes up, so
        // 0 proves that a hidden banner leaves no gap.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        banner = new ServiceCallBanner(*socket, page);
        content = new QWidget(page);
        column->addWidget(banner);
        column->addWidget(content, 1);
        frame->pageStack()->replaceRoot(page);
        settleBanner();
    }
    // One handled event can post another, hence several passes. The refresh then brings the rows
    // up to date, and the last pass delivers what it posted, such as layout requests, before a
    // test reads positions.
    void settleBanner() {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        banner->refreshNow();
        QCoreApplication::processEvents();
    }
    // The label is searched inside its own row, since the rows share label names. The two
    // placeholders tell a missing row from a row that lacks this label.
    QString rowText(const QString& id, const QString& part) const {
        QWidget* row = banner->findChild<QWidget*>(QStringLiteral("service_call_row_") + id);
        if (!row)
            return QStringLiteral("<no row>");
        auto* label = row->findChild<QLabel*>(part);
        return label ? label->text() : QStringLiteral("<none>");
    }

    QWidget* page = nullptr;
    ServiceCallBanner* banner = nullptr;
    QWidget* content = nullptr;
};

TEST_F(ServiceCallBannerTest, NoCallsTakeNoSpace) {
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(content->y(), 0) << "the content starts at the top";
}

TEST_F(ServiceCallBannerTest, CallsAreListedNewestFirstAndDismissedOneByOne) {
    // The first event carries a whole list, the second a single call that must join it. Call a is
    // from 09:05 and b from 21:30, so b belongs on top.
    socket->feed("active_service_calls",
                 Json::array({callJson("a", "takeaway", DateTime::local(2026, 3, 6, 9, 5))}));
    socket->feed("service_call", callJson("b", "3", DateTime::local(2026, 3, 6, 21, 30), "Tanaka",
                                          QStringLiteral("🧹 Clear table / plates")));
    settleBanner();
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->shownCallIds(), (QStringList{"b", "a"})) << "the later call comes first";
    EXPECT_GT(content->y(), 0);
    EXPECT_EQ(rowText("b", "service_call_table"), "#3 桌");
    EXPECT_EQ(rowText("b", "service_call_reason"), "🧹 Clear table / plates");
    EXPECT_EQ(rowText("b", "service_call_time"), "21:30");
    EXPECT_EQ(rowText("b", "service_call_customer"), "顾客: Tanaka");
    EXPECT_EQ(rowText("a", "service_call_table"), "外带");
    EXPECT_EQ(rowText("a", "service_call_time"), "09:05");
    EXPECT_EQ(rowText("a", "service_call_customer"), "<none>") << "no name, no guest line";
    shoot(QStringLiteral("service_call_banner"));

    click(banner->findChild<QPushButton*>(QStringLiteral("service_call_dismiss_b")));
    settleBanner();
    EXPECT_EQ(banner->shownCallIds(), QStringList{"a"});
    // The call must leave the connection's own list as well; a row that was merely hidden would
    // come back with the next refresh.
    EXPECT_EQ(socket->activeServiceCalls().size(), 1);
    click(banner->findChild<QPushButton*>(QStringLiteral("service_call_dismiss_a")));
    settleBanner();
    EXPECT_FALSE(banner->isVisible()) << "the banner goes with the last call";
    EXPECT_EQ(content->y(), 0);

    // A new call after the last dismissal has to bring the hidden banner back.
    socket->feed("service_call", callJson("c", "7", DateTime::local(2026, 3, 6, 12, 0)));
    settleBanner();
    EXPECT_TRUE(banner->isVisible());
    socket->feed("service_call_dismissed", Json{{"callId", "c"}});
    settleBanner();
    EXPECT_FALSE(banner->isVisible()) << "a dismissal from another device clears it too";
}

} // namespace
} // namespace talvorin::test
