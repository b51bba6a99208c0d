/*
 * Checks decoding, equality, hashing and the derived readings of a ProjectDetail. Decoding tests
 * start from the shared complete fixture and alter it by JSON path, whereas the reading tests
 * mostly fill a default record with just the fields under test. A bad nested value fails the whole
 * record. Lists are stored in the server's order, and the readings that need another order sort
 * for themselves.
 */
#include "KestroveKit/Records/ProjectDetail.h"

#include "tests/KestroveKit/Records/ProjectFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(ProjectDetailDecoding, WholeRecordAndEnvelope)
{
    const auto project = decoded<ProjectDetail>(projectDetailFixture());
    ASSERT_TRUE(project);
    // An optional that the fixture leaves out, or that decoding misses, shows up in this list,
    // which is printed on failure.
    EXPECT_TRUE(emptyOptionals(*project).empty()) << ::testing::PrintToString(emptyOptionals(*project));
    EXPECT_EQ(project->key, "KV");
    EXPECT_EQ(project->lastPush,
              (ProjectLastPush{decodeRecord<Instant>(JSONValue("2026-03-04T16:00:00Z")), true, "KV-42 Lobby board"}));
    EXPECT_EQ(project->ai->spentUSD, 3.25);
    EXPECT_EQ(project->work->answer, WorkAnswer::linked);
    EXPECT_EQ(project->clientAnswer, ClientAnswer::notAsked);
    EXPECT_EQ(project->hiddenStageIds, (std::vector<std::int64_t>{502}));
    EXPECT_EQ(project->members.at(1).role, ProjectRole::guest);

    // The envelope holds the record under the key project, so its content must equal the record
    // decoded on its own, both read directly and through unwrap.
    const auto envelope = decoded<ProjectEnvelope>(json{{"project", projectDetailFixture()}});
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->project, *project);
    EXPECT_EQ(ProjectEnvelope::unwrap(ProjectEnvelope{*envelope}), *project);
}

TEST(ProjectDetailDecoding, PresenceRules)
{
    // Paths below an optional parent are required once the parent is sent: last_push may be
    // missing, but not its at. Index 1 in stages and members reaches past the first element. An
    // empty co_owners list satisfies its rule, because the key is present.
    checkPresenceRules<ProjectDetail>(projectDetailFixture(), {
                                                                  {"/id", Presence::required},
                                                                  {"/name", Presence::required},
                                                                  {"/key", Presence::required},
                                                                  {"/route_colour", Presence::required},
                                                                  {"/ongoing", Presence::required},
                                                                  {"/target_date", Presence::optional},
                                                                  {"/archived_at", Presence::optional},
                                                                  {"/category_id", Presence::optional},
                                                                  {"/role", Presence::optional},
                                                                  {"/brief", Presence::optional},
                                                                  {"/completion_criteria", Presence::optional},
                                                                  {"/staleness_days", Presence::required},
                                                                  {"/new_task_placement", Presence::optional},
                                                                  {"/github_repository", Presence::optional},
                                                                  {"/repository_remote", Presence::optional},
                                                                  {"/last_push", Presence::optional},
                                                                  {"/last_push/at", Presence::required},
                                                                  {"/last_push/estimated", Presence::optional},
                                                                  {"/last_push/task", Presence::optional},
                                                                  {"/ai", Presence::optional},
                                                                  {"/ai/enabled", Presence::required},
                                                                  {"/agent_apps", Presence::optional},
                                                                  {"/agent_apps/0/key", Presence::required},
                                                                  {"/work", Presence::optional},
                                                                  {"/timeline_in_review", Presence::optional},
                                                                  {"/timeline_completed", Presence::optional},
                                                                  {"/people_added_by", Presence::optional},
                                                                  {"/adds_people", Presence::optional},
                                                                  {"/client", Presence::optional},
                                                                  {"/client/company_name", Presence::required},
                                                                  {"/client_answer", Presence::optional},
                                                                  {"/stages", Presence::required},
                                                                  {"/stages/1/position", Presence::required},
                                                                  {"/hidden_stage_ids", Presence::optional},
                                                                  {"/board_saved_at", Presence::optional},
                                                                  {"/labels", Presence::optional},
                                                                  {"/labels/0/colour", Presence::required},
                                                                  {"/fields", Presence::optional},
                                                                  {"/fields/0/name", Presence::required},
                                                                  {"/members", Presence::required},
                                                                  {"/members/1/role", Presence::required},
                                                                  {"/members/1/user", Presence::required},
                                                                  {"/deliverables", Presence::required},
                                                                  {"/deliverables/0/co_owners", Presence::required},
                                                                  {"/created_at", Presence::required},
                                                                  {"/updated_at", Presence::required},
                                                              });
    checkUnknownEnumTexts<ProjectDetail>(projectDetailFixture(),
                                         {"/route_colour", "/role", "/new_task_placement", "/people_added_by",
                                          "/client_answer", "/stages/0/category", "/members/0/role",
                                          "/labels/0/colour", "/agent_apps/0/icon"});
    // A nested record that fails takes the Project with it.
    EXPECT_FALSE(decoded<ProjectDetail>(replaced(projectDetailFixture(), "/work/answered_at", "yesterday")));
    // A number sent as text is not converted, and one such element fails the list and the record
    // around it.
    EXPECT_FALSE(decoded<ProjectDetail>(replaced(projectDetailFixture(), "/hidden_stage_ids/0", "502")));
    EXPECT_FALSE(decoded<ProjectDetail>(json::array()));
}

