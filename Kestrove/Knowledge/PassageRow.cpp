#include "Kestrove/Knowledge/PassageRow.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SwapPart.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Knowledge/ReadingText.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Design/Tokens.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace SR = Copy::SourceReader;

namespace {

constexpr std::string_view middleDot = "\u00B7";

} // namespace

std::string passageShortLabel(const KnowledgePassage& passage)
{
    const std::string_view reference = passage.reference;
    std::optional<std::string_view> last;
    std::size_t start = 0;
    while (start <= reference.size()) {
        const std::size_t dot = reference.find(middleDot, start);
        const std::size_t end = dot == std::string_view::npos ? reference.size() : dot;
        if (end > start) last = reference.substr(start, end - start);
        if (dot == std::string_view::npos) break;
        start = dot + middleDot.size();
    }
    if (!last) return "p" + std::to_string(passage.position);
    return std::string(*last);
}

std::optional<PassageHeader> passageHeader(const KnowledgePassage& passage)
{
    const std::optional<std::string>& text = passage.locator ? passage.locator : passage.heading;
    if (!text || text->empty()) return std::nullopt;
    return PassageHeader{*text, passage.speaker.has_value()};
}

std::string passageAccessibleName(const KnowledgePassage& passage)
{
    return SR::passageAccessibleName(passage.reference, passage.locator.value_or(std::string()));
}

std::array<PassageCopyCommand, 2> passageCopyCommands(const KnowledgePassage& passage)
{
    return {{
        {SR::copyReference(passage.reference), passage.reference},
        {std::string(SR::copyPassageWithReference), passage.content + "\n\u2014 " + passage.reference},
    }};
}

PassageRow::PassageRow(KnowledgePassage passage, bool marked, QWidget* parent)
    : QWidget(parent), passage_(std::move(passage)), marked_(marked), markShown_(marked ? 1 : 0)
{
    setObjectName(QStringLiteral("passageRow"));
    setAccessibleName(qt(passageAccessibleName(passage_)));
    // Heard by its reference and then its text, which the reference alone leaves unsaid. The
    // menu's two copy commands are the row's actions too, and Tab reaches the row so the menu
    // key opens that menu: not only a right click. The cited passage, drawn marked, is heard as
    // the selected one.
    AccessibleActions::attach(*this, [this] {
        std::vector<AccessibleAction> actions;
        const auto commands = passageCopyCommands(passage_);
        for (std::size_t i = 0; i < commands.size(); ++i)
            // Offered by name, the mark is said as its word, as the row's own name says it.
            actions.push_back({qt(SR::spokenReference(commands[i].title)), [this, i] { copy(i); }});
        return actions;
    })
        .oneElement(QAccessible::StaticText)
        .valued([this] { return qt(passage_.content); })
        .selectable([this] { return marked_; });
    setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(12);

    label_ = new ThemedLabel(qt(passageShortLabel(passage_)), marked_ ? P::accentInk : P::text3, this);
    label_->setObjectName(QStringLiteral("passageLabel"));
    label_->setFont(systemFont(10, QFont::DemiBold, FontDesign::monospaced));
    label_->setFixedWidth(labelWidth);
    label_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Two points lower, so the label sits on the first line of the text.
    label_->setContentsMargins(0, 2, 0, 0);
    row->addWidget(label_, 0, Qt::AlignTop);

    column_ = new QVBoxLayout;
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(5);
    header_ = makeHeader();
    column_->addWidget(header_);
    content_ = new ReadingText(passage_.content, systemFont(13), P::text1, 3, this);
    content_->setObjectName(QStringLiteral("passageContent"));
    // The row's own menu, not the label's, answers a right click on the text.
    content_->setContextMenuPolicy(Qt::NoContextMenu);
    column_->addWidget(content_);
    row->addLayout(column_, 1);
    motion_ = new LayoutMotion(*this, {2});
}

// The line above the text, hidden while the passage has none.
QWidget* PassageRow::makeHeader()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("passageHeader"));
    const auto header = passageHeader(passage_);
    if (!header) {
        box->hide();
        return box;
    }
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    if (header->speaker) {
        auto* speaker = new SymbolView("person.wave.2", 10, P::text2, box);
        speaker->setObjectName(QStringLiteral("passageSpeaker"));
        speaker->setWeight(1.3);
        line->addWidget(speaker, 0, Qt::AlignVCenter);
    }
    auto* text = new ThemedLabel(qt(header->text), P::text2, box);
    text->setObjectName(QStringLiteral("passageHeaderText"));
    text->setFont(systemFont(12, QFont::DemiBold));
    text->setWordWrap(true);
    line->addWidget(text, 1, Qt::AlignVCenter);
    return box;
}

