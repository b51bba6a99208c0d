#include "Kestrove/TaskPage/BlockersSection.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/TaskPage/PlanActions.h"
#include "Kestrove/TaskPage/PlanPlainButton.h"
#include "Kestrove/TaskPage/PlanPopoverForm.h"
#include "Kestrove/TaskPage/RaiseBlockerForm.h"
#include "KestroveKit/Copy/CopyNextStep.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <variant>
#include <vector>

namespace kestrove::app {

namespace {

// Cards rise 6 points as they come and slide 24 points right as they go.
const ShiftFade blockerCardFade{{0, -6}, {24, 0}};

ThemedLabel* blockerText(const std::string& text, double size, const ThemedColor& colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size));
    label->setWordWrap(true);
    return label;
}

} // namespace

BlockersSectionModel blockersSectionModel(const TaskDetail& task, platform::Instant now, std::string_view locale)
{
    BlockersSectionModel model;
    const bool editable = task.permissions.canEdit;
    model.showsRaise = editable;
    for (const auto& blocker : task.blockers) {
        if (blocker.isOpen()) {
            model.open.push_back({blocker.id, blocker.description,
                                  Copy::Plan::raisedBy(blocker.raisedBy.name,
                                                       Copy::NextStep::blockerAge(blocker.raisedAt, now, locale)),
                                  editable});
        } else {
            const std::optional<std::string> resolver =
                blocker.resolvedBy ? std::optional<std::string>(blocker.resolvedBy->name) : std::nullopt;
            model.resolved.push_back(
                {blocker.id, blocker.description, Copy::Plan::resolvedBy(resolver, blocker.resolution)});
        }
    }
    if (!model.open.empty()) model.count = static_cast<int>(model.open.size());
    if (!model.resolved.empty())
        model.resolvedLabel = Copy::Plan::resolvedCount(static_cast<std::int64_t>(model.resolved.size()));
    return model;
}

// ---- Card ---------------------------------------------------------------------------------------

BlockerCard::BlockerCard(BlockerCardModel card, std::function<void()> resolve, QWidget* parent)
    : QWidget(parent), card_(std::move(card))
{
    setObjectName(QStringLiteral("blockerCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(new SymbolView("exclamationmark.octagon.fill", 14, Tokens::Palette::error, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    description_ = blockerText(card_.description, 13, Tokens::Palette::text1, this);
    line_ = blockerText(card_.line, 11, Tokens::Palette::text3, this);
    texts->addWidget(description_);
    texts->addWidget(line_);
    row->addLayout(texts, 1);
    resolve_ = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, this);
    resolve_->setObjectName(QStringLiteral("resolveBlocker"));
    resolve_->setText(qt(Copy::Plan::resolveEllipsis));
    resolve_->setVisible(card_.showsResolve);
    connect(resolve_, &QAbstractButton::clicked, this, [resolve = std::move(resolve)] {
        if (resolve) resolve();
    });
    row->addWidget(resolve_, 0, Qt::AlignTop);
    // Every card's button says "Resolve…": it tells which Blocker it resolves.
    describeByRow(*resolve_, *static_cast<QLabel*>(description_));
    // New words take their height on the card's curve, what follows the card gliding with it.
    LayoutMotion::setSizeFollows(*description_);
    LayoutMotion::setSizeFollows(*line_);
    motion_ = new LayoutMotion(*this);
}

void BlockerCard::setCard(BlockerCardModel card)
{
    if (card == card_) return;
    card_ = std::move(card);
    // The record changed on the server: the card follows it on its curve whatever the Reduce
    // Motion setting, the words cross-fading where they stand.
    if (!isVisible()) {
        showCard(false);
        return;
    }
    motion_->play(Animation::gentle().keepingCurve(), [this] { showCard(true); });
}

void BlockerCard::showCard(bool crossFading)
{
    const Animation words = motion(Animation::gentle().keepingCurve(), reducesMotion());
    for (const auto& [label, text] : {std::pair{static_cast<QLabel*>(description_), qt(card_.description)},
                                      std::pair{static_cast<QLabel*>(line_), qt(card_.line)}})
        showText(*label, text, crossFading ? &words : nullptr);
    resolve_->setVisible(card_.showsResolve);
    describeByRow(*resolve_, *static_cast<QLabel*>(description_));
}

void BlockerCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the edge: its centre line is half a point in.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(body, 10, 10);
    painter.fillPath(shape, resolve(Tokens::Palette::errorFill, *this));
    painter.setPen(QPen(withOpacity(resolve(Tokens::Palette::error, *this), 0.35), 1));
    painter.drawPath(shape);
}

