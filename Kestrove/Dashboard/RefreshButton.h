#pragma once

// The workspace's refresh button for page toolbars: its arrow, or a small spinner in place of the
// arrow while the store has requests running. It stays enabled meanwhile.

#include "Kestrove/Controls/IconButton.h"

#include <cstdint>

namespace kestrove::app {

class AppModel;
class ProgressSpinner;

// The spinner stands in for the arrow while requests run.
bool refreshShowsSpinner(std::int64_t activeRequests);

class RefreshButton final : public IconButton {
    Q_OBJECT

public:
    explicit RefreshButton(AppModel& model, QWidget* parent = nullptr);
    bool showsSpinner() const noexcept { return spinning_; }

private:
    void follow();

    AppModel& model_;
    ProgressSpinner* spinner_ = nullptr;
    bool spinning_ = false;
};

} // namespace kestrove::app
