#pragma once

// The review stop's "Evidence" section: the ruled label and one row per record.

#include "Kestrove/ReviewRun/EvidenceRowsModel.h"

#include <QWidget>

#include <vector>

namespace kestrove::app {

class EvidenceRows final : public QWidget {
public:
    explicit EvidenceRows(std::vector<EvidenceRow> rows, QWidget* parent = nullptr);

    const std::vector<EvidenceRow>& rows() const noexcept { return rows_; }

private:
    std::vector<EvidenceRow> rows_;
};

} // namespace kestrove::app
