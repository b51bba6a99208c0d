/*
 * Turns the app's phase, store and pending update into a plain content value, and shows the parts
 * of it that changed in a popup window. The signals of the model, store and updater, the popup's
 * own showing and a sleeping agent watch all end in refresh, which builds a new content value and
 * compares it with the last. The show methods then read the stored content, so it has to be
 * replaced before they run. Widgets are kept and given new values where possible, so tiles flip
 * and rows keep their hover. Clicks that lead to the main window hide the panel first and act on
 * the model last.
 */
#include "Kestrove/Brief/MenuBarPanel.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"

#include "Kestrove/Brief/AgentsAtWorkSection.h"
#include "Kestrove/Brief/MenuBarRow.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/ModelMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Navigation/ConnectionLine.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Navigation/AppUpdater.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/SettingsOpener.h"
#include "Kestrove/Navigation/UpdateCard.h"
#include "Kestrove/Views/BodySwap.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyBoard.h"
#include "KestroveKit/Copy/CopyMenuBar.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace kestrove::app {

// ---- What the panel shows ------------------------------------------------------------------------

FlapDisplayContent MenuBarSignal::display() const
{
    // A count of 7 gives the text "7" on two cells, padded to 07, while 123 takes three cells. The
    // length comes from the text, so a large count widens the display instead of being cut.
    FlapDisplayContent content;
    content.value = std::to_string(count);
    content.length = std::max<std::size_t>(content.value.size(), 2);
    content.zeroPad = true;
    content.size = FlapSize::small;
    content.label = label;
    return content;
}

// The order is a contract with the panel: the constructor makes its cells from this list and
// showBoard later fills them by index. An entry left out because its count is zero would shift the
// counts after it under the wrong titles.
std::vector<MenuBarSignal> menuBarSignals(const Board& board)
{
    using Kind = MenuBarSignal::Kind;
    namespace B = Copy::Board;
    const auto signal = [](Kind kind, std::int64_t count, std::string_view name) {
        // The capitals go into the title alone. The label keeps the name as written, since it is
        // what assistive technology reads out.
        return MenuBarSignal{kind, count, drawnInCapitals(name).toStdString(), std::string(name)};
    };
    return {signal(Kind::decisions, board.decisions, B::decisions), signal(Kind::inReview, board.inReview, B::inReview),
            signal(Kind::blocked, board.blocked, B::blocked),
            signal(Kind::unconfirmed, board.unconfirmed, B::unconfirmed)};
}

// Works from its arguments alone, the current time included, so equal arguments describe the same
// panel and refresh can compare results with ==. The early returns leave the later fields at their
// defaults, which empties the board, the agents and the waiting items.
MenuBarPanelContent menuBarPanelContent(AppPhase phase, const std::optional<Overview>& overview,
                                        const std::optional<Inbox>& inbox, const std::optional<Account>& account,
                                        TimeReference time, const std::optional<std::string>& update,
                                        platform::Instant now)
{
    MenuBarPanelContent content;
    // Set before the phase is looked at, so a downloaded update is offered to a signed-out user
    // too.
    content.update = update;
    // The block keeps its default here, signIn, which brings up the note.
    if (phase != AppPhase::workspace) return content;
    content.connectionLine = true;
    // The connection line is already switched on, so the header shows it while the overview is
    // still loading.
    if (!overview) {
        content.block = MenuBarPanelBlock::none;
        return content;
    }
    content.block = MenuBarPanelBlock::workspace;
    content.board = menuBarSignals(overview->board);
    content.agents = agentsAtWork(overview->yourAgents, now);
    content.person = account ? account->name : std::string();
    content.time = time;
    if (inbox) {
        // Six items give 4 and two items give 2. Without the smaller of the two numbers, the end
        // iterator below would pass the end of a short inbox.
        const auto shown = std::min(inbox->items.size(), menuBarPanelWaitingShown);
        content.waiting.assign(inbox->items.begin(), inbox->items.begin() + static_cast<std::ptrdiff_t>(shown));
    }
    return content;
}

// ---- Pieces ------------------------------------------------------------------------------------------

