/*
 * Draws the code summary card in light and dark, saves the pictures through saveGalleryShot, and
 * checks the focus mark on two of its controls. The fixture puts one answer per drawn CodeState
 * into the model's store under Task ids 1 to 5, and a frame stacks one card for each id it is
 * given. Cards are built from the model and an id, so the store is filled in SetUp before a frame
 * exists. The tests then toggle parts of a card and save the window once it has settled.
 */
#include "Kestrove/Inspector/CodeSummaryCard.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Time.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

// The short sha is completed with a fixed tail, so two commits differ in sha only if their short
// shas differ. The full sha has to be built before the address, which ends in it.
PushedCommit codeGalleryCommit(std::string shortSha, std::string title, std::vector<CommitFile> files,
                               std::string_view at)
{
    PushedCommit commit;
    commit.shortSha = std::move(shortSha);
    commit.sha = commit.shortSha + "9f2c41d07be51a3c88e0d6b2f4a1c93e5d";
    commit.title = std::move(title);
    commit.url = URL{"https://github.com/orchard-co/ledger/commit/" + commit.sha};
    commit.committedAt = platform::parseISO8601(at);
    commit.files = std::move(files);
    return commit;
}

// Builds the same five commits for each state and adds only what that state needs: a summary, a
// count of new commits or a reason.
TaskCommits codeGalleryCommits(CodeState state)
{
    TaskCommits answer;
    answer.state = state;
    answer.commits = {
        codeGalleryCommit("3a91c0e", "Retry uploads that time out with backoff",
                          {{"Sources/Upload/UploadQueue.swift", FileStatus::modified},
                           {"Sources/Upload/Backoff.swift", FileStatus::added}},
                          "2026-03-04T14:12:00Z"),
        codeGalleryCommit("b27d4f1", "Keep the queue across restarts",
                          {{"Sources/Upload/QueueStore.swift", FileStatus::added},
                           {"Sources/Upload/LegacyQueue.swift", FileStatus::removed}},
                          "2026-03-04T15:40:00Z"),
        codeGalleryCommit("c08e2b9", "Show upload progress in the status bar",
                          {{"Sources/UI/StatusBar.swift", FileStatus::modified}}, "2026-03-04T16:05:00Z"),
        codeGalleryCommit("d4410aa", "Document the retry limits",
                          {{"docs/uploads.md", FileStatus::modified}}, "2026-03-04T16:31:00Z"),
        codeGalleryCommit("e9b3c27", "Test the queue after a crash",
                          {{"Tests/Upload/QueueStoreTests.swift", FileStatus::added}}, "2026-03-04T17:02:00Z"),
    };
    // Set by hand to match the paths above: 2 + 2 + 1 + 1 + 1 = 7, with no path listed twice.
    // Change it together with the files.
    answer.filesCount = 7;
    // Commits that are counted but not listed, so the card stands for 5 + 2 = 7 commits. The link
    // to them also needs compareUrl.
    answer.moreOnGithub = 2;
    answer.compareUrl = URL{"https://github.com/orchard-co/ledger/compare/3a91c0e...e9b3c27"};
    answer.pullRequestUrl = URL{"https://github.com/orchard-co/ledger/pull/218"};
    if (state == CodeState::written || state == CodeState::newCommits) {
        CodeSummary summary;
        summary.body = "Uploads that time out are now retried with a growing pause, and the queue of waiting "
                       "uploads survives a restart. The status bar shows how far the current upload has come.";
        summary.throughSha = answer.commits[4].sha;
        summary.writtenAt = *platform::parseISO8601("2026-03-04T17:20:00Z");
        // Areas refer to commits by full sha, so the commit list must be filled first. Indexes 0
        // and 3, 1 and 4, and 2 place each of the five commits in exactly one area.
        summary.areas = {
            {"Retries with backoff", "Timed-out uploads try again after 2, 4 and 8 seconds.",
             "The queue waits longer after each failure and gives up after the third, leaving the upload "
             "marked as failed so that it can be retried by hand.",
             {answer.commits[0].sha, answer.commits[3].sha}},
            {"A queue that survives restarts", "Waiting uploads are kept on disk.",
             "The old in-memory queue is gone.", {answer.commits[1].sha, answer.commits[4].sha}},
            {"Progress in the status bar", "The current upload shows its progress.", "A thin bar.",
             {answer.commits[2].sha}},
        };
        answer.summary = summary;
        if (state == CodeState::newCommits) answer.newCommits = 2;
    }
    if (state == CodeState::unavailable) answer.unavailableReason = "ai_off";
    return answer;
}

