#include "Kestrove/Company/InviteProjectsChecklist.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/KeyedRows.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Collation.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

// Between the box and the label, and between the label's parts.
constexpr int inviteCheckSpacing = 8;

} // namespace

std::vector<ProjectSummary> openProjects(const std::vector<ProjectSummary>& projects, std::string_view locale)
{
    std::vector<ProjectSummary> open;
    std::copy_if(projects.begin(), projects.end(), std::back_inserter(open),
                 [](const ProjectSummary& project) { return !project.archivedAt; });
    std::stable_sort(open.begin(), open.end(), [locale](const ProjectSummary& a, const ProjectSummary& b) {
        return platform::localizedStandardCompare(a.name, b.name, locale) < 0;
    });
    return open;
}

InviteProjectsChecklistModel inviteProjectsChecklistModel(const std::vector<ProjectSummary>& projects,
                                                          const ProjectIdSet& selection, std::string_view locale)
{
    InviteProjectsChecklistModel model;
    for (const auto& project : openProjects(projects, locale))
        model.rows.push_back({project.id, project.name, project.key, project.routeColour, selection.contains(project.id)});
    if (model.rows.empty()) model.emptyText = std::string(Copy::Company::noOpenProjects);
    return model;
}

std::vector<std::int64_t> chosenOpenProjectIds(const std::vector<ProjectSummary>& projects,
                                               const ProjectIdSet& selection, std::string_view locale)
{
    std::vector<std::int64_t> ids;
    for (const auto& project : openProjects(projects, locale))
        if (selection.contains(project.id)) ids.push_back(project.id);
    return ids;
}

// ---- One checkbox -------------------------------------------------------------------------------

