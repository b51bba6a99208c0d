/*
 * Exercises the dialog that takes a client-facing title and sends it for a task, along with the
 * free functions that choose its starting text, trim it and decide whether it can be confirmed.
 * The dialog tests share a fixture that opens the sheet on a task whose client title is empty,
 * types into its field and calls showIt(). The resulting PATCH stays unanswered until the test
 * supplies a reply, so the state between send and reply can be checked too. Replies cover success,
 * a refusal about the title, and failures that end up as toasts.
 */
#include "Kestrove/Requests/ShowOnTheWaySheet.h"

#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Controls/StyledButton.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The nested optional separates three cases: an empty outer value gives a task with no client, an
// empty inner one a client with no title, and an empty string a client whose title is present but
// blank.
TaskDetail onTheWayTask(std::optional<std::optional<std::string>> clientTitle)
{
    TaskDetail task;
    task.id = 4201;
    task.projectId = 17;
    task.title = "Departures board for the lobby";
    if (clientTitle) {
        TaskClient client;
        client.companyName = "Harbour Hotels";
        client.title = *clientTitle;
        task.client = client;
    }
    return task;
}

TEST(ShowOnTheWaySheetModel, TheFieldStartsFromTheClientsTitleEvenWhenEmpty)
{
    EXPECT_EQ(app::onTheWayStartTitle(onTheWayTask(std::nullopt)), "Departures board for the lobby");
    EXPECT_EQ(app::onTheWayStartTitle(onTheWayTask(std::optional<std::string>())), "Departures board for the lobby");
    EXPECT_EQ(app::onTheWayStartTitle(onTheWayTask(std::string("Lobby board"))), "Lobby board");
    // A blank title counts as a title and is kept; the task's own title steps in just for the two
    // cases above, where there is none.
    EXPECT_EQ(app::onTheWayStartTitle(onTheWayTask(std::string())), "");
    EXPECT_EQ(app::onTheWayTitle(" \n Lobby \t"), std::optional<std::string>("Lobby"));
    EXPECT_EQ(app::onTheWayTitle(" \n "), std::nullopt);
    EXPECT_TRUE(app::onTheWayCanConfirm("Lobby", false));
    EXPECT_FALSE(app::onTheWayCanConfirm("Lobby", true));
    EXPECT_FALSE(app::onTheWayCanConfirm("  ", false));
}

class ShowOnTheWaySheetTest : public AppModelTest {
protected:
    std::unique_ptr<app::ShowOnTheWaySheet> sheet;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        // With a blank client title the field starts empty, so a test has to type before the sheet
        // can send.
        sheet = std::make_unique<app::ShowOnTheWaySheet>(*model, onTheWayTask(std::string()), "Harbour Hotels");
        sheet->show();
        run();
    }
    void TearDown() override
    {
        // The sheet was built on *model, so it is destroyed before the base fixture tears down.
        sheet.reset();
        AppModelTest::TearDown();
        // Objects released with deleteLater() wait for an event loop to delete them; this flushes
        // those deletions for every receiver before the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // setText() does not emit textEdited, which Qt keeps for user edits, so the signal is sent by
    // hand to imitate typing.
    void type(const QString& text)
    {
        sheet->titleField()->setText(text);
        emit sheet->titleField()->textEdited(text);
    }
    std::size_t sends() const { return transport->requests(HTTPMethod::patch, "tasks/4201/concourse_visibility").size(); }
};

