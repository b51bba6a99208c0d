#include "Kestrove/Brief/MovedList.h"

#include "Kestrove/Brief/MovementLine.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Store/SampleData.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>

namespace kestrove::test {
namespace {

using app::FoldedMoveRow;

BriefMove briefMoveInto(std::int64_t taskId, StageCategory category, std::int64_t projectId, bool raised = false)
{
    BriefMove move;
    move.task = TaskReference{taskId, "KV-" + std::to_string(taskId), "Task " + std::to_string(taskId)};
    move.project = ProjectReference{projectId, "Project " + std::to_string(projectId), "P", RouteColour::blue};
    move.stage = BriefStage{"Stage " + std::string(rawValue(category)), category};
    move.raised = raised;
    return move;
}

// The first widget of that type in `root`, for types without their own meta-object.
template <class Widget>
Widget* movedChildOf(const QWidget& root)
{
    for (auto* child : root.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<Widget*>(child)) return found;
    return nullptr;
}

// The Task ids of the rows, with their counts of folded moves.
std::vector<std::pair<std::int64_t, std::int64_t>> movedRowIds(const std::vector<FoldedMoveRow>& rows)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> ids;
    for (const auto& row : rows) ids.emplace_back(row.move.task.id, row.more);
    return ids;
}

TEST(MovedListFolding, GroupsByStageCategoryAndProjectInTheOrderTheyFirstOccur)
{
    using Ids = std::vector<std::pair<std::int64_t, std::int64_t>>;
    const auto review = StageCategory::review;
    const auto done = StageCategory::complete;
    struct Case {
        const char* name;
        std::vector<BriefMove> moves;
        std::set<std::string> opened;
        Ids rows;
    };
    const std::vector<Case> cases{
        {"two of a kind show in full", {briefMoveInto(1, review, 3), briefMoveInto(2, review, 3)}, {}, {{1, 0}, {2, 0}}},
        {"three of a kind fold under the first",
         {briefMoveInto(1, review, 3), briefMoveInto(2, review, 3), briefMoveInto(3, review, 3)},
         {},
         {{1, 2}}},
        {"an opened group shows in full",
         {briefMoveInto(1, review, 3), briefMoveInto(2, review, 3), briefMoveInto(3, review, 3)},
         {"person-7-review-3"},
         {{1, 0}, {2, 0}, {3, 0}}},
        {"other Projects and stages are groups of their own",
         {briefMoveInto(1, review, 3), briefMoveInto(2, review, 4), briefMoveInto(3, review, 3),
          briefMoveInto(4, done, 3), briefMoveInto(5, review, 4)},
         {},
         {{1, 0}, {3, 0}, {2, 0}, {5, 0}, {4, 0}}},
        {"interleaved moves keep their group's place",
         {briefMoveInto(1, review, 3), briefMoveInto(2, done, 3), briefMoveInto(3, review, 3),
          briefMoveInto(4, review, 3), briefMoveInto(5, done, 3)},
         {},
         {{1, 2}, {2, 0}, {5, 0}}},
        {"opening one group leaves the others folded",
         {briefMoveInto(1, review, 3), briefMoveInto(2, done, 3), briefMoveInto(3, review, 3),
          briefMoveInto(4, review, 3), briefMoveInto(5, done, 3), briefMoveInto(6, done, 3)},
         {"person-7-complete-3", "agent-7-Codex-review-3"},
         {{1, 2}, {2, 0}, {5, 0}, {6, 0}}},
        {"stages the app does not know group under unknown",
         {briefMoveInto(1, StageCategory::unknown, 3), briefMoveInto(2, StageCategory::unknown, 3),
          briefMoveInto(3, StageCategory::unknown, 3)},
         {"person-7-unknown-3"},
         {{1, 0}, {2, 0}, {3, 0}}},
        {"nothing moved", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = app::foldedMoveRows(c.moves, "person-7", c.opened);
        EXPECT_EQ(movedRowIds(rows), c.rows);
        for (const auto& row : rows)
            EXPECT_EQ(row.unfoldKey.has_value(), row.more > 0) << "only a folded row unfolds";
    }
    const auto folded = app::foldedMoveRows(cases[1].moves, "person-7", {});
    EXPECT_EQ(folded.front().unfoldKey, "person-7-review-3");
}

TEST(MovedListFolding, APersonsMovesAndTheirAgentsAreSeparateGroups)
{
    BriefMover mover;
    mover.person = Person{7, "Lee Park", "LP", ActorKind::human};
    const BriefAgentMoves agent{"Codex for Lee", {}};
    EXPECT_EQ(app::personMovesGroup(mover), "person-7");
    EXPECT_EQ(app::agentMovesGroup(mover, agent), "agent-7-Codex for Lee");

    const BriefMove move = briefMoveInto(1, StageCategory::inProgress, 3);
    EXPECT_EQ(app::movesGroupKey(app::personMovesGroup(mover), move), "person-7-in_progress-3");
    EXPECT_EQ(app::movesGroupKey(app::agentMovesGroup(mover, agent), move), "agent-7-Codex for Lee-in_progress-3");
}

TEST(MovedListContent, HeadersAndRows)
{
    BriefMover other;
    other.person = Person{2, "Theo Lindqvist", "TL", ActorKind::human};
    EXPECT_EQ(app::personHeaderContent(other), (app::PersonHeaderContent{"Theo Lindqvist", std::nullopt}));
    BriefMover you = other;
    you.you = true;
    EXPECT_EQ(app::personHeaderContent(you),
              (app::PersonHeaderContent{"You", "What your agents did. Your own moves are left out."}));

    struct Case {
        const char* name;
        BriefMove move;
        std::int64_t more;
        bool canUnfold;
        std::string stage;
        std::string symbol;
        app::Tone tone;
        std::optional<std::string> moreText;
        std::optional<std::string> help;
    };
    const std::vector<Case> cases{
        {"a move", briefMoveInto(1, StageCategory::review, 3), 0, false, "Stage review", "eye", app::Tone::attention,
         std::nullopt, std::nullopt},
        {"raised", briefMoveInto(1, StageCategory::backlog, 3, true), 0, false, "Raised", "circle.dashed",
         app::Tone::neutral, std::nullopt, std::nullopt},
        {"folded", briefMoveInto(1, StageCategory::complete, 3), 2, true, "Stage complete", "checkmark.seal",
         app::Tone::positive, "and 2 more", "Show the other 2"},
        {"others without a way to show them", briefMoveInto(1, StageCategory::ready, 3), 2, false, "Stage ready",
         "circle.dotted.circle", app::Tone::info, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = app::moveRowContent(c.move, c.more, c.canUnfold);
        EXPECT_EQ(content.stage, c.stage);
        EXPECT_EQ(content.symbol, c.symbol);
        EXPECT_EQ(content.tone, c.tone);
        EXPECT_EQ(content.identifier, c.move.task.identifier);
        EXPECT_EQ(content.title, c.move.task.title);
        EXPECT_EQ(content.more, c.moreText);
        EXPECT_EQ(content.moreHelp, c.help);
    }
}

// The sample workspace shows every part of the list: "You" with agents, a person with their own
// moves and an agent's, and a folded group; its counts agree with its moves.
TEST(MovedListSamples, TheSampleBriefShowsEveryPartOfTheList)
{
    const BriefMovement& moved = SampleData::brief().moved;
    StageCounts counted;
    StageCounts byAgents;
    std::int64_t total = 0;
    const auto add = [](StageCounts& counts, StageCategory category) {
        switch (category) {
        case StageCategory::backlog: ++counts.backlog; break;
        case StageCategory::ready: ++counts.ready; break;
        case StageCategory::inProgress: ++counts.inProgress; break;
        case StageCategory::review: ++counts.review; break;
        case StageCategory::complete: ++counts.complete; break;
        case StageCategory::unknown: break;
        }
    };
    bool you = false;
    bool youHaveAgents = false;
    bool ownAndAgents = false;
    bool folded = false;
    for (const BriefMover& mover : moved.people) {
        you = you || mover.you;
        youHaveAgents = youHaveAgents || (mover.you && !mover.agents.empty());
        ownAndAgents = ownAndAgents || (!mover.you && !mover.moves.empty() && !mover.agents.empty());
        for (const BriefMove& move : mover.moves) {
            add(counted, move.stage.category);
            ++total;
        }
        for (const BriefAgentMoves& agent : mover.agents) {
            for (const BriefMove& move : agent.moves) {
                add(counted, move.stage.category);
                add(byAgents, move.stage.category);
                ++total;
            }
            for (const auto& row : app::foldedMoveRows(agent.moves, app::agentMovesGroup(mover, agent), {}))
                folded = folded || row.more > 0;
        }
        for (const auto& row : app::foldedMoveRows(mover.moves, app::personMovesGroup(mover), {}))
            folded = folded || row.more > 0;
    }
    EXPECT_TRUE(you && youHaveAgents && ownAndAgents && folded);
    EXPECT_EQ(moved.count, total);
    EXPECT_EQ(moved.stageCounts, counted);
    EXPECT_EQ(moved.agentStageCounts, byAgents);
}

class MovedListTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    static BriefMover threeReviewsByAnAgent()
    {
        BriefMover mover;
        mover.person = Person{7, "Lee Park", "LP", ActorKind::human};
        mover.moves = {briefMoveInto(40, StageCategory::inProgress, 3)};
        mover.agents = {BriefAgentMoves{"Codex for Lee", {briefMoveInto(41, StageCategory::review, 3),
                                                          briefMoveInto(42, StageCategory::review, 3),
                                                          briefMoveInto(43, StageCategory::review, 3)}}};
        return mover;
    }
};

// A row is heard as stage, Task and Project; a title that ends in its own stop is followed by a
// space alone, not by a comma after the stop.
TEST_F(MovedListTest, ARowIsHeardAsItsStageTaskAndProject)
{
    const struct {
        std::string title;
        QString heard;
    } cases[] = {
        {"Task 1", QStringLiteral("Stage review, KV-1 Task 1, Project 3")},
        {"Should belt numbers show first?", QStringLiteral("Stage review, KV-1 Should belt numbers show first? Project 3")},
        {"Belt numbers show first.", QStringLiteral("Stage review, KV-1 Belt numbers show first. Project 3")},
    };
    for (const auto& c : cases) {
        BriefMove move = briefMoveInto(1, StageCategory::review, 3);
        move.task.title = c.title;
        app::MoveRow row(*model, move, 0, {});
        EXPECT_EQ(accessibleRead(row).name, c.heard);
    }
}

TEST_F(MovedListTest, AFoldedGroupOpensInPlaceAndRowsOpenTheirTask)
{
    app::MovedList list(*model, {threeReviewsByAnAgent()});
    list.resize(900, 400);
    list.show();

    const auto lists = list.findChildren<app::FoldedMoves*>();
    ASSERT_EQ(lists.size(), 2u);
    app::FoldedMoves& agentMoves = *lists[1];
    ASSERT_EQ(agentMoves.rows().size(), 1u);
    app::MoveRow* first = agentMoves.rows().front();
    ASSERT_NE(first->unfoldButton(), nullptr);
    EXPECT_EQ(first->unfoldButton()->text(), "and 2 more");
    EXPECT_EQ(first->unfoldButton()->toolTip(), "Show the other 2");
    // The others it folds away are heard right after it, from the unfold button, the keyboard's
    // stop that unfolds them, read on its own and not again in the row's name.
    QAccessibleInterface* firstFace = QAccessible::queryAccessibleInterface(first);
    ASSERT_EQ(firstFace->childCount(), 1);
    EXPECT_EQ(firstFace->child(0)->object(), first->unfoldButton());
    EXPECT_EQ(firstFace->child(0)->text(QAccessible::Name), "and 2 more");
    EXPECT_FALSE(accessibleRead(*first).name.contains(QStringLiteral("more"))) << accessibleRead(*first);
    EXPECT_FALSE(firstFace->actionInterface()->actionNames().contains(QStringLiteral("and 2 more")));

    // The unfold button shows the others and opens nothing.
    QTest::mouseClick(first->unfoldButton(), Qt::LeftButton);
    EXPECT_TRUE(model->path().empty());
    EXPECT_EQ(agentMoves.opened(), (std::set<std::string>{"agent-7-Codex for Lee-review-3"}));
    const auto rows = agentMoves.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], first) << "the folded row stays and the others come in below it";
    EXPECT_EQ(first->unfoldButton(), nullptr);
    EXPECT_FALSE(accessibleRead(*first).name.contains(QStringLiteral("more"))) << accessibleRead(*first);
    EXPECT_EQ(rows[1]->move().task.id, 42);
    EXPECT_EQ(rows[2]->move().task.id, 43);
    // Opening it again changes nothing.
    agentMoves.unfold("agent-7-Codex for Lee-review-3");
    EXPECT_EQ(agentMoves.rows().size(), 3u);

