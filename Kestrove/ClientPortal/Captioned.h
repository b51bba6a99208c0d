#pragma once

// A titled block of the client-portal settings: a heading row (title, and an optional note at its
// trailing end) above content the caller supplies, 8 points apart.

#include "KestroveKit/Design/RGBA.h"

#include <QWidget>

#include <optional>
#include <string>

class QVBoxLayout;

namespace kestrove::app {

struct Animation;
class ThemedLabel;

// Dimming greys the title only; the note and the content stay as they are.
ThemedColor captionedTitleColour(bool dimmed);

class Captioned final : public QWidget {
public:
    Captioned(const std::string& title, std::optional<std::string> note, bool dimmed, QWidget* parent = nullptr);

    // Each added widget becomes an item of the block's column, under the heading.
    void addContent(QWidget* content);
    // The new words cross-fade with the old on `animation`, where given.
    void setTitle(const std::string& title, const Animation* animation = nullptr);
    void setNote(const std::optional<std::string>& note);
    void setDimmed(bool dimmed);

    ThemedLabel* titleLabel() const noexcept { return title_; }
    ThemedLabel* noteLabel() const noexcept { return note_; }

private:
    QVBoxLayout* column_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* note_ = nullptr;
};

} // namespace kestrove::app
