#include "Kestrove/Screenshots/ScreenshotSteps.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Screenshots/ScreenshotMode.h"
#include "KestroveKit/Async/Sleep.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QWindow>

#include <chrono>

namespace kestrove::app {

namespace {

// A window a person would call one: framed and titled, not a popup, tool window, tip or splash.
bool screenshotStepsIsTitledWindow(const QWidget& widget)
{
    if (!widget.isWindow() || !widget.isVisible()) return false;
    if (widget.windowFlags().testFlag(Qt::FramelessWindowHint)) return false;
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// The application's top-level widgets in the order their windows were made; widgets that never had
// a native window come last.
std::vector<QWidget*> screenshotStepsWindowsInOrder()
{
    std::vector<QWidget*> ordered;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWindow* window : QGuiApplication::topLevelWindows())
        for (QWidget* widget : widgets)
            if (widget->windowHandle() == window) ordered.push_back(widget);
    for (QWidget* widget : widgets)
        if (!widget->windowHandle()) ordered.push_back(widget);
    return ordered;
}

// The content height of a scroll area: what its vertical bar ranges over plus the viewport.
int screenshotStepsContentHeight(const QAbstractScrollArea& area)
{
    const QScrollBar* bar = area.verticalScrollBar();
    return (bar ? bar->maximum() - bar->minimum() : 0) + area.viewport()->height();
}

// Whether a key of the action can fire now: its widget shows, or its menu hangs in a shown bar.
bool screenshotStepsActionReachable(const QAction& action, int depth = 0)
{
    if (!action.isEnabled() || depth > 8) return false;
    for (QObject* object : action.associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(object)) {
            if (screenshotStepsActionReachable(*menu->menuAction(), depth + 1)) return true;
        } else if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isVisible()) {
            return true;
        }
    }
    return false;
}

ScreenshotWitness& screenshotStepsWitness()
{
    static ScreenshotWitness witness;
    return witness;
}

} // namespace

void setScreenshotWitness(ScreenshotWitness witness)
{
    screenshotStepsWitness() = std::move(witness);
}

QWidget* screenshotWindow()
{
    for (QWidget* widget : screenshotStepsWindowsInOrder())
        if (screenshotStepsIsTitledWindow(*widget) && widget->frameGeometry().width() > 500) return widget;
    return nullptr;
}

void writeScreenshot(QWidget& window, const std::string& name, const std::filesystem::path& folder)
{
    if (const auto& witness = screenshotStepsWitness()) witness(window, name);
    const QPixmap picture = window.grab();
    if (picture.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG") || png.isEmpty()) return;
    // Written whole or not at all, so a failed write leaves an earlier run's file as it was.
    QSaveFile file(QDir(QString::fromStdString(folder.string())).filePath(QString::fromStdString(name + ".png")));
    if (!file.open(QIODevice::WriteOnly)) return;
    if (file.write(png) != png.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

void writeScreenshot(const ScreenshotPass& pass, QWidget& window, const std::string& stem)
{
    writeScreenshot(window, stem + pass.appearance, pass.folder);
}

std::vector<QAbstractScrollArea*> collectScrollViews(QWidget& view)
{
    std::vector<QAbstractScrollArea*> found;
    for (QObject* child : view.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow()) continue;
        auto below = collectScrollViews(*widget);
        found.insert(found.end(), below.begin(), below.end());
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&view)) found.push_back(area);
    return found;
}

void scrollTallestScrollView(QWidget& window, bool toBottom)
{
    QAbstractScrollArea* tallest = nullptr;
    int tallestHeight = 0;
    for (QAbstractScrollArea* area : collectScrollViews(window)) {
        // A page stacked away behind another is not on screen.
        if (!area->isVisible()) continue;
        const int height = screenshotStepsContentHeight(*area);
        if (!tallest || height > tallestHeight) {
            tallest = area;
            tallestHeight = height;
        }
    }
    if (!tallest) return;
    QScrollBar* bar = tallest->verticalScrollBar();
    // Qt's content runs top down, so the bottom is the bar's largest value.
    bar->setValue(toBottom ? bar->maximum() : bar->minimum());
}

Task<void> screenshotPause(double seconds)
{
    try {
        co_await sleepFor(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
    } catch (const Cancelled&) {
        // A pause cut short is as good as a full one: the run goes on.
    }
}

QWidget* attachedSheet(QWidget& mainWindow)
{
    for (QDialog* dialog : mainWindow.findChildren<QDialog*>())
        if (dialog->isVisible() && dialog->windowModality() == Qt::WindowModal && dialog->isWindow() &&
            dialog->parentWidget() && dialog->parentWidget()->window() == &mainWindow)
            return dialog;
    return nullptr;
}

Task<QWidget*> openSettingsWindow(QWidget& mainWindow)
{
    // findChild, not QMainWindow::menuBar(), which would make a bar where there is none.
    auto* bar = mainWindow.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || bar->actions().isEmpty()) co_return nullptr;
    QMenu* appMenu = bar->actions().front()->menu();
    if (!appMenu) co_return nullptr;
    const QKeySequence commandComma(QStringLiteral("Ctrl+,"));
    QAction* settings = nullptr;
    for (QAction* action : appMenu->actions()) {
        if (action->shortcut() == commandComma) {
            settings = action;
            break;
        }
    }
    if (!settings) co_return nullptr;
    settings->trigger();

    QPointer<QWidget> main(&mainWindow);
    for (int poll = 0; poll < 20; ++poll) {
        co_await screenshotPause(0.15);
        for (QWidget* widget : screenshotStepsWindowsInOrder())
            if (widget != main.data() && screenshotStepsIsTitledWindow(*widget)) co_return widget;
    }
    co_return nullptr;
}

Task<void> photographSettingsPane(const ScreenshotPass& pass, SettingsTab tab, std::string stem)
{
    if (pass.model.settingsTab() != tab) pass.model.setSettingsTab(tab);
    QPointer<QWidget> window = co_await openSettingsWindow(pass.mainWindow);
    if (!window) co_return;
    co_await screenshotPause(1.5);
    if (!window) co_return;
    writeScreenshot(pass, *window, stem);
    window->close();
    co_await screenshotPause(0.6);
}

void sendCommandKey(QWidget& window, int key, const std::string& text)
{
    window.activateWindow();
    const QKeySequence pressed(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(key)));
    // The window's key equivalents first, as its menus and shortcuts would take the press.
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcuts().contains(pressed) && screenshotStepsActionReachable(*action)) {
            action->trigger();
            return;
        }
    }
    for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        auto* owner = qobject_cast<QWidget*>(shortcut->parent());
        if (shortcut->isEnabled() && shortcut->keys().contains(pressed) && owner && owner->isVisible()) {
            emit shortcut->activated();
            return;
        }
    }
    // Otherwise the press goes where typing would.
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    const QString characters = QString::fromStdString(text);
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, characters);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, characters);
    QApplication::sendEvent(target, &release);
}

} // namespace kestrove::app