TEST(ProjectDetailDecoding, EqualityFollowsEveryField)
{
    const ProjectDetail whole = *decoded<ProjectDetail>(projectDetailFixture());
    EXPECT_EQ(*decoded<ProjectDetail>(projectDetailFixture()), whole);
    // Two separate decodes of the same document must hash alike, as unordered containers depend on
    // equal values having equal hashes.
    EXPECT_EQ(std::hash<ProjectDetail>{}(*decoded<ProjectDetail>(projectDetailFixture())),
              std::hash<ProjectDetail>{}(whole));
    // Each entry changes one path to a value other than the fixture's, for instance
    // pushes_this_week from 6 to 7 or the push's estimated flag from true to false. A field left
    // out of the comparison would leave its entry equal to the baseline.
    const std::vector<std::pair<std::string, json>> bends{
        {"/board_saved_at", "2026-03-01T12:00:01Z"},
        {"/work/pushes_this_week", 7},
        {"/last_push/estimated", false},
        {"/fields", json::array()},
        {"/labels", json::array()},
        {"/stages/0/name", "Ready to go"},
        {"/hidden_stage_ids", json::array()},
    };
    for (const auto& [pointer, value] : bends) {
        const auto changed = decoded<ProjectDetail>(replaced(projectDetailFixture(), pointer, value));
        ASSERT_TRUE(changed) << pointer;
        EXPECT_NE(*changed, whole) << pointer;
        // Unequal values may share a hash in general; here the hashes must differ, which shows
        // that the changed field takes part in the hash.
        EXPECT_NE(std::hash<ProjectDetail>{}(*changed), std::hash<ProjectDetail>{}(whole)) << pointer;
    }
    // An empty field list and none at all are different Projects that read the same fields.
    const auto empty = *decoded<ProjectDetail>(replaced(projectDetailFixture(), "/fields", json::array()));
    const auto none = *decoded<ProjectDetail>(bent(projectDetailFixture(), "/fields", Bend::drop));
    EXPECT_NE(empty, none);
    // hasFields tells whether a list was sent, not whether it holds anything: an empty list gives
    // true, a missing key false.
    EXPECT_TRUE(empty.hasFields());
    EXPECT_FALSE(none.hasFields());
    EXPECT_TRUE(empty.sortedFields().empty());
    EXPECT_TRUE(none.sortedFields().empty());
    const auto noLabels = *decoded<ProjectDetail>(bent(projectDetailFixture(), "/labels", Bend::drop));
    EXPECT_TRUE(noLabels.sortedLabels().empty());
    EXPECT_TRUE(noLabels.hasFields());
}

