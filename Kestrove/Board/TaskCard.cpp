#include "Kestrove/Board/TaskCard.h"

#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Board/AgentStepSlot.h"
#include "Kestrove/Views/CardMarkers.h"
#include "Kestrove/Board/CardDrawnItem.h"
#include "Kestrove/Board/ChangeMark.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleFocus.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/CascadingTiles.h"
#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/ShadowHost.h"
#include "Kestrove/Controls/LeavingPicture.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Images/TaskCardImage.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Controls/LiteralText.h"
#include "KestroveKit/Copy/CopyAgentApps.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyBoardChanges.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyProjectBoard.h"
#include "KestroveKit/Copy/CopyTaskCard.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QAccessible>
#include <QRegion>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <set>
#include <limits>
#include <memory>

namespace kestrove::app {

namespace {
namespace P = Tokens::Palette;
} // namespace

CardClock CardClock::current(platform::Instant now)
{
    return {now, platform::Calendar::current(), platform::currentZoneIdentifier(), platform::userLocale()};
}

CardOwnersLook cardOwnersLook(const std::optional<std::string>& agent, const Person& person)
{
    return {agent, person, Copy::ProjectBoard::executionOwnerLine(agent, person.name)};
}

namespace {

CalendarDate cardToday(const CardClock& clock)
{
    const auto local = clock.calendar.local(clock.now);
    return {local.year, local.month, local.day};
}

std::vector<CardSignal> cardSignals(const TaskSummary& task, const CardClock& clock)
{
    std::vector<CardSignal> lines;
    if (task.dueOn && task.stage.category != StageCategory::complete) {
        const auto today = cardToday(clock);
        const bool overdue = *task.dueOn < today;
        auto text = Copy::Dates::dueText(*task.dueOn, today, clock.locale);
        lines.push_back({overdue ? "clock" : "flag", text, overdue ? toneColor(Tone::attention) : P::text2, text});
    }
    if (task.openBlockerCount >= 1) {
        auto text = Copy::TaskCard::openBlockers(task.openBlockerCount);
        lines.push_back({"exclamationmark.octagon", text, toneColor(Tone::error), text});
    }
    const auto& confidence = task.confidence;
    if (confidence.level == ConfidenceLevel::humanReported || confidence.level == ConfidenceLevel::unconfirmed) {
        const bool human = confidence.level == ConfidenceLevel::humanReported;
        std::string word(human ? Copy::TaskCard::humanReported : Copy::TaskCard::unconfirmed);
        lines.push_back({human ? "person.wave.2" : "questionmark.circle", word,
                           toneColor(human ? Tone::info : Tone::attention), confidence.message.value_or(word)});
    }
    if (const auto mark = task.readinessMark()) {
        std::string text(*mark == ReadinessStatus::reassessmentNeeded ? Copy::TaskCard::reassessmentNeeded
                                                                       : Copy::TaskCard::readinessNotApproved);
        lines.push_back({"circle.dashed", text, P::text2, text});
    }
    return lines;
}

std::string taskCardSpokenRun(const std::vector<std::string>& parts)
{
    QStringList said;
    for (const auto& part : parts) said.push_back(qt(part));
    return joinSpoken(said, QStringLiteral(", ")).toStdString();
}

} // namespace

std::string taskCardStepSpoken(const TaskCardContent& content, const std::optional<AgentStep>& step)
{
    // The agent's step takes the place of the time in stage while it shows.
    if (step) return agentStepLineLook(step, std::nullopt, false).text;
    return content.timeInStage.value_or(std::string());
}

TaskCardContent taskCardContent(const TaskCardInputs& inputs, const CardClock& clock)
{
    const auto& task = inputs.task;
    TaskCardContent content;
    content.hasCover = task.coverImage().has_value();
    content.coverCachedOnly = inputs.isDragPreview;
    content.identifier = task.identifier;
    content.label = task.label;
    if (task.label) content.labelHelp = Copy::ProjectBoard::labelLine(task.label->name);
    content.discovered = task.origin == TaskOrigin::discovered && !task.maintenance;
    content.pullRequest = inputs.code && inputs.code->pullRequestURL().has_value();
    content.title = task.title;
    if (task.deliverableId) {
        for (const auto& deliverable : inputs.project.deliverables) {
            if (deliverable.id != *task.deliverableId) continue;
            content.deliverable = std::pair(deliverable.letter, deliverable.title);
            break;
        }
    }
    content.lines = cardSignals(task, clock);
    content.smallChanges = task.maintenance;
    content.processing = task.processing.value_or(false);
    content.processingCascades = !inputs.isDragPreview;

    if (task.checklist.total >= 1) {
        const auto& list = task.checklist;
        content.checklist = CardChecklist{Copy::TaskCard::checklistProgress(list.done, list.total),
                                          Copy::TaskCard::checklistSpoken(list.done, list.total),
                                          list.done == list.total};
    }
    if (task.showsTimeInStage()) {
        content.timeInStage = Copy::ProjectBoard::age(*task.stageChangedAt, clock.now);
        content.timeInStageHelp = Copy::AgentsAtWork::withLastStep(
            Copy::ProjectBoard::sinceDateTime(task.stage.name, *task.stageChangedAt, clock.zoneId, clock.locale),
            task.shownAgentStep(), clock.now, TimeReference::local, clock.zoneId, clock.locale);
    }
    if (task.executionOwner) {
        std::optional<std::string> agent;
        if (task.executionAgent) agent = task.executionAgent->name;
        content.owners = cardOwnersLook(agent, *task.executionOwner);
    }
    content.hasFooter = content.checklist || content.timeInStage || content.owners;
    content.review = inputs.offersReview;
    content.changeCascades = inputs.change && inputs.changeCascades && !inputs.isDragPreview;

    // Read as one: what each part of the card shows, in its order.
    std::vector<std::string> spoken;
    if (content.hasCover)
        if (const auto images = task.imageList(); !images.empty())
            spoken.push_back(Copy::Images::countLine(static_cast<int>(images.size()), images.front().filename));
    spoken.push_back(content.identifier);
    if (content.label) spoken.push_back(content.labelHelp);
    if (content.discovered) spoken.emplace_back(Copy::TaskCard::discovered);
    if (content.pullRequest) spoken.push_back(pullRequestMarkerLook(*inputs.code).help);
    spoken.push_back(content.title);
    if (content.deliverable) {
        spoken.push_back("Deliverable " + content.deliverable->first);
        spoken.push_back(content.deliverable->second);
    }
    for (const auto& signal : content.lines) spoken.push_back(signal.text);
    if (content.smallChanges)
        spoken.push_back(Copy::Agents::smallChanges(content.smallChanges->smallChanges, content.smallChanges->capacity));
    if (content.processing) spoken.emplace_back(Copy::Clarify::processing);
    if (content.checklist) spoken.push_back(content.checklist->spoken);
    content.spokenLead = taskCardSpokenRun(spoken);
    content.spokenStep = taskCardStepSpoken(content, agentSlotStep(task, clock.now, std::nullopt));
    std::vector<std::string> tail;
    if (content.owners) tail.push_back(content.owners->help);
    if (inputs.change) tail.push_back(Copy::BoardChanges::sentence(*inputs.change, clock.now, clock.calendar));
    content.spokenTail = taskCardSpokenRun(tail);
    content.spoken = taskCardSpokenRun({content.spokenLead, content.spokenStep, content.spokenTail});

    std::vector<std::string> helps;
    if (content.discovered) helps.emplace_back(Copy::Agents::createdByAgent);
    for (const auto& signal : content.lines)
        if (signal.help != signal.text) helps.push_back(signal.help);
    if (content.processing) helps.emplace_back(Copy::Clarify::readingTask);
    if (content.timeInStage) helps.push_back(content.timeInStageHelp);
    QStringList sentences;
    for (const auto& help : helps) sentences.push_back(qt(help).simplified());
    content.spokenHelp = joinSpoken(sentences, QStringLiteral(". ")).toStdString();
    return content;
}

TaskCardFrameLook taskCardFrameLook(bool isSelected, bool hovered, bool reduceMotion)
{
    TaskCardFrameLook look;
    look.tinted = isSelected;
    if (isSelected) {
        look.border = P::accentLine;
    } else if (hovered) {
        look.border = P::lineStrong;
        look.borderOpacity = 0.7;
    } else {
        look.border = P::lineSoft;
    }
    if (hovered) {
        look.shadowOpacity = 0.14;
        look.shadowRadius = 8;
        look.shadowOffset = 3;
    }
    look.lift = hovered && !reduceMotion ? 1 : 0;
    return look;
}

namespace {

// Text the card draws on one line, cut short with an ellipsis where its room ends.
CardDrawnItem* taskCardLine(const std::string& text, const QFont& font, ThemedColor colour, QString help = {})
{
    const QFontMetrics metrics(font);
    const QString shown = qt(text);
    return CardDrawnItem::filling(
        metrics.horizontalAdvance(shown), metrics.height(),
        [shown, font, colour](QPainter& painter, const QRectF& frame, const QWidget& host) {
            const QFontMetrics fitted(font);
            painter.setFont(font);
            painter.setPen(resolve(colour, host));
            drawKeptText(painter, frame.toRect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fitted.elidedText(shown, Qt::ElideRight, frame.toRect().width()));
        },
        std::move(help));
}

CardDrawnItem* taskCardMarks(std::vector<MarkPiece> pieces, double spacing, QString help = {})
{
    const QSizeF size = markPiecesSize(pieces, spacing, 0);
    return CardDrawnItem::fixed(
        QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))),
        [pieces = std::move(pieces), spacing](QPainter& painter, const QRectF& frame, const QWidget& host) {
            paintMarkPieces(painter, frame, pieces, spacing, pieces.size(), host);
        },
        std::move(help));
}

