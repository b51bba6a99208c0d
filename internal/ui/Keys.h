#pragma once

#include "internal/ui/Runs.h"

#include <string>
#include <string_view>
#include <vector>

// Keys of the full-screen interface, the bytes a terminal sends for them, and the two input
// widgets the screens use: a one-line text field and a scrolling view.
namespace kestrove::ui {

// One key press. `name` is what bindings compare: a printable character as itself ("q", "J",
// " "), other keys by name ("enter", "esc", "tab", "shift+tab", "up", "backspace", "ctrl+c",
// "pgdown", "alt+x"); pasted text is named "[text]". `text` holds the characters typed or pasted.
struct Key {
    std::string name;
    std::string text;
    bool alt = false;
    bool paste = false;

    bool operator==(const Key&) const = default;
};

// A key by its name; a printable name also carries itself as text.
Key KeyNamed(std::string name);

// Turns the bytes read from a terminal in raw mode into keys: UTF-8 characters, control keys,
// CSI and SS3 sequences, alt as an escape prefix, and bracketed paste.
class KeyDecoder {
public:
    // Feeds bytes; gives every key they complete.
    std::vector<Key> Feed(std::string_view bytes);
    // An escape sequence left unfinished (a lone escape key) once no more bytes follow.
    std::vector<Key> Flush();
    bool Pending() const { return !buffer_.empty(); }

private:
    std::string buffer_;
    bool pasting_ = false;
    std::string paste_;
};

// A one-line text field: the typed text, a cursor, a limit in characters, the cells shown and a
// placeholder shown while empty.
class TextInput {
public:
    std::string Placeholder;
    int Limit = 0;  // characters; 0 for none
    int Width = 20;  // cells shown

    std::string Value() const;
    void SetValue(std::string_view text);
    // Edits the text: characters, pasted text, deletion and cursor movement.
    void Update(const Key& key);
    // The field as drawn: the visible part of the text with the cursor in reverse.
    Line View(const Style& text, const Style& placeholder, const Style& cursor) const;

private:
    void insert(std::u32string_view characters);

    std::u32string value_;
    std::size_t pos_ = 0;
};

// A window onto lines of content: a width, a height and the first line shown.
class Viewport {
public:
    int Width = 0;
    int Height = 0;

    void SetContent(Block content);
    const Block& Content() const { return content_; }
    int YOffset() const { return offset_; }
    void SetYOffset(int offset);
    void LineDown(int n);
    void LineUp(int n);
    void GotoTop() { SetYOffset(0); }
    void GotoBottom();
    // Its own keys: "pgdown", " " and "f" a page down, "pgup" and "b" a page up, "ctrl+u" and
    // "u" half a page up, "d" and "ctrl+d" half a page down, "up"/"k" and "down"/"j" one line.
    void Update(const Key& key);
    // The visible lines, each fitted to the width.
    Block View() const;

private:
    int maxOffset() const;

    Block content_;
    int offset_ = 0;
};

} // namespace kestrove::ui
