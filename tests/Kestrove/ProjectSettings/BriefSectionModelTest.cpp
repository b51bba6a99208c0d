#include "Kestrove/ProjectSettings/BriefSectionModel.h"
#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace PB = Copy::ProjectBrief;

TEST(BriefSectionModelTest, EmptyTextsAskToBeWrittenAndWrittenOnesToBeEdited)
{
    ProjectDetail project;
    for (const std::optional<std::string>& blank : {std::optional<std::string>{}, std::optional<std::string>{""},
                                                   std::optional<std::string>{"  \n\t\n"}}) {
        project.brief = blank;
        const auto face = app::briefSectionFace(project, true, 0);
        EXPECT_EQ(face.why.button, PB::write);
        EXPECT_EQ(face.why.emptyNote, PB::whyEmptyForLead);
        EXPECT_TRUE(face.why.paragraphs.empty());
    }
    project.brief = "Goals";
    auto face = app::briefSectionFace(project, true, 0);
    EXPECT_EQ(face.why.button, PB::edit);
    EXPECT_EQ(face.why.paragraphs, std::vector<std::string>{"Goals"});

    face = app::briefSectionFace(project, false, 0);
    EXPECT_TRUE(face.why.button.empty()) << "a member, or anyone on the sample data";
    EXPECT_TRUE(face.criteria.button.empty());
    EXPECT_FALSE(face.addDeliverable);
    EXPECT_EQ(face.criteria.emptyNote, PB::completionEmptyForOthers);
}

TEST(BriefSectionModelTest, CriteriaBecomeNumberedItemsOnlyFromTwoMarkedLines)
{
    ProjectDetail project;
    struct Case {
        std::string criteria;
        std::optional<std::vector<std::string>> items;
    };
    const std::vector<Case> cases{
        {"- Only one", std::nullopt},
        {"- First\n2) Second", std::vector<std::string>{"First", "Second"}},
        {"Lead in\n- One\n* Two", std::vector<std::string>{"Lead in", "One", "Two"}},
        {"- One\ncontinued\n- Two", std::vector<std::string>{"One continued", "Two"}},
    };
    for (const auto& c : cases) {
        project.completionCriteria = c.criteria;
        EXPECT_EQ(app::briefSectionFace(project, true, 0).criteria.items, c.items) << c.criteria;
    }
    EXPECT_EQ(app::criteriaNumber(0), "01");
    EXPECT_EQ(app::criteriaNumber(9), "10");
}

TEST(BriefSectionModelTest, TheDeliverablesNoteCountsListedAndHiddenTasks)
{
    const ProjectDetail project;
    EXPECT_EQ(app::briefSectionFace(project, true, 0).deliverablesNote, "No Deliverables yet.");
    EXPECT_EQ(app::briefSectionFace(project, true, 1).deliverablesNote,
              "No Deliverables yet. Its one Task sits directly under the Project.");
    EXPECT_EQ(app::briefSectionFace(project, true, 5).deliverablesNote,
              "No Deliverables yet. All 5 Tasks sit directly under the Project.");
}

} // namespace
} // namespace kestrove::test
