/*
 * Builds the people, parties, questions and task that the task page tests share, and the fixture
 * they run in. The task is decoded from a JSON fixture, which a test may alter first, while the
 * smaller records are filled in directly. The fixture enters a workspace before each test, and
 * after the base class has torn down it fails the test if Qt reported anything.
 */
#pragma once

#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Time.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/support/kit/TaskFixtures.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::test {

inline platform::Instant sectionsAt(std::string_view text)
{
    // The parsed value is read without a check, so the text must be a valid ISO 8601 time.
    return *platform::parseISO8601(text);
}

inline Person sectionsPerson(std::int64_t id, std::string name, std::string initials)
{
    return Person{id, std::move(name), std::move(initials), ActorKind::human};
}

inline QuestionParty personParty(std::int64_t id, std::string name)
{
    QuestionParty party;
    // The initials are the first character of the name, "P" for "Priya Nair". The name is used
    // twice in this call, so it is copied and not moved.
    party.person = sectionsPerson(id, name, name.substr(0, 1));
    return party;
}

inline QuestionParty agentParty(std::string agentName, std::int64_t onBehalfOf = 1)
{
    // An agent acts for a person, so its party is a person's party with the agent's name added.
    QuestionParty party = personParty(onBehalfOf, "Owner");
    party.agentName = std::move(agentName);
    return party;
}

inline TaskQuestion sectionsQuestion(std::int64_t id, QuestionStatus status, std::string_view createdAt,
                                     std::int64_t askedBy = 2)
{
    TaskQuestion question;
    question.id = id;
    question.body = "Question " + std::to_string(id);
    question.status = status;
    question.askedBy = sectionsPerson(askedBy, askedBy == 9 ? "Person" : "Theo Lindqvist", "TL");
    question.createdAt = sectionsAt(createdAt);
    // Follows the status. A test that wants an open question nobody may answer changes this
    // afterwards.
    question.canAnswer = status == QuestionStatus::open;
    return question;
}

// KV-42 (4201) as the server sends it, bent as the test needs.
inline TaskDetail sectionsTask(const std::function<void(nlohmann::json&)>& bend = {})
{
    auto task = taskDetailFixture();
    // Altered as JSON, before decoding, so a test can drop a field or change its type and have the
    // decoder meet it. An empty function leaves the task as it is.
    if (bend) bend(task);
    return decodeJSON<TaskDetail>(task.dump());
}

// A model signed in as person 9 whose store shows KV-42; a Qt warning fails the test.
class TaskSectionsTest : public AppModelTest {
protected:
    // A member, so it is listening before SetUp() runs and hears messages from entering the
    // workspace too.
    QtMessageGuard qtMessages;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        // The base goes first, so warnings raised while it tears down are also counted.
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>{});
    }

    void showTask(const TaskDetail& task) { model->store()->storeServerTask(task); }
    // The lookup throws if the store does not hold the task, so showTask() or the workspace's own
    // data must have put it there.
    const TaskDetail& storedTask(std::int64_t id = 4201) const { return model->store()->taskDetails().at(id); }

    std::vector<std::string> toastMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
    void advanceBoth(Duration by)
    {
        // The wall clock moves first, so work that runs as the other clock advances already reads
        // the later time.
        wall->advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(by));
        advance(by);
    }
};

} // namespace kestrove::test
