/*
 * Draws a Project as a header over a row of stops and keeps both current as the store changes.
 * ProjectRoute::refresh takes the Project and the store's task list, makes a face for each stop
 * and hands it to RouteStop::setInputs, which redraws just what differs. RouteStopsRow has no
 * layout: it measures and places the stops and the line itself, and paints the hover fill the
 * stops report. Height changes travel upwards, from a stop's column to the stop, the row and then
 * the strip. Clicks go the other way, into AppModel, which is edited before it navigates.
 */
#include "Kestrove/Route/ProjectRouteStrip.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "Kestrove/Route/RouteKestrove.h"
#include "Kestrove/Route/RouteLine.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyOverview.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr int markerGap = 10;
// Kept no larger than ProjectRoute::bleed, also 8: the row paints the fill and is clipped at its
// own edge, so a wider pad would be cut off beside the first and last stop.
constexpr int highlightPad = 8;

// One Task under a stop: its attention's mark, identifier, the word for a hold-up and its title.
class AttentionLine final : public QWidget {
public:
    // The texts start empty and apply fills them at the end, so a new line and a changed one are
    // set by the same code.
    AttentionLine(const AttentionLineFace& face, QWidget* parent) : QWidget(parent), face_(face)
    {
        setObjectName(QStringLiteral("attentionLine"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        mark_ = new SymbolView(face.symbol, 10.5, toneColor(face.tone), this);
        mark_->setObjectName(QStringLiteral("attentionMark"));
        mark_->setWeight(1.3);
        namedInFull(*mark_);
        mark_->setFixedWidth(12);
        row->addWidget(mark_, 0, Qt::AlignVCenter);
        identifier_ = new ThemedLabel(QString(), P::text3, this);
        identifier_->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
        row->addWidget(identifier_, 0, Qt::AlignVCenter);
        word_ = new ThemedLabel(QString(), toneColor(face.tone), this);
        word_->setObjectName(QStringLiteral("attentionWord"));
        word_->setFont(systemFont(12, QFont::Medium));
        // The word keeps its width and the title, with the stretch, gives way: in a narrow stop
        // the title is what gets elided.
        word_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(word_, 0, Qt::AlignVCenter);
        title_ = new ThemedLabel(QString(), P::text2, this);
        title_->setObjectName(QStringLiteral("attentionTitle"));
        title_->setFont(systemFont(12.5));
        title_->setElided(true);
        row->addWidget(title_, 1, Qt::AlignVCenter);
        apply(face);
    }

    const AttentionLineFace& face() const noexcept { return face_; }

    // A newer record of its Task, in the same line: a title alone changes where it stands; any other
    // change moves the parts after it, so the whole line cross-fades.
    void setFace(const AttentionLineFace& face, const Animation& fade)
    {
        if (face == face_) return;
        // The old face with the new title equals the new face exactly when nothing but the title
        // differs. From "Fix login" to "Fix sign-in" under the same identifier, tone and reason,
        // the title alone fades. The tooltip is part of the comparison, so it needs no update on
        // this path.
        AttentionLineFace titled = face_;
        titled.title = face.title;
        if (titled == face) {
            face_ = face;
            crossFadeText(*title_, qt(face.title), fade);
            return;
        }
        crossFadeWords(*this, [&] { apply(face); }, fade);
    }

private:
    void apply(const AttentionLineFace& face)
    {
        face_ = face;
        // Heard as the stop says it: its identifier, the word for a hold-up and its title, as shown.
        setToolTip(qt(face.tooltip));
        mark_->setName(face.symbol);
        mark_->setColour(toneColor(face.tone));
        // Where no word says why the Task needs attention, its mark is heard by why, as the stop
        // reads its lines: the eye alone takes the meaning of an eye or a terminal.
        mark_->setAccessibleName(face.word ? QString() : qt(face.reason));
        identifier_->setText(qt(face.identifier));
        word_->setText(face.word ? qt(*face.word) : QString());
        word_->setColour(toneColor(face.tone));
        // A hidden word takes no place in the row, so the title then follows the identifier
        // directly.
        word_->setVisible(face.word.has_value());
        title_->setText(qt(face.title));
    }

    AttentionLineFace face_;
    SymbolView* mark_ = nullptr;
    ThemedLabel* identifier_ = nullptr;
    ThemedLabel* word_ = nullptr;
    ThemedLabel* title_ = nullptr;
};

// The five stops side by side over the route line, with the highlight of a hovered stop drawn
// behind it; it reaches `ProjectRoute::bleed` past the stops on each side for that highlight.
class RouteStopsRow final : public QWidget {
public:
    RouteStopsRow(double spacing, RouteLine* line, QWidget* parent) : QWidget(parent), spacing_(spacing), line_(line)
    {
        setObjectName(QStringLiteral("routeStops"));
        // ProjectRoute makes the line without a parent; from here on the row owns it and deletes
        // it with its other children.
        line_->setParent(this);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setStops(std::vector<RouteStop*> stops)
    {
        // Each call connects the stops it is given, so a stop is handed over once, as
        // ProjectRoute's constructor does.
        stops_ = std::move(stops);
        for (auto* stop : stops_) connect(stop, &RouteStop::highlightChanged, this, [this] { update(); });
        arrange();
    }
    void setSpacing(double spacing)
    {
        spacing_ = spacing;
        arrange();
    }

    bool hasHeightForWidth() const override { return true; }
    // The tallest stop at the cell's width decides the height, and the band's height is the least,
    // which also serves a row without stops.
    int heightForWidth(int width) const override
    {
        const int cell = cellWidth(width);
        int height = RouteLine::bandHeight;
        for (const auto* stop : stops_) height = std::max(height, stop->heightForWidth(cell));
        return height;
    }
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(5 * 60)}; }

protected:
    bool event(QEvent* event) override
    {
        // With no layout on the row, Qt sends it this event when a visible stop's size hint
        // changes. updateGeometry tells the strip's layout about the new height; arrange places
        // the stops at once, even when the row's own size stays the same.
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            arrange();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        arrange();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = resolve(P::hover, *this);
        for (const auto* stop : stops_) {
            const double level = stop->highlight();
            if (level <= 0) continue;
            QPainterPath path;
            // highlightRect is in the stop's coordinates, so it is moved by the stop's position
            // into the row's. It is painted here because a stop could not draw past its own sides.
            path.addRoundedRect(stop->highlightRect().translated(stop->pos()), 8, 8);
            painter.fillPath(path, withOpacity(fill, level));
        }
    }

private:
    int contentWidth(int width) const { return std::max(0, width - 2 * ProjectRoute::bleed); }
    int cellWidth(int width) const
    {
        // Counting at least one stop keeps the division valid before setStops has run. At width
        // 600 and spacing 16, five stops share 584 - 64 = 520, which gives 104 each.
        const int count = std::max<int>(1, static_cast<int>(stops_.size()));
        return std::max(0, static_cast<int>((contentWidth(width) - spacing_ * (count - 1)) / count));
    }
    void arrange()
    {
        const int cell = cellWidth(width());
        for (std::size_t index = 0; index < stops_.size(); ++index) {
            // Each position is worked out from the index, not from the stop before, so roundings
            // do not add up. In the same example the stops start at 8, 128, 248, 368 and 488, and
            // the last ends at 592, 8 short of the edge.
            const int x = ProjectRoute::bleed + static_cast<int>(std::lround(static_cast<double>(index) * (cell + spacing_)));
            // A stop gets its own height and not the row's, so a stop with few lines takes clicks
            // and hover just where it has content.
            stops_[index]->setGeometry(x, 0, cell, stops_[index]->heightForWidth(cell));
        }
        const int lineWidth = contentWidth(width());
        line_->setRowWidth(lineWidth);
        line_->setGeometry(ProjectRoute::bleed, 0, lineWidth, RouteLine::bandHeight);
        // Siblings are drawn from the lowest up, so the line has to lie under the stops for their
        // markers to cover it.
        line_->lower();
    }

    double spacing_;
    RouteLine* line_;
    std::vector<RouteStop*> stops_;
};

} // namespace

