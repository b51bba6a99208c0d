#pragma once

// The queue of call transcripts that wait on the user to say which Projects the call was about:
// one row per transcript, and the pane that files the selected one on the ticked Projects or
// sets it aside. Neither sends anything itself: the answer goes through AppModel.settleInboxItem
// to the store.

#include "Kestrove/Company/InviteProjectsChecklist.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Records/CallTranscript.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "Platform/Time.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QScrollArea;

namespace kestrove::app {

class AppModel;
class GlideNamespace;
class LimitedLines;
class RowButton;
class StyledButton;
class ThemedLabel;

// "transcript-" followed by the transcript's id.
std::string transcriptInboxKey(std::int64_t transcriptId);
// "just now" when the instant lies less than a minute from now (either side), else the locale's
// relative date with named days and abbreviated units ("2 hr. ago", "yesterday").
std::string transcriptAge(platform::Instant createdAt, platform::Instant now, std::string_view locale);

struct TranscriptQueueRowModel {
    std::string title;
    // Semibold on the selected row, medium on the others; the selected row is announced so.
    bool selected = false;
    // "Choose its Projects · <age>".
    std::string prompt;
    std::string age;

    friend bool operator==(const TranscriptQueueRowModel&, const TranscriptQueueRowModel&) = default;
};
TranscriptQueueRowModel transcriptQueueRowModel(const CallTranscript& transcript, bool selected,
                                                platform::Instant now, std::string_view locale);

struct TranscriptDecisionInputs {
    CallTranscript transcript;
    ProjectIdSet selection;
    bool working = false;
    // The store's Projects; only the open ones can be chosen.
    std::vector<ProjectSummary> projects;
    platform::Instant now{};
    TimeReference reference = TimeReference::local;
    std::string zone;
    std::string locale;
};

struct TranscriptDecisionModel {
    std::string title;
    std::string age;
    // The age's help text: the instant as the user's time reference writes it.
    std::string ageHelp;
    // None when the transcript has no detail.
    std::optional<std::string> detail;
    // "Adding" while an answer is on its way, else "Add to these Projects".
    std::string primaryTitle;
    bool primaryEnabled = false;
    bool dismissEnabled = false;
    // What the primary button sends: the ticked Projects that are shown, ascending. A ticked
    // Project that was archived meanwhile is neither sent nor counted.
    std::vector<std::int64_t> chosen;
    // "Transcript added to 3 Projects."; none while nothing is chosen.
    std::optional<std::string> placedMessage;

    friend bool operator==(const TranscriptDecisionModel&, const TranscriptDecisionModel&) = default;
};
TranscriptDecisionModel transcriptDecisionModel(const TranscriptDecisionInputs& inputs);

// One waiting transcript in a list: a call mark, the title (two lines at most) and what it asks.
class TranscriptQueueRow final : public QWidget {
public:
    TranscriptQueueRow(CallTranscript transcript, bool selected, GlideNamespace* glide, std::function<void()> select,
                       QWidget* parent = nullptr);

    // A newer record of the transcript, or another selection, in the same row.
    void showTranscript(CallTranscript transcript, bool selected, platform::Instant now);
    // Its title takes the weight of the selection with the highlight.
    void setSelected(bool selected);

    // The age is read against the system clock; a list on another clock (the model's) sets it.
    void setNow(platform::Instant now);

    const TranscriptQueueRowModel& shown() const noexcept { return shown_; }
    RowButton* button() const noexcept { return button_; }
    LimitedLines* titleView() const noexcept { return title_; }

private:
    void showAge();

    CallTranscript transcript_;
    TranscriptQueueRowModel shown_;
    RowButton* button_ = nullptr;
    LimitedLines* title_ = nullptr;
    ThemedLabel* age_ = nullptr;
};

// The pane of the selected transcript: which Projects the call was about, ticked in the
// checklist, then "Add to these Projects" or "Not about a Project". A fresh pane starts with
// nothing ticked.
class TranscriptDecision final : public QWidget {
public:
    TranscriptDecision(AppModel& model, CallTranscript transcript, QWidget* parent = nullptr);

    const TranscriptDecisionModel& shown() const noexcept { return shown_; }
    const ProjectIdSet& selection() const noexcept { return selection_; }
    bool working() const noexcept { return working_; }

    InviteProjectsChecklist* checklist() const noexcept { return checklist_; }
    StyledButton* addButton() const noexcept { return add_; }
    StyledButton* dismissButton() const noexcept { return dismiss_; }
    QWidget* ageLabel() const noexcept { return age_; }
    // Null when the transcript has no detail.
    QWidget* detailLabel() const;
    QScrollArea* scrollArea() const noexcept { return scroll_; }

    // What the buttons do.
    void place();
    void dismiss();

private:
    void apply();
    void finished();

    AppModel& model_;
    CallTranscript transcript_;
    ProjectIdSet selection_;
    bool working_ = false;
    TranscriptDecisionModel shown_;
    QScrollArea* scroll_ = nullptr;
    ThemedLabel* age_ = nullptr;
    ThemedLabel* detail_ = nullptr;
    InviteProjectsChecklist* checklist_ = nullptr;
    StyledButton* add_ = nullptr;
    StyledButton* dismiss_ = nullptr;
};

} // namespace kestrove::app
