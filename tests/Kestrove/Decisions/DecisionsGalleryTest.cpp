#include "Kestrove/Decisions/DecisionsView.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Decisions/DecisionsQueue.h"
#include "Kestrove/Decisions/QueueViews.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

// The screen under its toolbar, as the workspace's detail column shows it.
class DecisionsGalleryFrame final : public QWidget {
public:
    DecisionsGalleryFrame(app::AppModel& model, Appearance appearance)
    {
        const auto [column, toolbar] = galleryColumnWithToolbar(*this, appearance);
        screen = new app::DecisionsView(model, this);
        column->addWidget(screen, 1);
        screen->addPageActions(*toolbar);
        resize(1240, 900);
    }

    app::DecisionsView* screen = nullptr;
};

class DecisionsGallery : public SampleGalleryTest {
protected:
    void SetUp() override
    {
        // Twenty-five minutes after the sample inbox was made.
        wall->set(at("2026-03-09T08:25:00Z"));
        SampleGalleryTest::SetUp();
        ASSERT_TRUE(model->store()->inbox());
    }
    void save(QWidget& widget, const QString& name, Appearance appearance)
    {
        // Twice: a question's thumbnail is decoded off the main thread after the first round, then fades in.
        settle(500);
        settle(500);
        saveGalleryShot(widget.grab().toImage(), QStringLiteral("decisions-"), name, appearance);
    }
};

// Every bucket with an entry selected, a batch waiting for confirmation, loading and nothing
// waiting; in both appearances.
TEST_F(DecisionsGallery, TheScreenInEachBucketAndStateInBothAppearances)
{
    const auto sample = model->store()->receivedInbox();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        model->store()->setReceivedInbox(sample);
        {
            model->setFocusedInboxKey("proposal-15");
            DecisionsGalleryFrame frame(*model, appearance);
            frame.show();
            auto& screen = *frame.screen;
            EXPECT_EQ(screen.selection().bucket, InboxBucket::decide);
            ASSERT_EQ(screen.batchCards().size(), 1u) << "the sample's three proposals on one Task";
            EXPECT_EQ(screen.batchCards()[0]->batch().items.size(), 3u);
            EXPECT_EQ(screen.page().counts, (std::array<std::int64_t, 3>{8, 5, 2}));
            save(frame, QStringLiteral("decide"), appearance);

            screen.pickBucket(InboxBucket::review);
            screen.choose("readiness_reassessment-52");
            EXPECT_EQ(screen.page().sections.size(), 4u) << "today, yesterday, this week and earlier";
            save(frame, QStringLiteral("review"), appearance);

            screen.pickBucket(InboxBucket::answer);
            EXPECT_EQ(screen.selection().selectedKey, "question-301");
            save(frame, QStringLiteral("answer"), appearance);

            screen.pickBucket(InboxBucket::decide);
            screen.batchCards()[0]->acceptAllButton()->click();
            ASSERT_TRUE(screen.confirmation());
            app::forceAppearance(*screen.confirmation(), appearance);
            save(*screen.confirmation(), QStringLiteral("confirm-accept-all"), appearance);
            screen.confirmation()->reject();
        }
        {
            model->store()->setReceivedInbox(std::nullopt);
            DecisionsGalleryFrame frame(*model, appearance);
            frame.resize(1240, 640);
            frame.show();
            EXPECT_EQ(frame.screen->page().pane, app::DecisionsPane::loading);
            save(frame, QStringLiteral("loading"), appearance);

            Inbox nothing;
            nothing.generatedAt = at("2026-03-09T08:00:00Z");
            model->store()->setReceivedInbox(nothing);
            EXPECT_EQ(frame.screen->page().pane, app::DecisionsPane::empty);
            save(frame, QStringLiteral("empty"), appearance);
        }
    }
    model->store()->setReceivedInbox(sample);
}

} // namespace
} // namespace kestrove::test
