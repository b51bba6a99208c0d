/*
 * Shows the due, stuck and next sections as lists of clickable rows that are updated in place.
 * Each list derives plain row contents from its records and, in placeRows(), compares them with
 * the contents shown before. Rows are matched by Task id, or by the item's own key in the stuck
 * list, and one whose content is unchanged keeps its body. BriefListRow is the button around a
 * body: it carries the hover, the focus mark and the hairline. A list must therefore replace its
 * content first and pass the old one along, since that comparison decides what is rebuilt.
 */
#include "Kestrove/Brief/BriefTaskLists.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Brief/BriefLane.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

// Each row has a layout of its own, so columns line up from row to row only because these widths
// are fixed.
constexpr int briefProjectCellWidth = 190;
constexpr int briefOwnerCellWidth = 168;

ThemedLabel* briefListText(const std::string& text, const ThemedColor& colour, const QFont& font, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    return label;
}

// A fixed-width cell holding `view` at its leading edge.
QWidget* briefListCell(QWidget* view, int width, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    cell->setFixedWidth(width);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view->setParent(cell);
    // The alignment leaves a narrow view at its own width instead of stretching it over the cell,
    // while the cell keeps its width whatever the view asks for.
    layout->addWidget(view, 1, Qt::AlignLeading | Qt::AlignVCenter);
    return cell;
}

// The Project of a due or next row: its route dot and its name.
QWidget* briefProjectCell(const ProjectReference& project, QWidget* parent)
{
    auto* pair = new QWidget(parent);
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);
    layout->addWidget(new RouteDot(project.routeColour, 10, pair), 0, Qt::AlignVCenter);
    auto* name = briefListText(project.name, P::text1, systemFont(13.5, QFont::DemiBold), pair);
    // The name elides and takes the stretch, so a long one is cut within the cell and the dot
    // stays whole.
    name->setElided(true);
    layout->addWidget(name, 1);
    return briefListCell(pair, briefProjectCellWidth, parent);
}

// Project, identifier and title: how due and next rows begin.
void addBriefTaskCells(QHBoxLayout& row, const ProjectReference& project, const std::string& identifier,
                       const std::string& title, QWidget* parent)
{
    row.addWidget(briefProjectCell(project, parent));
    row.addWidget(new LaneIdentifier(identifier, parent));
    auto* text = briefListText(title, P::text1, systemFont(13.5), parent);
    text->setElided(true);
    // The title alone stretches, which pushes the cell the caller adds next to the trailing edge.
    // The spacing after it comes on top of the layout's own.
    row.addWidget(text, 1);
    row.addSpacing(12);
}

// The kind column: 112 wide, or wider where the face needs it for the longest kind's name.
int stuckKindColumnWidth(const QFont& font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    // All the listed kinds are measured, not just those in the brief, so the column is equally
    // wide in each row and does not shift when items change. A new kind has to be added here too,
    // or its name may be cut.
    for (const auto kind : {BriefStuckKind::blocked, BriefStuckKind::unconfirmed, BriefStuckKind::proposal,
                            BriefStuckKind::openQuestion, BriefStuckKind::decisionRequest, BriefStuckKind::unknown})
        widest = std::max(widest, metrics.horizontalAdvance(qt(stuckKindLook(kind).name)));
    // The sum is the symbol's cell, the gap, the widest name and one to spare. A widest name of 80
    // needs 102, so 112 holds; one of 100.4 needs 122.4 and gives 123.
    return std::max(112, static_cast<int>(std::ceil(14 + 7 + widest + 1)));
}

