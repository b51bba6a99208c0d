#pragma once

// The card that presents a hold notice: why the move was held, the prerequisites that hold it as
// chips that open them, the notice's offer as a button, and a dismiss button. On the board it
// stands under the held card with a pointer towards it; on the Task page without one. It leaves by
// itself after its lifetime, but never while the pointer rests on it or one of its actions runs.
// It changes nothing itself: its buttons call the screen's own actions.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Async/Task.h"
#endif

#include <QWidget>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kestrove::app {

struct Animation;
class FirstFit;
template <class K> class KeyedTask;

// What the callout shows for a notice, decided without drawing.
struct HoldCalloutLook {
    enum class Row {
        // No action row.
        none,
        // One secondary button that opens the Task.
        openTask,
        // The primary button for the offer, then (on the board) a ghost "Open <identifier>".
        offer,
    };
    struct Chip {
        std::string name;
        std::string help;
        friend bool operator==(const Chip&, const Chip&) = default;
    };

    Tone tone = Tone::attention;
    std::string symbol;
    // Drawn in capitals.
    std::string heading;
    std::string title;
    std::string detail;
    std::vector<Chip> chips;
    Row row = Row::none;
    std::string mainLabel;
    // The offer runs: its button waits, keeping the keyboard that pressed it.
    bool mainBusy = false;
    std::optional<std::string> openLabel;
    // What a screen reader names the callout by: the notice's heading, title and detail, which are
    // not read again inside it; its chips and buttons are.
    std::string spoken;

    static HoldCalloutLook of(const HoldNotice& notice, bool offersOpenTask, bool working);

    friend bool operator==(const HoldCalloutLook&, const HoldCalloutLook&) = default;
};

class HoldCallout final : public QWidget {
    Q_OBJECT

public:
    // Runs the notice's offer; the callout counts as working until it ends.
    using Perform = std::function<Task<void>(HoldNotice::Action)>;

    struct Setup {
        bool showsPointer = false;
        bool offersOpenTask = false;
        std::chrono::milliseconds lifetime{14000};
        Perform perform;
        std::function<void(const std::string& name)> openPrerequisite;
        // Given the id of the notice shown when it is asked: a callout may outlive its first notice.
        std::function<void(const std::string& noticeId)> dismiss;
    };

    // The board's callout under a held card, and the Task page's.
    static Setup boardSetup();
    static Setup pageSetup();

    // `executor` runs the actions and keeps the lifetime.
    HoldCallout(HoldNotice notice, Setup setup, std::shared_ptr<Executor> executor, QWidget* parent = nullptr);
    ~HoldCallout() override;

    // A notice with a new id restarts the lifetime and clears hovered and working.
    void setNotice(HoldNotice notice);
    // A new notice on screen in the callout that stands, around `setNotice`: what it shows fades
    // where it stood, and the parts it shows after fade in, those it showed before left out.
    std::vector<QWidget*> fadeOutWhatItShows(const Animation& animation);
    void fadeInWhatItShowsNow(const std::vector<QWidget*>& before, const Animation& animation);
    const HoldNotice& notice() const noexcept { return notice_; }
    const HoldCalloutLook& look() const noexcept { return look_; }
    bool hovered() const noexcept { return hovered_; }
    bool working() const noexcept { return working_; }

    // Room above the body that the pointer takes (0 without one): the board lays the body, not
    // the pointer, 2 points under the card.
    int pointerReserve() const;

    // The buttons shown, for tests and keyboard users.
    QAbstractButton* mainButton() const noexcept;
    QAbstractButton* openButton() const noexcept;
    // Whether the offer and "Open <identifier>" stand one under the other, for want of room.
    bool actionsStacked() const noexcept;
    QAbstractButton* dismissButton() const noexcept { return dismissButton_; }
    std::vector<QAbstractButton*> chipButtons() const { return chipButtons_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static Task<void> lifetime(QPointer<HoldCallout> callout, std::chrono::milliseconds lifetime);
    static Task<void> running(QPointer<HoldCallout> callout, Perform perform, HoldNotice::Action action);
    // A button of the callout the keyboard may be on: its offer, "Open <identifier>", the
    // prerequisite chip at a place, or Dismiss.
    struct Held {
        enum class Kind { offer, open, chip, dismiss } kind;
        std::size_t place = 0;
    };
    void rebuild();
    std::optional<Held> heldButton() const;
    QAbstractButton* heirOf(const Held& held) const;
    QAbstractButton* offerButton(QWidget* parent);
    QAbstractButton* openTaskButton(QWidget* parent);
    void refreshLook();
    void run(HoldNotice::Action action);
    void setWorking(bool working);

    HoldNotice notice_;
    Setup setup_;
    std::shared_ptr<Executor> executor_;
    HoldCalloutLook look_;
    bool hovered_ = false;
    bool working_ = false;

    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    QAbstractButton* mainButton_ = nullptr;
    QAbstractButton* openButton_ = nullptr;
    QAbstractButton* dismissButton_ = nullptr;
    // The same two buttons in the arrangement one under the other.
    QAbstractButton* stackedMain_ = nullptr;
    QAbstractButton* stackedOpen_ = nullptr;
    FirstFit* actionsFit_ = nullptr;
    std::vector<QAbstractButton*> chipButtons_;
    KeyedTask<std::string>* timer_ = nullptr;
};

} // namespace kestrove::app
