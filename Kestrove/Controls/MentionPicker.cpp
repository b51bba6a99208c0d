/*
 * Shows the people a text field can mention as a list in two sections and lets the pointer or the
 * field's keys choose one. Candidates become keyed rows, so that a new list can reuse those that
 * still match, and the rows of both sections share one running index that skips the headers. Hover
 * and click go out through the highlight and choose callbacks; a hover marks nothing by itself,
 * the mark comes when the owner calls setSelection or setCandidates. Keys take another path: the
 * filter on the field tries each one on a copy of the owner's state, stores the result and then
 * calls the owner.
 */
#include "Kestrove/Controls/MentionPicker.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Records/Person.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {
namespace {

// The tallest the list gets, in pixels; past it the rows scroll.
constexpr int listCap = 256;

void setThemedInk(QWidget& widget, const ThemedColor& colour)
{
    app::setInk(widget, resolve(colour, widget));
}

// The everyone entry's mark: two people on the line colour.
void drawEveryoneMark(QPainter& painter, const QRectF& at, const QWidget& widget)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(ViewColor::line, widget));
    painter.drawEllipse(at);
    painter.setPen(resolve(ViewColor::text2, widget));
    painter.setFont(systemFont(9, QFont::DemiBold));
    painter.drawText(at, Qt::AlignCenter, symbolGlyph("person.2.fill"));
}

// What a row shows, read as one: an agent for whom it acts, and the role.
QString mentionRowSpoken(const MentionCandidate& candidate)
{
    // An agent "Scout" acting for "Ana" with the role "Reviewer" reads "Scout for Ana, Reviewer".
    // An absent role and an empty one both add nothing, so no comma is left hanging.
    QString spoken = candidate.isEveryone ? QStringLiteral("@everyone")
                     : candidate.agentName
                         ? QString::fromStdString(*candidate.agentName) + QStringLiteral(" for ") + QString::fromStdString(candidate.name)
                         : QString::fromStdString(candidate.name);
    if (candidate.role && !candidate.role->empty()) spoken += QStringLiteral(", ") + QString::fromStdString(*candidate.role);
    return spoken;
}

// One candidate: mark, name, and the role at the trailing end.
class MentionRow final : public QWidget {
    static constexpr int markSize = 20;
    static constexpr int markLeft = 8;

public:
    MentionRow(MentionCandidate candidate, int index, std::function<void(int)> highlight,
               std::function<void(const MentionCandidate&)> choose, QWidget* parent)
        : QWidget(parent), candidate_(std::move(candidate)), index_(index), highlight_(std::move(highlight)),
          choose_(std::move(choose))
    {
        setObjectName(QStringLiteral("mentionRow"));
        setFixedHeight(MentionPicker::rowHeight);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(mentionRowSpoken(candidate_));
        AccessibleActions::on(*this)
            .oneElement(QAccessible::Button)
            .pressable([this] { pick(); })
            // An item of the list the arrows move through, told selected and nothing otherwise: as
            // radio buttons every other row was heard "not checked".
            .selectable([this] { return selected_; }, AccessibleActions::Choice::amongSeveral);
        // The everyone entry gets no child widget: paintEvent draws its mark in the same place, so
        // both kinds line up.
        QWidget* mark = nullptr;
        if (candidate_.agentName)
            mark = new AgentMark(*candidate_.agentName, markSize, this);
        else if (!candidate_.isEveryone)
            mark = new Avatar(Person{candidate_.personId, candidate_.name, candidate_.initials, ActorKind::human},
                              markSize, AvatarRole::plain, this);
        if (mark) {
            // Keeps hover and clicks over the mark with the row.
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
            mark->setGeometry(markLeft, (MentionPicker::rowHeight - markSize) / 2, markSize, markSize);
        }
    }

    // placeCandidates compares this with the new candidate to tell whether the row still shows the
    // right thing.
    const MentionCandidate& candidate() const noexcept { return candidate_; }
    // Its place in the joined list, which a narrower list moves.
    void setIndex(int index) { index_ = index; }

    void setSelected(bool selected)
    {
        // markSelection calls this on each row at every change, so the rows that stay as they were
        // must neither tell screen readers of a change nor repaint.
        if (selected == selected_) return;
        selected_ = selected;
        AccessibleActions::selectionChanged(*this);
        update();
    }
    bool selected() const noexcept { return selected_; }

protected:
    void enterEvent(QEnterEvent*) override
    {
        // Passes the joined index, which is why setIndex has to run whenever the list changes.
        if (highlight_) highlight_(index_);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so dragging off the row before letting go chooses nothing.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
        pick();
    }

