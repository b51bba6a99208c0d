#pragma once

// The tiles of an agent's current step word: whenever the step changes, the row riffles from
// the letters it shows to the new word.

#include "Kestrove/Controls/CascadingTiles.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Design/Character.h"
#include "Platform/Time.h"

#include <QPixmap>
#include <QWidget>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrove::app {

class LayoutMotion;

// What the row watches: a new date with the same word riffles again.
struct Step {
    std::optional<std::string> word;
    std::optional<platform::Instant> at;

    friend bool operator==(const Step&, const Step&) = default;
};

class StepTiles final : public QWidget {
    Q_OBJECT

public:
    StepTiles(Step step, bool hidden, QWidget* parent = nullptr);
    ~StepTiles() override;

    // For tests: the start delay and the riffle letters.
    void setRandom(UniformDraw uniform, Cascade::Draw draw);

    void setStep(Step step);
    void setHiddenTiles(bool hidden);

    const std::vector<Character>& shown() const noexcept { return shown_; }
    const std::set<std::size_t>& riffling() const noexcept { return riffling_; }
    const std::vector<FlapTile*>& tiles() const noexcept { return tiles_; }
    bool riffles() const noexcept { return !cascade_.empty(); }

    // The row being replaced, drawn fading out beneath the new one where it has tiles; none at rest.
    const QPixmap& leavingRow() const noexcept { return leaving_; }
    double leavingOpacity() const noexcept { return leavingOpacity_; }

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool still() const;
    void stop();
    void endFade();
    void layOut();
    void setShown(std::vector<Character> shown, bool fades);

    Step step_;
    bool hidden_;
    std::vector<Character> shown_;
    std::set<std::size_t> riffling_;
    std::vector<TimerHandle> cascade_;
    std::vector<FlapTile*> tiles_;
    LayoutMotion* motion_ = nullptr;
    QPixmap leaving_;
    // How much of it is drawn: as far as the tiles that stay.
    int leavingWidth_ = 0;
    double leavingOpacity_ = 0;
    // The tiles that fade in over it.
    std::size_t fadingTiles_ = 0;
    int fadeGeneration_ = 0;
    UniformDraw uniform_ = uniformDraw;
    Cascade::Draw draw_ = Cascade::drawIndex;
};

} // namespace kestrove::app