thread_local std::size_t taskCardTitleLayoutCount = 0;

// The title's lines laid out as a word-wrapped text is drawn: the text is shaped once for the
// card's sizing and painting alike. It stands unwrapped at every width its longest line fits in,
// and a layout pass asks its height at the width its size hint offers and at the width the column
// gives: those widths share the unwrapped layout, kept apart from the one at a width it wraps at,
// so that neither is laid out again as the other is asked for.
class TaskCardTitleText {
public:
    TaskCardTitleText(const QString& text, const QFont& font) : text_(lineSeparated(text)), font_(font) {}

    // The width of its longest line unwrapped. Both measures are kept: a board made again asks
    // for the same titles, and then only drawing them lays them out.
    int naturalWidth()
    {
        if (natural_ >= 0) return natural_;
        return natural_ = keptMeasure(measureKey(-1), [this] {
            const QTextLayout& layout = laidOut(unwrapped);
            qreal widest = 0;
            for (int i = 0; i < layout.lineCount(); ++i) widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
            return static_cast<int>(std::ceil(widest));
        });
    }

    // The height of all its lines at `width`, in whole points.
    int height(int width)
    {
        width = laidAt(width);
        return keptMeasure(measureKey(width), [this, width] {
            laidOut(width);
            return (width == unwrapped ? unwrapped_ : wrapped_).height;
        });
    }

