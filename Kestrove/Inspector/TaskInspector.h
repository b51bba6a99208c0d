/*
 * Declares the inspector's outer widget, which passes records on to its facts widget and gives
 * callers access to that widget and the scroll area.
 */
#pragma once

// The Task page's inspector column: the section stack in a scroll view on the panel colour.

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QScrollArea;

namespace kestrove::app {

class AppModel;
class TaskInspectorFacts;

class TaskInspector final : public QWidget {
public:
    // Applied to the left and right alike, so the sections are 40 pixels narrower than the content
    // widget.
    static constexpr int sideInset = 20;
    static constexpr int bottomInset = 24;

    TaskInspector(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project, QWidget* parent = nullptr);

    void setInputs(TaskDetail task, std::optional<ProjectDetail> project);
    std::int64_t taskId() const;
    TaskInspectorFacts* facts() const noexcept { return facts_; }
    QScrollArea* scrollArea() const noexcept { return scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Both are set in the constructor and never replaced; Qt's parent tree owns them.
    QScrollArea* scroll_ = nullptr;
    TaskInspectorFacts* facts_ = nullptr;
};

} // namespace kestrove::app
