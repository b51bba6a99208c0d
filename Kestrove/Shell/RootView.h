#pragma once

// The main window's content: which screen fills it, from the app model's state alone.

#include "Kestrove/Agents/ConnectAgentSheet.h"
#include "Kestrove/Images/TaskImageViewer.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Navigation/CommandBar.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/TaskHandle.h"

#include <QAbstractAnimation>
#include <QDialog>
#include <QPointer>
#include <QWidget>

class QEasingCurve;

#include <functional>
#include <memory>
#include <optional>
#include <vector>



namespace kestrove {
class WorkspaceStore;
enum class SetupStop;
} // namespace kestrove

namespace kestrove::app {

class AppModel;
struct Animation;
class AppUpdater;
class ShareWithClientSheet;
class StoreReactions;
class ToastStack;

enum class RootScreen { launch, signIn, setup, workspace };

// The phase always wins: a pending setup stop shows only in the workspace phase.
RootScreen rootScreen(AppPhase phase, const std::optional<SetupStop>& setupStop);

// Whether the sheet has a view to present; the root view takes any other down as soon as it is
// asked for, so that nothing blocks the workspace.
bool sheetHasView(const WorkspaceSheet& sheet);

// Fills the main window with the screen of the model's state and presents its sheets. Starts
// the model's launch the first time it is shown.
class RootView final : public QWidget {
    Q_OBJECT

public:
    // The connect sheet's collaborators over a store.
    using ConnectServices = std::function<ConnectAgentSheet::Services(std::shared_ptr<WorkspaceStore>)>;

    explicit RootView(AppModel& model, QWidget* parent = nullptr);
    ~RootView() override;

    RootScreen screen() const noexcept { return screen_; }
    // The screen shown (the one fading in while screens cross-fade).
    QWidget* screenWidget() const noexcept { return current_; }
    // The dialog of the model's sheet while one is presented.
    QDialog* sheetDialog() const noexcept { return dialog_; }
    // The share-with-client sheet while the model holds a share request.
    ShareWithClientSheet* shareSheet() const;
    // The command bar while the model asks for it (a closing one is no longer counted).
    CommandBar* commandBar() const noexcept { return commandBar_; }
    // The image viewer while the model has one open (a closing one is no longer counted).
    TaskImageViewer* imageViewer() const noexcept { return imageViewer_; }

    // In place of the program's own (the network and the desktop's URL handlers).
    void setConnectServices(ConnectServices services);
    // The updater whose waiting update the workspace offers to install; for workspaces made from
    // now on.
    void setUpdater(AppUpdater* updater);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showScreen(bool animated);
    // The keyboard in the leaving screen goes to the entering one.
    static void landFocus(QWidget& leaving, QWidget& entering);
    QWidget* makeScreen(RootScreen screen);
    void crossFade(QWidget* leaving, QWidget* entering);
    void fadeIn(QWidget& entering, const Animation& animation);
    // Runs `start`, whose motions' clocks start again at the window's next frame.
    void fadeFromNextFrame(const std::function<void()>& start);
    // The brand bullet of the leaving screen moves to the place of the entering screen's one.
    void moveBrandBullet(QWidget* leaving, QWidget* entering, int duration, const QEasingCurve& curve);
    void presentSheet();
    void takeDownSheet();
    // A new bar over the workspace each time the model asks for one; only the workspace has one.
    void presentCommandBar();
    // A new viewer over the window each time the model opens one.
    void presentImageViewer();
    // The share-with-client sheet of the model's share request, a new one for each request.
    void presentShareSheet();
    // Over every screen but the workspace, which lays its own: toasts stay in view as the
    // workspace goes (a sign-out, an ended session) and over the journey.
    void placeToasts();

    AppModel& model_;
    RootScreen screen_ = RootScreen::launch;
    std::optional<SetupStop> shownStop_;
    QPointer<QWidget> current_;
    QPointer<QDialog> dialog_;
    QPointer<CommandBar> commandBar_;
    QPointer<TaskImageViewer> imageViewer_;
    QPointer<ShareWithClientSheet> shareSheet_;
    std::string dialogIdentity_;
    ConnectServices connectServices_;
    QPointer<AppUpdater> updater_;
    std::vector<QPointer<QAbstractAnimation>> unseenFades_;
    StoreReactions* reactions_ = nullptr;
    QWidget* toastSlot_ = nullptr;
    ToastStack* toasts_ = nullptr;
    // While the workspace fades in, these toasts stand over its own until they are seen whole.
    TimerHandle toastsHandOver_;
    bool launched_ = false;
    TaskHandle<void> launch_;
};

} // namespace kestrove::app
