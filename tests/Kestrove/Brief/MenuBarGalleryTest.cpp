#include "Kestrove/Board/AgentStepSlot.h"
#include "Kestrove/Brief/AgentsAtWorkSection.h"
#include "Kestrove/Brief/MenuBarLabel.h"
#include "Kestrove/Brief/MenuBarPanel.h"
#include "Kestrove/Brief/MenuBarRow.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Brief/MenuBarTestSupport.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <chrono>
#include <memory>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

class MenuBarGallery : public SampleGalleryTest {
protected:
    app::FakeFramework::Log updates;
    app::AppUpdater updater{std::make_unique<app::FakeFramework>(updates),
                            [] { return std::optional<std::filesystem::path>(); }};

    void shoot(app::MenuBarPanel& panel, const char* name)
    {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            app::forceAppearance(panel, appearance);
            panel.show();
            settle();
            panel.adjustSize();
            saveGalleryShot(panel.grab().toImage(), QStringLiteral("menubar-panel-"), QString::fromUtf8(name),
                            appearance);
            panel.hide();
        }
    }

    // The panel open in `appearance`, settled at its size.
    std::unique_ptr<app::MenuBarPanel> openPanel(Appearance appearance)
    {
        auto panel = std::make_unique<app::MenuBarPanel>(*model, updater, [] {});
        app::forceAppearance(*panel, appearance);
        panel->show();
        settle();
        panel->adjustSize();
        settle();
        return panel;
    }
};

// The panel signed out, then on the sample workspace with agents at work, its waiting items and a
// downloaded update, in both appearances.
TEST_F(MenuBarGallery, ThePanelSignedOutAndInTheWorkspace)
{
    ASSERT_TRUE(model->store()->overview());
    ASSERT_TRUE(model->store()->inbox());
    app::MenuBarPanel panel(*model, updater, [] {});
    model->setPhase(app::AppPhase::signedOut);
    shoot(panel, "signed-out");

    model->setPhase(app::AppPhase::workspace);
    // The sample overview lists no agents: two of them at work a few minutes ago.
    auto overview = *model->store()->overview();
    overview.yourAgents = std::vector<AgentAtWork>{
        menuBarAgent("KV-17", "Claude Code", AgentStepWord::pushed, "2026-03-05T09:56:00Z"),
        menuBarAgent("KV-24", "Codex", AgentStepWord::checks, "2026-03-05T09:58:00Z", "running")};
    model->store()->setOverview(overview);
    updater.updateWillInstallOnQuit("2.4.0", [] {});
    run();
    ASSERT_NE(panel.agentsSection(), nullptr);
    EXPECT_EQ(panel.agentsSection()->rows().size(), 2u);
    EXPECT_FALSE(panel.waitingRows().empty());
    shoot(panel, "workspace");
}

// With the pointer on an agent's row and on a waiting row, the agent's step changes and the item
// takes other words: both rows stay, the step riffling to its new word; the motion check watches
// the change in both appearances.
TEST_F(MenuBarGallery, ANewStepAndAnItemsNewWordsUnderThePointer)
{
    model->setPhase(app::AppPhase::workspace);
    auto overview = *model->store()->overview();
    const auto sampleInbox = model->store()->receivedInbox();
    ASSERT_TRUE(sampleInbox && !sampleInbox->items.empty());
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        overview.yourAgents = std::vector<AgentAtWork>{
            menuBarAgent("KV-17", "Claude Code", AgentStepWord::read, "2026-03-05T09:56:00Z")};
        model->store()->setOverview(overview);
        model->store()->setReceivedInbox(sampleInbox);
        const auto panel = openPanel(appearance);
        ASSERT_TRUE(panel->agentsSection() && !panel->waitingRows().empty());
        const QPointer<app::MenuBarRow> agentRow = panel->agentsSection()->buttons().front();
        const QPointer<app::MenuBarRow> waitingRow = panel->waitingRows().front();
        hoverInGallery(*agentRow);
        hoverInGallery(*waitingRow);
        settle();

        overview.yourAgents = std::vector<AgentAtWork>{
            menuBarAgent("KV-17", "Claude Code", AgentStepWord::pushed, "2026-03-05T09:58:00Z")};
        model->store()->setOverview(overview);
        auto renamed = *sampleInbox;
        renamed.items.front().title += " again";
        model->store()->setReceivedInbox(renamed);
        // The step riffles on the model's clock and lands within 0.4 s.
        advance(400ms);
        settle();
        ASSERT_TRUE(agentRow && waitingRow);
        EXPECT_EQ(panel->agentsSection()->buttons().front(), agentRow.data()) << "the agent's row stays";
        EXPECT_EQ(panel->waitingRows().front(), waitingRow.data()) << "the waiting row stays";
        const auto* line =
            static_cast<app::AgentStepLine*>(agentRow->findChild<QWidget*>(QStringLiteral("agentStepLine")));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->look().word, std::optional<std::string>("PUSHED"));
        saveGalleryShot(panel->grab().toImage(), QStringLiteral("menubar-panel-"), QStringLiteral("new-step"),
                        appearance);
        panel->hide();
    }
    model->store()->setReceivedInbox(sampleInbox);
}

