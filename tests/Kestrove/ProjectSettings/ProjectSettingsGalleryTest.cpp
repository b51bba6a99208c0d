#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/ProjectSettings/BoardSection.h"
#include "Kestrove/ProjectSettings/CodeSection.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "KestroveKit/Agents/RepositoryFolder.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace kestrove::test {
namespace {


// The sheet as "Explore sample data" shows it, at every section and with a refused save.
class ProjectSettingsGallery : public SampleGalleryTest {
protected:
    QImage shot(app::ProjectSettingsSheet& sheet, Appearance appearance)
    {
        app::forceAppearance(sheet, appearance);
        settle(100);
        return sheet.grab().toImage();
    }
};

TEST_F(ProjectSettingsGallery, EverySectionInLightAndDark)
{
    QWidget window;
    window.show();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto* sheet = app::showProjectSettingsSheet(*model, 1, app::ProjectSettingsSection::people, 1, &window);
        settle();
        for (const auto section : sheet->sections()) {
            sheet->pickSection(section);
            settle(100);
            saveGalleryShot(shot(*sheet, appearance), QStringLiteral("project-settings-"),
                            QString::fromUtf8(rawValue(section).data()), appearance);
            // The lower half of a long section.
            auto* scroll = sheet->findChild<QScrollArea*>(QStringLiteral("projectSettingsScroll"));
            if (scroll && scroll->verticalScrollBar()->maximum() > 0) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                saveGalleryShot(shot(*sheet, appearance), QStringLiteral("project-settings-"),
                                QString::fromUtf8(rawValue(section).data()) + QStringLiteral("-end"), appearance);
                scroll->verticalScrollBar()->setValue(0);
            }
        }
        sheet->pickSection(app::ProjectSettingsSection::board);
        auto* board = dynamic_cast<app::BoardSection*>(sheet->body());
        ASSERT_TRUE(board);
        board->placementPicker()->pick(board->placementPicker()->chosen() == 0 ? 1 : 0);
        settle();
        EXPECT_TRUE(sheet->refusalLine()->isVisibleTo(sheet));
        saveGalleryShot(shot(*sheet, appearance), QStringLiteral("project-settings-"), QStringLiteral("refused"),
                        appearance);
        sheet->reject();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A section row the keyboard reaches shows the app's focus mark, the current one's edge too.
TEST_F(ProjectSettingsGallery, ASectionRowShowsTheFocusMarkOnlyFromTheKeyboard)
{
    QWidget window;
    window.show();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto* sheet = app::showProjectSettingsSheet(*model, 1, app::ProjectSettingsSection::people, 1, &window);
        app::forceAppearance(*sheet, appearance);
        settle();
        sheet->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
        ASSERT_GE(sheet->sectionRows().size(), 2u);
        for (QWidget* row : {sheet->sectionRows().at(0), sheet->sectionRows().at(1)})
            expectFocusMarkOnlyFromTheKeyboard(*row);
        saveGalleryShot(shot(*sheet, appearance), QStringLiteral("project-settings-"), QStringLiteral("section-focus"),
                        appearance);
        sheet->reject();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The Code section with this computer's copy linked: its path and "Show in Finder".
TEST_F(ProjectSettingsGallery, TheCodeSectionWithTheFolderLinked)
{
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    const std::filesystem::path root = copy.path().toStdString();
    std::ofstream(root / RepositoryFolder::projectFileName) << R"({"project":"KV"})";
    LinkedFolders{model->defaults()}.link(root, 1);
    QWidget window;
    window.show();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto* sheet = app::showProjectSettingsSheet(*model, 1, app::ProjectSettingsSection::code, 1, &window);
        settle();
        ASSERT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("showInFinder")));
        saveGalleryShot(shot(*sheet, appearance), QStringLiteral("project-settings-"), QStringLiteral("code-linked"),
                        appearance);
        // The remote typed: the field opens in the remote's row and takes the keys, the groups staying.
        QApplication::setActiveWindow(sheet);
        auto* code = dynamic_cast<app::CodeSection*>(sheet->body());
        ASSERT_TRUE(code);
        code->chooseMenuItem(app::RemoteMenuItem::typeRemote);
        settle();
        ASSERT_TRUE(code->remoteField());
        code->remoteField()->selectAll();
        QTest::keyClicks(code->remoteField(), QStringLiteral("git@gitlab.com:northwind/kv.git"));
        settle();
        saveGalleryShot(shot(*sheet, appearance), QStringLiteral("project-settings-"),
                        QStringLiteral("code-typing-remote"), appearance);
        sheet->reject();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace kestrove::test