namespace {

// The board's black ground: a rounded rectangle of radius 10.
class MenuBarBoard final : public QWidget {
public:
    explicit MenuBarBoard(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("overviewBoard")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath ground;
        ground.addRoundedRect(QRectF(rect()), 10, 10);
        // The colour is looked up at paint time, for this widget, so a repaint after a change of
        // appearance picks up the new one.
        painter.fillPath(ground, resolve(Tokens::Palette::signBoard, *this));
    }
};

QWidget* menuBarHeading(std::string_view text, QWidget* parent)
{
    auto* heading = new ThemedLabel(qt(text), Tokens::Palette::text3, parent);
    heading->setFont(systemFont(11, QFont::DemiBold));
    return heading;
}

// Makes the layout the holder's own, so the holder must not have a layout yet. The margins are
// cleared because Qt would otherwise add the style's, and the sections would no longer line up
// with the panel's edge.
QVBoxLayout* menuBarColumn(QWidget* holder, int spacing)
{
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Sleeps until an agent at work leaves the ten-minute window, then has the panel ask again.
Task<void> menuBarAgentWatch(QPointer<MenuBarPanel> panel, QPointer<AppModel> model,
                             std::shared_ptr<const platform::WallClock> clock)
{
    // The parameters are taken by value because a coroutine keeps its own copies across a
    // suspension; references could dangle during the sleep. The two pointers turn null if their
    // object is destroyed meanwhile.
    if (!panel || !model) co_return;
    panel->setAgentWentQuietAt(clock->now());
    while (true) {
        // Checked anew in each round, as the store may have gone during the sleep. The overview is
        // also fetched again and its reference is not used after the sleep, when it might no
        // longer be valid.
        if (isCancelled() || !panel || !model || !model->store()) co_return;
        const auto& overview = model->store()->overview();
        if (!overview) co_return;
        const auto now = clock->now();
        const auto next = nextAgentsAtWorkChange(overview->yourAgents, now);
        // With no change ahead there is nothing to wait for, and the task ends.
        if (!next) co_return;
        // A change 3 s ahead gives a sleep of 3.05 s, so the clock has passed the moment on
        // waking. A moment already 2 s gone counts as zero and gives 50 ms, which keeps the loop
        // from spinning without a pause.
        const auto wait = std::max<platform::Instant::duration>(*next - now, {}) + std::chrono::milliseconds(50);
        co_await sleepIgnoringCancellation(std::chrono::duration_cast<Duration>(wait));
        // The panel may have been destroyed or the task cancelled during the sleep, so both are
        // checked before the panel is touched.
        if (isCancelled() || !panel) co_return;
        panel->setAgentWentQuietAt(clock->now());
    }
}

} // namespace

// ---- The panel ------------------------------------------------------------------------------------

MenuBarPanel::MenuBarPanel(AppModel& model, AppUpdater& updater, std::function<void()> openMainWindow,
                           QWidget* parent)
    : QWidget(parent, Qt::Popup), model_(model), updater_(updater), openMainWindow_(std::move(openMainWindow))
{
    setObjectName(QStringLiteral("menuBarPanel"));
    // A window of its own, beside the main one: its board and its agents' steps take the model's
    // time and split-flap preference here.
    followModelMotion(*this, model_);
    // With the width fixed, adjustSize changes the height alone.
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new Wordmark(15, Tokens::Palette::text1, false, this), 0, Qt::AlignVCenter);
    header->addStretch(1);
    connectionLine_ = new ConnectionLine(model_, this);
    header->addWidget(connectionLine_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* note = new ThemedLabel(qt(Copy::MenuBar::signInToSee), Tokens::Palette::text2, this);
    note->setObjectName(QStringLiteral("signInNote"));
    note->setFont(systemFont(12));
    signInNote_ = note;
    column->addWidget(signInNote_);

    // Holds the board, the agents and the waiting items, so that refresh can show or hide all
    // three with one call.
    workspace_ = new QWidget(this);
    workspace_->setObjectName(QStringLiteral("workspaceBlock"));
    auto* block = menuBarColumn(workspace_, 14);
    board_ = new MenuBarBoard(workspace_);
    auto* cells = new QHBoxLayout(board_);
    cells->setContentsMargins(12, 12, 12, 12);
    cells->setSpacing(0);
    // The empty board serves for the titles and the order; showBoard puts in the real counts once
    // an overview is there.
    for (const auto& signal : menuBarSignals(Board{})) {
        auto* cell = new QWidget(board_);
        auto* stack = menuBarColumn(cell, 6);
        auto* title = new QLabel(qt(signal.title), cell);
        title->setTextFormat(Qt::PlainText);
        title->setObjectName(QStringLiteral("signalTitle"));
        title->setFont(spacedBrandFont(BrandFace::medium, 8, 1.76));
        // The ground is black in any appearance, so the ink is a fixed colour and is not resolved
        // against the panel's appearance.
        setInk(*title, withOpacity(toQColor(Tokens::Palette::white.dark), 0.6));
        stack->addWidget(title, 0, Qt::AlignLeading);
        auto* display = new FlapDisplay(signal.display(), cell);
        stack->addWidget(display, 0, Qt::AlignLeading);
        // The display is named by the title's words: they are heard once, with the count.
        nameByTitle(*title, *display);
        cells->addWidget(cell, 1);
        boardTitles_.push_back(title);
        boardDisplays_.push_back(display);
    }
    block->addWidget(board_);
    QPointer<MenuBarPanel> self(this);
    agentsSection_ = new AgentsAtWorkSection(
        [self](const AgentAtWork& agent) {
            if (!self) return;
            // Copied out before anything else runs: openThen opens the main window before it calls
            // the action, and by then the agent referred to may have been replaced by a refresh.
            const auto taskId = agent.task.id;
            self->openThen([taskId](AppModel& model) { model.openTask(taskId); });
        },
        workspace_);
    block->addWidget(agentsSection_);
    // Stays empty until showWaiting puts its body in; the update's holder below is filled by
    // showUpdate in the same way.
    waitingHolder_ = new QWidget(workspace_);
    menuBarColumn(waitingHolder_, 2);
    block->addWidget(waitingHolder_);
    column->addWidget(workspace_);

    updateHolder_ = new QWidget(this);
    menuBarColumn(updateHolder_, 0);
    column->addWidget(updateHolder_);

    auto* rule = new Hairline(this);
    rule->setObjectName(QStringLiteral("rule"));
    column->addWidget(rule);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(4);
    auto* open = new StyledButton(PrimaryButtonStyle{ControlSize::small, false}, this);
    open->setObjectName(QStringLiteral("openMainWindow"));
    open->setText(qt(Copy::MenuBar::openKestrove));
    // Qt reads Ctrl in a key sequence as the Command key on macOS, here and for the quit button.
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connect(open, &QAbstractButton::clicked, this, [this] { openThen({}); });
    footer->addWidget(open, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    auto* settings = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    settings->setObjectName(QStringLiteral("settings"));
    settings->setText(qt(Copy::MenuBar::settings));
    connect(settings, &QAbstractButton::clicked, this, [this] {
        // Hidden first, so the popup is out of the way when Settings opens. The search then ends
        // at the first other window that can open it; if none can, the click just closes the
        // panel.
        hide();
        // The Settings item lives in the main window's menu, not in this popup's.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != this && openSettingsFrom(*window)) return;
    });
    footer->addWidget(settings, 0, Qt::AlignVCenter);
    auto* quit = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    quit->setObjectName(QStringLiteral("quit"));
    quit->setText(qt(Copy::MenuBar::quit));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // Queued, so the application quits from the event loop, after the button has finished handling
    // its click.
    connect(quit, &QAbstractButton::clicked, qApp, &QApplication::quit, Qt::QueuedConnection);
    footer->addWidget(quit, 0, Qt::AlignVCenter);
    column->addLayout(footer);

    QPointer<AppModel> watchedModel(&model_);
    auto clock = model_.wallClock();
    // The key is not used by the task's body, which reads the agents from the store itself. It
    // starts as nullopt, the same key refresh sets while there is no overview.
    agentWatch_ = new KeyedTask<std::optional<std::vector<AgentAtWork>>>(
        *this, model_.executor(), std::nullopt,
        [self, watchedModel, clock](std::optional<std::vector<AgentAtWork>>) {
            return menuBarAgentWatch(self, watchedModel, clock);
        });

    // Down to the workspace block's sections, so that the agents' section comes and goes there, its
    // room and the space beside it opening and closing as what waits glides. A list's row that goes
    // gives its room back within the panel's change, so that the window closes with it.
    LayoutMotion::Options sections;
    sections.depth = 2;
    sections.closesRoomsWithin = true;
    motion_ = new LayoutMotion(*this, sections);
    connect(&model_, &AppModel::changed, this, &MenuBarPanel::refresh);
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, &MenuBarPanel::refresh);
    connect(&updater_, &AppUpdater::pendingChanged, this, &MenuBarPanel::refresh);
    // Has to come last, since refresh uses the agent watch, the motion and the section widgets
    // without checking them for null.
    refresh();
}

MenuBarPanel::~MenuBarPanel() = default;

void MenuBarPanel::setAgentWentQuietAt(platform::Instant at)
{
    // The time is only recorded for callers to read; refresh takes the present moment from the
    // model's clock itself.
    agentWentQuietAt_ = at;
    refresh();
}

// The panel fill of the appearance shown, also where one is forced on the panel.
void MenuBarPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(Tokens::Palette::surface, *this));
}

