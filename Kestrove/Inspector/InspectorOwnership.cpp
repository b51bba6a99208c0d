#include "Kestrove/Inspector/InspectorOwnership.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SwapPart.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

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

// A menu button whose menu goes: later, for the choice that took it away may still be running in it.
// The keyboard on it goes to `heirs`, what the choice made, else on along the Tab order: hidden, it
// would fall to whatever follows it.
void dropMenuButton(OwnerMenuButton*& button, const std::vector<QWidget*>& heirs = {})
{
    if (!button) return;
    handOnFocus(*button, heirs);
    button->hide();
    button->setParent(nullptr);
    button->deleteLater();
    button = nullptr;
}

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
    : QWidget(parent), model_(model), taskId_(taskId), menu_(std::move(menu))
{
    setObjectName(QStringLiteral("ownerMenuButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new IconButton(IconButtonStyle{20}, this);
    button_->setGlyph([this](QPainter& painter, const QRectF& box, const QColor&) {
        const bool plus = menu_.symbol == "plus";
        const double side = plus ? 11 : 12;
        drawSymbol(painter, menu_.symbol, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                   resolve(P::text2, *this), plus ? 1.8 : 1.4);
    });
    AccessibleActions::on(*button_).readAs(QAccessible::ButtonMenu);
    row->addWidget(button_);

    items_ = new QMenu(this);
    items_->setObjectName(QStringLiteral("ownerMenu"));
    QObject::connect(button_, &QAbstractButton::clicked, items_,
                     [this] { items_->popup(button_->mapToGlobal(QPoint(0, button_->height()))); });
    fill();
}

void OwnerMenuButton::setMenu(std::int64_t taskId, OwnerMenu menu)
{
    if (taskId == taskId_ && menu == menu_) return;
    taskId_ = taskId;
    menu_ = std::move(menu);
    fill();
}

void OwnerMenuButton::fill()
{
    button_->setToolTip(qt(menu_.title));
    button_->setAccessibleName(qt(menu_.title));
    button_->update();
    // The choice that changed the menu may still be running in one of its items.
    for (QAction* old : items_->actions()) {
        items_->removeAction(old);
        old->deleteLater();
    }
    for (const auto& item : menu_.items) {
        if (item.divider()) {
            items_->addSeparator();
            continue;
        }
        auto* action = addLiteralMenuItem(*items_, qt(item.label));
        QObject::connect(action, &QAction::triggered, this,
                         [model = QPointer<AppModel>(&model_), taskId = taskId_, choice = *item.choice] {
                             if (model) spawn<void>(model->executor(), chooseTaskOwner(model, taskId, choice));
                         });
    }
}

QAbstractButton* OwnerMenuButton::button() const
{
    return button_;
}

// ---- Row ----------------------------------------------------------------------------------------

namespace {

// The co-owners come and go on it whatever the Reduce Motion setting, and another owner fades in.
const Animation& ownerRowsAnimation()
{
    static const Animation rows = Animation{Animation::standard().curve, 0.26}.keepingAll();
    return rows;
}

// The agent's mark that comes or goes, on the same curve; under Reduce Motion it only fades.
const Animation& markAnimation()
{
    static const Animation mark{Animation::standard().curve, 0.26};
    return mark;
}

} // namespace

OwnerRow::OwnerRow(AppModel& model, std::int64_t taskId, OwnerRowModel row, QWidget* parent)
    : QWidget(parent), model_(model), row_(std::move(row))
{
    setObjectName(QStringLiteral("ownerRow"));
    // Its name, caption and menu are read one by one; a name of its own would say them again.
    AccessibleActions::on(*this).group().helpToldInside();
    line_ = new QHBoxLayout(this);
    line_->setContentsMargins(0, 0, 0, 0);
    line_->setSpacing(10);
    // The mark overhangs the avatar's corner: room on the trailing side and below.
    markRoom_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    line_->addItem(markRoom_);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    name_ = new ThemedLabel(QString(), P::text1, this);
    name_->setObjectName(QStringLiteral("ownerName"));
    name_->setFont(systemFont(13, QFont::DemiBold));
    name_->setElided(true);
    text->addWidget(name_);
    caption_ = new ThemedLabel(QString(), P::text3, this);
    caption_->setObjectName(QStringLiteral("ownerCaption"));
    caption_->setFont(systemFont(11.5));
    caption_->setElided(true);
    text->addWidget(caption_);
    line_->addLayout(text, 1);
    line_->addSpacing(4);
    // They narrow and stand taller as an agent's mark takes its room, on its curve.
    LayoutMotion::setSizeFollows(*name_);
    LayoutMotion::setSizeFollows(*caption_);

    const OwnerRowModel shown = row_;
    showRow(taskId, shown);
    motion_ = new LayoutMotion(*this);
}

void OwnerRow::showRow(std::int64_t taskId, const OwnerRowModel& row)
{
    const bool newAvatar = !avatar_ || row.person != row_.person || row.avatarRole != row_.avatarRole;
    const bool newBadge = !avatar_ || row.agentMark != row_.agentMark || row.agent != row_.agent;
    // Another owner in a row on screen comes in a cross-fade of its avatar and words, on the curve
    // its co-owners come and go on, whatever the Reduce Motion setting: nothing moves.
    const Animation* fade = avatar_ ? &ownerRowsAnimation() : nullptr;
    row_ = row;
    setToolTip(qt(row_.help));
    // The row's help sits on the nameless row, which a screen reader passes over: its caption, the
    // role the help explains, tells it after its own words. Only the explanation: the owner line
    // after it says again the name and agent the row has just read.
    caption_->setAccessibleDescription(qt(row_.explanation));
    const auto words = [fade](ThemedLabel& label, const QString& text) { showText(label, text, fade); };
    words(*name_, qt(row_.name));
    name_->setColour(row_.assigned ? P::text1 : P::text3);
    words(*caption_, qt(row_.caption));
    if (newAvatar) showAvatar(fade);
    if (newBadge) {
        const auto showBadge = [this] {
            delete badge_;
            badge_ = nullptr;
            markRoom_->changeSize(row_.agentMark ? qRound(10.54) : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
            line_->invalidate();
            setMinimumHeight(row_.agentMark ? 40 : 0);
            if (row_.agentMark) {
                badge_ = agentBadge(row_.agent->name, P::canvas, 17, this);
                badge_->show();
            }
        };
        // An agent's mark that comes or goes on a row on screen fades, and the words beside the
        // avatar glide to or from the room it takes.
        if (fade && isVisible())
            motion_->play(markAnimation(), showBadge);
        else
            showBadge();
    }
    if (!row_.menu) {
        dropMenuButton(menu_);
    } else if (menu_) {
        menu_->setMenu(taskId, *row_.menu);
    } else {
        menu_ = new OwnerMenuButton(model_, taskId, *row_.menu, this);
        line_->addWidget(menu_, 0, Qt::AlignVCenter);
        menu_->show();
    }
    if (badge_) badge_->raise();
    placeBadge();
}

void OwnerRow::showAvatar(const Animation* fade)
{
    QWidget* avatar = nullptr;
    if (row_.person) {
        avatar = new Avatar(*row_.person, 30, row_.avatarRole, this);
        avatar->setObjectName(QStringLiteral("ownerAvatar"));
    } else {
        avatar = new InspectorEmptyAvatar(this);
    }
    // The name beside it says who, or "Not assigned".
    AccessibleActions::on(*avatar).hidden();
    if (avatar_) {
        swapPart(*line_, avatar_, avatar, fade);
        return;
    }
    line_->insertWidget(0, avatar, 0, Qt::AlignVCenter);
    avatar->show();
    avatar_ = avatar;
}

void OwnerRow::placeBadge()
{
    if (badge_ && avatar_) badge_->setGeometry(agentBadgeFrame(QRectF(avatar_->geometry()), 17).toAlignedRect());
}

void OwnerRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBadge();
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
    // A co-owner rises in and fades out in place, and the rows below glide, whatever the Reduce
    // Motion setting.
    rows_ = new KeyedRows(*stack_, 0,
                          KeyedRowsMotion{ShiftFade{QSizeF(0, 6), QSizeF(0, 0)},
                                          ownerRowsAnimation()});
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
    std::vector<OwnerRow*> rows;
    for (QWidget* row : rows_->rows()) rows.push_back(static_cast<OwnerRow*>(row));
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
    if (!rows_->ids().empty() && next == shown_) return;
    apply(next);
    shown_ = std::move(next);
}

void InspectorOwnership::apply(const OwnershipModel& next)
{
    const std::int64_t taskId = task_.id;
    const std::vector<QWidget*> before = rows_->rows();
    std::vector<RowKey> ids{RowKey(std::string("primary")), RowKey(std::string("execution"))};
    for (std::size_t i = 2; i < next.rows.size(); ++i)
        ids.emplace_back(next.rows[i].person ? next.rows[i].person->id : std::int64_t{0});
    rows_->setRows(
        ids,
        [this, &next, taskId](const RowKey&, std::size_t index) -> QWidget* {
            auto* row = new OwnerRow(model_, taskId, next.rows[index], this);
            row->setObjectName(index == 0   ? QStringLiteral("primaryOwnerRow")
                               : index == 1 ? QStringLiteral("executionOwnerRow")
                                            : QStringLiteral("coOwnerRow"));
            return row;
        },
        [&next, taskId](const RowKey&, QWidget& row, std::size_t index) {
            static_cast<OwnerRow&>(row).showRow(taskId, next.rows[index]);
            return true;
        });

    if (!next.addCoOwner) {
        // The last person added takes the menu with them: the keyboard goes to their new row.
        std::vector<QWidget*> made;
        for (QWidget* row : rows_->rows())
            if (std::find(before.begin(), before.end(), row) == before.end()) made.push_back(row);
        dropMenuButton(addMenu_, made);
    } else if (addMenu_) {
        addMenu_->setMenu(taskId, *next.addCoOwner);
    } else {
        addMenu_ = new OwnerMenuButton(model_, taskId, *next.addCoOwner, accessory_);
        addMenu_->setObjectName(QStringLiteral("addCoOwnerMenu"));
        accessory_->layout()->addWidget(addMenu_);
        addMenu_->show();
    }
}

} // namespace kestrove::app
