/*
 * Checks a card that lists a Project's agent apps with a switch per app, first as a plain computed
 * face and then as a live widget. The face tests put a record list and a fixed time in and compare
 * the texts, colours and flags that come out. In the widget tests a click runs the fixture's
 * action, which goes through the model to a PATCH that the test transport holds until the test
 * answers it. The card does not take its values from that answer: the test hands it a new list
 * through setApps, and that list decides what the switches show.
 */
#include "Kestrove/Knowledge/AgentAppsCard.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using Copy::AgentApps::Meta;
namespace P = Tokens::Palette;

// Relative dates are counted from this instant. The figma record of 11 March, 10:00 is 29 hours
// older and falls on the previous UTC day, which is why its line says yesterday.
const platform::Instant appsNow = at("2026-03-12T15:00:00Z");

// Leaves the recorded dates and the last Task empty, the state of an app without any history; a
// caller that wants a history sets those fields afterwards.
ProjectAgentApp agentApp(std::string key, std::string name, AgentAppIcon icon, bool enabled, bool dormant = false)
{
    ProjectAgentApp app;
    app.key = std::move(key);
    app.name = std::move(name);
    app.icon = icon;
    app.enabled = enabled;
    app.dormant = dormant;
    return app;
}

// The order matters: tests below change entries by index, with figma at 0, claude_design at 2 and
// sketch at 3, and the fold line names apps in this order. The dormant pair covers both switch
// values, paper off and sketch on.
std::vector<ProjectAgentApp> sampleApps()
{
    auto figma = agentApp("figma", "Figma", AgentAppIcon::figma, true);
    figma.firstRecordedAt = at("2026-01-12T10:00:00Z");
    figma.lastRecordedAt = at("2026-03-11T10:00:00Z");
    figma.lastTask = ProjectAgentApp::TaskRef{"KV-24", "Order the Backlog"};
    return {figma, agentApp("paper", "Paper", AgentAppIcon::paper, false, true),
            agentApp("claude_design", "Claude Design", AgentAppIcon::claudeDesign, true),
            agentApp("sketch", "Sketch", AgentAppIcon::unknown, true, true)};
}

TEST(AgentAppsCardFace, RowsFollowTheRecordAndTheDormantOnesFoldAway)
{
    const auto calendar = platform::Calendar::utc();
    // The braces are the empty set of keys whose action is running, and the last false means the
    // dormant rows are folded.
    const auto lead = app::agentAppsCardFace(sampleApps(), true, appsNow, calendar, "en_US", {}, false);
    EXPECT_EQ(lead.title, "Agents record design work in");
    EXPECT_EQ(lead.footnote, "Design goes on a design Subtask, credited to whoever asked, and waits in Review there. "
                             "The card stays with its developer. An app appears here the first time an agent works in "
                             "it.");
    ASSERT_EQ(lead.rows.size(), 2u);
    EXPECT_EQ(lead.rows[0].key, "figma");
    EXPECT_EQ(lead.rows[0].meta, Meta::recorded("Last recorded yesterday, on ", "KV-24"));
    EXPECT_EQ(lead.rows[0].nameColour, P::text1);
    EXPECT_EQ(lead.rows[0].metaColour, P::text2);
    EXPECT_TRUE(lead.rows[0].switchEnabled);
    // claude_design is on but has no recorded date, so it gets the text for an app without
    // history.
    EXPECT_EQ(lead.rows[1].meta, Meta::plain("Not used yet"));
    EXPECT_EQ(lead.foldLine, "Not used lately: Paper, Sketch");
    EXPECT_EQ(lead.foldHint, "Shows these apps");
    ASSERT_EQ(lead.dormantRows.size(), 2u);
    // Paper has no recorded date either, yet being off decides its text, ahead of the one for an
    // app not used yet.
    EXPECT_EQ(lead.dormantRows[0].meta, Meta::off("Off. Agents carry on without recording it."));
    EXPECT_EQ(lead.dormantRows[0].nameColour, P::text2);
    EXPECT_EQ(lead.dormantRows[0].metaColour, P::text3);
    EXPECT_FALSE(lead.dormantShown);

    // With figma in the set of running keys, only that row is locked; claude_design, the other row
    // in use, must stay usable.
    const auto unfolded = app::agentAppsCardFace(sampleApps(), true, appsNow, calendar, "en_US", {"figma"}, true);
    EXPECT_TRUE(unfolded.dormantShown);
    EXPECT_EQ(unfolded.foldHint, "Hides these apps");
    EXPECT_FALSE(unfolded.rows[0].switchEnabled) << "its action runs";
    EXPECT_TRUE(unfolded.rows[0].switching);
    EXPECT_FALSE(unfolded.rows[1].switching);
    EXPECT_TRUE(unfolded.rows[1].switchEnabled) << "the other switches stay usable";

    const auto member = app::agentAppsCardFace(sampleApps(), false, appsNow, calendar, "en_US", {}, false);
    EXPECT_TRUE(member.footnote.ends_with("works in it. Project leads change these switches."));
    for (const auto& row : member.rows) EXPECT_FALSE(row.switchEnabled);

    // The two extremes of the split: with all four apps dormant there are no open rows and the
    // fold line names them all, and with none dormant there is no fold line at all.
    auto allDormant = sampleApps();
    for (auto& app : allDormant) app.dormant = true;
    const auto folded = app::agentAppsCardFace(allDormant, true, appsNow, calendar, "en_US", {}, false);
    EXPECT_TRUE(folded.rows.empty());
    EXPECT_EQ(folded.foldLine, "Not used lately: Figma, Paper, Claude Design, Sketch");
    auto none = sampleApps();
    for (auto& app : none) app.dormant = false;
    EXPECT_FALSE(app::agentAppsCardFace(none, true, appsNow, calendar, "en_US", {}, false).foldLine);
}

