#include "Kestrove/Dashboard/FocusPanel.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Dashboard/DecisionRow.h"
#include "Kestrove/Dashboard/FocusPanelModel.h"
#include "Kestrove/Dashboard/TaskLine.h"
#include "Kestrove/Model/AppModel.h"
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

namespace P = Tokens::Palette;

constexpr int bleed = FocusPanel::bleed;

// A row leaves moving right and arrives from just above its place.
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

    watch_ = new StoreWatch(model_, this);
    connect(watch_, &StoreWatch::storeChanged, this, [this] { render(false); });
    render(true);
}

FocusPanel::~FocusPanel() = default;

void FocusPanel::setInputs(FocusPanelInputs inputs)
{
    if (inputs == inputs_) return;
    inputs_ = inputs;
    render(true);
}

void FocusPanel::render(bool focusChanged)
{
    auto next = std::make_unique<FocusPanelContent>(currentContent(model_, inputs_.focus));
    if (!focusChanged && content_ && *next == *content_) return;
    auto previous = std::exchange(content_, std::move(next));
    renderHeader(focusChanged && previous);

    const bool rowsStay = !focusChanged && previous && !previous->decisions.empty() && !content_->decisions.empty();
    if (rowsStay) {
        updateDecisionRows();
        return;
    }
    const bool fades = focusChanged && list_;
    if (list_) retire(list_, fades ? Leave::fade : Leave::atOnce);
    list_ = buildList();
    listHost_->layout()->addWidget(list_);
    if (fades) ShiftFade{}.insert(*list_, Animation::standard());
}

void FocusPanel::renderHeader(bool fades)
{
    title_->setText(qt(content_->title));
    if (fades) ShiftFade{}.insert(*title_, Animation::standard());
    count_->setVisible(content_->count.has_value());
    if (content_->count) count_->setText(QString::number(*content_->count));
    seeAll_->setVisible(content_->seeAll);
}

QWidget* FocusPanel::buildList()
{
    decisionRows_.clear();
    taskLines_.clear();
    moreWaiting_ = nullptr;
    rowsColumn_ = nullptr;
    const auto& content = *content_;
    if (content.empty) {
        auto* empty = new EmptyState(content.empty->title, content.empty->message, content.empty->symbol, listHost_);
        empty->setObjectName(QStringLiteral("focusEmpty"));
        return empty;
    }
    QPointer<AppModel> owner(&model_);
    if (!content.tasks.empty()) {
        auto* list = new RuledList(listHost_);
        list->setObjectName(QStringLiteral("focusTasks"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(bleed, 6, bleed, 6);
        column->setSpacing(0);
        for (std::size_t index = 0; index < content.tasks.size(); ++index) {
            const auto& [task, project] = content.tasks[index];
            const std::int64_t id = task.id;
            auto* line = new TaskLine(task, project.routeColour, project.name, index > 0,
                                      [owner, id] {
                                          if (owner) owner->openTask(id);
                                      },
                                      list);
            column->addWidget(line);
            taskLines_.push_back(line);
        }
        return list;
    }
    auto* list = new QWidget(listHost_);
    list->setObjectName(QStringLiteral("focusDecisions"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(0);
    column->addLayout(rowsColumn_);
    for (std::size_t index = 0; index < content.decisions.size(); ++index) {
        auto* row = decisionRow(index, list);
        rowsColumn_->addWidget(row);
        decisionRows_.push_back(row);
    }
    moreWaiting_ = new StyledButton(GhostButtonStyle{ControlSize::small}, list);
    moreWaiting_->setObjectName(QStringLiteral("moreWaiting"));
    connect(moreWaiting_, &QAbstractButton::clicked, this, [owner] {
        if (owner) owner->navigate(Destination::decisions());
    });
    column->addSpacing(8);
    column->addWidget(moreWaiting_, 0, Qt::AlignHCenter);
    moreWaiting_->setVisible(content.moreWaiting.has_value());
    if (content.moreWaiting) moreWaiting_->setText(qt(*content.moreWaiting));
    return list;
}

DecisionRow* FocusPanel::decisionRow(std::size_t index, QWidget* parent)
{
    const InboxItem item = content_->decisions[index];
    const platform::Instant now = model_.wallClock() ? model_.wallClock()->now() : platform::SystemWallClock().now();
    QPointer<AppModel> owner(&model_);
    return new DecisionRow(
        item, index == 0, false,
        [owner, item] {
            if (owner) owner->openInboxItem(item);
        },
        now, parent);
}

void FocusPanel::updateDecisionRows()
{
    std::map<std::string, DecisionRow*> kept;
    for (auto* row : decisionRows_) kept.emplace(row->item().key, row);
    std::vector<DecisionRow*> rows;
    std::vector<DecisionRow*> arriving;
    for (std::size_t index = 0; index < content_->decisions.size(); ++index) {
        const InboxItem& item = content_->decisions[index];
        const auto found = kept.find(item.key);
        if (found != kept.end() && found->second->item() == item && found->second->primary() == (index == 0)) {
            rows.push_back(found->second);
            kept.erase(found);
            continue;
        }
        // A row that stays but reads otherwise (the new first row turns primary) is simply rebuilt.
        const bool arrives = found == kept.end();
        if (!arrives) {
            retire(found->second, Leave::atOnce);
            kept.erase(found);
        }
        auto* row = decisionRow(index, list_);
        rows.push_back(row);
        if (arrives) arriving.push_back(row);
    }
    for (const auto& [key, row] : kept) retire(row, Leave::shift);
    for (auto* row : rows) rowsColumn_->removeWidget(row);
    for (auto* row : rows) {
        rowsColumn_->addWidget(row);
        row->show();
    }
    for (auto* row : arriving) rowShift.insert(*row, Animation::standard());
    decisionRows_ = std::move(rows);
    moreWaiting_->setVisible(content_->moreWaiting.has_value());
    if (content_->moreWaiting) moreWaiting_->setText(qt(*content_->moreWaiting));
}

void FocusPanel::retire(QWidget* view, Leave leave)
{
    // Out of the layout, the view fades where it stood while the rest take their new places.
    if (auto* layout = view->parentWidget() ? view->parentWidget()->layout() : nullptr) layout->removeWidget(view);
    if (rowsColumn_) rowsColumn_->removeWidget(view);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPointer<QWidget> leaving(view);
    const auto done = [leaving] {
        if (leaving) leaving->deleteLater();
    };
    switch (leave) {
    case Leave::shift: rowShift.remove(*view, Animation::standard(), done); break;
    case Leave::fade: ShiftFade{}.remove(*view, Animation::standard(), done); break;
    case Leave::atOnce:
        view->hide();
        view->deleteLater();
        break;
    }
}

} // namespace kestrove::app
