/*
 * Decides what a key press does in a review run from plain values alone, keeping no state.
 * runKeyEffect first asks runHandlesKeys, then tries its cases in order, so an earlier match wins.
 */
#include "Kestrove/ReviewRun/ReviewRunKeyHandling.h"

#include "KestroveKit/Records/ReviewRun.h"

namespace kestrove::app {

namespace {

// A held key's repeats are consumed without acting, so holding the approve keys settles one stop,
// not several.
RunKeyEffect act(const RunKeyPress& press, RunKeyAction action)
{
    return {true, press.repeat ? RunKeyAction::none : action};
}

} // namespace

bool runHandlesKeys(const RunKeyScene& scene)
{
    return scene.running && scene.onDecisions && !scene.taskPageOpen && !scene.sheetShown && !scene.commandBar &&
           !scene.imageViewer;
}

RunKeyEffect runKeyEffect(const RunKeyPress& press, const RunKeyScene& scene, bool interruptedFinish)
{
    if (!runHandlesKeys(scene) || scene.composing) return {};
    if (scene.editingText && !(scene.current && scene.inCurrentNote)) return {};
    const bool typing = scene.editingText;
    const bool confirm = press.key == RunKey::returnKey || press.key == RunKey::enter;

    // Tested before the note's text is looked at, so these work while the current stop's note is
    // being written.
    if (press.commandOnly() && scene.current) {
        if (ReviewRun::coversKind(*scene.current)) {
            if (confirm) return act(press, RunKeyAction::approve);
            if (press.key == RunKey::backspace) return act(press, RunKeyAction::sendBack);
        }
        if (press.key == RunKey::letterO) return act(press, RunKeyAction::openTask);
    }
    if (confirm && interruptedFinish && !scene.current && press.none() && !typing)
        return {true, RunKeyAction::toBrief};
    // Once the note has text, the arrow, Escape and Ctrl+Z belong to the text and are left
    // unconsumed.
    if (typing && scene.noteHasText) return {};
    if (press.none()) {
        if (press.key == RunKey::rightArrow && scene.current) return act(press, RunKeyAction::skip);
        if (press.key == RunKey::escape) return act(press, RunKeyAction::leave);
    }
    if (press.commandOnly() && press.key == RunKey::letterZ) return act(press, RunKeyAction::takeBack);
    return {};
}

} // namespace kestrove::app
