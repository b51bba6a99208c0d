#pragma once

// One recorded item of a Project's record: its reference, then its kind, statement, rationale and
// the sources it cites followed by who decided it when, and at the right what it applies to. An
// item that no longer holds is muted, and struck through when it was rejected or replaced.

#include "Kestrove/Knowledge/KnowledgeRecordModel.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace kestrove::app {

class SourceCitation;

class RecordEntryRow final : public QWidget {
public:
    // `openCitation` is given the citation that was clicked.
    RecordEntryRow(KnowledgeItem item, RouteColour route, std::function<void(const KnowledgeCitation&)> openCitation,
                   QWidget* parent = nullptr);

    const KnowledgeItem& item() const noexcept { return item_; }
    const RecordEntryContent& content() const noexcept { return content_; }
    // In the item's order.
    const std::vector<SourceCitation*>& citations() const noexcept { return citations_; }
    QLabel* statementLabel() const noexcept { return statement_; }
    // Null without a rationale.
    QLabel* rationaleLabel() const noexcept { return rationale_; }
    QLabel* provenanceLabel() const noexcept { return provenance_; }

    static constexpr int spacing = 16;
    static constexpr int verticalInset = 20;
    static constexpr int referenceWidth = 40;
    static constexpr int scopeWidth = 64;
    static constexpr int partSpacing = 6;
    static constexpr int chipSpacing = 8;
    static constexpr int chipLineSpacing = 6;
    static constexpr int provenanceHeight = 22;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KnowledgeItem item_;
    RecordEntryContent content_;
    std::vector<SourceCitation*> citations_;
    QLabel* statement_ = nullptr;
    QLabel* rationale_ = nullptr;
    QLabel* provenance_ = nullptr;
};

// The reference at the leading edge of a record's rows: monospaced, muted, in its own narrow
// column, a point below the row's top.
QWidget* recordReferenceColumn(const std::string& reference, QWidget* parent);
// A statement of the record: semibold 16 points with 2 points between its lines, selectable.
QLabel* recordStatementLabel(const std::string& statement, bool muted, bool struckThrough, QWidget* parent);
// The hairline along a record row's bottom edge.
void paintRecordRowRule(QWidget& row);

} // namespace kestrove::app
