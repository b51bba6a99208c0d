#pragma once

// The brief's "moved" section: person by person, their own moves and then each agent's, with
// three or more moves of one Project into one stage folded into a single row until opened.

#include "KestroveKit/Records/DailyBrief.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
enum class Tone;
struct Animation;

// ---- Decisions

// "person-7" for a mover's own moves, "agent-7-Codex" for one of their agents'.
std::string personMovesGroup(const BriefMover& mover);
std::string agentMovesGroup(const BriefMover& mover, const BriefAgentMoves& agent);
// The group, the stage category's raw value and the Project's id: "person-7-review-3".
std::string movesGroupKey(std::string_view group, const BriefMove& move);

// One row of a list of moves: a move standing for `more` others of its group until `unfoldKey` is
// opened.
struct FoldedMoveRow {
    BriefMove move;
    std::int64_t more = 0;
    std::optional<std::string> unfoldKey;

    friend bool operator==(const FoldedMoveRow&, const FoldedMoveRow&) = default;
};
// Groups keep the order their keys first occur in, moves their order inside a group; a group of
// more than two moves whose key is not opened shows its first move alone.
std::vector<FoldedMoveRow> foldedMoveRows(const std::vector<BriefMove>& moves, std::string_view group,
                                          const std::set<std::string>& opened);

struct PersonHeaderContent {
    std::string name;
    std::optional<std::string> note;

    friend bool operator==(const PersonHeaderContent&, const PersonHeaderContent&) = default;
};
PersonHeaderContent personHeaderContent(const BriefMover& mover);

struct MoveRowContent {
    std::string symbol;
    Tone tone;
    std::string stage;
    std::string identifier;
    std::string title;
    // The unfold button's text and help, with a count above 0 and an unfold action.
    std::optional<std::string> more;
    std::optional<std::string> moreHelp;

    friend bool operator==(const MoveRowContent&, const MoveRowContent&) = default;
};
MoveRowContent moveRowContent(const BriefMove& move, std::int64_t more, bool canUnfold);

// ---- Views

// A person's avatar and name ("You" for the signed-in user, with a note on what is shown).
class PersonHeader final : public QWidget {
    Q_OBJECT

public:
    explicit PersonHeader(const BriefMover& mover, QWidget* parent = nullptr);
    const PersonHeaderContent& content() const noexcept { return content_; }

private:
    PersonHeaderContent content_;
};

// An agent's mark (chosen by its short name) and full name, under a hairline.
class AgentHeader final : public QWidget {
    Q_OBJECT

public:
    explicit AgentHeader(const std::string& name, QWidget* parent = nullptr);
    const std::string& name() const noexcept { return name_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
};

// One move: stage, Task identifier, title and Project; a click opens the Task.
class MoveRow final : public QAbstractButton {
    Q_OBJECT

public:
    MoveRow(AppModel& model, BriefMove move, std::int64_t more, std::function<void()> unfold,
            QWidget* parent = nullptr);

    const BriefMove& move() const noexcept { return move_; }
    const MoveRowContent& content() const noexcept { return content_; }
    // None once the row stands for itself alone.
    QAbstractButton* unfoldButton() const noexcept { return unfoldButton_; }
    // The row no longer folds others under it. Within a change on `change` that fades the unfold
    // button where it stood, the title takes the room it leaves once it has faded.
    void dropUnfold(const Animation* change = nullptr);
    // The row folds `more` others under it, or, at 0, none: its unfold button comes, goes or
    // takes the new count in place.
    void setMore(std::int64_t more, std::function<void()> unfold, const Animation* change = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppModel& model_;
    BriefMove move_;
    MoveRowContent content_;
    QAbstractButton* unfoldButton_ = nullptr;
    QHBoxLayout* titled_ = nullptr;
    void releaseTitle();

    QWidget* title_ = nullptr;
    // Holds the title's width while the unfold button fades; gone, the title takes its room.
    QPointer<QObject> titleHold_;
    std::function<void()> unfold_;
};

// A list of moves with repeated ones folded; opened groups stay open while the list lives.
class FoldedMoves final : public QWidget {
    Q_OBJECT

public:
    FoldedMoves(AppModel& model, std::vector<BriefMove> moves, std::string group, QWidget* parent = nullptr);

    const std::set<std::string>& opened() const noexcept { return opened_; }
    // The rows on show, in order.
    std::vector<MoveRow*> rows() const;
    void unfold(const std::string& key);
    // Newer moves of the same list, in place: opened groups stay open, and a row that shows the
    // same move stays, with its hover and focus.
    void setMoves(std::vector<BriefMove> moves, bool animated = true);

private:
    void place(const Animation& animation, bool animated);

    AppModel& model_;
    std::vector<BriefMove> moves_;
    std::string group_;
    std::set<std::string> opened_;
    QVBoxLayout* column_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

// The content of the brief's moved section.
class MovedList final : public QWidget {
    Q_OBJECT

public:
    MovedList(AppModel& model, std::vector<BriefMover> people, QWidget* parent = nullptr);

    const std::vector<BriefMover>& people() const noexcept { return people_; }
    // A newer brief's movers, in place: each person's and agent's list takes its new moves, so
    // what is opened stays open; a person or agent who comes rises in, one who goes fades.
    void setPeople(std::vector<BriefMover> people, bool animated = true);

private:
    void place(bool animated);

    AppModel& model_;
    std::vector<BriefMover> people_;
    std::vector<QString> shownKeys_;
    QVBoxLayout* column_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

} // namespace kestrove::app
