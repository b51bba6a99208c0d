#pragma once

// The context a coding agent receives for one Task, exactly as it receives it: laid out as a
// document or as its Markdown source, with its size against its budget and its age, and a button
// that copies it. It only reads what the store holds; the card that opens it loads the pack.

#include "Kestrove/Controls/Motion.h"
#include "Platform/Time.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QScrollArea;

namespace kestrove {
struct ContextPack;
}

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class MarkdownDocument;
class SegmentedControl;
class StyledButton;

struct ContextPreviewFace {
    enum class Body { spinner, markdown, document };

    std::string title;
    // "<size> · assembled <age>", only with a pack.
    std::optional<std::string> sizeAndAge;
    Body body = Body::spinner;
    bool copyEnabled = false;

    friend bool operator==(const ContextPreviewFace&, const ContextPreviewFace&) = default;
};
ContextPreviewFace contextPreviewFace(const ContextPack* pack, std::string_view identifier, bool showsMarkdown,
                                      platform::Instant now, std::string_view locale);

class ContextPreviewSheet final : public QDialog {
public:
    static constexpr int sheetWidth = 720;
    static constexpr int sheetHeight = 640;

    ContextPreviewSheet(AppModel& model, std::int64_t taskId, std::string identifier, QWidget* parent = nullptr);

    bool showsMarkdown() const noexcept { return showsMarkdown_; }
    void setShowsMarkdown(bool showsMarkdown);
    ContextPreviewFace face() const;
    // The pack the store holds for the Task now; null while there is none.
    const ContextPack* pack() const;

    // Copies the pack the store holds at this moment; nothing without one.
    void copy();

    QLabel* titleLabel() const noexcept { return title_; }
    QLabel* sizeLine() const noexcept { return sizeLine_; }
    SegmentedControl* picker() const noexcept { return picker_; }
    // The body's three faces; the one of face().body alone is shown.
    QWidget* spinner() const noexcept { return spinner_; }
    QLabel* rawMarkdown() const noexcept { return raw_; }
    MarkdownDocument* document() const noexcept { return document_; }
    StyledButton* doneButton() const noexcept { return done_; }
    StyledButton* copyButton() const noexcept { return copy_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh(const Animation& animation = Animation::standard());

    AppModel& model_;
    std::int64_t taskId_;
    std::string identifier_;
    bool showsMarkdown_ = false;
    QLabel* title_ = nullptr;
    QLabel* sizeLine_ = nullptr;
    SegmentedControl* picker_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    LayoutMotion* sheetMotion_ = nullptr;
    LayoutMotion* bodyMotion_ = nullptr;
    QWidget* spinner_ = nullptr;
    QLabel* raw_ = nullptr;
    MarkdownDocument* document_ = nullptr;
    StyledButton* done_ = nullptr;
    StyledButton* copy_ = nullptr;
};

} // namespace kestrove::app