    void pick() const
    {
        // The owner may remove the picker while choosing: nothing of this row is touched after.
        const auto choose = choose_;
        // The callback takes its candidate by reference, so what it refers to must outlive the
        // row, just as the function being run must.
        const auto candidate = candidate_;
        if (choose) choose(candidate);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (selected_) {
            QPainterPath back;
            back.addRoundedRect(QRectF(rect()), 6, 6);
            painter.fillPath(back, resolve(ViewColor::accentTint, *this));
        }
        const QRectF inner = QRectF(rect()).adjusted(markLeft, 0, -markLeft, 0);
        const QRectF mark(inner.left(), inner.center().y() - markSize / 2.0, markSize, markSize);
        if (candidate_.isEveryone) drawEveryoneMark(painter, mark, *this);

        const QFont nameFont = systemFont(13);
        // 11.5 points, to the nearest whole pixel.
        const QFont roleFont = systemFont(12);
        const QFontMetrics nameMetrics(nameFont);
        const QFontMetrics roleMetrics(roleFont);
        // The text starts 8 + 20 + 9 = 37 pixels from the row's left edge and may run to 8 pixels
        // before its right edge.
        const double textLeft = mark.right() + 9;
        const double room = inner.right() - textLeft;
        const QString role = candidate_.role ? QString::fromStdString(*candidate_.role) : QString();
        // The gap is taken off the room only when there is a role to keep apart from the name.
        const int gap = role.isEmpty() ? 0 : 8;

        QString name;
        QString suffix;
        if (candidate_.isEveryone) {
            name = QStringLiteral("@everyone");
        } else if (candidate_.agentName) {
            name = QString::fromStdString(*candidate_.agentName);
            suffix = QStringLiteral(" for ") + QString::fromStdString(candidate_.name);
        } else {
            name = QString::fromStdString(candidate_.name);
        }
        // Whole pixels rounded up: a width rounded down makes elidedText cut a text that fits.
        const int nameWidth = int(std::ceil(QFontMetricsF(nameFont).horizontalAdvance(name + suffix)));
        int roleWidth = int(std::ceil(QFontMetricsF(roleFont).horizontalAdvance(role)));
        int nameRoom = 0;
        if (candidate_.isEveryone) {
            // "@everyone" keeps its full size; the role gives way.
            nameRoom = nameWidth;
            // With a room of 120, a name of 80 and a role of 60, the role gets 120 - 80 - 8 = 32
            // and is cut to that; a negative rest becomes 0 and the role is not drawn.
            roleWidth = std::max(0, std::min(roleWidth, int(room) - nameWidth - gap));
        } else {
            // Here the role keeps its width and the name gives way: with a room of 200, a name of
            // 180 and a role of 60, the name gets 200 - 60 - 8 = 132.
            nameRoom = std::max(0, std::min(nameWidth, int(room) - roleWidth - gap));
        }

        painter.setFont(nameFont);
        const QRectF nameRect(textLeft, inner.top(), nameRoom, inner.height());
        if (suffix.isEmpty()) {
            painter.setPen(resolve(ViewColor::text1, *this));
            painter.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                             nameMetrics.elidedText(name, Qt::ElideRight, nameRoom));
        } else {
            // Name and suffix are cut as one string and split afterwards, so there is a single
            // ellipsis at the end. "Scout for A…" splits into "Scout" and " for A…"; if the cut
            // falls inside the name, as in "Sco…", the first part takes the whole string and the
            // second is empty.
            const QString whole = nameMetrics.elidedText(name + suffix, Qt::ElideRight, nameRoom);
            const QString agent = whole.left(std::min<qsizetype>(name.size(), whole.size()));
            painter.setPen(resolve(ViewColor::text1, *this));
            painter.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft, agent);
            painter.setPen(resolve(ViewColor::text3, *this));
            // The second part starts where the first one ends, as both belong to one run of text
            // in two colours.
            painter.drawText(nameRect.adjusted(nameMetrics.horizontalAdvance(agent), 0, 0, 0),
                             Qt::AlignVCenter | Qt::AlignLeft, whole.mid(agent.size()));
        }
        if (!role.isEmpty() && roleWidth > 0) {
            painter.setFont(roleFont);
            painter.setPen(resolve(ViewColor::text3, *this));
            painter.drawText(QRectF(inner.right() - roleWidth, inner.top(), roleWidth, inner.height()),
                             Qt::AlignVCenter | Qt::AlignRight, roleMetrics.elidedText(role, Qt::ElideRight, roleWidth));
        }
    }

