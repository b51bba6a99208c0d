#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/TaskPage/BlockersSection.h"
#include "Kestrove/TaskPage/ChecklistSection.h"
#include "Kestrove/TaskPage/FoldedPlanLine.h"
#include "Kestrove/TaskPage/PlanPlainButton.h"
#include "Kestrove/TaskPage/PlanPopoverForm.h"
#include "Kestrove/TaskPage/PrerequisitesSection.h"
#include "Kestrove/TaskPage/RaiseBlockerForm.h"
#include "Kestrove/TaskPage/SubtasksSection.h"
#include "tests/Kestrove/TaskPage/PlanTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <utility>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

// A column of the Task page's width on the page's canvas.
class PlanGalleryPage final : public QWidget {
public:
    explicit PlanGalleryPage(Appearance appearance)
    {
        app::forceAppearance(*this, appearance);
        column = new QVBoxLayout(this);
        column->setContentsMargins(32, 28, 32, 32);
        column->setSpacing(28);
    }

    QVBoxLayout* column = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), app::resolve(app::ViewColor::canvas, *this));
    }
};

void savePlanPicture(const QImage& picture, const std::string& name, Appearance appearance)
{
    saveGalleryShot(picture, QStringLiteral("plan-"), QString::fromStdString(name), appearance);
}

class PlanSectionsGallery : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    void SetUp() override
    {
        AppModelTest::SetUp();
        // The morning the sample data describes.
        wall->set(at("2026-03-09T06:30:00Z"));
        start(model->enterSampleData(false));
        run();
        ASSERT_TRUE(model->store());
        for (const std::int64_t id : {59, 64}) start(model->store()->loadTask(id));
        run();
        ASSERT_TRUE(model->store()->taskDetails().contains(59));
        ASSERT_TRUE(model->store()->taskDetails().contains(64));
    }

    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    const TaskDetail& sample(std::int64_t id) const { return model->store()->taskDetails().at(id); }

    static QImage shot(QWidget& widget)
    {
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        // Rows finish their entrances.
        QTest::qWait(450);
        return widget.grab().toImage();
    }
};

TEST_F(PlanSectionsGallery, TheSampleTasksPlans)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        {
            PlanGalleryPage page(appearance);
            const auto& task = sample(59);
            page.column->addWidget(new app::BlockersSection(*model, task, &page));
            page.column->addWidget(new app::ChecklistSection(*model, task, false, &page));
            page.column->addWidget(new app::PrerequisitesSection(*model, task, false, &page));
            // Steps, prerequisites and a resolved Blocker: only open Blockers are missing.
            page.column->addWidget(new app::FoldedPlanLine(*model, {task, true, true, true}, [] {}, [] {}, &page));
            page.column->addStretch(1);
            page.resize(760, 820);
            EXPECT_EQ(app::foldedPlanModel({task, true, true, true}).sentence, "No open Blockers.");
            savePlanPicture(shot(page), "task-59", appearance);
        }
        {
            PlanGalleryPage page(appearance);
            const auto& task = sample(64);
            auto* blockers = new app::BlockersSection(*model, task, &page);
            blockers->setShowsResolved(true);
            page.column->addWidget(blockers);
            page.column->addWidget(new app::SubtasksSection(*model, task, task.project.routeColour, &page));
            page.column->addWidget(new app::FoldedPlanLine(*model, {task, false, false, true}, [] {}, [] {}, &page));
            page.column->addStretch(1);
            page.resize(760, 580);
            EXPECT_EQ(blockers->shown().open.size(), 1u);
            EXPECT_EQ(blockers->shown().resolvedLabel, "1 resolved");
            savePlanPicture(shot(page), "task-64", appearance);
        }
    }
}

