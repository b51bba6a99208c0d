#pragma once

// One value edited in place: plain text until hovered or focused, committed through the caller's
// asynchronous action on Return or when the field loses focus; Escape puts the value back.

#include "Kestrove/Controls/TextEntry.h"
#include "KestroveKit/Async/Task.h"

#include <QPointer>

#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class HoverFade;

// The field's editing rules, apart from drawing: the draft, what is being sent, and what an
// answer or a new value does to them.
class InlineValueEditing {
public:
    InlineValueEditing(std::string value, std::size_t maxLength);

    const std::string& value() const noexcept { return value_; }
    const std::string& draft() const noexcept { return draft_; }
    const std::optional<std::string>& sent() const noexcept { return sent_; }

    // Kept to the first maxLength characters.
    void setDraft(std::string_view text);
    // Return or focus lost: the trimmed draft to send, or none when it is the value or is being
    // sent already.
    std::optional<std::string> commit();
    // Escape: back to the value.
    void escape() { setDraft(value_); }
    // The caller's new value; it replaces the draft unless the user is typing.
    void valueChanged(std::string value, bool focused);
    // The answer to sending `text` while the value was `valueAtSend`.
    void answered(bool taken, const std::string& text, const std::string& valueAtSend, bool focused);

private:
    std::string value_;
    std::size_t maxLength_;
    std::string draft_;
    std::optional<std::string> sent_;
};

class InlineValueField final : public QWidget {
public:
    // Sends a new value; true when it was taken (the caller then passes it back with setValue).
    using Commit = std::function<Task<bool>(std::string)>;

    InlineValueField(std::string value, std::string prompt, std::size_t maxLength, std::string name, Commit commit,
                     std::shared_ptr<Executor> executor, QWidget* parent = nullptr);

    // How far it stands out towards the leading side of its place, so that its text lines up with
    // plain text beside it: its holder lays it out so (LeadingPull).
    static constexpr int leadingPull = 6;
    // Where its text starts, from its leading edge, for what lines up with it beside it.
    static constexpr int textStart = 6;

    void setValue(std::string value);
    // A refusal puts the value back at once, even while the user is still in the field.
    void setRefusalRestores(bool restores) noexcept { refusalRestores_ = restores; }

    const InlineValueEditing& editing() const noexcept { return editing_; }
    QLineEdit* lineEdit() const noexcept { return edit_; }
    bool focused() const noexcept { return focused_; }
    // A row that holds the field outlines it while the pointer is anywhere over the row.
    void setRowHovered(bool hovered);
    bool showsHoverOutline() const noexcept;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static Task<void> send(QPointer<InlineValueField> field, Commit commit, std::string text, std::string valueAtSend);
    void commitDraft();
    void showDraft();
    void focusChanged(bool focused);
    void hoverChanged();

    InlineValueEditing editing_;
    // Tells the screen's text entry while the field is focused on screen.
    TextEntryMark mark_;
    Commit commit_;
    std::shared_ptr<Executor> executor_;
    QLineEdit* edit_;
    HoverFade* hover_;
    HoverFade* focus_;
    bool focused_ = false;
    bool refusalRestores_ = false;
    bool pointerOver_ = false;
    bool rowHovered_ = false;
};

} // namespace kestrove::app
