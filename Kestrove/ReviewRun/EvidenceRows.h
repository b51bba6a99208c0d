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
    // The lines that stay take their new words in place.
    void setRows(std::vector<EvidenceRow> rows);

private:
    void place();

    std::vector<EvidenceRow> rows_;
    std::vector<QWidget*> lines_;
};

} // namespace kestrove::app
