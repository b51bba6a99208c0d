#pragma once

// One passage of a source in the reader: its short label, the heading or locator it starts at,
// and its text. The passage the reader marks is drawn on the accent wash with a bar at its edge.
// Its context menu copies the passage's reference, or its text with the reference.

#include "Kestrove/Controls/FocusMark.h"
#include "KestroveKit/Records/KnowledgePassage.h"

#include <QWidget>

#include <array>
#include <optional>
#include <string>

class QMenu;
class QVBoxLayout;

namespace kestrove::app {

struct Animation;

class LayoutMotion;
class ReadingText;
class ThemedLabel;

// The last "·"-separated piece of the reference, blanks kept; "p<position>" when there is none.
std::string passageShortLabel(const KnowledgePassage& passage);

// The line above the text: the locator when the passage has one (even an empty one), else the
// heading; none when that is absent or empty. The speaker's symbol shows whenever there is a
// speaker, though the name itself is not shown.
struct PassageHeader {
    std::string text;
    bool speaker = false;

    friend bool operator==(const PassageHeader&, const PassageHeader&) = default;
};
std::optional<PassageHeader> passageHeader(const KnowledgePassage& passage);

std::string passageAccessibleName(const KnowledgePassage& passage);

// The context menu's commands in order: the title and the text each one puts on the clipboard.
struct PassageCopyCommand {
    std::string title;
    std::string text;

    friend bool operator==(const PassageCopyCommand&, const PassageCopyCommand&) = default;
};
std::array<PassageCopyCommand, 2> passageCopyCommands(const KnowledgePassage& passage);

class PassageRow final : public QWidget {
public:
    PassageRow(KnowledgePassage passage, bool marked, QWidget* parent = nullptr);

    const KnowledgePassage& passage() const noexcept { return passage_; }
    // Shows a newer record of the passage in place: what it says that changed cross-fades on
    // `crossFade` when one is given, at once otherwise.
    void setPassage(KnowledgePassage passage, const Animation* crossFade = nullptr);
    bool marked() const noexcept { return marked_; }
    // The mark comes or goes on `animation` when one is given, at once otherwise.
    void setMarked(bool marked, const Animation* animation = nullptr);
    // How much of the mark is drawn now, from 0 to 1.
    double markShown() const noexcept { return markShown_; }

    // The context menu, made on request (the caller owns it).
    QMenu* makeContextMenu(QWidget* parent);
    // Runs the command at `index` of passageCopyCommands.
    void copy(std::size_t index) const;

    ThemedLabel* shortLabel() const noexcept { return label_; }
    // Hidden without a header.
    QWidget* headerLine() const noexcept { return header_; }
    QWidget* contentText() const noexcept;

    static constexpr int padding = 10;
    static constexpr int labelWidth = 30;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* makeHeader();
    void showChange(const KnowledgePassage& was, const Animation* crossFade);

    KnowledgePassage passage_;
    bool marked_ = false;
    double markShown_ = 0;
    FocusShown focusShown_;
    ThemedLabel* label_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    ReadingText* content_ = nullptr;
};

} // namespace kestrove::app
