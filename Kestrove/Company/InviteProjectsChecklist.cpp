/*
 * Lists the open Projects as check boxes, while the selection itself stays with the owner and is
 * reached through selection_.get and selection_.set. The free functions filter, sort and match
 * Projects against the selection; apply compares the resulting model with shown_ and, where they
 * differ, brings the boxes into line, keyed by Project id. Changes arrive from the store watch,
 * from refresh and from a user's tick, which toggled writes back to the owner and into shown_
 * before it reports the change.
 */
#include "Kestrove/Company/InviteProjectsChecklist.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/AccentCheckbox.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"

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
#include <QPainter>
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

// Spoken for the whole box, whose dot, name and key are separate widgets; the constructor and
// setRow both use it, so the two can't drift apart.
std::string inviteCheckName(const InviteProjectRow& row)
{
    return row.name + " " + row.key;
}

} // namespace

std::vector<ProjectSummary> openProjects(const std::vector<ProjectSummary>& projects, std::string_view locale)
{
    std::vector<ProjectSummary> open;
    std::copy_if(projects.begin(), projects.end(), std::back_inserter(open),
                 [](const ProjectSummary& project) { return !project.archivedAt; });
    // Stable, so Projects whose names compare equal keep the order they were given in and don't
    // change places between two calls.
    std::stable_sort(open.begin(), open.end(), [locale](const ProjectSummary& a, const ProjectSummary& b) {
        return platform::localizedStandardCompare(a.name, b.name, locale) < 0;
    });
    return open;
}

InviteProjectsChecklistModel inviteProjectsChecklistModel(const std::vector<ProjectSummary>& projects,
                                                          const ProjectIdSet& selection, std::string_view locale)
{
    InviteProjectsChecklistModel model;
    // The rows follow the open Projects, not the selection: a selected id that is archived or no
    // longer there gets no row.
    for (const auto& project : openProjects(projects, locale))
        model.rows.push_back({project.id, project.name, project.key, project.routeColour, selection.contains(project.id)});
    if (model.rows.empty()) model.emptyText = std::string(Copy::Company::noOpenProjects);
    return model;
}

// Answers with the selected Projects that are still open, in the order the list shows them. With
// 3, 7 and 9 selected, 9 archived and 7 sorting before 3 by name, the result is 7, 3.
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
    // Nothing is connected to the box yet, so this first tick isn't reported as a user's.
    setChecked(row.ticked);
    setAccessibleName(qt(inviteCheckName(row)));
    // One check box: its dot, name and key are its label.
    toggleByClicking(*this);

    label_ = new QWidget(this);
    // The label lies over the check box and would take the clicks itself; this lets them through
    // to the box.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* parts = new QHBoxLayout(label_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(inviteCheckSpacing);
    dot_ = new RouteDot(row.route, 8, label_);
    parts->addWidget(dot_, 0, Qt::AlignVCenter);
    name_ = new ThemedLabel(qt(row.name), P::text1, label_);
    name_->setObjectName(QStringLiteral("inviteProjectName"));
    name_->setFont(systemFont(13));
    parts->addWidget(name_, 0, Qt::AlignVCenter);
    key_ = new ThemedLabel(qt(row.key), P::text3, label_);
    key_->setObjectName(QStringLiteral("inviteProjectKey"));
    key_->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    parts->addWidget(key_, 0, Qt::AlignVCenter);
    parts->addStretch(1);

    auto* frame = new QHBoxLayout(this);
    // The left margin keeps clear the strip where paintEvent draws the box.
    frame->setContentsMargins(indicatorRoom(), 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(label_);
}

void InviteProjectCheck::setRow(const InviteProjectRow& row)
{
    if (name_->text() == qt(row.name) && key_->text() == qt(row.key)) {
        // With the same words only the route can differ, and it needs no motion or new width.
        dot_->setRoute(row.route);
        return;
    }
    // The box takes the width of its new words on the curve, the key gliding beside the name.
    if (!motion_) motion_ = new LayoutMotion(*this, {.depth = 2});
    const Animation& fade = motion(Animation::gentle(), reducesMotion());
    motion_->play(Animation::gentle(), [&] {
        if (name_->text() != qt(row.name)) crossFadeText(*name_, qt(row.name), fade);
        if (key_->text() != qt(row.key)) crossFadeText(*key_, qt(row.key), fade);
        dot_->setRoute(row.route);
        // The size hint comes from the label's words, so the surrounding layout has to be told to
        // ask for it again within the same motion.
        updateGeometry();
    });
    setAccessibleName(qt(inviteCheckName(row)));
}

int InviteProjectCheck::indicatorRoom() const
{
    return checkBoxSide + inviteCheckSpacing;
}

QSize InviteProjectCheck::sizeHint() const
{
    const QSize label = label_->sizeHint();
    // As wide as the box, the gap of 8 and the label together, and as high as the taller of box
    // and label plus 2: a label 30 high beside a lower box gives 32.
    return {indicatorRoom() + label.width(), std::max(checkBoxSide, label.height()) + 2};
}

