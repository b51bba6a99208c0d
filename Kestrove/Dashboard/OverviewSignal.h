#pragma once

// The dashboard's four signals: its focus, shown by the signal board and read by the focus panel.

namespace kestrove::app {

enum class OverviewSignal { decisions, inReview, blocked, unconfirmed };

} // namespace kestrove::app
