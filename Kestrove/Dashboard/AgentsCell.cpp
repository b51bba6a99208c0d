/*
 * Turns the agents' health, the plugins turned off and the time into a face, and shows it as a
 * button that opens the agents' settings. New faces come in through refresh(), which the
 * constructor, store changes and plugin configuration changes call; it hands the face on to the
 * tooltip, the accessible texts, the mark widgets and the next paint. The marks are child widgets,
 * while the text, the symbols and the dashed box that stands in for missing marks are painted from
 * the stored face.
 */
#include "Kestrove/Dashboard/AgentsCell.h"
#include "Kestrove/Controls/FocusMark.h"
#include "KestroveKit/Design/Tokens.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Dashboard/SignalBoard.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/SettingsOpener.h"
#include "KestroveKit/Copy/CopyAgentHealth.h"
#include "KestroveKit/Copy/CopyBoard.h"
#include "KestroveKit/Copy/CopyOverview.h"
#include "KestroveKit/Copy/CopyPluginInstall.h"
#include "KestroveKit/Records/AgentHealth.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrove::app {
namespace {

constexpr double marksWidth = 26;
constexpr double marksHeight = 34;

QColor white(double opacity)
{
    QColor colour(255, 255, 255);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Works only from its arguments, so refresh() can compare the result with the face it holds.
// Without health it sets the tooltip alone and leaves the face checking.
AgentsCellFace agentsCellFace(const std::optional<AgentHealth>& health, const std::vector<PluginAgent>& turnedOff,
                              platform::Instant now)
{
    AgentsCellFace face;
    if (!health) {
        face.tooltip = std::string(Copy::Overview::checkingYourAgents);
        return face;
    }
    face.checking = false;
    // An agent whose name matches no plugin agent does not count as turned off.
    const auto isOff = [&](const AgentHealth::Agent& agent) {
        const auto plugin = pluginAgentFromRawValue(agent.name);
        return plugin && std::find(turnedOff.begin(), turnedOff.end(), *plugin) != turnedOff.end();
    };

    // The marks come from the first of these groups that has an agent: those turned off, the first
    // that needs fixing, the connected ones. If the last is empty too, the cell paints its dashed
    // box.
    std::vector<AgentHealth::Agent> marked;
    for (const auto& agent : health->agents)
        if (isOff(agent)) marked.push_back(agent);
    if (marked.empty()) {
        const auto fixing = health->needsFixing();
        if (!fixing.empty()) marked.push_back(fixing.front());
        else marked = health->connectedAgents();
    }
    // Three agents turned off give two marks of 16; a single one gets 24.
    if (marked.size() > 2) marked.resize(2);
    for (const auto& agent : marked) face.marks.push_back(agent.name);
    face.markSize = face.marks.size() == 2 ? 16 : 24;

    // A plugin turned off outranks the health's own verdict, even if no agent listed is the one
    // turned off. Status and hint follow the same test, so they agree with the symbol.
    const bool anyOff = !turnedOff.empty();
    const auto overall = anyOff ? AgentHealth::Overall::needsFixing : health->overall();
    switch (overall) {
    case AgentHealth::Overall::notConnected:
        face.symbol = "circle.dashed";
        face.symbolColour = RGBA("#BDBEC2", 1);
        break;
    case AgentHealth::Overall::needsFixing:
        face.symbol = "exclamationmark.triangle.fill";
        face.symbolColour = RGBA("#FF8A50", 1);
        break;
    case AgentHealth::Overall::working:
        face.symbol = "checkmark.circle.fill";
        face.symbolColour = RGBA("#4CC57E", 1);
        break;
    }
    face.status = anyOff ? std::string(Copy::PluginEnable::turnedOff) : Copy::AgentHealth::overallLine(*health);
    face.hint = anyOff ? std::string(Copy::PluginEnable::turnOnInSettings) : Copy::AgentHealth::actionTitle(overall);

    // Every agent gets a line, marked or not. The break goes before a line, not after it, so
    // refresh() can split the text into one item per agent with no empty one at the end.
    for (const auto& agent : health->agents) {
        if (!face.tooltip.empty()) face.tooltip += '\n';
        face.tooltip += agent.name + ": " +
                        (isOff(agent) ? std::string(Copy::PluginEnable::turnedOff)
                                      : Copy::AgentHealth::agentLine(agent.state, now));
    }
    return face;
}

AgentsCell::AgentsCell(AppModel& model, QWidget* parent) : QAbstractButton(parent), model_(model)
{
    new FocusMarkOver(*this, 5, Tokens::Palette::signBoard);
    setObjectName(QStringLiteral("agentsCell"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(qt(Copy::Board::agents));
    marks_ = new QWidget(this);
    marks_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, &AgentsCell::open);
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::connection:
        case StoreProperty::agentConnections:
        case StoreProperty::disconnectedAgents:
        case StoreProperty::expectedPluginVersion:
        case StoreProperty::agentConnectionsLoaded: refresh(); break;
        default: break;
        }
    });
    if (const auto& plugins = model.agentPlugins())
        connect(plugins.get(), &AgentPluginModel::configurationChanged, this, &AgentsCell::refresh);
    // Fills marks_, so it must come after that widget is made.
    refresh();
}

