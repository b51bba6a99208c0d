#pragma once

// The sheet that answers a client request with one text: a question to the client, or the reason
// it is declined. Return types a new line; Ctrl+Return sends.

#include "Kestrove/Requests/RequestDecisionModel.h"
#include "Kestrove/Requests/RequestSheetFrame.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QPointer>

#include <optional>
#include <string>

class QPlainTextEdit;

namespace kestrove::app {

class AppModel;
class FieldFrame;
class RefusalLine;
class ThemedLabel;

class RequestMessageSheet final : public RequestSheetFrame {
    Q_OBJECT

public:
    RequestMessageSheet(AppModel& model, RequestMessageKind kind, ConcourseRequest request, ProjectDetail project,
                        QWidget* parent = nullptr);

    RequestMessageKind kind() const noexcept { return kind_; }
    void send();
    // The end of a send that failed and left the sheet open.
    void failed(std::optional<std::string> refusal);

    QPlainTextEdit* editor() const noexcept { return editor_; }
    FieldFrame* editorFrame() const noexcept { return frame_; }
    ThemedLabel* placeholder() const noexcept { return placeholder_; }
    RefusalLine* refusalLine() const noexcept { return refusalLine_; }
    ThemedLabel* hint() const noexcept { return hint_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    QPointer<AppModel> model_;
    RequestMessageKind kind_;
    ConcourseRequest request_;
    ProjectDetail project_;
    RequestMessageTexts texts_;
    std::optional<std::string> refusal_;
    bool sending_ = false;

    QPlainTextEdit* editor_ = nullptr;
    FieldFrame* frame_ = nullptr;
    ThemedLabel* placeholder_ = nullptr;
    RefusalLine* refusalLine_ = nullptr;
    ThemedLabel* hint_ = nullptr;
};

} // namespace kestrove::app
