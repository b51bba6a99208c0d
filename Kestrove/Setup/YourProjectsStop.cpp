/*
 * Shows the Projects of a company the person has joined, each with its lead and the number of
 * Tasks that are theirs. The store is first boiled down to one content value, and a refresh
 * compares it with the value shown and touches only what differs. Showing the page loads the
 * Projects one by one; the results come back as store signals that lead to a refresh, so the
 * loading itself handles no widget. Continuing puts a first Project into the setup if it has none,
 * then answers the stop.
 */
#include "Kestrove/Setup/YourProjectsStop.h"

#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Setup/SetupPage.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>

#include <map>
#include <set>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

namespace yourProjectsCopy = Copy::Setup::YourProjects;
namespace yourProjectsPalette = Tokens::Palette;

ThemedLabel* yourProjectsLabel(const std::string& text, QFont font, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

// One Project: its key bullet, its name over its lead, and how many Tasks are the person's. It takes
// the Project's newer facts in place, as its load brings the lead and the count.
class YourProjectsRowView final : public QWidget {
public:
    YourProjectsRowView(const YourProjectsRow& row, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("yourProjectsRow"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 14, 0, 14);
        line->setSpacing(14);
        bullet_ = new ProjectKeyBullet(row.key, row.route, 36, this);
        line->addWidget(bullet_, 0, Qt::AlignVCenter);
        // Centred beside the bullet, as the lead comes the column grows and the name glides up.
        auto* namesBox = new QWidget(this);
        namesBox->setObjectName(QStringLiteral("yourProjectsNames"));
        auto* names = new QVBoxLayout(namesBox);
        names->setContentsMargins(0, 0, 0, 0);
        names->setSpacing(2);
        QFont nameFont = brandFont("HaasGrotTextTrial-75Bold", 20);
        nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
        name_ = yourProjectsLabel(row.name, nameFont, yourProjectsPalette::text1, namesBox);
        name_->setObjectName(QStringLiteral("yourProjectsName"));
        names->addWidget(name_);
        // Made even without a lead and then hidden, so that a lead which loads later has a label
        // to fade in with.
        lead_ = yourProjectsLabel(row.lead.value_or(std::string()), systemFont(12), yourProjectsPalette::text3, namesBox);
        lead_->setObjectName(QStringLiteral("yourProjectsLead"));
        lead_->setVisible(row.lead.has_value());
        LayoutMotion::setTransition(*lead_, ShiftFade{});
        names->addWidget(lead_);
        line->addWidget(namesBox, 1, Qt::AlignVCenter);
        count_ = yourProjectsLabel(row.count, systemFont(13), yourProjectsPalette::text3, this);
        // The count keeps to one line, so the names beside it are what gives way and wraps in a
        // narrow row.
        count_->setWordWrap(false);
        count_->setObjectName(QStringLiteral("yourProjectsCount"));
        line->addWidget(count_, 0, Qt::AlignVCenter);
        LayoutMotion::setSizeFollows(*count_);
        column->addLayout(line);
        column->addWidget(new Hairline(this));
        AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
        lookCount(row.assigned);
        // What take() compares the next facts with; it has to match what the labels show.
        shown_ = row;
        setAccessibleName(spoken(row));
    }

    // Inside the change of the stop's parts, which glides what stays and fades the lead in or out.
    void take(const YourProjectsRow& row, bool animated)
    {
        // Each loaded Project refreshes the whole page, so most calls may bring nothing new for
        // this row, and those end here.
        if (row == shown_) return;
        bullet_->setKey(row.key, row.route);
        if (row.name != shown_.name) crossFadeText(*name_, qt(row.name), Animation::standard());
        // A changed lead cross-fades. A first lead is set outright, because its label is only now
        // coming into view. When the lead goes, the old words are left in the label, so that it
        // does not turn blank while it fades.
        if (row.lead) {
            if (shown_.lead)
                crossFadeText(*lead_, qt(*row.lead), Animation::standard());
            else
                lead_->setText(qt(*row.lead));
        }
        lead_->setVisible(row.lead.has_value());
        // The look depends on assigned and the words on count, so a change of either renews both
        // together.
        if (row.count != shown_.count || row.assigned != shown_.assigned) {
            const auto change = [this, &row] {
                lookCount(row.assigned);
                count_->setText(qt(row.count));
            };
            if (animated)
                crossFadeWords(*count_, change, Animation::standard());
            else
                change();
        }
        // Replaced last, since the comparisons above need the former facts.
        shown_ = row;
        setAccessibleName(spoken(row));
    }

private:
    // The key its bullet shows, then name, lead and count, read together.
    static QString spoken(const YourProjectsRow& row)
    {
        return joinSpoken({qt(row.key), qt(row.name), row.lead ? qt(*row.lead) : QString(), qt(row.count)},
                          QStringLiteral(", "));
    }
    // Tasks of the person's own stand out in a heavier weight and the strongest text colour; a row
    // with none stays quiet.
    void lookCount(bool assigned)
    {
        count_->setFont(systemFont(13, assigned ? QFont::DemiBold : QFont::Medium));
        count_->setColour(assigned ? yourProjectsPalette::text1 : yourProjectsPalette::text3);
    }

    ProjectKeyBullet* bullet_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* lead_ = nullptr;
    ThemedLabel* count_ = nullptr;
    YourProjectsRow shown_;
};

// Gives the Projects that are not archived, in the overview's order. Rows, counts and loading all
// go through it, so they agree on what counts as a Project here.
std::vector<ProjectOverview> yourProjectsList(const std::optional<Overview>& overview)
{
    std::vector<ProjectOverview> projects;
    if (!overview) return projects;
    // A Project the server lists twice is one row, counted once: a row is kept by its Project.
    std::set<std::int64_t> listed;
    // insert() reports false for an id already seen: ids 4, 7, 4 give two rows, 4 and 7. The
    // archive test comes first, so an archived entry does not use up the id of a live one.
    for (const auto& project : overview->projects)
        if (!project.archivedAt && listed.insert(project.id).second) projects.push_back(project);
    return projects;
}

// Counts the Tasks whose primary owner is the account and whose stage is not complete. Of three
// Tasks owned by the person, one of them complete, it gives 2. With no account nothing can be the
// person's, so the answer is 0.
std::int64_t yourProjectsCount(const std::vector<TaskSummary>& tasks, std::optional<std::int64_t> accountId)
{
    if (!accountId) return 0;
    std::int64_t count = 0;
    for (const auto& task : tasks)
        if (task.primaryOwner.id == *accountId && task.stage.category != StageCategory::complete) ++count;
    return count;
}

// The first member with the lead role gives the name; a Project without one has no lead line.
std::optional<std::string> yourProjectsLead(const ProjectDetail& project)
{
    for (const auto& member : project.members)
        if (member.role == ProjectRole::lead) return member.user.name;
    return std::nullopt;
}

// Reads the store and changes nothing, so it can be run at every signal and its result compared as
// a whole.
YourProjectsContent yourProjectsContent(const WorkspaceStore& store)
{
    YourProjectsContent content;
    const auto& company = store.currentCompany();
    // Without a current company the title falls back to general words, so the heading is never
    // left with a gap.
    content.title = yourProjectsCopy::youJoined(company ? std::string_view(company->name) : "the company");
    content.statement = std::string(yourProjectsCopy::heading);
    if (company) content.inviter = company->invitedBy;
    const auto projects = yourProjectsList(store.overview());
    content.summary = yourProjectsCopy::membershipLine(
        content.inviter ? std::optional(content.inviter->name) : std::nullopt, static_cast<std::int64_t>(projects.size()));
    const auto& account = store.account();
    const auto accountId = account ? std::optional(account->id) : std::nullopt;
    for (const auto& project : projects) {
        // Starts with what the overview alone knows. Lead and count are filled in below from data
        // that may not have loaded yet.
        YourProjectsRow row{project.id, project.key, project.name, project.routeColour, std::nullopt, {}, false};
        // No detail yet and a detail without a lead look the same: the row has no lead line until
        // one is known.
        if (const auto detail = store.projectDetails().find(project.id); detail != store.projectDetails().end())
            if (const auto lead = yourProjectsLead(detail->second)) row.lead = yourProjectsCopy::lead(*lead);
        const auto tasks = store.taskLists().find(project.id);
        // Tasks that have not loaded count as 0, so the row says that nothing is assigned until
        // its list arrives and the next refresh corrects it.
        const auto count = tasks == store.taskLists().end() ? 0 : yourProjectsCount(tasks->second, accountId);
        row.assigned = count > 0;
        row.count = count > 0 ? yourProjectsCopy::tasksAreYours(count) : std::string(yourProjectsCopy::nothingAssigned);
        content.rows.push_back(std::move(row));
    }
    // Set only when there are no rows; arrange() shows or hides the line for an empty list by
    // whether this is present.
    if (content.rows.empty()) content.empty = std::string(yourProjectsCopy::whenLeadAdds);
    content.answer = yourProjectsCopy::projectCount(static_cast<std::int64_t>(projects.size()));
    return content;
}

YourProjectsStop::YourProjectsStop(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("yourProjectsStop"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto& store = model_.store();
    // Taken before the page is made, as the heading and the summary below are built from it.
    shown_ = store ? yourProjectsContent(*store) : YourProjectsContent{};
    page_ = new SetupPage(model_, {SetupStop::yourProjects, shown_.title, shown_.statement, std::nullopt}, this);
    column->addWidget(page_);
    page_->content()->addSpacing(40);
    parts_ = new QWidget(page_);
    parts_->setObjectName(QStringLiteral("yourProjectsParts"));
    auto* parts = new QVBoxLayout(parts_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(0);
    page_->content()->addWidget(parts_);
    header_ = new QHBoxLayout;
    header_->setContentsMargins(0, 0, 0, 10);
    header_->setSpacing(8);
    summary_ = yourProjectsLabel(shown_.summary, systemFont(13), yourProjectsPalette::text2, parts_);
    summary_->setObjectName(QStringLiteral("yourProjectsSummary"));
    header_->addWidget(summary_, 1);
    parts->addLayout(header_);
    parts->addWidget(new Hairline(parts_));
    // Always made and always the last part; only its visibility changes.
    empty_ = yourProjectsLabel(std::string(yourProjectsCopy::whenLeadAdds), systemFont(13), yourProjectsPalette::text3,
                               parts_);
    empty_->setObjectName(QStringLiteral("yourProjectsEmpty"));
    empty_->setContentsMargins(0, 14, 0, 0);
    parts->addWidget(empty_);
    // Down to a row's lead, which fades in under the name as the rows below glide.
    motion_ = new LayoutMotion(*parts_, {.depth = 3});
    // Content and shown_ are the same value here, so nothing differs yet. Arranging still makes
    // the first rows and the inviter's picture, because it also looks at which widgets exist.
    arrange(shown_, false);

    auto* buttons = page_->buttons();
    buttons->addWidget(setupQuietButton(std::string(Copy::Setup::back), [this] {
        model_.advanceSetup(SetupDirection::back);
    }, page_));
    buttons->addWidget(setupPrimaryButton(std::string(Copy::Setup::continueButton), false, [this] { continueOn(); }, page_));

    // Loads each time the page is shown, one Project after the other.
    new KeyedTask<int>(*this, model.executor(), 0, [this](int) { return load(model_.store()); });
    // The properties listed are those the content is drawn from. Several signals may come from one
    // load, and refresh() drops those that change nothing visible.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::overview || property == StoreProperty::currentCompany ||
            property == StoreProperty::account || property == StoreProperty::taskLists ||
            property == StoreProperty::projectDetails)
            refresh();
    });
}