// The resolved Blockers unfold and fold again from the keyboard, the subtasks below gliding with
// them, and the last open Blocker is resolved: its card slides away as the fold line counts it.
TEST_F(PlanSectionsGallery, TheResolvedBlockersFoldBothWaysAndTheLastOpenOneIsResolved)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        PlanGalleryPage page(appearance);
        auto task = sample(64);
        auto* blockers = new app::BlockersSection(*model, task, &page);
        page.column->addWidget(blockers);
        page.column->addWidget(new app::SubtasksSection(*model, task, task.project.routeColour, &page));
        page.column->addStretch(1);
        page.resize(760, 580);
        page.show();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        settleGallery(*executor, 50);
        app::PlanPlainButton* toggle = blockers->resolvedToggle();
        ASSERT_NE(toggle, nullptr);
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        settleGallery(*executor, 50);
        ASSERT_NE(blockers->resolvedList(), nullptr);
        savePlanPicture(page.grab().toImage(), "blockers-unfolded", appearance);
        QTest::keyClick(toggle, Qt::Key_Space);
        settleGallery(*executor, 50);
        EXPECT_EQ(blockers->resolvedList(), nullptr);
        EXPECT_EQ(blockers->resolvedToggle(), toggle);
        EXPECT_TRUE(toggle->hasFocus());

        for (auto& blocker : task.blockers)
            if (blocker.isOpen()) blocker.resolvedAt = at("2026-03-09T06:30:00Z");
        task.openBlockerCount = 0;
        blockers->setTask(task);
        settleGallery(*executor, 50);
        EXPECT_TRUE(blockers->shown().open.empty());
        savePlanPicture(page.grab().toImage(), "blockers-all-resolved", appearance);
    }
}

TEST_F(PlanSectionsGallery, SmallFixturesAndTheFoldedLine)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        PlanGalleryPage page(appearance);
        auto empty = planTask();
        page.column->addWidget(new app::FoldedPlanLine(*model, {empty, false, false, false}, [] {}, [] {}, &page));
        auto viewer = empty;
        viewer.permissions.canEdit = false;
        page.column->addWidget(new app::FoldedPlanLine(*model, {viewer, false, true, false}, [] {}, [] {}, &page));
        // The empty sections the folded line's buttons open.
        page.column->addWidget(new app::ChecklistSection(*model, empty, false, &page));
        page.column->addWidget(new app::PrerequisitesSection(*model, empty, false, &page));
        auto automatic = sample(59);
        automatic.permissions.canEdit = false;
        auto& overridden = automatic.dependencies.back();
        if (overridden.override) {
            overridden.override->automatic = true;
            overridden.override->agentName = "Claude Code";
        }
        page.column->addWidget(new app::PrerequisitesSection(*model, automatic, false, &page));
        page.column->addStretch(1);
        page.resize(760, 560);
        savePlanPicture(shot(page), "fixtures", appearance);
    }
}

TEST_F(PlanSectionsGallery, ThePopoverForms)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        PlanGalleryPage page(appearance);
        auto* blockers = new app::BlockersSection(*model, sample(64), &page);
        auto* prerequisites = new app::PrerequisitesSection(*model, sample(59), false, &page);
        page.column->addWidget(blockers);
        page.column->addWidget(prerequisites);
        page.column->addStretch(1);
        page.resize(760, 560);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

        blockers->raise();
        run();
        app::RaiseBlockerForm* raise = nullptr;
        for (auto* form : blockers->findChildren<app::RaiseBlockerForm*>())
            if (form->isVisible()) raise = form;
        ASSERT_NE(raise, nullptr);
        // Each form is heard as it opens as a dialog named by its title.
        const auto heardAs = [](QWidget& form) {
            const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&form);
            return std::pair(face->role(), face->text(QAccessible::Name));
        };
        EXPECT_EQ(heardAs(*raise), std::pair(QAccessible::Dialog, QStringLiteral("Raise a Blocker")));
        raise->type("Waiting for Priya's badge design");
        savePlanPicture(shot(*raise), "raise-blocker", appearance);
        raise->close();
        run();

        prerequisites->openOverride(801);
        run();
        ASSERT_NE(prerequisites->overrideForm(), nullptr);
        EXPECT_EQ(heardAs(*prerequisites->overrideForm()),
                  std::pair(QAccessible::Dialog, QStringLiteral("Start before KV-18 is complete")));
        prerequisites->overrideForm()->type("The badge can follow; the card shows initials first.");
        savePlanPicture(shot(*prerequisites->overrideForm()), "override", appearance);
        prerequisites->overrideForm()->close();
        run();

        blockers->openResolve(641);
        run();
        ASSERT_NE(blockers->resolveForm(), nullptr);
        EXPECT_EQ(heardAs(*blockers->resolveForm()), std::pair(QAccessible::Dialog, QStringLiteral("Resolve Blocker")));
        savePlanPicture(shot(*blockers->resolveForm()), "resolve", appearance);
        blockers->resolveForm()->close();
        run();
    }
}

} // namespace
} // namespace kestrove::test