QHBoxLayout* briefRowLayout(QWidget* content, int spacing)
{
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

// The owner's avatar with room at its trailing edge for the agent's badge laid over its corner.
class NextOwnerAvatar final : public QWidget {
public:
    static constexpr double avatarSize = 20;
    static constexpr double badgeSize = 11;

    NextOwnerAvatar(const Person& owner, const std::optional<std::string>& agent, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("nextOwnerAvatar"));
        // Tall enough for the badge below the avatar, which stays centred.
        const double trailing = agent ? 0.62 * badgeSize : 0;
        const double height = agent ? avatarSize + 2 * 5 : avatarSize;
        // With an agent the width is 20 + 0.62 × 11 = 26.82, rounded up to 27, and the height is
        // 30, so the avatar starts at y = 5. Without one the widget is 20 by 20.
        setFixedSize(static_cast<int>(std::ceil(avatarSize + trailing)), static_cast<int>(height));
        const QRectF avatarFrame(0, (height - avatarSize) / 2, avatarSize, avatarSize);
        auto* avatar = new Avatar(owner, avatarSize, AvatarRole::executing, this);
        avatar->setGeometry(avatarFrame.toAlignedRect());
        if (agent) {
            auto* badge = agentBadge(*agent, P::surface, badgeSize, this);
            // toAlignedRect() rounds outwards, so a frame with fractions still holds the whole
            // badge.
            badge->setGeometry(agentBadgeFrame(avatarFrame, badgeSize).toAlignedRect());
            // The badge overlaps the avatar's corner and has to be the upper of the two siblings.
            badge->raise();
        }
    }
};

} // namespace

BriefListRow::BriefListRow(Rule rule, QWidget* parent) : QAbstractButton(parent), rule_(rule)
{
    new FocusMarkOver(*this, 8);
    setCursor(Qt::PointingHandCursor);
    // The fixed vertical policy makes sizeHint() the row's height, so rows do not share out spare
    // room in the list.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hoverHighlight(*this, 6, false);
}

// Takes `content` over as a child in place of any earlier one. The first content, or one set while
// the row is not visible, goes in directly; a visible row plays the exchange on a LayoutMotion
// made when first needed.
void BriefListRow::setContent(QWidget* content, int verticalPadding, int minimumHeight)
{
    content->setParent(this);
    // Mouse events pass through the body to the row, which is the button, so a click on any cell
    // counts as a click on the row.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cast holds as long as nothing but this method gives the row a layout. That layout has
    // one item at most, the body at index 0.
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    if (!layout) layout = new QHBoxLayout(this);
    auto* old = layout->count() ? layout->itemAt(0)->widget() : nullptr;
    const auto swap = [&] {
        layout->setContentsMargins(0, verticalPadding, 0, verticalPadding);
        if (old) {
            // replaceWidget() hands back the old layout item for the caller to delete, but not the
            // widget in it. The widget is hidden at once and deleted later, when no event can
            // still be running in it.
            delete layout->replaceWidget(old, content);
            old->hide();
            old->deleteLater();
            // A child given to a parent that is already visible starts out hidden.
            content->show();
        } else {
            layout->addWidget(content);
        }
        setMinimumHeight(minimumHeight);
    };
    // A newer record's words over the ones shown: the old ones' picture fades where they stood.
    if (!old || !isVisible()) return swap();
    if (!contentMotion_) contentMotion_ = new LayoutMotion(*this);
    // swap refers to this call's locals, so it has to run before play() returns.
    contentMotion_->play(Animation::gentle().keepingCurve(), swap);
}

// The hairline is painted over the content and takes no room, so a changed rule needs a repaint
// but no new layout.
void BriefListRow::setRule(Rule rule)
{
    if (rule == rule_) return;
    rule_ = rule;
    update();
}

// The minimum height from setContent() is a floor: a body 30 high in a row with a minimum of 44
// gives 44. With a minimum of 0 the layout alone decides.
QSize BriefListRow::sizeHint() const
{
    const QSize hint = layout() ? layout()->sizeHint() : QSize();
    return {hint.width(), std::max(hint.height(), minimumHeight())};
}

// Uses the layout's minimum width, which lets a row become narrower than it would like to be, with
// the same floor for the height.
QSize BriefListRow::minimumSizeHint() const
{
    const QSize hint = layout() ? layout()->minimumSize() : QSize();
    return {hint.width(), std::max(hint.height(), minimumHeight())};
}