    // Anywhere on a row, even over its texts, opens the move's Task.
    QTest::mouseClick(rows[2], Qt::LeftButton, {}, QPoint(rows[2]->width() / 2, rows[2]->height() / 2));
    QTest::mouseClick(lists[0]->rows().front(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(model->path(), (std::vector<app::TaskRoute>{{43}, {40}}));
    EXPECT_TRUE(qtMessages.takeMessages().empty());
}

// The list opens the unfolded moves' room on the brisk curve: what follows it glides down instead
// of jumping, and the unfold button fades where it stood.
TEST_F(MovedListTest, UnfoldingOpensTheRoomOnTheCurveAndWhatFollowsGlides)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* list = new app::MovedList(*model, {threeReviewsByAnAgent()}, &window);
    column->addWidget(list);
    auto* below = new QWidget(&window);
    below->setFixedHeight(20);
    column->addWidget(below);
    column->addStretch(1);
    window.resize(900, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::sendPostedEvents();
    app::FoldedMoves& agentMoves = *list->findChildren<app::FoldedMoves*>()[1];
    app::MoveRow* first = agentMoves.rows().front();
    first->unfoldButton()->setFocus();

    const int from = below->geometry().top();
    QTest::keyClick(first->unfoldButton(), Qt::Key_Space);
    ASSERT_EQ(agentMoves.rows().size(), 3u);
    EXPECT_TRUE(first->hasFocus()) << "the keyboard stays on the row";
    const auto lengths = runningDurations(agentMoves);
    ASSERT_FALSE(lengths.empty());
    for (const int length : lengths) EXPECT_EQ(length, 160) << "on the brisk curve";
    ASSERT_TRUE(leavingPicture(agentMoves)) << "the unfold button fades where it stood";
    stepMotions(window, 0);
    EXPECT_EQ(below->geometry().top(), from);
    for (auto* row : {agentMoves.rows()[1], agentMoves.rows()[2]}) EXPECT_EQ(app::motionLookOf(*row).opacity, 0);
    stepMotions(window, 0.3);
    const int midway = below->geometry().top();
    EXPECT_GT(midway, from);
    for (auto* row : {agentMoves.rows()[1], agentMoves.rows()[2]}) {
        EXPECT_GT(app::motionLookOf(*row).opacity, 0);
        EXPECT_LT(app::motionLookOf(*row).opacity, 1);
    }
    stepMotions(window, 1);
    QApplication::sendPostedEvents();
    const int to = below->geometry().top();
    EXPECT_LT(midway, to);
    EXPECT_EQ(to - from, 2 * agentMoves.rows()[1]->height());
    EXPECT_EQ(app::motionLookOf(*agentMoves.rows()[2]), app::MotionLook{});
    EXPECT_TRUE(qtMessages.takeMessages().empty());
}

// Under Reduce Motion unfolding is one fade: the unfolded moves take their room at once and fade in
// as the unfold button fades out, both from the first frame, all of it over within the reduced
// curve's 0.12 s.
TEST_F(MovedListTest, UnderReduceMotionTheUnfoldedMovesFadeInAsTheUnfoldButtonFadesOut)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    AnimationClock animations{*executor};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* list = new app::MovedList(*model, {threeReviewsByAnAgent()}, &window);
    column->addWidget(list);
    auto* below = new QLabel(QStringLiteral("What follows the list"), &window);
    column->addWidget(below);
    column->addStretch(1);
    window.resize(900, 600);
    window.show();
    QApplication::sendPostedEvents();
    app::FoldedMoves& agentMoves = *list->findChildren<app::FoldedMoves*>()[1];
    app::MoveRow* first = agentMoves.rows().front();
    const int from = below->geometry().top();
    QTest::mouseClick(first->unfoldButton(), Qt::LeftButton);
    ASSERT_EQ(agentMoves.rows().size(), 3u);
    const std::vector<app::MoveRow*> unfolded{agentMoves.rows()[1], agentMoves.rows()[2]};
    const int to = from + 2 * unfolded[0]->sizeHint().height();
    for (int frame = 1; frame <= 9; ++frame) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        EXPECT_EQ(below->geometry().top(), to) << "the room is taken at once, frame " << frame;
        for (app::MoveRow* row : unfolded) {
            EXPECT_EQ(app::motionLookOf(*row).offset, QPointF()) << "nothing moves, frame " << frame;
            if (frame == 4) {
                EXPECT_GT(drawnOpacity(*row), 0.2) << "fading in with the button's fade";
                EXPECT_LT(drawnOpacity(*row), 0.8);
            }
        }
        if (frame == 4) {
            QWidget* button = seenLeavingPicture(*list);
            ASSERT_NE(button, nullptr) << "the unfold button fades meanwhile";
            EXPECT_GT(drawnOpacity(*button), 0.2);
            EXPECT_LT(drawnOpacity(*button), 0.8);
        }
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (app::MoveRow* row : unfolded) EXPECT_EQ(app::motionLookOf(*row), app::MotionLook{}) << "in by 0.144 s";
    EXPECT_FALSE(seenLeavingPicture(*list));
    EXPECT_TRUE(qtMessages.takeMessages().empty());
}

// A cut title waits for the unfold button to fade before it takes the room the button leaves: its
// words never show under the capsule fading over them.
TEST_F(MovedListTest, ACutTitleTakesTheUnfoldButtonsRoomOnceItHasFaded)
{
    BriefMover mover = threeReviewsByAnAgent();
    mover.agents[0].moves[0].task.title = "Let clients attach screenshots to the requests they send from the portal";
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        app::MovedList list(*model, {mover});
        list.resize(760, 400);
        list.show();
        QApplication::sendPostedEvents();
        app::MoveRow* first = list.findChildren<app::FoldedMoves*>()[1]->rows().front();
        app::ThemedLabel* title = nullptr;
        for (auto* label : first->findChildren<app::ThemedLabel*>())
            if (label->text().startsWith(QStringLiteral("Let clients"))) title = label;
        ASSERT_NE(title, nullptr);
        const int capsule = first->unfoldButton()->geometry().left();
        const int cut = title->width();
        ASSERT_LT(title->geometry().right(), capsule);
        ASSERT_LT(cut, title->sizeHint().width()) << "the title is cut";

        QTest::mouseClick(first->unfoldButton(), Qt::LeftButton);
        ASSERT_TRUE(leavingPicture(list)) << "the unfold button fades where it stood";
        for (const double at : {0.0, 0.5, 0.9}) {
            stepMotions(list, at);
            QApplication::sendPostedEvents();
            EXPECT_EQ(title->width(), cut) << at;
        }
        stepMotions(list, 1);
        QApplication::sendPostedEvents();
        EXPECT_FALSE(seenLeavingPicture(list));
        EXPECT_GT(title->width(), cut) << "then it takes the room";
        EXPECT_TRUE(qtMessages.takeMessages().empty());
    }
}

