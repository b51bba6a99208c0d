/*
 * Checks two plain functions without building a widget: one picks the client pane's face from a
 * record and a read flag, the other turns a company into the title and button of the notice.
 */
#include "Kestrove/ClientPortal/ClientSettingsPaneModel.h"
#include "KestroveKit/Records/CompanyConcourse.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ClientPaneFace;

TEST(ClientPaneFace, TheRecordDecidesThenWhetherTheHostHasRead)
{
    ProjectConcourse on;
    on.concourseOn = true;
    ProjectConcourse off;
    // An open project still gets the concourseOff face below, as concourseOn alone chooses between
    // form and notice.
    off.open = true;
    const struct {
        const ProjectConcourse* record;
        bool read;
        ClientPaneFace face;
    } cases[] = {
        {nullptr, false, ClientPaneFace::nothing},   {nullptr, true, ClientPaneFace::notLoaded},
        {&on, false, ClientPaneFace::form},          {&on, true, ClientPaneFace::form},
        {&off, true, ClientPaneFace::concourseOff},
    };
    for (const auto& c : cases) EXPECT_EQ(app::clientPaneFace(c.record, c.read), c.face);
}

TEST(ConcourseOffNotice, OnlyAnAdminIsSentToSettings)
{
    CompanyRef company;
    company.name = "Harbour Works";
    company.role = CompanyRole::admin;
    EXPECT_EQ(app::concourseOffNoticeFace(company),
              (app::ConcourseOffNoticeFace{"Concourse is off for Harbour Works", true}));
    company.role = CompanyRole::member;
    EXPECT_FALSE(app::concourseOffNoticeFace(company).opensSettings);
    // With no company the name is empty, so the title ends in a space.
    EXPECT_EQ(app::concourseOffNoticeFace(std::nullopt),
              (app::ConcourseOffNoticeFace{"Concourse is off for ", false}));
}

} // namespace
} // namespace kestrove::test