QSize InviteProjectCheck::minimumSizeHint() const
{
    // The smallest size is the wanted one, so a layout doesn't squeeze the words.
    return sizeHint();
}

bool InviteProjectCheck::hitButton(const QPoint& position) const
{
    // QCheckBox takes clicks on its indicator and its own text, and the text here is empty; the
    // whole box, label included, has to count.
    return rect().contains(position);
}

void InviteProjectCheck::paintEvent(QPaintEvent*)
{
    // The app's box, centred beside the label's line.
    QPainter painter(this);
    // Whole number division keeps the box on whole pixels when the space left over is odd. The
    // base class isn't asked to paint, so the style's own indicator doesn't appear as well.
    drawCheckBox(painter, QPointF(0, (height() - checkBoxSide) / 2), checkBoxFace(*this), *this);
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
        // The other properties of the store don't bear on the rows. Ticks aren't heard of here, as
        // they belong to the owner.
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

// For an owner that changed the selection itself: the store watch doesn't tell of that, so the
// ticks would stay as they were.
void InviteProjectsChecklist::refresh()
{
    apply();
}

// Finds a box only while its Project is listed; the pointer lasts no longer than that row.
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
    // No store means no Projects and so the empty text, and a missing getter means nothing is
    // selected.
    auto next = inviteProjectsChecklistModel(projects, selection_.get ? selection_.get() : ProjectIdSet{},
                                             platform::userLocale());
    // Equal models are skipped only once a label or rows have been made, so the first call builds
    // something whatever the model holds.
    if (next == shown_ && (empty_ || rows_)) return;

    // Kept by Project: a Project that comes or goes leaves the other boxes where they are, and a
    // renamed one keeps its box, with the focus and hover on them.
    shown_ = std::move(next);
    if (shown_.emptyText) {
        if (rows_) rows_->setRows({}, {}, {}, false);
        // The boxes go with their rows, so the pointers to them must go too or check would hand
        // out dead ones.
        checks_.clear();
        if (!empty_) {
            auto* empty = new ThemedLabel(qt(*shown_.emptyText), P::text3, this);
            empty->setObjectName(QStringLiteral("noOpenProjects"));
            empty->setFont(systemFont(12));
            empty->setWordWrap(true);
            empty_ = empty;
            column_->addWidget(empty_);
            // A label added before the list is shown appears together with it; one added later is
            // shown here.
            if (isVisible()) empty_->show();
        } else {
            static_cast<QLabel*>(empty_)->setText(qt(*shown_.emptyText));
        }
        return;
    }
    if (empty_) {
        // Deletion waits for the event loop, so the label is hidden now and doesn't stand among
        // the rows until then.
        empty_->hide();
        empty_->deleteLater();
        empty_ = nullptr;
    }
    if (!rows_) rows_ = new KeyedRows(*column_);
    std::vector<std::int64_t> ids;
    for (const auto& row : shown_.rows) ids.push_back(row.id);
    // Both functions read shown_.rows by index, which is why shown_ is replaced before this call
    // and the ids are gathered from it in the same order.
    rows_->setRows(
        distinctRowKeys(rowKeys(ids)),
        [this](const RowKey&, std::size_t index) -> QWidget* {
            auto* check = new InviteProjectCheck(shown_.rows[index], this);
            // The connection holds the id and not the index, because a kept box changes its index
            // when Projects above it come or go.
            const std::int64_t id = shown_.rows[index].id;
            connect(check, &QAbstractButton::toggled, this, [this, id](bool ticked) { toggled(id, ticked); });
            return check;
        },
        [this](const RowKey&, QWidget& widget, std::size_t index) {
            const auto& row = shown_.rows[index];
            auto& check = static_cast<InviteProjectCheck&>(widget);
            check.setRow(row);
            // The tick is set in place, without the toggle that reports a user's.
            const QSignalBlocker quiet(&check);
            check.setChecked(row.ticked);
            return true;
        });
    // Gathered again in the order shown. The cast holds because the function above makes no other
    // kind of row.
    checks_.clear();
    for (QWidget* row : rows_->rows()) {
        // Aligned left, a box is only as wide as its words, so a click in the empty space to its
        // right doesn't tick it.
        column_->setAlignment(row, Qt::AlignLeft);
        checks_.push_back(static_cast<InviteProjectCheck*>(row));
    }
}

void InviteProjectsChecklist::toggled(std::int64_t projectId, bool ticked)
{
    // Starts from the owner's present selection and changes one id, so ids without a row are kept:
    // with 3 and an archived 9 selected, ticking 5 gives 3, 5 and 9.
    ProjectIdSet selection = selection_.get ? selection_.get() : ProjectIdSet{};
    if (ticked)
        selection.insert(projectId);
    else
        selection.erase(projectId);
    if (selection_.set) selection_.set(std::move(selection));
    // Keeps shown_ in step with the box. Left stale, it could equal a later model that undoes this
    // tick, and apply would skip it with the box still showing the old state.
    for (auto& row : shown_.rows)
        if (row.id == projectId) row.ticked = ticked;
    // Comes last, so that a listener reading the selection finds the change already in it.
    emit selectionChanged();
}

} // namespace kestrove::app
