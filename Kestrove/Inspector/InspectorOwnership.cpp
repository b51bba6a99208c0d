#include "Kestrove/Inspector/InspectorOwnership.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;

// ---- The choice ---------------------------------------------------------------------------------

namespace {

Task<void> sendOwnerChoice(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, OwnerChoice choice)
{
    const std::optional<std::int64_t> personId =
        choice.person ? std::optional<std::int64_t>(choice.person->id) : std::nullopt;
    switch (choice.kind) {
    case OwnerChoiceKind::primaryOwner: {
        TaskChanges changes;
        changes.primaryOwnerId = personId;
        auto editing = store->editTask(taskId, std::move(changes));
        co_await std::move(editing);
        break;
    }
    case OwnerChoiceKind::executionOwner:
    case OwnerChoiceKind::takeItMyself:
    case OwnerChoiceKind::clearExecutionOwner: {
        auto setting = store->setExecutionOwner(taskId, choice.kind == OwnerChoiceKind::clearExecutionOwner
                                                            ? std::nullopt
                                                            : personId);
        co_await std::move(setting);
        break;
    }
    case OwnerChoiceKind::addCoOwner: {
        auto adding = store->addCoOwner(taskId, personId.value_or(0));
        co_await std::move(adding);
        break;
    }
    case OwnerChoiceKind::removeCoOwner: {
        auto removing = store->removeCoOwner(taskId, personId.value_or(0));
        co_await std::move(removing);
        break;
    }
    }
}

// The dashed circle of a role nobody fills.
class InspectorEmptyAvatar final : public QWidget {
public:
    explicit InspectorEmptyAvatar(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("emptyAvatar"));
        setFixedSize(30, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(resolve(P::lineStrong, *this), 1.2);
        // Qt counts dash lengths in pen widths.
        pen.setDashPattern({3 / 1.2, 2.5 / 1.2});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6));
    }
};

} // namespace

Task<void> chooseTaskOwner(QPointer<AppModel> model, std::int64_t taskId, OwnerChoice choice)
{
    if (!model) co_return;
    auto store = model->store();
    if (!store) co_return;
    AppModel::Operation operation = [store, taskId, choice] { return sendOwnerChoice(store, taskId, choice); };
    auto performing = model->performRetryable(ownerChoiceSuccess(choice), std::move(operation));
    co_await std::move(performing);
}

// ---- Menu button --------------------------------------------------------------------------------

OwnerMenuButton::OwnerMenuButton(AppModel& model, std::int64_t taskId, OwnerMenu menu, QWidget* parent)
    : QWidget(parent), menu_(std::move(menu))
{
    setObjectName(QStringLiteral("ownerMenuButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new IconButton(IconButtonStyle{20}, this);
    const bool plus = menu_.symbol == "plus";
    button_->setGlyph([symbol = menu_.symbol, plus, this](QPainter& painter, const QRectF& box, const QColor&) {
        const double side = plus ? 11 : 12;
        drawSymbol(painter, symbol, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                   resolve(P::text2, *this), plus ? 1.8 : 1.4);
    });
    button_->setToolTip(qt(menu_.title));
    button_->setAccessibleName(qt(menu_.title));
    AccessibleActions::on(*button_).readAs(QAccessible::ButtonMenu);
    row->addWidget(button_);

    items_ = new QMenu(this);
    items_->setObjectName(QStringLiteral("ownerMenu"));
    for (const auto& item : menu_.items) {
        if (item.divider()) {
            items_->addSeparator();
            continue;
        }
        auto* action = items_->addAction(literalMenuText(qt(item.label)));
        QObject::connect(action, &QAction::triggered, this,
                         [model = QPointer<AppModel>(&model), taskId, choice = *item.choice] {
                             if (model) spawn<void>(model->executor(), chooseTaskOwner(model, taskId, choice));
                         });
    }
    QObject::connect(button_, &QAbstractButton::clicked, items_,
                     [this] { items_->popup(button_->mapToGlobal(QPoint(0, button_->height()))); });
}

QAbstractButton* OwnerMenuButton::button() const
{
    return button_;
}

// ---- Row ----------------------------------------------------------------------------------------

OwnerRow::OwnerRow(AppModel& model, std::int64_t taskId, OwnerRowModel row, QWidget* parent)
    : QWidget(parent), row_(std::move(row))
{
    setObjectName(QStringLiteral("ownerRow"));
    setToolTip(qt(row_.help));
    // Its name, caption and menu are read one by one; a name of its own would say them again.
    AccessibleActions::on(*this).group();
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    if (row_.person) {
        avatar_ = new Avatar(*row_.person, 30, row_.avatarRole, this);
        avatar_->setObjectName(QStringLiteral("ownerAvatar"));
    } else {
        avatar_ = new InspectorEmptyAvatar(this);
    }
    // The name beside it says who, or "Not assigned".
    AccessibleActions::on(*avatar_).hidden();
    line->addWidget(avatar_, 0, Qt::AlignVCenter);
    if (row_.agentMark) {
        // The mark overhangs the avatar's corner: room on the trailing side and below.
        line->addSpacing(qRound(10.54));
        badge_ = agentBadge(row_.agent->name, P::canvas, 17, this);
        setMinimumHeight(40);
    }

    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    auto* name = new ThemedLabel(qt(row_.name), row_.assigned ? P::text1 : P::text3, this);
    name->setObjectName(QStringLiteral("ownerName"));
    name->setFont(systemFont(13, QFont::DemiBold));
    name->setElided(true);
    text->addWidget(name);
    auto* caption = new ThemedLabel(qt(row_.caption), P::text3, this);
    caption->setObjectName(QStringLiteral("ownerCaption"));
    caption->setFont(systemFont(11.5));
    caption->setElided(true);
    text->addWidget(caption);
    line->addLayout(text, 1);
    line->addSpacing(4);

    if (row_.menu) {
        menu_ = new OwnerMenuButton(model, taskId, *row_.menu, this);
        line->addWidget(menu_, 0, Qt::AlignVCenter);
    }
    if (badge_) badge_->raise();
}

void OwnerRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (badge_ && avatar_) badge_->setGeometry(agentBadgeFrame(QRectF(avatar_->geometry()), 17).toAlignedRect());
}

// ---- Section ------------------------------------------------------------------------------------

InspectorOwnership::InspectorOwnership(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project,
                                       QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), project_(std::move(project))
{
    setObjectName(QStringLiteral("inspectorOwnership"));
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(14);
    accessory_ = new QWidget(this);
    accessory_->setObjectName(QStringLiteral("ownershipAccessory"));
    auto* accessoryRow = new QHBoxLayout(accessory_);
    accessoryRow->setContentsMargins(0, 0, 0, 0);

    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::people:
        case StoreProperty::account:
        case StoreProperty::connection: recompute(); break;
        default: break;
        }
    });
    recompute();
}

