#pragma once

// The band at the top of a Task that says what happens next and carries the buttons that make it
// happen. It keeps no Task data of its own: every change goes through the model and the store,
// whose confirmed record the host hands back in.

#ifndef Q_MOC_RUN
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/TaskPage/NextStep.h"
#include "KestroveKit/Records/ConcourseShare.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#endif

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QLabel;
class QShortcut;

namespace kestrove {
struct ProjectConcourse;
}

namespace kestrove::app {

class AppModel;
class ClientShareControl;
class StoreWatch;
class TextEntry;

class NextStepBar final : public QWidget {
    Q_OBJECT

public:
    // ---- How a step reads -----------------------------------------------------------------------
    static std::string_view symbol(const NextStep& step);
    static Tone tone(const NextStep& step);
    static std::string title(const NextStep& step);
    // The Blocker's age is written against `now` in `locale`; the complete step reads the Task's
    // delivery facts.
    static std::string detail(const NextStep& step, const TaskDetail& task, Instant now, std::string_view locale);

    // ---- The action row ---------------------------------------------------------------------------
    struct Button {
        enum class Role { approve, startWork, move, addCriteria, addUpdate, sendBack, confirmComplete };
        Role role = Role::approve;
        std::string title;
        bool primary = false;
        bool enabled = true;
        // Pressed and being sent: it keeps the keyboard while it looks disabled.
        bool busy = false;
        std::string help;
        // Moves: where to and the toast once there.
        std::optional<Stage> target;
        std::string message;
        // Ctrl+Return presses it.
        bool shortcut = false;

        friend bool operator==(const Button&, const Button&) = default;
    };
    struct ShareSlot {
        ConcourseShare share;
        std::int64_t projectId = 0;
        bool asked = false;

        friend bool operator==(const ShareSlot&, const ShareSlot&) = default;
    };
    struct Actions {
        // The progress indicator before the buttons.
        bool progress = false;
        std::vector<Button> buttons;
        std::optional<ShareSlot> share;

        friend bool operator==(const Actions&, const Actions&) = default;
    };
    // `typing`: a text field of the host is being typed in.
    static std::vector<Button> buttons(const NextStep& step, const TaskDetail& task, bool sending, bool typing);
    // The share control of a complete Task, when it may be shared, the Project's portal is open and
    // on, and the share is loaded.
    static std::optional<ShareSlot> shareSlot(const NextStep& step, const TaskDetail& task,
                                              const std::optional<ProjectDetail>& project,
                                              const ProjectConcourse* concourse, const ConcourseShare* share);

    // What the whole bar shows.
    struct Look {
        std::string key;
        std::string symbol;
        Tone tone = Tone::info;
        std::string title;
        std::string detail;
        Actions actions;

        friend bool operator==(const Look&, const Look&) = default;
    };

    NextStepBar(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project, QWidget* parent = nullptr);
    ~NextStepBar() override;

    // Equal inputs change nothing.
    void setInputs(TaskDetail task, std::optional<ProjectDetail> project);
    void setFocusCriteria(std::function<void()> focusCriteria);
    // Not set: a notice becomes a toast.
    void setHeld(std::function<void(HoldNotice)> held);
    void setInboxKey(std::optional<std::string> inboxKey);

    const Look& look() const noexcept { return look_; }
    bool approving() const noexcept { return approving_; }
    bool reporting() const noexcept { return reporting_; }
    bool sending() const noexcept { return sending_; }
    const std::string& scope() const noexcept { return scope_; }

    // The button of a role on show; none when the step has none.
    QAbstractButton* button(Button::Role role) const;
    ClientShareControl* shareControl() const;
    QShortcut* confirmShortcut() const noexcept { return confirm_; }
    // The open popovers; none while closed.
    QWidget* approvalPopover() const noexcept { return approvalPopover_; }
    QWidget* updatePopover() const noexcept { return updatePopover_; }

    // The actions of the buttons, for the host's commands and the tests.
    void openApproval();
    void openUpdate();
    // Runs the approval with the current scope; nothing while one is on its way.
    void approveReadiness();
    void move(Stage target, std::string message);
    void setScope(std::string scope) { scope_ = std::move(scope); }

    // Called by the work the bar started, while the bar lives.
    void approvalEnded(bool succeeded);
    void popoverClosed(bool approval);
    void showNotice(HoldNotice notice);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr int padding = 16;
    static constexpr int spacing = 14;
    static constexpr double radius = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Face;

    Look currentLook() const;
    void refresh();
    // Each face at the height its words take.
    void placeFaces();
    // The bar's height for what its face holds now, on `animation`.
    void takeHeight(const Animation& animation);
    // After a new step came while the keyboard was in the bar, on the button of role `wasOn` or none.
    void keepKeyboard(std::optional<Button::Role> wasOn);
    void watchTextEntry();
    void press(const Button& button);

    AppModel& model_;
    TaskDetail task_;
    std::optional<ProjectDetail> project_;
    std::function<void()> focusCriteria_;
    std::function<void(HoldNotice)> held_;
    std::optional<std::string> inboxKey_;

    bool approving_ = false;
    std::string scope_;
    bool reporting_ = false;
    bool sending_ = false;
    // The height the bar stands at while a change of it waits for the turn's end, and the
    // animation it then takes the new one on.
    std::optional<int> heldHeight_;
    Animation heightMotion_;

    Look look_;
    QPointer<Face> face_;
    StoreWatch* watch_ = nullptr;
    QPointer<TextEntry> textEntry_;
    QShortcut* confirm_ = nullptr;
    QPointer<QWidget> approvalPopover_;
    QPointer<QWidget> updatePopover_;
};

} // namespace kestrove::app