    void draw(QPainter& painter, const QRectF& frame)
    {
        const QTextLayout& layout = laidOut(laidAt(static_cast<int>(frame.width())));
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (line.y() >= frame.height()) break;
            line.draw(&painter, frame.topLeft());
        }
    }

private:
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        int width = -1;
        int height = 0;
    };

    static constexpr int unwrapped = std::numeric_limits<int>::max() / 4;

    QString measureKey(int width) const
    {
        return QStringLiteral("card title ") + textMeasureKey(font_, text_, {width});
    }

    int laidAt(int width) { return width >= naturalWidth() ? unwrapped : width; }

    static QString lineSeparated(QString text)
    {
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        return text;
    }

    const QTextLayout& laidOut(int width)
    {
        Laid& laid = width == unwrapped ? unwrapped_ : wrapped_;
        if (laid.layout && laid.width == width) return *laid.layout;
        if (!laid.layout) {
            laid.layout = std::make_unique<QTextLayout>(text_, font_);
            laid.layout->setCacheEnabled(true);
            QTextOption option(Qt::AlignLeft | Qt::AlignTop);
            option.setWrapMode(QTextOption::WordWrap);
            laid.layout->setTextOption(option);
        }
        laid.width = width;
        ++taskCardTitleLayoutCount;
        const qreal leading = QFontMetricsF(font_).leading();
        qreal height = -leading;
        QTextLayout& layout = *laid.layout;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1));
            // Lines stand on whole points.
            height = std::ceil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        laid.height = static_cast<int>(std::ceil(std::max<qreal>(height, 0)));
        return layout;
    }

    QString text_;
    QFont font_;
    int natural_ = -1;
    Laid unwrapped_;
    Laid wrapped_;
};

// A board made again shows the same titles: each card of one title draws from one layout of it,
// kept after the card goes (a bounded number, on the calling thread), so that it is shaped once.
std::shared_ptr<TaskCardTitleText> keptTaskCardTitle(const QString& text, const QFont& font)
{
    constexpr qsizetype most = 600;
    thread_local QHash<QString, std::shared_ptr<TaskCardTitleText>> kept;
    QString key = font.key();
    key += QChar(0);
    key += text;
    if (const auto found = kept.constFind(key); found != kept.constEnd()) return *found;
    if (kept.size() >= most) kept.clear();
    return *kept.insert(std::move(key), std::make_shared<TaskCardTitleText>(text, font));
}

// The title wraps onto at most three lines.
CardDrawnItem* taskCardTitle(const std::string& text)
{
    const QFont font = systemFont(13, QFont::Medium);
    const int most = static_cast<int>(std::ceil(QFontMetricsF(font).lineSpacing() * 3));
    auto lines = keptTaskCardTitle(qt(text), font);
    return CardDrawnItem::wrapping(
        std::min(lines->naturalWidth(), DragPreview::cardWidth), [lines, most](int width) { return std::min(lines->height(width), most); },
        [lines](QPainter& painter, const QRectF& frame, const QWidget& host) {
            painter.setClipRect(frame);
            painter.setPen(resolve(P::text1, host));
            lines->draw(painter, frame);
        });
}

// The Execution Owner's avatar over the agent's mark, on a disc of the card's colour so that a
// ring sets the two apart.
CardDrawnItem* taskCardOwners(const CardOwnersLook& look)
{
    const bool agent = look.agent.has_value();
    return CardDrawnItem::fixed(
        QSize(agent ? 16 + 20 + 2 : 20, 24),
        [look](QPainter& painter, const QRectF& frame, const QWidget& host) {
            double x = frame.left();
            if (look.agent) {
                paintAgentMark(painter, QRectF(x, frame.top() + 2, 20, 20), *look.agent, host);
                x += 16;
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(resolve(P::surface, host));
                painter.drawEllipse(QRectF(x - 2, frame.top(), 24, 24));
            }
            paintAvatar(painter, QRectF(x, frame.top() + 2, 20, 20), look.person.initials, AvatarRole::plain, host);
        },
        qt(look.help));
}

// A widget with space above it.
QLayout* taskCardPadAbove(QWidget* widget, int points, Qt::Alignment alignment = {})
{
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, points, 0, 0);
    box->setSpacing(0);
    box->addWidget(widget, 0, alignment);
    return box;
}

