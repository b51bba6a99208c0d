/*
 * Builds the Settings window's content: a painted toolbar of tabs over a stack of panes, and
 * decides which pane shows and how large it is. The model holds the selection: a clicked tab only
 * writes to it, and follow() brings tabs, stack and size into line when the model reports the
 * change. A change of store, company or connection goes through roleChanged(), which recomputes
 * the offered panes before calling follow(). ScreenRoomReader measures the screen a turn late, and
 * a new value reaches fitPanes(), which resizes the panes and also ends in follow().
 */
#include "Kestrove/Settings/SettingsView.h"

#include "Kestrove/Brief/BriefSettingsPane.h"
#include "Kestrove/ClientPortal/ConcourseSettings.h"
#include "Kestrove/Company/CompanySettings.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/ToastStack.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Settings/AIUsageSettings.h"
#include "Kestrove/Settings/AccountSettings.h"
#include "Kestrove/Settings/AgentSettings.h"
#include "Kestrove/Settings/GeneralSettings.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Copy/CopyUpdates.h"
#include "KestroveKit/Copy/CopyAI.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;

// A tab of the window's toolbar: its icon over its title, on a soft rounded wash when selected.
class SettingsTabButton final : public QAbstractButton {
public:
    // The symbol is kept as a view, so its characters must outlive the button. The buttons made
    // here take it from the static table in settingsPanes().
    SettingsTabButton(const SettingsPaneInfo& info, QWidget* parent) : QAbstractButton(parent), symbol_(info.symbol)
    {
        setText(qt(info.title));
        setAccessibleName(text());
        setFont(systemFont(11, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // The pane shown is told by its tab, as the eye sees it by its highlight.
        readAsSelectable(*this, [this] { return selected_; });
    }

    void setSelected(bool selected)
    {
        // follow() calls this for each tab on every run, so without this check assistive
        // technology would be told of selections that had not changed.
        if (selected == selected_) return;
        selected_ = selected;
        AccessibleActions::selectionChanged(*this);
        update();
    }
    bool selected() const noexcept { return selected_; }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The title gets 10 pixels on either side, with a floor of 64: a title 30 wide gives 64,
        // one 60 wide gives 80.
        return {std::max(64, metrics.horizontalAdvance(text()) + 20), 50};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // An unselected tab gets the lighter hover wash only while it is held down; moving the
        // pointer over it draws nothing.
        if (selected_ || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(resolve(selected_ ? P::pressed : P::hover, *this));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 7, 7);
        }
        const QColor ink = resolve(selected_ ? P::accentInk : P::text2, *this);
        drawSymbol(painter, symbol_, QRectF(width() / 2.0 - 10, 6, 20, 20), ink, selected_ ? 1.3 : 1);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(QRectF(0, 29, width(), 16), Qt::AlignHCenter | Qt::AlignVCenter, text());
        if (focusShown_(*this)) paintFocusMark(painter, *this, QRectF(rect()), 8);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        focusShown_.focusIn(*event);
        QAbstractButton::focusInEvent(event);
    }

private:
    std::string_view symbol_;
    bool selected_ = false;
    FocusShown focusShown_;
};

namespace {

// Equals a tab's height of 50 plus the toolbar layout's margins of 6 above and below. The layout,
// the painting and the view's fixed size all rely on it.
constexpr int settingsToolbarHeight = 62;

// The pane with the model's toasts over its foot; only the toasts take clicks.
class SettingsPaneFrame final : public QWidget {
public:
    // The frame adopts the pane. Without toasts, slot_ and stack_ stay null, which is why
    // resizeEvent tests slot_ before placing them.
    SettingsPaneFrame(AppModel& model, QWidget* pane, bool toasts, QWidget* parent) : QWidget(parent), pane_(pane)
    {
        pane->setParent(this);
        if (!toasts) return;
        const auto made = makeToastSlot(model, *this, {12, 0, 12, 12}, [this] { placeToasts(); });
        slot_ = made.slot;
        stack_ = made.stack;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // There is no layout here, because the toasts must overlap the pane; both are placed by
        // hand on each resize.
        pane_->setGeometry(rect());
        if (slot_) placeToasts();
    }

private:
    void placeToasts() { placeToastSlot(*slot_, *stack_); }

