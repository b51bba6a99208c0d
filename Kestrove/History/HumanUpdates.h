#pragma once

// The lines above a Task's Work History steps: what the latest hand-off left open, "Not checked
// yet", and each human update with who reported it, when, and how far it can be trusted.

#include "KestroveKit/Records/TaskHistoryStory.h"

#include <QWidget>

namespace kestrove::app {

class AppModel;
class StatusPill;

class UpdateLine final : public QWidget {
public:
    UpdateLine(AppModel& model, const WorkHistoryEntry& entry, QWidget* parent = nullptr);

    const std::string& byline() const noexcept { return byline_; }
    StatusPill* pill() const noexcept { return pill_; }


private:
    std::string byline_;
    StatusPill* pill_ = nullptr;
};

class LeftOpenLine final : public QWidget {
public:
    LeftOpenLine(AppModel& model, const TaskHistoryStory::LeftOpen& open, QWidget* parent = nullptr);

    const std::string& reportedBy() const noexcept { return reportedBy_; }


private:
    std::string reportedBy_;
};

} // namespace kestrove::app
