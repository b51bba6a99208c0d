#include "Kestrove/Route/ProjectRouteStrip.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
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
constexpr int highlightPad = 8;

// One Task under a stop: its attention's mark, identifier, the word for a hold-up and its title.
class AttentionLine final : public QWidget {
public:
    AttentionLine(const AttentionLineFace& face, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("attentionLine"));
        // Heard as the stop says it: its identifier, the word for a hold-up and its title, as shown.
        setToolTip(qt(face.tooltip));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* mark = new SymbolView(face.symbol, 10.5, toneColor(face.tone), this);
        mark->setWeight(1.3);
        mark->setFixedWidth(12);
        row->addWidget(mark, 0, Qt::AlignVCenter);
        auto* identifier = new ThemedLabel(qt(face.identifier), P::text3, this);
        identifier->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
        row->addWidget(identifier, 0, Qt::AlignVCenter);
        if (face.word) {
            auto* word = new ThemedLabel(qt(*face.word), toneColor(face.tone), this);
            word->setObjectName(QStringLiteral("attentionWord"));
            word->setFont(systemFont(12, QFont::Medium));
            word->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            row->addWidget(word, 0, Qt::AlignVCenter);
        }
        auto* title = new ThemedLabel(qt(face.title), P::text2, this);
        title->setFont(systemFont(12.5));
        title->setElided(true);
        row->addWidget(title, 1, Qt::AlignVCenter);
    }
};

// The five stops side by side over the route line, with the highlight of a hovered stop drawn
// behind it; it reaches `ProjectRoute::bleed` past the stops on each side for that highlight.
class RouteStopsRow final : public QWidget {
public:
    RouteStopsRow(double spacing, RouteLine* line, QWidget* parent) : QWidget(parent), spacing_(spacing), line_(line)
    {
        setObjectName(QStringLiteral("routeStops"));
        line_->setParent(this);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setStops(std::vector<RouteStop*> stops)
    {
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
            path.addRoundedRect(stop->highlightRect().translated(stop->pos()), 8, 8);
            painter.fillPath(path, withOpacity(fill, level));
        }
    }

private:
    int contentWidth(int width) const { return std::max(0, width - 2 * ProjectRoute::bleed); }
    int cellWidth(int width) const
    {
        const int count = std::max<int>(1, static_cast<int>(stops_.size()));
        return std::max(0, static_cast<int>((contentWidth(width) - spacing_ * (count - 1)) / count));
    }
    void arrange()
    {
        const int cell = cellWidth(width());
        for (std::size_t index = 0; index < stops_.size(); ++index) {
            const int x = ProjectRoute::bleed + static_cast<int>(std::lround(static_cast<double>(index) * (cell + spacing_)));
            stops_[index]->setGeometry(x, 0, cell, stops_[index]->heightForWidth(cell));
        }
        const int lineWidth = contentWidth(width());
        line_->setRowWidth(lineWidth);
        line_->setGeometry(ProjectRoute::bleed, 0, lineWidth, RouteLine::bandHeight);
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
    rebuild();
}

void RouteStop::setInputs(ProjectOverview project, RouteStopFace face)
{
    if (project == project_ && face == face_) return;
    project_ = std::move(project);
    face_ = std::move(face);
    rebuild(&motion(Animation::gentle(), reducesMotion()));
}

double RouteStop::highlight() const
{
    return hover_->level();
}

QRectF RouteStop::highlightRect() const
{
    if (!column_) return {};
    return QRectF(column_->geometry()).adjusted(-highlightPad, -highlightPad, highlightPad, highlightPad);
}

void RouteStop::openBoard()
{
    const auto id = project_.id;
    const auto category = face_.category;
    model_.revealProject(id);
    model_.editProjectModes([&](auto& modes) { modes[id] = ProjectMode::board; });
    model_.editBoardFocus([&](auto& focus) { focus[id] = category; });
    model_.navigate(Destination::project(id));
}

void RouteStop::rebuild(const Animation* roll)
{
    setToolTip(qt(face_.tooltip));
    setAccessibleName(qt(face_.spokenLabel));
    setAccessibleDescription(qt(Copy::Overview::opensBoardAtColumn));
    marker_->apply(face_.count, project_.routeColour, roll);
    if (column_) {
        column_->hide();
        column_->deleteLater();
    }
    column_ = new QWidget(this);
    column_->setObjectName(QStringLiteral("routeStopColumn"));
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(3);
    auto* name = new ThemedLabel(qt(face_.name), face_.quiet ? P::text3 : P::text1, column_);
    name->setObjectName(QStringLiteral("stopName"));
    name->setFont(systemFont(13, QFont::DemiBold));
    nameRow->addWidget(name, 0, Qt::AlignVCenter);
    auto* chevron = new SymbolView("chevron.right", 9, chevronColour(), column_);
    chevron->setObjectName(QStringLiteral("stopChevron"));
    chevron->setWeight(1.5);
    nameRow->addWidget(chevron, 0, Qt::AlignVCenter);
    nameRow->addStretch(1);
    column->addLayout(nameRow);

    for (const auto& task : face_.lines)
        if (const auto line = attentionLineFace(task)) column->addWidget(new AttentionLine(*line, column_));
    if (face_.overflow) {
        auto* more = new ThemedLabel(qt(*face_.overflow), P::text1, column_);
        more->setObjectName(QStringLiteral("stopOverflow"));
        more->setFont(systemFont(12, QFont::Medium));
        more->setIndent(18);
        column->addWidget(more);
    }
    column_->show();
    resizeEvent(nullptr);
    updateGeometry();
}

int RouteStop::heightForWidth(int width) const
{
    const auto* layout = column_ ? column_->layout() : nullptr;
    const int column = layout ? (layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                             : layout->totalSizeHint().height())
                              : 0;
    return RouteKestrove::side + markerGap + column + highlightPad;
}

QSize RouteStop::sizeHint() const
{
    return {140, heightForWidth(140)};
}

void RouteStop::resizeEvent(QResizeEvent* event)
{
    if (event) QAbstractButton::resizeEvent(event);
    marker_->move(0, 0);
    if (!column_) return;
    const int top = RouteKestrove::side + markerGap;
    const auto* layout = column_->layout();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width())
                                                   : layout->totalSizeHint().height();
    column_->setGeometry(0, top, width(), height);
}

