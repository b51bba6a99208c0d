/*
 * Turns a Markdown text into a column of widgets, one per block. rebuild() cuts the text, takes
 * font, insets and spacing from markdownBlockLook() and gives each block a view; blocks with text
 * hold a BlockText, which shows the inline HTML in the current link colour and hands activated
 * links to openLink(). blocks_ and views_ run in step, so a block's id is also the index of its
 * view, and rebuild() renews both together. setMarkdown() starts it again only for a changed text.
 */
#include "Kestrove/Knowledge/MarkdownDocument.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

using Case = MarkdownBlockKind::Case;

constexpr double ruleClearance = 6;

// A brand face is asked for by its own weight, so look.semibold counts for the system face alone.
QFont blockFont(const MarkdownBlockLook& look)
{
    switch (look.face) {
    case MarkdownBlockLook::Face::brandBold: return brandFont(BrandFace::bold, look.size);
    case MarkdownBlockLook::Face::brandMedium: return brandFont(BrandFace::medium, look.size);
    case MarkdownBlockLook::Face::system: break;
    }
    return systemFont(look.size, look.semibold ? QFont::DemiBold : QFont::Normal);
}

// One block's inline text as rich text: selectable, its links in the appearance's link colour,
// opened only through the safe opener.
class BlockText final : public ThemedLabel {
public:
    // The order of the steps matters: the font is set before it is measured for lineHeight_,
    // showHTML() writes that height into the text, and hearMarksAsWords() reads the text
    // showHTML() has set. Until then the label is empty.
    BlockText(const std::string& text, const MarkdownBlockLook& look, ThemedColor colour, QWidget* parent)
        : ThemedLabel({}, colour, parent), html_(markdownInlineHTML(text, appFamily(true).toStdString()))
    {
        setObjectName(QStringLiteral("markdownBlockText"));
        setFont(blockFont(look));
        setTextFormat(Qt::RichText);
        setWordWrap(true);
        // With this on, QLabel would open links itself and not emit linkActivated, which the
        // connection below relies on.
        setOpenExternalLinks(false);
        // A text holding a link takes Tab, which goes from link to link, and Return follows the one
        // it is on: a link is no command for the pointer alone.
        links_ = html_.find("<a ") != std::string::npos;
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                (links_ ? Qt::LinksAccessibleByKeyboard : Qt::NoTextInteraction));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        const double line = QFontMetricsF(font()).lineSpacing();
        // Rich text takes the line height as a percentage, so the extra points are converted: a
        // line of 16 with 3 more gives 19 / 16 * 100 = 118.75, rounded to 119. A font that reports
        // no line height gets 100 and no division by zero.
        lineHeight_ = line > 0 ? static_cast<int>(std::lround((line + look.lineSpacing) / line * 100)) : 100;
        connect(this, &QLabel::linkActivated, this, [](const QString& link) { openLink(link.toStdString()); });
        showHTML();
        hearMarksAsWords(*this);
    }

protected:
    // Tab comes onto its first link (Shift+Tab onto its last) at once, not onto the text first.
    void focusInEvent(QFocusEvent* event) override
    {
        ThemedLabel::focusInEvent(event);
        // Focus that comes by a click or with the window's activation moves to no link.
        if (links_ && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
            focusNextPrevChild(event->reason() == Qt::TabFocusReason);
    }

    // Setting the text while painting asks for another paint. showHTML() stores the new colour, so
    // that next paint finds no difference and the repainting ends.
    void paintEvent(QPaintEvent* event) override
    {
        // The appearance may change with a forced ancestor, which sends no event.
        if (resolve(P::info, *this) != linkColour_) showHTML();
        ThemedLabel::paintEvent(event);
    }

private:
    // html_ itself stays uncoloured, so a changed appearance puts its colour into plain anchors
    // and not on top of an earlier style.
    void showHTML()
    {
        linkColour_ = resolve(P::info, *this);
        QString html = QString::fromUtf8(html_.data(), static_cast<qsizetype>(html_.size()));
        html.replace(QStringLiteral("<a href="),
                     QStringLiteral("<a style=\"color:%1\" href=").arg(linkColour_.name(QColor::HexRgb)));
        // The HTML goes in last, so a "%1" within the block's own text is not filled in by a later
        // arg().
        setText(QStringLiteral("<div style=\"white-space:pre-wrap; line-height:%1%\">%2</div>").arg(lineHeight_).arg(html));
    }

    std::string html_;
    bool links_ = false;
    int lineHeight_ = 100;
    QColor linkColour_;
};

// The bar covers x from 0 to 2; rebuild() insets the text by the look's 12, which keeps it clear
// of the bar.
class QuoteBlock final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, 2, height()), resolve(P::accent, *this));
    }
};

class RuleBlock final : public QWidget {
public:
    explicit RuleBlock(QWidget* parent) : QWidget(parent)
    {
        // 2 * 6 + 1 = 13 high: the line, painted at y 6, has 6 free on either side.
        setFixedHeight(static_cast<int>(2 * ruleClearance + 1));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, ruleClearance, width(), 1), resolve(P::line, *this));
    }
};

} // namespace

void hearMarksAsWords(QLabel& text)
{
    const QString shown =
        text.textFormat() == Qt::PlainText ? text.text() : QTextDocumentFragment::fromHtml(text.text()).toPlainText();
    const QString heard = qt(Copy::SourceReader::spokenReference(shown.toStdString()));
    // When no mark was reworded the name is set empty, which also clears one left by an earlier
    // text; Qt then names the label by its own text.
    text.setAccessibleName(heard == shown ? QString() : heard);
}

