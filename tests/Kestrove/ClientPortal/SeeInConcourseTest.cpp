/*
 * Checks the controls that lead to Concourse: how repeated presses are held back, what a screen
 * reader hears and what the preview request carries. A press runs a coroutine on the test
 * executor, and advance() steps through the one-second rest that follows, so its end is checked to
 * the millisecond.
 */
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"
#include "Kestrove/Views/OverviewActions.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class SeeInConcourseTest : public AppModelTest {};

TEST_F(SeeInConcourseTest, LinksThatShareAFlagRunOneAtATimeAndRestASecondAfter)
{
    auto shared = std::make_shared<app::ConcourseRunning>();
    app::SeeInConcourseLink first(13, QFont::Medium, Tokens::Palette::text1, Tokens::Palette::accentInk);
    app::SeeInConcourseLink second(13, QFont::Medium, Tokens::Palette::text1, Tokens::Palette::accentInk);
    int runs = 0;
    for (auto* link : {&first, &second}) {
        // With one flag between them, a press on either link blocks both: the three clicks below
        // leave runs at 1.
        link->setSharedRunning(shared);
        link->setAction(executor, [&runs]() -> Task<void> {
            ++runs;
            co_return;
        });
    }
    first.click();
    first.click();
    second.click();
    run();
    EXPECT_EQ(runs, 1) << "a second press within the running time is ignored";
    EXPECT_FALSE(first.isEnabled());
    EXPECT_FALSE(second.isEnabled());
    // The action ends at once, yet the rest lasts the full second: still running at 999 ms,
    // enabled at 1000.
    advance(std::chrono::milliseconds(999));
    EXPECT_TRUE(second.running());
    advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(second.running());
    EXPECT_TRUE(first.isEnabled());
    EXPECT_TRUE(second.isEnabled());

    // No flag is shared here, so the button holds back its own presses: two clicks take runs from
    // 1 to 2, not 3.
    app::SeeInConcourseButton button;
    button.setAction(executor, [&runs]() -> Task<void> {
        ++runs;
        co_return;
    });
    button.click();
    button.click();
    run();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(button.isEnabled());
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(button.isEnabled());
}

// The link shows an arrow that it leaves the app; a screen reader hears its words alone.
TEST_F(SeeInConcourseTest, TheLinksArrowIsNotRead)
{
    app::SeeInConcourseLink link(13, QFont::Medium, Tokens::Palette::text1, Tokens::Palette::accentInk);
    link.show();
    EXPECT_EQ(link.text(), QStringLiteral("See in Concourse \u2197"));
    EXPECT_EQ(accessibleReading(link), "link: See in Concourse");
}

TEST_F(SeeInConcourseTest, AProjectsPreviewSendsNoBodyATasksOnlyItsId)
{
    enterWorkspace();
    start(app::concoursePreview(*model, 4));
    start(app::concoursePreview(*model, 4, 12));
    run();
    const auto requests = transport->requests(HTTPMethod::post, "projects/4/concourse_preview");
    ASSERT_EQ(requests.size(), 2U);
    // A missing body and an empty one both count as no body.
    EXPECT_FALSE(requests[0].body && !requests[0].body->empty());
    ASSERT_TRUE(requests[1].body);
    EXPECT_EQ(*requests[1].body, R"({"task_id":12})");
}

} // namespace
} // namespace kestrove::test
