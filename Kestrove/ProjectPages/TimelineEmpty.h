#pragma once

// What a Project's timeline shows before anything is on it: "No entries yet" beside a title, what
// the timeline will hold, a note of the work on its way, and a link to the Board.

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/ProjectTimeline.h"
#endif

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;

namespace kestrove::app {

class TimelineLink;

class TimelineEmpty final : public QWidget {
    Q_OBJECT

public:
    TimelineEmpty(ProjectTimeline timeline, std::function<void()> openBoard, QWidget* parent = nullptr);

    void setTimeline(ProjectTimeline timeline);
    const std::optional<std::string>& note() const noexcept { return note_; }
    TimelineLink* openBoardLink() const noexcept { return openBoard_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    ProjectTimeline timeline_;
    std::optional<std::string> note_;
    QLabel* noteLabel_ = nullptr;
    TimelineLink* openBoard_ = nullptr;
};

} // namespace kestrove::app