private:
    MentionCandidate candidate_;
    // 0 only until placeCandidates numbers the rows, which it does right after making them.
    int index_ = 0;
    std::function<void(int)> highlight_;
    std::function<void(const MentionCandidate&)> choose_;
    bool selected_ = false;
};

QWidget* keyHints(QWidget* parent)
{
    auto* footer = new QWidget(parent);
    // paintEvent finds the footer by this name to draw the line above it.
    footer->setObjectName(QStringLiteral("mentionKeyHints"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(8, 8, 8, 4);
    row->setSpacing(12);
    const std::pair<const char16_t*, const char*> hints[] = {
        {u"\u2191\u2193", "to move"}, {u"\u21A9", "to mention"}, {u"Esc", "to close"}};
    for (const auto& [keys, words] : hints) {
        auto* label = new QLabel(QString::fromLatin1(words), footer);
        label->setTextFormat(Qt::PlainText);
        label->setFont(systemFont(12));
        setThemedInk(*label, ViewColor::text3);
        row->addWidget(keyLegendItem(QString::fromUtf16(keys).toStdString(), *label, 5, footer));
    }
    // The legend is for the eye only; screen readers skip it.
    AccessibleActions::on(*footer).hidden();
    row->addStretch(1);
    return footer;
}

bool isArrowOrReturnOrEscape(int key)
{
    return key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Escape;
}

} // namespace

// The header heights repeat those of headerHeight in placeCandidates and must change with them, or
// the list gets a gap or scrolls without need. Two candidates on the task and three in the team
// take five rows plus 22 + 26 = 48; a team section alone has a header of 22. No candidates give 0.
int mentionListHeight(std::size_t onTaskCount, std::size_t teamCount)
{
    const std::size_t rows = (onTaskCount + teamCount) * MentionPicker::rowHeight;
    const std::size_t headers = (onTaskCount > 0 ? 22 : 0) + (teamCount > 0 ? (onTaskCount > 0 ? 26 : 22) : 0);
    return static_cast<int>(std::min<std::size_t>(rows + headers, listCap));
}

// Changes only the state it is given, so a caller can try a key on a copy. The result tells
// whether the key was used and whether it chooses the selected row; an unused key is left to the
// field.
MentionKeyEffect applyMentionKey(MentionPickerState& state, int key, Qt::KeyboardModifiers modifiers, bool composing,
                                 std::string_view text, int rowCount)
{
    // The keypad modifier is not among these, since macOS sets it on the plain arrow keys too.
    // While an input method composes, arrows and Return belong to it.
    const auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (rowCount <= 0 || composing || (modifiers & held) || !isArrowOrReturnOrEscape(key)) return {};
    switch (key) {
    case Qt::Key_Down: state.move(1, rowCount); return {true, false};
    case Qt::Key_Up: state.move(-1, rowCount); return {true, false};
    case Qt::Key_Escape: state.close(text); return {true, false};
    default: break;
    }
    // Return with no valid row selected, such as selection 3 of 3 rows, is not consumed and
    // reaches the field as usual.
    if (state.selection < 0 || state.selection >= rowCount) return {};
    return {true, true};
}

MentionPicker::MentionPicker(std::vector<MentionCandidate> onTask, std::vector<MentionCandidate> team, int selection,
                             std::function<void(int)> highlight, std::function<void(const MentionCandidate&)> choose,
                             QWidget* parent)
    : QFrame(parent), highlight_(std::move(highlight)), choose_(std::move(choose)), selection_(selection)
{
    setObjectName(QStringLiteral("mentionPicker"));
    setAccessibleName(QStringLiteral("People to mention"));
    // Its name says what the rows inside it are; a filler's would never be heard.
    AccessibleActions::on(*this).group();
    setFixedWidth(pickerWidth);
    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(0);

    list_ = new QScrollArea(this);
    list_->setObjectName(QStringLiteral("mentionList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setWidgetResizable(true);
    // The keys that move through the rows stay in the field the picker serves.
    list_->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(list_);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(0);
    column->addStretch(1);
    setScrolledContent(*list_, content, {});
    // The list reaches the picker's sides and its bar lies over the rows' margin there, so that
    // typing that brings or takes the bar leaves every row as it is; the key hints line up with them.
    layScrollBarOverContent(*list_);
    const int side = std::max(6, clearOfLaidOverBar(*list_));
    stack->setContentsMargins(0, 6, 0, 6);
    column->setContentsMargins(side, 0, side, 0);
    // Has to exist before placeCandidates, which fills it.
    rows_ = new KeyedRows(*column);
    stack->addWidget(list_);
    placeCandidates(std::move(onTask), std::move(team));
    auto* hints = new QHBoxLayout;
    hints->setContentsMargins(side, 0, side, 0);
    hints->addWidget(keyHints(this));
    stack->addLayout(hints);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 115));
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 12);
    setGraphicsEffect(shadow);
    // Only a later change scrolls: the list appears at its top.
    markSelection();
}

