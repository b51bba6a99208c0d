#include "Kestrove/Shell/KestroveApp.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Views/SettingsOpener.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Decisions/QuestionComposer.h"
#include "Kestrove/Decisions/QuestionFiles.h"
#include "Kestrove/Knowledge/SourceReader.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/DesktopSettings.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/ReviewRun/ReviewRunView.h"
#include "Kestrove/Screenshots/ScreenshotMode.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/AppStyle.h"
#include "Kestrove/Navigation/AppUpdater.h"
#include "Kestrove/Shell/AboutKestrove.h"
#include "Kestrove/Shell/ArrivalVideo.h"
#include "Kestrove/Shell/KestroveCommands.h"
#include "Kestrove/Brief/MenuBarPanel.h"
#include "Kestrove/Shell/MenuBarExtra.h"
#include "Kestrove/Settings/SettingsView.h"
#include "Kestrove/Shell/RootView.h"
#include "Kestrove/Shell/StartHeapTrim.h"
#include "Kestrove/Controls/LiteralText.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace kestrove::app {

KestroveApp::KestroveApp(AppModelEnvironment environment) : KestroveApp(std::move(environment), nullptr) {}

void installAppScreens()
{
    installQuestionComposer();
    installQuestionFiles();
    installSourceReader();
    installReviewRunScreens();
}

void prepareApplication()
{
    QApplication::setStyle(makeAppStyle());
    registerAppFonts(appFontsFolder());
    applyAppFont();
    showToolTipsLiterally(*QCoreApplication::instance());
    installAppScreens();
    // A style sheet would otherwise pin the palette of what it styles, so that it no longer
    // follows a change of appearance.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
}