InviteProjectCheck::InviteProjectCheck(const InviteProjectRow& row, QWidget* parent) : QCheckBox(parent), id_(row.id)
{
    new FocusMarkOver(*this, 6);
    setObjectName(QStringLiteral("inviteProjectCheck"));
    setChecked(row.ticked);
    setAccessibleName(qt(row.name + " " + row.key));
    // One check box: its dot, name and key are its label.
    toggleByClicking(*this);

    label_ = new QWidget(this);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* parts = new QHBoxLayout(label_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(inviteCheckSpacing);
    parts->addWidget(new RouteDot(row.route, 8, label_), 0, Qt::AlignVCenter);
    auto* name = new ThemedLabel(qt(row.name), P::text1, label_);
    name->setObjectName(QStringLiteral("inviteProjectName"));
    name->setFont(systemFont(13));
    parts->addWidget(name, 0, Qt::AlignVCenter);
    auto* key = new ThemedLabel(qt(row.key), P::text3, label_);
    key->setObjectName(QStringLiteral("inviteProjectKey"));
    key->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    parts->addWidget(key, 0, Qt::AlignVCenter);
    parts->addStretch(1);

    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(indicatorRoom(), 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(label_);
}

int InviteProjectCheck::indicatorRoom() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + inviteCheckSpacing;
}

QSize InviteProjectCheck::sizeHint() const
{
    const QSize label = label_->sizeHint();
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return {indicatorRoom() + label.width(), std::max(indicator, label.height()) + 2};
}

QSize InviteProjectCheck::minimumSizeHint() const
{
    return sizeHint();
}

bool InviteProjectCheck::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

void InviteProjectCheck::paintEvent(QPaintEvent*)
{
    // The platform's box, in the colours of the appearance this row is shown in.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const Appearance appearance = appearanceOf(*this);
    option.palette = appPalette(appearance);
    // The style edges the box a shade darker than the window: on a dark page it needs a lighter base.
    if (appearance == Appearance::dark) option.palette.setColor(QPalette::Window, resolve(P::lineStrong, *this));
    option.text.clear();
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    option.rect = QRect(0, 0, indicator + inviteCheckSpacing / 2, height());
    painter.drawControl(QStyle::CE_CheckBox, option);
}

// ---- The list -----------------------------------------------------------------------------------

InviteProjectsChecklist::InviteProjectsChecklist(AppModel& model, Selection selection, QWidget* parent)
    : QWidget(parent), model_(model), selection_(std::move(selection))
{
    setObjectName(QStringLiteral("inviteProjectsChecklist"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(7);
    watch_ = new StoreWatch(model_, this);
    connect(watch_, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projects || property == StoreProperty::connection) apply();
    });
    apply();
}

std::vector<ProjectSummary> InviteProjectsChecklist::openProjects(const WorkspaceStore& store)
{
    return app::openProjects(store.projects(), platform::userLocale());
}

void InviteProjectsChecklist::setItemSpacing(int spacing)
{
    column_->setSpacing(spacing);
}

void InviteProjectsChecklist::refresh()
{
    apply();
}

InviteProjectCheck* InviteProjectsChecklist::check(std::int64_t projectId) const
{
    for (auto* check : checks_)
        if (check->projectId() == projectId) return check;
    return nullptr;
}

void InviteProjectsChecklist::apply()
{
    const auto store = model_.store();
    const std::vector<ProjectSummary> projects = store ? store->projects() : std::vector<ProjectSummary>{};
    auto next = inviteProjectsChecklistModel(projects, selection_.get ? selection_.get() : ProjectIdSet{},
                                             platform::userLocale());
    if (next == shown_ && (empty_ || rows_)) return;

    // Kept by Project: a Project that comes or goes, or is renamed, leaves the other boxes where
    // they are, with the focus and hover on them.
    const InviteProjectsChecklistModel previous = std::exchange(shown_, std::move(next));
    if (shown_.emptyText) {
        if (rows_) rows_->setRows({}, {}, {}, false);
        checks_.clear();
        if (!empty_) {
            auto* empty = new ThemedLabel(qt(*shown_.emptyText), P::text3, this);
            empty->setObjectName(QStringLiteral("noOpenProjects"));
            empty->setFont(systemFont(12));
            empty->setWordWrap(true);
            empty_ = empty;
            column_->addWidget(empty_);
            if (isVisible()) empty_->show();
        } else {
            static_cast<QLabel*>(empty_)->setText(qt(*shown_.emptyText));
        }
        return;
    }
    if (empty_) {
        empty_->hide();
        empty_->deleteLater();
        empty_ = nullptr;
    }
    if (!rows_) rows_ = new KeyedRows(*column_);
    std::vector<std::int64_t> ids;
    for (const auto& row : shown_.rows) ids.push_back(row.id);
    std::map<std::int64_t, const InviteProjectRow*> before;
    for (const auto& row : previous.rows) before[row.id] = &row;
    rows_->setRows(
        distinctRowKeys(rowKeys(ids)),
        [this](const RowKey&, std::size_t index) -> QWidget* {
            auto* check = new InviteProjectCheck(shown_.rows[index], this);
            const std::int64_t id = shown_.rows[index].id;
            connect(check, &QAbstractButton::toggled, this, [this, id](bool ticked) { toggled(id, ticked); });
            return check;
        },
        [this, &before](const RowKey&, QWidget& widget, std::size_t index) {
            const auto& row = shown_.rows[index];
            const auto was = before.find(row.id);
            if (was == before.end()) return false;
            auto left = *was->second;
            left.ticked = row.ticked;
            if (left != row) return false;
            // Only the tick changed: set in place, without the toggle that reports a user's.
            auto& check = static_cast<InviteProjectCheck&>(widget);
            const QSignalBlocker quiet(&check);
            check.setChecked(row.ticked);
            return true;
        });
    checks_.clear();
    for (QWidget* row : rows_->rows()) {
        column_->setAlignment(row, Qt::AlignLeft);
        checks_.push_back(static_cast<InviteProjectCheck*>(row));
    }
}

void InviteProjectsChecklist::toggled(std::int64_t projectId, bool ticked)
{
    ProjectIdSet selection = selection_.get ? selection_.get() : ProjectIdSet{};
    if (ticked)
        selection.insert(projectId);
    else
        selection.erase(projectId);
    if (selection_.set) selection_.set(std::move(selection));
    for (auto& row : shown_.rows)
        if (row.id == projectId) row.ticked = ticked;
    emit selectionChanged();
}

} // namespace kestrove::app
