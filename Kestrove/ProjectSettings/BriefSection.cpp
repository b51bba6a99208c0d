/*
 * Shows a project's purpose, completion criteria and deliverables as three groups, each with an
 * optional button in its header. refresh() compares a newly computed face, the deliverables and
 * the route colour with the copies kept from the last run, and hands on only what differs. The
 * groups are made once, on the first refresh that finds a record; after that only the button and
 * content inside them are replaced. For the deliverables, showDeliverables makes the container and
 * placeDeliverables fills it, so they run in that order.
 */
#include "Kestrove/ProjectSettings/BriefSection.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Brief/DeliverableRow.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Views/GroupedForm.h"
#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PB = Copy::ProjectBrief;

namespace {

ThemedLabel* briefSectionParagraph(const std::string& text, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), P::text1, parent);
    label->setObjectName(QStringLiteral("briefParagraph"));
    label->setFont(systemFont(13));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

BriefSection::BriefSection(ProjectSettingsSheet& sheet, QWidget* parent) : SettingsSectionBody(sheet, parent)
{
}

// Without a record this returns before anything is built and face_ stays empty, so face() may be
// called only after a refresh that found one.
void BriefSection::refresh()
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    const auto& store = sheet().model().store();
    std::int64_t tasks = 0;
    // The count joins the listed tasks with the completed ones the store keeps hidden: 4 listed
    // and 3 hidden give 7. A project without a list adds only its hidden ones, and without a store
    // the count is 0.
    if (store) {
        const auto& lists = store->taskLists();
        if (const auto list = lists.find(detail->id); list != lists.end())
            tasks = static_cast<std::int64_t>(list->second.size());
        tasks += store->hiddenCompleteCount(detail->id);
    }
    auto face = briefSectionFace(*detail, sheet().model().canManageProject(detail->role), tasks);
    // The deliverables and the route colour are not part of the face, so they are compared
    // separately; otherwise a changed deliverable alone would go unnoticed.
    if (face_ == face && deliverables_ == detail->deliverables && route_ == detail->routeColour) return;
    // Only what a group shows changes; the groups stay, and the Deliverables keep their rows.
    const bool first = !face_;
    const bool empty = detail->deliverables.empty();
    // True when the content has to be made anew, not when rows merely come or go: 2 deliverables
    // becoming 3 leaves it false, 1 becoming 0 sets it. The route colour counts because a row
    // receives it only when made and the test for keeping a row does not look at it. The note
    // counts only while the list is empty, since it is not on screen otherwise. Testing first
    // before the rest keeps the empty face_ from being read.
    const bool deliverablesReshaped = first || face.addDeliverable != face_->addDeliverable ||
                                      route_ != detail->routeColour || empty != deliverables_.empty() ||
                                      (empty && face.deliverablesNote != face_->deliverablesNote);
    const bool whyChanged = first || face.why != face_->why;
    const bool criteriaChanged = first || face.criteria != face_->criteria;
    // The comparisons above need the old copies, so these are replaced only now, and before the
    // change below, which reads the new face_.
    face_ = std::move(face);
    route_ = detail->routeColour;
    deliverables_ = detail->deliverables;
    if (first) {
        why_ = makeGroup(std::string(PB::whyTitle), std::string(Copy::ProjectSettings::purposeNote));
        criteria_ = makeGroup(std::string(PB::completionTitle), {});
        deliverablesBlock_ = makeGroup(std::string(PB::deliverables), std::string(PB::deliverablesNote));
        // Deep enough for a group's button in its header and what its box holds.
        motion_ = new LayoutMotion(*this, {.depth = 4});
    }
    const auto change = [this, whyChanged, criteriaChanged, deliverablesReshaped, detail] {
        if (whyChanged) showText(why_, face_->why, BriefEdit::why, false);
        if (criteriaChanged) showText(criteria_, face_->criteria, BriefEdit::criteria, true);
        if (deliverablesReshaped) {
            showDeliverables(*detail);
            placeDeliverables(*detail);
        }
    };
    // On the first refresh all three flags are true, so this one call fills every group.
    if (whyChanged || criteriaChanged || deliverablesReshaped) motion_->play(Animation::standard(), change, !first);
    // With the container unchanged, only the rows are brought up to date. After a reshape the
    // change above places them itself, in the new container.
    if (!deliverablesReshaped) placeDeliverables(*detail);
}

BriefSection::Group BriefSection::makeGroup(const std::string& title, const std::string& footnote)
{
    Group made;
    // The accessory and content widgets are lasting holders with empty layouts; showButton and
    // showContent later swap what is inside them.
    made.accessory = new QWidget(this);
    auto* line = new QHBoxLayout(made.accessory);
    line->setContentsMargins(0, 0, 0, 0);
    made.content = new QWidget(this);
    auto* column = new QVBoxLayout(made.content);
    column->setContentsMargins(0, 0, 0, 0);
    made.group = settingsGroup(title, made.accessory, made.content, footnote, this);
    this->column()->addWidget(made.group);
    return made;
}