    QWidget* pane_;
    QWidget* slot_ = nullptr;
    ToastStack* stack_ = nullptr;
};

QWidget* makeGeneralSettingsPane(AppModel& model) { return new GeneralSettings(model); }
QWidget* makeAccountSettingsPane(AppModel& model) { return new AccountSettings(model); }
QWidget* makeBriefSettingsPane(AppModel& model) { return new BriefSettingsPane(model); }
QWidget* makeCompanySettingsPane(AppModel& model) { return new CompanySettings(model); }
QWidget* makeConcourseSettingsPane(AppModel& model) { return new ConcourseSettings(model); }
QWidget* makeAgentSettingsPane(AppModel& model) { return new AgentSettings(model); }
QWidget* makeAIUsageSettingsPane(AppModel& model) { return new AIUsageSettings(model); }

std::optional<int> mainScreenVisibleHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return screen->availableGeometry().height();
}

} // namespace

const std::vector<SettingsPaneInfo>& settingsPanes()
{
    // Built on first use and kept for the life of the program, so references to it stay valid. The
    // order is that of the tabs, and also decides the fallback, since shownSettingsTab takes the
    // first offered pane.
    static const std::vector<SettingsPaneInfo> panes{
        {SettingsTab::general, "General", "gearshape", QSize(520, 380), false, false, &makeGeneralSettingsPane},
        {SettingsTab::account, "Account", "person.crop.circle", QSize(520, 480), true, false, &makeAccountSettingsPane},
        {SettingsTab::brief, Copy::BriefSettings::brief, "sunrise", QSize(520, 380), true, false,
         &makeBriefSettingsPane},
        {SettingsTab::company, Copy::Company::company, "building.2", QSize(620, 600), true, false,
         &makeCompanySettingsPane},
        {SettingsTab::ai, Copy::AI::title, "chart.line.uptrend.xyaxis", QSize(760, 720), true, true,
         &makeAIUsageSettingsPane},
        {SettingsTab::concourse, Copy::Concourse::title, "ConcourseArch", QSize(800, 760), true, true,
         &makeConcourseSettingsPane},
        {SettingsTab::agents, "Agents", "point.3.connected.trianglepath.dotted", QSize(560, 700), true, false,
         &makeAgentSettingsPane},
    };
    return panes;
}

std::string_view settingsPaneTitle(SettingsTab tab)
{
    for (const auto& info : settingsPanes())
        if (info.tab == tab) return info.title;
    // A tab absent from the table has an empty title.
    return {};
}

std::vector<SettingsPaneInfo> settingsPanesFor(const std::optional<CompanyRole>& role,
                                               const std::vector<SettingsPaneInfo>& panes)
{
    // An empty role compares unequal to admin, so a user without a current company gets the panes
    // open to everyone.
    const bool admin = role == CompanyRole::admin;
    std::vector<SettingsPaneInfo> shown;
    for (const auto& info : panes)
        if (admin || !info.adminOnly) shown.push_back(info);
    return shown;
}

SettingsTab shownSettingsTab(SettingsTab selected, const std::vector<SettingsPaneInfo>& panes)
{
    const bool offered =
        std::any_of(panes.begin(), panes.end(), [selected](const SettingsPaneInfo& info) { return info.tab == selected; });
    // With no panes there is nothing to fall back on, so the selection comes back as it is.
    if (offered || panes.empty()) return selected;
    return panes.front().tab;
}

std::optional<SettingsTab> settingsTabAfterRoleChange(SettingsTab selected, const std::optional<CompanyRole>& role)
{
    if (role == CompanyRole::admin) return std::nullopt;
    // These two tabs are the ones marked adminOnly in settingsPanes(), and the lists have to
    // agree. For an admin pane not named here, shownSettingsTab would still show the first offered
    // pane, but the model would keep the hidden tab selected.
    if (selected == SettingsTab::ai || selected == SettingsTab::concourse) return SettingsTab::general;
    return std::nullopt;
}

int settingsPaneHeight(int preferred, std::optional<int> room, std::optional<int> mainScreenVisibleHeight)
{
    // A measured room already excludes the frame, so the estimate is taken off only the main
    // screen's height. With 800 visible and no room measured, 710 is available and a preferred 760
    // becomes 710.
    std::optional<int> available = room;
    if (!available && mainScreenVisibleHeight) available = *mainScreenVisibleHeight - settingsChromeEstimate;
    const int fitted = available ? std::min(*available, preferred) : preferred;
    // The minimum is applied last and wins over the room: with 300 available the pane is still 360
    // high.
    return std::max(settingsPaneMinimumHeight, fitted);
}

int settingsScreenRoom(int frameHeight, int contentHeight, int screenVisibleHeight)
{
    // A window 828 high with 800 of content has a frame of 28, so a screen offering 1040 leaves
    // 1012 for content.
    return screenVisibleHeight - (frameHeight - contentHeight);
}