// The refusal puts the focus back on the field: a screen reader reads the field, then hears why.
TEST_F(ShowOnTheWaySheetTest, ARefusedTitleIsHeardWithTheFocusBackOnTheField)
{
    // Qt reports a focus widget only within the active window, so the sheet must be active for the
    // recorded focus to mean anything.
    QApplication::setActiveWindow(sheet.get());
    std::vector<std::pair<QString, QWidget*>> heard;
    // Captures the focused widget at the moment of each announcement, which proves the order:
    // focus moved first, then the message was spoken.
    app::ScopedAnnouncer announcer(
        [&heard](QWidget*, const QString& text) { heard.emplace_back(text, QApplication::focusWidget()); });
    type(QStringLiteral("x"));
    sheet->showIt();
    run();
    transport->respond(HTTPMethod::patch, "tasks/4201/concourse_visibility", 422,
                       R"({"error":{"code":"client_title_missing","message":"Give it a title the client can read."}})");
    run();
    QApplication::sendPostedEvents();
    // Comparing the whole list also fails on a repeated or extra announcement.
    const std::vector<std::pair<QString, QWidget*>> expected{
        {QStringLiteral("Give it a title the client can read."), sheet->titleField()}};
    EXPECT_EQ(heard, expected);
}

TEST_F(ShowOnTheWaySheetTest, AnEmptyClientTitleWaitsForTypingAndOneSendGoesAtATime)
{
    EXPECT_FALSE(sheet->showButton()->isEnabled());
    type(QStringLiteral("  Lobby departures "));
    ASSERT_TRUE(sheet->showButton()->isEnabled());
    sheet->showIt();
    // The repeat call and the click both come before the first send is answered, so sends() must
    // stay at 1.
    sheet->showIt();
    sheet->showButton()->click();
    run();
    EXPECT_EQ(sends(), 1U);
    EXPECT_TRUE(sheet->sending());
    EXPECT_FALSE(sheet->cancelButton()->isEnabled());
    // The field the keyboard is in keeps it while the send goes, looking and acting disabled.
    EXPECT_FALSE(app::looksEnabled(*sheet->titleField()));
    // QDialog turns Escape into reject(), so calling it directly stands for the key press.
    sheet->reject();
    EXPECT_TRUE(sheet->isVisible()) << "Escape waits for the send";

    transport->respond(HTTPMethod::patch, "tasks/4201/concourse_visibility", 200,
                       R"({"client":{"company_name":"Harbour Hotels","open":true,"title":"Lobby departures","shown":true,"marked":false,"requests":[]}})");
    // Repeated rounds also answer reads that are set off by the answer to an earlier one.
    for (int round = 0; round < 4; ++round) answerHeldReads();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(model->toasts().empty()) << "no toast";
}

TEST_F(ShowOnTheWaySheetTest, ARefusedTitleShowsUnderTheFieldUntilEditedAndOtherFailuresKeepTheSheet)
{
    type(QStringLiteral("x"));
    sheet->showIt();
    run();
    transport->respond(HTTPMethod::patch, "tasks/4201/concourse_visibility", 422,
                       R"({"error":{"code":"client_title_missing","message":"Give it a title the client can read."}})");
    run();
    EXPECT_TRUE(sheet->isVisible());
    // isVisibleTo() asks whether the line would show within the sheet, whatever the state of the
    // window itself.
    ASSERT_TRUE(sheet->refusalLine()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->refusalLine()->message(), QStringLiteral("Give it a title the client can read."));
    EXPECT_TRUE(model->toasts().empty());
    type(QStringLiteral("xy"));
    EXPECT_FALSE(sheet->refusalLine()->isVisibleTo(sheet.get()));

    sheet->showIt();
    run();
    // Same 422 status as before but another error code: this one goes to a toast, so the status
    // alone does not decide where a message appears.
    transport->respond(HTTPMethod::patch, "tasks/4201/concourse_visibility", 422,
                       R"({"error":{"code":"sample_read_only","message":"Sample data is read-only."}})");
    run();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->sending());
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("xy")) << "what was typed stays";
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Sample data is read-only."}) << "the sample's lock toast";
    EXPECT_TRUE(sheet->showButton()->isEnabled());

    sheet->showIt();
    run();
    transport->respond(HTTPMethod::patch, "tasks/4201/concourse_visibility", 500,
                       R"({"error":{"code":"server_error","message":"Broken"}})");
    run();
    EXPECT_TRUE(sheet->isVisible());
    // Toasts accumulate, so the earlier one is still listed ahead of the new one.
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Sample data is read-only.", "Broken"}));
}

} // namespace
} // namespace kestrove::test
