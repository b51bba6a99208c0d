#pragma once

// The left column of the signed-in workspace: the wordmark and the company, the search field, the
// three destinations, the company's Projects by category (with their Deliverables, name fields,
// menus and drag and drop) and the footer. Every change goes through the app model.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Navigation/SidebarModel.h"
#endif

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QKeyEvent;
class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class AppUpdater;
class CategoryDropZone;
class CategoryNameField;
class SidebarNameField;
class CompanySwitcher;
class DropZoneColumn;
class GlideNamespace;
class LayoutMotion;
class MessageSheet;
class SidebarFooter;
class SidebarRow;

// Does what a menu entry says; `origin` is the widget the menu belongs to (for the Settings window).
void runSidebarCommand(AppModel& model, const SidebarCommand& command, QWidget& origin);
// Adds the entries to `menu`, each running `run` with its command when chosen.
void fillSidebarMenu(QMenu& menu, const std::vector<SidebarMenuEntry>& entries,
                     const std::function<void(const SidebarCommand&)>& run);
// Pops up a menu of the entries at `at` (global); nothing for no entries.
void popUpSidebarMenu(QWidget& origin, AppModel& model, const std::vector<SidebarMenuEntry>& entries,
                      const QPoint& at);

class Sidebar final : public QWidget {
    Q_OBJECT

public:
    // `updater` (may be null) offers the restart of a waiting update in the footer.
    Sidebar(AppModel& model, AppUpdater* updater, QWidget* parent = nullptr);
    ~Sidebar() override;

    const std::set<std::int64_t>& expanded() const noexcept { return expanded_; }
    // Shows or hides a Project's Deliverables.
    void toggleExpanded(std::int64_t projectId);
    // What is shown, as last laid out.
    const SidebarLayout& layout() const noexcept { return layout_; }
    // Rebuilds now what a change asked for (it otherwise waits for the event loop's next turn).
    void refreshNow();

    SidebarFooter& footer() const noexcept { return *footer_; }
    // The widget shown for a key: "row-overview", "row-project-5", "row-deliverable-12",
    // "field-project-5", "header-category-2", "field-category-2", "field-category-new",
    // "hint-category-2", "zone-category-2", "zone-uncategorised", "zone-all", "expand-5".
    QWidget* shown(const std::string& key) const;
    // The confirmation of a category's deletion while it is open.
    MessageSheet* deleteSheet() const;
    CompanySwitcher* companySwitcher() const noexcept { return switcher_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The refresh plays on `motion`, or without motion when no cause asked for any.
    void scheduleRefresh(const Animation* motion = &Animation::standard());
    void refresh();
    std::optional<std::int64_t> currentCompanyId() const;
    void place();
    void buildStatic();
    void placeNavigation();
    void placeProjectsHeader();
    void placeSections();
    void presentDeleteConfirmation();
    void openProject(std::int64_t projectId);
    void openDeliverable(std::int64_t projectId, std::int64_t deliverableId);
    void toggleFold(std::int64_t categoryId);
    std::vector<SidebarMenuEntry> contextEntries(const std::string& key) const;
    // The list is one stop of the Tab order, at the row it stands at; the arrows move within it.
    // `lost` is the stop whose row went while it had the focus; `returnTo` the key of the stop a
    // name field that went with the focus stood for.
    void placeStops(std::optional<std::size_t> lost, const std::string& returnTo);
    QWidget* stopView(const SidebarStop& stop) const;
    std::optional<std::size_t> stopAt(const QObject* view) const;
    // Where the keyboard goes as a new category's field closes: a stop's key, else none (the
    // control it came from, given the focus here).
    std::string handBackFrom(const SidebarNameField& field);
    void makeTabStop(QWidget& view);
    bool keyPressed(std::size_t at, QWidget& view, const QKeyEvent& event);

    // The widget shown for `key`, made when there is none. `section` is the section it stands in:
    // one that moves to another is made anew there, as a box draws nothing of what stands outside it.
    template <class Widget, class Make>
    Widget* keep(const std::string& key, Make make, const std::string& section = {});

    AppModel& model_;
    QPointer<AppUpdater> updater_;
    std::set<std::int64_t> expanded_;
    SidebarLayout layout_;
    bool refreshScheduled_ = false;
    const Animation* refreshMotion_ = nullptr;
    // The highlight's own motion in the next refresh, where it differs from the rows'.
    const Animation* highlightMotion_ = nullptr;
    // The refresh asked for shows another company's workspace: it plays without motion, whatever
    // else in the same turn asked for some.
    bool refreshStill_ = false;
    std::optional<std::int64_t> companyPlaced_;
    // What the change being placed plays on.
    const Animation* placing_ = &Animation::standard();
    // What a row's own highlight fades on as the selection moves: none when the change plays
    // without motion.
    const Animation* selectionChange_ = nullptr;
    bool placedOnce_ = false;
    LayoutMotion* motion_ = nullptr;

    QScrollArea* scroll_ = nullptr;
    GlideNamespace* selection_ = nullptr;
    QWidget* search_ = nullptr;
    // The last of the Projects header's controls, which a Project's row follows.
    QWidget* addButton_ = nullptr;
    CompanySwitcher* switcher_ = nullptr;
    QWidget* workspace_ = nullptr;
    QVBoxLayout* upper_ = nullptr;
    QWidget* addSlot_ = nullptr;
    DropZoneColumn* sections_ = nullptr;
    SidebarFooter* footer_ = nullptr;

    // Every keyed widget shown, and the keys placed by the refresh under way.
    std::map<std::string, QPointer<QWidget>> keyed_;
    std::set<std::string> placed_;
    std::vector<SidebarStop> stops_;
    // The key of a row made anew in another section while it had the focus, which its new row takes.
    std::string refocus_;
    // The row Tab stops at in the list: the focused row, else the one last focused until another
    // row is chosen, else the chosen one, else the first.
    QPointer<QWidget> tabStop_;
    std::string selectedKey_;

    QPointer<MessageSheet> deleteSheet_;
    std::optional<ProjectCategory> deleteShown_;
};

} // namespace kestrove::app
