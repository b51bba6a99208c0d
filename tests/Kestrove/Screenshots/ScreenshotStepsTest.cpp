#include "Kestrove/Screenshots/ScreenshotSteps.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Screenshots/ScreenshotMode.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// A scroll area whose content is `height` tall, in a `parent` layout.
QScrollArea* stepsScrollArea(QWidget& parent, int height)
{
    auto* area = new QScrollArea(&parent);
    auto* content = new QWidget;
    content->setFixedSize(200, height);
    area->setWidget(content);
    area->setFixedSize(220, 150);
    if (parent.layout()) parent.layout()->addWidget(area);
    return area;
}

// Windows made by a test, gone with it, and every Qt message it caused.
class ScreenshotStepsTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::vector<std::unique_ptr<QWidget>> windows;

    // `width` is the width of the window's frame once it shows.
    QWidget& window(Qt::WindowFlags flags, int width, bool shown = true)
    {
        auto& made = *windows.emplace_back(std::make_unique<QWidget>(nullptr, flags));
        made.resize(width, 300);
        if (!shown) return made;
        made.show();
        made.resize(width - (made.frameGeometry().width() - made.width()), 300);
        return made;
    }

    // A main window whose first menu holds `items` (shortcut text, what its action does).
    QMainWindow& mainWindow(const std::vector<std::pair<QString, std::function<void()>>>& items)
    {
        auto owned = std::make_unique<QMainWindow>();
        auto& made = *owned;
        windows.push_back(std::move(owned));
        QMenu* appMenu = made.menuBar()->addMenu(QStringLiteral("App"));
        made.menuBar()->addMenu(QStringLiteral("File"));
        for (const auto& [keys, act] : items) {
            auto* action = appMenu->addAction(keys);
            action->setShortcut(QKeySequence(keys));
            QObject::connect(action, &QAction::triggered, act);
        }
        made.resize(900, 600);
        made.show();
        return made;
    }

    void TearDown() override
    {
        windows.clear();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
};

TEST_F(ScreenshotStepsTest, TheWindowToPhotographIsTheFirstTitledOneWiderThan500)
{
    struct Case {
        const char* name;
        Qt::WindowFlags flags;
        int width;
        bool shown;
        bool found;
    };
    const std::vector<Case> cases = {
        {"titled and wide", Qt::Window, 501, true, true},
        {"exactly 500", Qt::Window, 500, true, false},
        {"hidden", Qt::Window, 900, false, false},
        {"no title bar", Qt::Window | Qt::FramelessWindowHint, 900, true, false},
        {"tool window", Qt::Tool, 900, true, false},
        {"popup", Qt::Popup, 900, true, false},
        {"dialog", Qt::Dialog, 900, true, true},
    };
    for (const auto& c : cases) {
        QWidget& made = window(c.flags, c.width, c.shown);
        EXPECT_EQ(app::screenshotWindow(), c.found ? &made : nullptr) << c.name;
        windows.clear();
    }

    QWidget& first = window(Qt::Window, 800);
    window(Qt::Window, 800);
    EXPECT_EQ(app::screenshotWindow(), &first);
}

TEST_F(ScreenshotStepsTest, AWindowIsWrittenAsPngUnderItsNameReplacingAnEarlierFile)
{
    QWidget& made = window(Qt::Window, 640);
    made.setFixedSize(640, 400);
    const auto file = folder.path() / "01-sign-in-dark.png";
    std::ofstream(file) << "an earlier run";

    const app::ScreenshotPass pass{*model, made, "dark", folder.path()};
    app::writeScreenshot(pass, made, "01-sign-in-");

    QImage written(QString::fromStdString(file.string()), "PNG");
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(640, 400) * made.devicePixelRatio());

    // A folder that cannot take the file: nothing is written and nothing is reported.
    const auto missing = folder.path() / "missing" / "deeper";
    app::writeScreenshot(made, "02-overview-light", missing);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ScreenshotStepsTest, ScrollViewsAreCollectedDepthFirstEachSubtreeBeforeItsView)
{
    QWidget root;
    auto* column = new QVBoxLayout(&root);
    auto* box = new QWidget(&root);
    column->addWidget(box);
    auto* boxColumn = new QVBoxLayout(box);
    QScrollArea* inBox = stepsScrollArea(*box, 300);
    auto* outer = new QScrollArea(&root);
    column->addWidget(outer);
    auto* outerContent = new QWidget;
    auto* outerColumn = new QVBoxLayout(outerContent);
    QScrollArea* nested = stepsScrollArea(*outerContent, 200);
    outerColumn->addWidget(nested);
    outer->setWidget(outerContent);
    QScrollArea* last = stepsScrollArea(root, 100);
    boxColumn->addStretch();

    const std::vector<QAbstractScrollArea*> expected = {inBox, nested, outer, last};
    EXPECT_EQ(app::collectScrollViews(root), expected);
    // A scroll view given itself comes after everything beneath it.
    EXPECT_EQ(app::collectScrollViews(*outer), (std::vector<QAbstractScrollArea*>{nested, outer}));
}