QWidget* PassageRow::contentText() const noexcept { return content_; }

void PassageRow::setPassage(KnowledgePassage passage, const Animation* crossFade)
{
    if (passage == passage_) return;
    const KnowledgePassage was = std::exchange(passage_, std::move(passage));
    setAccessibleName(qt(passageAccessibleName(passage_)));
    // What comes or goes in the row takes or gives back its room on the curve, the text gliding.
    motion_->play(Animation::standard(), [&] { showChange(was, crossFade); }, crossFade != nullptr);
}

void PassageRow::showChange(const KnowledgePassage& was, const Animation* crossFade)
{
    const auto words = [crossFade](QWidget& view, const std::function<void()>& change) {
        if (crossFade)
            crossFadeWords(view, change, *crossFade);
        else
            change();
    };
    if (const QString label = qt(passageShortLabel(passage_)); label != label_->text())
        words(*label_, [this, label] { label_->setText(label); });
    const auto header = passageHeader(passage_);
    const auto wasHeader = passageHeader(was);
    auto* headerText = header_->findChild<ThemedLabel*>(QStringLiteral("passageHeaderText"));
    if (header && wasHeader && header->speaker == wasHeader->speaker && headerText) {
        if (header->text != wasHeader->text)
            words(*headerText, [headerText, text = qt(header->text)] { headerText->setText(text); });
    } else if (!header) {
        // A line that goes fades where it stood as its room closes.
        if (wasHeader) header_->hide();
    } else {
        // One that comes fades in as it makes its room; one that gains or loses its speaker
        // cross-fades in its place.
        swapPart(*column_, header_, makeHeader(), wasHeader ? crossFade : nullptr);
    }
    if (passage_.content != was.content) words(*content_, [this] { content_->setPlainText(passage_.content); });
}

void PassageRow::setMarked(bool marked, const Animation* animation)
{
    if (marked_ == marked) return;
    marked_ = marked;
    AccessibleActions::selectionChanged(*this);
    stopAnimations(*this);
    const auto show = [this](double shown) {
        markShown_ = shown;
        label_->setColour(mix(P::text3, P::accentInk, shown));
        update();
    };
    if (!animation) {
        show(marked_ ? 1 : 0);
        return;
    }
    // The wash, the bar and the label's colour come on the scroll's curve.
    animate(this, *animation, 0, markShown_, marked_ ? 1 : 0, show);
}

QMenu* PassageRow::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("passageMenu"));
    const auto commands = passageCopyCommands(passage_);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        auto* action = menu->addAction(qt(commands[i].title));
        connect(action, &QAction::triggered, this, [this, i] { copy(i); });
    }
    return menu;
}

void PassageRow::copy(std::size_t index) const
{
    const auto commands = passageCopyCommands(passage_);
    if (index < commands.size()) Clipboard::copyPlainText(commands[index].text);
}

void PassageRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // From the menu key it opens by the row's text, not wherever the pointer rests.
    menu->popup(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(padding + labelWidth, height() / 2))
                                                                : event->globalPos());
    event->accept();
}

void PassageRow::focusInEvent(QFocusEvent* event)
{
    focusShown_.focusIn(*event);
    QWidget::focusInEvent(event);
    update();
}

void PassageRow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void PassageRow::paintEvent(QPaintEvent*)
{
    const bool focusShown = focusShown_(*this);
    if (markShown_ <= 0 && !focusShown) return;
    QPainter painter(this);
    if (markShown_ > 0) {
        painter.setOpacity(markShown_);
        paintRoundedBody(painter, QRectF(rect()), 9, *this, P::accentFill, ControlPalette::clear, 0);
        paintRoundedBody(painter, QRectF(0, 9, 3, std::max(0.0, height() - 18.0)), 1.5, *this, P::accent,
                         ControlPalette::clear, 0);
        painter.setOpacity(1);
    }
    if (focusShown) paintFocusMark(painter, *this, QRectF(rect()), 9);
}

} // namespace kestrove::app