// Holds the store by value, so it stays alive across each wait even if the model moves on to
// another one meanwhile.
Task<void> YourProjectsStop::load(std::shared_ptr<WorkspaceStore> store)
{
    if (!store) co_return;
    // Walks a list of its own, made before the first wait, so an overview that changes during the
    // loads does not disturb the loop. Each Project is asked for once the one before it is done.
    for (const auto& project : yourProjectsList(store->overview())) co_await store->loadProject(project.id);
}

// Brings the page from shown_ to the store's present content. With no store the content is empty,
// so the rows go.
void YourProjectsStop::refresh()
{
    const auto& store = model_.store();
    YourProjectsContent content = store ? yourProjectsContent(*store) : YourProjectsContent{};
    if (content == shown_) return;
    const Animation& animation = Animation::standard();
    if (content.title != shown_.title || content.statement != shown_.statement)
        page_->setHeading(content.title, content.statement, std::nullopt, &animation);
    if (content.summary != shown_.summary) crossFadeText(*summary_, qt(content.summary), animation);
    // Arranged within the motion, so that it can glide and fade what changes. While the page is
    // hidden the counts change without a fade.
    motion_->play(animation, [&] { arrange(content, isVisible()); });
    // Only now, as arrange() tells what changed by comparing with the former content.
    shown_ = std::move(content);
}

