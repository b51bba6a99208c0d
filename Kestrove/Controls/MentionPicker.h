#pragma once

// The floating list of people and agents to mention while a question's "@" is typed: first
// those on the Task, then the rest of the Project team, with a footer of key hints. The composer
// owns the text, the filtering, the selection and the keys; the picker reports hovering and
// choosing back.

#include "KestroveKit/Agents/MentionCandidate.h"

#include <QFrame>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QScrollArea;

namespace kestrove::app {

class KeyedRows;

// The list's height: 32 per row, 22 for the "On this Task" header, 26 for a "Project team"
// header below it or 22 for one that comes first; at most 256.
int mentionListHeight(std::size_t onTaskCount, std::size_t teamCount);

// What a key pressed in the composer's field does to an open picker.
struct MentionKeyEffect {
    bool consumed = false;
    // Return on a row: choose state.selection.
    bool choose = false;

    friend bool operator==(const MentionKeyEffect&, const MentionKeyEffect&) = default;
};
// Arrows move the selection within the rows, Return chooses, Escape closes for the query. Only
// with rows, no modifier held and no text being composed; every other key is the field's.
MentionKeyEffect applyMentionKey(MentionPickerState& state, int key, Qt::KeyboardModifiers modifiers, bool composing,
                                 std::string_view text, int rowCount);

class MentionPicker final : public QFrame {
    Q_OBJECT

public:
    static constexpr int pickerWidth = 348;
    static constexpr int rowHeight = 32;

    MentionPicker(std::vector<MentionCandidate> onTask, std::vector<MentionCandidate> team, int selection,
                  std::function<void(int)> highlight, std::function<void(const MentionCandidate&)> choose,
                  QWidget* parent = nullptr);
    ~MentionPicker() override;

    // The candidates that match the text now: a candidate listed before keeps its row.
    void setCandidates(std::vector<MentionCandidate> onTask, std::vector<MentionCandidate> team, int selection);
    // Marks the row and scrolls just far enough to show it.
    void setSelection(int selection);
    int selection() const noexcept { return selection_; }
    int rowCount() const noexcept { return static_cast<int>(candidates_.size()); }
    QScrollArea* list() const noexcept { return list_; }
    // The row of the joined list at `index`.
    QWidget* row(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void markSelection();
    void placeCandidates(std::vector<MentionCandidate> onTask, std::vector<MentionCandidate> team);

    std::function<void(int)> highlight_;
    std::function<void(const MentionCandidate&)> choose_;
    int selection_ = 0;
    QScrollArea* list_ = nullptr;
    KeyedRows* rows_ = nullptr;
    // The candidates' rows in the joined list's order, the headers left out.
    std::vector<QWidget*> candidates_;
};

// Gives the composer's field the picker's keys while the picker is open; the owner says how
// many rows there are, what the text is, chooses, and redraws after a change of the state.
class MentionKeyFilter final : public QObject {
    Q_OBJECT

public:
    struct Owner {
        std::function<int()> rowCount;
        std::function<std::string()> text;
        std::function<void(int selection)> choose;
        std::function<void()> changed;
        // What the row an arrow reaches says: heard as the arrows move, since the focus stays in
        // the field and a screen reader follows the focus alone.
        std::function<QString(int selection)> spoken;
    };

    MentionKeyFilter(QWidget& field, MentionPickerState& state, Owner owner);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& field_;
    MentionPickerState& state_;
    Owner owner_;
    bool composing_ = false;
};

} // namespace kestrove::app