// A newer brief's movers come into the same list: what shows the same move stays the same row,
// an opened group stays open with its new move among its rows, a folded group's row takes its new
// count, and an agent who comes gets its header and moves; nothing that stays is made again.
TEST_F(MovedListTest, NewerMoversComeInPlaceAndOpenedGroupsStayOpen)
{
    BriefMover lee = threeReviewsByAnAgent();
    lee.moves = {briefMoveInto(40, StageCategory::inProgress, 3), briefMoveInto(50, StageCategory::complete, 4),
                 briefMoveInto(51, StageCategory::complete, 4), briefMoveInto(52, StageCategory::complete, 4)};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* list = new app::MovedList(*model, {lee}, &window);
    column->addWidget(list);
    column->addStretch(1);
    window.resize(900, 700);
    window.show();
    QApplication::sendPostedEvents();
    const auto lists = list->findChildren<app::FoldedMoves*>();
    ASSERT_EQ(lists.size(), 2u);
    QPointer<app::FoldedMoves> own = lists[0];
    QPointer<app::FoldedMoves> agent = lists[1];
    agent->unfold("agent-7-Codex for Lee-review-3");
    stepMotions(window, 1);
    ASSERT_EQ(agent->rows().size(), 3u);
    const auto guarded = [](const std::vector<app::MoveRow*>& rows) {
        return std::vector<QPointer<app::MoveRow>>(rows.begin(), rows.end());
    };
    const auto ownRows = guarded(own->rows());
    const auto agentRows = guarded(agent->rows());
    ASSERT_EQ(ownRows.size(), 2u);
    ASSERT_EQ(ownRows[1]->unfoldButton()->text(), "and 2 more");
    QPointer<QAbstractButton> unfoldButton = ownRows[1]->unfoldButton();

    BriefMover newer = lee;
    newer.moves.push_back(briefMoveInto(53, StageCategory::complete, 4));
    newer.agents[0].moves.push_back(briefMoveInto(44, StageCategory::review, 3));
    newer.agents.push_back(BriefAgentMoves{"Claude Code", {briefMoveInto(60, StageCategory::ready, 3)}});
    list->setPeople({newer});
    stepMotions(window, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(own && agent) << "each list takes its new moves";
    EXPECT_EQ(list->findChildren<app::FoldedMoves*>().size(), 3u);
    ASSERT_EQ(own->rows().size(), 2u);
    EXPECT_EQ(own->rows()[0], ownRows[0].data());
    EXPECT_EQ(own->rows()[1], ownRows[1].data()) << "the folded row stays";
    EXPECT_EQ(ownRows[1]->unfoldButton(), unfoldButton.data()) << "its unfold button too";
    EXPECT_EQ(unfoldButton->text(), "and 3 more");
    EXPECT_TRUE(agent->opened().contains("agent-7-Codex for Lee-review-3"));
    ASSERT_EQ(agent->rows().size(), 4u) << "the opened group shows its new move";
    for (std::size_t i = 0; i < agentRows.size(); ++i) EXPECT_EQ(agent->rows()[i], agentRows[i].data()) << i;
    EXPECT_EQ(agent->rows()[3]->move().task.id, 44);
    std::vector<std::string> agents;
    for (auto* header : list->findChildren<app::AgentHeader*>()) agents.push_back(header->name());
    EXPECT_EQ(agents, (std::vector<std::string>{"Codex for Lee", "Claude Code"}));
    EXPECT_TRUE(qtMessages.takeMessages().empty());
}

TEST_F(MovedListTest, PeopleAndAgentsInOrderWithTheirHeaders)
{
    BriefMover you = threeReviewsByAnAgent();
    you.you = true;
    you.person.id = 9;
    you.moves.clear();
    BriefMover lee = threeReviewsByAnAgent();
    lee.agents.push_back(BriefAgentMoves{"Claude Code", {briefMoveInto(44, StageCategory::complete, 3)}});
    app::MovedList list(*model, {you, lee});

    const auto people = list.findChildren<app::PersonHeader*>();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0]->content().name, "You");
    EXPECT_EQ(people[1]->content().name, "Lee Park");
    for (auto* person : people) EXPECT_EQ(accessibleRead(*person).role, QAccessible::Heading);
    std::vector<std::string> agents;
    for (const auto* header : list.findChildren<app::AgentHeader*>()) agents.push_back(header->name());
    EXPECT_EQ(agents, (std::vector<std::string>{"Codex for Lee", "Codex for Lee", "Claude Code"}));
    // The mark is the agent's by its short name; the header reads the full name.
    const auto* header = list.findChildren<app::AgentHeader*>().front();
    ASSERT_NE(movedChildOf<app::AgentMark>(*header), nullptr);
    EXPECT_EQ(movedChildOf<app::AgentMark>(*header)->accessibleName(), "Codex");
    EXPECT_EQ(movedChildOf<app::ThemedLabel>(*header)->text(), "Codex for Lee");
    // Your agent's folded reviews; Lee's own move, his agent's folded reviews and the other agent's move.
    EXPECT_EQ(list.findChildren<app::MoveRow*>().size(), 4u);
    // A row is heard as a button that says its stage, Task and Project, and opens it.
    list.show();
    app::MoveRow& row = *list.findChildren<app::MoveRow*>().front();
    const auto read = accessibleRead(row);
    EXPECT_EQ(read.role, QAccessible::Button);
    EXPECT_TRUE(read.presses);
    EXPECT_TRUE(read.name.endsWith(QStringLiteral(", ") + QString::fromStdString(row.move().project.name))) << read;
    // Its texts are heard in its name only, but for the unfold button read after it.
    ASSERT_NE(row.unfoldButton(), nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&row);
    for (int i = 0; i < face->childCount(); ++i)
        EXPECT_EQ(!face->child(i)->state().invisible, face->child(i)->object() == row.unfoldButton()) << i;
}

} // namespace
} // namespace kestrove::test