TEST_F(ScreenshotStepsTest, OnlyTheTallestScrollViewScrollsEarlierWinningATie)
{
    QWidget& made = window(Qt::Window, 800, false);
    auto* column = new QVBoxLayout(&made);
    QScrollArea* shortOne = stepsScrollArea(made, 400);
    QScrollArea* tallOne = stepsScrollArea(made, 1200);
    QScrollArea* tiedOne = stepsScrollArea(made, 1200);
    QScrollArea* hiddenTaller = stepsScrollArea(made, 5000);
    hiddenTaller->hide();
    made.show();
    column->activate();
    QApplication::processEvents();

    app::scrollTallestScrollView(made, true);
    EXPECT_EQ(tallOne->verticalScrollBar()->value(), tallOne->verticalScrollBar()->maximum());
    EXPECT_GT(tallOne->verticalScrollBar()->value(), 0);
    EXPECT_EQ(shortOne->verticalScrollBar()->value(), 0);
    EXPECT_EQ(tiedOne->verticalScrollBar()->value(), 0);
    EXPECT_EQ(hiddenTaller->verticalScrollBar()->value(), 0);

    app::scrollTallestScrollView(made, false);
    EXPECT_EQ(tallOne->verticalScrollBar()->value(), 0);
}

TEST_F(ScreenshotStepsTest, ScrollingWithoutRoomOrWithoutAScrollViewChangesNothing)
{
    QWidget& bare = window(Qt::Window, 800);
    app::scrollTallestScrollView(bare, true);

    QWidget& made = window(Qt::Window, 800, false);
    auto* column = new QVBoxLayout(&made);
    QScrollArea* fits = stepsScrollArea(made, 100);
    made.show();
    column->activate();
    QApplication::processEvents();
    for (const bool toBottom : {true, false}) {
        app::scrollTallestScrollView(made, toBottom);
        EXPECT_EQ(fits->verticalScrollBar()->value(), 0) << toBottom;
    }
}

TEST_F(ScreenshotStepsTest, APauseWaitsOnTheVirtualClockAndACancelEndsItQuietly)
{
    auto pause = start(app::screenshotPause(1.5));
    run();
    advance(1499ms);
    EXPECT_FALSE(pause.done());
    advance(1ms);
    ASSERT_TRUE(pause.done());
    EXPECT_NO_THROW(pause.result());

    auto cut = start(app::screenshotPause(10));
    run();
    cut.cancel();
    run();
    ASSERT_TRUE(cut.done());
    EXPECT_NO_THROW(cut.result());
}

TEST_F(ScreenshotStepsTest, TheAttachedSheetIsAShownWindowModalDialogOfTheMainWindow)
{
    QWidget& main = window(Qt::Window, 900);
    auto* view = new QWidget(&main);
    EXPECT_EQ(app::attachedSheet(main), nullptr);

    auto* modeless = new QDialog(view);
    modeless->show();
    EXPECT_EQ(app::attachedSheet(main), nullptr);

    auto* sheet = new QDialog(view);
    sheet->setWindowModality(Qt::WindowModal);
    EXPECT_EQ(app::attachedSheet(main), nullptr) << "not yet shown";
    sheet->open();
    EXPECT_EQ(app::attachedSheet(main), sheet);
    sheet->reject();
    EXPECT_EQ(app::attachedSheet(main), nullptr);
}

TEST_F(ScreenshotStepsTest, SettingsOpenThroughTheCommandCommaItemOfTheFirstMenu)
{
    QWidget& settings = window(Qt::Window, 480, false);
    QWidget& decoy = window(Qt::Window, 480, false);
    QMainWindow& main = mainWindow({
        {QStringLiteral("Ctrl+Shift+,"), [&] { decoy.show(); }},
        {QStringLiteral("Ctrl+,"), [&] { settings.show(); }},
    });

    auto opened = start(app::openSettingsWindow(main));
    run();
    EXPECT_FALSE(opened.done()) << "waits for the window";
    advance(150ms);
    ASSERT_TRUE(opened.done());
    EXPECT_EQ(opened.result(), &settings) << "not the main window, nor the narrow width rule";
    EXPECT_FALSE(decoy.isVisible());
}

