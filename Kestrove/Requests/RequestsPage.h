#pragma once

// A Project's requests mode: the client requests to read and those waiting on the client, newest
// first, the month's tally, and the selected request's detail beside them. It keeps no copy of the
// requests: it shows the store's tables, and the selection lives in AppModel so it survives
// leaving the page and other screens can set it.

#include "KestroveKit/Records/ProjectDetail.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class GlideNamespace;
class KeyedRows;
class RefusalLine;
class RequestDetail;
class RequestRow;
class ThemedLabel;

class RequestsPage final : public QWidget {
public:
    RequestsPage(AppModel& model, ProjectDetail project, QWidget* parent = nullptr);
    ~RequestsPage() override;

    void setProject(ProjectDetail project);
    const ProjectDetail& project() const noexcept { return project_; }

    bool loadFailed() const noexcept { return loadFailed_; }
    // The rows in the order shown (to read, then waiting).
    const std::vector<RequestRow*>& rows() const noexcept { return rows_; }
    RequestDetail* detail() const noexcept { return detail_; }
    // The "Waiting on the client" label, the tally line and the two spinners, while shown.
    QWidget* waitingLabel() const noexcept { return waitingLabel_; }
    ThemedLabel* tallyLine() const noexcept { return tally_; }
    QWidget* listSpinner() const noexcept { return listSpinner_; }
    QWidget* detailSpinner() const noexcept { return detailSpinner_; }
    RefusalLine* failureLine() const noexcept { return failure_; }
    std::optional<std::int64_t> selectedId() const;

    // The load's end (the load task calls it).
    void loadEnded();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    struct Tasks;
    void refresh();
    void refreshList();
    void refreshDetail();
    void select(std::int64_t requestId);

    AppModel& model_;
    ProjectDetail project_;
    bool loadFailed_ = false;
    QScrollArea* listScroll_ = nullptr;
    QScrollArea* detailScroll_ = nullptr;
    QWidget* listHost_ = nullptr;
    QWidget* listBody_ = nullptr;
    QWidget* detailHost_ = nullptr;
    GlideNamespace* glide_ = nullptr;
    KeyedRows* keyed_ = nullptr;
    std::vector<RequestRow*> rows_;
    QWidget* waitingLabel_ = nullptr;
    ThemedLabel* tally_ = nullptr;
    QWidget* listSpinner_ = nullptr;
    QWidget* detailSpinner_ = nullptr;
    RefusalLine* failure_ = nullptr;
    RequestDetail* detail_ = nullptr;
    std::unique_ptr<Tasks> tasks_;
};

} // namespace kestrove::app
