/*
 * Splits a bracketed snippet into plain and emphasised runs, then shows them in a label as rich
 * text. The runs are parsed once, at construction. The colours are written into the HTML itself,
 * so each paint first checks whether the appearance has changed and rebuilds the text if it has.
 */
#include "Kestrove/Knowledge/SnippetText.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

namespace kestrove::app {

// "a [b] c" gives "a " plain, "b" emphasised and " c" plain. A second "[" inside brackets is
// ordinary text, so "[a[b]" gives the one emphasised run "a[b".
std::vector<SnippetRun> snippetRuns(std::string_view snippet)
{
    std::vector<SnippetRun> runs;
    std::string buffer;
    bool inside = false;
    const auto join = [&](bool emphasised) {
        if (!buffer.empty()) runs.push_back({std::move(buffer), emphasised});
        // A moved-from string has no guaranteed content, so it is emptied before the next run is
        // gathered.
        buffer.clear();
    };
    for (const std::string& character : platform::characters(snippet)) {
        if (character == "[" && !inside) {
            join(false);
            inside = true;
        } else if (character == "]" && inside) {
            join(true);
            inside = false;
        } else {
            buffer += character;
        }
    }
    // What remains is plain even with a bracket still open: "x [y" gives "x " and "y", both plain.
    join(false);
    return runs;
}

QString snippetRichText(const std::vector<SnippetRun>& runs, const QColor& plain, const QColor& emphasised)
{
    // Blanks and line breaks stay as sent.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap; color:%1\">").arg(plain.name(QColor::HexArgb));
    for (const SnippetRun& run : runs) {
        const QString text = qt(run.text).toHtmlEscaped();
        // The two-argument arg fills both places in one pass, so a "%1" within the snippet's own
        // text isn't taken for a placeholder.
        if (run.emphasised)
            html += QStringLiteral("<b style=\"color:%1\">%2</b>").arg(emphasised.name(QColor::HexArgb), text);
        else
            html += text;
    }
    return html + QStringLiteral("</span>");
}

SnippetText::SnippetText(std::string snippet, QWidget* parent)
    : QLabel(parent), runs_(snippetRuns(snippet))
{
    setObjectName(QStringLiteral("snippetText"));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setFont(systemFont(fontSize));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Heard as it reads, without the brackets that mark the matched words.
    std::string shown;
    for (const SnippetRun& run : runs_) shown += run.text;
    setAccessibleName(qt(shown));
    applyColours();
}

void SnippetText::applyColours()
{
    const Appearance shown = appearanceOf(*this);
    // written_ starts empty, so the constructor's call gets past this check; later paints in the
    // same appearance skip rebuilding the text.
    if (written_ == shown) return;
    written_ = shown;
    setText(snippetRichText(runs_, resolve(Tokens::Palette::text2, *this), resolve(Tokens::Palette::text1, *this)));
}

void SnippetText::paintEvent(QPaintEvent* event)
{
    applyColours();
    QLabel::paintEvent(event);
}

} // namespace kestrove::app
