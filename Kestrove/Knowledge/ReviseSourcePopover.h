#pragma once

// The popover that adds a version of a source: the new text, starting from the current one, and
// a note of what changed. Its button hands both to `save` on the app's executor and reads
// "Adding" until it returns; closing the popover belongs to `save`'s creator.

#include "KestroveKit/Async/Task.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {
class Executor;
struct KnowledgeSourceDetail;
} // namespace kestrove

namespace kestrove::app {

class KestroveTextField;
class StyledButton;
class TextEditorBox;

struct ReviseSourceFace {
    std::string title;
    std::string buttonTitle;
    bool buttonEnabled = false;

    friend bool operator==(const ReviseSourceFace&, const ReviseSourceFace&) = default;
};
// `currentText` is the source's current text, when it has one; `currentNumber` its current
// version's number. A text that is blank, or exactly the current one, adds nothing.
ReviseSourceFace reviseSourceFace(const std::optional<std::string>& currentText,
                                  std::optional<std::int64_t> currentNumber, std::string_view content, bool working);
// The note as sent: trimmed, and none when nothing is left.
std::optional<std::string> reviseSourceNote(std::string_view note);

class ReviseSourcePopover final : public QWidget {
public:
    // Answers whether the version was added.
    using Save = std::function<Task<bool>(std::string content, std::optional<std::string> note)>;

    ReviseSourcePopover(const KnowledgeSourceDetail& detail, Save save, std::shared_ptr<Executor> executor,
                        QWidget* parent = nullptr);

    std::string content() const;
    std::string note() const;
    bool working() const noexcept { return working_; }
    ReviseSourceFace face() const;

    // As the button does: starts `save` unless the button is disabled.
    void press();

    TextEditorBox* editor() const noexcept { return editor_; }
    KestroveTextField* noteField() const noexcept { return note_; }
    StyledButton* saveButton() const noexcept { return button_; }

    static constexpr int width = 460;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static Task<void> runSave(QPointer<ReviseSourcePopover> popover, Save save, std::string content,
                              std::optional<std::string> note);
    void refresh();

    std::optional<std::string> currentText_;
    std::optional<std::int64_t> currentNumber_;
    Save save_;
    std::shared_ptr<Executor> executor_;
    TextEditorBox* editor_ = nullptr;
    KestroveTextField* note_ = nullptr;
    StyledButton* button_ = nullptr;
    bool working_ = false;
};

} // namespace kestrove::app
