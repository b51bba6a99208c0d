#include "Kestrove/Setup/YourProjectsStop.h"

#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Hairline.h"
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

// One Project: its key bullet, its name over its lead, and how many Tasks are the person's.
QWidget* yourProjectsRowView(const YourProjectsRow& row, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("yourProjectsRow"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 14, 0, 14);
    line->setSpacing(14);
    line->addWidget(new ProjectKeyBullet(row.key, row.route, 36, holder), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QFont nameFont = brandFont("HaasGrotTextTrial-75Bold", 20);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    names->addWidget(yourProjectsLabel(row.name, nameFont, yourProjectsPalette::text1, holder));
    if (row.lead) {
        auto* lead = yourProjectsLabel(*row.lead, systemFont(12), yourProjectsPalette::text3, holder);
        lead->setObjectName(QStringLiteral("yourProjectsLead"));
        names->addWidget(lead);
    }
    line->addLayout(names, 1);
    auto* count = yourProjectsLabel(row.count, systemFont(13, row.assigned ? QFont::DemiBold : QFont::Medium),
                                    row.assigned ? yourProjectsPalette::text1 : yourProjectsPalette::text3, holder);
    count->setWordWrap(false);
    count->setObjectName(QStringLiteral("yourProjectsCount"));
    line->addWidget(count, 0, Qt::AlignVCenter);
    column->addLayout(line);
    column->addWidget(new Hairline(holder));
    // One element for assistive technology: the key its bullet shows, the Tasks' prefix, then name,
    // lead and count, read together.
    holder->setAccessibleName(joinSpoken({qt(row.key), qt(row.name), row.lead ? qt(*row.lead) : QString(), qt(row.count)},
                                         QStringLiteral(", ")));
    AccessibleActions::on(*holder).oneElement(QAccessible::StaticText);
    return holder;
}

} // namespace

std::vector<ProjectOverview> yourProjectsList(const std::optional<Overview>& overview)
{
    std::vector<ProjectOverview> projects;
    if (!overview) return projects;
    for (const auto& project : overview->projects)
        if (!project.archivedAt) projects.push_back(project);
    return projects;
}

std::int64_t yourProjectsCount(const std::vector<TaskSummary>& tasks, std::optional<std::int64_t> accountId)
{
    if (!accountId) return 0;
    std::int64_t count = 0;
    for (const auto& task : tasks)
        if (task.primaryOwner.id == *accountId && task.stage.category != StageCategory::complete) ++count;
    return count;
}

std::optional<std::string> yourProjectsLead(const ProjectDetail& project)
{
    for (const auto& member : project.members)
        if (member.role == ProjectRole::lead) return member.user.name;
    return std::nullopt;
}

YourProjectsContent yourProjectsContent(const WorkspaceStore& store)
{
    YourProjectsContent content;
    const auto& company = store.currentCompany();
    content.title = yourProjectsCopy::youJoined(company ? std::string_view(company->name) : "the company");
    content.statement = std::string(yourProjectsCopy::heading);
    if (company) content.inviter = company->invitedBy;
    const auto projects = yourProjectsList(store.overview());
    content.summary = yourProjectsCopy::membershipLine(
        content.inviter ? std::optional(content.inviter->name) : std::nullopt, static_cast<std::int64_t>(projects.size()));
    const auto& account = store.account();
    const auto accountId = account ? std::optional(account->id) : std::nullopt;
    for (const auto& project : projects) {
        YourProjectsRow row{project.id, project.key, project.name, project.routeColour, std::nullopt, {}, false};
        if (const auto detail = store.projectDetails().find(project.id); detail != store.projectDetails().end())
            if (const auto lead = yourProjectsLead(detail->second)) row.lead = yourProjectsCopy::lead(*lead);
        const auto tasks = store.taskLists().find(project.id);
        const auto count = tasks == store.taskLists().end() ? 0 : yourProjectsCount(tasks->second, accountId);
        row.assigned = count > 0;
        row.count = count > 0 ? yourProjectsCopy::tasksAreYours(count) : std::string(yourProjectsCopy::nothingAssigned);
        content.rows.push_back(std::move(row));
    }
    if (content.rows.empty()) content.empty = std::string(yourProjectsCopy::whenLeadAdds);
    content.answer = yourProjectsCopy::projectCount(static_cast<std::int64_t>(projects.size()));
    return content;
}

YourProjectsStop::YourProjectsStop(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("yourProjectsStop"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Loads each time the page is shown, one Project after the other.
    new KeyedTask<int>(*this, model.executor(), 0, [this](int) { return load(model_.store()); });
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::overview || property == StoreProperty::currentCompany ||
            property == StoreProperty::account || property == StoreProperty::taskLists ||
            property == StoreProperty::projectDetails)
            refresh();
    });
    refresh();
}

Task<void> YourProjectsStop::load(std::shared_ptr<WorkspaceStore> store)
{
    if (!store) co_return;
    for (const auto& project : yourProjectsList(store->overview())) co_await store->loadProject(project.id);
}

void YourProjectsStop::refresh()
{
    const auto& store = model_.store();
    const YourProjectsContent content = store ? yourProjectsContent(*store) : YourProjectsContent{};
    if (built_ && content == shown_) return;
    built_ = true;
    shown_ = content;
    if (!page_) {
        page_ = new SetupPage(model_, {SetupStop::yourProjects, content.title, content.statement, std::nullopt}, this);
        layout()->addWidget(page_);
    } else {
        page_->clearContent();
        page_->setHeading(content.title, content.statement, std::nullopt);
    }
    auto* parts = page_->content();
    parts->addSpacing(40);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 10);
    header->setSpacing(8);
    if (content.inviter) header->addWidget(new Avatar(*content.inviter, 20, AvatarRole::plain, page_), 0, Qt::AlignVCenter);
    auto* summary = yourProjectsLabel(content.summary, systemFont(13), yourProjectsPalette::text2, page_);
    summary->setObjectName(QStringLiteral("yourProjectsSummary"));
    header->addWidget(summary, 1);
    parts->addLayout(header);
    parts->addWidget(new Hairline(page_));
    for (const auto& row : content.rows) parts->addWidget(yourProjectsRowView(row, page_));
    if (content.empty) {
        parts->addSpacing(14);
        auto* empty = yourProjectsLabel(*content.empty, systemFont(13), yourProjectsPalette::text3, page_);
        empty->setObjectName(QStringLiteral("yourProjectsEmpty"));
        parts->addWidget(empty);
    }

    auto* buttons = page_->buttons();
    buttons->addWidget(setupQuietButton(std::string(Copy::Setup::back), [this] {
        model_.advanceSetup(SetupDirection::back);
    }, page_));
    buttons->addWidget(setupPrimaryButton(std::string(Copy::Setup::continueButton), false, [this] { continueOn(); }, page_));
}

void YourProjectsStop::continueOn()
{
    const auto& store = model_.store();
    const auto projects = store ? yourProjectsList(store->overview()) : std::vector<ProjectOverview>{};
    if (auto setup = model_.setup(); setup && !setup->projectId && !projects.empty()) {
        setup->projectId = projects.front().id;
        model_.setSetup(std::move(setup));
        model_.saveSetup();
    }
    model_.answerSetupStop(Copy::Setup::YourProjects::projectCount(static_cast<std::int64_t>(projects.size())), true);
}

} // namespace kestrove::app
