/*
 * Fills a Task record with text that looks like markup and checks that the page shows it as plain
 * characters. The record is extended with an open question, then each known text field is
 * overwritten, and the result is loaded into a real page whose labels and edits are scanned.
 */
#include "Kestrove/TaskPage/TaskDetailView.h"
#include "tests/Kestrove/Controls/LiteralTextSupport.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <set>

namespace kestrove::test {
namespace {

// Every name, title and written text of a Task as the server sends it, set to `text` wherever it
// sits in the record.
void sayEverywhere(nlohmann::json& value, const std::string& text)
{
    // Only these keys are overwritten. Values such as `status`, `created_at` and `content_type`
    // keep their form, so the record can still be read as a Task.
    static const std::set<std::string> outsideKeys{
        "name",  "title",      "body",       "description", "acceptance_criteria", "reason",
        "scope", "resolution", "agent_name", "filename",    "original_title",      "original_description",
        "company_name", "invalidated_reason"};
    if (value.is_array())
        for (auto& element : value) sayEverywhere(element, text);
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // A listed key whose value isn't a string is walked into instead, so a null stays null and
        // a nested object keeps its shape.
        if (it.value().is_string() && outsideKeys.contains(it.key())) it.value() = text;
        else sayEverywhere(it.value(), text);
    }
}

// An open question that names people and agents, with an answer and a file, beside the answered one.
void askOpenly(nlohmann::json& task)
{
    // A copy, so the answered question stays as it was; the new id keeps the two apart.
    auto question = task["questions"][0];
    question["id"] = 89;
    question["status"] = "open";
    question["can_answer"] = true;
    question["agent_name"] = "Codex";
    const nlohmann::json party{{"person", question["asked_by"]}, {"agent_name", "Codex"}};
    question["mentions"] = nlohmann::json::array({party});
    question["waiting_on"] = nlohmann::json::array({party});
    question["answers"] = nlohmann::json::array({{{"id", 1},
                                                  {"body", "An answer"},
                                                  {"answered_by", question["asked_by"]},
                                                  {"agent_name", "Codex"},
                                                  {"created_at", "2026-03-01T11:00:00Z"}}});
    question["files"] = nlohmann::json::array(
        {{{"id", 1}, {"filename", "notes.txt"}, {"content_type", "text/plain"}, {"byte_size", 40}, {"image", false}}});
    task["questions"].push_back(question);
}

class TaskPageOutsideTextTest : public TaskSectionsTest {
protected:
    // Widgets waiting on a deferred delete are destroyed here, while what the base fixture set up
    // still exists.
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }
};

TEST_F(TaskPageOutsideTextTest, ThePageShowsNamesTitlesAndWordsAsText)
{
    for (const auto& input : markupLadenTexts()) {
        const std::string text = input.toStdString();
        SCOPED_TRACE(text);
        // The question is added first, so that its agent names, answer and file name are
        // overwritten too.
        showTask(sectionsTask([&text](nlohmann::json& task) {
            askOpenly(task);
            sayEverywhere(task, text);
        }));
        run();
        app::TaskDetailView page(*model, 4201);
        page.resize(1300, 2400);
        page.show();
        run();
        // Fatal, since a page that hadn't loaded would have no such text and would pass the two
        // scans below.
        ASSERT_EQ(page.display(), app::TaskPageDisplay::loaded);
        EXPECT_EQ(labelsReadingMarkup(page, {input}), std::vector<std::string>());
        EXPECT_EQ(editsReadingMarkup(page), std::vector<std::string>());
        EXPECT_TRUE(showsLiterally(page, input)) << "the title is there, as its characters";
    }
}

} // namespace
} // namespace kestrove::test
