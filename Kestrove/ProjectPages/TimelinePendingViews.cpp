// Stand-ins until the timeline's entry views land: each shows its headline words only.

#include "Kestrove/ProjectPages/TimelineComingNext.h"
#include "Kestrove/ProjectPages/TimelineEntryView.h"
#include "Kestrove/ProjectPages/TimelineSmallFixes.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

// Makes the view show one word-wrapped label for each line, in the order given. The first call
// finds no column layout and creates it; later calls reuse it, because a widget holds one layout
// at a time. An empty list leaves the view empty.
void showLines(QWidget& view, const std::vector<std::string>& lines)
{
    auto* column = qobject_cast<QVBoxLayout*>(view.layout());
    if (!column) {
        column = new QVBoxLayout(&view);
        column->setContentsMargins(0, 0, 0, 0);
    }
    // takeAt hands over the layout item, and an item does not own its widget, so both are deleted.
    // The old labels go before the new ones are added; otherwise repeated calls would pile up
    // lines.
    while (auto* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& line : lines) {
        auto* label = new QLabel(QString::fromStdString(line), &view);
        label->setWordWrap(true);
        column->addWidget(label);
    }
}

// Copies the headlines in entry order and keeps duplicates, so three entries give three lines.
std::vector<std::string> headlines(const std::vector<TimelineEntry>& entries)
{
    std::vector<std::string> lines;
    for (const auto& entry : entries) lines.push_back(entry.headline);
    return lines;
}

} // namespace

TimelineEntryView::TimelineEntryView(AppModel& model, TimelineEntryInputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    showLines(*this, {inputs_.entry.headline});
}

TimelineEntryView::~TimelineEntryView() = default;

void TimelineEntryView::setInputs(TimelineEntryInputs inputs)
{
    // The inputs are stored before the lines are drawn, as showLines is given the headline out of
    // inputs_.
    inputs_ = std::move(inputs);
    showLines(*this, {inputs_.entry.headline});
}

TimelineSmallFixes::TimelineSmallFixes(AppModel& model, TimelineSmallFixesInputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    showLines(*this, headlines(inputs_.entries));
}

TimelineSmallFixes::~TimelineSmallFixes() = default;

void TimelineSmallFixes::setInputs(TimelineSmallFixesInputs inputs)
{
    inputs_ = std::move(inputs);
    showLines(*this, headlines(inputs_.entries));
}

TimelineComingNext::TimelineComingNext(TimelineComingNextInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs))
{
    // These items carry a title where entries carry a headline, so the lines are gathered here
    // rather than through headlines.
    std::vector<std::string> titles;
    for (const auto& item : inputs_.items) titles.push_back(item.title);
    showLines(*this, titles);
}

TimelineComingNext::~TimelineComingNext() = default;

void TimelineComingNext::setInputs(TimelineComingNextInputs inputs)
{
    inputs_ = std::move(inputs);
}

} // namespace kestrove::app

// Without sources of their own the headers are not seen by moc otherwise.
#include "moc_TimelineComingNext.cpp"
#include "moc_TimelineEntryView.cpp"
#include "moc_TimelineSmallFixes.cpp"
