#pragma once

// What the repository link section shows for a pick, as plain functions.

#include "Kestrove/Recording/RecordingLook.h"
#include "Kestrove/Recording/RepositoryFolderPick.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

enum class LinkButtonLook { secondary, ghost };

struct RepositoryCardFace {
    std::string badgeSymbol;
    ThemedColor badgeColour;
    ThemedColor badgeFill;
    // The title's parts: a monospaced name and the words after it (either may be empty).
    std::string titleCode;
    std::string titleWords;
    std::string subtitle;
    ThemedColor subtitleColour;
    bool subtitleCode = false;
    std::string button;
    LinkButtonLook buttonLook = LinkButtonLook::secondary;
    CardLook card;
    friend bool operator==(const RepositoryCardFace&, const RepositoryCardFace&) = default;
};

RepositoryCardFace repositoryCardFace(const RepositoryPick& pick, std::string_view projectName,
                                      std::string_view homePath);

// A status line below the card.
struct LinkStatusLine {
    bool good = false;
    // Words around the monospaced ".kestrove.json", when the line names it.
    std::string before;
    std::optional<std::string> fileName;
    std::string after;
    friend bool operator==(const LinkStatusLine&, const LinkStatusLine&) = default;
};

struct RepositoryDetailsFace {
    // The none pick's explanation.
    bool explains = false;
    std::vector<LinkStatusLine> lines;
    bool instructions = false;
    // Indented 20 points (all but the not-a-repository pick).
    bool indented = true;
    friend bool operator==(const RepositoryDetailsFace&, const RepositoryDetailsFace&) = default;
};

RepositoryDetailsFace repositoryDetailsFace(const RepositoryPick& pick, bool fileWritten,
                                            std::string_view fileWillBeAdded, const std::optional<std::string>& note);

// The marker file's line for the key, "KEY" standing in for an empty one.
std::string projectFileText(std::string_view key);

} // namespace kestrove::app