void AgentsCell::refresh()
{
    std::optional<AgentHealth> health;
    // Read once, so that the health and the tooltip's lines are worked out for the same moment.
    const auto now = model_.wallClock()->now();
    // Without a store the health stays empty, which gives the checking face.
    if (const auto& store = model_.store()) health = store->agentSummary(now);
    std::vector<PluginAgent> off;
    if (const auto& plugins = model_.agentPlugins()) off = plugins->turnedOffAgents(health);
    auto next = agentsCellFace(health, off, now);
    // An equal face leaves the texts and mark widgets as they are. While the stored tooltip is
    // empty, as before the first refresh, the rest runs even for an equal face.
    if (next == face_ && !face_.tooltip.empty()) return;
    face_ = std::move(next);
    setToolTip(qs(face_.tooltip));
    // Heard as it reads: the caption, the status and what a press leads to.
    setAccessibleName(qt(Copy::Board::agents) +
                      (face_.checking ? QStringLiteral(", Checking agents")
                                      : QStringLiteral(", ") + qs(face_.status) + QStringLiteral(", ") + qs(face_.hint)));
    // What hovering shows of each agent is heard after it, then where a press leads; while the
    // cell checks, its name says all the tooltip does.
    QStringList told;
    if (!face_.checking && !face_.tooltip.empty()) told = qs(face_.tooltip).split(QLatin1Char('\n'));
    told.append(QString::fromUtf8(Copy::Overview::opensAgentSettings.data()));
    setAccessibleDescription(joinSpoken(told, QStringLiteral(". ")));
    rebuildMarks();
    update();
}

void AgentsCell::rebuildMarks()
{
    // Direct children only: a mark deletes its own children, so listing those as well would delete
    // them twice.
    for (auto* child : marks_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    const int size = static_cast<int>(face_.markSize);
    const int count = static_cast<int>(face_.marks.size());
    const int column = count * size + std::max(0, count - 1) * 3;
    // One mark of 24 starts (34 - 24) / 2 = 5 down and (26 - 24) / 2 = 1 in.
    int top = (static_cast<int>(marksHeight) - column) / 2;
    for (const auto& name : face_.marks) {
        auto* mark = new AgentMark(name, face_.markSize, marks_);
        mark->setGeometry((static_cast<int>(marksWidth) - size) / 2, top, size, size);
        // A child added to a parent already on screen stays hidden until it is shown.
        mark->show();
        top += size + 3;
    }
}

QSize AgentsCell::sizeHint() const
{
    return {SignalBoard::agentsWidth, static_cast<int>(marksHeight) + 32};
}

void AgentsCell::open()
{
    // The tab is chosen before the settings are opened.
    if (model_.settingsTab() != SettingsTab::agents) model_.setSettingsTab(SettingsTab::agents);
    openSettingsFrom(*this);
}

void AgentsCell::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // paintEvent() scales the wash and the hint's ink by hover_, whose target is 1 here and 0 on
    // leaving.
    fadeHover(*this, hover_, 1);
}