MentionPicker::~MentionPicker() = default;

void MentionPicker::setCandidates(std::vector<MentionCandidate> onTask, std::vector<MentionCandidate> team,
                                  int selection)
{
    // The marks are set again even when the index is the same, because new rows start unselected
    // and kept ones may have moved to another index. Only a changed index goes through
    // setSelection, which scrolls.
    placeCandidates(std::move(onTask), std::move(team));
    if (selection != selection_)
        setSelection(selection);
    else
        markSelection();
}

void MentionPicker::placeCandidates(std::vector<MentionCandidate> onTask, std::vector<MentionCandidate> team)
{
    // The sections' headers, then each candidate under its identity: a candidate that still
    // matches keeps its row, and with it the pointer's hover.
    const std::string onTaskHeader = "section\nonTask";
    const std::string teamHeader = "section\nteam";
    // Two lists in step: the entry at one place in keys has its candidate at the same place in
    // candidates, null for a header. The pointers lead into onTask and team, which live until this
    // call ends; each row copies its candidate.
    std::vector<RowKey> keys;
    std::vector<const MentionCandidate*> candidates;
    const auto section = [&](const std::string& header, const std::vector<MentionCandidate>& members) {
        if (members.empty()) return;
        keys.emplace_back(header);
        candidates.push_back(nullptr);
        for (const MentionCandidate& candidate : members) {
            keys.emplace_back(candidate.id());
            candidates.push_back(&candidate);
        }
    };
    section(onTaskHeader, onTask);
    section(teamHeader, team);
    // A candidate listed twice has a row for each place.
    keys = distinctRowKeys(keys);
    // A later section gets 4 more points above its title.
    const auto headerHeight = [&](const RowKey& key) {
        // 26 for the team header under a first section, 22 otherwise. The first section can come
        // or go while the team header is kept, so its height is set again on reuse.
        return (key == RowKey(teamHeader) && !onTask.empty() ? 22 : 18) + 4;
    };
    QWidget* content = list_->widget();
    // The list follows the text as it is typed, at once.
    rows_->setRows(
        keys,
        [&](const RowKey& key, std::size_t at) -> QWidget* {
            if (!candidates[at]) {
                const char* title = key == RowKey(teamHeader) ? "Project team" : "On this Task";
                auto* header = new QLabel(content);
                setCapitalsText(*header, title);
                header->setTextFormat(Qt::PlainText);
                header->setObjectName(QStringLiteral("mentionSectionHeader"));
                AccessibleActions::on(*header).heading();
                QFont font = brandFont("HaasGrotTextTrial-65Medium", 10);
                font.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
                header->setFont(font);
                setThemedInk(*header, ViewColor::text3);
                header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
                header->setContentsMargins(8, 0, 8, 4);
                header->setFixedHeight(headerHeight(key));
                return header;
            }
            // The index is provisional: the real one is set below, once the order of all rows is
            // known.
            return new MentionRow(*candidates[at], 0, highlight_, choose_, content);
        },
        [&](const RowKey& key, QWidget& row, std::size_t at) {
            if (!candidates[at]) {
                row.setFixedHeight(headerHeight(key));
                return true;
            }
            // A row paints and speaks from the copy it was built with, so it will do only while
            // that copy equals the new candidate. The same person with a changed role keeps the
            // key but fails this test.
            return static_cast<MentionRow&>(row).candidate() == *candidates[at];
        },
        false);
    // Gathers the rows without the headers, so header, A, B, header, C gives A, B, C the indexes
    // 0, 1 and 2, the numbers that the selection and the callbacks use.
    candidates_.clear();
    for (std::size_t at = 0; at < keys.size(); ++at)
        if (candidates[at]) candidates_.push_back(static_cast<MentionRow*>(rows_->rows()[at]));
    for (std::size_t index = 0; index < candidates_.size(); ++index)
        static_cast<MentionRow*>(candidates_[index])->setIndex(static_cast<int>(index));
    list_->setFixedHeight(mentionListHeight(onTask.size(), team.size()));
}

