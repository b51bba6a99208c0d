#pragma once

// The setup journey's first stop: what the new user mostly does, one card per role. A card only
// chooses; "Continue" records the chosen role in the journey's progress and moves on.

#include "KestroveKit/Records/SetupProgress.h"

#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class SetupChoiceCard;
class SetupPage;
class SymbolView;

struct AboutYouCard {
    SetupRole role;
    std::string title;
    std::string detail;
    std::string_view symbol;
    bool selected = false;

    friend bool operator==(const AboutYouCard&, const AboutYouCard&) = default;
};

// The cards in role order, the chosen one selected.
std::vector<AboutYouCard> aboutYouCards(SetupRole choice);
// The choice shown when the stop appears: the recorded role, else the preset.
SetupRole restoredAboutYouChoice(const std::optional<SetupProgress>& progress, SetupRole preset);
// The progress "Continue" stores: the role and its answer recorded; none without progress.
std::optional<SetupProgress> continuedAboutYou(const std::optional<SetupProgress>& progress, SetupRole choice);

// The selection mark at the end of a card: a yellow disc with a dark dot, or a faint ring; part
// way between them while a choice changes.
class RadioMark final : public QWidget {
public:
    explicit RadioMark(bool selected, QWidget* parent = nullptr);
    // 1 the disc, 0 the ring; the dot grows into the disc unless `grows` is false, when it only
    // fades with it (under Reduce Motion).
    double selection() const noexcept { return selection_; }
    void setSelection(double amount, bool grows = true);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double selection_;
    bool grows_ = true;
};

class AboutYouStop final : public QWidget {
public:
    AboutYouStop(AppModel& model, SetupRole choice = SetupRole::software, QWidget* parent = nullptr);

    SetupRole choice() const noexcept { return choice_; }
    // Eases the cards' chosen look from the old choice to `role`.
    void chooseCard(SetupRole role);
    void continueSetup();
    const std::vector<SetupChoiceCard*>& cards() const noexcept { return cards_; }
    const std::vector<RadioMark*>& marks() const noexcept { return marks_; }
    const std::vector<SymbolView*>& symbols() const noexcept { return symbols_; }

private:
    void buildCards();

    AppModel& model_;
    SetupRole choice_;
    SetupPage* page_ = nullptr;
    QWidget* cardBox_ = nullptr;
    QVBoxLayout* cardColumn_ = nullptr;
    std::vector<SetupChoiceCard*> cards_;
    std::vector<RadioMark*> marks_;
    std::vector<SymbolView*> symbols_;
    // Owns the running change of the chosen look; a newer choice ends it where it stands.
    QObject* selectionMotion_ = nullptr;
};

} // namespace kestrove::app