TEST_F(ScreenshotStepsTest, SettingsGiveUpWithoutTheItemAtOnceAndWithoutAWindowAfterTwentyPolls)
{
    QWidget& plain = window(Qt::Window, 900);
    auto noBar = start(app::openSettingsWindow(plain));
    run();
    ASSERT_TRUE(noBar.done());
    EXPECT_EQ(noBar.result(), nullptr);

    bool triggered = false;
    QMainWindow& otherKeys = mainWindow({{QStringLiteral("Ctrl+Shift+,"), [&] { triggered = true; }}});
    auto noItem = start(app::openSettingsWindow(otherKeys));
    run();
    ASSERT_TRUE(noItem.done());
    EXPECT_EQ(noItem.result(), nullptr);
    EXPECT_FALSE(triggered);

    windows.clear();
    QMainWindow& silent = mainWindow({{QStringLiteral("Ctrl+,"), [&] { triggered = true; }}});
    auto nothingCame = start(app::openSettingsWindow(silent));
    run();
    advance(2850ms);
    EXPECT_FALSE(nothingCame.done());
    advance(150ms);
    ASSERT_TRUE(nothingCame.done());
    EXPECT_EQ(nothingCame.result(), nullptr);
    EXPECT_TRUE(triggered);
}

TEST_F(ScreenshotStepsTest, ASettingsPaneIsWrittenThenItsWindowClosed)
{
    QWidget& settings = window(Qt::Window, 480, false);
    int opens = 0;
    QMainWindow& main = mainWindow({{QStringLiteral("Ctrl+,"), [&] {
                                         ++opens;
                                         settings.show();
                                     }}});
    const app::ScreenshotPass pass{*model, main, "light", folder.path()};
    model->setSettingsTab(app::SettingsTab::ai);
    AppChangeRecorder changes(*model);

    auto photographed = start(app::photographSettingsPane(pass, app::SettingsTab::ai, "20-settings-ai-"));
    run();
    advance(150ms);
    advance(1499ms);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "20-settings-ai-light.png")) << "waits 1.5 s first";
    advance(1ms);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "20-settings-ai-light.png"));
    EXPECT_FALSE(settings.isVisible());
    EXPECT_FALSE(photographed.done()) << "then 0.6 s";
    advance(600ms);
    EXPECT_TRUE(photographed.done());
    EXPECT_EQ(changes.count(app::AppProperty::settingsTab), 0u) << "the tab was already that";

    auto general = start(app::photographSettingsPane(pass, app::SettingsTab::general, "16-settings-general-"));
    run();
    advance(3s);
    EXPECT_TRUE(general.done());
    EXPECT_EQ(model->settingsTab(), app::SettingsTab::general);
    EXPECT_EQ(changes.count(app::AppProperty::settingsTab), 1u);
    EXPECT_EQ(opens, 2) << "opened afresh through the menu";
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "16-settings-general-light.png"));
}

TEST_F(ScreenshotStepsTest, ACommandKeyReachesAShownKeyEquivalentElseTheFocusedWidget)
{
    QWidget& made = window(Qt::Window, 800, false);
    auto* column = new QVBoxLayout(&made);
    auto* shownView = new QWidget(&made);
    auto* hiddenView = new QWidget(&made);
    auto* field = new QPlainTextEdit(&made);
    column->addWidget(shownView);
    column->addWidget(hiddenView);
    column->addWidget(field);
    hiddenView->hide();
    int shownFired = 0;
    int hiddenFired = 0;
    auto* hiddenAction = new QAction(hiddenView);
    hiddenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    hiddenView->addAction(hiddenAction);
    QObject::connect(hiddenAction, &QAction::triggered, [&] { ++hiddenFired; });
    auto* shownAction = new QAction(shownView);
    shownAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    shownView->addAction(shownAction);
    QObject::connect(shownAction, &QAction::triggered, [&] { ++shownFired; });
    made.show();

    app::sendCommandKey(made, Qt::Key_N, "n");
    EXPECT_EQ(shownFired, 1);
    EXPECT_EQ(hiddenFired, 0);

    // Without a live key equivalent the press is typed where the focus is.
    shownAction->setEnabled(false);
    field->setFocus();
    struct Presses : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(event)->modifiers() == Qt::ControlModifier)
                ++count;
            return false;
        }
    } presses;
    field->installEventFilter(&presses);
    app::sendCommandKey(made, Qt::Key_N, "n");
    EXPECT_EQ(shownFired, 1);
    EXPECT_EQ(presses.count, 1);
}

} // namespace
} // namespace kestrove::test
