#include "Kestrove/Knowledge/RecordItemSheet.h"

#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/StyledButton.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/KestroveKit/Records/KnowledgeFixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace kestrove::test {
namespace {

using app::RecordItemSheet;

constexpr const char* itemsPath = "projects/7/knowledge/items";

TaskSummary sheetTask(std::int64_t id, std::int64_t number, std::int64_t owner, std::string title)
{
    TaskSummary task;
    task.id = id;
    task.number = number;
    task.identifier = "WEB-" + std::to_string(number);
    task.title = std::move(title);
    task.primaryOwner.id = owner;
    return task;
}

class RecordItemSheetTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPointer<RecordItemSheet> sheet;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace(9);
        model->store()->setTaskLists(
            {{7, {sheetTask(71, 5, 4, "Arrivals feed"), sheetTask(70, 3, 9, "Lobby board")}}});
    }
    void TearDown() override
    {
        delete sheet.data();
        window.reset();
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    RecordItemSheet& show(std::optional<ProjectRole> role, std::optional<std::int64_t> taskId = std::nullopt)
    {
        ProjectDetail project;
        project.id = 7;
        project.name = "Website";
        project.role = role;
        sheet = new RecordItemSheet(*model, project, taskId, window.get());
        sheet->open();
        run();
        return *sheet;
    }
    std::vector<json> sentItems() const
    {
        std::vector<json> sent;
        for (const auto& request : transport->requests(HTTPMethod::post, itemsPath))
            sent.push_back(json::parse(request.body.value_or("")));
        return sent;
    }
    void answerReloads()
    {
        for (const auto& request : transport->held())
            if (request.method == HTTPMethod::get) transport->respond(HTTPMethod::get, apiPath(request), 503);
        run();
    }
    std::vector<std::string> toastTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& toast : model->toasts()) texts.push_back(toast.message);
        return texts;
    }
};

TEST_F(RecordItemSheetTest, TheOwnerOfATaskRecordsItAsAgreedAfterARefusal)
{
    show(ProjectRole::member);
    EXPECT_EQ(sheet->width(), RecordItemSheet::sheetWidth);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Complete Tasks are asked for so that a finished one can be chosen.
    bool askedForTasks = false;
    for (const auto& request : transport->requests())
        askedForTasks = askedForTasks || (request.method == HTTPMethod::get && apiPath(request) == "projects/7/tasks");
    EXPECT_TRUE(askedForTasks);
    answerReloads();

    EXPECT_FALSE(sheet->agreedRow()->isVisibleTo(sheet)) << "the whole Project needs a lead";
    EXPECT_FALSE(sheet->actionButton()->isEnabled());
    sheet->setScope(71);
    EXPECT_FALSE(sheet->agreedRow()->isVisibleTo(sheet)) << "another person's Task";
    sheet->setScope(70);
    ASSERT_TRUE(sheet->agreedRow()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->scopePicker()->text(), QStringLiteral("WEB-3 \u00B7 Lobby board"));
    sheet->agreedSwitch()->click();
    EXPECT_TRUE(sheet->fields().agreed);
    EXPECT_EQ(sheet->consequenceSymbol(), "checkmark.seal");

    // An open question hides the switch and keeps its position for the other kinds.
    sheet->kindPicker()->segment(4)->click();
    EXPECT_FALSE(sheet->agreedRow()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->statementField()->text(), QString());
    EXPECT_EQ(sheet->consequenceSymbol(), "circle.dashed");
    sheet->kindPicker()->segment(0)->click();
    EXPECT_TRUE(sheet->agreedRow()->isVisibleTo(sheet));

    QTest::keyClicks(sheet->statementField()->textEdit(), QStringLiteral("  Boards refresh every twenty seconds  "));
    QTest::keyClicks(sheet->rationaleField()->textEdit(), QStringLiteral("   "));
    ASSERT_TRUE(sheet->actionButton()->isEnabled());
    EXPECT_EQ(sheet->actionButton()->text(), QStringLiteral("Record as agreed"));
    sheet->actionButton()->click();
    run();
    EXPECT_EQ(sheet->actionButton()->text(), QStringLiteral("Recording"));
    EXPECT_FALSE(sheet->actionButton()->isEnabled());
    ASSERT_EQ(sentItems().size(), 1u);
    EXPECT_EQ(sentItems()[0], (json{{"item", {{"kind", "decision"},
                                              {"statement", "Boards refresh every twenty seconds"},
                                              {"task_id", 70}}},
                                    {"agreed", true},
                                    {"citations", json::array()}}));

    const json refusal = {{"error", {{"code", "forbidden"}, {"message", "Only the Primary Owner may agree."}}}};
    ASSERT_TRUE(transport->respond(HTTPMethod::post, itemsPath, 403, refusal.dump()));
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Only the Primary Owner may agree."});
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->statementField()->text(), QStringLiteral("  Boards refresh every twenty seconds  "));
    EXPECT_EQ(sheet->fields().scope, 70);
    ASSERT_TRUE(sheet->actionButton()->isEnabled());

    QTest::keyClick(sheet, Qt::Key_Return);
    run();
    ASSERT_EQ(sentItems().size(), 2u);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, itemsPath, 201, json{{"item", knowledgeItemJSON()}}.dump()));
    run();
    answerReloads();
    EXPECT_EQ(toastTexts().back(), "Recorded as agreed.");
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(RecordItemSheetTest, ALeadRaisesAQuestionForATaskChosenFromTheStart)
{
    show(ProjectRole::lead, 71);
    answerReloads();
    EXPECT_EQ(sheet->fields().scope, 71);
    EXPECT_TRUE(sheet->agreedRow()->isVisibleTo(sheet));
    sheet->agreedSwitch()->click();
    sheet->setKind(KnowledgeItemKind::openQuestion);
    EXPECT_EQ(sheet->actionButton()->text(), QStringLiteral("Raise question"));
    QTest::keyClicks(sheet->statementField()->textEdit(), QStringLiteral("Which feed do the gates read?"));
    sheet->record();
    run();
    ASSERT_EQ(sentItems().size(), 1u);
    EXPECT_EQ(sentItems()[0]["agreed"], false);
    EXPECT_EQ(sentItems()[0]["item"]["kind"], "open_question");
    EXPECT_EQ(sentItems()[0]["item"]["task_id"], 71);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, itemsPath, 201, json{{"item", knowledgeItemJSON()}}.dump()));
    run();
    answerReloads();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Question raised."});
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(RecordItemSheetTest, ThePageShowsTheSheetOverItselfUntilItCloses)
{
    ProjectDetail project;
    project.id = 7;
    project.name = "Website";
    auto presented = start(app::presentRecordItemSheet(*model, project, 70, window.get()));
    run();
    auto* shown = window->findChild<RecordItemSheet*>();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->fields().scope, 70);
    QTest::keyClick(shown, Qt::Key_Escape);
    run();
    ASSERT_TRUE(presented.done());
    EXPECT_EQ(presented.result(), QDialog::Rejected);
    EXPECT_TRUE(transport->requests(HTTPMethod::post, itemsPath).empty());
}

} // namespace
} // namespace kestrove::test
