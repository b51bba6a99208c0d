#pragma once

// The sheet that joins a client request to one of its Project's open Tasks: a search, the list of
// Tasks (the similar one first) and the title the client will read, proposed from the request and
// then from the chosen Task's client title until the user edits it.

#include "Kestrove/Requests/RequestSheetFrame.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QScrollArea;

namespace kestrove {
struct TaskSummary;
}

namespace kestrove::app {

class AppModel;
class FieldFrame;
class RefusalLine;
class KeyedRows;
class RowButton;
class ThemedLabel;
template <class K> class KeyedTask;

class JoinRequestSheet final : public RequestSheetFrame {
    Q_OBJECT

public:
    JoinRequestSheet(AppModel& model, ConcourseRequest request, ProjectDetail project, QWidget* parent = nullptr);
    ~JoinRequestSheet() override;

    std::vector<TaskSummary> candidates() const;
    void choose(std::int64_t taskId);
    std::optional<std::int64_t> chosen() const noexcept { return chosen_; }
    void join();
    // The end of a join that failed and left the sheet open.
    void failed(std::optional<std::string> refusal) override;
    // Proposes the title again unless the user edited it.
    void fillTitle();

    QLineEdit* searchField() const noexcept { return search_; }
    QLineEdit* titleField() const noexcept { return title_; }
    FieldFrame* titleFrame() const noexcept { return titleFrame_; }
    RefusalLine* refusalLine() const noexcept { return refusalLine_; }
    ThemedLabel* hint() const noexcept { return hint_; }
    const std::vector<RowButton*>& rows() const noexcept { return rowButtons_; }
    QScrollArea* list() const noexcept { return list_; }

private:
    void rebuildRows();
    void refresh();

    QPointer<AppModel> model_;
    ConcourseRequest request_;
    ProjectDetail project_;
    std::optional<std::int64_t> chosen_;
    std::optional<std::string> filled_;
    std::optional<std::string> refusal_;
    bool sending_ = false;
    bool settingTitle_ = false;

    QLineEdit* search_ = nullptr;
    FieldFrame* searchFrame_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* rowsBox_ = nullptr;
    KeyedRows* rows_ = nullptr;
    std::vector<RowButton*> rowButtons_;
    QLineEdit* title_ = nullptr;
    FieldFrame* titleFrame_ = nullptr;
    RefusalLine* refusalLine_ = nullptr;
    ThemedLabel* hint_ = nullptr;
    KeyedTask<std::optional<std::int64_t>>* chosenLoad_ = nullptr;
};

} // namespace kestrove::app
