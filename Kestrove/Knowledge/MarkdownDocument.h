#pragma once

// A Markdown text laid out as a document with the app's type scale and palette: one view per
// block (headings, bullets, quotes, rules and paragraphs) in a leading stack, the inline
// formatting inside each block drawn, all text selectable. Links open through the safe opener.

#include "Kestrove/Knowledge/MarkdownBlocks.h"

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace kestrove::app {

// How one block is drawn.
struct MarkdownBlockLook {
    enum class Face { brandBold, brandMedium, system };

    Face face = Face::system;
    double size = 13;
    bool semibold = false;
    // Extra points between lines.
    double lineSpacing = 0;
    // Points above the block beyond the document's spacing.
    double spaceAbove = 0;
    double leadingInset = 0;
    // A rule draws no text.
    bool drawsText = true;

    friend bool operator==(const MarkdownBlockLook&, const MarkdownBlockLook&) = default;
};
MarkdownBlockLook markdownBlockLook(const MarkdownBlockKind& kind);

// `text`, a read-only text shown for copying, heard with a cited passage's mark said as its word
// ("S-3 v2 paragraph 3"), as the passage's own row says it; the screen keeps the mark, which is
// what a copy takes. Asked again whenever its text changes.
void hearMarksAsWords(QLabel& text);

class MarkdownDocument final : public QWidget {
public:
    using Block = MarkdownBlock;
    static constexpr int spacing = 7;

    explicit MarkdownDocument(std::string markdown, QWidget* parent = nullptr);

    static std::vector<Block> blocks(std::string_view markdown) { return markdownBlocks(markdown); }
    static void flushParagraph(std::vector<std::string>& pending, std::vector<Block>& blocks)
    {
        flushMarkdownParagraph(pending, blocks);
    }

    const std::string& markdown() const noexcept { return markdown_; }
    void setMarkdown(std::string markdown);
    const std::vector<Block>& shownBlocks() const noexcept { return blocks_; }
    // The view of the block with this id; null when there is none.
    QWidget* blockView(int id) const;
    // The text label of a block that draws text; null for a rule.
    QLabel* blockText(int id) const;

private:
    void rebuild();

    std::string markdown_;
    std::vector<Block> blocks_;
    std::vector<QWidget*> views_;
    QVBoxLayout* stack_ = nullptr;
};

} // namespace kestrove::app
