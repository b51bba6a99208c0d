/*
 * Keeps the sidebar's rows, categories, Projects and Deliverables in step with the model, and
 * handles their menus, keyboard and delete question. Signals do not touch the rows: they call
 * scheduleRefresh(), which queues a single refresh(). That works out a new layout, and place()
 * matches it against the widgets held by key: keep() reuses or makes them, and those not asked for
 * are removed. placeStops() has to come last, as it rebuilds the arrow-key order and the one Tab
 * stop from the new widgets. Clicks and commands change the model or the set of unfolded Projects,
 * and the rows follow at the next refresh.
 */
#include "Kestrove/Navigation/Sidebar.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Company/CompanySwitcher.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Navigation/CategoryHeader.h"
#include "Kestrove/Navigation/ProjectDrag.h"
#include "Kestrove/Navigation/SearchField.h"
#include "Kestrove/Navigation/SidebarFooter.h"
#include "Kestrove/Navigation/SidebarNameFields.h"
#include "Kestrove/Navigation/SidebarRow.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Navigation/AppUpdater.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Views/SettingsOpener.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopySidebar.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollArea>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

// Widgets are known by text keys made of a prefix and an id, such as "row-project-12". place() and
// contextEntries() take keys apart again and spell some prefixes out, so a change here has to be
// made there too.
constexpr std::string_view projectRowKey = "row-project-";
constexpr std::string_view deliverableRowKey = "row-deliverable-";

// Puts `widget` at `index` of `layout`, taking it out of the layout it was in before.
void placeSidebarWidget(QBoxLayout& layout, int index, QWidget& widget)
{
    // Widgets are placed from the front, so one already in this layout can only stand further
    // back; taking it out then leaves `index` valid. A widget already in its place is not touched,
    // which spares a new layout.
    if (layout.indexOf(&widget) != index) {
        if (auto* owner = widget.parentWidget(); owner != nullptr && owner->layout() != nullptr)
            owner->layout()->removeWidget(&widget);
        layout.insertWidget(index, &widget);
    }
    // A child made under a parent already on screen starts hidden, so it is shown explicitly.
    widget.show();
}

// Joins several lambdas into one visitor. std::visit needs an overload for each alternative, so a
// command without a case fails to compile.
template <class... Cases>
struct SidebarCases : Cases... {
    using Cases::operator()...;
};
template <class... Cases>
SidebarCases(Cases...) -> SidebarCases<Cases...>;

std::string sectionKey(const SidebarSection& section)
{
    return section.id;
}

std::string newCategoryKey(const CategoryDraft& draft)
{
    // std::get throws for a draft that renames, so this may be called just for a new category. The
    // Project to be moved is part of the key: a draft for Project 12 gives
    // "field-category-new-12", and one for another Project gets a field of its own.
    const auto moving = std::get<CategoryDraft::New>(draft.value).movingProject;
    return "field-category-new" + (moving ? "-" + std::to_string(*moving) : std::string());
}

Task<void> deleteSidebarCategory(QPointer<AppModel> model, std::int64_t categoryId)
{
    // The pointer is checked when the body runs; if the model is gone by then, the task ends
    // without a call.
    if (model) co_await model->deleteCategory(categoryId);
}

} // namespace

// ---- Menus ---------------------------------------------------------------------------------------

void runSidebarCommand(AppModel& model, const SidebarCommand& command, QWidget& origin)
{
    using C = SidebarCommand;
    const auto executor = model.executor();
    // Commands that only set state call the model directly. Those whose model call returns a task
    // are spawned on the executor, so this function returns before they are done.
    std::visit(SidebarCases{
                   [](const C::None&) {},
                   [&](const C::ShowSheet& show) { model.setSheet(show.sheet); },
                   [&](const C::NewCategory& create) { model.startNewCategory(create.movingProject); },
                   [&](const C::RenameCategory& rename) {
                       model.startCategoryDraft(CategoryDraft{CategoryDraft::Rename{rename.categoryId}});
                   },
                   [&](const C::MoveCategory& move) {
                       spawn(executor, model.moveCategory(move.categoryId, move.offset));
                   },
                   [&](const C::DeleteCategory& deletion) { model.setDeletingCategory(deletion.category); },
                   [&](const C::RenameProject& rename) { model.setRenamingProject(rename.projectId); },
                   [&](const C::MoveProject& move) {
                       spawn(executor, model.moveProjectToCategory(move.projectId, move.categoryId));
                   },
                   [&](const C::OpenSettings&) { openSettingsFrom(origin); },
                   [&](const C::SignOut&) { spawn(executor, AppModel::signOutAndEndSession(&model)); },
               },
               command.value);
}

// Fills the menu in the order of the entries and calls itself for submenus; `run` is handed down,
// so a choice at any depth ends in the same callback.
void fillSidebarMenu(QMenu& menu, const std::vector<SidebarMenuEntry>& entries,
                     const std::function<void(const SidebarCommand&)>& run)
{
    using Kind = SidebarMenuEntry::Kind;
    for (const auto& entry : entries) {
        switch (entry.kind) {
        case Kind::divider: menu.addSeparator(); break;
        // Plain text is a disabled item: it can be read but not chosen.
        case Kind::text: addLiteralMenuItem(menu, QString::fromStdString(entry.title))->setEnabled(false); break;
        case Kind::submenu:
            fillSidebarMenu(*addLiteralSubmenu(menu, QString::fromStdString(entry.title)), entry.entries, run);
            break;
        case Kind::action: {
            auto* action = addLiteralMenuItem(menu, QString::fromStdString(entry.title));
            action->setEnabled(entry.enabled);
            // `checked` has three states: no value makes an ordinary item, while false makes one
            // that can be ticked but is not.
            if (entry.checked) {
                action->setCheckable(true);
                action->setChecked(*entry.checked);
            }
            // The command is copied into the handler, since the entries may be gone by the time
            // something is chosen.
            QObject::connect(action, &QAction::triggered, &menu, [run, command = entry.command] { run(command); });
            break;
        }
        }
    }
}

