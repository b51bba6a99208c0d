#include "Kestrove/Dashboard/FocusPanel.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Dashboard/DecisionRow.h"
#include "Kestrove/Dashboard/FocusPanelModel.h"
#include "Kestrove/Dashboard/TaskLine.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyOverview.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <map>

namespace kestrove::app {

namespace {

// A change of focus only fades, the panel following on its curve whatever the Reduce Motion
// setting.
Animation focusChange()
{
    return Animation::standard().keepingCurve();
}

namespace P = Tokens::Palette;

constexpr int bleed = FocusPanel::bleed;

const ShiftFade rowShift{QSizeF(0, -6), QSizeF(24, 0)};

// The Task list: a rule in the rule colour over its bottom edge, under the column only.
class RuledList final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(bleed, height() - 1, std::max(0, width() - 2 * bleed), 1),
                                resolve(P::line, *this));
    }
};

FocusPanelContent currentContent(AppModel& model, OverviewSignal focus)
{
    const auto& store = model.store();
    if (!store) return focusPanelContent(focus, std::nullopt, 0, std::nullopt, {});
    return focusPanelContent(focus, store->inbox(), store->inboxCount(), store->overview(), store->taskLists());
}

} // namespace

FocusPanel::FocusPanel(AppModel& model, FocusPanelInputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(inputs)
{
    setObjectName(QStringLiteral("focusPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(bleed, 0, bleed, 10);
    header->setSpacing(10);
    title_ = new ThemedLabel(QString(), P::text1, this);
    title_->setObjectName(QStringLiteral("focusTitle"));
    title_->setFont(spacedBrandFont("HaasGrotTextTrial-75Bold", 22, -0.77));
    header->addWidget(title_, 0, Qt::AlignBottom);
    count_ = new ThemedLabel(QString(), P::text3, this);
    count_->setObjectName(QStringLiteral("focusCount"));
    count_->setFont(systemFont(12, QFont::Medium, FontDesign::monospaced));
    // Both texts stand on the title's baseline.
    count_->setContentsMargins(
        0, 0, 0, std::max(0, QFontMetrics(title_->font()).descent() - QFontMetrics(count_->font()).descent()));
    header->addWidget(count_, 0, Qt::AlignBottom);
    // Heard as the heading of what lies behind the signal, with its count.
    AccessibleActions::on(*title_).heading().countedBy(*count_);
    header->addStretch(1);
    seeAll_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    seeAll_->setObjectName(QStringLiteral("seeAll"));
    seeAll_->setText(qt(Copy::Overview::seeAll));
    seeAll_->setTrailingSymbol("arrow.right");
    seeAll_->setTrailingSymbolLook(5, 1);
    QPointer<AppModel> owner(&model_);
    connect(seeAll_, &QAbstractButton::clicked, this, [owner] {
        if (owner) owner->navigate(Destination::decisions());
    });
    header->addWidget(seeAll_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* rule = new QHBoxLayout;
    rule->setContentsMargins(bleed, 0, bleed, 0);
    rule->addWidget(new Hairline(this));
    column->addLayout(rule);

    listHost_ = new QWidget(this);
    auto* host = new QVBoxLayout(listHost_);
    host->setContentsMargins(0, 0, 0, 0);
    host->setSpacing(0);
    column->addWidget(listHost_);

    motion_ = new LayoutMotion(*this);
    // The title narrows or widens to its new words on the curve, the count beside it gliding along.
    LayoutMotion::setSizeFollows(*title_);

    watch_ = new StoreWatch(model_, this);
    connect(watch_, &StoreWatch::storeChanged, this, [this] { storeChanged(); });
    render(true);
}

FocusPanel::~FocusPanel() = default;

void FocusPanel::setInputs(FocusPanelInputs inputs)
{
    if (inputs == inputs_) return;
    inputs_ = inputs;
    motion_->play(focusChange(), [this] { render(true); });
}

void FocusPanel::storeChanged()
{
    // Rows that come to the empty words, or the last that goes, change the list's kind: the lists
    // cross-fade as on a change of focus, what follows moving on the curve.
    const auto kind = [](const FocusPanelContent& content) {
        return content.empty ? 0 : content.tasks.empty() ? 1 : 2;
    };
    auto next = std::make_unique<FocusPanelContent>(currentContent(model_, inputs_.focus));
    if (content_ && list_ && kind(*next) != kind(*content_)) {
        motion_->play(focusChange(), [this, &next] { render(false, true, std::move(next)); });
        return;
    }
    // A count or See all that comes or goes fades with the rows' change, what stands beside it
    // gliding to its new place.
    if (content_ && (next->count.has_value() != content_->count.has_value() || next->seeAll != content_->seeAll)) {
        motion_->play(Animation::standard(), [this, &next] { render(false, false, std::move(next)); });
        return;
    }
    render(false, false, std::move(next));
}

void FocusPanel::render(bool focusChanged, bool kindChanged, std::unique_ptr<FocusPanelContent> computed)
{
    auto next = computed ? std::move(computed) : std::make_unique<FocusPanelContent>(currentContent(model_, inputs_.focus));
    if (!focusChanged && content_ && *next == *content_) return;
    auto previous = std::exchange(content_, std::move(next));
    renderHeader(focusChanged && previous);

    // The same kind of list keeps its rows by their keys; another kind takes the list's place.
    if (!focusChanged && previous && !previous->decisions.empty() && !content_->decisions.empty()) {
        showDecisionRows(true);
        return;
    }
    if (!focusChanged && previous && !previous->tasks.empty() && !content_->tasks.empty()) {
        showTaskLines(true);
        return;
    }
    // The same words of an empty list stand as they are.
    if (!focusChanged && previous && previous->empty && content_->empty && *previous->empty == *content_->empty) return;
    const bool fades = (focusChanged || kindChanged) && list_;
    // The keyboard in the list that goes moves on to the one that comes, else to what follows.
    QPointer<QWidget> going = list_;
    const bool held = going && letGoOfFocus(*going);
    if (list_) retire(list_, fades);
    list_ = buildList();
    listHost_->layout()->addWidget(list_);
    if (fades) ShiftFade{}.insert(*list_, focusChange());
    if (held && going) passFocusOn(*going, {list_});
}

void FocusPanel::renderHeader(bool fades)
{
    // The title cross-fades: the words that go fade where they stood as the new ones come.
    if (fades && title_->text() != qt(content_->title)) fadeOutWhereItStood(*title_, {}, focusChange(), this);
    title_->setText(qt(content_->title));
    if (fades) ShiftFade{}.insert(*title_, focusChange());
    // A count that stays cross-fades to its new number, with the title on a change of focus, on the
    // rows' curve when the store brings it; one that comes or goes fades with the change.
    if (content_->count) {
        const QString number = QString::number(*content_->count);
        if (count_->isVisible() && number != count_->text())
            crossFadeText(*count_, number, fades ? focusChange() : Animation::standard());
        else
            count_->setText(number);
    }
    count_->setVisible(content_->count.has_value());
    seeAll_->setVisible(content_->seeAll);
}

QWidget* FocusPanel::buildList()
{
    decisionRows_.clear();
    taskLines_.clear();
    moreWaiting_ = nullptr;
    decisionKeyed_ = nullptr;
    taskKeyed_ = nullptr;
    const auto& content = *content_;
    if (content.empty) {
        auto* empty = new EmptyState(content.empty->title, content.empty->message, content.empty->symbol, listHost_);
        empty->setObjectName(QStringLiteral("focusEmpty"));
        return empty;
    }
    if (!content.tasks.empty()) {
        auto* list = new RuledList(listHost_);
        list->setObjectName(QStringLiteral("focusTasks"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(bleed, 6, bleed, 6);
        column->setSpacing(0);
        list_ = list;
        taskKeyed_ = new KeyedRows(*column);
        showTaskLines(false);
        return list;
    }
    auto* list = new QWidget(listHost_);
    list->setObjectName(QStringLiteral("focusDecisions"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    column->addLayout(rows);
    // A row leaves moving right and arrives from just above its place.
    decisionKeyed_ = new KeyedRows(*rows, 0, KeyedRows::Motion{rowShift, Animation::standard()});
    QPointer<AppModel> owner(&model_);
    moreWaiting_ = new StyledButton(GhostButtonStyle{ControlSize::small}, list);
    moreWaiting_->setObjectName(QStringLiteral("moreWaiting"));
    connect(moreWaiting_, &QAbstractButton::clicked, this, [owner] {
        if (owner) owner->navigate(Destination::decisions());
    });
    column->addSpacing(8);
    column->addWidget(moreWaiting_, 0, Qt::AlignHCenter);
    list_ = list;
    showDecisionRows(false);
    return list;
}

void FocusPanel::showDecisionRows(bool animated)
{
    const auto& decisions = content_->decisions;
    std::vector<RowKey> keys;
    for (const InboxItem& item : decisions) keys.emplace_back(item.key);
    decisionKeyed_->setRows(
        keys, [this](const RowKey&, std::size_t index) -> QWidget* { return decisionRow(index, list_); },
        [this, &decisions](const RowKey&, QWidget& row, std::size_t index) {
            static_cast<DecisionRow&>(row).showItem(decisions[index], index == 0, now());
            return true;
        },
        animated);
    decisionRows_.clear();
    for (QWidget* row : decisionKeyed_->rows()) decisionRows_.push_back(static_cast<DecisionRow*>(row));
    moreWaiting_->setVisible(content_->moreWaiting.has_value());
    if (content_->moreWaiting) moreWaiting_->setText(qt(*content_->moreWaiting));
}

void FocusPanel::showTaskLines(bool animated)
{
    const auto& tasks = content_->tasks;
    std::vector<std::int64_t> ids;
    for (const auto& [task, project] : tasks) ids.push_back(task.id);
    QPointer<AppModel> owner(&model_);
    taskKeyed_->setRows(
        rowKeys(ids),
        [this, &tasks, owner](const RowKey&, std::size_t index) -> QWidget* {
            const auto& [task, project] = tasks[index];
            const std::int64_t id = task.id;
            return new TaskLine(task, project.routeColour, project.name, index > 0,
                                [owner, id] {
                                    if (owner) owner->openTask(id);
                                },
                                list_);
        },
        [&tasks](const RowKey&, QWidget& row, std::size_t index) {
            auto& line = static_cast<TaskLine&>(row);
            const auto& [task, project] = tasks[index];
            line.showTask(task, project.routeColour, project.name);
            line.setShowsDivider(index > 0);
            return true;
        },
        animated);
    taskLines_.clear();
    for (QWidget* line : taskKeyed_->rows()) taskLines_.push_back(static_cast<TaskLine*>(line));
}

platform::Instant FocusPanel::now() const
{
    return model_.wallClock() ? model_.wallClock()->now() : platform::SystemWallClock().now();
}

DecisionRow* FocusPanel::decisionRow(std::size_t index, QWidget* parent)
{
    const InboxItem& item = content_->decisions[index];
    QPointer<AppModel> owner(&model_);
    // The row opens its item as the panel shows it at the click.
    return new DecisionRow(
        item, index == 0, false,
        [this, owner, key = item.key] {
            if (!owner) return;
            for (const InboxItem& shown : content_->decisions) {
                if (shown.key != key) continue;
                owner->openInboxItem(shown);
                return;
            }
        },
        now(), parent);
}

void FocusPanel::retire(QWidget* view, bool fades)
{
    // Out of the layout, the list fades where it stood while the next one comes.
    if (auto* layout = view->parentWidget() ? view->parentWidget()->layout() : nullptr) layout->removeWidget(view);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!fades) {
        view->hide();
        view->deleteLater();
        return;
    }
    QPointer<QWidget> leaving(view);
    ShiftFade{}.remove(*view, focusChange(), [leaving] {
        if (leaving) leaving->deleteLater();
    });
}

} // namespace kestrove::app
