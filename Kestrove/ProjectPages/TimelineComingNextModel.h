#pragma once

// What the on-the-way strip shows, folded and unfolded, and what each of its rows and marks shows:
// pure functions of the strip's inputs.

#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct Animation;

// The folded line.
struct ComingNextLine {
    // The kicker is amber when any item waits on the user.
    bool waitsOnYou = false;
    // The first six items, whatever their stage.
    std::vector<ComingNextItem> marks;
    std::optional<ComingNextItem> lead;
    std::string leadStatus;
    std::optional<std::string> others;
    std::string opener;
    std::string accessibilityLabel;
};

// One section of the unfolded strip, with the turns its blocks rise in.
struct ComingNextSection {
    ComingNextItem::Stage stage = ComingNextItem::Stage::review;
    std::string title;
    std::string note;
    std::vector<ComingNextItem> rows;
    int headerTurn = 0;
    // Row i rises at headerTurn + 1 + i.
    int firstRowTurn = 1;
    // When the section's count exceeds its rows.
    std::optional<std::string> more;
    int moreTurn = 0;
};

struct ComingNextUnfolded {
    std::string summary;
    // Review first, then in progress; a section without rows is left out.
    std::vector<ComingNextSection> sections;
};

ComingNextLine comingNextLine(const std::vector<ComingNextItem>& items, std::int64_t inReview,
                              std::int64_t inProgress);
ComingNextUnfolded comingNextUnfolded(const std::vector<ComingNextItem>& items, std::int64_t inReview,
                                      std::int64_t inProgress);

// The folded line shows this many marks at most.
inline constexpr std::size_t comingNextLineMarks = 6;

// The strip folds and unfolds on this animation.
const Animation& comingNextToggleAnimation(bool unfolding, bool reduceMotion);

// One row of the unfolded strip.
enum class ComingNextTag { none, waitingOnYou, pausedOnQuestion };

struct ComingNextRowContent {
    std::string title;
    // The person and the time in the stage; may be empty.
    std::string meta;
    ComingNextTag tag = ComingNextTag::none;
    std::string tagText;
    // " · " between the meta text and the tag.
    bool tagSeparated = false;
    // The "Review" button above the identifier.
    bool showsReview = false;
    std::string identifier;
    int identifierInset = 4;
    // None when the row does not open.
    std::optional<std::string> tooltip;
    // All the row's texts as one, for assistive technologies.
    std::string accessibleText;
};

ComingNextRowContent comingNextRowContent(const ComingNextItem& item, platform::Instant now, bool openable);
ThemedColor comingNextTagColour(ComingNextTag tag);

// The mark: a filled amber disc for Review, a ring for in progress.
struct ComingNextMarkLook {
    bool filled = false;
    ThemedColor colour;
    double lineWidth = 0;

    friend bool operator==(const ComingNextMarkLook&, const ComingNextMarkLook&) = default;
};

ComingNextMarkLook comingNextMarkLook(const ComingNextItem& item, double size);

} // namespace kestrove::app