// Awaits the store's edit of Project 17 and passes no result on, which gives the void task that an
// operation has to return. The key is taken by value because the coroutine can stay suspended long
// after its caller's string is gone.
Task<void> setAgentAppOnly(std::shared_ptr<WorkspaceStore> store, std::string key, bool on)
{
    auto setting = store->setAgentApp(17, std::move(key), on);
    co_await std::move(setting);
}

// The settings sheet's switch action: a Project edit through AppModel.perform without a message.
Task<void> switchAgentApp(QPointer<app::AppModel> model, ProjectAgentApp app, bool on)
{
    // The model may have been destroyed between the flip and the start of this coroutine; the
    // action then finishes without sending anything.
    if (!model) co_return;
    // The lambda holds the store, the key and the value itself, so it needs neither the model
    // pointer nor the app parameter later. It is not a coroutine: it calls one that copies its
    // arguments, so the suspended work does not refer back to the lambda's captures.
    app::AppModel::Operation operation = [store = model->store(), key = app.key, on] {
        return setAgentAppOnly(store, key, on);
    };
    auto performing = model->perform(std::nullopt, std::move(operation));
    co_await std::move(performing);
}

// Starts each test inside a workspace and fails it at the end if Qt printed any message meanwhile.
class AgentAppsCardTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        // Widgets handed to deleteLater are destroyed here, while the model they may still refer
        // to exists. The event type has to be named, because deferred deletions are not carried
        // out by ordinary event processing outside a running loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        // Read after the base teardown, so that messages printed while widgets and model are taken
        // down count as well.
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
    // The closure keeps a QPointer, not a plain pointer, so a card that outlives the model gets an
    // action that ends at once instead of using a dead object.
    app::AgentAppsCard::SetEnabled action()
    {
        QPointer<app::AppModel> owner(model.get());
        return [owner](ProjectAgentApp app, bool on) { return switchAgentApp(owner, std::move(app), on); };
    }
    // Answers the PATCH with a Project whose id matches the request path. It lists figma alone,
    // which is enough because the card gets its rows from setApps and not from this body.
    std::string projectAnswer(bool figmaOn)
    {
        auto project = projectDetailFixture();
        project["id"] = 17;
        project["agent_apps"] = nlohmann::json::array(
            {{{"key", "figma"}, {"name", "Figma"}, {"icon", "figma"}, {"enabled", figmaOn}, {"dormant", false}}});
        return nlohmann::json{{"project", project}}.dump();
    }
};