void BriefListRow::paintEvent(QPaintEvent*)
{
    // The hover highlight painted already, behind; the hairline lies over it.
    if (rule_ == Rule::none) return;
    QPainter painter(this);
    // The bottom rule lies on the last line inside the row: y = 43 in a row 44 high. Only top and
    // bottom reach this point.
    painter.fillRect(QRectF(0, rule_ == Rule::top ? 0 : height() - 1, width(), 1), resolve(P::line, *this));
}

namespace {

BriefListRow::Rule hairlineRule(bool hairline) { return hairline ? BriefListRow::Rule::top : BriefListRow::Rule::none; }

// Whether a row shows the same but for its hairline, which the row takes in place.
template <class Content> bool showsTheSame(Content shown, const Content& line)
{
    // `shown` is a copy, so taking the other line's hairline changes nothing in the list. What can
    // still differ is what the body is built from.
    shown.hairline = line.hairline;
    return shown == line;
}

// The Tasks' rows, kept by Task: a row takes its new content and hairline in place, keeping the
// pointer over it, and the list's rows come, go and glide on the list's motion.
template <class Content>
void keepTaskRows(KeyedRows& list, const std::vector<Content>& before, const std::vector<Content>& lines,
                  const std::function<QWidget*(const Content&, BriefListRow&)>& body,
                  const std::function<void(BriefListRow&, std::int64_t taskId)>& clicks,
                  std::vector<BriefListRow*>& rows, QWidget& owner, bool animated)
{
    std::vector<std::int64_t> ids;
    for (const Content& line : lines) ids.push_back(line.taskId);
    // The keys are made distinct in case a Task is listed twice. The old lines go through the same
    // steps below, so the old and the new line of a Task meet under one key.
    const auto keys = distinctRowKeys(rowKeys(ids));
    std::map<RowKey, const Content*> shown;
    const auto beforeKeys = [&] {
        std::vector<std::int64_t> old;
        for (const Content& line : before) old.push_back(line.taskId);
        return distinctRowKeys(rowKeys(old));
    }();
    // The map points into `before`, which the caller has to keep alive and unchanged until
    // setRows() is done.
    for (std::size_t at = 0; at < beforeKeys.size(); ++at) shown.emplace(beforeKeys[at], &before[at]);
    // The first callback makes a row for a new key, the second brings a kept row up to date.
    // Clicks are connected only in the first: the Task id belongs to the key and stays right, and
    // connecting again would open the Task twice for one click.
    list.setRows(
        keys,
        [&](const RowKey&, std::size_t index) -> QWidget* {
            auto* row = new BriefListRow(hairlineRule(lines[index].hairline), &owner);
            row->setContent(body(lines[index], *row), 0, 44);
            clicks(*row, lines[index].taskId);
            return row;
        },
        [&](const RowKey& key, QWidget& widget, std::size_t index) {
            auto& row = static_cast<BriefListRow&>(widget);
            row.setRule(hairlineRule(lines[index].hairline));
            const auto found = shown.find(key);
            // The hairline is already set above, so a line that differs in nothing else keeps its
            // body. A key without an old line to compare with gets a new one.
            if (found == shown.end() || !showsTheSame(*found->second, lines[index]))
                row.setContent(body(lines[index], row), 0, 44);
            return true;
        },
        animated);
    // Read back after each update, since rows have come, gone or moved. NextList::refreshOwners()
    // relies on entry n showing line n.
    rows.clear();
    for (QWidget* row : list.rows()) rows.push_back(static_cast<BriefListRow*>(row));
}

} // namespace