// ---- A stop -------------------------------------------------------------------------------------

RouteStop::RouteStop(AppModel& model, ProjectOverview project, RouteStopFace face, QWidget* parent)
    : QAbstractButton(parent), model_(model), project_(std::move(project)), face_(std::move(face))
{
    new FocusMarkOver(*this, 8);
    setObjectName(QStringLiteral("routeStop"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The chevron's colour moves on the hover's curve with the highlight.
    hover_ = new HoverFade(this, [this] {
        if (auto* chevron = column_ ? column_->findChild<SymbolView*>(QStringLiteral("stopChevron")) : nullptr)
            chevron->setColour(chevronColour());
        emit highlightChanged();
        update();
    });
    marker_ = new RouteKestrove(face_.count, project_.routeColour, this);
    connect(this, &QAbstractButton::clicked, this, &RouteStop::openBoard);
    // showFace writes to the marker, the name, the overflow and the rows, so all of them must
    // exist by now. Without a roll, the first face is set with no animation.
    buildColumn();
    showFace();
}

void RouteStop::setInputs(ProjectOverview project, RouteStopFace face)
{
    // Each refresh of the strip calls this for its stops, so equal inputs must end here: a store
    // change elsewhere then neither animates nor lays out this stop.
    if (project == project_ && face == face_) return;
    project_ = std::move(project);
    face_ = std::move(face);
    // The pointer is set even with reduced motion, so showFace takes its animated paths either way
    // and the animation that motion returns decides how they play.
    showFace(&motion(Animation::gentle(), reducesMotion()));
}

double RouteStop::highlight() const
{
    return hover_->level();
}

QRectF RouteStop::highlightRect() const
{
    if (!column_) return {};
    // A column 104 by 60 gives a fill 120 by 76 that starts at x = -8. The upper 8 lie in the gap
    // under the marker, the lower 8 in the room heightForWidth adds.
    return QRectF(column_->geometry()).adjusted(-highlightPad, -highlightPad, highlightPad, highlightPad);
}

void RouteStop::openBoard()
{
    // Copied first, so every step below uses the same Project and column even if one of them leads
    // to setInputs replacing the stop's own.
    const auto id = project_.id;
    const auto category = face_.category;
    model_.revealProject(id);
    model_.editProjectModes([&](auto& modes) { modes[id] = ProjectMode::board; });
    model_.editBoardFocus([&](auto& focus) { focus[id] = category; });
    // Navigation comes last, so the board mode and the column focus are already set when the
    // Project's page is asked for.
    model_.navigate(Destination::project(id));
}

void RouteStop::buildColumn()
{
    column_ = new QWidget(this);
    column_->setObjectName(QStringLiteral("routeStopColumn"));
    // A column that grows or shrinks on its lines' curve makes the stop follow it.
    column_->installEventFilter(this);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(3);
    name_ = new ThemedLabel(qt(face_.name), face_.quiet ? P::text3 : P::text1, column_);
    name_->setObjectName(QStringLiteral("stopName"));
    name_->setFont(systemFont(13, QFont::DemiBold));
    nameRow->addWidget(name_, 0, Qt::AlignVCenter);
    auto* chevron = new SymbolView("chevron.right", 9, chevronColour(), column_);
    chevron->setObjectName(QStringLiteral("stopChevron"));
    chevron->setWeight(1.5);
    nameRow->addWidget(chevron, 0, Qt::AlignVCenter);
    nameRow->addStretch(1);
    column->addLayout(nameRow);

    overflow_ = new ThemedLabel(QString(), P::text1, column_);
    overflow_->setObjectName(QStringLiteral("stopOverflow"));
    overflow_->setFont(systemFont(12, QFont::Medium));
    // The indent is the mark's width of 12 plus the line's spacing of 6, which puts this text
    // under the identifiers of the lines above.
    overflow_->setIndent(18);
    // Hidden explicitly, because showFace reads isHidden to learn whether an overflow was shown
    // before.
    overflow_->hide();
    column->addWidget(overflow_);
    // The lines stand between the name and the overflow, each kept by its Task.
    lines_ = new KeyedRows(*column, 1);
}

void RouteStop::showFace(const Animation* roll)
{
    setToolTip(qt(face_.tooltip));
    setAccessibleName(qt(face_.spokenLabel));
    setAccessibleDescription(qt(Copy::Overview::opensBoardAtColumn));
    marker_->apply(face_.count, project_.routeColour, roll);
    const bool animated = roll != nullptr;
    const Animation& fade = motion(Animation::gentle(), reducesMotion());

    const ThemedColor ink = face_.quiet ? P::text3 : P::text1;
    // The ink changes when the count goes from zero to some or back, as quiet follows from the
    // count. The name's text is set once in buildColumn, since a stop keeps its category.
    if (name_->colour() != ink) {
        if (animated)
            crossFadeWords(*name_, [&] { name_->setColour(ink); }, fade);
        else
            name_->setColour(ink);
    }

    std::vector<RowKey> ids;
    std::vector<AttentionLineFace> faces;
    // Identifiers and faces are added as a pair and tasks without attention are skipped in both,
    // so one index reaches the matching entries in the callbacks below.
    for (const auto& task : face_.lines)
        if (auto line = attentionLineFace(task)) {
            ids.emplace_back(task.id);
            faces.push_back(std::move(*line));
        }
    // The first callback makes a line for a Task not yet shown, the second updates the line a Task
    // already has. Keying by task id lets a line keep its widget when its place among the lines
    // changes.
    lines_->setRows(
        ids, [&](const RowKey&, std::size_t index) -> QWidget* { return new AttentionLine(faces[index], column_); },
        [&](const RowKey&, QWidget& line, std::size_t index) {
            static_cast<AttentionLine&>(line).setFace(faces[index], animated ? fade : Animation{});
            return true;
        },
        animated);

    const QString more = face_.overflow ? qt(*face_.overflow) : QString();
    // isHidden tells whether this label itself was hidden. isVisible would also be false while the
    // window is not shown, and the overflow would then be inserted again.
    const bool shown = !overflow_->isHidden();
    // Four cases: an overflow that stays changes its text, a new one comes in, one no longer
    // needed goes out, and none before or after does nothing.
    if (face_.overflow && shown) {
        showText(*overflow_, more, animated ? &fade : nullptr);
    } else if (face_.overflow) {
        overflow_->setText(more);
        if (animated)
            ShiftFade{}.insert(*overflow_, Animation::gentle());
        else
            overflow_->show();
    } else if (shown) {
        if (animated)
            ShiftFade{}.remove(*overflow_, Animation::gentle(), {});
        else
            overflow_->hide();
    }
    // Places the column at its new height right away, although the stop itself was not resized;
    // the null event marks such a call. updateGeometry then has the row measure the stop again.
    resizeEvent(nullptr);
    updateGeometry();
}

int RouteStop::columnHeight(int width) const
{
    const auto* layout = column_ ? column_->layout() : nullptr;
    if (!layout) return 0;
    // At rest a widget's limits are 0 and Qt's largest size, so the clamp changes nothing unless
    // something has set the column's height limits.
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    // While its lines' change plays, the column holds the height it has on the way.
    return std::clamp(height, column_->minimumHeight(), column_->maximumHeight());
}

int RouteStop::heightForWidth(int width) const
{
    // The last 8 are room for the fill below the column. A column of 60 makes the stop 78 taller
    // than its marker.
    return RouteKestrove::side + markerGap + columnHeight(width) + highlightPad;
}

QSize RouteStop::sizeHint() const
{
    return {140, heightForWidth(140)};
}

void RouteStop::resizeEvent(QResizeEvent* event)
{
    if (event) QAbstractButton::resizeEvent(event);
    marker_->move(0, 0);
    // A resize can arrive before buildColumn has run; the marker is placed without the column
    // then.
    if (!column_) return;
    column_->setGeometry(0, RouteKestrove::side + markerGap, width(), columnHeight(width()));
}

bool RouteStop::eventFilter(QObject* watched, QEvent* event)
{
    // The row answers with arrange, which sets the stop's geometry and through it the column's.
    // The circle ends by itself, because Qt sends no resize when the size stays the same.
    if (watched == column_ && event->type() == QEvent::Resize) updateGeometry();
    return QAbstractButton::eventFilter(watched, event);
}

bool RouteStop::event(QEvent* event)
{
    // The stop has no layout either, so a changed hint of its column arrives here. The column is
    // placed again first, then the row is told.
    if (event->type() == QEvent::LayoutRequest) {
        resizeEvent(nullptr);
        updateGeometry();
    }
    return QAbstractButton::event(event);
}

void RouteStop::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hover_->setOn(true);
}

void RouteStop::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hover_->setOn(false);
}