void popUpSidebarMenu(QWidget& origin, AppModel& model, const std::vector<SidebarMenuEntry>& entries,
                      const QPoint& at)
{
    // An empty list is an ordinary answer of contextEntries(), for instance when the Project has
    // gone, and opens no menu.
    if (entries.empty()) return;
    auto* menu = new QMenu(&origin);
    // popup() returns while the menu is still open, so the menu lives on the heap and deletes
    // itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The choice comes later, and a refresh may have replaced the row meanwhile. The guards let a
    // choice whose origin or model has gone pass without effect.
    QPointer<QWidget> from(&origin);
    QPointer<AppModel> owner(&model);
    fillSidebarMenu(*menu, entries, [from, owner](const SidebarCommand& command) {
        if (from && owner) runSidebarCommand(*owner, command, *from);
    });
    menu->popup(at);
}

// ---- Sidebar -------------------------------------------------------------------------------------

Sidebar::Sidebar(AppModel& model, AppUpdater* updater, QWidget* parent)
    : QWidget(parent), model_(model), updater_(updater)
{
    setObjectName(QStringLiteral("sidebar"));
    // The Project the app starts on is unfolded before the first layout is worked out.
    if (const auto shown = model.destination().projectId()) expanded_.insert(*shown);
    buildStatic();

    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        // Set for whichever property changed while the company is changing, so the next refresh
        // places the rows without motion.
        if (model_.isChangingCompany()) refreshStill_ = true;
        switch (property) {
        case AppProperty::destination:
            // A Project the app goes to shows its Deliverables; none is ever folded away by itself.
            if (const auto shown = model_.destination().projectId()) expanded_.insert(*shown);
            // The highlight slides to a place on the quick motion the move takes; the Project it
            // opens unfolds on the sidebar's own.
            if (model_.isNavigating()) {
                // Chosen before scheduling: scheduleRefresh() does not replace a motion that is
                // already set.
                refreshMotion_ = &Animation::standard();
                highlightMotion_ = &Animation::brisk();
            }
            scheduleRefresh();
            break;
        // A name field opens and closes on the brisk motion; a Project's rename field without any.
        case AppProperty::categoryDraft: scheduleRefresh(&Animation::brisk()); break;
        case AppProperty::renamingProject: scheduleRefresh(nullptr); break;
        case AppProperty::store:
        case AppProperty::phase:
        case AppProperty::isSample:
        case AppProperty::deletingCategory:
        case AppProperty::reviewRun:
        case AppProperty::foldedByCompany:
        case AppProperty::deliverablesByPerson: scheduleRefresh(); break;
        default: break;
        }
    });
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        // Compared with the company the last refresh placed. A change that keeps the same id, such
        // as new details of the company, still moves with its motion.
        case StoreProperty::currentCompany:
            // The old company's rows and fields go at once: the new one's arrive as they load.
            if (currentCompanyId() != companyPlaced_) refreshStill_ = true;
            scheduleRefresh();
            break;
        case StoreProperty::connection:
        case StoreProperty::account:
        case StoreProperty::overview:
        case StoreProperty::projects:
        case StoreProperty::categories:
        case StoreProperty::receivedInbox:
        case StoreProperty::sendingInboxKeys:
        case StoreProperty::answeredInboxKeys:
        case StoreProperty::callTranscripts: scheduleRefresh(); break;
        default: break;
        }
    });
    // What a drag held back is built once it ends.
    connect(&DragRun::instance(), &DragRun::ended, this, [this] { scheduleRefresh(); });
    // Called directly, not queued, so the rows are there when the constructor returns.
    refresh();
}

Sidebar::~Sidebar() = default;

