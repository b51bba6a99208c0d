#pragma once

// The small capital heading of a section of a Project's record: its name, how many items it
// holds and a short note at the right, over a hairline across the full width.

#include <QWidget>

#include <optional>
#include <string>

class QLabel;

namespace kestrove::app {

struct Animation;

class KnowledgeHeading final : public QWidget {
public:
    KnowledgeHeading(std::string text, int count, std::optional<std::string> note, QWidget* parent = nullptr);

    int count() const noexcept { return countValue_; }
    // The count takes its new number in place, cross-fading on `animation` once the heading has been
    // drawn; the rest of the heading stands.
    void setCount(int count, const Animation& animation);

    // The heading row, read as one heading.
    QWidget* headingRow() const noexcept { return row_; }
    QLabel* countLabel() const noexcept { return count_; }
    // Null without a note.
    QLabel* noteLabel() const noexcept { return note_; }

    static constexpr int spacing = 12;
    static constexpr int rowHeight = 28;
    static constexpr int rowSpacing = 10;
    static constexpr int noteGap = 12;
    static constexpr int spaceBelow = 4;
    static constexpr double letterSpacing = 2.42;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tellName();

    std::string text_;
    std::optional<std::string> noteText_;
    int countValue_ = 0;
    bool drawn_ = false;
    QWidget* row_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace kestrove::app