// Flipping disables that switch alone until the action returns; the switch shows the record, so it
// changes with the record the caller brings, and after a refusal it keeps the old value.
TEST_F(AgentAppsCardTest, TheSwitchWaitsForItsActionAndShowsOnlyTheRecord)
{
    app::AgentAppsCard card(sampleApps(), true, action(), appsNow, executor);
    card.show();
    auto* figma = card.switchFor("figma");
    auto* design = card.switchFor("claude_design");
    ASSERT_NE(figma, nullptr);
    ASSERT_TRUE(figma->isChecked());

    // The click asks for the opposite of the record, on to off. Once the work has run, the button
    // must be back at the record's value while the request is still held.
    figma->click();
    run();
    EXPECT_TRUE(figma->isChecked()) << "no value of its own";
    EXPECT_FALSE(figma->isEnabled());
    EXPECT_TRUE(design->isEnabled());
    const auto sent = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(sent);
    // Only the flipped app is sent, so a change made elsewhere to another app's switch is not
    // overwritten by this one.
    EXPECT_EQ(sent->body, std::optional<std::string>(R"({"project":{"agent_apps":{"figma":false}}})"));
    // A disabled QAbstractButton ignores click(), so the number of PATCH requests must stay at
    // one.
    figma->click();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "projects/17").size(), 1u) << "one action per app at a time";

    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, projectAnswer(false)));
    run();
    EXPECT_TRUE(figma->isEnabled());
    // The finished action only unlocks the switch. The off value arrives with this list, which
    // stands for the caller passing on the changed Project.
    auto apps = sampleApps();
    apps[0].enabled = false;
    card.setApps(apps);
    EXPECT_FALSE(figma->isChecked()) << "the caller's new record";

    // The record now says off, so this click asks for on, and the 422 answer must leave the switch
    // off.
    figma->click();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 422,
                                   R"({"error":{"code":"forbidden","message":"Only leads change this."}})"));
    run();
    EXPECT_TRUE(figma->isEnabled());
    EXPECT_FALSE(figma->isChecked()) << "a refusal leaves the record's value";
    // A failed action has to take its key out of the running set as a successful one does;
    // otherwise the switch would stay locked.
    EXPECT_TRUE(card.switching().empty());
    ASSERT_FALSE(model->toasts().empty()) << "the caller reports the refusal";
    EXPECT_NE(model->toasts().back().tone, app::Tone::positive);
}

// A record that turns an app off or on, renames it or gives it another icon redraws its kept row
// whole: the tile is drawn as a fresh tile of the new record is, and the name is shown and heard
// on its switch as the record says.
TEST_F(AgentAppsCardTest, AKeptRowShowsItsAppAsTheNewRecordSays)
{
    // Walks the child widgets and picks the first one of the tile's type, or null if the row has
    // none. A cast is needed because findChildren cannot select by a type without its own
    // meta-object.
    const auto tileOf = [](QWidget& row) {
        for (auto* view : row.findChildren<QWidget*>())
            if (auto* tile = dynamic_cast<app::AgentAppTile*>(view)) return tile;
        return static_cast<app::AgentAppTile*>(nullptr);
    };
    const auto drawn = [](QWidget& tile) { return tile.grab().toImage(); };
    struct Case {
        const char* what;
        bool enabled;
        AgentAppIcon icon;
        const char* name;
    };
    app::AgentAppsCard card(sampleApps(), true, action(), appsNow, executor);
    card.show();
    // Each case starts from the sample list but is applied to the same card, so a case also has to
    // undo the one before it. The last one, for example, brings back the figma icon that the third
    // replaced with paper's.
    for (const Case& change : {Case{"turned off", false, AgentAppIcon::figma, "Figma"},
                               Case{"turned on again", true, AgentAppIcon::figma, "Figma"},
                               Case{"another icon", true, AgentAppIcon::paper, "Figma"},
                               Case{"renamed", true, AgentAppIcon::figma, "Figma Make"}}) {
        auto apps = sampleApps();
        apps[0].enabled = change.enabled;
        apps[0].icon = change.icon;
        apps[0].name = change.name;
        // Taken before the new list is set, so that the comparison after it proves the row was
        // kept and not rebuilt.
        QWidget* kept = card.rowFor("figma");
        card.setApps(apps);
        ASSERT_EQ(card.rowFor("figma"), kept) << change.what;
        // The lookup comes before the fresh tile is made, since that one becomes a child of the
        // same row and the search could find it instead.
        app::AgentAppTile* tile = tileOf(*kept);
        ASSERT_NE(tile, nullptr);
        // Sharing the row as parent gives both tiles the same surroundings to draw in. The
        // position outside the row keeps the fresh tile from covering anything, and it is
        // destroyed at the end of the pass, before the next list is set.
        app::AgentAppTile fresh(change.icon, change.enabled, kept);
        fresh.move(-100, -100);
        fresh.show();
        EXPECT_TRUE(drawn(*tile) == drawn(fresh)) << change.what;
        EXPECT_EQ(card.switchFor("figma")->isChecked(), change.enabled) << change.what;
        EXPECT_EQ(kept->findChild<QLabel*>(QStringLiteral("agentAppName"))->text().toStdString(), change.name)
            << change.what;
        EXPECT_EQ(accessibleRead(*card.switchFor("figma")).name.toStdString(), change.name) << change.what;
    }
}

