#pragma once

// The section in which a person chooses the folder of a Project's repository: a card that says
// what was chosen and offers the folder panel, then what linking does, any problem with the
// folder and how to add the marker file by hand. It writes no file and sends nothing: the owner
// keeps the pick (told through `pickChanged`) and acts on each accepted folder (`onPick`).

#include "Kestrove/Recording/RepositoryLinkSectionModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class LayoutMotion;
class RecordingCard;

class RepositoryLinkSection final : public QWidget {
public:
    struct Inputs {
        std::string projectName;
        std::string key;
        bool fileWritten = false;
        std::string fileWillBeAdded;
        std::optional<std::string> note;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    RepositoryLinkSection(Inputs inputs, RepositoryPick pick, std::function<void(const RepositoryFolder&)> onPick,
                          std::shared_ptr<Executor> executor, QWidget* parent = nullptr);

    const RepositoryPick& pick() const noexcept { return pick_; }
    bool showsManual() const noexcept { return showsManual_; }
    void setInputs(Inputs inputs);
    // The owner's pick; a change to not-a-repository opens the instructions.
    void setPick(RepositoryPick pick);

    void choose();
    // What choose() does with the panel's answer.
    void take(const FolderPickResult& picked);
    void accept(const RepositoryFolder& folder);
    void toggleManual();

    // Runs after every change of the pick, the owner's own included.
    void setOnPickChange(std::function<void()> onPickChange) { onPickChange_ = std::move(onPickChange); }

    struct Flows;

private:
    void refresh();
    // Opens or closes the instructions on the settle animation.
    void setManualShown(bool shown);
    // The instructions, hidden, for the key as it is now.
    QWidget* makeManual();

    Inputs inputs_;
    RepositoryPick pick_;
    std::function<void(const RepositoryFolder&)> onPick_;
    std::function<void()> onPickChange_;
    std::shared_ptr<Executor> executor_;
    bool showsManual_ = false;
    QVBoxLayout* column_ = nullptr;
    // The instructions block: the disclosure, then the instructions while open.
    QPointer<QVBoxLayout> instructions_;
    LayoutMotion* motion_ = nullptr;
    // Kept through a change, so that a press or the keyboard on them survives it.
    QPointer<RecordingCard> header_;
    QPointer<QWidget> chooseButton_;
    QPointer<QWidget> disclosure_;
    QPointer<QWidget> manual_;
    // The card's badge, title and subtitle, each taking every new face in place, and the face last shown.
    std::optional<RepositoryCardFace> shownCard_;
    std::vector<QPointer<QWidget>> cardParts_;
    QPointer<QWidget> explanation_;
    // Each status line's mark and words, kept while the line keeps its mark.
    struct ShownLine {
        LinkStatusLine line;
        QPointer<QWidget> mark;
        QPointer<QWidget> words;
    };
    std::vector<ShownLine> lines_;
    // The key the instructions' file was written for.
    std::string manualKey_;
};

} // namespace kestrove::app