MarkdownBlockLook markdownBlockLook(const MarkdownBlockKind& kind)
{
    using Face = MarkdownBlockLook::Face;
    MarkdownBlockLook look;
    switch (kind.which) {
    case Case::heading:
        if (kind.level <= 1) {
            look.face = Face::brandBold;
            look.size = 20;
        } else if (kind.level == 2) {
            look.face = Face::brandMedium;
            look.size = 15;
        } else {
            // Level 3 and deeper keep the default system face at size 13 and stand out by weight
            // only.
            look.semibold = true;
        }
        look.spaceAbove = kind.level < 3 ? 14 : 6;
        break;
    case Case::bullet:
        look.lineSpacing = 2;
        // Depth 0 sits at the edge, depth 2 at 32.
        look.leadingInset = 16.0 * kind.level;
        break;
    case Case::quote:
        look.size = 12.5;
        look.lineSpacing = 2;
        look.leadingInset = 12;
        break;
    case Case::rule: look.drawsText = false; break;
    case Case::paragraph: look.lineSpacing = 3; break;
    }
    return look;
}

MarkdownDocument::MarkdownDocument(std::string markdown, QWidget* parent) : QWidget(parent), markdown_(std::move(markdown))
{
    setObjectName(QStringLiteral("markdownDocument"));
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(spacing);
    rebuild();
}

void MarkdownDocument::setMarkdown(std::string markdown)
{
    if (markdown == markdown_) return;
    markdown_ = std::move(markdown);
    rebuild();
}

QWidget* MarkdownDocument::blockView(int id) const
{
    // The sign is checked before the cast, which would turn -1 into a huge index.
    if (id < 0 || static_cast<std::size_t>(id) >= views_.size()) return nullptr;
    return views_[static_cast<std::size_t>(id)];
}

// Found by object name, since a bullet's view also holds the label of its glyph, which has no such
// name.
QLabel* MarkdownDocument::blockText(int id) const
{
    QWidget* view = blockView(id);
    return view ? view->findChild<QLabel*>(QStringLiteral("markdownBlockText")) : nullptr;
}

// Blocks are compared place by place, not searched for. From A, B, C to A, X, C only the second
// view is made anew; from A, B, C to A, X, B, C everything after A is.
void MarkdownDocument::rebuild()
{
    // A block the new text keeps at its place keeps its view, so a reloaded text that changes a
    // few blocks leaves the others, their selection and hover as they were.
    std::vector<Block> fresh = blocks(markdown_);
    std::vector<QWidget*> kept(fresh.size(), nullptr);
    for (std::size_t i = 0; i < views_.size(); ++i) {
        if (i < fresh.size() && blocks_[i] == fresh[i])
            kept[i] = views_[i];
        else
            delete views_[i];
    }
    // Deleting a layout item leaves its widget alive, so the kept views survive as children of
    // this document. The stretch of the last run goes too and does not pile up.
    views_.clear();
    while (QLayoutItem* item = stack_->takeAt(0)) delete item;
    blocks_ = std::move(fresh);
    for (const Block& block : blocks_) {
        // Each pass adds exactly one view, so views_.size() is the index of the block in hand. A
        // path that added none would shift all later views against their blocks.
        if (QWidget* view = kept[views_.size()]) {
            stack_->addWidget(view);
            views_.push_back(view);
            continue;
        }
        const MarkdownBlockLook look = markdownBlockLook(block.kind);
        QWidget* view = nullptr;
        switch (block.kind.which) {
        case Case::rule: view = new RuleBlock(this); break;
        case Case::quote: {
            view = new QuoteBlock(this);
            auto* row = new QHBoxLayout(view);
            row->setContentsMargins(static_cast<int>(look.leadingInset), 0, 0, 0);
            row->addWidget(new BlockText(block.text, look, P::text2, view));
            break;
        }
        case Case::bullet: {
            view = new QWidget(this);
            auto* row = new QHBoxLayout(view);
            row->setContentsMargins(static_cast<int>(look.leadingInset), 0, 0, 0);
            row->setSpacing(8);
            auto* glyph = new ThemedLabel(QStringLiteral("\u2022"), P::text3, view);
            glyph->setFont(blockFont(look));
            // Top alignment keeps the glyph by the first line when the text wraps.
            row->addWidget(glyph, 0, Qt::AlignTop);
            row->addWidget(new BlockText(block.text, look, P::text1, view), 1);
            break;
        }
        case Case::heading:
        case Case::paragraph: {
            view = new QWidget(this);
            auto* row = new QHBoxLayout(view);
            row->setContentsMargins(0, static_cast<int>(look.spaceAbove), 0, 0);
            auto* text = new BlockText(block.text, look, P::text1, view);
            if (block.kind.which == Case::heading) AccessibleActions::on(*text).heading();
            row->addWidget(text);
            break;
        }
        }
        view->setObjectName(QStringLiteral("markdownBlock-%1").arg(block.id));
        stack_->addWidget(view);
        views_.push_back(view);
    }
    // Takes the spare height, so a short document stays at the top with its blocks unstretched.
    stack_->addStretch(1);
}

} // namespace kestrove::app
