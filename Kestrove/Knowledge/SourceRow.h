#pragma once

// One compact row of the knowledge rail for a source that is neither being read nor fresh with
// proposals: its format tile, its title and a facts line (kind, date, how far it is cited, what
// waits). The whole row opens the source; a wash shows behind it while the pointer is over it.

#include "Kestrove/Knowledge/KnowledgeRailModel.h"
#include "Kestrove/Knowledge/SourceButton.h"
#include "KestroveKit/Records/KnowledgeSource.h"

#include <functional>

namespace kestrove::app {

struct Animation;
class HoverHighlight;

class SourceRow final : public SourceButton {
public:
    // `cited`: the agreed and open items citing the source; `waiting`: the proposals citing it.
    SourceRow(KnowledgeSource source, int cited, int waiting, std::function<void()> open, QWidget* parent = nullptr);

    // Takes the source's new facts in place, their words cross-fading on `animation`, where its
    // tile, title and lock stay; false where it reads otherwise and is to be made again.
    bool showFacts(KnowledgeSource source, int cited, int waiting, const Animation& animation);

    const KnowledgeSource& source() const noexcept { return source_; }
    const SourceRowContent& content() const noexcept { return content_; }
    bool hovered() const noexcept;

    static constexpr int sideInset = 12;
    static constexpr int verticalInset = 8;
    static constexpr double highlightRadius = 8;

private:
    SourceRow(KnowledgeSource source, SourceRowContent content, std::function<void()> open, QWidget* parent);

    KnowledgeSource source_;
    SourceRowContent content_;
    HoverHighlight* highlight_ = nullptr;
};

} // namespace kestrove::app