ScreenRoomReader::ScreenRoomReader(QWidget& view) : QObject(&view), view_(&view)
{
    // The reader is a child of the view and watches its events from outside, so the view needs no
    // code of its own to start a measurement.
    view.installEventFilter(this);
}

ScreenRoomReader::~ScreenRoomReader()
{
    for (const auto& connection : connections_) disconnect(connection);
}

void ScreenRoomReader::report(int room)
{
    // room_ starts empty, so the first measurement is announced. Later equal ones stop here, which
    // matters because a new room resizes the panes and with them the window.
    if (room_ == room) return;
    room_ = room;
    emit roomChanged();
}

bool ScreenRoomReader::eventFilter(QObject* watched, QEvent* event)
{
    // A parent change can carry the view into another window, and showing it is when a native
    // window handle can first be expected. The event is only observed and goes on to the view.
    if (watched == view_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) watchWindow();
    return QObject::eventFilter(watched, event);
}

void ScreenRoomReader::watchWindow()
{
    // The handle is null until the native window has been created; the next show event then tries
    // again.
    QWindow* window = view_ && view_->window() ? view_->window()->windowHandle() : nullptr;
    // Showing the same window again ends here, so its signals are not connected twice.
    if (window == window_) return;
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    window_ = window;
    if (!window) return;
    const auto remeasure = [this] { measure(); };
    connections_.push_back(connect(window, &QWindow::screenChanged, this, remeasure));
    connections_.push_back(connect(qApp, &QGuiApplication::screenAdded, this, remeasure));
    connections_.push_back(connect(qApp, &QGuiApplication::screenRemoved, this, remeasure));
    connections_.push_back(connect(qApp, &QGuiApplication::primaryScreenChanged, this, remeasure));
    for (QScreen* screen : QGuiApplication::screens())
        connections_.push_back(connect(screen, &QScreen::availableGeometryChanged, this, remeasure));
    measure();
}

void ScreenRoomReader::measure()
{
    // The read waits a turn so that events already queued, such as a move to another screen, are
    // handled first. The reader or the view may be destroyed meanwhile, hence the weak pointers.
    QPointer<ScreenRoomReader> guarded(this);
    QTimer::singleShot(0, this, [guarded] {
        if (!guarded || !guarded->view_) return;
        const QWidget* window = guarded->view_->window();
        // The window's own screen comes first, then the primary one. With neither, the last
        // measured room stands.
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        guarded->report(settingsScreenRoom(window->frameGeometry().height(), window->geometry().height(),
                                           screen->availableGeometry().height()));
    });
}

SettingsView::SettingsView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("settingsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("settingsTabs"));
    toolbar->setFixedHeight(settingsToolbarHeight);
    auto* tabRow = new QHBoxLayout(toolbar);
    tabRow->setContentsMargins(8, 6, 8, 6);
    tabRow->setSpacing(2);
    tabRow->addStretch(1);
    column->addWidget(toolbar);
    auto* panes = new QWidget(this);
    stack_ = new QStackedLayout(panes);
    column->addWidget(panes, 1);

    // Panes are built for every tab up front, including those the role does not offer. A later
    // change of role then only shows or hides tabs, and each pane keeps its state.
    for (const auto& info : settingsPanes()) {
        if (!info.make) continue;
        auto* button = new SettingsTabButton(info, toolbar);
        // The click changes no widget itself; the tab is captured by value because `info` is only
        // a loop variable.
        connect(button, &QAbstractButton::clicked, this, [this, tab = info.tab] { model_.setSettingsTab(tab); });
        tabRow->addWidget(button);
        tabs_[info.tab] = button;
        auto* frame = new SettingsPaneFrame(model, info.make(model), info.toasts, panes);
        stack_->addWidget(frame);
        panes_[info.tab] = frame;
    }
    tabRow->addStretch(1);

    reader_ = new ScreenRoomReader(*this);
    connect(reader_, &ScreenRoomReader::roomChanged, this, [this] { fitPanes(); });
    // A replaced store can bring another current company, so it is treated as a possible change of
    // role. StoreWatch below covers changes within a store.
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::settingsTab) follow();
        if (property == AppProperty::store) roleChanged();
    });
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::currentCompany || property == StoreProperty::connection) roleChanged();
    });
    // The role and offered panes must be set before fitPanes(), which ends in follow() and reads
    // them. The reader must exist by then too, though its room is still empty and the estimate
    // from the main screen applies.
    role_ = role();
    offered_ = settingsPanesFor(role_);
    fitPanes();
}

SettingsView::~SettingsView() = default;

