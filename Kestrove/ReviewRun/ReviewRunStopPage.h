#pragma once

// The page of one review stop the run covers itself (a review, a readiness reassessment): the
// item's texts and where its Task stands, its evidence and criteria, and the review box with the
// note and the two verdicts. It edits only the stop's note; the verdicts are the session's.

#include "Kestrove/ReviewRun/ReviewRunStopPageModel.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Records/Inbox.h"

#include <QWidget>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

class QPlainTextEdit;
class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class KeyedButton;
class StoreWatch;
class ThemedLabel;
class EvidenceRows;
class CriteriaList;

class ReviewRunStopPage final : public QWidget {
public:
    // Settles the keyboard in the note this long after an event that asks for it.
    static constexpr double focusSettle = 0.26;
    static constexpr double focusPulse = 0.02;

    ReviewRunStopPage(AppModel& model, InboxItem item, ReviewRunStop stop, std::size_t place, std::size_t total,
                      QWidget* parent = nullptr);
    ~ReviewRunStopPage() override;

    const std::string& key() const noexcept { return stop_.key; }
    const StopPageContent& content() const noexcept { return content_; }
    QPlainTextEdit* noteField() const noexcept { return note_; }
    KeyedButton* approveButton() const noexcept { return approve_; }
    KeyedButton* sendBackButton() const noexcept { return sendBack_; }
    // The box's outline is attention orange.
    bool warns() const noexcept { return content_.noteNeeded; }
    // How far the box's outline has turned to the warning, 0 to 1.
    double warningLevel() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // The pill line, the evidence and the criteria are built once and take each new record of the
    // Task in place.
    void buildBody();
    void showBody();
    // The note grows with its wrapped lines, from two to five.
    void fitNote();
    void noteEdited();
    void focusNote();
    void noteFocusChanged(bool focused);
    void releaseCursor();

    AppModel& model_;
    InboxItem item_;
    ReviewRunStop stop_;
    std::size_t place_;
    std::size_t total_;
    StopPageContent content_;
    StoreWatch* watch_;
    QVBoxLayout* body_;
    QWidget* bodyParts_ = nullptr;
    QHBoxLayout* pills_ = nullptr;
    QWidget* pill_ = nullptr;
    std::pair<std::string, std::string> shownPill_;
    ThemedLabel* ownerDot_ = nullptr;
    ThemedLabel* owner_ = nullptr;
    ThemedLabel* when_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* taskParts_ = nullptr;
    EvidenceRows* evidence_ = nullptr;
    QWidget* criteriaSection_ = nullptr;
    CriteriaList* criteria_ = nullptr;
    QWidget* box_;
    QPlainTextEdit* note_;
    ThemedLabel* hint_;
    QWidget* warning_;
    ThemedLabel* warningText_;
    KeyedButton* sendBack_;
    KeyedButton* approve_;
    std::optional<std::string> lastNoteNeeded_;
    // The warning the outline and the hint show now.
    bool shownWarning_ = false;
    std::int64_t lastReturns_ = 0;
    bool lastPathEmpty_ = true;
    bool bodyBuilt_ = false;
    TimerHandle focusTimer_;
};

} // namespace kestrove::app
