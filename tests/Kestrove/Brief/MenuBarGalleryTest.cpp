#include "Kestrove/Brief/AgentsAtWorkSection.h"
#include "Kestrove/Brief/MenuBarLabel.h"
#include "Kestrove/Brief/MenuBarPanel.h"
#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Brief/MenuBarTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QPainter>
#include <QtTest/QTest>

#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// scripts/screenshots asks for the pictures.
QString menuBarShotsFolder() { return qEnvironmentVariable("KESTROVE_SCREENSHOTS_DIR"); }

void saveMenuBarShot(QWidget& widget, const std::string& name)
{
    const QString folder = menuBarShotsFolder();
    if (folder.isEmpty()) return;
    QTest::qWait(400);
    EXPECT_TRUE(widget.grab().save(folder + QStringLiteral("/") + QString::fromStdString(name)));
}

class MenuBarGallery : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    app::FakeFramework::Log updates;
    app::AppUpdater updater{std::make_unique<app::FakeFramework>(updates),
                            [] { return std::optional<std::filesystem::path>(); }};

    void answerFromSamples()
    {
        const SampleTransport samples;
        for (int round = 0; round < 40 && transport->heldCount() > 0; ++round) {
            const auto request = transport->held().front();
            transport->respondAt(0, samples.answer(request.method, request.url));
            run();
        }
    }
};

// The panel signed out, then on the sample workspace with agents at work, its waiting items and a
// downloaded update, in both appearances.
TEST_F(MenuBarGallery, ThePanelSignedOutAndInTheWorkspace)
{
    app::MenuBarPanel panel(*model, updater, [] {});
    for (const auto& [appearance, suffix] :
         {std::pair{app::AppearancePreference::light, "light"}, std::pair{app::AppearancePreference::dark, "dark"}}) {
        app::applyAppearance(appearance);
        panel.show();
        run();
        panel.adjustSize();
        saveMenuBarShot(panel, std::string("menubar-panel-signed-out-") + suffix + ".png");
        panel.hide();
    }

    enterWorkspace();
    start(model->store()->loadOverview());
    start(model->store()->loadInbox());
    run();
    answerFromSamples();
    ASSERT_TRUE(model->store()->overview());
    ASSERT_TRUE(model->store()->inbox());
    // The sample overview lists no agents: two of them at work a few minutes ago.
    auto overview = *model->store()->overview();
    overview.yourAgents = std::vector<AgentAtWork>{
        menuBarAgent("KV-17", "Claude Code", AgentStepWord::pushed, "2026-03-05T09:56:00Z"),
        menuBarAgent("KV-24", "Codex", AgentStepWord::checks, "2026-03-05T09:58:00Z", "running")};
    model->store()->setOverview(overview);
    updater.updateWillInstallOnQuit("2.4.0", [] {});
    for (const auto& [appearance, suffix] :
         {std::pair{app::AppearancePreference::light, "light"}, std::pair{app::AppearancePreference::dark, "dark"}}) {
        app::applyAppearance(appearance);
        panel.show();
        run();
        panel.adjustSize();
        ASSERT_NE(panel.agentsSection(), nullptr);
        EXPECT_FALSE(panel.waitingRows().empty());
        saveMenuBarShot(panel, std::string("menubar-panel-workspace-") + suffix + ".png");
        panel.hide();
    }
    app::applyAppearance(app::AppearancePreference::system);
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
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
        constexpr int cellWidth = 100;
        constexpr int rowHeight = 90;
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
            painter.drawImage(QRectF(cell.center().x() - size.width() / 2, cell.top() + 10, size.width(), size.height()),
                              image);
            painter.setPen(app::toQColor(Tokens::Palette::text3.resolved(appearance)));
            painter.setFont(app::systemFont(10, QFont::Medium, app::FontDesign::monospaced));
            painter.drawText(cell.adjusted(0, 0, 0, -8), Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("k %1  n %2").arg(frames[i].kSquash).arg(frames[i].countSquash));
        }
        painter.end();
        if (!menuBarShotsFolder().isEmpty()) {
            EXPECT_TRUE(sheet.save(menuBarShotsFolder() + QStringLiteral("/menubar-label-frames-") +
                                   (appearance == Appearance::light ? "light" : "dark") + ".png"));
        }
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