TEST(ProjectDetailReadings, Standing)
{
    struct Row {
        std::optional<ProjectRole> role;
        std::optional<bool> addsPeople;
        bool teamMember, leadOrAdmin, guest, canAddPeople;
    };
    using R = ProjectRole;
    // An explicit addsPeople outranks the role: an admin with false may not add people, a member
    // with true may. Left unset, lead and admin may and the others may not. An unknown or absent
    // role gives no standing, so it is neither team member nor guest.
    const std::vector<Row> rows{
        {R::lead, std::nullopt, true, true, false, true},      {R::admin, std::nullopt, true, true, false, true},
        {R::admin, false, true, true, false, false},           {R::member, std::nullopt, true, false, false, false},
        {R::member, true, true, false, false, true},           {R::guest, std::nullopt, false, false, true, false},
        {R::unknown, std::nullopt, false, false, false, false},
        {std::nullopt, std::nullopt, false, false, false, false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ProjectDetail project;
        project.role = rows[i].role;
        project.addsPeople = rows[i].addsPeople;
        SCOPED_TRACE(i);
        EXPECT_EQ(project.isTeamMember(), rows[i].teamMember);
        EXPECT_EQ(project.isLeadOrAdmin(), rows[i].leadOrAdmin);
        EXPECT_EQ(project.isGuest(), rows[i].guest);
        EXPECT_EQ(project.canAddPeople(), rows[i].canAddPeople);
    }

    // Only an explicit top puts new tasks at the top; an unknown value or no setting falls back to
    // the bottom.
    for (const auto& [placement, bottom] : std::vector<std::pair<std::optional<NewTaskPlacement>, bool>>{
             {NewTaskPlacement::top, false},
             {NewTaskPlacement::bottom, true},
             {NewTaskPlacement::unknown, true},
             {std::nullopt, true}}) {
        ProjectDetail project;
        project.newTaskPlacement = placement;
        EXPECT_EQ(project.placesNewTasksAtBottom(), bottom);
    }
}

std::vector<std::string> names(const std::vector<Stage>& stages)
{
    std::vector<std::string> out;
    for (const Stage& stage : stages)
        out.push_back(stage.name);
    return out;
}

// Turns a missing stage into the text none, which lets the tables below state a name or its
// absence in one string column.
std::string nameOf(const std::optional<Stage>& stage) { return stage ? stage->name : "none"; }

TEST(ProjectDetailReadings, StagesInBoardOrder)
{
    ProjectDetail project;
    project.stages = {{1, "Done", StageCategory::complete, 0},
                      {2, "Todo", StageCategory::backlog, 1},
                      {3, "Later", StageCategory::backlog, 0},
                      {4, "Odd", StageCategory::unknown, 9}};
    EXPECT_EQ(names(project.sortedStages()), (std::vector<std::string>{"Odd", "Later", "Todo", "Done"}));
    EXPECT_EQ(names(project.stages), (std::vector<std::string>{"Done", "Todo", "Later", "Odd"}));

    // Equal category and position fall back to the lower id, so 5 comes before 7 although it was
    // stored second.
    project.stages = {{7, "Seven", StageCategory::backlog, 2}, {5, "Five", StageCategory::backlog, 2}};
    EXPECT_EQ(names(project.sortedStages()), (std::vector<std::string>{"Five", "Seven"}));
}

TEST(ProjectDetailReadings, NeighbouringStagesGoByCategory)
{
    ProjectDetail project;
    const Stage a{1, "A", StageCategory::backlog, 0}, b{2, "B", StageCategory::backlog, 1},
        c{3, "C", StageCategory::inProgress, 0}, d{4, "D", StageCategory::inProgress, 1},
        e{5, "E", StageCategory::complete, 0}, odd{6, "Odd", StageCategory::unknown, 0};
    // Stored back to front, so taking a neighbour from the stored order would give wrong answers.
    project.stages = {e, d, c, b, a};
    struct Row {
        Stage given;
        std::string after, before;
    };
    // After means the first stage of the next category that has one, and before means the last
    // stage of the nearest earlier category. From A the next is C, not B, since A and B share
    // backlog; from E the previous is D, the later of the two in progress. The ends give none.
    const std::vector<Row> rows{
        {a, "C", "none"}, {b, "C", "none"}, {c, "E", "B"}, {d, "E", "B"}, {e, "none", "D"},
        // A stage of another board counts by its category alone.
        {Stage{99, "Elsewhere", StageCategory::review, 0}, "E", "D"},
        {Stage{98, "Ready", StageCategory::ready, 0}, "C", "B"},
    };
    // Review ranks between in progress and complete, and ready between backlog and in progress.
    // The two stages from elsewhere therefore find E and D, and C and B, though this board has no
    // stage in either category.
    for (const Row& row : rows) {
        EXPECT_EQ(nameOf(project.stageAfter(row.given)), row.after) << row.given.name;
        EXPECT_EQ(nameOf(project.stageBefore(row.given)), row.before) << row.given.name;
    }
    EXPECT_EQ(nameOf(project.firstStage(StageCategory::inProgress)), "C");
    EXPECT_EQ(nameOf(project.firstStage(StageCategory::review)), "none");

    // An unknown category ranks below backlog, so Odd becomes the stage before A and has nothing
    // before itself. From Odd the next is A, the first of backlog.
    project.stages.push_back(odd);
    EXPECT_EQ(nameOf(project.stageBefore(a)), "Odd");
    EXPECT_EQ(nameOf(project.stageAfter(odd)), "A");
    EXPECT_EQ(nameOf(project.stageBefore(odd)), "none");
    EXPECT_EQ(nameOf(project.firstStage(StageCategory::unknown)), "Odd");
}

TEST(ProjectDetailReadings, LabelsAndFields)
{
    const auto label = [](std::int64_t id, std::string name, std::int64_t position, bool people, bool agents) {
        return TaskLabel{id, std::move(name), RouteColour::blue, position, people, agents};
    };
    ProjectDetail project;
    EXPECT_EQ(project.defaultLabelForPeople(), std::nullopt);
    // No label is flagged for people, so that reading falls back to the first label in sorted
    // order: Y and Z tie at position 1, and id 3 puts Z ahead of 8. Y is flagged for agents and is
    // chosen for them.
    project.labels = {label(5, "X", 2, false, false), label(8, "Y", 1, false, true), label(3, "Z", 1, false, false)};
    EXPECT_EQ(project.defaultLabelForAgents()->name, "Y");
    EXPECT_EQ(project.defaultLabelForPeople()->name, "Z");
    std::vector<std::string> order;
    for (const TaskLabel& l : project.sortedLabels())
        order.push_back(l.name);
    EXPECT_EQ(order, (std::vector<std::string>{"Z", "Y", "X"}));
    // The first flagged label in server order wins, wherever it sorts.
    project.labels->push_back(label(1, "W", 0, true, true));
    // X now has the people flag at index 0, and W, added last, has both flags and the lowest
    // position. X still wins for people and Y, at index 1, for agents.
    project.labels->at(0).defaultForPeople = true;
    EXPECT_EQ(project.defaultLabelForPeople()->name, "X");
    EXPECT_EQ(project.defaultLabelForAgents()->name, "Y");

    const auto field = [](std::int64_t id, std::string name, std::int64_t position) {
        return TaskField{id, std::move(name), TaskFieldKind::text, {}, position};
    };
    EXPECT_EQ(project.field(1), std::nullopt);
    // Fields sort by position, then id: A at 0, then B (id 2) before D (id 4) at 1, then the
    // second B at 5. Two fields share id 2, and the lookup returns the first of them.
    project.fields = {field(4, "D", 1), field(2, "B", 1), field(9, "A", 0), field(2, "B again", 5)};
    std::vector<std::string> fieldOrder;
    for (const TaskField& f : project.sortedFields())
        fieldOrder.push_back(f.name);
    EXPECT_EQ(fieldOrder, (std::vector<std::string>{"A", "B", "D", "B again"}));
    EXPECT_EQ(project.field(2)->name, "B");
    EXPECT_EQ(project.field(7), std::nullopt);
}

TEST(ProjectDetailReadings, TeamAndGuests)
{
    ProjectDetail project;
    // Only the guest is left out of the team. An unknown role stays in this list, whereas
    // isTeamMember gives false for a project whose own role is unknown.
    project.members = {membership(1, "Ann", ProjectRole::lead), membership(2, "Bob", ProjectRole::guest),
                       membership(3, "Cy", ProjectRole::member), membership(4, "Dee", ProjectRole::unknown)};
    std::vector<std::string> team;
    for (const Person& person : project.team())
        team.push_back(person.name);
    EXPECT_EQ(team, (std::vector<std::string>{"Ann", "Cy", "Dee"}));
    EXPECT_EQ(project.guests(), (std::vector<Membership>{project.members[1]}));
}

TEST(ProjectDetailReadings, Summary)
{
    const ProjectDetail whole = *decoded<ProjectDetail>(projectDetailFixture());
    // The repository comes from repository_remote, not from github_repository, which holds a
    // different text. The target date stays text, and the archive time is compared with the
    // record's own value.
    EXPECT_EQ(whole.summary(), (ProjectSummary{17, "Kestrel Vista", "KV", RouteColour::blue, false, "2026-06-30",
                                               whole.archivedAt, 4, "git@github.com:tovra/kestrel-vista.git",
                                               ProjectRole::lead, true}));
    // An absent adds_people stays unset in the summary; it is not filled in from the role,
    // although a lead may add people by default.
    const auto quiet = *decoded<ProjectDetail>(bent(projectDetailFixture(), "/adds_people", Bend::drop));
    EXPECT_EQ(quiet.summary().addsPeople, std::nullopt);
}

} // namespace
} // namespace kestrove::test
