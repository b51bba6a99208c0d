/*
 * Checks the sidebar's connection line and account menu at two levels. The plain functions
 * connectionLineState and accountMenu get every input as an argument, so tables of cases can cover
 * states without a model. The view test then builds a ConnectionLine on a real model and changes
 * the store and the model under it, expecting the text, dot, tooltip and accessible name to
 * follow.
 */
#include "Kestrove/Navigation/ConnectionLine.h"

#include "Kestrove/Navigation/SidebarFooter.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/support/TestTime.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove::test {
namespace {

using app::ConnectionDot;
using namespace std::chrono_literals;

TEST(ConnectionLineState, EachStateItsTextDotAndNote)
{
    // This instant falls outside summer time both in London and in New York. London therefore
    // reads it as 14:05, the same digits as Zulu, and only the trailing Z tells the two references
    // apart. New York, five hours behind, reads 9:05.
    const auto synced = at("2026-03-05T14:05:00Z");
    // Only the state that is online but not live carries this note; the other rows expect an empty
    // one. The 20 in it comes from the 20s passed in the loop below, so the two must be changed
    // together.
    const std::string note =
        "Changes made elsewhere show within about 20 seconds, not as they happen. Kestrove keeps trying to connect live.";
    struct Case {
        const char* what;
        bool sample;
        ConnectionState connection;
        bool liveUnavailable;
        TimeReference reference;
        app::ConnectionLineState expected;
    };
    // The rows also fix which input wins. Sample data outranks an online connection with live
    // updates unavailable, and being offline hides the missing live updates: the row without any
    // sync passes true for liveUnavailable and still expects plain "Offline", grey and no note.
    const std::vector<Case> cases = {
        {"sample, whatever the connection", true, ConnectionState::online(synced), true, TimeReference::local,
         {"Sample data", ConnectionDot::grey, ""}},
        {"online and live", false, ConnectionState::online(synced), false, TimeReference::local,
         {"Synced 14:05", ConnectionDot::green, ""}},
        {"online and live, Zulu", false, ConnectionState::online(synced), false, TimeReference::zulu,
         {"Synced 14:05Z", ConnectionDot::green, ""}},
        {"online and polling", false, ConnectionState::online(synced), true, TimeReference::local,
         {"Synced 14:05 \u00B7 not live", ConnectionDot::orange, note}},
        {"offline after a sync", false, ConnectionState::offline(synced), false, TimeReference::zulu,
         {"Offline \u00B7 last synced 14:05Z", ConnectionDot::grey, ""}},
        {"offline before any sync", false, ConnectionState::offline(std::nullopt), true, TimeReference::local,
         {"Offline", ConnectionDot::grey, ""}},
        {"signed out", false, ConnectionState::signedOut(), false, TimeReference::local,
         {"Signed out", ConnectionDot::grey, ""}},
        {"connecting", false, ConnectionState::connecting(), false, TimeReference::local,
         {"Connecting", ConnectionDot::blue, ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::connectionLineState(c.sample, c.connection, c.liveUnavailable, 20s, c.reference, "Europe/London",
                                           "en_GB"),
                  c.expected)
            << c.what;
    }
    // The note tells the store's own interval; local time is the locale's clock.
    EXPECT_EQ(app::connectionLineState(false, ConnectionState::online(synced), true, 45s, TimeReference::local,
                                       "America/New_York", "en_US"),
              (app::ConnectionLineState{"Synced 9:05 AM \u00B7 not live", ConnectionDot::orange,
                                        "Changes made elsewhere show within about 45 seconds, not as they happen. "
                                        "Kestrove keeps trying to connect live."}));
}

TEST(AccountMenu, AddressCompanyAndRoleSettingsAndTheWayOut)
{
    Account account;
    account.emailAddress = "ada@example.com";
    CompanyRef company;
    company.name = "Larkfield";
    // Flattens a menu to its titles, with "-" for a divider, so that one comparison checks the
    // wording, the order and the places of the dividers together. Commands and kinds are lost here
    // and are checked by index further down.
    const auto titles = [](const std::vector<app::SidebarMenuEntry>& entries) {
        std::vector<std::string> listed;
        for (const auto& entry : entries)
            listed.push_back(entry.kind == app::SidebarMenuEntry::Kind::divider ? "-" : entry.title);
        return listed;
    };
    struct Case {
        CompanyRole role;
        const char* line;
    };
    for (const auto& c : std::vector<Case>{{CompanyRole::admin, "Larkfield \u00B7 Company admin"},
                                           {CompanyRole::member, "Larkfield \u00B7 Company member"},
                                           {CompanyRole::guest, "Larkfield \u00B7 Guest"}}) {
        company.role = c.role;
        EXPECT_EQ(titles(app::accountMenu(account, company, false)),
                  (std::vector<std::string>{"ada@example.com", c.line, "-", "Settings\u2026", "Sign out"}));
    }
    // Without a company its line drops out and the rest moves up: the address is 0, the divider 1,
    // Settings 2 and the way out 3.
    const auto sample = app::accountMenu(account, std::nullopt, true);
    EXPECT_EQ(titles(sample), (std::vector<std::string>{"ada@example.com", "-", "Settings\u2026", "Leave sample data"}));
    EXPECT_EQ(sample[0].kind, app::SidebarMenuEntry::Kind::text);
    // Only the title differs for sample data; "Leave sample data" sends the same SignOut command.
    EXPECT_EQ(sample.back().command, (app::SidebarCommand{app::SidebarCommand::SignOut{}}));
    EXPECT_EQ(sample[2].command, (app::SidebarCommand{app::SidebarCommand::OpenSettings{}}));
}

// Adds nothing to AppModelTest; it gives the view tests a suite name of their own, which TEST_F
// takes from the fixture class.
class ConnectionLineViewTest : public AppModelTest {};

TEST_F(ConnectionLineViewTest, FollowsTheStoreAndTheTimeReference)
{
    enterWorkspace();
    // Built before the connection, time reference and sample flag are set, so the expectations
    // below hold only if the line picks up later changes.
    app::ConnectionLine line(*model);
    model->store()->setConnection(ConnectionState::online(at("2026-03-05T14:05:00Z")));
    // The model offers a toggle here, not a setter. Toggling without the check would end on local
    // time if the model already stood at Zulu.
    if (model->timeReference() != TimeReference::zulu) model->toggleTimeReference();
    EXPECT_EQ(line.state().text, "Synced 14:05Z");
    model->store()->setLiveUnavailable(true);
    EXPECT_EQ(line.state().dot, ConnectionDot::orange);
    EXPECT_FALSE(line.toolTip().isEmpty());
    // The connection is still online and live updates are still unavailable at this point, so the
    // empty tooltip shows that sample data overrides both in the view as well.
    model->setIsSample(true);
    EXPECT_EQ(line.state().text, "Sample data");
    EXPECT_TRUE(line.toolTip().isEmpty());
    // Qt owns the returned interface, so the test does not delete it. The assertion after it must
    // stop the test on null because the next lines dereference the pointer.
    auto* read = QAccessible::queryAccessibleInterface(&line);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Sample data"));
    EXPECT_EQ(read->childCount(), 0); // the text is not read a second time
}

} // namespace
} // namespace kestrove::test
