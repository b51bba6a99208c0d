#pragma once

// A completed Task in the board's complete column: one compact line of identifier and title,
// with the time it arrived in the column when that is news.

#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <QWidget>

#include <optional>
#include <string>

class QLabel;

namespace kestrove::app {

// " · arrived 09:05" after the title; empty without an arrival.
std::string completeRowArrival(const std::optional<platform::Instant>& arrivedAt, platform::Instant now,
                               const platform::Calendar& calendar);

class HoverFade;
class IdentifierText;

class CompleteRow final : public QWidget {
public:
    // The selection highlight reaches this far beyond the row's content box, inside the widget: a
    // column gives the row that much more room on each side.
    static constexpr int highlightOutsetX = 6;
    static constexpr int highlightOutsetY = 2;
    static constexpr int paddingX = 2;
    static constexpr int paddingY = 3;

    CompleteRow(const TaskSummary& task, int identifierWidth, bool isSelected,
                std::optional<platform::Instant> arrivedAt, platform::Instant now,
                const platform::Calendar& calendar, QWidget* parent = nullptr);

    // Shows a new record in place: the row stays the same widget, so its hover and selection stay.
    void setRecord(const TaskSummary& task, int identifierWidth, std::optional<platform::Instant> arrivedAt,
                   platform::Instant now, const platform::Calendar& calendar);

    bool isSelected() const noexcept { return selected_; }
    void setSelected(bool selected);
    bool hovered() const noexcept { return hovered_; }
    const std::string& arrival() const noexcept { return arrival_; }
    QLabel& titleLabel() const noexcept { return *title_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshTitle();
    // The title's ink at the hover fade's level, through the label's palette: a new text on every
    // step would lay the row out again each frame.
    void refreshTitleInk();

    std::string titleText_;
    std::string arrival_;
    bool selected_;
    bool hovered_ = false;
    IdentifierText* identifier_ = nullptr;
    QLabel* title_ = nullptr;
    HoverFade* hoverFade_ = nullptr;
};

} // namespace kestrove::app