bool MenuBarPanel::event(QEvent* event)
{
    // The base class's answer is returned whatever the resizing below does. There, built_ is
    // tested before motion_ is used: it turns true in the first refresh, by which time the
    // constructor has made motion_.
    const bool handled = QWidget::event(event);
    // A window does not shrink with what it lays out: where a list closes a row's room by itself
    // (on its own curve, or at once as the row's fade ends under Reduce Motion), the panel follows
    // it, so that it never keeps room that shows nothing. Its own changes size it on their curve.
    if (event->type() == QEvent::LayoutRequest && built_ && isVisible() && !motion_->playing() &&
        sizeHint().height() != height())
        adjustSize();
    return handled;
}

void MenuBarPanel::showEvent(QShowEvent* event)
{
    // The list of agents is of the moment the panel opens.
    refresh();
    QWidget::showEvent(event);
}

// Safe to call at any time after construction and as often as wanted: if the new content equals
// the old, it returns before touching a section.
void MenuBarPanel::refresh()
{
    // Read in place: this runs on every change of the app and of the store.
    const auto& store = model_.store();
    // These empty values give both branches of the conditionals below the same type and a lasting
    // object, so the references bind in place. A plain nullopt there would make a temporary and
    // copy the store's records on each call.
    static const std::optional<Overview> noOverview;
    static const std::optional<Inbox> noInbox;
    static const std::optional<Account> noAccount;
    const auto& overview = store ? store->overview() : noOverview;
    const auto& inbox = store ? store->inbox() : noInbox;
    const auto& account = store ? store->account() : noAccount;
    std::optional<std::string> update;
    if (const auto& pending = updater_.pending()) update = pending->version;
    auto next = menuBarPanelContent(model_.phase(), overview, inbox, account, model_.timeReference(), update,
                                    model_.wallClock()->now());
    // Set before the early return below, so the watch follows the agents' records even when what
    // the panel shows has stayed the same.
    agentWatch_->setKey(overview ? overview->yourAgents : std::nullopt);
    // The built_ test matters for a signed-out start: with no update and a default time reference,
    // the new content equals the default content_, and without the test the sections would never
    // be set up.
    if (built_ && next == content_) return;
    // The new content goes in before the show methods, which read content_, while the old one is
    // kept to tell which sections differ.
    const MenuBarPanelContent previous = std::exchange(content_, std::move(next));
    const bool first = !built_;
    built_ = true;

    // The change captures locals by reference, so it must run before refresh returns. The last
    // argument is false for the first build, when there is no earlier state to move from.
    motion_->play(
        Animation::measured(),
        [&] {
            connectionLine_->setVisible(content_.connectionLine);
            signInNote_->setVisible(content_.block == MenuBarPanelBlock::signIn);
            workspace_->setVisible(content_.block == MenuBarPanelBlock::workspace);
            if (first || previous.board != content_.board) showBoard();
            // The section is also given the person and the time reference, so a change in either
            // has to reach it even if the agents are the same.
            if (first || previous.agents != content_.agents || previous.person != content_.person ||
                previous.time != content_.time)
                showAgents();
            if (first || previous.waiting != content_.waiting || previous.block != content_.block) showWaiting();
            if (first || previous.update != content_.update) showUpdate();
            // A hidden panel is left at its old size; popUp sizes it before placing it.
            if (isVisible()) adjustSize();
        },
        !first);
}

