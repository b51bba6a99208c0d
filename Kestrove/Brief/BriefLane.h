#pragma once

// Pieces every list of the Daily brief shares: the Task-identifier lane, whose width the page sets
// once for all its lists so their columns line up, and the Project label.

#include "KestroveKit/Records/ProjectReference.h"

#include <QWidget>

#include <string>
#include <vector>

namespace kestrove {
struct DailyBrief;
}

namespace kestrove::app {

class IdentifierText;

// The lane when nothing sets one.
inline constexpr double defaultBriefLane = 52;

// Every Task identifier of the brief in page order: the movers' own moves and then their agents'
// moves, the stuck items that name a Task, the due items, the next items.
std::vector<std::string> briefIdentifiers(const DailyBrief& brief);
// Two points wider than the widest identifier in the lane's face, rounded up, and never narrower
// than the default.
double briefLaneWidth(const std::vector<std::string>& identifiers);
double briefLaneWidth(const DailyBrief& brief);

// The lane width for everything under `scope`.
void setBriefIdentifierLane(QWidget& scope, double width);
// The width set on `widget` or its nearest ancestor, else the default.
double briefIdentifierLane(const QWidget& widget);

// A Task identifier in a frame exactly as wide as the lane, text at the leading edge.
class LaneIdentifier final : public QWidget {
public:
    explicit LaneIdentifier(const std::string& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    IdentifierText& text() const noexcept { return *text_; }

private:
    IdentifierText* text_ = nullptr;
};

// The Project's route dot and its name, on one line.
class ProjectLabel final : public QWidget {
public:
    explicit ProjectLabel(const ProjectReference& project, QWidget* parent = nullptr);
};

} // namespace kestrove::app