std::optional<CompanyRole> SettingsView::role() const
{
    const auto& store = model_.store();
    if (!store || !store->currentCompany()) return std::nullopt;
    return store->currentCompany()->role;
}

void SettingsView::roleChanged()
{
    const auto now = role();
    // Many of the signals that lead here leave the role as it was, and those stop at this line.
    if (now == role_) return;
    role_ = now;
    offered_ = settingsPanesFor(role_);
    // role_ and offered_ are already up to date here, because setting the tab can run follow()
    // through the model's signal. The call below is still needed for when the tab stays but the
    // offered tabs differ, as when a user becomes an admin.
    if (const auto moved = settingsTabAfterRoleChange(model_.settingsTab(), role_)) model_.setSettingsTab(*moved);
    follow();
}

QWidget* SettingsView::pane(SettingsTab tab) const
{
    const auto found = panes_.find(tab);
    if (found == panes_.end()) return nullptr;
    // A pane can exist without being offered. Checking here keeps callers, follow() among them,
    // from reaching an admin's pane after the role is lost.
    const bool offered = std::any_of(offered_.begin(), offered_.end(),
                                     [tab](const SettingsPaneInfo& info) { return info.tab == tab; });
    return offered ? found->second : nullptr;
}

QWidget* SettingsView::tabButton(SettingsTab tab) const
{
    const auto found = tabs_.find(tab);
    // Asking pane() ties a tab to its pane: when the pane is not offered, neither is returned,
    // though the button still exists.
    return found == tabs_.end() || !pane(tab) ? nullptr : found->second;
}

void SettingsView::fitPanes()
{
    const auto screen = mainScreenVisibleHeight();
    // Hidden panes are resized too, so switching tabs needs no measuring. With a measured room of
    // 600, a pane of 760 by 720 becomes 760 by 600.
    for (const auto& info : settingsPanes()) {
        const auto found = panes_.find(info.tab);
        if (found == panes_.end()) continue;
        found->second->setFixedSize(info.size.width(),
                                    settingsPaneHeight(info.size.height(), reader_->room(), screen));
    }
    // The view's own size is copied from the shown pane, so it has to be set again after the panes
    // change.
    follow();
}

void SettingsView::follow()
{
    // Offered panes that were never built are left out, so the fallback cannot land on a tab with
    // no widget.
    std::vector<SettingsPaneInfo> built;
    for (const auto& info : offered_)
        if (panes_.count(info.tab) != 0) built.push_back(info);
    // Settled before the loop, which uses it both to mark the selected tab and to find where the
    // keyboard goes.
    shown_ = shownSettingsTab(model_.settingsTab(), built);
    for (const auto& [tab, button] : tabs_) {
        // The keyboard on a tab that goes with the role goes to the tab of the pane shown instead:
        // Qt would throw it on to the tab after it, heard as the pane open.
        if (!pane(tab)) handOnFocus(*button, {tabButton(shown_)});
        // Hiding comes after the focus has been handed on, since Qt moves the focus by itself when
        // the widget holding it is hidden.
        button->setVisible(pane(tab) != nullptr);
        button->setSelected(tab == shown_);
    }
    if (QWidget* shown = pane(shown_)) {
        stack_->setCurrentWidget(shown);
        // The view is fixed to the pane's width and its height plus the toolbar: a pane of 520 by
        // 380 makes it 520 by 442.
        setFixedSize(shown->width(), settingsToolbarHeight + shown->height());
    }
}

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keyboard starts on the tab of the pane shown, where Qt put it on the first tab, which a
    // screen reader then named as though its pane were the one open. A place in a pane is kept.
    const QWidget* focus = window()->focusWidget();
    // Looks through every tab, hidden ones included. When nothing in the window has the focus, the
    // shown tab takes it as well.
    const bool onATab = std::any_of(tabs_.begin(), tabs_.end(), [focus](const auto& tab) { return tab.second == focus; });
    if (focus && !onATab) return;
    // Marked as the keyboard's only where a key opened the window, not a click.
    if (QWidget* tab = tabButton(shown_)) tab->setFocus(movedFocusReason());
}

void SettingsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), settingsToolbarHeight), resolve(P::surface, *this));
    painter.fillRect(QRect(0, settingsToolbarHeight, width(), height() - settingsToolbarHeight),
                     resolve(P::canvas, *this));
    painter.setPen(resolve(P::line, *this));
    // The half pixel centres the one-pixel line on the toolbar's last row, at 61.5 of 62, so it
    // stays above the pane.
    painter.drawLine(QPointF(0, settingsToolbarHeight - 0.5), QPointF(width(), settingsToolbarHeight - 0.5));
}

} // namespace kestrove::app