void MentionPicker::markSelection()
{
    // A selection outside the list, such as -1, leaves no row marked.
    for (std::size_t i = 0; i < candidates_.size(); ++i)
        static_cast<MentionRow*>(candidates_[i])->setSelected(static_cast<int>(i) == selection_);
}

QWidget* MentionPicker::row(int index) const
{
    // Null for an index outside the list, which setSelection relies on to skip scrolling.
    return index >= 0 && index < rowCount() ? candidates_[static_cast<std::size_t>(index)] : nullptr;
}

void MentionPicker::setSelection(int selection)
{
    selection_ = selection;
    markSelection();
    if (auto* shown = row(selection)) {
        // Rows just added or moved have no final position until the layout has run, and the
        // scrolling below goes by their position.
        list_->widget()->layout()->activate();
        list_->ensureWidgetVisible(shown, 0, 0);
    }
}

void MentionPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    // The half pixel puts the middle of the one-pixel outline on pixel centres, so it is drawn
    // sharp and not cut at the edge.
    plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(plate, resolve(ViewColor::raised, *this));
    painter.setPen(QPen(resolve(ViewColor::line, *this), 1));
    painter.drawPath(plate);
    auto* footer = findChild<QWidget*>(QStringLiteral("mentionKeyHints"));
    // The footer is a direct child of the picker, so its position is already in the picker's
    // coordinates. The line lies along its top edge, between the list and the hints.
    if (footer) painter.fillRect(QRect(footer->x(), footer->y(), footer->width(), 1), resolve(ViewColor::lineFaint, *this));
}

MentionKeyFilter::MentionKeyFilter(QWidget& field, MentionPickerState& state, Owner owner)
    : QObject(&field), field_(field), state_(state), owner_(std::move(owner))
{
    // The filter is a child of the field and goes with it; the state is held by reference and must
    // outlive the filter. The owner has to supply text, rowCount and choose, which are called
    // untested, while changed and spoken may be left empty.
    field.installEventFilter(this);
}

bool MentionKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &field_) return false;
    if (event->type() == QEvent::InputMethod) {
        // Composing lasts as long as the input method has uncommitted text. The event itself goes
        // on to the field, which needs it.
        composing_ = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    if (!field_.hasFocus()) return false;
    const std::string text = owner_.text();
    if (!state_.isOpen(text)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // One key stroke can arrive twice, first as ShortcutOverride and then as KeyPress. Trying it
    // on a copy keeps the first from moving the selection: from row 0, Down leaves 0 at the
    // override and stores 1 at the press, not 2.
    MentionPickerState probe = state_;
    const auto effect = applyMentionKey(probe, key->key(), key->modifiers(), composing_, text, owner_.rowCount());
    if (!effect.consumed) return false;
    // Claim the key before shortcuts see it; act on the press itself.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override tells Qt to deliver the key as an ordinary press instead of
        // running a shortcut bound to it.
        event->accept();
        return true;
    }
    const int before = state_.selection;
    // Stored before the owner is called, so that its callbacks already find the new selection or
    // the closed list.
    state_ = probe;
    if (effect.choose)
        owner_.choose(state_.selection);
    else if (owner_.changed)
        owner_.changed();
    // Focus stays in the field, so a screen reader would not notice the move by itself. A choice
    // is not announced here, nor a key that leaves the selection where it was.
    if (!effect.choose && state_.selection != before && owner_.spoken) announce(&field_, owner_.spoken(state_.selection));
    return true;
}

} // namespace kestrove::app