ThemedColor RouteStop::chevronColour() const
{
    return mix(P::text3, P::text1, hover_->level());
}

// QAbstractButton declares this pure virtual, so the class needs a body for it even with nothing
// to paint.
void RouteStop::paintEvent(QPaintEvent*)
{
    // The row behind draws the highlight; the marker and the texts draw themselves.
}

// ---- The strip ----------------------------------------------------------------------------------

ProjectRoute::ProjectRoute(AppModel& model, ProjectOverview project, double columnSpacing, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project)), columnSpacing_(columnSpacing)
{
    setObjectName(QStringLiteral("projectRoute"));
    auto* column = new QVBoxLayout(this);
    // No side margins here: the header insets itself by bleed and the row does the same for its
    // stops, so the name and the first marker share a left edge while the fill can reach past it.
    column->setContentsMargins(0, 28, 0, 28);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(bleed, 0, bleed, 0);
    header->setSpacing(14);
    auto* title = new QHBoxLayout;
    title->setSpacing(14);
    auto* name = new ThemedLabel(QString(), P::text1, this);
    name->setObjectName(QStringLiteral("routeName"));
    name->setFont(spacedBrandFont(BrandFace::bold, 22, -0.77));
    name_ = name;
    title->addWidget(name, 0, Qt::AlignBaseline);
    auto* facts = new QHBoxLayout;
    facts->setSpacing(8);
    auto* key = new IdentifierText(std::string(), P::text3, this);
    key->setObjectName(QStringLiteral("routeKey"));
    key_ = key;
    facts->addWidget(key, 0, Qt::AlignBaseline);
    auto* summary = new ThemedLabel(QString(), P::text3, this);
    summary->setObjectName(QStringLiteral("routeSummary"));
    summary->setFont(systemFont(13));
    summary_ = summary;
    facts->addWidget(summary, 0, Qt::AlignBaseline);
    title->addLayout(facts);
    header->addLayout(title);
    header->addStretch(1);
    header->addSpacing(12);
    open_ = new StyledButton(SecondaryButtonStyle{}, this);
    open_->setObjectName(QStringLiteral("openProject"));
    open_->setText(qt(Copy::Overview::openProject));
    open_->setTrailingSymbol("arrow.right");
    open_->setTrailingSymbolLook(5, 1, 11);
    connect(open_, &QAbstractButton::clicked, this, &ProjectRoute::openProject);
    header->addWidget(open_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // The 5 has to match the number of categories in routeStopCategories, here and in refresh,
    // because the stops are made from that list.
    line_ = new RouteLine(RouteLineInput{5, project_.routeColour, columnSpacing_, 0, 0, false, 0});
    auto* row = new RouteStopsRow(columnSpacing_, line_, this);
    stopsRow_ = row;
    for (const auto category : routeStopCategories())
        stops_.push_back(new RouteStop(model_, project_, routeStopFace(project_, category, nullptr), row));
    row->setStops(stops_);
    column->addWidget(row);
    // Several strips stand on one page: each is heard as its Project, so its "Open Project" and
    // its stops say whose they are; the name it shows is not heard again inside it.
    AccessibleActions::on(*this).group({name});

    // Changes to other store properties are ignored, as refresh reads nothing from the store but
    // its task lists.
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::taskLists || property == StoreProperty::connection) refresh();
    });
    // The name, key and summary were made empty, and the stops without a task list; this first
    // refresh fills them.
    refresh();
}