void AgentsCell::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    fadeHover(*this, hover_, 0);
}

void AgentsCell::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // Must match `marks` in paintEvent(), from which the dashed box and the text are placed: in a
    // cell 66 high, 34 high from 16 down.
    marks_->setGeometry(QRectF(18, (height() - marksHeight) / 2, marksWidth, marksHeight).toRect());
}

void AgentsCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // On a board the hover wash keeps within the cell's outline; the clip is lifted after it, so
    // that it does not cut the text and symbols.
    if (const auto* board = dynamic_cast<const SignalBoard*>(parentWidget()))
        painter.setClipPath(board->outlineFor(*this));
    if (hover_ > 0) painter.fillRect(rect(), white(0.03 * hover_));
    painter.setClipping(false);

    const QRectF marks(18, (height() - marksHeight) / 2, marksWidth, marksHeight);
    if (face_.marks.empty()) {
        const QRectF box(marks.center().x() - 12, marks.center().y() - 12, 24, 24);
        QPen dashed(white(0.24), 1);
        dashed.setDashPattern({3, 2});
        dashed.setMiterLimit(10);
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        drawSymbol(painter, "terminal", QRectF(box.center().x() - 6.5, box.center().y() - 6.5, 13, 13), white(0.6),
                   1.2);
    }

    // The text starts at 18 + 26 + 12 = 56 and leaves 18 free on the right, so a cell 200 wide
    // gives it 126; a cell too narrow gives 0, not a negative width.
    const double left = marks.right() + 12;
    const double width = std::max(0.0, this->width() - left - 18);
    const QFont caption = spacedBrandFont("HaasGrotTextTrial-65Medium", 10.5, 2.31);
    const QFont status = systemFont(12.5, QFont::DemiBold);
    const QFont hint = systemFont(11.5, QFont::Medium);
    const QFont checking = systemFont(12, QFont::Normal);
    const QFontMetricsF captionMetrics(caption);
    // The lines are centred as one block: with caption 12, status 16 and hint 14 high, they take
    // 12 + 4 + 16 + 4 + 14 = 50, and in a cell 66 high the caption starts 8 down.
    const double lines = face_.checking ? captionMetrics.height() + 4 + QFontMetricsF(checking).height()
                                        : captionMetrics.height() + 4 + QFontMetricsF(status).height() + 4 +
                                              QFontMetricsF(hint).height();
    double y = (height() - lines) / 2;
    painter.setFont(caption);
    painter.setPen(white(0.62));
    painter.drawText(QRectF(left, y, width, captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     drawnInCapitals(Copy::Board::agents));
    y += captionMetrics.height() + 4;
    if (face_.checking) {
        painter.setFont(checking);
        painter.setPen(white(0.5));
        painter.drawText(QRectF(left, y, width, QFontMetricsF(checking).height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(Copy::Overview::checkingAgents.data()));
        return;
    }
    const double statusHeight = QFontMetricsF(status).height();
    drawSymbol(painter, face_.symbol, QRectF(left, y + (statusHeight - 11) / 2, 11, 11), toQColor(face_.symbolColour),
               1.3);
    painter.setPen(white(0.95));
    drawFitted(painter, status, QRectF(left + 16, y, std::max(0.0, width - 16), statusHeight), qs(face_.status), 0.85);
    y += statusHeight + 4;
    painter.setFont(hint);
    // Hint and arrow share this ink and brighten together: 0.7 at rest, 0.825 halfway, 0.95 fully
    // hovered.
    const QColor hintColour = white(0.7 + 0.25 * hover_);
    painter.setPen(hintColour);
    const QString hintText = qs(face_.hint);
    const double hintHeight = QFontMetricsF(hint).height();
    const double hintWidth = QFontMetricsF(hint).horizontalAdvance(hintText);
    painter.drawText(QRectF(left, y, width, hintHeight), Qt::AlignLeft | Qt::AlignVCenter, hintText);
    drawSymbol(painter, "arrow.right", QRectF(left + hintWidth + 3, y + (hintHeight - 10) / 2, 10, 10), hintColour);
}

} // namespace kestrove::app
