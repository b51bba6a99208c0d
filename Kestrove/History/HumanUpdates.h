#pragma once

// The lines above a Task's Work History steps: what the latest hand-off left open, "Not checked
// yet", and each human update with who reported it, when, and how far it can be trusted.

#include "KestroveKit/Records/TaskHistoryStory.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace kestrove::app {

class AppModel;
class HistoryRichText;
class StatusPill;

class UpdateLine final : public QWidget {
public:
    UpdateLine(AppModel& model, const WorkHistoryEntry& entry, QWidget* parent = nullptr);
    // Shows the entry's words as they are now, in place.
    void update(AppModel& model, const WorkHistoryEntry& entry);

    const std::string& byline() const noexcept { return byline_; }
    StatusPill* pill() const noexcept { return pill_; }

private:
    std::string byline_;
    std::string pillLabel_;
    HistoryRichText* summary_ = nullptr;
    QLabel* bylineLabel_ = nullptr;
    QHBoxLayout* footer_ = nullptr;
    StatusPill* pill_ = nullptr;
};

class LeftOpenLine final : public QWidget {
public:
    LeftOpenLine(AppModel& model, const TaskHistoryStory::LeftOpen& open, QWidget* parent = nullptr);
    // Shows what is left open now, in place.
    void update(AppModel& model, const TaskHistoryStory::LeftOpen& open);

    const std::string& reportedBy() const noexcept { return reportedBy_; }

private:
    std::string reportedBy_;
    HistoryRichText* said_ = nullptr;
    QLabel* words_ = nullptr;
};

} // namespace kestrove::app