bool RouteStop::event(QEvent* event)
{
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

    line_ = new RouteLine(RouteLineInput{5, project_.routeColour, columnSpacing_, 0, 0, false, 0});
    auto* row = new RouteStopsRow(columnSpacing_, line_, this);
    stopsRow_ = row;
    for (const auto category : routeStopCategories())
        stops_.push_back(new RouteStop(model_, project_, routeStopFace(project_, category, nullptr), row));
    row->setStops(stops_);
    column->addWidget(row);

    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::taskLists || property == StoreProperty::connection) refresh();
    });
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
    static_cast<ThemedLabel*>(name_)->setText(qt(project_.name));
    static_cast<ThemedLabel*>(key_)->setText(qt(project_.key));
    static_cast<ThemedLabel*>(summary_)->setText(qt(routeSummary(project_)));
    line_->apply(RouteLineInput{5, project_.routeColour, columnSpacing_, 0, 0, false, 0});
    const auto& store = model_.store();
    const std::vector<TaskSummary>* tasks = nullptr;
    if (store) {
        const auto& lists = store->taskLists();
        if (const auto found = lists.find(project_.id); found != lists.end()) tasks = &found->second;
    }
    const auto& categories = routeStopCategories();
    for (std::size_t index = 0; index < stops_.size(); ++index)
        stops_[index]->setInputs(project_, routeStopFace(project_, categories[index], tasks));
}

void ProjectRoute::openProject()
{
    const auto id = project_.id;
    model_.revealProject(id);
    model_.editBoardFocus([&](auto& focus) { focus.erase(id); });
    model_.navigate(Destination::project(id));
}

void ProjectRoute::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(bleed, height() - 1, std::max(0, width() - 2 * bleed), 1), resolve(P::line, *this));
}

} // namespace kestrove::app
