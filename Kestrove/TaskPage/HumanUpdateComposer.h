#pragma once

// The small form that writes a human update on a Task: a kind, the text and the add button, with
// an optional Cancel. Escape and Ctrl+Return reach it only while its field has the focus.

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/SharedEnums.h"
#endif

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class KestroveTextField;
class LayoutMotion;
class StyledButton;

class HumanUpdateComposer final : public QWidget {
    Q_OBJECT

public:
    struct Setup {
        HumanUpdateKind startingKind = HumanUpdateKind::progress;
        // Empty: no Cancel.
        std::function<void()> cancel;
        bool autofocus = false;
        bool prominent = false;
        std::function<void()> done;
    };

    struct KindOption {
        HumanUpdateKind kind;
        std::string_view title;
        std::string_view symbol;
    };
    // The kinds offered, in order.
    static const std::array<KindOption, 3>& kinds();
    static std::string_view prompt(HumanUpdateKind kind);

    // What the form shows for its state.
    struct Look {
        std::string prompt;
        bool showsCancel = false;
        std::string addTitle;
        bool addPrimary = false;
        bool addEnabled = false;
        // Escape (with a Cancel) and Ctrl+Return act.
        bool cancelKey = false;
        bool sendKey = false;

        friend bool operator==(const Look&, const Look&) = default;
    };
    static Look look(HumanUpdateKind kind, const std::string& text, bool sending, bool typing, bool hasCancel,
                     bool prominent);

    HumanUpdateComposer(AppModel& model, std::int64_t taskId, Setup setup, QWidget* parent = nullptr);
    ~HumanUpdateComposer() override;

    // Sends the trimmed text with the chosen kind; nothing for a blank text or while one is on its way.
    void addUpdate();
    void setKind(HumanUpdateKind kind);

    HumanUpdateKind kind() const noexcept { return kind_; }
    std::string text() const;
    bool sending() const noexcept { return sending_; }
    bool typing() const noexcept { return typing_; }
    Look currentLook() const;

    KestroveTextField* field() const noexcept { return field_; }
    StyledButton* addButton() const noexcept { return add_; }
    // None without a cancel action.
    StyledButton* cancelButton() const noexcept { return cancelButton_; }
    QAbstractButton* segment(HumanUpdateKind kind) const;

    // The send's end: clears and runs `done` when it succeeded.
    void sendEnded(bool succeeded);

    static constexpr int spacing = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    AppModel& model_;
    std::int64_t taskId_;
    Setup setup_;
    HumanUpdateKind kind_ = HumanUpdateKind::progress;
    bool sending_ = false;
    bool typing_ = false;
    // Focus reports keep arriving while the field leaves; they must not reach a composer half gone.
    std::shared_ptr<QPointer<HumanUpdateComposer>> self_;
    QWidget* picker_ = nullptr;
    std::vector<QAbstractButton*> segments_;
    KestroveTextField* field_ = nullptr;
    StyledButton* cancelButton_ = nullptr;
    StyledButton* add_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

} // namespace kestrove::app