ProjectRoute::~ProjectRoute() = default;

void ProjectRoute::setProject(ProjectOverview project)
{
    if (project == project_) return;
    project_ = std::move(project);
    refresh();
}

void ProjectRoute::refresh()
{
    // The labels are held as plain QWidget pointers, so these casts rest on the kinds of widget
    // the constructor makes.
    static_cast<ThemedLabel*>(name_)->setText(qt(project_.name));
    setAccessibleName(qt(project_.name));
    static_cast<ThemedLabel*>(key_)->setText(qt(project_.key));
    static_cast<ThemedLabel*>(summary_)->setText(qt(routeSummary(project_)));
    line_->apply(RouteLineInput{5, project_.routeColour, columnSpacing_, 0, 0, false, 0});
    const auto& store = model_.store();
    // Stays null without a store or without a list for this Project; the stops then show their
    // counts from the totals and no lines. The pointer borrows the store's list and is not kept
    // after this call.
    const std::vector<TaskSummary>* tasks = nullptr;
    if (store) {
        const auto& lists = store->taskLists();
        if (const auto found = lists.find(project_.id); found != lists.end()) tasks = &found->second;
    }
    // Stops and categories pair up by index, which holds because the constructor made the stops in
    // this same order.
    const auto& categories = routeStopCategories();
    for (std::size_t index = 0; index < stops_.size(); ++index)
        stops_[index]->setInputs(project_, routeStopFace(project_, categories[index], tasks));
}

void ProjectRoute::openProject()
{
    const auto id = project_.id;
    model_.revealProject(id);
    // Erasing the focus drops a column chosen earlier through a stop. The Project's mode is left
    // alone, where RouteStop::openBoard sets it to the board.
    model_.editBoardFocus([&](auto& focus) { focus.erase(id); });
    model_.navigate(Destination::project(id));
}

void ProjectRoute::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The closing line lies on the last pixel row and leaves out the bleed: a strip 616 wide draws
    // it from 8 to 608.
    painter.fillRect(QRect(bleed, height() - 1, std::max(0, width() - 2 * bleed), 1), resolve(P::line, *this));
}

} // namespace kestrove::app