TEST_F(AgentAppsCardTest, WithoutAnActionOrForAMemberTheSwitchesChangeNothing)
{
    app::AgentAppsCard noAction(sampleApps(), true, {}, appsNow, executor);
    // With an empty action the click must neither mark the app as switching nor leave the button
    // at the flipped value.
    noAction.switchFor("figma")->click();
    run();
    EXPECT_TRUE(noAction.switching().empty());
    EXPECT_TRUE(noAction.switchFor("figma")->isChecked());

    // The member's card is given a working action on purpose, so that its locked switch can only
    // come from the missing lead role.
    app::AgentAppsCard member(sampleApps(), false, action(), appsNow, executor);
    EXPECT_FALSE(member.switchFor("figma")->isEnabled());
    EXPECT_TRUE(member.footnoteLabel()->text().endsWith(QStringLiteral("Project leads change these switches.")));
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(AgentAppsCardTest, TheFoldRowShowsAndHidesTheDormantApps)
{
    app::AgentAppsCard card(sampleApps(), true, action(), appsNow, executor);
    card.show();
    ASSERT_NE(card.foldRow(), nullptr);
    EXPECT_EQ(card.foldRow()->accessibleDescription(), QStringLiteral("Shows these apps"));
    // The fold row is heard once, as a button its line names, and pressing it unfolds.
    const auto fold = accessibleRead(*card.foldRow());
    EXPECT_EQ(fold.role, QAccessible::Button);
    EXPECT_EQ(fold.children, 0);
    EXPECT_TRUE(fold.name.startsWith(QStringLiteral("Not used lately: "))) << fold;
    // It tells whether the apps it folds show, as a screen reader says of a fold.
    const auto foldState = [&card] { return QAccessible::queryAccessibleInterface(card.foldRow())->state(); };
    EXPECT_TRUE(foldState().expandable);
    EXPECT_TRUE(foldState().collapsed);
    // An app is heard by its name and switch, not by its tile.
    // The tile has no meta-object of its own: it is told apart by its type.
    int tiles = 0;
    // Dormant rows have tiles too, but folded ones are not visible within the card, so the count
    // is two out of four apps.
    for (auto* view : card.findChildren<QWidget*>())
        if (dynamic_cast<app::AgentAppTile*>(view) && view->isVisibleTo(&card)) {
            ++tiles;
            EXPECT_TRUE(accessibleRead(*view).hidden);
        }
    EXPECT_EQ(tiles, 2) << "the two apps in use";
    // Its note is heard with its switch, not alone before the app's name.
    const QStringList heard = heardInOrder(card);
    // The search needs an entry that is exactly the app's name. What is heard before it is then
    // joined and must not contain the Task from the note.
    const int named = heard.indexOf(QStringLiteral("Figma"));
    ASSERT_GE(named, 0) << heard.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(heard.mid(0, named).join(QLatin1Char(' ')).contains(QStringLiteral("KV-24")))
        << heard.join(QStringLiteral(" | ")).toStdString();
    QWidget* figma = card.switchFor("figma");
    ASSERT_NE(figma, nullptr);
    EXPECT_TRUE(accessibleRead(*figma).description.contains(QStringLiteral("KV-24"))) << accessibleRead(*figma);
    EXPECT_FALSE(card.rowFor("paper")->isVisibleTo(&card));
    EXPECT_TRUE(card.rowFor("figma")->isVisibleTo(&card));

    accessiblePress(*card.foldRow());
    EXPECT_TRUE(card.showsDormant());
    EXPECT_TRUE(card.rowFor("paper")->isVisibleTo(&card));
    EXPECT_EQ(card.foldRow()->accessibleDescription(), QStringLiteral("Hides these apps"));
    EXPECT_TRUE(foldState().expanded);

    // The card is unfolded at this point, so the fold row has to go even though the rows it
    // controlled are showing.
    auto none = sampleApps();
    for (auto& app : none) app.dormant = false;
    card.setApps(none);
    EXPECT_EQ(card.foldRow(), nullptr) << "no dormant app, no fold row";
}

// The dormant rows open and close their room as they fade, with and without Reduce Motion: the
// footnote and what follows the card glide instead of jumping, and a folding row is seen as it goes.
TEST_F(AgentAppsCardTest, FoldingTheDormantAppsMovesWhatFollowsOnTheCurve)
{
    for (const bool reduce : {false, true}) {
        // Declared before the window so that the motion setting outlives the widgets that follow
        // it.
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        QWidget window;
        window.resize(520, 600);
        // The window is the parent and deletes the card, so the plain pointers are valid only
        // within this pass.
        auto* card = new app::AgentAppsCard(sampleApps(), true, action(), appsNow, executor, &window);
        QWidget* below = withNeighbourBelow(window, *card, 40);
        window.show();
        // The first layout has to be done before the neighbour's position is read, or the
        // comparison would start from an unplaced widget.
        QCoreApplication::processEvents();
        // toggleDormant flips the current state and a new card starts folded, so the pass that
        // shows the rows must come first.
        for (const bool showing : {true, false}) {
            const int from = below->geometry().top();
            EXPECT_EQ(watchChange(window, *executor, [card] { card->toggleDormant(); }, {}, reduce),
                      std::vector<std::string>{})
                << "reduce " << reduce << ", showing " << showing;
            EXPECT_EQ(card->rowFor("paper")->isVisibleTo(card), showing);
            // Opening the rows must push the neighbour down, to a larger top, and closing them
            // must bring it up again.
            EXPECT_TRUE(showing ? below->geometry().top() > from : below->geometry().top() < from)
                << "reduce " << reduce << ", showing " << showing;
        }
    }
}

// A newer list from the server moves the rows it keeps instead of making them again: an app that
// falls asleep or wakes, or one that comes, fades as the others glide, and the switch the keyboard
// is on keeps it, in both motion settings.
TEST_F(AgentAppsCardTest, ANewerListKeepsTheRowsOfTheAppsItKeeps)
{
    for (const bool reduce : {false, true}) {
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        QWidget window;
        window.resize(520, 600);
        auto* card = new app::AgentAppsCard(sampleApps(), true, action(), appsNow, executor, &window);
        withNeighbourBelow(window, *card, 40);
        window.show();
        QCoreApplication::processEvents();
        // Unfolding first puts the dormant sketch row on screen, so the later list moves a visible
        // row out of the fold.
        watchChange(window, *executor, [card] { card->toggleDormant(); }, {}, reduce);
        // A QPointer turns null when its widget is destroyed. A plain pointer could compare equal
        // by chance if a new switch were made at the old address.
        const QPointer<QWidget> figma = card->switchFor("figma");
        const QPointer<QWidget> sketch = card->switchFor("sketch");
        ASSERT_TRUE(figma && sketch);
        figma->setFocus();
        auto apps = sampleApps();
        // claude_design falls asleep and sketch wakes in one list, while the added app is a copy
        // of figma under a new key and so comes in as an app in use.
        apps[2].dormant = true;
        apps[3].dormant = false;
        ProjectAgentApp added = apps[0];
        added.key = "app_builder_two";
        added.name = "Frame Kit";
        apps.push_back(added);
        EXPECT_EQ(watchChange(window, *executor, [&] { card->setApps(apps); }, {}, reduce), std::vector<std::string>{})
            << "reduce " << reduce;
        ASSERT_TRUE(figma && sketch) << "reduce " << reduce;
        EXPECT_EQ(card->switchFor("figma"), figma.data());
        EXPECT_EQ(card->switchFor("sketch"), sketch.data());
        EXPECT_TRUE(figma->hasFocus());
        EXPECT_TRUE(card->rowFor("app_builder_two")->isVisibleTo(card));
        ASSERT_NE(card->foldRow(), nullptr);
        // Sketch has left the line and Claude Design has joined it behind Paper, in the order of
        // the list.
        EXPECT_EQ(card->foldRow()->accessibleName(), QStringLiteral("Not used lately: Paper, Claude Design"));

        // The last sleeping app wakes: the fold row goes as the rest glide up.
        for (auto& each : apps) each.dormant = false;
        EXPECT_EQ(watchChange(window, *executor, [&] { card->setApps(apps); }, {}, reduce), std::vector<std::string>{})
            << "reduce " << reduce;
        EXPECT_EQ(card->foldRow(), nullptr);
        ASSERT_TRUE(figma);
        EXPECT_EQ(card->switchFor("figma"), figma.data());
        EXPECT_TRUE(figma->hasFocus());
    }
}

} // namespace
} // namespace kestrove::test