class CodeSummaryGalleryTest : public AppModelTest {
protected:
    // Being a member, the guard exists before SetUp runs and is still there when TearDown asks for
    // its messages.
    QtMessageGuard qtMessages;
    void SetUp() override
    {
        AppModelTest::SetUp();
        signIn();
        // The keys are the Task ids the tests hand to the frame, so a new state needs both a row
        // here and its id there.
        model->store()->editTaskCommits([](IdTable<TaskCommits>& table) {
            table[1] = codeGalleryCommits(CodeState::written);
            table[2] = codeGalleryCommits(CodeState::newCommits);
            table[3] = codeGalleryCommits(CodeState::writing);
            table[4] = codeGalleryCommits(CodeState::unavailable);
            table[5] = codeGalleryCommits(CodeState::noPushes);
        });
    }
    // Pending deleteLater calls are carried out first, so that a message from a widget's
    // destructor still counts. The base fixture is torn down last, after the widgets that used its
    // model.
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
    // Delivers pending deletions before the grab, so widgets already given up with deleteLater are
    // not in the picture.
    void save(QWidget& widget, const QString& name, Appearance appearance)
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A toggle's motion has come to rest.
        QTest::qWait(250);
        saveGalleryShot(widget.grab().toImage(), QStringLiteral("code-summary-"), name, appearance);
    }
};

// The cards on the canvas, as a Task's Work History stacks them.
class CodeSummaryGalleryFrame final : public QWidget {
public:
    CodeSummaryGalleryFrame(app::AppModel& model, Appearance appearance, std::vector<std::int64_t> taskIds)
    {
        paintGalleryCanvas(*this, appearance);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(32, 28, 32, 28);
        column->setSpacing(20);
        for (const auto id : taskIds) {
            // The frame is passed as parent and owns the cards; the vector below only points at
            // them. Task 5 gets no repository, so its notice has to name the Project instead.
            cards.push_back(new app::CodeSummaryCard(model, id, "Ledger", id == 5 ? std::nullopt
                                                                                  : std::optional<std::string>("orchard-co/ledger"),
                                                     0, this));
            column->addWidget(cards.back());
        }
        // Takes up the spare height, so the cards stay at the top of a window taller than they
        // are.
        column->addStretch(1);
    }
    // In the order of taskIds, so with {3, 4, 5} cards[0] shows Task 3.
    std::vector<app::CodeSummaryCard*> cards;
};

TEST_F(CodeSummaryGalleryTest, EveryFaceOfTheCardInBothAppearances)
{
    // The call flips the setting, so it is made only when needed. With Zulu time the pictures do
    // not depend on the zone of the machine.
    if (model->timeReference() != TimeReference::zulu) model->toggleTimeReference();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        {
            // The inner block destroys this frame before the next one is shown.
            CodeSummaryGalleryFrame frame(*model, appearance, {1, 2});
            frame.resize(760, 1180);
            frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            // Only the first card's first area is opened, so one picture holds both open and
            // closed areas.
            frame.cards[0]->toggleArea(0);
            save(frame, QStringLiteral("summary"), appearance);
        }
        {
            CodeSummaryGalleryFrame frame(*model, appearance, {3, 4, 5});
            frame.resize(760, 1000);
            frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            // Row 1 is among the three that a folded list shows, and its commit has one added and
            // one removed file.
            frame.cards[0]->toggleCommit(frame.cards[0]->facts().commits[1].sha);
            save(frame, QStringLiteral("commits"), appearance);
            // Five commits fold to three rows and an offer of 2 more; this brings out all five.
            // The third card is the notice and has no list to unfold.
            frame.cards[0]->showAll();
            frame.cards[1]->showAll();
            save(frame, QStringLiteral("commits-all"), appearance);
        }
    }
}

// A header and a link of the card the keyboard reaches show the app's focus mark.
TEST_F(CodeSummaryGalleryTest, AHeaderAndALinkShowTheFocusMarkOnlyFromTheKeyboard)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        CodeSummaryGalleryFrame frame(*model, appearance, {1});
        frame.resize(760, 700);
        frame.show();
        // Keyboard focus goes to a widget only in the active window, hence the wait for activation
        // and not just for exposure.
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        QWidget* header = nullptr;
        for (auto* part : frame.cards[0]->findChildren<QWidget*>())
            if (part->property("kestroveCodeFocusKey").isValid()) {
                header = part;
                break;
            }
        auto* link = frame.cards[0]->findChild<QWidget*>(QStringLiteral("codeLink"));
        // Stops here if either control was not found, since both are dereferenced below.
        ASSERT_TRUE(header && link);
        for (QWidget* control : {header, link}) expectFocusMarkOnlyFromTheKeyboard(*control);
        // Focus is given again with the Tab reason, so that the picture shows the header as the
        // keyboard reaches it.
        header->setFocus(Qt::TabFocusReason);
        save(frame, QStringLiteral("header-focus"), appearance);
    }
}

} // namespace
} // namespace kestrove::test