// With the panel open, the first agent comes and then the last goes: the section fades in and out
// as its room opens and closes, what waits and the footer gliding; the motion check watches both
// changes in both appearances.
TEST_F(MenuBarGallery, TheFirstAgentComesAndTheLastGoes)
{
    model->setPhase(app::AppPhase::workspace);
    auto overview = *model->store()->overview();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        overview.yourAgents = std::vector<AgentAtWork>{};
        model->store()->setOverview(overview);
        const auto panel = openPanel(appearance);
        const int empty = panel->height();

        overview.yourAgents = std::vector<AgentAtWork>{
            menuBarAgent("KV-17", "Claude Code", AgentStepWord::pushed, "2026-03-05T09:58:00Z")};
        model->store()->setOverview(overview);
        settle();
        ASSERT_EQ(panel->agentsSection()->buttons().size(), 1u);
        EXPECT_GT(panel->height(), empty);
        saveGalleryShot(panel->grab().toImage(), QStringLiteral("menubar-panel-"), QStringLiteral("first-agent"),
                        appearance);

        overview.yourAgents = std::vector<AgentAtWork>{};
        model->store()->setOverview(overview);
        settle();
        EXPECT_TRUE(panel->content().agents.empty());
        EXPECT_EQ(panel->height(), empty) << "the panel is as short as before the agent came";
        panel->hide();
    }
}

// The label's frames as a turn from 2 to 5 shows them, then a hand-off's mark turn, each drawn
// three times its size on a menu bar of either appearance.
TEST_F(MenuBarGallery, TheLabelsFrames)
{
    const std::vector<app::MenuBarLabelFrame> frames{
        {2, 1, 1},    {2, 1, 0.7},  {2, 1, 0.36}, {2, 1, 0.1},  {5, 1, 0.36},  {5, 1, 0.7},  {5, 1, 1},
        {5, 0.7, 1},  {5, 0.36, 1}, {5, 0.1, 1},  {5, 0.36, 1}, {5, 0.7, 1},   {0, 1, 1},   {12, 1, 1}};
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        const QColor bar = app::toQColor(Tokens::Palette::surface.resolved(appearance));
        const QColor ink = app::toQColor(Tokens::Palette::text1.resolved(appearance));
        constexpr double scale = 3;
        constexpr int cellWidth = 150;
        constexpr int rowHeight = 110;
        QImage sheet(QSize(cellWidth * 7 + 40, rowHeight * 2 + 40), QImage::Format_ARGB32_Premultiplied);
        sheet.fill(app::toQColor(Tokens::Palette::canvas.resolved(appearance)));
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const QImage image = app::menuBarLabelImage(frames[i], ink, scale);
            const auto size = image.deviceIndependentSize();
            const QRectF cell(20 + static_cast<int>(i % 7) * cellWidth, 20 + static_cast<int>(i / 7) * rowHeight,
                              cellWidth - 12, rowHeight - 12);
            QPainterPath ground;
            ground.addRoundedRect(cell, 8, 8);
            painter.fillPath(ground, bar);
            painter.drawImage(QRectF(cell.center().x() - size.width() * scale / 2, cell.top() + 12,
                                     size.width() * scale, size.height() * scale),
                              image);
            painter.setPen(app::toQColor(Tokens::Palette::text3.resolved(appearance)));
            painter.setFont(app::systemFont(10, QFont::Medium, app::FontDesign::monospaced));
            painter.drawText(cell.adjusted(0, 0, 0, -8), Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("k %1  n %2").arg(frames[i].kSquash).arg(frames[i].countSquash));
        }
        painter.end();
        saveGalleryShot(sheet, QStringLiteral("menubar-"), QStringLiteral("label-frames"), appearance);
        // Each frame is drawn: ink on every one.
        for (const auto& frame : frames) {
            const QImage image = app::menuBarLabelImage(frame, ink, 1);
            bool inked = false;
            for (int y = 0; y < image.height() && !inked; ++y)
                for (int x = 0; x < image.width() && !inked; ++x) inked = image.pixelColor(x, y).alpha() > 0;
            EXPECT_TRUE(inked);
        }
    }
}

} // namespace
} // namespace kestrove::test
