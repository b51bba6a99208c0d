#pragma once

// The mark at the foot of a card whose Task changed since the user last looked: the change's word
// on split-flap tiles, then by whom or from where and when. The word flips in once per board.

#include "KestroveKit/Records/BoardChanges.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

namespace kestrove::app {

class CascadingTiles;
class FirstFit;

// The board's memory of the marks whose word has already played; recording one redraws nothing.
struct LandedMarks {
    std::unordered_set<std::string> ids;

    // The mark of this change still has to play its arrival.
    bool cascades(const BoardChange& change) const { return !ids.contains(change.id()); }
    void land(const BoardChange& change) { ids.insert(change.id()); }
};

struct ChangeMarkContent {
    std::string word;
    // The tile row: 13 points a letter, 1 between letters; 0 without letters.
    double tileWidth = 0;
    std::string sentence;
    // Empty when the change names nobody and no stage.
    std::string byLine;
    std::string time;

    friend bool operator==(const ChangeMarkContent&, const ChangeMarkContent&) = default;
};
double changeMarkTileWidth(std::size_t letters);
ChangeMarkContent changeMarkContent(const BoardChange& change, platform::Instant now,
                                    const platform::Calendar& calendar);

class ChangeMark final : public QWidget {
public:
    static constexpr double tileHeight = 18;
    // Above the content: 4 points, the hairline, 10 points.
    static constexpr double hairlineY = 4;
    static constexpr double contentTop = 15;

    ChangeMark(const BoardChange& change, bool cascades, std::function<void()> landed, platform::Instant now,
               const platform::Calendar& calendar, QWidget* parent = nullptr);

    const ChangeMarkContent& content() const noexcept { return content_; }
    CascadingTiles& tiles() const noexcept { return *tiles_; }
    // 0: word and detail on one line; 1: the detail under the word.
    int arrangement() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ChangeMarkContent content_;
    FirstFit* fit_ = nullptr;
    CascadingTiles* tiles_ = nullptr;
};

} // namespace kestrove::app