void MenuBarPanel::showBoard()
{
    // The same tiles take the new counts, so that they flip to them.
    if (content_.board.empty()) return;
    // Cell and signal match by index, so blocked, at index 2, fills the third cell. Without an
    // overview the board is empty and the tiles keep their last counts inside the hidden workspace
    // block.
    for (std::size_t i = 0; i < boardDisplays_.size() && i < content_.board.size(); ++i)
        boardDisplays_[i]->setContent(content_.board[i].display());
}

void MenuBarPanel::showAgents()
{
    // The agents' rows stay, their steps riffling to new words; the first and the last come and go
    // with the section.
    agentsSection_->setAgents(content_.agents, content_.person, content_.time);
}

void MenuBarPanel::showWaiting()
{
    // The rows are kept by item: a change of the inbox leaves the one under the pointer where it is.
    if (!waitingBody_) {
        // Built at the first call and then kept, since the keyed rows live in it and must survive
        // later changes.
        waitingBody_ = new QWidget(waitingHolder_);
        auto* column = menuBarColumn(waitingBody_, 2);
        auto* nothing = new ThemedLabel(qt(Copy::MenuBar::nothingWaits), Tokens::Palette::text3, waitingBody_);
        nothing->setObjectName(QStringLiteral("nothingWaits"));
        nothing->setFont(systemFont(12));
        column->addWidget(nothing);
        auto* heading = menuBarHeading(Copy::decisionNeeded, waitingBody_);
        heading->setObjectName(QStringLiteral("waitingHeading"));
        heading->setContentsMargins(0, 0, 0, 2);
        column->addWidget(heading);
        waitingList_ = new KeyedRows(*column, 2);
        placeBody(*waitingHolder_, *waitingBody_);
    }
    const bool nothingWaits = content_.waiting.empty();
    // Exactly one of the note and the heading shows. Both are found by the object names given
    // above and used without a null check, so the names must stay the same in both places.
    waitingBody_->findChild<QWidget*>(QStringLiteral("nothingWaits"))->setVisible(nothingWaits);
    waitingBody_->findChild<QWidget*>(QStringLiteral("waitingHeading"))->setVisible(!nothingWaits);
    // The keys follow the order of content_.waiting, which lets the functions below use a row's
    // index to find its item.
    std::vector<RowKey> keys;
    for (const InboxItem& item : content_.waiting) keys.emplace_back(item.key);
    const auto make = [this](const RowKey&, std::size_t index) -> QWidget* {
        const InboxItem& item = content_.waiting[index];
        QPointer<MenuBarPanel> self(this);
        // The row can outlive this item, as refresh replaces content_, so the click keeps a copy
        // of the key and not a reference to the item.
        const std::string key = item.key;
        auto* row = new MenuBarRow(
            26,
            [self, key] {
                // The item is looked up again by key, so the click opens its latest state and does
                // nothing if it has left the list. It is copied into the action because opening
                // the main window can replace the list before the action runs.
                if (!self) return;
                // The item as the row shows it at the click.
                for (const InboxItem& shown : self->content_.waiting)
                    if (shown.key == key)
                        return self->openThen([shown](AppModel& model) { model.openInboxItem(shown); });
            },
            waitingBody_);
        row->setObjectName(QStringLiteral("waitingRow"));
        row->setAccessibleName(qt(item.title));
        // Remembers which kind the symbol was drawn for; the update function below compares
        // against it.
        row->setProperty("shownKind", qt(rawValue(item.kind)));
        auto& label = row->label();
        auto* body = label.parentWidget();
        auto* symbol = new SymbolView(std::string(inboxSymbol(item.kind)), 13, toneColor(inboxTone(item.kind)), body);
        auto* symbolFrame = new QWidget(body);
        // The frame is wider than the 13-point symbol and the same for all kinds, so the titles
        // start at one line.
        symbolFrame->setFixedWidth(16);
        auto* frameLayout = new QHBoxLayout(symbolFrame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        frameLayout->addWidget(symbol, 0, Qt::AlignCenter);
        label.addWidget(symbolFrame, 0, Qt::AlignVCenter);
        auto* title = new ThemedLabel(qt(item.title), Tokens::Palette::text1, body);
        title->setObjectName(QStringLiteral("waitingTitle"));
        title->setFont(systemFont(12));
        // The title takes the free width and is shortened when it is too long, which leaves the
        // action label its room.
        title->setElided(true);
        label.addWidget(title, 1, Qt::AlignVCenter);
        auto* action = new ThemedLabel(qt(item.actionLabel), Tokens::Palette::accentInk, body);
        action->setObjectName(QStringLiteral("actionLabel"));
        action->setFont(systemFont(12));
        label.addWidget(action, 0, Qt::AlignVCenter);
        return row;
    };
    // A row takes its item's new words in place, so the one under the pointer keeps its hover;
    // only another kind, with its own symbol, is drawn anew.
    const auto update = [this](const RowKey&, QWidget& row, std::size_t index) {
        const InboxItem& item = content_.waiting[index];
        // Symbol and tone depend on the kind alone, so with an equal kind the texts are all that
        // can differ. Returning false asks for a new row.
        if (row.property("shownKind").toString() != qt(rawValue(item.kind))) return false;
        row.setAccessibleName(qt(item.title));
        if (auto* title = row.findChild<QLabel*>(QStringLiteral("waitingTitle"))) title->setText(qt(item.title));
        if (auto* action = row.findChild<QLabel*>(QStringLiteral("actionLabel"))) action->setText(qt(item.actionLabel));
        return true;
    };
    waitingList_->setRows(distinctRowKeys(keys), make, update, isVisible());
    waitingRows_.clear();
    // The cast holds because the make function above creates nothing but MenuBarRow; another row
    // type there would break it. The list is refilled from scratch so that it matches the rows now
    // in place.
    for (QWidget* row : waitingList_->rows()) waitingRows_.push_back(static_cast<MenuBarRow*>(row));
}

void MenuBarPanel::showUpdate()
{
    // The row fades in with its room as an update arrives while the panel is open; a later one
    // only changes its version, the row under the pointer staying as it is.
    updateHolder_->setVisible(content_.update.has_value());
    // Both must be there: a row without an update has to go, and an update without a row needs one
    // built below.
    if (updateRow_ && content_.update) {
        updateRow_->setVersion(*content_.update);
        return;
    }
    updateBody_ = dropBody(*updateHolder_, updateBody_);
    // The row was a child of the old body, so the pointer is given up with it. If no update
    // follows, it stays null and the next one builds a new row.
    updateRow_ = nullptr;
    if (!content_.update) return;
    updateRow_ = new UpdateRow(updater_, *content_.update, updateBody_);
    updateRow_->setObjectName(QStringLiteral("updateRow"));
    menuBarColumn(updateBody_, 0)->addWidget(updateRow_);
    placeBody(*updateHolder_, *updateBody_);
}

void MenuBarPanel::openThen(const std::function<void(AppModel&)>& then)
{
    // The order matters: the panel leaves the screen, the main window opens, and then the model
    // acts with that window there to show the result. Either function may be empty; the open
    // button passes no action.
    hide();
    if (openMainWindow_) openMainWindow_();
    if (then) then(model_);
}

void MenuBarPanel::popUp(const QPoint& anchor)
{
    // Comes first because the placement below depends on the final width and height.
    adjustSize();
    QPoint at = anchor;
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        // Centres the panel on the anchor and keeps it on the screen. On an area from 0 to 1439,
        // an anchor at 1400 wants 1230 and gets 1099, and one at 100 wants -70 and gets 0. The
        // inner max keeps the upper bound from falling below the lower on a narrow screen, where
        // std::clamp would be undefined.
        at.setX(std::clamp(anchor.x() - width() / 2, area.left(), std::max(area.left(), area.right() - width())));
        // The top edge sits at the anchor unless the panel would run off the bottom: 500 high on
        // an area ending at 899, it starts no lower than 399.
        at.setY(std::clamp(anchor.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    // Moved before it is shown, so it does not appear elsewhere first. An anchor on no screen is
    // used as it is, as the panel's top left corner.
    move(at);
    show();
    raise();
    activateWindow();
}

} // namespace kestrove::app
