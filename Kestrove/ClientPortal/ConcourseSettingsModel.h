#pragma once

// What the client-portal settings page shows, worked out from the store's state alone: who may
// see it, its head, its sections and the turn-on footer.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove::app {

enum class ConcoursePaneState { notForThisUser, loading, unavailable, pageOff, pageOn };

ConcoursePaneState concoursePaneState(const std::optional<CompanyRef>& company,
                                      const std::optional<CompanyConcourse>& concourse, bool unavailable);
// The one line shown instead of the page; none for the page states.
std::optional<std::string> concourseNotice(ConcoursePaneState state);
// Members and guests never cause a load.
bool concourseCanLoad(AppPhase phase, const std::optional<CompanyRef>& company);

struct ConcourseHeaderFace {
    std::string label;
    std::string title;
    std::string statement;
    std::string pill;
    // The green dot before the pill: only while the portal is on.
    bool dot = false;
    // The intro sentence: only while the portal is off.
    bool intro = false;

    friend bool operator==(const ConcourseHeaderFace&, const ConcourseHeaderFace&) = default;
};
ConcourseHeaderFace concourseHeaderFace(const std::string& companyName, const CompanyConcourse& concourse);

// The brand block's title and note.
struct CaptionFace {
    std::string title;
    std::optional<std::string> note;

    friend bool operator==(const CaptionFace&, const CaptionFace&) = default;
};
CaptionFace brandCaption(bool on);

// ---- Turning on --------------------------------------------------------------------------------

struct TurnOnFace {
    bool canTurnOn = false;
    // What the brand still lacks; none when it has both.
    std::optional<std::string> note;
    // The typed colour that goes with the turn-on request.
    std::optional<std::string> colourToSend;

    friend bool operator==(const TurnOnFace&, const TurnOnFace&) = default;
};
// A saved colour that white text does not read on yields to a usable typed one.
TurnOnFace turnOnFace(const ConcourseBrand& brand, const std::string& typedColour);
ConcourseBrandChange turnOnChange(const TurnOnFace& face);

// ---- Brand card --------------------------------------------------------------------------------

struct RowPadding {
    double top = 0;
    double bottom = 0;

    friend bool operator==(const RowPadding&, const RowPadding&) = default;
};

// The name the preview shows: the typed one trimmed, the company's when that is empty.
std::string previewBrandName(const std::string& typedName, const std::string& companyName);
// The typed colour when it is one, else the stored one.
std::optional<std::string> previewColour(const std::string& typedColour, const std::optional<std::string>& saved);
// The first Project that names its client company, else the sample place.
std::string previewPlace(const std::vector<ConcourseProject>& projects);
// The Project whose portal page "See in Concourse" opens: only while the portal is on, the
// first open one with client people.
std::optional<std::int64_t> previewProject(const CompanyConcourse& concourse);

RowPadding nameRowPadding(bool on);
// What a commit of a name row sends: the trimmed text, or none when it is what is stored.
std::optional<std::string> nameRowCommit(const std::string& text, const std::string& saved);

// ---- Logo --------------------------------------------------------------------------------------

// The size check of a logo file: the refusal's message for a file over 1 MiB, none when it passes
// or its size is unknown.
std::optional<std::string> logoSizeRefusal(std::optional<std::uint64_t> size);
RowPadding logoRowPadding(bool hasLogo, bool refused);
// The tile's letter: the name's first character upper-cased; empty for an empty name.
std::string logoLetter(const std::string& name);

} // namespace kestrove::app
