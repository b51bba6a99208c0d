#pragma once

// Which key of the review run's window does what: the window turns a key press and what the
// window shows into these plain values and acts on the answer.

#include "KestroveKit/Records/SharedEnums.h"

#include <optional>

namespace kestrove::app {

enum class RunKey { returnKey, enter, backspace, letterO, letterZ, rightArrow, escape, other };

struct RunKeyPress {
    RunKey key = RunKey::other;
    // This platform's Command is Ctrl.
    bool command = false;
    bool shift = false;
    bool alt = false;
    // The Mac's Control: the Meta key here.
    bool control = false;
    bool repeat = false;

    bool commandOnly() const { return command && !shift && !alt && !control; }
    bool none() const { return !command && !shift && !alt && !control; }
};

struct RunKeyScene {
    bool running = false;
    bool onDecisions = false;
    bool taskPageOpen = false;
    bool sheetShown = false;
    bool commandBar = false;
    bool imageViewer = false;
    // An input method is composing in the focused text.
    bool composing = false;
    bool editingText = false;
    // The focused text is the current stop's note.
    bool inCurrentNote = false;
    bool noteHasText = false;
    // The current stop's kind, none on the end page.
    std::optional<InboxKind> current;
};

enum class RunKeyAction { none, approve, sendBack, openTask, skip, leave, takeBack, toBrief };

struct RunKeyEffect {
    bool consumed = false;
    RunKeyAction action = RunKeyAction::none;

    friend bool operator==(const RunKeyEffect&, const RunKeyEffect&) = default;
};

// Whether the run looks at the key at all; then a fresh (not repeated) press stops a playing finish.
bool runHandlesKeys(const RunKeyScene& scene);
// What the press does, given whether it just stopped a playing finish.
RunKeyEffect runKeyEffect(const RunKeyPress& press, const RunKeyScene& scene, bool interruptedFinish);

} // namespace kestrove::app
