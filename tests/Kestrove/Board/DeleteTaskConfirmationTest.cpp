/*
 * Checks the question asked before a task is deleted, and what follows from each answer. The
 * fixture holds the task in question as the board would, and setDeleting() passes each change of
 * it to the confirmation, which opens, replaces or closes its sheet. An answer comes back through
 * a callback that clears the state and so presents an empty one. Requests are held by a test
 * transport, which lets the tests look at the app between the request and the server's reply.
 */
#include "Kestrove/Board/DeleteTaskConfirmation.h"

#include "Kestrove/Controls/MessageSheet.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace kestrove::test {
namespace {

using app::TaskToDelete;

TEST(DeleteTaskQuestion, TheTitleQuotesTheTaskAsItIsNamed)
{
    const auto question = app::DeleteTaskQuestion::of({3, "KV-3", "Say \"hello\" to the lobby"});
    // The title carries the identifier and the message the task's own name. The curly quotes go
    // around the name, whose straight quotes stay as they are.
    EXPECT_EQ(question.title, "Delete KV-3?");
    EXPECT_EQ(question.message,
              "\u201CSay \"hello\" to the lobby\u201D leaves the board with its checklist, discussion and Work "
              "History. The Project's Work History keeps a line saying you deleted it. This can't be undone.");
    EXPECT_EQ(question.confirm, "Delete");
    // Same words, other Task.
    EXPECT_NE((TaskToDelete{3, "KV-3", "Lobby"}), (TaskToDelete{4, "KV-3", "Lobby"}));
}

// The board's `deleting` state, kept as the board keeps it.
class DeleteTaskConfirmationTest : public AppModelTest {
protected:
    QtMessageGuard messages;
    QWidget board;
    // Empty means that no question is open.
    std::optional<TaskToDelete> deleting;
    app::DeleteTaskConfirmation* confirmation = nullptr;

    void SetUp() override
    {
        // The base class comes first, since the confirmation needs its model.
        AppModelTest::SetUp();
        enterWorkspace();
        board.resize(800, 600);
        board.show();
        // The callback goes through setDeleting(), so after an answer the confirmation is
        // presented with the empty state as well.
        confirmation = new app::DeleteTaskConfirmation(board, *model, [this] { setDeleting(std::nullopt); });
    }
    void TearDown() override
    {
        // Pending deletions are carried out while the model still exists. The messages are read
        // last, so anything logged during the teardown counts too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_TRUE(messages.takeMessages().empty());
    }
    void setDeleting(std::optional<TaskToDelete> task)
    {
        // The state is stored before it is presented, so both agree if the confirmation calls
        // back.
        deleting = std::move(task);
        confirmation->present(deleting);
    }
};

TEST_F(DeleteTaskConfirmationTest, CancellingSendsNothingAndClearsTheState)
{
    setDeleting(TaskToDelete{3, "KV-3", "Lobby board"});
    // A QPointer turns null when the sheet is deleted, so it can still be asked about afterwards.
    QPointer<app::MessageSheet> sheet = confirmation->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->findChild<QLabel*>("title")->text(), "Delete KV-3?");
    sheet->reject();
    run();
    EXPECT_EQ(deleting, std::nullopt);
    EXPECT_EQ(confirmation->sheet(), nullptr);
    // Read after run(), so a request that was only queued by the cancel would show up as well.
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(DeleteTaskConfirmationTest, ConfirmingDeletesAndClosesTheTasksPageOnlyOnceTheServerAgreed)
{
    // The task's page is open, so there is something to close once it is deleted.
    model->setPath({{3}});
    setDeleting(TaskToDelete{3, "KV-3", "Lobby board"});
    confirmation->sheet()->accept();
    // The question is gone as soon as it is answered, without waiting for the server.
    EXPECT_EQ(deleting, std::nullopt);
    run();
    // The request is out but has no answer yet, so the page below must still be open.
    ASSERT_TRUE(transport->isHeld(HTTPMethod::delete_, "tasks/3"));
    EXPECT_EQ(model->path(), std::vector<app::TaskRoute>{{3}});
    // 204 is success without a body, and only after it does the page close and the toast appear.
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "tasks/3", 204));
    run();
    EXPECT_TRUE(model->path().empty());
    EXPECT_EQ(model->toasts().back().message, "Deleted KV-3.");
}

TEST_F(DeleteTaskConfirmationTest, AnotherTaskReplacesTheQuestionWithoutAnsweringIt)
{
    setDeleting(TaskToDelete{3, "KV-3", "Lobby board"});
    QPointer<app::MessageSheet> first = confirmation->sheet();
    setDeleting(TaskToDelete{4, "KV-4", "Signage"});
    // Either is fine: the first sheet may be deleted already or only hidden.
    EXPECT_FALSE(first && first->isVisible());
    ASSERT_NE(confirmation->sheet(), nullptr);
    EXPECT_EQ(confirmation->shown(), (TaskToDelete{4, "KV-4", "Signage"}));
    // Had replacing the first sheet counted as an answer, its callback would have emptied the
    // state, and the second question with it.
    EXPECT_EQ(deleting, (TaskToDelete{4, "KV-4", "Signage"}));
    // The same state again keeps the question as it is.
    QPointer<app::MessageSheet> second = confirmation->sheet();
    confirmation->present(deleting);
    // The same sheet object, so presenting an equal task does not open the question anew.
    EXPECT_EQ(confirmation->sheet(), second.data());
    // Clearing the state from outside closes the sheet too, and neither this nor the replacement
    // above sends a request.
    setDeleting(std::nullopt);
    EXPECT_FALSE(second && second->isVisible());
    run();
    EXPECT_TRUE(transport->requests().empty());
}

} // namespace
} // namespace kestrove::test
