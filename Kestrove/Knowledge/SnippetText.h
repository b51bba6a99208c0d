#pragma once

// A search-result snippet as the server sends it, plain text with the matched words between square
// brackets, drawn with those words bold in the ink colour and the rest in the secondary ink. It
// wraps onto as many lines as it needs.

#include "KestroveKit/Design/RGBA.h"

#include <QLabel>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

struct SnippetRun {
    std::string text;
    bool emphasised = false;

    friend bool operator==(const SnippetRun&, const SnippetRun&) = default;
};

// The runs of a snippet, read by user-perceived characters: "[" outside brackets and "]" inside
// them are dropped and end a run; a bracket that was never closed leaves the rest plain. Empty runs
// are left out.
std::vector<SnippetRun> snippetRuns(std::string_view snippet);

// The runs as rich text in the given colours, every character of the snippet escaped.
QString snippetRichText(const std::vector<SnippetRun>& runs, const QColor& plain, const QColor& emphasised);

class SnippetText final : public QLabel {
public:
    explicit SnippetText(std::string snippet, QWidget* parent = nullptr);

    const std::vector<SnippetRun>& runs() const noexcept { return runs_; }

    static constexpr double fontSize = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Writes the rich text in the colours of the appearance shown, when that changed.
    void applyColours();

    std::vector<SnippetRun> runs_;
    std::optional<Appearance> written_;
};

} // namespace kestrove::app