// Holds a row at least `height` tall, adding no spacing of its own.
void taskCardHoldHeight(QBoxLayout& row, int height)
{
    row.addSpacerItem(new QSpacerItem(0, height, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

} // namespace

std::size_t taskCardTitleLayouts()
{
    return taskCardTitleLayoutCount;
}

// ---- The card

TaskCard::TaskCard(AppModel& model, TaskCardInputs inputs, const CardClock& clock, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), content_(taskCardContent(inputs_, clock))
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The card draws itself and holds its parts in its face, which its lift draws higher whatever
    // effect the board, a fade or a flight puts on the card.
    face_ = new LiftFace(*this, [this](QPainter& painter) { paintFace(painter); });
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    fill->addWidget(face_);
    // The lift rises and settles on the hover's curve with the shadow, not in one step.
    hoverFade_ = new HoverFade(this, [this] {
        applyLift();
        castHoverShadow();
        face_->update();
    });
    selectionFade_ = new HoverFade(this, [this] { face_->update(); });
    selectionFade_->jump(inputs_.isSelected);
    build(model, clock, Kept{});
    // One button for assistive technologies; the board gives its press and the Review button's.
    // Its name is what it shows now: the agent's step gives its place back to the time in stage
    // at the step's stale time, without a new record.
    AccessibleActions::on(*this)
        .oneElement(QAccessible::Button)
        .selectable([this] { return inputs_.isSelected; }, AccessibleActions::Choice::amongSeveral)
        .named([this] { return spokenNow(); });
}

TaskCard::~TaskCard() = default;

CardDrawnItem* TaskCard::keep(CardDrawnItem* item, std::string key, Qt::Alignment alignment)
{
    item->setAlignment(alignment);
    item->setKey(std::move(key));
    drawnItems_.push_back(item);
    return item;
}

void TaskCard::build(AppModel& model, const CardClock& clock, const Kept& kept)
{
    ++built_;
    const auto& task = inputs_.task;
    setAccessibleDescription(qt(content_.spokenHelp));
    auto* column = new QVBoxLayout(face_);
    column->setSpacing(6);
    column->setContentsMargins(marginX + 12, marginTop + 12, marginX + 12, marginBottom + 12);
    applyLift();

    cover_ = nullptr;
    if (content_.hasCover) {
        cover_ = kept.cover ? kept.cover : new TaskCardImage(model, task, content_.coverCachedOnly, this);
        auto* box = taskCardPadAbove(cover_, 0);
        box->setContentsMargins(0, 0, 0, 4);
        column->addLayout(box);
    }

    auto* topRow = new QHBoxLayout;
    topRow->setSpacing(6);
    taskCardHoldHeight(*topRow, 16);
    identifier_ = kept.identifier ? kept.identifier : new IdentifierText(content_.identifier, P::text3, this);
    identifier_->setIdentifier(content_.identifier);
    topRow->addWidget(identifier_, 0, Qt::AlignVCenter);
    if (content_.label) {
        const RouteColour colour = content_.label->colour;
        // The dot's whole 12 × 14 frame takes the pointer.
        topRow->addItem(keep(CardDrawnItem::fixed(
                                 QSize(12, 14),
                                 [colour](QPainter& painter, const QRectF& frame, const QWidget&) {
                                     painter.setRenderHint(QPainter::Antialiasing);
                                     painter.setPen(Qt::NoPen);
                                     painter.setBrush(toQColor(Tokens::Route::color(colour)));
                                     painter.drawEllipse(QRectF(frame.center() - QPointF(3.5, 3.5), QSizeF(7, 7)));
                                 },
                                 qt(content_.labelHelp)),
                             "label", Qt::AlignVCenter));
    }
    discovered_ = nullptr;
    if (content_.discovered) {
        discovered_ = kept.discovered ? kept.discovered : new DiscoveredMarker(false, this);
        topRow->addWidget(discovered_, 0, Qt::AlignVCenter);
    }
    topRow->addSpacing(4);
    topRow->addStretch(1);
    pullRequest_ = nullptr;
    if (content_.pullRequest) {
        pullRequest_ = kept.pullRequest ? kept.pullRequest : new PullRequestMarker(*inputs_.code, this);
        pullRequest_->setCode(*inputs_.code);
        topRow->addWidget(pullRequest_, 0, Qt::AlignVCenter);
    }
    column->addLayout(topRow);

    title_ = keep(taskCardTitle(content_.title), "title");
    column->addItem(title_);

    if (content_.deliverable) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        const auto letter = content_.deliverable->first;
        const RouteColour route = inputs_.project.routeColour;
        line->addItem(keep(CardDrawnItem::fixed(QSize(15, 15),
                                            [letter, route](QPainter& painter, const QRectF& frame, const QWidget&) {
                                                paintLineBullet(painter, frame, letter, route);
                                            }),
                           "deliverableBullet", Qt::AlignVCenter));
        line->addItem(keep(taskCardLine(content_.deliverable->second, systemFont(11), P::text3), "deliverable",
                           Qt::AlignVCenter));
        column->addLayout(line);
    }

    smallChanges_ = nullptr;
    if (content_.hasSignals()) {
        auto* lines = new QVBoxLayout;
        lines->setContentsMargins(0, 2, 0, 0);
        lines->setSpacing(5);
        for (const auto& signal : content_.lines)
            lines->addItem(keep(taskCardMarks({MarkPiece::symbol(signal.symbol, 10.5, signal.colour, 1.3, 12),
                                           MarkPiece::text(signal.text, systemFont(11.5), signal.colour)},
                                          6, qt(signal.help)),
                               "signal " + signal.text));
        if (content_.smallChanges) {
            smallChanges_ = kept.smallChanges ? kept.smallChanges : new SmallChangesCounter(*content_.smallChanges, true, this);
            smallChanges_->setMaintenance(*content_.smallChanges);
            lines->addWidget(smallChanges_);
        }
        column->addLayout(lines);
    }

    processing_ = nullptr;
    if (content_.processing) {
        processing_ = kept.processing ? kept.processing
                                      : new DepartureBoardStatus(content_.processingCascades,
                                                                 std::string(Copy::Clarify::processing), this);
        processing_->setToolTip(qt(Copy::Clarify::readingTask));
        column->addLayout(taskCardPadAbove(processing_, 2, Qt::AlignLeft));
    }

    agentSlot_ = nullptr;
    if (content_.hasFooter) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 2, 0, 0);
        row->setSpacing(10);
        taskCardHoldHeight(*row, 20);
        if (content_.checklist) {
            const ThemedColor ink = content_.checklist->complete ? toneColor(Tone::positive) : P::text3;
            row->addItem(keep(taskCardMarks({MarkPiece::symbol("checklist", 11, ink, 1),
                                         MarkPiece::text(content_.checklist->text,
                                                         systemFont(10.5, QFont::Medium, FontDesign::monospaced), ink)},
                                        4),
                              "checklist", Qt::AlignVCenter));
        }
        // Only a fresh step is ever shown in the slot: a card without one draws its quiet line
        // itself.
        // A slot kept from the last record gives its place back to the quiet line itself, fading.
        const bool stepShows = agentSlotStep(task, clock.now, std::nullopt).has_value() || kept.agentSlot;
        if (stepShows) {
            ThemedLabel* quiet = nullptr;
            if (content_.timeInStage) {
                quiet = kept.quiet;
                if (!quiet) {
                    quiet = new ThemedLabel(QString(), P::text3, nullptr);
                    quiet->setFont(systemFont(11.5));
                    quiet->setElided(true);
                }
                if (const QString age = qt(*content_.timeInStage); quiet->text() != age) quiet->setText(age);
                quiet->setToolTip(qt(content_.timeInStageHelp));
            }
            if (kept.agentSlot) {
                agentSlot_ = kept.agentSlot;
                agentSlot_->setTask(task, inputs_.change.has_value(), quiet);
            } else {
                agentSlot_ = new AgentStepSlot(model, task, inputs_.change.has_value(), quiet, this);
            }
            agentSlot_->setOnShownChange([this] {
                if (!QAccessible::isActive()) return;
                QAccessibleEvent renamed(this, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&renamed);
            });
            row->addWidget(agentSlot_, 1, Qt::AlignVCenter);
        } else if (content_.timeInStage) {
            quietLine_ = keep(taskCardLine(*content_.timeInStage, systemFont(11.5), P::text3, qt(content_.timeInStageHelp)),
                              "quiet", Qt::AlignVCenter);
            row->addItem(quietLine_);
        } else {
            row->addStretch(1);
        }
        if (content_.owners) row->addItem(keep(taskCardOwners(*content_.owners), "owners", Qt::AlignVCenter));
        column->addLayout(row);
    }

    reviewButton_ = kept.review;
    if (content_.review && !reviewButton_) {
        auto* button = new StyledButton(PrimaryButtonStyle{ControlSize::small, true}, this);
        button->setText(qt(Copy::TaskCard::review));
        // The record the card shows at the click: a new one is taken in place.
        connect(button, &QPushButton::clicked, this, [this] {
            if (inputs_.review) inputs_.review();
        });
        // The board's only keyboard stop on the card: heard as the card, whose press opens the
        // Task as the review does.
        focusHeardAsElement(*button);
        reviewButton_ = button;
    }
    if (reviewButton_) column->addLayout(taskCardPadAbove(reviewButton_, 2));

    changeMark_ = nullptr;
    if (inputs_.change) {
        changeMark_ = kept.changeMark ? kept.changeMark
                                      : new ChangeMark(*inputs_.change, content_.changeCascades, inputs_.changeLanded,
                                                       clock.now, clock.calendar, this);
        column->addWidget(changeMark_);
    }
    // Room the card is given beyond its own (while it shrinks) stays below its content.
    column->addStretch(1);
}