void InspectorOwnership::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    if (task == task_ && project == project_) return;
    task_ = std::move(task);
    project_ = std::move(project);
    recompute();
}

std::vector<OwnerRow*> InspectorOwnership::rows() const
{
    std::vector<OwnerRow*> rows{primary_, execution_};
    for (const auto& [id, row] : coOwners_) rows.push_back(row);
    return rows;
}

void InspectorOwnership::recompute()
{
    OwnershipInputs inputs;
    inputs.project = project_ ? &*project_ : nullptr;
    if (const auto& store = model_.store()) {
        inputs.people = store->people();
        inputs.account = store->account();
    }
    auto next = OwnershipModel::of(task_, inputs);
    if (applied_ && next == shown_) return;
    apply(next);
    shown_ = std::move(next);
    applied_ = true;
}

void InspectorOwnership::apply(const OwnershipModel& next)
{
    const std::int64_t taskId = task_.id;
    const auto replaceRow = [&](OwnerRow*& slot, const OwnerRowModel& row, int index) {
        if (slot && slot->row() == row) return;
        auto* made = new OwnerRow(model_, taskId, row, this);
        if (slot) {
            delete stack_->replaceWidget(slot, made);
            slot->hide();
            slot->deleteLater();
        } else {
            stack_->insertWidget(index, made);
        }
        made->show();
        slot = made;
    };
    replaceRow(primary_, next.rows[0], 0);
    primary_->setObjectName(QStringLiteral("primaryOwnerRow"));
    replaceRow(execution_, next.rows[1], 1);
    execution_->setObjectName(QStringLiteral("executionOwnerRow"));

    // Co-owners keep their rows by id: a new one rises in, a gone one fades out in place, whatever
    // the Reduce Motion setting.
    const Animation list = Animation{Animation::standard().curve, 0.26}.keepingAll();
    const ShiftFade shift{QSizeF(0, 6), QSizeF(0, 0)};
    std::vector<std::pair<std::int64_t, OwnerRow*>> kept;
    for (auto& [id, row] : coOwners_) {
        const bool stays = std::any_of(next.rows.begin() + 2, next.rows.end(),
                                       [id = id](const OwnerRowModel& r) { return r.person && r.person->id == id; });
        if (stays) {
            kept.emplace_back(id, row);
            continue;
        }
        QPointer<OwnerRow> leaving = row;
        shift.remove(*row, list, [this, leaving] {
            if (!leaving) return;
            stack_->removeWidget(leaving);
            leaving->deleteLater();
        });
    }
    std::vector<std::pair<std::int64_t, OwnerRow*>> placed;
    for (std::size_t i = 2; i < next.rows.size(); ++i) {
        const auto& model = next.rows[i];
        const std::int64_t id = model.person ? model.person->id : 0;
        const auto found = std::find_if(kept.begin(), kept.end(), [id](const auto& entry) { return entry.first == id; });
        OwnerRow* row = found == kept.end() ? nullptr : found->second;
        const bool entering = row == nullptr;
        if (row && !(row->row() == model)) {
            auto* made = new OwnerRow(model_, taskId, model, this);
            delete stack_->replaceWidget(row, made);
            row->hide();
            row->deleteLater();
            row = made;
        }
        if (!row) row = new OwnerRow(model_, taskId, model, this);
        row->setObjectName(QStringLiteral("coOwnerRow"));
        // In the Task's order, after the owners and the co-owners placed before it.
        stack_->removeWidget(row);
        stack_->insertWidget(2 + static_cast<int>(placed.size()), row);
        row->show();
        if (entering && applied_) shift.insert(*row, list);
        placed.emplace_back(id, row);
    }
    coOwners_ = std::move(placed);

    if (addMenu_) {
        if (next.addCoOwner && addMenu_->ownerMenu() == *next.addCoOwner) return;
        addMenu_->hide();
        addMenu_->setParent(nullptr);
        addMenu_->deleteLater();
        addMenu_ = nullptr;
    }
    if (next.addCoOwner) {
        addMenu_ = new OwnerMenuButton(model_, taskId, *next.addCoOwner, accessory_);
        addMenu_->setObjectName(QStringLiteral("addCoOwnerMenu"));
        accessory_->layout()->addWidget(addMenu_);
        addMenu_->show();
    }
}

} // namespace kestrove::app