// ---- Section ------------------------------------------------------------------------------------

namespace {

// The fold line and the unfolded list stand among the cards' kept rows, after them: they come and go
// with the stack's change, and the list's room closes with it as it folds.
const RowKey& resolvedToggleKey()
{
    static const RowKey key(std::string("resolvedToggle"));
    return key;
}

const RowKey& resolvedListKey()
{
    static const RowKey key(std::string("resolvedList"));
    return key;
}

// The cards rise in and slide away; the fold line and the list only fade.
KeyedRowsMotion blockersMotion(Animation animation)
{
    return {blockerCardFade, std::move(animation),
            [](const RowKey& id) { return std::holds_alternative<std::string>(id); }};
}

// The resolved Blockers, 8 points apart with 6 above them, kept by id.
class ResolvedBlockersList final : public QWidget {
public:
    explicit ResolvedBlockersList(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("resolvedList"));
        auto* list = new QVBoxLayout(this);
        list->setContentsMargins(0, 6, 0, 0);
        list->setSpacing(8);
        rows_ = new KeyedRows(*list);
    }

    KeyedRows& rows() const noexcept { return *rows_; }

    void setResolved(const std::vector<ResolvedBlockerModel>& resolved, bool animated)
    {
        std::vector<std::int64_t> ids;
        for (const auto& row : resolved) ids.push_back(row.id);
        rows_->setRows(
            rowKeys(ids),
            [this, &resolved](const RowKey&, std::size_t index) -> QWidget* {
                auto* row = new QWidget(this);
                row->setObjectName(QStringLiteral("resolvedBlocker"));
                auto* texts = new QVBoxLayout(row);
                texts->setContentsMargins(0, 0, 0, 0);
                texts->setSpacing(2);
                texts->addWidget(blockerText(resolved[index].description, 12.5, Tokens::Palette::text2, row));
                texts->addWidget(blockerText(resolved[index].line, 11, Tokens::Palette::text3, row));
                return row;
            },
            [&resolved](const RowKey&, QWidget& row, std::size_t index) {
                const auto texts = row.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
                if (texts.size() != 2) return false;
                texts[0]->setText(qt(resolved[index].description));
                texts[1]->setText(qt(resolved[index].line));
                return true;
            },
            animated);
    }

private:
    KeyedRows* rows_;
};

// The room of a list that unfolds reveals whole rows: each that the room does not hold yet waits
// unseen until it holds all of it, then fades in, so that no row is seen cut by the room's edge.
// By the end of the room's curve every row has come.
class WholeRowsReveal final : public QObject {
public:
    WholeRowsReveal(QWidget& section, ResolvedBlockersList& list, const Animation& room)
        : QObject(&list), section_(section)
    {
        for (QWidget* row : list.rows().rows())
            if (!fits(*row)) {
                holdLook(*row, {0, {}});
                waiting_.emplace_back(row);
            }
        // Frame by frame on the room's curve.
        animate(this, room, 0, 0, 1, [this](double) { reveal(false); }, [this] { reveal(true); });
    }

private:
    bool fits(const QWidget& row) const
    {
        return row.mapTo(&section_, QPoint(0, row.height())).y() <= section_.height();
    }
    void reveal(bool all)
    {
        std::erase_if(waiting_, [this, all](const QPointer<QWidget>& row) {
            if (!row) return true;
            if (!all && !fits(*row)) return false;
            changeLook(*row, motionLookOf(*row), {}, motion(Animation::gentle(), reducesMotion()));
            return true;
        });
        if (waiting_.empty()) deleteLater();
    }

    QWidget& section_;
    std::vector<QPointer<QWidget>> waiting_;
};

} // namespace