DueList::DueList(AppModel& model, std::vector<BriefDueItem> items, QWidget* parent)
    : QWidget(parent), model_(&model), content_(dueListContent(items, platform::userLocale()))
{
    setObjectName(QStringLiteral("dueList"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    summary_ = briefListText(content_.summary, P::text1, systemFont(13, QFont::DemiBold), this);
    summary_->setObjectName(QStringLiteral("dueSummary"));
    summary_->setContentsMargins(0, 0, 0, 8);
    stack->addWidget(summary_);
    list_ = new KeyedRows(*stack, 1);
    // There is nothing to compare with yet, so each row is made new and without motion.
    placeRows({}, false);
}

void DueList::setItems(std::vector<BriefDueItem> items)
{
    // Moved out before content_ is assigned, because placeRows() needs the old lines and the new
    // ones side by side.
    DueListContent before = std::move(content_);
    content_ = dueListContent(items, platform::userLocale());
    summary_->setText(qt(content_.summary));
    placeRows(before, true);
}

void DueList::placeRows(const DueListContent& before, bool animated)
{
    keepTaskRows<DueRowContent>(
        *list_, before.rows, content_.rows,
        [](const DueRowContent& line, BriefListRow& row) -> QWidget* {
            auto* body = new QWidget(&row);
            auto* layout = briefRowLayout(body, 12);
            addBriefTaskCells(*layout, line.project, line.identifier, line.title, body);
            layout->addWidget(new StatusPill(line.pill.label, line.pill.symbol, line.pill.tone, false, true, body), 0,
                              Qt::AlignVCenter);
            return body;
        },
        [this](BriefListRow& row, std::int64_t taskId) {
            // The id is captured by value, so the row opens its own Task wherever in the list it
            // has moved to.
            connect(&row, &QAbstractButton::clicked, this, [owner = model_, taskId] {
                if (owner) owner->openTask(taskId);
            });
        },
        rows_, *this, animated);
}

namespace {

platform::Instant stuckListClock(const AppModel& model)
{
    // The model's clock comes first where it has one; the system's is the fallback.
    return model.wallClock() ? model.wallClock()->now() : platform::SystemWallClock().now();
}

} // namespace

// The records are kept beside the derived content because opening an item takes the record itself.
// model_ is a reference, so the model has to outlive the list.
StuckList::StuckList(AppModel& model, std::vector<BriefStuckItem> items, platform::Instant now, QWidget* parent)
    : QWidget(parent), model_(model), items_(std::move(items))
{
    setObjectName(QStringLiteral("stuckList"));
    content_ = stuckRows(items_, now, stuckListClock(model), platform::userLocale());
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    list_ = new KeyedRows(*stack);
    placeRows({}, false);
}

void StuckList::setItems(std::vector<BriefStuckItem> items, platform::Instant now)
{
    // items_ and content_ have to change together: the rows show the content, while a click looks
    // its key up in the items.
    items_ = std::move(items);
    auto before = std::move(content_);
    content_ = stuckRows(items_, now, stuckListClock(model_), platform::userLocale());
    placeRows(before, true);
}

QWidget* StuckList::makeBody(const StuckRowContent& line, BriefListRow& row) const
{
    const QFont titleFont = systemFont(13.5, QFont::Medium);
    const QFont kindFont = systemFont(12.5);
    // The leading cells sit on the title's first line, so their baselines meet it.
    const int firstLine = static_cast<int>(std::ceil(QFontMetricsF(titleFont).height()));
    // Gives a cell the height of the title's first line. Together with the top alignment this
    // centres the smaller texts on that line and not on the block of title and detail.
    const auto onFirstLine = [firstLine](QWidget* view) {
        view->setFixedHeight(firstLine);
        return view;
    };
    auto* body = new QWidget(&row);
    auto* layout = briefRowLayout(body, 12);

    auto* age = briefListText(line.age, P::text1, systemFont(13, QFont::DemiBold, FontDesign::monospaced), body);
    // placeRows() finds the label by this name to change the age without building a new body.
    age->setObjectName(QStringLiteral("stuckAge"));
    layout->addWidget(onFirstLine(briefListCell(age, 28, body)), 0, Qt::AlignTop);

    auto* kind = new QWidget(body);
    auto* kindRow = briefRowLayout(kind, 7);
    auto* symbol = new SymbolView(line.kind.symbol, 12, toneColor(line.kind.tone), kind);
    symbol->setWeight(1.3);
    // The symbol's cell has a fixed width, so the names start at the same place in each row. The
    // 14 here and the spacing of 7 are figures stuckKindColumnWidth() adds up, and they have to
    // change along with it.
    kindRow->addWidget(briefListCell(symbol, 14, kind), 0, Qt::AlignVCenter);
    auto* kindName = briefListText(line.kind.name, P::text2, kindFont, kind);
    kindName->setElided(true);
    kindRow->addWidget(kindName, 1);
    layout->addWidget(onFirstLine(briefListCell(kind, stuckKindColumnWidth(kindFont), body)), 0, Qt::AlignTop);

    layout->addWidget(onFirstLine(new LaneIdentifier(line.identifier, body)), 0, Qt::AlignTop);

    // Title and detail share the one stretching column and both elide, so long words do not make
    // the row higher.
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    auto* title = briefListText(line.title, P::text1, titleFont, body);
    title->setElided(true);
    texts->addWidget(title);
    auto* detail = briefListText(line.detail, P::text3, systemFont(12), body);
    detail->setElided(true);
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    layout->addSpacing(12);
    // The Project stands last here and takes the width the next list gives its owner, so the two
    // lists end in equally wide columns.
    layout->addWidget(onFirstLine(briefListCell(new ProjectLabel(line.project, body), briefOwnerCellWidth, body)), 0,
                      Qt::AlignTop);
    return body;
}

// Does the work of keepTaskRows() in its own way, because a stuck row is matched by its item's
// key, looks its item up when clicked and can change its age alone.
void StuckList::placeRows(const std::vector<StuckRowContent>& before, bool animated)
{
    std::vector<RowKey> keys;
    for (const StuckRowContent& line : content_) keys.emplace_back(line.key);
    keys = distinctRowKeys(keys);
    std::vector<RowKey> beforeKeys;
    for (const StuckRowContent& line : before) beforeKeys.emplace_back(line.key);
    beforeKeys = distinctRowKeys(beforeKeys);
    std::map<RowKey, const StuckRowContent*> shown;
    for (std::size_t at = 0; at < beforeKeys.size(); ++at) shown.emplace(beforeKeys[at], &before[at]);
    // The age and the help change on the row's own label; other words take a new body in the row.
    const auto sameButAge = [](StuckRowContent shown, const StuckRowContent& line) {
        // Suppose only the age goes from 3d to 4d: with age and help copied over, the two lines
        // compare equal, and the update below changes one label and leaves the body.
        shown.age = line.age;
        shown.help = line.help;
        return shown == line;
    };
    list_->setRows(
        keys,
        [&](const RowKey& key, std::size_t index) -> QWidget* {
            auto* row = new BriefListRow(BriefListRow::Rule::bottom, this);
            row->setToolTip(qt(content_[index].help));
            // There is no minimum height here: the row is as high as its body plus 11 above and 11
            // below.
            row->setContent(makeBody(content_[index], *row), 11, 0);
            // The item as the list holds it when the row is clicked, a newer brief's included.
            connect(row, &QAbstractButton::clicked, this, [this, key] {
                // The keys are made distinct in the same way as the row's own, from the items in
                // their order, so a match at position n belongs to items_[n].
                const auto keyed = distinctRowKeys([this] {
                    std::vector<RowKey> all;
                    for (const BriefStuckItem& item : items_) all.emplace_back(item.key);
                    return all;
                }());
                const auto at = std::find(keyed.begin(), keyed.end(), key);
                // A row clicked after its item has left the brief finds no key, and the click does
                // nothing.
                if (at != keyed.end()) openStuckItem(model_, items_[static_cast<std::size_t>(at - keyed.begin())]);
            });
            return row;
        },
        [&](const RowKey& key, QWidget& widget, std::size_t index) {
            auto& row = static_cast<BriefListRow&>(widget);
            const StuckRowContent& line = content_[index];
            // The help is the row's tooltip and not part of the body, so it is set whatever the
            // comparison below says.
            row.setToolTip(qt(line.help));
            const auto found = shown.find(key);
            if (found != shown.end() && sameButAge(*found->second, line)) {
                if (auto* age = row.findChild<QLabel*>(QStringLiteral("stuckAge"))) age->setText(qt(line.age));
            } else {
                row.setContent(makeBody(line, row), 11, 0);
            }
            return true;
        },
        animated);
    rows_.clear();
    for (QWidget* row : list_->rows()) rows_.push_back(static_cast<BriefListRow*>(row));
}

NextList::NextList(AppModel& model, std::vector<BriefNextItem> items, QWidget* parent)
    : QWidget(parent), model_(model), items_(std::move(items))
{
    setObjectName(QStringLiteral("nextList"));
    // Without a store or an account the id stays empty, and the rows are worded without knowing
    // who is reading.
    const auto account = model_.store() ? model_.store()->account() : std::nullopt;
    content_ = nextRows(items_, account ? std::optional(account->id) : std::nullopt);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    list_ = new KeyedRows(*stack);
    placeRows({}, false);
    // The rows can be built before the account is known. When it arrives or changes, only the
    // owners' words have to be worked out again.
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::account || property == StoreProperty::connection) refreshOwners();
    });
}

