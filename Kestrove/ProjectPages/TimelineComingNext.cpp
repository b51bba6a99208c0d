#include "Kestrove/ProjectPages/TimelineComingNext.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/ProjectPages/ComingNextMark.h"
#include "Kestrove/ProjectPages/ComingNextRow.h"
#include "Kestrove/ProjectPages/RiseInTurn.h"
#include "Kestrove/ProjectPages/TimelineComingNextModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "KestroveKit/Copy/CopyCode.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace T = Copy::Timeline;

namespace {

// A block with a 1-point divider along its top edge.
class RuledBlock final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), resolve(P::line, *this));
    }
};

QHBoxLayout* rowOf(QWidget& owner, int spacing)
{
    auto* layout = new QHBoxLayout(&owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout* columnOf(QWidget& owner, int spacing)
{
    auto* layout = new QVBoxLayout(&owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

ThemedLabel* kicker(ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(QString(), colour, parent);
    setCapitalsText(*label, T::onTheWay);
    label->setObjectName(QStringLiteral("comingNextKicker"));
    QFont font = systemFont(11, QFont::Medium, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    label->setFont(font);
    return label;
}

ThemedLabel* note(std::string_view text, const char* name, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), P::text3, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setFont(systemFont(13));
    label->setWordWrap(true);
    return label;
}

// A section of the unfolded strip: its header, its rows kept by Task id and its more line.
class SectionBlock final : public QWidget {
public:
    using QWidget::QWidget;
    KeyedRows* rows = nullptr;
    RuledBlock* more = nullptr;
    QLabel* moreText = nullptr;
};

std::int64_t stageKey(ComingNextItem::Stage stage) { return stage == ComingNextItem::Stage::review ? 0 : 1; }

// Lays out `widget` and everything in it now, so frames can be read before the next event loop turn.
void settleLayouts(QWidget& widget)
{
    if (auto* layout = widget.layout()) layout->activate();
    for (auto* child : widget.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) settleLayouts(*child);
}

} // namespace

TimelineComingNext::TimelineComingNext(TimelineComingNextInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), marks_(new GlideScope(this))
{
    setObjectName(QStringLiteral("timelineComingNext"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    frame_ = new QVBoxLayout(this);
    // Room for the divider along the top, in both states.
    frame_->setContentsMargins(0, 1, 0, 0);
    frame_->setSpacing(0);
    motion_ = new LayoutMotion(*this);
    rebuild();
}

TimelineComingNext::~TimelineComingNext() = default;

void TimelineComingNext::setInputs(TimelineComingNextInputs inputs)
{
    const bool same = inputs.items == inputs_.items && inputs.inReview == inputs_.inReview &&
                      inputs.inProgress == inputs_.inProgress &&
                      static_cast<bool>(inputs.openTask) == static_cast<bool>(inputs_.openTask);
    const bool later = inputs.now != inputs_.now;
    inputs_ = std::move(inputs);
    // What stays keeps its place and the keyboard, what comes and goes moves, and what follows the
    // strip moves with its height.
    if (!same) return motion_->play(Animation::gentle(), [this] { refresh(); }, isVisible());
    // A later minute words the rows' durations anew on the rows shown, the one under the pointer
    // keeping its wash.
    if (later)
        for (auto* row : rows_) row->setNow(inputs_.now);
}

void TimelineComingNext::toggle()
{
    const bool unfolding = !open_;
    const bool reduce = reducesMotion();
    const Animation& animation = comingNextToggleAnimation(unfolding, reduce);
    const bool animates = isVisible();
    std::set<std::int64_t> noted;
    std::vector<QPointer<ComingNextMark>> leaving;
    if (animates)
        for (auto* mark : shownMarks()) {
            marks_->note(*mark, mark->item().taskId);
            noted.insert(mark->item().taskId);
            leaving.emplace_back(mark);
        }
    const bool flies = animates && glides(true, reduce);
    QWidget* focused = window()->focusWidget();
    const bool hadFocus = content_ && focused && content_->isAncestorOf(focused);
    open_ = unfolding;
    // Each unfolding rises afresh.
    risen_.clear();
    // The two states replace each other with a fade, the strip's height and what follows it
    // moving on the same curve.
    carried_ = animates && standsStill(animation, reduce);
    motion_->play(
        animation,
        [&] {
            rebuild();
            if (!flies) return;
            // A mark that flies to its new place is drawn once, flying: the picture of what it
            // leaves, fading where it stood, is taken without it.
            std::set<std::int64_t> landing;
            for (auto* mark : shownMarks()) landing.insert(mark->item().taskId);
            for (const auto& mark : leaving)
                if (mark && landing.count(mark->item().taskId)) setMotionLook(*mark, {0, QPointF()});
        },
        animates);
    carried_ = false;
    // The keyboard goes on to the control that folds or unfolds it again.
    if (hadFocus) {
        if (QWidget* next = open_ ? static_cast<QWidget*>(hideLink_) : foldedLine_) next->setFocus(movedFocusReason());
    }
    if (!animates) return;
    settleLayouts(*this);
    if (!flies) return;
    for (auto* mark : shownMarks()) {
        const auto from = marks_->noted(mark->item().taskId);
        if (noted.count(mark->item().taskId) && from) glideMark(*mark, *from, animation);
    }
}

namespace {

// The outermost widget around `strip` that draws a picture of what its change left over it: a
// strip that shrinks as it folds has its old rows pictured in what holds it, above the strip.
QWidget* comingNextFlightHost(QWidget& strip)
{
    QWidget* host = &strip;
    const QRect over(strip.mapToGlobal(QPoint()), strip.size());
    for (QWidget* at = strip.parentWidget(); at; at = at->isWindow() ? nullptr : at->parentWidget())
        for (auto* picture : at->findChildren<QLabel*>(QStringLiteral("leavingPicture"), Qt::FindDirectChildrenOnly))
            if (!picture->isHidden() && QRect(picture->mapToGlobal(QPoint()), picture->size()).intersects(over)) {
                host = at;
                break;
            }
    return host;
}

} // namespace

void TimelineComingNext::glideMark(ComingNextMark& mark, const QRectF& from, const Animation& animation)
{
    // Drawn over the strip and over the picture of what it leaves, so the mark is neither cut off
    // by the blocks it leaves and enters nor crossed by their dividers as they fade.
    QWidget* host = comingNextFlightHost(*this);
    auto* flying = new ComingNextMark(mark.item(), mark.markSize(), host);
    flying->setObjectName(QStringLiteral("comingNextGlide"));
    connect(this, &QObject::destroyed, flying, &QObject::deleteLater);
    const QPointF start = host->mapFromGlobal(from.center());
    const QPointF half(flying->width() / 2.0, flying->height() / 2.0);
    flying->move((start - half).toPoint());
    flying->show();
    flying->raise();
    setMotionLook(mark, {0, QPointF()});
    animate(flying, animation, 0, 0, 1,
            [host = QPointer<QWidget>(host), target = QPointer<ComingNextMark>(&mark),
             flying = QPointer<ComingNextMark>(flying), start, half](double progress) {
                if (!host || !flying) return;
                if (!target) {
                    flying->deleteLater();
                    return;
                }
                const QPointF end = host->mapFromGlobal(target->mapToGlobal(QPointF(target->rect().center()) + QPointF(0.5, 0.5)));
                flying->move((start + (end - start) * progress - half).toPoint());
                if (progress < 1) return;
                setMotionLook(*target, {});
                flying->deleteLater();
            });
}

std::vector<ComingNextMark*> TimelineComingNext::shownMarks() const
{
    if (!open_) return lineMarks_;
    std::vector<ComingNextMark*> marks;
    for (auto* row : rows_) marks.push_back(row->mark());
    return marks;
}

void TimelineComingNext::rebuild()
{
    rows_.clear();
    lineMarks_.clear();
    moreLines_.clear();
    foldedLine_ = nullptr;
    hideLink_ = nullptr;
    summaryText_ = nullptr;
    sections_ = nullptr;
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    fresh_ = true;
    content_ = open_ ? buildUnfolded() : buildFolded();
    fresh_ = false;
    frame_->addWidget(content_);
    // Shown now rather than on the next turn of the event loop, so its blocks start rising together.
    if (isVisible()) content_->show();
    updateGeometry();
}

void TimelineComingNext::refresh()
{
    if (!content_ || (open_ ? sections_ == nullptr : foldedLine_ == nullptr)) return rebuild();
    if (!open_) return fillFolded(true);
    const auto unfolded = comingNextUnfolded(inputs_.items, inputs_.inReview, inputs_.inProgress);
    summaryText_->setText(qt(unfolded.summary));
    std::vector<std::int64_t> stages;
    for (const auto& section : unfolded.sections) stages.push_back(stageKey(section.stage));
    sections_->setRows(
        rowKeys(stages), [&](const RowKey&, std::size_t at) { return buildSection(unfolded.sections[at]); },
        [&](const RowKey&, QWidget& block, std::size_t at) {
            fillSection(block, unfolded.sections[at]);
            return true;
        });
    collectShown();
    updateGeometry();
}

void TimelineComingNext::collectShown()
{
    rows_.clear();
    moreLines_.clear();
    if (!sections_) return;
    for (auto* shown : sections_->rows()) {
        auto& block = static_cast<SectionBlock&>(*shown);
        for (auto* row : block.rows->rows()) rows_.push_back(static_cast<ComingNextRow*>(row));
        if (!block.more->isHidden()) moreLines_.push_back(block.more);
    }
}

void TimelineComingNext::rise(QWidget& block, const std::string& key, int index)
{
    auto& entrance = RiseInTurn::apply(block, index);
    // Made by a change while unfolded, it comes as the kept list brings it.
    if (!risen_.insert(key).second || !fresh_ || carried_) entrance.settle();
}

void TimelineComingNext::tellFold(QWidget& toggle)
{
    AccessibleActions::on(toggle)
        .folds([this] { return open_; })
        .valued([this] { return qt(open_ ? Copy::Code::open : Copy::Code::closed); });
}

QWidget* TimelineComingNext::buildFolded()
{
    auto* button = new RowButton(RowButtonStyle{false, 0, nullptr, false}, this);
    button->setObjectName(QStringLiteral("comingNextLine"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(qt(T::showComingNextHelp));
    button->setAccessibleDescription(qt(T::showComingNextHelp));
    // Heard as its label says, not part by part, and as folded, as the app's other folds are.
    AccessibleActions::on(*button).oneElement(QAccessible::Button);
    namedInFull(*button);
    tellFold(*button);
    connect(button, &QAbstractButton::clicked, this, [this] { toggle(); });
    foldedLine_ = button;
    auto* label = new QWidget;
    label->setObjectName(QStringLiteral("comingNextLineWords"));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->setContent(label);
    // The label spans the whole line rather than its own width.
    button->layout()->setAlignment(label, Qt::Alignment());
    fillFolded(false);
    return button;
}

void TimelineComingNext::fillFolded(bool fades)
{
    auto* button = static_cast<RowButton*>(foldedLine_);
    // The line and its label stay, so the keyboard and the wash stay on it as the words cross-fade.
    QWidget& label = *button->content();
    if (!fades) return fillFoldedWords(label);
    crossFadeWords(label, [this, &label] { fillFoldedWords(label); }, motion(Animation::gentle(), reducesMotion()));
}

void TimelineComingNext::fillFoldedWords(QWidget& holder)
{
    const auto line = comingNextLine(inputs_.items, inputs_.inReview, inputs_.inProgress);
    foldedLine_->setAccessibleName(qt(line.accessibilityLabel));
    lineMarks_.clear();
    delete holder.layout();
    for (auto* child : holder.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;

    auto* label = &holder;
    auto* row = rowOf(*label, static_cast<int>(columnGap));
    row->setContentsMargins(0, 16, 0, 16);
    auto* lead = kicker(line.waitsOnYou ? P::accentInk : P::text3, label);
    lead->setFixedWidth(static_cast<int>(kickerWidth));
    row->addWidget(lead, 0, Qt::AlignVCenter);

    auto* group = new QWidget(label);
    group->setMaximumWidth(static_cast<int>(sectionsWidth));
    auto* groupRow = rowOf(*group, 12);
    if (!line.marks.empty()) {
        auto* marks = new QWidget(group);
        auto* marksRow = rowOf(*marks, 4);
        for (const auto& item : line.marks) {
            auto* mark = new ComingNextMark(item, 8, marks);
            marksRow->addWidget(mark);
            lineMarks_.push_back(mark);
        }
        groupRow->addWidget(marks, 0, Qt::AlignVCenter);
    }
    if (line.lead) {
        auto* leadRow = new QWidget(group);
        leadRow->setObjectName(QStringLiteral("comingNextLead"));
        auto* leadLayout = rowOf(*leadRow, 4);
        auto* title = new ThemedLabel(qt(line.lead->title), P::text1, leadRow);
        title->setObjectName(QStringLiteral("comingNextLeadTitle"));
        title->setFont(systemFont(14, QFont::Medium));
        title->setElided(true);
        leadLayout->addWidget(title);
        std::vector<ComingNextRunsLabel::Run> runs{{line.leadStatus, P::text2}};
        if (line.others) runs.push_back({" \u00B7 " + *line.others, P::text3});
        auto* status = new ComingNextRunsLabel(std::move(runs), 14, leadRow);
        status->setObjectName(QStringLiteral("comingNextLeadStatus"));
        status->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        leadLayout->addWidget(status, 0);
        leadLayout->addStretch(1);
        groupRow->addWidget(leadRow, 1, Qt::AlignVCenter);
    } else {
        groupRow->addStretch(1);
    }
    auto* opener = new QWidget(group);
    auto* openerRow = rowOf(*opener, 4);
    auto* words = new ThemedLabel(qt(line.opener), P::text2, opener);
    words->setObjectName(QStringLiteral("comingNextOpener"));
    words->setFont(systemFont(13, QFont::Medium));
    openerRow->addWidget(words, 0, Qt::AlignVCenter);
    auto* chevron = new SymbolView("chevron.down", 10, P::text2, opener);
    chevron->setWeight(1.4);
    openerRow->addWidget(chevron, 0, Qt::AlignVCenter);
    opener->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    groupRow->addWidget(opener, 0, Qt::AlignVCenter);
    row->addWidget(group, 1, Qt::AlignVCenter);
    // The group is at most as wide as the sections below; the line's rest stays clickable.
    row->addStretch(0);
    // Children made after the label is shown show with it.
    for (auto* child : label->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->show();
}

QWidget* TimelineComingNext::buildUnfolded()
{
    const auto unfolded = comingNextUnfolded(inputs_.items, inputs_.inReview, inputs_.inProgress);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("comingNextUnfolded"));
    auto* row = rowOf(*content, static_cast<int>(columnGap));
    row->setContentsMargins(0, 24, 0, 48);
    row->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* summary = new QWidget(content);
    summary->setObjectName(QStringLiteral("comingNextSummary"));
    summary->setFixedWidth(static_cast<int>(kickerWidth));
    auto* summaryColumn = columnOf(*summary, 6);
    summaryColumn->addWidget(kicker(P::accentInk, summary));
    auto* title = new ComingNextHeading(qt(T::beingBuilt), spacedBrandFont(BrandFace::bold, 28, -0.98), summary);
    title->setObjectName(QStringLiteral("comingNextTitle"));
    summaryColumn->addWidget(title);
    summaryText_ = note(unfolded.summary, "comingNextSummaryText", summary);
    summaryColumn->addWidget(summaryText_);
    row->addWidget(summary, 0, Qt::AlignTop);
    rise(*summary, "summary", 0);

    auto* sections = new QWidget(content);
    sections->setObjectName(QStringLiteral("comingNextSections"));
    sections->setMaximumWidth(static_cast<int>(sectionsWidth));
    sections->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* sectionsColumn = columnOf(*sections, 32);
    sections_ = new KeyedRows(*sectionsColumn);
    std::vector<std::int64_t> stages;
    for (const auto& section : unfolded.sections) stages.push_back(stageKey(section.stage));
    sections_->setRows(rowKeys(stages), [&](const RowKey&, std::size_t at) { return buildSection(unfolded.sections[at]); });

    auto* footer = new RuledBlock(sections);
    footer->setObjectName(QStringLiteral("comingNextFooter"));
    auto* footerRow = rowOf(*footer, 16);
    footerRow->setContentsMargins(0, 12, 0, 0);
    footerRow->addWidget(note(T::writtenUpNote, "comingNextNote", footer), 1, Qt::AlignVCenter);
    footerRow->addSpacing(0);
    hideLink_ = new TimelineLink(std::string(T::hide), std::string("chevron.up"), P::text2, 13, footer);
    hideLink_->setObjectName(QStringLiteral("comingNextHide"));
    hideLink_->setToolTip(qt(T::foldComingNextHelp));
    connect(hideLink_, &QAbstractButton::clicked, this, [this] { toggle(); });
    // The control that folds it again tells it unfolded, as the folded line tells it folded.
    tellFold(*hideLink_);
    footerRow->addWidget(hideLink_, 0, Qt::AlignVCenter);
    sectionsColumn->addWidget(footer);
    row->addWidget(sections, 1, Qt::AlignTop);
    collectShown();
    return content;
}

QWidget* TimelineComingNext::buildSection(const ComingNextSection& section)
{
    const bool review = section.stage == ComingNextItem::Stage::review;
    const std::string name = review ? "review" : "inProgress";
    auto* block = new SectionBlock;
    block->setObjectName(QString::fromStdString("comingNextSection-" + name));
    auto* column = columnOf(*block, 12);

    auto* header = new QWidget(block);
    header->setObjectName(QStringLiteral("comingNextSectionHeader"));
    auto* headerRow = rowOf(*header, 16);
    auto* title = new ComingNextHeading(qt(section.title), spacedBrandFont(BrandFace::bold, 18, -0.18), header);
    title->setObjectName(QStringLiteral("comingNextSectionTitle"));
    headerRow->addWidget(title, 0, Qt::AlignTop);
    headerRow->addStretch(1);
    auto* sectionNote = new ThemedLabel(qt(section.note), P::text3, header);
    sectionNote->setObjectName(QStringLiteral("comingNextSectionNote"));
    sectionNote->setFont(systemFont(13));
    // On the title's first baseline.
    const double drop = QFontMetricsF(title->font()).ascent() - QFontMetricsF(sectionNote->font()).ascent();
    sectionNote->setContentsMargins(0, std::max(0, static_cast<int>(std::lround(drop))), 0, 0);
    headerRow->addWidget(sectionNote, 0, Qt::AlignTop);
    column->addWidget(header);
    rise(*header, "header-" + name, section.headerTurn);

    auto* list = new QWidget(block);
    auto* listColumn = columnOf(*list, 0);
    block->rows = new KeyedRows(*listColumn);
    block->more = new RuledBlock(list);
    block->more->setObjectName(QStringLiteral("comingNextMore"));
    auto* moreRow = rowOf(*block->more, 0);
    moreRow->setContentsMargins(0, 12, 0, 12);
    block->moreText = note("", "comingNextMoreText", block->more);
    moreRow->addWidget(block->moreText);
    listColumn->addWidget(block->more);
    column->addWidget(list);
    fillSection(*block, section);
    if (section.more) rise(*block->more, "more-" + name, section.moreTurn);
    return block;
}

void TimelineComingNext::fillSection(QWidget& shown, const ComingNextSection& section)
{
    auto& block = static_cast<SectionBlock&>(shown);
    std::vector<std::int64_t> ids;
    for (const auto& item : section.rows) ids.push_back(item.taskId);
    auto* list = block.more->parentWidget();
    block.rows->setRows(
        rowKeys(ids), [&](const RowKey&, std::size_t at) { return buildRow(section.rows[at], section.firstRowTurn + static_cast<int>(at), *list); },
        [&](const RowKey&, QWidget& kept, std::size_t at) {
            auto& row = static_cast<ComingNextRow&>(kept);
            // A Task whose record changed takes it in place, keeping the keyboard and its wash; only
            // a row that comes to open or stops opening is made again.
            if (row.openable() != static_cast<bool>(inputs_.openTask)) return false;
            row.setItem(section.rows[at], inputs_.now);
            return true;
        });
    block.moreText->setText(qt(section.more.value_or("")));
    block.more->setVisible(section.more.has_value());
}

QWidget* TimelineComingNext::buildRow(const ComingNextItem& item, int turn, QWidget& list)
{
    std::function<void()> open;
    // Asks for the action at the click, so new inputs need not rebuild the rows to change it.
    if (inputs_.openTask)
        open = [strip = QPointer<TimelineComingNext>(this), taskId = item.taskId] {
            if (strip && strip->inputs_.openTask) strip->inputs_.openTask(taskId);
        };
    auto* row = new ComingNextRow(item, turn, inputs_.now, marks_, std::move(open), &list);
    // A row shown before keeps its place without rising again, and one a change brings comes as the
    // kept list brings it.
    if (!risen_.insert("row-" + std::to_string(item.taskId)).second || !fresh_ || carried_) {
        for (auto* part : {row->textColumn(), row->trailingColumn()})
            if (auto* entrance = RiseInTurn::of(*part)) entrance->settle();
    }
    return row;
}

void TimelineComingNext::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 1), resolve(P::line, *this));
}

} // namespace kestrove::app
