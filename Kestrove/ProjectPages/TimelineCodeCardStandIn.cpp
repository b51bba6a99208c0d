/*
 * Keeps the card's model and its latest inputs, and builds no child widgets from them.
 */
#include "Kestrove/ProjectPages/TimelineCodeCard.h"

#include <utility>

namespace kestrove::app {

TimelineCodeCard::TimelineCodeCard(AppModel& model, TimelineCodeCardInputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
}

TimelineCodeCard::~TimelineCodeCard() = default;

// Replaces the earlier inputs whole, without comparing them or requesting a repaint.
void TimelineCodeCard::setInputs(TimelineCodeCardInputs inputs) { inputs_ = std::move(inputs); }

} // namespace kestrove::app

#include "moc_TimelineCodeCard.cpp"
