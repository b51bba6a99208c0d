#pragma once

// Sheets (window-modal dialogs) and popovers (Qt::Popup widgets) whose answer a task awaits. They
// are opened with open()/show(), never exec(): no event loop runs nested inside the executor. The
// await ends however the window goes: its own buttons, Escape, the window's close button, hide(),
// a click outside a popover, or its destruction with its parent. Cancelling the awaiting task
// closes the window and ends the await with Cancelled.

#include "KestroveKit/Async/Task.h"

#include <QRect>

#include <memory>
#include <optional>
#include <string>
#include <utility>

class QDialog;
class QWidget;

namespace kestrove::app {

// What a sheet or popover answers, given by its own controls before it closes and taken by the
// awaiting task afterwards. Copies share one answer; a later give() replaces an earlier one.
template<class R> class Answer {
public:
    Answer() : value_(std::make_shared<std::optional<R>>()) {}
    void give(R value) const { value_->emplace(std::move(value)); }
    std::optional<R> take() const { return std::exchange(*value_, std::nullopt); }

private:
    std::shared_ptr<std::optional<R>> value_;
};

// Opens `dialog` window-modal over its parent and ends once it is closed, with its result code
// (QDialog::Rejected when it went without finishing). Takes the dialog: it is deleted later once
// closed.
Task<int> presentSheet(QDialog* dialog);
bool sheetAccepted(int result);

// The answer of a sheet that ended accepted; none for a sheet cancelled or closed otherwise.
template<class R> Task<std::optional<R>> presentSheet(QDialog* dialog, Answer<R> answer)
{
    const int result = co_await presentSheet(dialog);
    if (!sheetAccepted(result)) co_return std::nullopt;
    co_return answer.take();
}

// The app's message sheet (a title, its words and OK), awaited until it is closed.
Task<void> presentMessageSheet(QWidget* parent, std::string title, std::string message);

// Which side of its anchor a popover stands on.
enum class PopoverEdge { below, above, leading };

// Shows `popover` as a Qt::Popup next to `anchor` (see popoverGeometry) and ends once it hides or
// is destroyed. Takes the popover: it is deleted later once hidden.
Task<void> presentPopover(QWidget* popover, QWidget* anchor, PopoverEdge edge = PopoverEdge::below);

// Shows `popover` at once as presentPopover does, for an owner that awaits nothing of it: the
// focus on its first control, and back on `anchor` once it has gone. Takes the popover.
void showPopover(QWidget& popover, QWidget* anchor, PopoverEdge edge = PopoverEdge::below);

// The popover's answer; none when it was dismissed without one.
template<class R> Task<std::optional<R>> presentPopover(QWidget* popover, QWidget* anchor, Answer<R> answer)
{
    co_await presentPopover(popover, anchor);
    co_return answer.take();
}

// A popover's body: a popup window is square, so its raised colour fills it, edged by a hairline.
// For the popover's paintEvent.
void paintPopoverBody(QWidget& popover);

// Where a popover of `size` goes, in global coordinates: below the anchor with its leading edges
// aligned, above it when there is no room below and more above, moved sideways and then clamped
// to stay on the screen's available area.
QRect popoverGeometry(QSize size, const QRect& anchor, const QRect& screen);
// `above`: the same with above and below changed round.
// `leading`: before the anchor's leading edge, centred on it vertically; after its trailing edge
// when there is no room before it and more after; then clamped to the screen.
QRect popoverGeometry(QSize size, const QRect& anchor, const QRect& screen, PopoverEdge edge);

} // namespace kestrove::app