// The press action is connected only when the button is made. Later calls change just the text, so
// a group has to pass the same action each time.
void BriefSection::showButton(Group& group, const std::string& text, const QString& name,
                              std::function<void()> press)
{
    if (text.empty()) {
        if (group.button) {
            // Focus moves on before the delete, because a deleted widget would take the keyboard's
            // place with it.
            handOnFocus(*group.button);
            delete group.button;
            group.button = nullptr;
        }
        return;
    }
    // "Write" becomes "Edit" on the same button, which keeps the keyboard.
    if (!group.button) {
        group.button = new StyledButton(GhostButtonStyle{ControlSize::small}, group.accessory);
        group.button->setObjectName(name);
        connect(group.button, &QPushButton::clicked, this, std::move(press));
        group.accessory->layout()->addWidget(group.button);
        LayoutMotion::setSizeFollows(*group.button);
        group.button->setText(qt(text));
        return;
    }
    // An unchanged text is skipped, so a refresh of the content alone does not fade the label into
    // itself.
    if (group.button->text() != qt(text))
        crossFadeLabel(*group.button, qt(text), motion(Animation::standard(), reducesMotion()));
}

// Replaces the group's content; the old widget is deleted here, so no other pointer into it may be
// used afterwards. Callers run showButton first, so the button offered as the next focus is the
// current one, or null if the group has none.
void BriefSection::showContent(Group& group, QWidget* content)
{
    if (group.shown) {
        handOnFocus(*group.shown, {group.button});
        delete group.shown;
    }
    group.shown = content;
    group.content->layout()->addWidget(content);
}

// Criteria with items A and B show a lead line, then 01 A and 02 B. Text without items, or with
// numbered off, becomes one label per paragraph, and no paragraphs at all bring the empty note.
void BriefSection::showText(Group& group, const BriefTextFace& text, BriefEdit edit, bool numbered)
{
    showButton(group, text.button, QString::fromUtf8("briefEdit-") + qt(rawValue(edit)),
               [this, edit] { sheet().presentBriefEdit(edit); });
    QWidget* content = nullptr;
    if (text.paragraphs.empty()) {
        content = settingsEmptyNote(text.emptyNote, group.content);
    } else {
        auto* box = settingsBox(group.content);
        auto* inner = new QWidget(box);
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(8);
        if (numbered && text.items) {
            auto* lead = new ThemedLabel(qt(PB::completeWhen), P::text2, inner);
            lead->setFont(systemFont(13));
            column->addWidget(lead);
            for (std::size_t i = 0; i < text.items->size(); ++i) {
                auto* line = new QHBoxLayout;
                line->setSpacing(10);
                auto* number = new ThemedLabel(qt(criteriaNumber(i)), P::text3, inner);
                number->setObjectName(QStringLiteral("criteriaNumber"));
                number->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
                // A fixed width lets the text of each item start at the same distance from the
                // edge.
                number->setFixedWidth(20);
                AccessibleActions::on(*number).hidden();
                // Shares the first baseline with the item's text.
                number->setContentsMargins(0, 2, 0, 0);
                line->addWidget(number, 0, Qt::AlignTop);
                line->addWidget(briefSectionParagraph((*text.items)[i], inner), 1, Qt::AlignTop);
                column->addLayout(line);
            }
        } else {
            for (const auto& paragraph : text.paragraphs) column->addWidget(briefSectionParagraph(paragraph, inner));
        }
        box->addRow(inner);
        content = box;
    }
    showContent(group, content);
}

void BriefSection::showDeliverables(const ProjectDetail& detail)
{
    showButton(deliverablesBlock_, face_->addDeliverable ? std::string(PB::addDeliverable) : std::string(),
               QStringLiteral("addDeliverable"), [this] { sheet().presentBriefEdit(BriefEdit::deliverable); });
    // The button is absent for those who may not add deliverables.
    if (deliverablesBlock_.button) deliverablesBlock_.button->setLeadingSymbol("plus");
    // The old rows work on the layout of the box that showContent deletes below, so the pointer is
    // dropped first. It stays null for an empty list, which makes placeDeliverables return at
    // once.
    deliverableRows_ = nullptr;
    QWidget* content = nullptr;
    if (detail.deliverables.empty()) {
        content = settingsEmptyNote(face_->deliverablesNote, deliverablesBlock_.content);
    } else {
        auto* box = settingsBox(deliverablesBlock_.content);
        deliverableRows_ = new KeyedRows(*static_cast<QBoxLayout*>(box->layout()), 0, KeyedRows::Motion::framed());
        content = box;
    }
    showContent(deliverablesBlock_, content);
}

void BriefSection::placeDeliverables(const ProjectDetail& detail)
{
    if (!deliverableRows_) return;
    // The ids are gathered in the record's order, so the index given to the functions below also
    // fits the deliverables vector.
    std::vector<std::int64_t> ids;
    for (const auto& deliverable : detail.deliverables) ids.push_back(deliverable.id);
    auto* box = static_cast<QWidget*>(deliverableRows_->parent());
    const auto& deliverables = detail.deliverables;
    const RouteColour route = detail.routeColour;
    deliverableRows_->setRows(
        rowKeys(ids),
        [&deliverables, route, box](const RowKey&, std::size_t index) -> QWidget* {
            auto* inset = new QWidget(box);
            inset->setObjectName(QStringLiteral("deliverableInset"));
            auto* line = new QVBoxLayout(inset);
            line->setContentsMargins(14, 10, 14, 10);
            line->addWidget(new DeliverableRow(deliverables[index], route, inset));
            return inset;
        },
        // A Deliverable that reads differently is drawn again in its place.
        [&deliverables](const RowKey&, QWidget& inset, std::size_t index) {
            // The keyed widget is the inset around the row, so the row has to be looked up inside
            // it. If none is found the answer is false, as for a changed face.
            const auto* row = inset.findChild<DeliverableRow*>();
            return row && row->face() == deliverableRowFace(deliverables[index]);
        });
}

} // namespace kestrove::app