KestroveApp::KestroveApp(AppModelEnvironment environment, std::unique_ptr<UpdateFramework> updates)
{
    // First: setting a style resets the palettes the appearance sets below.
    prepareApplication();
    model_ = std::make_unique<AppModel>(std::move(environment));
    desktop_ = std::make_unique<PortalDesktopSettings>(sessionPortalBus());
    // Before any window exists, so that the first frame is already in the chosen appearance.
    applyAppearance(model_->appearance(), desktop_->colourScheme());
    auto reduceMotion = std::make_unique<PreferenceReduceMotion>(
        model_->defaults(), PreferenceReduceMotion::desktopReducesMotion, QCoreApplication::instance());
    connect(desktop_.get(), &DesktopSettings::reducedMotionChanged, reduceMotion.get(),
            &PreferenceReduceMotion::followDesktop);
    reduceMotion_ = std::move(reduceMotion);
    // "Match the system" follows the desktop's scheme as it changes.
    connect(desktop_.get(), &DesktopSettings::colourSchemeChanged, this, [this](DesktopColourScheme scheme) {
        if (model_->appearance() == AppearancePreference::system) applyAppearance(model_->appearance(), scheme);
    });
    AppModel::LaunchSeams seams;
    seams.applyAppearance = [desktop = desktop_.get()](AppearancePreference preference) {
        applyAppearance(preference, desktop->colourScheme());
    };
    seams.arrivalVideoCanPlay = [] { return ArrivalVideo::canPlay(); };
    // The run ends by quitting the app.
    seams.runScreenshots = [](AppModel* model, std::filesystem::path folder) {
        return runScreenshots(*model, std::move(folder));
    };
    model_->setLaunchSeams(std::move(seams));
    connect(model_.get(), &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::appearance) applyAppearance(model_->appearance(), desktop_->colourScheme());
    });

    if (!updates) {
        updates = std::make_unique<PackageManagerUpdates>([this](const std::string& message) {
            showMessageSheet(mainWindow_.get(), "Check for Updates", message);
        });
    }
    updater_ = std::make_unique<AppUpdater>(std::move(updates),
                                            [defaults = model_->defaults()] { return screenshotFolder(*defaults); });
    updater_->start();

    mainWindow_ = std::make_unique<QMainWindow>();
    mainWindow_->setObjectName(QStringLiteral("main"));
    mainWindow_->setWindowTitle(QStringLiteral("Kestrove"));
    mainWindow_->setMinimumSize(980, 640);
    mainWindow_->resize(1320, 860);
    rootView_ = new RootView(*model_, mainWindow_.get());
    rootView_->setUpdater(updater_.get());
    mainWindow_->setCentralWidget(rootView_);
    // The start's own snapshots are read at once, so that its first screen draws whole; later
    // screens read theirs on a worker, so that a large one does not hold up the frame showing them.
    new StartHeapTrim(*model_, *mainWindow_, {}, [model = QPointer<AppModel>(model_.get())] {
        if (model) model->readSnapshotsOffMain();
    });

    settingsWindow_ = std::make_unique<QWidget>();
    settingsWindow_->setObjectName(QStringLiteral("settings"));
    settingsWindow_->setWindowTitle(QStringLiteral("Settings"));
    // A plain widget reads as a filler, even as a window of its own.
    AccessibleActions::on(*settingsWindow_).readAs(QAccessible::Window);
    // The window takes the size of the pane it shows.
    auto* settingsColumn = new QVBoxLayout(settingsWindow_.get());
    settingsColumn->setContentsMargins(0, 0, 0, 0);
    settingsColumn->setSizeConstraint(QLayout::SetFixedSize);
    // Its panes are made when it first opens: none of them is needed for the main window's start.
    // What a Linux user expects to close a settings window with.
    for (const auto keys : {QKeySequence::Cancel, QKeySequence::Close}) {
        auto* shortcut = new QShortcut(keys, settingsWindow_.get());
        connect(shortcut, &QShortcut::activated, settingsWindow_.get(), &QWidget::close);
    }

    menuBarExtra_ = std::make_unique<MenuBarExtra>(*model_, *updater_, [this] { openMainWindow(); });

    commands_ = new KestroveCommands(*model_, *updater_, *mainWindow_->menuBar(), mainWindow_.get());
    QMenu* appMenu = commands_->menu(MenuGroup::update);
    // Where the platform's own About item would be: first, before "Check for Updates…".
    auto* about = new QAction(QStringLiteral("About Kestrove"), appMenu);
    about->setObjectName(QString::fromLatin1(aboutActionName));
    connect(about, &QAction::triggered, this, &KestroveApp::showAbout);
    appMenu->insertAction(appMenu->actions().value(0), about);
    appMenu->addSeparator();
    if (!menuBarExtra_->inTray()) {
        // Without a tray the panel lives in the app's menu.
        appMenu->addAction(QStringLiteral("Show Kestrove Panel"), this, [this] {
            menuBarExtra_->panel().popUp(mainWindow_->mapToGlobal(QPoint(mainWindow_->width() / 2, 0)));
        });
    }
    auto* settings = appMenu->addAction(QStringLiteral("Settings\u2026"), this, &KestroveApp::openSettings);
    settings->setObjectName(QString::fromLatin1(settingsActionName));
    settings->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    auto* quit = appMenu->addAction(QStringLiteral("Quit Kestrove"), qApp, &QApplication::quit, Qt::QueuedConnection);
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    QMenu* fileMenu = commands_->menu(MenuGroup::createAndFind);
    fileMenu->addSeparator();
    auto* close = fileMenu->addAction(QStringLiteral("Close Window"), mainWindow_.get(), &QWidget::close);
    close->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));

    // Closing the main window keeps the app in the tray; without a tray it would be unreachable.
    QApplication::setQuitOnLastWindowClosed(!menuBarExtra_->inTray());
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) model_->becameActive();
    });
    connect(model_.get(), &AppModel::activationRequested, this, &KestroveApp::openMainWindow);
}

KestroveApp::~KestroveApp()
{
    menuBarExtra_.reset();
    settingsWindow_.reset();
    mainWindow_.reset();
    reduceMotion_.reset();
    desktop_.reset();
}

void KestroveApp::openMainWindow()
{
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void KestroveApp::showAbout()
{
    std::string words = aboutVersionText();
    if (words.ends_with('\n')) words.pop_back();
    auto* sheet = showMessageSheet(mainWindow_.get(), "About Kestrove", words);
    sheet->setObjectName(QString::fromLatin1(aboutActionName));
}

void KestroveApp::openSettings()
{
    if (!settingsWindow_->findChild<SettingsView*>(QString(), Qt::FindDirectChildrenOnly))
        settingsWindow_->layout()->addWidget(new SettingsView(*model_, settingsWindow_.get()));
    settingsWindow_->show();
    settingsWindow_->raise();
    settingsWindow_->activateWindow();
}

void KestroveApp::openURL(const QString& url)
{
    if (url.isEmpty()) {
        openMainWindow();
        return;
    }
    model_->handleURL(url.toStdString());
}

} // namespace kestrove::app