void TaskCard::setInputs(AppModel& model, TaskCardInputs inputs, const CardClock& clock, const Animation& animation)
{
    const bool sameChange = inputs_.change && inputs.change && inputs_.change->id() == inputs.change->id();
    const bool sameCover = inputs_.task.coverImage() == inputs.task.coverImage();
    // The selection keeps its own fade: setSelected changes it.
    inputs.isSelected = inputs_.isSelected;
    inputs_ = std::move(inputs);
    content_ = taskCardContent(inputs_, clock);

    const auto& change = motion(animation, reducesMotion());
    const bool onScreen = isVisible();
    Kept kept;
    kept.identifier = identifier_;
    if (content_.discovered) kept.discovered = discovered_;
    if (content_.pullRequest) kept.pullRequest = pullRequest_;
    if (content_.smallChanges) kept.smallChanges = smallChanges_;
    if (sameCover && content_.hasCover) kept.cover = cover_;
    if (content_.processing) kept.processing = processing_;
    if (content_.review) kept.review = reviewButton_;
    if (sameChange) kept.changeMark = changeMark_;
    // Only a fresh step is shown in a new slot; the slot that shows one riffles to the next, and
    // one whose step goes with the record cross-fades to the quiet line, as when the step goes stale.
    if (content_.hasFooter) kept.agentSlot = agentSlot_;
    if (kept.agentSlot && content_.timeInStage) kept.quiet = dynamic_cast<ThemedLabel*>(agentSlot_->quiet());
    // The change mark comes and goes on its own curve, whatever moves the board.
    const auto& markChange = motion(Animation::standard(), reducesMotion());
    const std::set<QWidget*> keeps{kept.identifier, kept.discovered, kept.pullRequest, kept.smallChanges, kept.cover,
                                   kept.processing,  kept.agentSlot,  kept.review,      kept.changeMark};
    // Every mark the new record takes away fades out where it stood, over the card, and every one it
    // brings fades in at its place, on the change's curve (the change mark on its own); the slot of
    // the agent's step hands its line over to the time in stage by itself.
    const auto curveOf = [&](const QWidget* part) -> const Animation& { return part == changeMark_ ? markChange : change; };
    const auto isMark = [this](const QWidget* part) {
        return part != agentSlot_ && part->objectName() != QLatin1String("leavingPicture");
    };
    if (onScreen)
        for (auto* part : face_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (isMark(part) && !keeps.contains(part) && !part->isHidden())
                fadeOutWhereItStood(*part, QSizeF(0, 0), curveOf(part), face_);
    if (onScreen && agentSlot_ && !kept.agentSlot)
        if (auto* line = agentSlot_->line()) fadeOutWhereItStood(*line, QSizeF(0, 0), change, face_);
    // What the card drew itself, by what it shows: what stays glides from where it was drawn, fading
    // on from where it had got to.
    struct ItemWas {
        QRectF drawn;
        double opacity = 1;
        CardDrawnItem::Paint paint;
    };
    std::map<std::string, ItemWas> itemsWere;
    for (const auto* item : drawnItems_)
        itemsWere.try_emplace(item->key(), ItemWas{item->drawnFrame(), item->opacity(), item->painting()});
    // Where what stays was drawn: the new record's layout may move it, and it glides there.
    const bool glides = onScreen && !standsStill(change, reducesMotion());
    std::map<QWidget*, QPoint> partsStood;
    std::map<std::string, QPointF> itemsStood;
    if (glides) {
        for (QWidget* part : keeps)
            if (part && !part->isHidden()) partsStood.emplace(part, part->pos());
        for (const auto& [key, was] : itemsWere) itemsStood.emplace(key, was.drawn.topLeft());
    }
    // The items it glides and fades go with the layout.
    if (itemsGlide_) stopAnimations(*itemsGlide_);
    if (itemsFade_) stopAnimations(*itemsFade_);
    delete face_->layout();
    drawnItems_.clear();
    title_ = nullptr;
    quietLine_ = nullptr;
    for (auto* child : face_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!keeps.contains(child) && child->objectName() != QLatin1String("leavingPicture")) delete child;
    build(model, clock, kept);
    for (auto* child : face_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!keeps.contains(child) && child->objectName() != QLatin1String("leavingPicture")) child->show();
    if (glides) glidePartsFrom(partsStood, itemsStood, change);
    if (!onScreen) {
        face_->update();
        return;
    }
    for (auto* part : face_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (isMark(part) && !keeps.contains(part)) ShiftFade{}.insert(*part, curveOf(part));
    if (agentSlot_ && agentSlot_ != kept.agentSlot)
        if (auto* line = agentSlot_->line()) ShiftFade{}.insert(*line, change);
    std::set<std::string> drawsNow;
    std::vector<std::pair<CardDrawnItem*, double>> fading;
    for (auto* item : drawnItems_) {
        drawsNow.insert(item->key());
        const auto was = itemsWere.find(item->key());
        const double from = was == itemsWere.end() ? 0 : was->second.opacity;
        if (from >= 1) continue;
        item->setOpacity(from);
        fading.emplace_back(item, from);
    }
    if (!fading.empty()) {
        if (!itemsFade_) itemsFade_ = new QObject(this);
        animate(itemsFade_, change, 0, 0, 1, [this, fading](double shown) {
            for (const auto& [item, from] : fading) item->setOpacity(from + (1 - from) * shown);
            face_->update();
        });
    }
    const qreal ratio = devicePixelRatioF();
    for (const auto& [key, was] : itemsWere) {
        const QRect stood = was.drawn.toAlignedRect();
        if (drawsNow.contains(key) || !was.paint || stood.isEmpty() || was.opacity <= 0) continue;
        QPixmap picture(stood.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setOpacity(was.opacity);
        painter.translate(-stood.topLeft());
        was.paint(painter, was.drawn, *this);
        painter.end();
        fadeOutPicture(picture, stood, *face_, QSizeF(0, 0), change);
    }
    face_->update();
}

void TaskCard::glidePartsFrom(const std::map<QWidget*, QPoint>& partsStood,
                              const std::map<std::string, QPointF>& itemsStood, const Animation& animation)
{
    auto* column = face_->layout();
    if (!column) return;
    // Placed now as the next layout pass places them: the card is given the height they need, on
    // its holder's curve, and the room it has beyond them stays below them.
    const int width = face_->width();
    column->setGeometry(QRect(0, 0, width, std::max(face_->height(), column->totalHeightForWidth(width))));
    for (const auto& [part, stood] : partsStood)
        if (part->parentWidget() == face_) slideFrom(*part, QPointF(stood - part->pos()), animation);
    std::vector<std::pair<CardDrawnItem*, QPointF>> moved;
    for (auto* item : drawnItems_) {
        const auto stood = itemsStood.find(item->key());
        if (stood == itemsStood.end()) continue;
        const QPointF offset = stood->second - QPointF(item->geometry().topLeft());
        if (offset.manhattanLength() < 0.5) continue;
        item->setShift(offset);
        moved.emplace_back(item, offset);
    }
    if (moved.empty()) return;
    if (!itemsGlide_) itemsGlide_ = new QObject(this);
    animate(itemsGlide_, animation, 0, 1, 0, [this, moved](double left) {
        for (const auto& [item, offset] : moved) item->setShift(offset * left);
        face_->update();
    });
}

QString TaskCard::spokenNow() const
{
    const std::string step = agentSlot_ ? taskCardStepSpoken(content_, agentSlot_->shownStep()) : content_.spokenStep;
    return qt(taskCardSpokenRun({content_.spokenLead, step, content_.spokenTail}));
}

void TaskCard::setShownHeight(std::optional<double> height)
{
    const bool changes = shownHeight_ != height;
    shownHeight_ = height;
    // A part that went just now may fade from a height a change before was drawn at.
    keepLeavingPartsInFrame();
    if (!changes) return;
    if (hoverFade_->level() > 0) castHoverShadow();
    face_->update();
}

void TaskCard::keepLeavingPartsInFrame()
{
    // The face stands at the card's whole height while the frame shrinks; what is left of a part
    // fading there is seen only inside the frame, never over the card gliding up under its edge.
    const QRectF frame = restingFrameRect().translated(-QPointF(face_->pos()));
    const QRect inFrame(QPoint(0, 0), QPoint(face_->width() - 1, static_cast<int>(std::floor(frame.bottom())) - 1));
    for (auto* part : face_->findChildren<QWidget*>(QStringLiteral("leavingPicture"), Qt::FindDirectChildrenOnly)) {
        if (!shownHeight_) {
            if (!part->mask().isEmpty()) part->clearMask();
            continue;
        }
        const QRect kept = inFrame.translated(-part->pos()) & part->rect();
        if (kept == part->rect()) {
            if (!part->mask().isEmpty()) part->clearMask();
        } else if (kept.isEmpty()) {
            // An empty mask would show it whole.
            part->hide();
        } else if (part->mask() != QRegion(kept)) {
            part->setMask(kept);
        }
    }
}

int TaskCard::heightForWidth(int width) const
{
    const int height = face_->layout() ? face_->layout()->totalHeightForWidth(width) : -1;
    return height > 0 ? height : sizeHint().height();
}

TaskCardFrameLook TaskCard::frameLook() const { return taskCardFrameLook(inputs_.isSelected, hovered_, reducesMotion()); }

double TaskCard::liftShown() const { return drawnLift(*this); }

QRectF TaskCard::restingFrameRect() const
{
    const QRectF drawn = shownHeight_ ? QRectF(0, 0, width(), *shownHeight_) : QRectF(rect());
    return drawn.adjusted(marginX, marginTop, -marginX, -marginBottom);
}

QRectF TaskCard::frameRect() const { return restingFrameRect().translated(0, -liftShown()); }

void TaskCard::applyLift()
{
    // Drawn higher, frame and contents alike, between pixels: the card keeps its place and its
    // layout, and the lift rises with the shadow frame by frame.
    setDrawnLift(*this, taskCardFrameLook(false, true, reducesMotion()).lift * hoverFade_->level());
}

ShadowHost* TaskCard::shadowHost() const
{
    return inputs_.isDragPreview ? nullptr : ShadowHost::around(*this);
}

void TaskCard::castHoverShadow()
{
    auto* host = shadowHost();
    if (!host) return;
    // Its host draws the hover's shadow whole, beyond the room around the frame.
    const auto hover = taskCardFrameLook(false, true, true);
    host->cast(*this, frameRect(), radius,
               {hover.shadowOpacity * hoverFade_->level(), hover.shadowRadius, QPointF(0, hover.shadowOffset)});
}

double TaskCard::selectionLevel() const noexcept { return selectionFade_->level(); }

void TaskCard::setSelected(bool selected)
{
    if (inputs_.isSelected == selected) return;
    inputs_.isSelected = selected;
    selectionFade_->setOn(selected);
    AccessibleActions::selectionChanged(*this);
    face_->update();
}

void TaskCard::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    hoverFade_->setOn(true);
    applyLift();
}

void TaskCard::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    hoverFade_->setOn(false);
    applyLift();
}

namespace {

// The cards that keep a picture of themselves, the last drawn last: a board of hundreds keeps
// pictures of about a screen's worth of them.
void keepTaskCardPicture(TaskCard& card)
{
    constexpr std::size_t most = 48;
    thread_local std::vector<QPointer<TaskCard>> keeping;
    std::erase_if(keeping, [&card](const QPointer<TaskCard>& each) { return !each || each == &card; });
    keeping.emplace_back(&card);
    if (keeping.size() > most) {
        keeping.front()->forgetPicture();
        keeping.erase(keeping.begin());
    }
}

} // namespace

void TaskCard::paintFace(QPainter& painter)
{
    const auto rest = taskCardFrameLook(false, false, true);
    const auto hover = taskCardFrameLook(false, true, true);
    const auto selected = taskCardFrameLook(true, false, true);
    const double level = hoverFade_->level();
    const double selection = selectionFade_->level();
    const bool hosted = shadowHost() != nullptr;
    // With a host the hover's shadow is the host's: the card's own fades out under it.
    const auto mix = [level, hosted](double a, double b) { return hosted ? a : a + (b - a) * level; };
    const double ownShadow = hosted ? 1 - level : 1;
    // The lift is drawn over the whole card, its parts included.
    const QRectF frame = restingFrameRect();
    const QColor surface = resolve(P::surface, *this);
    const QColor tint = withOpacity(resolve(P::accentTint, *this), resolve(P::accentTint, *this).alphaF() * selection);
    const QColor unselectedBorder = mixedColour(resolve(rest.border, *this),
                                                withOpacity(resolve(hover.border, *this), hover.borderOpacity), level);
    const QColor border = mixedColour(unselectedBorder, resolve(selected.border, *this), selection);

    const auto paintFrame = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        // A soft shadow: rings of falling strength out to the radius.
        const double shadowRadius = mix(rest.shadowRadius, hover.shadowRadius);
        const double shadowOpacity = mix(rest.shadowOpacity, hover.shadowOpacity) * ownShadow;
        const QRectF shadowFrame = frame.translated(0, mix(rest.shadowOffset, hover.shadowOffset));
        const int rings = std::max(1, static_cast<int>(std::ceil(shadowRadius)));
        painter.setPen(Qt::NoPen);
        for (int ring = rings; ring >= 1; --ring) {
            const double spread = shadowRadius * ring / rings;
            const double strength = shadowOpacity * 2.0 / (rings + 1);
            painter.setBrush(QColor(0, 0, 0, static_cast<int>(std::lround(255 * strength / 2))));
            const QRectF ringRect = shadowFrame.adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2);
            painter.drawRoundedRect(ringRect, radius + spread / 2, radius + spread / 2);
        }
        painter.setBrush(surface);
        painter.drawRoundedRect(frame, radius, radius);
        if (selection > 0) {
            painter.setBrush(tint);
            painter.drawRoundedRect(frame, radius, radius);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border, 1));
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    };

    if ((level != 0 && level != 1) || (selection != 0 && selection != 1) || shownHeight_) {
        paintFrame(painter);
        for (const auto* item : drawnItems_) item->paint(painter, *this);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // What the card's picture shows follows from its record, its size, the place of each part,
    // its look and the appearance's colours.
    std::size_t key = qHashMulti(0, built_, width(), height(), ratio, frame.top(), level, selection, surface.rgba(),
                                 border.rgba(), resolve(P::text1, *this).rgba());
    for (const auto* item : drawnItems_) {
        const QRectF cell = item->drawnFrame();
        key = qHashMulti(key, cell.x(), cell.y(), cell.width(), cell.height(), item->opacity());
    }
    const auto paintAtRest = [&](QPainter& target) {
        // Filling rounded shapes is the costliest part of a card; cards at rest of one size and
        // look share one picture of their frame.
        const QString frameKey = QStringLiteral("taskcard:%1x%2:%3:%4:%5:%6:%7:%8:%9")
                                     .arg(width())
                                     .arg(height())
                                     .arg(frame.top())
                                     .arg(inputs_.isSelected ? 1 : 0)
                                     .arg(level)
                                     .arg(surface.rgba())
                                     .arg(border.rgba())
                                     .arg(ratio)
                                     .arg(hosted ? 1 : 0);
        QPixmap framePicture;
        if (!QPixmapCache::find(frameKey, &framePicture)) {
            framePicture = QPixmap(size() * ratio);
            framePicture.setDevicePixelRatio(ratio);
            framePicture.fill(Qt::transparent);
            QPainter framePainter(&framePicture);
            paintFrame(framePainter);
            framePainter.end();
            QPixmapCache::insert(frameKey, framePicture);
        }
        target.drawPixmap(0, 0, framePicture);
        for (const auto* item : drawnItems_) item->paint(target, *this);
    };
    // A look drawn once is drawn straight: only one drawn again unchanged is worth its picture.
    if (key != pictureKey_) {
        pictureKey_ = key;
        picture_ = QPixmap();
        paintAtRest(painter);
        return;
    }
    if (picture_.isNull()) {
        picture_ = QPixmap(size() * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QPainter offscreen(&picture_);
        offscreen.setFont(painter.font());
        offscreen.setPen(painter.pen());
        offscreen.setLayoutDirection(painter.layoutDirection());
        paintAtRest(offscreen);
        offscreen.end();
        keepTaskCardPicture(*this);
    }
    painter.drawPixmap(0, 0, picture_);
}

void TaskCard::forgetPicture()
{
    picture_ = QPixmap();
}

bool TaskCard::event(QEvent* event)
{
    // The hover's shadow follows the frame as it grows, shrinks or glides to a new width.
    if (event->type() == QEvent::Resize && hoverFade_->level() > 0) castHoverShadow();
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    for (const auto* item : drawnItems_) {
        if (item->help().isEmpty() || !item->geometry().contains(help->pos())) continue;
        QToolTip::showText(help->globalPos(), literalToolTip(item->help()), this, item->geometry());
        return true;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

// ---- Drag preview

DragPreviewLayout dragPreviewLayout(int count)
{
    DragPreviewLayout plan;
    if (count <= 1) return plan;
    plan.padding = 10;
    for (int i = std::min(count - 1, 2); i >= 1; --i) plan.peekOffsets.push_back(4.0 * i);
    plan.badge = Copy::TaskCard::dragCount(count);
    return plan;
}

namespace {

class DragCountBadge final : public QWidget {
public:
    DragCountBadge(const std::string& text, QWidget* parent) : QWidget(parent), text_(qt(text))
    {
        const QFontMetricsF metrics(systemFont(11, QFont::DemiBold));
        setFixedSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text_) + 16)), 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(P::accent, *this));
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setPen(resolve(P::onAccent, *this));
        painter.setFont(systemFont(11, QFont::DemiBold));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

} // namespace

DragPreview::DragPreview(int count, QWidget* card, QWidget* parent)
    : QWidget(parent), plan_(dragPreviewLayout(count)), card_(card)
{
    const int padding = static_cast<int>(plan_.padding);
    card_->setParent(this);
    card_->setFixedWidth(cardWidth);
    const int cardHeight = card_->hasHeightForWidth() ? card_->heightForWidth(cardWidth) : card_->sizeHint().height();
    card_->setGeometry(padding, padding, cardWidth, cardHeight);
    setFixedSize(cardWidth + 2 * padding, cardHeight + 2 * padding);
    if (plan_.badge) {
        auto* badge = new DragCountBadge(*plan_.badge, this);
        badge->move(padding + cardWidth - badge->width() + 8, padding - 8);
        badge->raise();
    }
}

void DragPreview::paintEvent(QPaintEvent*)
{
    if (plan_.peekOffsets.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card's own frame inside its widget: the peeking edges follow it.
    QRectF frame = QRectF(card_->geometry());
    if (auto* taskCard = dynamic_cast<TaskCard*>(card_)) frame = taskCard->frameRect().translated(card_->pos());
    for (const double offset : plan_.peekOffsets) {
        const QRectF edge = frame.translated(offset, offset);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(P::surface, *this));
        painter.drawRoundedRect(edge, TaskCard::radius, TaskCard::radius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(resolve(P::lineSoft, *this), 1));
        painter.drawRoundedRect(edge.adjusted(0.5, 0.5, -0.5, -0.5), TaskCard::radius - 0.5, TaskCard::radius - 0.5);
    }
}

} // namespace kestrove::app
