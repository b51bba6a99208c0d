#pragma once

// One row of the requests list: the request's title over who asked, when, and its kind or the
// Task it looks like. Its selected look glides between the rows of its list.

#include "Kestrove/Controls/RowButton.h"
#include "KestroveKit/Records/ConcourseRequest.h"

#include <functional>

namespace kestrove::app {

class LimitedLines;
class ThemedLabel;

class RequestRow final : public RowButton {
public:
    RequestRow(ConcourseRequest request, bool selected, GlideNamespace* glide, Instant now,
               std::function<void()> select, QWidget* parent = nullptr);

    const ConcourseRequest& request() const noexcept { return request_; }
    // With `change`, the highlight fades in or out over it where it does not glide.
    void setRowSelected(bool selected, const Animation* change = nullptr);
    // A newer value of the same request, drawn against `now`.
    void setRequest(ConcourseRequest request, Instant now);
    QString titleText() const;
    QString lineText() const;

private:
    ConcourseRequest request_;
    LimitedLines* title_ = nullptr;
    ThemedLabel* line_ = nullptr;
    double lineSelected_ = 0;
};

} // namespace kestrove::app
