#include "Kestrove/ProjectSettings/BriefSection.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Brief/DeliverableRow.h"
#include "Kestrove/Controls/KeyedRows.h"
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

void BriefSection::refresh()
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    const auto& store = sheet().model().store();
    std::int64_t tasks = 0;
    if (store) {
        const auto& lists = store->taskLists();
        if (const auto list = lists.find(detail->id); list != lists.end())
            tasks = static_cast<std::int64_t>(list->second.size());
        tasks += store->hiddenCompleteCount(detail->id);
    }
    auto face = briefSectionFace(*detail, sheet().model().canManageProject(detail->role), tasks);
    if (face_ == face && deliverables_ == detail->deliverables && route_ == detail->routeColour) return;
    // Only the groups whose content changed are drawn again; the Deliverables keep their rows.
    const bool first = !face_;
    const bool empty = detail->deliverables.empty();
    const bool deliverablesReshaped = first || face.addDeliverable != face_->addDeliverable ||
                                      route_ != detail->routeColour || empty != deliverables_.empty() ||
                                      (empty && face.deliverablesNote != face_->deliverablesNote);
    const bool whyChanged = first || face.why != face_->why;
    const bool criteriaChanged = first || face.criteria != face_->criteria;
    face_ = std::move(face);
    route_ = detail->routeColour;
    deliverables_ = detail->deliverables;
    // A group drawn again takes its Edit or Add button with it: the keyboard goes to the new one.
    const auto drawGroups = [this, whyChanged, criteriaChanged, deliverablesReshaped, detail] {
        if (whyChanged)
            place(why_, textGroup(std::string(PB::whyTitle), std::string(Copy::ProjectSettings::purposeNote),
                                  face_->why, BriefEdit::why, false));
        if (criteriaChanged)
            place(criteria_,
                  textGroup(std::string(PB::completionTitle), {}, face_->criteria, BriefEdit::criteria, true));
        if (deliverablesReshaped) place(deliverablesBlock_, deliverablesGroup(*detail));
    };
    const auto heldIn = [](QWidget* group) { return group && holdsFocus(*group); };
    if ((whyChanged && heldIn(why_)) || (criteriaChanged && heldIn(criteria_)) ||
        (deliverablesReshaped && heldIn(deliverablesBlock_)))
        drawAnewKeepingFocus(drawGroups);
    else
        drawGroups();
    placeDeliverables(*detail);
}

void BriefSection::place(QWidget*& shown, QWidget* group)
{
    if (shown) {
        delete column()->replaceWidget(shown, group);
        delete shown;
    } else {
        column()->addWidget(group);
    }
    shown = group;
}

QWidget* BriefSection::textGroup(const std::string& title, const std::string& footnote, const BriefTextFace& text,
                                 BriefEdit edit, bool numbered)
{
    StyledButton* button = nullptr;
    if (!text.button.empty()) {
        button = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
        button->setObjectName(QString::fromUtf8("briefEdit-") + qt(rawValue(edit)));
        button->setText(qt(text.button));
        connect(button, &QPushButton::clicked, this, [this, edit] { sheet().presentBriefEdit(edit); });
    }
    QWidget* content = nullptr;
    if (text.paragraphs.empty()) {
        content = settingsEmptyNote(text.emptyNote, this);
    } else {
        auto* box = settingsBox(this);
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
    return settingsGroup(title, button, content, footnote, this);
}

QWidget* BriefSection::deliverablesGroup(const ProjectDetail& detail)
{
    deliverableRows_ = nullptr;
    StyledButton* add = nullptr;
    if (face_->addDeliverable) {
        add = settingsAddButton(std::string(PB::addDeliverable), this);
        add->setObjectName(QStringLiteral("addDeliverable"));
        connect(add, &QPushButton::clicked, this, [this] { sheet().presentBriefEdit(BriefEdit::deliverable); });
    }
    QWidget* content = nullptr;
    if (detail.deliverables.empty()) {
        content = settingsEmptyNote(face_->deliverablesNote, this);
    } else {
        auto* box = settingsBox(this);
        deliverableRows_ = new KeyedRows(*static_cast<QBoxLayout*>(box->layout()), 0, KeyedRows::Motion::framed());
        content = box;
    }
    return settingsGroup(std::string(PB::deliverables), add, content, std::string(PB::deliverablesNote), this);
}

void BriefSection::placeDeliverables(const ProjectDetail& detail)
{
    if (!deliverableRows_) return;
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
            const auto* row = inset.findChild<DeliverableRow*>();
            return row && row->face() == deliverableRowFace(deliverables[index]);
        });
}

} // namespace kestrove::app
