#pragma once

// The strip above a board's columns while the board marks changes made since the user last looked:
// the count on split-flap tiles, since when (the user's own changes left out), the way to the Daily
// Brief and "Mark all seen".

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "Kestrove/Controls/StyledButton.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QHBoxLayout;

namespace kestrove::app {

class CascadingTiles;

struct BoardChangesStripLook {
    // The count in digits, for the tiles.
    std::string tiles;
    // "Three changes since you last looked," and "09:05. Your own are left out."
    std::string countSentence;
    std::string sinceSentence;
    std::string accessibleLabel;
    bool showsBrief = false;

    friend bool operator==(const BoardChangesStripLook&, const BoardChangesStripLook&) = default;
};

BoardChangesStripLook boardChangesStripLook(std::int64_t count, platform::Instant since, bool showsBrief,
                                            platform::Instant now, const platform::Calendar& calendar);

// The "Mark all seen" button's colours: the pressed wash, else the hover wash, else clear; always
// text1 on a strong 1-point edge.
struct OutlineButtonStyle {
    static ButtonColors colors(bool pressed, bool hovered);
};

class BoardChangesStrip final : public QWidget {
    Q_OBJECT

public:
    struct Input {
        std::int64_t count = 0;
        platform::Instant since;
        // False for a guest of the Project.
        bool showsBrief = true;
    };
    struct Actions {
        std::function<void()> seeBrief;
        std::function<void()> markAllSeen;
    };

    static constexpr int stripHeight = 44;

    // "Now" is read from `clock` each time the strip is drawn, days in `calendar`'s zone.
    BoardChangesStrip(const Input& input, Actions actions, std::shared_ptr<const platform::WallClock> clock,
                      std::function<platform::Calendar()> calendar, QWidget* parent = nullptr);
    ~BoardChangesStrip() override;

    void apply(const Input& input);

    // The look as of now.
    BoardChangesStripLook look() const;
    CascadingTiles& tiles() const noexcept { return *tiles_; }
    QAbstractButton* briefButton() const noexcept { return brief_; }
    QAbstractButton& markAllSeenButton() const noexcept { return *markAllSeen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Sentence;
    class OutlineButton;

    void replaceTiles();

    Input input_;
    Actions actions_;
    std::shared_ptr<const platform::WallClock> clock_;
    std::function<platform::Calendar()> calendar_;
    QHBoxLayout* row_ = nullptr;
    // The count, on its tiles and in words: what a new count changes, as one.
    QWidget* counted_ = nullptr;
    QHBoxLayout* countRow_ = nullptr;
    CascadingTiles* tiles_ = nullptr;
    Sentence* sentence_ = nullptr;
    QAbstractButton* brief_ = nullptr;
    QAbstractButton* markAllSeen_ = nullptr;
};

} // namespace kestrove::app
