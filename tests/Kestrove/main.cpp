#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/TabOrder.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Screenshots/ScreenshotSteps.h"
#include "Kestrove/Shell/KestroveApp.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Platform/AccessibilityAudit.h"
#include "tests/Kestrove/Shell/GalleryMotionCheck.h"
#include "tests/support/LeftFolders.h"

#include <QApplication>
#include <QPalette>
#include <QCursor>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QWidget>

#include <gmock/gmock.h>

#include <optional>

namespace {

// A test that moved the pointer would otherwise leave it over whatever the next test shows, and
// hover changes how some views look and lay out.
class PointerParking : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        QCursor::setPos(100000, 100000);
        QApplication::processEvents();
    }
};

// Qt keeps the widget a drag last entered until a drop or a leave, and reads it on the next drag
// event; a test that ends a drag early and deletes its widgets would leave it dangling for the
// next test's drag. Each test starts with a drag that entered a widget of this one and left it.
class DragTargetReset : public testing::EmptyTestEventListener {
    class Sink final : public QWidget {
    public:
        Sink() { setAcceptDrops(true); }

    protected:
        void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    };

    void OnTestStart(const testing::TestInfo&) override
    {
        QMimeData data;
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&sink_, &enter);
        QDragLeaveEvent leave;
        QApplication::sendEvent(&sink_, &leave);
    }

    Sink sink_;
};

// Each test starts with the screens the app installs at its start and in the palette it starts
// with: one that took the screens out for its own views, or ended in the dark appearance, would
// otherwise leave the next test's views without them or dark.
class AppScreens : public testing::EmptyTestEventListener {
public:
    AppScreens() : palette_(QApplication::palette()) {}

private:
    void OnTestStart(const testing::TestInfo&) override
    {
        kestrove::app::installAppScreens();
        if (QApplication::palette() != palette_) QApplication::setPalette(palette_);
    }

    const QPalette palette_;
};

// A modal window a test leaves open takes every later window's keyboard and pointer in the same
// process: the test that left it fails, and it is put away for the tests after it.
class ModalWindowsLeftOpen : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override
    {
        while (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " left a modal window open: "
                          << modal->metaObject()->className() << " \"" << modal->objectName().toStdString() << "\"";
            modal->hide();
        }
    }
};

} // namespace

// Widgets need an application object; off-screen unless the caller chose a platform.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kestrove::app::AccessibleActions::install();
    kestrove::app::keepTabInReadingOrder();
    kestrove::app::openMenusByShiftF10();
    // As the app starts, so that what a test shows does not depend on whether a test before it made
    // an app: the app's style, font, palette and screens.
    kestrove::app::prepareApplication();
    kestrove::app::applyAppearance(kestrove::app::AppearancePreference::system);
    testing::InitGoogleMock(&argc, argv);
    // What runs killed before their end left in the temporary folder.
    std::error_code noTemporaryFolder;
    kestrove::test::sweepLeftTemporaryFolders(std::filesystem::temp_directory_path(noTemporaryFolder));
    // Every screen the screenshot mode stages is audited as it is written.
    kestrove::app::setScreenshotWitness([](QWidget& window, const std::string& name) {
        kestrove::test::auditStagedScreen(window, QString::fromStdString(name));
    });
    testing::UnitTest::GetInstance()->listeners().Append(new PointerParking);
    testing::UnitTest::GetInstance()->listeners().Append(new AppScreens);
    testing::UnitTest::GetInstance()->listeners().Append(new ModalWindowsLeftOpen);
    // Its widget goes before the application does.
    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    auto* dragTargetReset = new DragTargetReset;
    listeners.Append(dragTargetReset);
    // The galleries' staged changes are watched as they move; its windows go before the application.
    auto* galleryMotion = new kestrove::test::GalleryMotionCheck;
    listeners.Append(galleryMotion);
    // A test steps a motion by hand, or on a clock of its own, never on real time. The run that
    // takes the galleries' pictures plays their motions out as the app does before each is taken.
    std::optional<kestrove::test::StillAnimationTime> stillAnimationTime;
    if (qEnvironmentVariableIsEmpty("KESTROVE_SCREENSHOTS_DIR")) stillAnimationTime.emplace();
    const int result = RUN_ALL_TESTS();
    delete listeners.Release(galleryMotion);
    delete listeners.Release(dragTargetReset);
    return result;
}