void YourProjectsStop::arrange(const YourProjectsContent& content, bool animated)
{
    auto* parts = static_cast<QVBoxLayout*>(parts_->layout());
    // The second test makes the picture on the first call, where the content is shown_ itself and
    // the inviters are equal.
    if (content.inviter != shown_.inviter || !inviter_) {
        if (content.inviter && inviter_) {
            inviter_->setPerson(*content.inviter);
        } else if (content.inviter) {
            inviter_ = new Avatar(*content.inviter, 20, AvatarRole::plain, parts_);
            // Placed in front of the summary, which was added to the header first.
            header_->insertWidget(0, inviter_, 0, Qt::AlignVCenter);
        } else if (inviter_) {
            inviter_->hide();
            inviter_->deleteLater();
            inviter_ = nullptr;
        }
    }
    // Kept by Project, in the overview's order, after the header and its rule.
    std::map<std::int64_t, YourProjectsRowView*> was;
    // Moves all present rows aside and leaves rows_ empty, to be filled again in the new order. A
    // row found again is taken out of was, so what remains at the end is what has gone.
    was.swap(rows_);
    // Takes the widget out of the layout only; it stays alive and keeps its parent.
    for (auto& [id, row] : was) parts->removeWidget(row);
    // Index 0 is the header and 1 its rule. Two rows go to 2 and 3, which pushes the line for an
    // empty list to 4.
    int at = 2;
    for (const auto& row : content.rows) {
        YourProjectsRowView* view = nullptr;
        // Relies on each id coming once. A second row of the same id would find nothing left in
        // was, get a second widget and push the first out of rows_.
        if (const auto found = was.find(row.id); found != was.end()) {
            view = found->second;
            was.erase(found);
            view->take(row, animated);
        } else {
            view = new YourProjectsRowView(row, parts_);
            LayoutMotion::setTransition(*view, ShiftFade{});
        }
        parts->insertWidget(at++, view);
        // Needed for a new row, which Qt keeps hidden when its parent is already on screen.
        view->show();
        rows_[row.id] = view;
    }
    // The rows whose Project is no longer listed. They are hidden now and deleted from the event
    // loop.
    for (auto& [id, row] : was) {
        row->hide();
        row->deleteLater();
    }
    empty_->setVisible(content.empty.has_value());
}

// Reads the Projects from the store at the press, not from the content shown, and gives the number
// as the stop's answer, also when it is zero.
void YourProjectsStop::continueOn()
{
    const auto& store = model_.store();
    const auto projects = store ? yourProjectsList(store->overview()) : std::vector<ProjectOverview>{};
    // A Project already in the setup is kept; otherwise the first one listed is taken. This works
    // on a copy, so the model hears of it only through setSetup(), and it is saved before the stop
    // is answered.
    if (auto setup = model_.setup(); setup && !setup->projectId && !projects.empty()) {
        setup->projectId = projects.front().id;
        model_.setSetup(std::move(setup));
        model_.saveSetup();
    }
    model_.answerSetupStop(Copy::Setup::YourProjects::projectCount(static_cast<std::int64_t>(projects.size())), true);
}

} // namespace kestrove::app