// Makes the parts that last as long as the sidebar. Later passes insert rows between them by index
// and find some of them by object name, so the order and the names set here matter elsewhere.
void Sidebar::buildStatic()
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("sidebarScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows take the focus, by Tab and by click; the list around them shows none, and would be
    // a nameless filler to a screen reader that follows the focus there.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->setAutoFillBackground(false);
    frame->addWidget(scroll_, 1);

    // Made without a parent: setWidget() below gives it to the scroll area, which then owns it.
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("sidebarColumn"));
    column->setAutoFillBackground(false);
    selection_ = new GlideNamespace(*column);
    // Rows, categories and name fields glide, the column's height follows, and Deliverable lines
    // come down from the top edge of their room and go back up to it: their own height.
    motion_ = new LayoutMotion(*column, {4, [](const QWidget& widget) -> std::optional<ShiftFade> {
                                             if (!widget.property("sidebarKey").toString().startsWith(
                                                     QLatin1String(deliverableRowKey.data(), deliverableRowKey.size())))
                                                 return ShiftFade{};
                                             // A line whose size hint is 24 high starts 24 above
                                             // its place, and leaves to the same point.
                                             const QSizeF above(0, -widget.sizeHint().height());
                                             return ShiftFade{above, above};
                                         }});
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 12);
    stack->setSpacing(2);

    // The wordmark line: "Kestrove" and its bullet, which the root view flies in from the launch.
    auto* top = new QWidget(column);
    auto* topStack = new QVBoxLayout(top);
    topStack->setContentsMargins(10, 0, 10, 0);
    topStack->setSpacing(2);
    auto* wordmark = new Wordmark(17, P::text1, false, top);
    wordmark->setObjectName(QStringLiteral("sidebarWordmark"));
    auto* wordmarkLine = new QHBoxLayout;
    wordmarkLine->setContentsMargins(10, 6, 10, 10);
    wordmarkLine->addWidget(wordmark);
    wordmarkLine->addStretch();
    topStack->addLayout(wordmarkLine);

    // Shown with or without a current company: it is the way to start or join one.
    switcher_ = new CompanySwitcher(model_, top);
    switcher_->setObjectName(QStringLiteral("companySwitcher"));
    // Return opens its menu, as on the sidebar's own controls, not the page's default action.
    pressOnReturn(*switcher_->menuButton());
    topStack->addWidget(switcher_);
    // The outer stack adds its own spacing of 2 before the workspace, so the gap comes to 8.
    topStack->addSpacing(8 - 2);
    stack->addWidget(top);

    workspace_ = new QWidget(column);
    workspace_->setObjectName(QStringLiteral("sidebarWorkspace"));
    auto* workspace = new QVBoxLayout(workspace_);
    workspace->setContentsMargins(0, 0, 0, 0);
    workspace->setSpacing(2);
    auto* upper = new QWidget(workspace_);
    // This layout begins with two fixed items, the search field at 0 and the space at 1.
    // placeNavigation() and placeProjectsHeader() count from there.
    upper_ = new QVBoxLayout(upper);
    upper_->setContentsMargins(10, 0, 10, 0);
    upper_->setSpacing(2);
    auto* search = new SearchField(model_, upper);
    search_ = search;
    upper_->addWidget(search);
    // The layout's spacing of 2 comes on top, which makes 10 in total.
    upper_->addSpacing(10 - 2);

    // The Projects header line.
    auto* header = new QWidget(upper);
    header->setObjectName(QStringLiteral("projectsHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(10, 18, 4, 6);
    headerRow->setSpacing(0);
    auto* heading = new ThemedLabel(QString(), P::text3, header);
    setCapitalsText(*heading, Copy::Sidebar::projectsHeading);
    heading->setFont(spacedBrandFont(BrandFace::medium, 9.5, 2.09));
    headerRow->addWidget(heading);
    headerRow->addStretch();
    // Holds both forms of the "+", of which placeProjectsHeader() shows at most one. The fixed
    // size keeps the header line still when they change or both are hidden.
    addSlot_ = new QWidget(header);
    addSlot_->setFixedSize(20, 20);
    auto* addStack = new QHBoxLayout(addSlot_);
    addStack->setContentsMargins(0, 0, 0, 0);
    auto* addMenu = new SymbolButton("plus", 11, 1.3, P::text2, QSize(20, 20), addSlot_);
    addMenu->setObjectName(QStringLiteral("projectsAddMenu"));
    addMenu->setToolTip(qt(Copy::Sidebar::newProjectOrCategory));
    addMenu->setAccessibleName(qt(Copy::Sidebar::newProjectOrCategory));
    // The entries are asked for at the click, so the menu matches the state at that moment.
    opensMenuOnClick(*addMenu, [this, addMenu] {
        popUpSidebarMenu(*addMenu, model_, projectsAddMenu(), addMenu->mapToGlobal(QPoint(0, addMenu->height())));
    });
    addStack->addWidget(addMenu);
    auto* addButton = new SymbolButton("plus", 11, 1.3, P::text2, QSize(20, 20), addSlot_);
    addButton->setObjectName(QStringLiteral("projectsAddButton"));
    // Kept because makeTabStop() puts rows below the header after this button in the Tab order.
    addButton_ = addButton;
    setKeyedToolTip(*addButton, Copy::Sidebar::newProjectHelp);
    addButton->setAccessibleName(qt(Copy::Sidebar::newProject));
    connect(addButton, &QAbstractButton::clicked, this,
            [this] { model_.setSheet(WorkspaceSheet{WorkspaceSheet::NewProject{}}); });
    addStack->addWidget(addButton);
    headerRow->addWidget(addSlot_);
    upper_->addWidget(header);
    workspace->addWidget(upper);

    sections_ = new DropZoneColumn(workspace_);
    auto* sections = new QVBoxLayout(sections_);
    sections->setContentsMargins(10, 0, 10, 0);
    sections->setSpacing(2);
    workspace->addWidget(sections_);
    stack->addWidget(workspace_);
    stack->addStretch(1);
    scroll_->setWidget(column);
    // The scroll area would paint the column; the sidebar shows the window behind it.
    column->setAutoFillBackground(false);

    // Stands outside the scroll area, so it stays at the foot while the rows scroll.
    footer_ = new SidebarFooter(model_, updater_, this);
    frame->addWidget(footer_);
}

MessageSheet* Sidebar::deleteSheet() const
{
    return deleteSheet_;
}

// Gives null both for an unknown key and for a widget that has been deleted since it was stored.
QWidget* Sidebar::shown(const std::string& key) const
{
    const auto found = keyed_.find(key);
    return found != keyed_.end() ? found->second.data() : nullptr;
}

void Sidebar::toggleExpanded(std::int64_t projectId)
{
    // erase() returns 0 when the id was not in the set, and then it is added: one call turns the
    // state round either way.
    if (!expanded_.erase(projectId)) expanded_.insert(projectId);
    scheduleRefresh();
}

// Gathers changes: several calls before the event loop comes round lead to one refresh.
void Sidebar::scheduleRefresh(const Animation* motion)
{
    // The first motion asked for stands until the refresh uses it. It is noted even when a refresh
    // is already queued, so a change without motion does not suppress one that has it.
    if (motion && !refreshMotion_) refreshMotion_ = motion;
    if (refreshScheduled_) return;
    refreshScheduled_ = true;
    // Queued, so that the refresh, which may remove rows, does not run inside the signal that
    // asked for it. With the sidebar as context, Qt drops the call if the sidebar is gone.
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
}

void Sidebar::refreshNow()
{
    // Does not wait for the queue. A refresh queued earlier still comes and works the layout out
    // once more.
    refresh();
}

// Returns the widget held under `key`, or makes one with `make`. A held widget is reused when it
// has the wanted type and was made for the same section, and its state then survives the refresh.
// The caller has to bring a reused widget up to date, as `make` does not run for it.
template <class Widget, class Make>
Widget* Sidebar::keep(const std::string& key, Make make, const std::string& section)
{
    // Marks the key as wanted in this pass; place() removes what is not marked.
    placed_.insert(key);
    auto& held = keyed_[key];
    const QString home = QString::fromStdString(section);
    if (auto* kept = dynamic_cast<Widget*>(held.data()); kept && kept->property("sidebarSection").toString() == home)
        return kept;
    bool wasTabStop = false;
    if (held) {
        // A row filed in another section fades out where it stood and in where it goes: moved
        // across, it would glide unseen outside the section that holds it, cut in at its edge.
        const QWidget* focus = QApplication::focusWidget();
        // The focus may sit on a control inside the row. The key is remembered so that place() can
        // give the focus to the row's successor.
        if (focus && (focus == held || held->isAncestorOf(focus))) refocus_ = key;
        wasTabStop = tabStop_ == held;
        held->hide();
        // Deleted once control is back in the event loop, so code still running in the widget does
        // not lose it.
        held->deleteLater();
    }
    Widget* made = make();
    // The column's motion reads this property to tell Deliverable lines from other widgets.
    made->setProperty("sidebarKey", QString::fromStdString(key));
    // Compared at the next call, to notice that a row has changed its section.
    made->setProperty("sidebarSection", home);
    held = made;
    // The new widget takes over as the list's Tab stop; otherwise `tabStop_` would point to the
    // one about to be deleted.
    if (wasTabStop) {
        tabStop_ = made;
        made->setFocusPolicy(Qt::StrongFocus);
    }
    return made;
}

void Sidebar::refresh()
{
    // Cleared before the drag check: the refresh skipped during a drag could otherwise not be
    // scheduled again when the drag ends.
    refreshScheduled_ = false;
    // What a drag started from stays in place until the drag ends.
    if (DragRun::instance().running()) return;
    // Taken after the drag check, so a motion chosen during a drag waits for the refresh that
    // follows it.
    const Animation* motion = std::exchange(refreshMotion_, nullptr);
    const Animation* highlight = std::exchange(highlightMotion_, nullptr);
    // A still refresh wins over a chosen motion. The exchange clears the flag whichever way the
    // test goes.
    if (std::exchange(refreshStill_, false)) motion = nullptr;
    // Unless the highlight was given a motion of its own, it moves with the rows.
    if (!highlight) highlight = motion;
    companyPlaced_ = currentCompanyId();
    // Kept apart from `layout_` until the two have been compared below.
    auto next = sidebarLayout(sidebarInputs(model_, expanded_));
    // A change of the selection alone moves no row: the highlight slides by itself, and a motion
    // still playing plays on.
    const bool rowsStay = placedOnce_ && motion != nullptr && differsOnlyInSelection(next, layout_);
    layout_ = std::move(next);
    placedOnce_ = true;
    // Set even for a still refresh, because placeSections() dereferences it for the unfold
    // controls.
    placing_ = motion ? motion : &Animation::standard();
    selection_->setAnimation(motion ? *highlight : *placing_);
    // The highlight slides to the new row; under Reduce Motion it fades from row to row instead.
    selectionChange_ = motion ? &app::motion(*highlight, reducesMotion()) : nullptr;
    // When just the selection differs, the widgets are updated outside the layout motion;
    // otherwise place() runs inside it, so that it can move what changes its place.
    if (rowsStay)
        place();
    else
        motion_->play(motion ? *motion : Animation::standard(), [this] { place(); }, motion != nullptr);
    // Comes after the rows are placed and opens or closes the question to match the model.
    presentDeleteConfirmation();
}

std::optional<std::int64_t> Sidebar::currentCompanyId() const
{
    const auto& store = model_.store();
    if (!store || !store->currentCompany()) return std::nullopt;
    return store->currentCompany()->id;
}

void Sidebar::place()
{
    // Filled again by keep() during the three steps below. What is missing from it afterwards
    // counts as gone.
    placed_.clear();

    workspace_->setVisible(layout_.showsWorkspace);

    placeNavigation();
    placeProjectsHeader();
    placeSections();

    // The position, among the stops of the previous pass, of a focused row that goes away.
    std::optional<std::size_t> lost;
    // Begins with a focused row that keep() had to make anew in another section; a closing name
    // field below can replace it.
    std::string returnTo = std::exchange(refocus_, {});
    const QWidget* focus = QApplication::focusWidget();
    for (auto it = keyed_.begin(); it != keyed_.end();) {
        // An entry whose widget has already been deleted is dropped as well.
        if (placed_.contains(it->first) && it->second) {
            ++it;
            continue;
        }
        // What goes leaves a picture fading where it stood while the rows close its room.
        if (it->second) {
            // For a name field the focus may be in a control inside it, so descendants are checked
            // too.
            if (focus && (focus == it->second || it->second->isAncestorOf(focus))) {
                // `stops_` still holds the old order here, as placeStops() replaces it later.
                // Among the prefixes below, "field-category-new" has to be tried before
                // "field-category-", which it also begins with. A closed "field-project-12" hands
                // back to "row-project-12".
                lost = stopAt(it->second);
                // A name field that closes gives the focus back to the row or header it stood for.
                if (it->first.starts_with("field-project-"))
                    returnTo = "row-project-" + it->first.substr(std::string_view("field-project-").size());
                else if (it->first.starts_with("field-category-new"))
                    returnTo = handBackFrom(static_cast<const SidebarNameField&>(*it->second));
                else if (it->first.starts_with("field-category-"))
                    returnTo = "header-category-" + it->first.substr(std::string_view("field-category-").size());
            }
            it->second->hide();
            it->second->deleteLater();
        }
        it = keyed_.erase(it);
    }
    // Runs after the loop, because hiding a focused widget makes Qt move the focus elsewhere, and
    // this call puts it where it belongs.
    placeStops(lost, returnTo);
}

// ---- Keyboard ------------------------------------------------------------------------------------

std::string Sidebar::handBackFrom(const SidebarNameField& field)
{
    // A new category's field stood for nothing: the keyboard goes back to where it opened from,
    // not on down the Tab order as the field hides. A row or header is the list's, placed anew.
    QWidget* from = field.cameFrom();
    // An origin that has gone, is hidden or disabled, or lies inside the field itself cannot take
    // the focus back.
    if (!from || !from->isVisible() || !from->isEnabled() || field.isAncestorOf(from)) return {};
    // An origin in the list is returned as a key, for placeStops() to focus. Another one gets the
    // focus here, and the empty answer tells the caller that no row is wanted.
    if (const auto stop = stopAt(from)) return stops_[*stop].key;
    from->setFocus(movedFocusReason());
    return {};
}

QWidget* Sidebar::stopView(const SidebarStop& stop) const
{
    // Null when the stop has no widget, so callers have to check.
    QWidget* view = shown(stop.key);
    // A category is stopped at by its title button, not by the header around it; other stops are
    // the widget itself.
    if (stop.kind != SidebarStop::Kind::category) return view;
    auto* header = dynamic_cast<CategoryHeader*>(view);
    return header ? header->titleButton() : nullptr;
}

std::optional<std::size_t> Sidebar::stopAt(const QObject* view) const
{
    for (std::size_t index = 0; index < stops_.size(); ++index) {
        const QWidget* stop = stopView(stops_[index]);
        // The parent is compared too, so a category header is found by way of its title button.
        if (stop && (stop == view || stop->parent() == view)) return index;
    }
    return std::nullopt;
}

// Takes the order of the arrow keys from the new layout and settles which row has the focus and
// which one Tab reaches. `lost` counts in the order of the previous pass, while `returnTo` names a
// row by key and goes before it.
void Sidebar::placeStops(std::optional<std::size_t> lost, const std::string& returnTo)
{
    stops_ = sidebarStops(layout_);
    std::vector<QWidget*> views;
    QWidget* focused = nullptr;
    QWidget* selected = nullptr;
    std::string selectedKey;
    for (const auto& stop : stops_) {
        QWidget* view = stopView(stop);
        if (!view) continue;
        views.push_back(view);
        // Done in each pass, also for rows that already have the filter: Qt does not install the
        // same one twice.
        view->installEventFilter(this);
        // A click takes the focus to the row, as it took it to the list before, and shows none.
        if (view != tabStop_) view->setFocusPolicy(Qt::ClickFocus);
        if (view->hasFocus()) focused = view;
        // The first selected stop counts, should there be several.
        if (stop.selected && !selected) {
            selected = view;
            selectedKey = stop.key;
        }
    }
    // Tab comes back to the row the keyboard left, until another row is chosen.
    const bool chosen = std::exchange(selectedKey_, selectedKey) != selectedKey && selected;
    if (views.empty()) return;
    // The row named by `returnTo` comes first. Failing that, the lost position is used, held to
    // the end of the list: position 5 with five rows left gives the last, at index 4.
    const auto back = std::find_if(stops_.begin(), stops_.end(), [&](const SidebarStop& stop) { return stop.key == returnTo; });
    // The focus stays in the list, where hiding what went would have passed it on down the Tab
    // order: on the row that took the place of the one that went.
    if (back != stops_.end() && stopView(*back))
        focused = stopView(*back);
    else if (lost)
        focused = views[std::min(*lost, views.size() - 1)];
    // With neither a row to return to nor a lost one, `focused` is just the row that has the focus
    // already, and nothing moves.
    if (focused && !focused->hasFocus()) focused->setFocus(movedFocusReason());
    QWidget* stop = focused;
    // The earlier Tab stop is kept while its row is still there and the selection has not moved to
    // another row. After that come the selected row and then the first.
    if (!stop && !chosen && std::find(views.begin(), views.end(), tabStop_.data()) != views.end()) stop = tabStop_;
    if (!stop) stop = selected ? selected : views.front();
    makeTabStop(*stop);
}

// Makes this row the one that Tab stops at. The row before it goes back to taking the focus by
// click, so Tab passes through the list in one step and the arrows move within it.
void Sidebar::makeTabStop(QWidget& view)
{
    if (tabStop_ != &view) {
        if (tabStop_) tabStop_->setFocusPolicy(Qt::ClickFocus);
        tabStop_ = &view;
        view.setFocusPolicy(Qt::StrongFocus);
    }
    // Rows are made after the controls below the list, which Tab would reach first: the row comes
    // where it stands, after the search field or after the Projects header's "+".
    QWidget* before = upper_->parentWidget()->isAncestorOf(&view) ? search_ : addButton_;
    // Skipped when the row already follows, so the chain is not rearranged at each focus change.
    if (before->nextInFocusChain() != &view) QWidget::setTabOrder(before, &view);
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // The other events, which are by far the more frequent, pass without a search through the
    // stops.
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    const auto at = stopAt(watched);
    auto* view = at ? stopView(stops_[*at]) : nullptr;
    // stopAt() also accepts the parent of a stop, and a former stop keeps the filter. Both are
    // sorted out here, so an event counts only when the stop's own widget received it; after this
    // line `at` has a value.
    if (view != watched) return QWidget::eventFilter(watched, event);
    // Qt asks this before it fires a shortcut. A key claimed here arrives as an ordinary key press
    // instead.
    if (type == QEvent::ShortcutOverride) return claimsPress(*event) || QWidget::eventFilter(watched, event);
    if (type == QEvent::KeyPress) return keyPressed(*at, *view, *static_cast<QKeyEvent*>(event));
    // What is left is a focus change: the row that gets the focus, by key or click, becomes the
    // Tab stop. The event goes on to the row.
    makeTabStop(*view);
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key has been dealt with; false lets the row handle it.
bool Sidebar::keyPressed(std::size_t at, QWidget& view, const QKeyEvent& event)
{
    if (pressesControl(event)) {
        // Relies on each stop being a button, as the rows and the category titles are.
        static_cast<QAbstractButton&>(view).click();
        return true;
    }
    // Arrows on the number pad carry the keypad modifier, which is masked out. With Shift, Ctrl or
    // another modifier the key is left to others.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // From right to left the rows are mirrored, so the left arrow then acts as the right one and
    // the other way round.
    const bool reversed = view.layoutDirection() == Qt::RightToLeft;
    SidebarKey key;
    switch (event.key()) {
    case Qt::Key_Up: key = SidebarKey::up; break;
    case Qt::Key_Down: key = SidebarKey::down; break;
    case Qt::Key_Home: key = SidebarKey::home; break;
    case Qt::Key_End: key = SidebarKey::end; break;
    case Qt::Key_Left: key = reversed ? SidebarKey::right : SidebarKey::left; break;
    case Qt::Key_Right: key = reversed ? SidebarKey::left : SidebarKey::right; break;
    default: return false;
    }
    // The step names the stop it acts on, which need not be the one the key was pressed on.
    const auto step = sidebarKeyStep(key, stops_, at);
    const auto& stop = stops_[step.stop];
    switch (step.kind) {
    case SidebarKeyStep::Kind::none: break;
    case SidebarKeyStep::Kind::move:
        if (QWidget* next = stopView(stop)) {
            // The focus change comes back through eventFilter(), which makes the row the Tab stop.
            next->setFocus(Qt::OtherFocusReason);
            // Scrolls no further than needed and leaves 12 above or below the row.
            scroll_->ensureWidgetVisible(next, 0, 12);
        }
        break;
    case SidebarKeyStep::Kind::fold:
    case SidebarKeyStep::Kind::unfold:
        // Both kinds turn the present state round, so this relies on a fold being asked for an
        // open stop and an unfold for a folded one.
        if (stop.kind == SidebarStop::Kind::category)
            toggleFold(stop.id);
        else
            toggleExpanded(stop.id);
        break;
    }
    // The arrows never leave the list: a button's own arrows would move the focus out of it.
    return true;
}

void Sidebar::placeNavigation()
{
    int index = 2; // after the search field and its space
    for (const auto& row : layout_.navigation) {
        const SidebarRowLook look{row.symbol, row.title, row.selected, 0, row.badge, row.badgeFlips, {}, {}};
        // The look is given here for a new row and applied again below for a reused one.
        auto* widget = keep<SidebarRow>("row-" + row.key, [&] { return new SidebarRow(look, selection_); });
        widget->apply(look, selectionChange_);
        // Set in each pass, so a reused row goes to the destination of the current layout.
        widget->setAction([this, destination = row.destination] { model_.navigate(destination); });
        placeSidebarWidget(*upper_, index++, *widget);
    }
}

void Sidebar::placeProjectsHeader()
{
    // The two are found by the names given in buildStatic(). A name changed on one side alone
    // would give a null pointer, which is used unchecked below.
    auto* menu = addSlot_->findChild<QWidget*>(QStringLiteral("projectsAddMenu"));
    auto* button = addSlot_->findChild<QWidget*>(QStringLiteral("projectsAddButton"));
    menu->setVisible(layout_.add == ProjectsAddControl::menu);
    button->setVisible(layout_.add == ProjectsAddControl::button);
    // The header follows the navigation rows; a category being created follows the header.
    const int headerIndex = 2 + static_cast<int>(layout_.navigation.size());
    auto* header = upper_->parentWidget()->findChild<QWidget*>(QStringLiteral("projectsHeader"));
    // With three navigation rows the header comes to index 5 and a new category's field to 6.
    placeSidebarWidget(*upper_, headerIndex, *header);
    if (layout_.newCategoryField) {
        const auto draft = *layout_.newCategoryField;
        // While the draft keeps its key the same field is returned, so a refresh does not disturb
        // what is being typed.
        auto* field = keep<CategoryNameField>(newCategoryKey(draft), [&] {
            return new CategoryNameField(model_, draft, std::string());
        });
        placeSidebarWidget(*upper_, headerIndex + 1, *field);
    }
}

void Sidebar::placeSections()
{
    // The cast relies on buildStatic() having given the column a vertical layout.
    auto& column = *static_cast<QVBoxLayout*>(sections_->layout());
    int zoneIndex = 0;
    for (const auto& section : layout_.sections) {
        // No value marks the section without a category: a Project dropped there is filed in none.
        const auto categoryId = section.category ? std::optional(section.category->id) : std::nullopt;
        auto* zone = keep<CategoryDropZone>("zone-" + sectionKey(section), [&] {
            return new CategoryDropZone(model_, section.dropEnabled, categoryId);
        });
        zone->apply(section.dropEnabled, categoryId, static_cast<int>(section.spaceAbove));
        placeSidebarWidget(column, zoneIndex++, *zone);
        // From here on the widgets go into the zone's own layout, with one running index for
        // header, rows, lines and hint.
        auto& content = zone->content();
        int index = 0;

        if (section.header) {
            const auto& look = *section.header;
            CategoryHeader::Content header{look.title, look.routes, look.isFolded, {}, std::nullopt};
            // Without a handler the header has nothing to toggle: folding needs a foldable section
            // and a category to fold.
            if (look.foldable && categoryId) header.onToggle = [this, id = *categoryId] { toggleFold(id); };
            if (look.addLabel && categoryId)
                header.add = CategoryHeader::Add{*look.addLabel, [this, id = *categoryId] {
                                                     model_.setSheet(WorkspaceSheet{WorkspaceSheet::NewProjectIn{id}});
                                                 }};
            const std::string key = "header-" + section.id;
            auto* widget = keep<CategoryHeader>(key, [&] {
                auto* made = new CategoryHeader(header);
                made->setContextMenuPolicy(Qt::CustomContextMenu);
                // The handler keeps the key and not the entries, so the menu is built from the
                // store as it is when opened.
                connect(made, &QWidget::customContextMenuRequested, this, [this, made, key](const QPoint& at) {
                    popUpSidebarMenu(*made, model_, contextEntries(key), made->mapToGlobal(at));
                });
                // Not stored anywhere: the drag handle is its parent and deletes it.
                if (categoryId) new CategoryDragSource(made->dragHandle(), look.draggable, *categoryId, look.title);
                return made;
            });
            // The contents are moved away here, which is possible because keep() has already run
            // the maker that reads them.
            widget->apply(std::move(header));
            // Finds the drag source as a direct child of the handle and gives it the current name
            // and permission; a reused header would otherwise drag with old data.
            if (auto* source = widget->dragHandle().findChild<DragSource*>(QString(), Qt::FindDirectChildrenOnly);
                source && categoryId)
                source->apply(look.draggable, *categoryId, look.title);
            placeSidebarWidget(content, index++, *widget);
        } else if (section.nameField && section.category) {
            // A category being renamed shows the field in the header's place. The header, no
            // longer asked for, is removed by place().
            const auto draft = *section.nameField;
            auto* field = keep<CategoryNameField>("field-" + section.id, [&] {
                return new CategoryNameField(model_, draft, section.category->name);
            });
            placeSidebarWidget(content, index++, *field);
        }

        for (const auto& entry : section.entries) {
            const auto& project = entry.project;
            if (entry.renaming) {
                // The field has a key of its own, so the Project's row goes while it is renamed
                // and is made anew afterwards.
                auto* field = keep<ProjectNameField>("field-project-" + std::to_string(project.id), [&] {
                    return new ProjectNameField(model_, project.id, project.route, project.name);
                }, section.id);
                placeSidebarWidget(content, index++, *field);
            } else {
                SidebarRowLook look{std::nullopt, project.name, entry.selected, 0, std::nullopt, false,
                                    std::nullopt, std::nullopt};
                if (entry.trailing) {
                    look.trailingText = entry.trailing->text;
                    look.trailingMeaning = entry.trailing->meaning;
                }
                const std::string key = std::string(projectRowKey) + std::to_string(project.id);
                auto* row = keep<SidebarRow>(key, [&] {
                    // Made just for a new row, which takes it in front; later passes reach it
                    // through leading().
                    auto* expand = new ExpandControl(project.route, project.name, entry.expanded);
                    auto* made = new SidebarRow(look, selection_, expand);
                    connect(expand, &QAbstractButton::clicked, this,
                            [this, id = project.id] { toggleExpanded(id); });
                    // The row, where the keyboard is, tells what its control shows.
                    AccessibleActions::on(*made).folds([expand] { return expand->expanded(); });
                    made->setContextMenuPolicy(Qt::CustomContextMenu);
                    connect(made, &QWidget::customContextMenuRequested, this, [this, made, key](const QPoint& at) {
                        popUpSidebarMenu(*made, model_, contextEntries(key), made->mapToGlobal(at));
                    });
                    // Owned by the row and found again below as its direct child.
                    new ProjectDragSource(*made, entry.draggable, project.id, project.name);
                    return made;
                }, section.id);
                // Runs for new and reused rows alike, so both end up with the look of this layout.
                row->apply(look, selectionChange_);
                row->setAction([this, id = project.id] { openProject(id); });
                if (auto* expand = qobject_cast<ExpandControl*>(row->leading())) {
                    // Compared before apply() overwrites the old state, since otherwise no change
                    // could be seen.
                    const bool flips = expand->expanded() != entry.expanded;
                    expand->apply(project.route, project.name, entry.expanded, *placing_);
                    // Told on a real change, so assistive technology does not hear of a fold at
                    // every refresh.
                    if (flips) AccessibleActions::foldChanged(*row);
                }
                if (auto* source = row->findChild<DragSource*>(QString(), Qt::FindDirectChildrenOnly))
                    source->apply(entry.draggable, project.id, project.name);
                placeSidebarWidget(content, index++, *row);
            }
            // The lines share the running index and so stand directly below their Project, also
            // when its name is being edited.
            for (const auto& line : entry.deliverables) {
                SidebarRowLook look{std::nullopt, line.title, line.selected, 14, std::nullopt, false,
                                    std::nullopt, std::nullopt};
                if (line.trailing) {
                    look.trailingText = line.trailing->text;
                    look.trailingMeaning = line.trailing->meaning;
                }
                // Holds both ids: Deliverable 40 of Project 12 is "row-deliverable-12-40".
                const std::string key =
                    std::string(deliverableRowKey) + std::to_string(project.id) + "-" + std::to_string(line.id);
                auto* row = keep<SidebarRow>(key, [&] {
                    auto* bullet = new LineBullet(line.letter, project.route, 16);
                    // A click on the bullet goes through to the row, unlike one on a Project's
                    // unfold control, which has an action of its own.
                    bullet->setAttribute(Qt::WA_TransparentForMouseEvents);
                    return new SidebarRow(look, selection_, bullet);
                }, section.id);
                row->apply(look, selectionChange_);
                row->setAction([this, id = project.id, deliverable = line.id] { openDeliverable(id, deliverable); });
                placeSidebarWidget(content, index++, *row);
            }
        }
        // Comes after the entries, so it takes the last place in the section.
        if (section.emptyHint) {
            auto* hint = keep<EmptyCategoryHint>("hint-" + section.id, [] { return new EmptyCategoryHint; });
            placeSidebarWidget(content, index++, *hint);
        }
    }
}

// Builds the menu for a row or header from its key, looking the record up in the store at that
// moment. An unknown key, a missing store or a record that has gone gives an empty list.
std::vector<SidebarMenuEntry> Sidebar::contextEntries(const std::string& key) const
{
    const auto& store = model_.store();
    if (!store) return {};
    const auto& categories = store->categories();
    constexpr std::string_view projectRow = "row-project-";
    constexpr std::string_view categoryHeader = "header-category-";
    if (key.starts_with(projectRow)) {
        // "row-project-12" gives 12. stoll() throws on text without a number, so this relies on
        // the keys made in placeSections().
        const auto id = std::stoll(key.substr(projectRow.size()));
        const auto projects = sidebarProjects(store->overview(), store->projects());
        const auto project = std::find_if(projects.begin(), projects.end(),
                                          [id](const SidebarProject& each) { return each.id == id; });
        return project != projects.end() ? projectMenu(*project, model_) : std::vector<SidebarMenuEntry>{};
    }
    if (key.starts_with(categoryHeader)) {
        const auto id = std::stoll(key.substr(categoryHeader.size()));
        const auto category = std::find_if(categories.begin(), categories.end(),
                                           [id](const ProjectCategory& each) { return each.id == id; });
        return category != categories.end() ? categoryMenu(*category, categories, model_.canEditCategories())
                                             : std::vector<SidebarMenuEntry>{};
    }
    // This header stands for no category and has no id in its key, so the whole key is compared.
    if (key == "header-uncategorised") return uncategorisedMenu(model_.canEditCategories());
    return {};
}

void Sidebar::openProject(std::int64_t projectId)
{
    model_.revealProject(projectId);
    // A copy is edited, and it is written back only if the Project was in it; otherwise the model
    // is not told of a change.
    auto focus = model_.boardFocus();
    if (focus.erase(projectId) > 0) model_.setBoardFocus(std::move(focus));
    // Last, so that what was set before is in place when the app goes to the Project.
    model_.navigate(Destination::project(projectId));
}

void Sidebar::openDeliverable(std::int64_t projectId, std::int64_t deliverableId)
{
    model_.revealProject(projectId);
    // Takes the Deliverable first and the Project second, the reverse of this method's own
    // parameters; both are plain numbers, so a swap would compile.
    model_.setDeliverableFilter(deliverableId, projectId);
    auto focus = model_.boardFocus();
    if (focus.erase(projectId) > 0) model_.setBoardFocus(std::move(focus));
    model_.navigate(Destination::project(projectId));
}

void Sidebar::toggleFold(std::int64_t categoryId)
{
    auto folded = model_.foldedCategories();
    if (!folded.erase(categoryId)) folded.insert(categoryId);
    // The folded set belongs to the model, so no refresh is asked for here, unlike in
    // toggleExpanded(), whose set is the sidebar's own.
    model_.setFoldedCategories(std::move(folded));
}

// Brings the sheet in line with the category the model wants to delete: closes one that no longer
// fits, then opens one if it is missing. It runs at each refresh, so it has to do nothing when
// they already agree.
void Sidebar::presentDeleteConfirmation()
{
    const auto& deleting = model_.deletingCategory();
    if (deleteSheet_ && deleting != deleteShown_) {
        // Another answer took the question away: close without answering.
        auto* closing = deleteSheet_.data();
        deleteSheet_ = nullptr;
        // Cut off before the sheet is closed: reject() also sends finished, whose handler would
        // treat it as an answer and reset the members.
        disconnect(closing, nullptr, this, nullptr);
        closing->reject();
    }
    // Either nothing is asked, or the right sheet is already open.
    if (!deleting || deleteSheet_) return;
    const auto& store = model_.store();
    // Without a store the question is put together with an empty list of Projects.
    const auto confirmation = deleteConfirmation(
        *deleting, store ? sidebarProjects(store->overview(), store->projects()) : std::vector<SidebarProject>{});
    // Kept to compare with the model at the next refresh.
    deleteShown_ = deleting;
    deleteSheet_ = showConfirmationSheet(this, confirmation.title, confirmation.message,
                                         SheetChoice{std::string(Copy::Categories::deleteCategory), true, "Cancel"});
    connect(deleteSheet_, &QDialog::finished, this, [this, category = *deleting](int result) {
        // Both are cleared before the model is changed, so a refresh caused by that finds no sheet
        // open.
        deleteSheet_ = nullptr;
        deleteShown_.reset();
        // The handler has its own copy of the category, so the deletion does not depend on what
        // the model holds by now.
        if (result == QDialog::Accepted) spawn(model_.executor(), deleteSidebarCategory(&model_, category.id));
        // Withdrawn only if the model still asks about this category; a question about another one
        // stays.
        if (model_.deletingCategory() == category) model_.setDeletingCategory(std::nullopt);
    });
}

} // namespace kestrove::app
