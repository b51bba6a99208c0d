#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Settings/AIUsageSettings.h"
#include "Kestrove/Settings/SettingsView.h"
#include "Kestrove/TaskPage/AIAdjustmentNote.h"
#include "KestroveKit/Records/CompanyAI.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class AIUsageGallery : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    void SetUp() override
    {
        AppModelTest::SetUp();
        start(model->enterSampleData(false));
        run();
        ASSERT_TRUE(model->store());
        auto company = *model->store()->currentCompany();
        company.role = CompanyRole::admin;
        model->store()->setCurrentCompany(company);
    }

    void TearDown() override
    {
        app::applyAppearance(app::AppearancePreference::system);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    static void useAppearance(app::AppModel& shown, Appearance appearance)
    {
        const auto preference =
            appearance == Appearance::dark ? app::AppearancePreference::dark : app::AppearancePreference::light;
        shown.setAppearance(preference);
        app::applyAppearance(preference);
    }

    // The pane at the window's width and tall enough to show every section; `prepare` changes it
    // before the picture.
    void shoot(const QString& name, const std::function<void(app::AIUsageSettings&)>& prepare)
    {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            useAppearance(*model, appearance);
            QWidget canvas;
            paintGalleryCanvas(canvas, appearance);
            canvas.resize(760, 1480);
            auto* column = new QVBoxLayout(&canvas);
            column->setContentsMargins(0, 0, 0, 0);
            auto* pane = new app::AIUsageSettings(*model, &canvas);
            column->addWidget(pane);
            canvas.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
            settleGallery(*executor, 80);
            if (prepare) prepare(*pane);
            settleGallery(*executor, 80);
            saveGalleryShot(canvas.grab().toImage(), QStringLiteral("ai-usage-"), name, appearance);
        }
    }
};

TEST_F(AIUsageGallery, ThePaneSetUpWithProjectsAndJobs)
{
    shoot(QStringLiteral("set-up"), [](app::AIUsageSettings& pane) {
        ASSERT_EQ(pane.body(), app::AIUsageSettings::Body::sections);
        EXPECT_EQ(pane.jobs()->rows().size(), 4U);
    });
}

TEST_F(AIUsageGallery, TheCapRefusedAndTheKeyBeingReplaced)
{
    shoot(QStringLiteral("cap-refused"), [](app::AIUsageSettings& pane) {
        ASSERT_NE(pane.cap(), nullptr);
        pane.cap()->setCapText("1e999");
        pane.provider()->replaceKey();
        pane.provider()->setNewKey("sk-ant-api03-secret");
    });
}

TEST_F(AIUsageGallery, ThePaneNotSetUp)
{
    shoot(QStringLiteral("not-set-up"), [this](app::AIUsageSettings& pane) {
        ASSERT_TRUE(model->store()->companyAI());
        CompanyAI bare = *model->store()->companyAI();
        bare.provider = std::nullopt;
        bare.monthlyCapUSD = std::nullopt;
        bare.recentJobs.clear();
        model->store()->applyCompanyAI(bare);
        run();
        ASSERT_EQ(pane.body(), app::AIUsageSettings::Body::setUp);
    });
}

TEST_F(AIUsageGallery, TheAdjustmentNoteClosedAndOpen)
{
    AIAdjustment adjustment;
    adjustment.adjustedAt = *platform::parseISO8601("2026-03-11T15:41:00Z");
    adjustment.originalTitle = "backlog sort per person";
    adjustment.originalDescription = "newest first pls, grouped by who owns it";
    adjustment.canRestore = true;
    AIAdjustment edited = adjustment;
    edited.canRestore = false;
    edited.originalDescription = std::nullopt;
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        useAppearance(*model, appearance);
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        canvas.setFixedWidth(720);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        column->addWidget(galleryCaption("Closed, for an editor", &canvas));
        column->addWidget(new app::AIAdjustmentNote(*model, 24, true, adjustment, &canvas));
        column->addWidget(galleryCaption("What was typed, shown", &canvas));
        auto* open = new app::AIAdjustmentNote(*model, 24, true, adjustment, &canvas);
        column->addWidget(open);
        column->addWidget(galleryCaption("Edited since: nothing to put back", &canvas));
        auto* late = new app::AIAdjustmentNote(*model, 24, true, edited, &canvas);
        column->addWidget(late);
        // The room the window has beyond the notes is left below them, not spread over the captions.
        column->addStretch(1);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        open->toggleTyped();
        late->toggleTyped();
        settleGallery(*executor, 400);
        canvas.adjustSize();
        settleGallery(*executor, 50);
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("ai-usage-"), QStringLiteral("adjustment-note"),
                        appearance);
    }
}

} // namespace
} // namespace kestrove::test