void NextList::setItems(std::vector<BriefNextItem> items)
{
    items_ = std::move(items);
    auto before = std::move(content_);
    // Read again for each brief, as the account may have changed since the last one.
    const auto account = model_.store() ? model_.store()->account() : std::nullopt;
    content_ = nextRows(items_, account ? std::optional(account->id) : std::nullopt);
    placeRows(before, true);
}

void NextList::placeRows(const std::vector<NextRowContent>& before, bool animated)
{
    keepTaskRows<NextRowContent>(
        *list_, before, content_,
        [](const NextRowContent& line, BriefListRow& row) -> QWidget* {
            auto* body = new QWidget(&row);
            auto* layout = briefRowLayout(body, 12);
            addBriefTaskCells(*layout, line.project, line.identifier, line.title, body);
            auto* cell = new QWidget(body);
            auto* cellRow = briefRowLayout(cell, 8);
            // A line without an owner gets no avatar, and its text starts at the cell's edge in
            // the text3 colour.
            if (line.owner.owner)
                cellRow->addWidget(new NextOwnerAvatar(*line.owner.owner, line.owner.agent, cell), 0, Qt::AlignVCenter);
            auto* name = briefListText(line.owner.text, line.owner.owner ? P::text2 : P::text3, systemFont(12), cell);
            name->setObjectName(QStringLiteral("nextOwner"));
            name->setElided(true);
            cellRow->addWidget(name, 1);
            // Heard as the owner it names ("You" included) and the agent whose badge the avatar
            // wears: the avatar would say the owner's name again, beside "You" too.
            if (line.owner.owner)
                AccessibleActions::on(*cell)
                    .oneElement(QAccessible::StaticText)
                    .named([shown = QPointer<QLabel>(name), owner = *line.owner.owner, agent = line.owner.agent] {
                        // The label is read when the name is asked for, so words changed by
                        // refreshOwners() are heard as they are shown. `said` is a copy: the
                        // captured owner keeps its own name, which is used if the label is gone.
                        Person said = owner;
                        if (shown) said.name = shown->text().toStdString();
                        return qt(Copy::Agents::executionOwnerLine(said, agent));
                    });
            layout->addWidget(briefListCell(cell, briefOwnerCellWidth, body));
            return body;
        },
        [this](BriefListRow& row, std::int64_t taskId) {
            // The member is a reference and cannot tell that the model has gone, so the handler
            // takes a guarded pointer made from it.
            connect(&row, &QAbstractButton::clicked, this, [owner = QPointer<AppModel>(&model_), taskId] {
                if (owner) owner->openTask(taskId);
            });
        },
        rows_, *this, animated);
}

// Rewrites the owner labels in the rows already there; the items are the same, so no row is made,
// moved or removed. content_ is replaced too, so that the next setItems() compares with what is
// really shown.
void NextList::refreshOwners()
{
    const auto account = model_.store() ? model_.store()->account() : std::nullopt;
    content_ = nextRows(items_, account ? std::optional(account->id) : std::nullopt);
    // The index is held within both lists, and a row without an owner label is passed over.
    for (std::size_t index = 0; index < content_.size() && index < rows_.size(); ++index)
        if (auto* owner = rows_[index]->findChild<QLabel*>(QStringLiteral("nextOwner")))
            owner->setText(qt(content_[index].owner.text));
}

} // namespace kestrove::app
