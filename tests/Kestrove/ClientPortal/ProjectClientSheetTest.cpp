/*
 * Drives the client settings sheet over the sample workspace from opening to destruction. An edit
 * goes in through the form, the executor is run, and the result is read back from the store and,
 * for the facing name, from the field too. A project id the store does not hold gives no sheet at
 * all.
 */
#include "Kestrove/ClientPortal/ClientForm.h"
#include "Kestrove/ClientPortal/ClientFormDetails.h"
#include "Kestrove/ClientPortal/ClientFormPeople.h"
#include "Kestrove/ClientPortal/ClientSettingsPane.h"
#include "Kestrove/ClientPortal/ProjectClientSheet.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The sheet over the sample workspace: what "Explore sample data" shows.
class ProjectClientSheetTest : public SampleGalleryTest {};

TEST_F(ProjectClientSheetTest, TheSampleProjectsClientSettingsLoadAndTakeChanges)
{
    QWidget window;
    window.show();
    auto* sheet = app::showProjectClientSheet(*model, 1, &window);
    ASSERT_TRUE(sheet);
    QPointer<app::ProjectClientSheet> shown(sheet);
    run();
    auto* form = sheet->pane()->form();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->details()->field(app::ClientFormField::company)->text(), QStringLiteral("Harbour Hotels"));
    EXPECT_EQ(form->people()->rows().size(), 3U);

    form->editState().facingText = "Harbour app";
    form->save(app::ClientFormField::facing, false);
    run();
    EXPECT_EQ(model->store()->projectConcourse().at(1).clientFacingName, "Harbour app");
    EXPECT_EQ(form->details()->field(app::ClientFormField::facing)->text(), QStringLiteral("Harbour app"));
    EXPECT_TRUE(toastTexts().empty()) << "the sample takes the change";

    form->setWeekly(41, false);
    run();
    EXPECT_EQ(model->store()->projectConcourse().at(1).clientPeople.at(0).weeklyEmail, false);

    sheet->reject();
    // The test body has no event loop to return to, so a deferred delete is delivered by hand
    // here; the QPointer reads null only once the sheet is destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
}

TEST_F(ProjectClientSheetTest, OnlyAProjectTheStoreHoldsOpensOne)
{
    EXPECT_FALSE(app::showProjectClientSheet(*model, 999, nullptr));
}

} // namespace
} // namespace kestrove::test
