#pragma once

// The inspector's Readiness content: the Task's Readiness Approval status, who approved it and
// when, the approved scope, why an approval stopped holding, and "Revoke…" behind a confirmation.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class MessageSheet;
class SymbolView;
class ThemedLabel;

// ---- Decisions

struct ReadinessStatusLook {
    std::string symbol;
    Tone tone = Tone::neutral;
    std::string text;

    friend bool operator==(const ReadinessStatusLook&, const ReadinessStatusLook&) = default;
};
ReadinessStatusLook readinessStatusLook(ReadinessStatus status);

// Where the approval's times are written: the user's time reference, zone and locale.
struct ReadinessClock {
    TimeReference reference = TimeReference::local;
    std::string zoneId;
    std::string locale;
};

struct ReadinessContent {
    ReadinessStatusLook status;
    bool offersRevoke = false;
    // With both an approver and a time.
    std::optional<std::string> approvalLine;
    std::optional<std::string> approvalHelp;
    // The line and the time of day its help adds, as a screen reader hears it.
    std::optional<std::string> approvalHeard;
    // Quoted; an empty scope still shows its quotation marks.
    std::optional<std::string> scopeLine;
    std::optional<std::string> invalidationLine;

    friend bool operator==(const ReadinessContent&, const ReadinessContent&) = default;
};
ReadinessContent readinessContent(const TaskDetail& task, const ReadinessClock& clock);

struct RevokeQuestion {
    std::string title;
    std::string message;
    std::string confirm;

    friend bool operator==(const RevokeQuestion&, const RevokeQuestion&) = default;
};
RevokeQuestion revokeQuestion(const TaskDetail& task);

// ---- View

class InspectorReadiness final : public QWidget {
public:
    InspectorReadiness(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project,
                       QWidget* parent = nullptr);

    // Equal inputs change nothing; an open confirmation stays open.
    void setInputs(TaskDetail task, std::optional<ProjectDetail> project);

    const ReadinessContent& content() const noexcept { return content_; }
    // The confirmation is open.
    bool confirmingRevoke() const noexcept;
    MessageSheet* revokeSheet() const noexcept;
    // Hidden unless offered.
    QAbstractButton* revokeButton() const noexcept { return revoke_; }

    // "Revoke…": opens the confirmation.
    void askToRevoke();

private:
    void build();
    ReadinessContent currentContent() const;
    void showContent(const ReadinessContent& content);
    // The status symbol of `content_`.
    void showStatusSymbol();

    AppModel& model_;
    TaskDetail task_;
    std::optional<ProjectDetail> project_;
    ReadinessContent content_;
    LayoutMotion* motion_ = nullptr;
    SymbolView* symbol_ = nullptr;
    ThemedLabel* status_ = nullptr;
    QAbstractButton* revoke_ = nullptr;
    QWidget* facts_ = nullptr;
    ThemedLabel* approval_ = nullptr;
    ThemedLabel* scope_ = nullptr;
    QWidget* invalidation_ = nullptr;
    ThemedLabel* reason_ = nullptr;
    QPointer<MessageSheet> sheet_;
};

} // namespace kestrove::app