BlockersSection::BlockersSection(AppModel& model, TaskDetail task, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task))
{
    setObjectName(QStringLiteral("blockersSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    raise_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    raise_->setObjectName(QStringLiteral("raiseBlocker"));
    raise_->setText(qt(Copy::Plan::raiseABlocker));
    connect(raise_, &QAbstractButton::clicked, this, [this] { raise(); });
    header_ = new SectionHeader(std::string(Copy::Plan::blockers), std::nullopt, raise_, this);
    column->addWidget(header_);
    // The cards stand under the header, 10 points apart like the section's parts.
    // The stack follows the list of open Blockers on its own curve, its cards rising in and sliding
    // away, Reduce Motion or not. It has a box of its own, whose size follows that curve as a card
    // comes or goes; the section's would be taken at once within the plan's change around it.
    cardsBox_ = new QWidget(this);
    cardsBox_->setObjectName(QStringLiteral("blockerStack"));
    auto* stack = new QVBoxLayout(cardsBox_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    column->addWidget(cardsBox_);
    cards_ = new KeyedRows(*stack, 0, blockersMotion(Animation::gentle().keepingAll()));
    cards_->hidesEmptyBox();
    apply(false);
}

BlockersSection::~BlockersSection()
{
    if (resolveForm_) resolveForm_->deleteLater();
}

void BlockersSection::setTask(TaskDetail task)
{
    if (task == task_) return;
    task_ = std::move(task);
    apply(true);
}

StyledButton* BlockersSection::raiseButton() const { return shown_.showsRaise ? raise_ : nullptr; }

BlockerCard* BlockersSection::card(std::int64_t blockerId) const
{
    return cards_->rowAs<BlockerCard>(RowKey(blockerId));
}

PlanPlainButton* BlockersSection::resolvedToggle() const { return cards_->rowAs<PlanPlainButton>(resolvedToggleKey()); }

QWidget* BlockersSection::resolvedList() const { return cards_->row(resolvedListKey()); }

PlanPopoverForm* BlockersSection::resolveForm() const { return resolving_ ? resolveForm_.data() : nullptr; }

void BlockersSection::setShowsResolved(bool shows)
{
    if (shows == showsResolved_) return;
    showsResolved_ = shows;
    // Folding is the user's act: the short ease-in-out under Reduce Motion.
    cards_->setMotion(blockersMotion(Animation::gentle()));
    place(true);
    cards_->setMotion(blockersMotion(Animation::gentle().keepingAll()));
    if (auto* toggle = resolvedToggle()) AccessibleActions::foldChanged(*toggle);
}

void BlockersSection::apply(bool animated)
{
    shown_ = blockersSectionModel(task_, model_.wallClock()->now(), platform::userLocale());
    // The count is in the stack that moves as open Blockers come and go, and moves with it.
    header_->setCount(shown_.count, Animation::gentle().keepingCurve());
    raise_->setVisible(shown_.showsRaise);
    place(animated);
    if (resolving_ && !card(*resolving_)) closeResolve();
}

void BlockersSection::place(bool animated)
{
    std::vector<RowKey> ids;
    for (const auto& card : shown_.open) ids.emplace_back(card.id);
    const bool unfolded = shown_.resolvedLabel && showsResolved_;
    if (shown_.resolvedLabel) ids.push_back(resolvedToggleKey());
    if (unfolded) ids.push_back(resolvedListKey());
    // A resolved row that comes with a change of the open list moves with the stack; unfolding is
    // the user's act.
    auto* list = static_cast<ResolvedBlockersList*>(resolvedList());
    const auto cardsOf = [](const std::vector<RowKey>& keys) {
        std::vector<RowKey> open;
        std::copy_if(keys.begin(), keys.end(), std::back_inserter(open),
                     [](const RowKey& id) { return std::holds_alternative<std::int64_t>(id); });
        return open;
    };
    if (list && cardsOf(cards_->ids()) != cardsOf(ids)) {
        KeyedRowsMotion withTheStack;
        withTheStack.animation = withTheStack.animation.keepingCurve();
        list->rows().setMotion(std::move(withTheStack));
    }
    const std::vector<QWidget*> wasLeaving = cards_->leaving();
    cards_->setRows(
        ids,
        [this](const RowKey& id, std::size_t index) -> QWidget* {
            if (id == resolvedToggleKey()) return makeToggle();
            if (id == resolvedListKey()) {
                auto* made = new ResolvedBlockersList(this);
                made->setResolved(shown_.resolved, false);
                return made;
            }
            const std::int64_t blockerId = shown_.open[index].id;
            return new BlockerCard(shown_.open[index], [this, blockerId] { openResolve(blockerId); }, this);
        },
        [this](const RowKey& id, QWidget& row, std::size_t index) {
            if (id == resolvedToggleKey())
                showToggle(static_cast<PlanPlainButton&>(row));
            else if (id != resolvedListKey())
                static_cast<BlockerCard&>(row).setCard(shown_.open[index]);
            return true;
        },
        animated);
    // A list made now unfolds; one back from folding is seen already.
    auto* listNow = static_cast<ResolvedBlockersList*>(resolvedList());
    if (!list && listNow && animated && std::find(wasLeaving.begin(), wasLeaving.end(), listNow) == wasLeaving.end())
        new WholeRowsReveal(*cardsBox_, *listNow, motion(Animation::gentle(), reducesMotion()));
    // One back from folding takes what changed while it faded.
    if (listNow) {
        listNow->setResolved(shown_.resolved, animated);
        listNow->rows().setMotion({});
    }
}

PlanPlainButton* BlockersSection::makeToggle()
{
    auto* toggle = new PlanPlainButton(this);
    toggle->setObjectName(QStringLiteral("resolvedToggle"));
    // As wide as its line, at the leading edge.
    toggle->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    toggle->content()->setSpacing(6);
    connect(toggle, &QAbstractButton::clicked, this, [this] { setShowsResolved(!showsResolved_); });
    // Heard as the fold it is, "expanded" or "collapsed", as its chevron shows.
    AccessibleActions::on(*toggle).folds([this] { return showsResolved_; });
    toggle->addLabel(new DisclosureChevron(9, Tokens::Palette::text3, 1, toggle));
    auto* label = new ThemedLabel(QString(), Tokens::Palette::text3, toggle);
    label->setFont(systemFont(12));
    toggle->addLabel(label);
    showToggle(*toggle);
    return toggle;
}

void BlockersSection::showToggle(PlanPlainButton& toggle)
{
    const QString words = qt(shown_.resolvedLabel.value_or(std::string()));
    toggle.findChild<DisclosureChevron*>()->setUnfolded(showsResolved_);
    toggle.findChild<ThemedLabel*>()->setText(words);
    toggle.setAccessibleName(words);
}

void BlockersSection::raise()
{
    if (!shown_.showsRaise || raising_) return;
    raising_ = true;
    QPointer<BlockersSection> self(this);
    presentRaiseBlocker(model_, task_.id, raise_, [self] {
        if (self) self->raising_ = false;
    });
}

void BlockersSection::openResolve(std::int64_t blockerId)
{
    auto* card = this->card(blockerId);
    if (!card || !card->card().showsResolve) return;
    closeResolve();
    resolving_ = blockerId;
    PlanPopoverFormSetup setup;
    setup.title = std::string(Copy::Plan::resolveTitle);
    setup.fieldTitle = std::string(Copy::Plan::resolutionTitle);
    setup.prompt = std::string(Copy::Plan::whatChanged);
    setup.text = resolution_;
    setup.width = 340;
    setup.confirmTitle = std::string(Copy::Plan::resolve);
    setup.edited = [this](const std::string& resolution) { resolution_ = resolution; };
    setup.cancel = [this] { closeResolve(); };
    setup.confirm = [this, blockerId](const std::string&) { resolve(blockerId); };
    auto* form = new PlanPopoverForm(std::move(setup), this);
    form->setObjectName(QStringLiteral("resolveBlockerForm"));
    resolveForm_ = form;
    QPointer<BlockersSection> self(this);
    presentPlanPopover(model_, form, card->resolveButton(), [self, form = QPointer<PlanPopoverForm>(form)] {
        if (self && self->resolveForm_ == form) {
            self->resolving_.reset();
            self->resolveForm_ = nullptr;
        }
    });
}

void BlockersSection::resolve(std::int64_t blockerId)
{
    const std::string resolution = resolution_;
    closeResolve();
    QPointer<BlockersSection> self(this);
    PlanActions::resolveBlocker(model_, task_.id, blockerId, resolution, [self](bool succeeded) {
        if (self && succeeded) self->resolution_.clear();
    });
}

void BlockersSection::closeResolve()
{
    resolving_.reset();
    if (resolveForm_) {
        QPointer<PlanPopoverForm> going = resolveForm_;
        resolveForm_ = nullptr;
        going->close();
        if (going && !going->isVisible()) going->deleteLater();
    }
}

} // namespace kestrove::app
