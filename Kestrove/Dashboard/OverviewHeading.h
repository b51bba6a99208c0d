#pragma once

// The section heading of the overview panels: the title in spaced capitals, an optional note
// beside it, a trailing element the caller builds, and a hairline under the whole width.

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QHBoxLayout;

namespace kestrove::app {

class LayoutMotion;
struct Animation;

class OverviewHeading final : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 28;
    static constexpr int spacing = 12;

    // The heading owns `action` (it may be null for no trailing element).
    explicit OverviewHeading(std::string text, std::optional<std::string> note = std::nullopt,
                             QWidget* action = nullptr, QWidget* parent = nullptr);
    ~OverviewHeading() override;

    void setText(std::string text);
    // With `words`, a note that stays takes its new words cross-fading on that animation as the
    // title group takes its new width; without, at once (a clock's minute).
    void setNote(std::optional<std::string> note, const Animation* words = nullptr);
    // Replaces (and deletes) the previous trailing element; null removes it.
    void setAction(QWidget* action);

    const std::string& text() const noexcept { return text_; }
    const std::optional<std::string>& note() const noexcept { return note_; }
    QWidget* action() const noexcept { return action_; }

    // What a screen reader hears: the text and the note joined by ", ".
    static std::string spokenLabel(const std::string& text, const std::optional<std::string>& note);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply(const Animation* words = nullptr);

    std::string text_;
    std::optional<std::string> note_;
    QWidget* action_ = nullptr;
    QWidget* titleGroup_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    LayoutMotion* noteMotion_ = nullptr;
};

} // namespace kestrove::app
