#include "Kestrove/Decisions/DecisionsView.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Company/TranscriptQueue.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Controls/PageActions.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Dashboard/RefreshButton.h"
#include "Kestrove/Decisions/DecisionDetail.h"
#include "Kestrove/Decisions/DecisionsQueue.h"
#include "Kestrove/Decisions/QueueViews.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Settings/RuledLabel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Model/ReviewRunActions.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleCurrent.h"
#include "KestroveKit/Copy/CopyCapture.h"
#include "KestroveKit/Copy/CopySettle.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Async/WhenAll.h"
#include "Platform/Time.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// The transitions of the queue's entries and of the pane.
const ShiftFade decisionsEntryMotion{QSizeF(0, -6), QSizeF(24, 0)};
const ShiftFade decisionsPaneMotion{QSizeF(0, 6), QSizeF(0, 0)};

// A section of the queue: its label, then its entries kept by key. Entries come in from 6 points
// above and leave sliding 24 points to the right.
class DecisionsQueueSection final : public QWidget {
public:
    DecisionsQueueSection(const char* name, const std::string& label, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QLatin1String(name));
        stack_ = new QVBoxLayout(this);
        stack_->setSpacing(2);
        label_ = new DayLabel(label, this);
        stack_->addWidget(label_);
        entries_ = new KeyedRows(*stack_, 1,
                                 KeyedRows::Motion{.transition = decisionsEntryMotion,
                                                   .animation = Animation::gentle(),
                                                   .comesOnceLeavingFaded = true});
    }
    QVBoxLayout& stack() const { return *stack_; }
    DayLabel& label() const { return *label_; }
    KeyedRows& entries() const { return *entries_; }
    // Its entries slide away with it as it goes; one that comes back brings them back.
    bool entriesAway = false;

private:
    QVBoxLayout* stack_;
    DayLabel* label_;
    KeyedRows* entries_;
};

ThemedLabel* decisionsText(const std::string& text, const QFont& font, const ThemedColor& colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    return label;
}

// A slim scroll indicator in the appearance shown: a rounded thumb on a clear track, dragged or
// clicked to page, as the queue column scrolls.
class DecisionsQueueScrollBar final : public QScrollBar {
public:
    explicit DecisionsQueueScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
    {
        setAttribute(Qt::WA_Hover);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    QSize sizeHint() const override { return {10, 40}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (maximum() <= minimum()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(resolve(P::lineStrong, *this), underMouse() || dragging_ ? 0.8 : 0.5));
        const QRectF thumb = thumbRect();
        painter.drawRoundedRect(thumb.adjusted(2, 0, -2, 0), 3, 3);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        const QRectF thumb = thumbRect();
        if (thumb.contains(event->position())) {
            dragging_ = true;
            grab_ = event->position().y() - thumb.top();
        } else {
            setValue(value() + (event->position().y() < thumb.top() ? -pageStep() : pageStep()));
        }
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!dragging_) return;
        const QRectF thumb = thumbRect();
        const double travel = height() - thumb.height();
        if (travel <= 0) return;
        const double share = std::clamp((event->position().y() - grab_) / travel, 0.0, 1.0);
        setValue(minimum() + static_cast<int>(std::lround(share * (maximum() - minimum()))));
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        dragging_ = false;
        update();
    }

private:
    QRectF thumbRect() const
    {
        const double range = maximum() - minimum();
        const double whole = range + pageStep();
        const double length = std::max(24.0, height() * pageStep() / std::max(1.0, whole));
        const double top = range > 0 ? (height() - length) * (value() - minimum()) / range : 0;
        return {0, top, static_cast<double>(width()), length};
    }

    bool dragging_ = false;
    double grab_ = 0;
};

// The brand bullet in muted ink at 35 %, over the loading and empty states.
class DecisionsMark final : public QWidget {
public:
    explicit DecisionsMark(QWidget* parent) : QWidget(parent)
    {
        const int size = static_cast<int>(DecisionsEmptyTexts::markSize);
        setFixedSize(size, size);
        setObjectName(QStringLiteral("decisionsMark"));
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintKBullet(painter, QRectF(rect()), withOpacity(resolve(P::text3, *this), DecisionsEmptyTexts::markOpacity));
    }
};

QWidget* decisionsLoadingState(QWidget* parent)
{
    auto* state = new QWidget(parent);
    state->setObjectName(QStringLiteral("decisionsLoading"));
    auto* stack = new QVBoxLayout(state);
    stack->setSpacing(22);
    stack->addStretch(1);
    stack->addWidget(new DecisionsMark(state), 0, Qt::AlignHCenter);
    FlapDisplayContent flaps;
    flaps.length = DecisionsEmptyTexts::loadingCells;
    flaps.size = FlapSize::small;
    flaps.loading = true;
    flaps.label = std::string(Copy::Waiting::loadingWhatWaits);
    stack->addWidget(new FlapDisplay(std::move(flaps), state), 0, Qt::AlignHCenter);
    stack->addStretch(1);
    return state;
}

QWidget* decisionsEmptyState(QWidget* parent)
{
    auto* state = new QWidget(parent);
    state->setObjectName(QStringLiteral("decisionsEmpty"));
    auto* stack = new QVBoxLayout(state);
    stack->setSpacing(16);
    stack->addStretch(1);
    stack->addWidget(new DecisionsMark(state), 0, Qt::AlignHCenter);
    stack->addWidget(decisionsText(std::string(Copy::Waiting::nothingWaitsOnYou),
                                   spacedBrandFont(BrandFace::bold, 24, -0.84), P::text1, state),
                     0, Qt::AlignHCenter);
    auto* words = decisionsText(std::string(Copy::Waiting::appearAsTheyArrive), systemFont(13), P::text2, state);
    words->setAlignment(Qt::AlignHCenter);
    words->setWordWrap(true);
    words->setFixedWidth(340);
    words->setMinimumHeight(words->heightForWidth(340));
    stack->addWidget(words, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    return state;
}

// The store's answer is not read here: the store reloads the queue and the inbox itself.
Task<void> acceptProposalQuietly(std::shared_ptr<WorkspaceStore> store, std::int64_t knowledgeId)
{
    co_await store->acceptKnowledgeItem(knowledgeId, std::nullopt);
}

Task<void> acceptOneOfBatch(QPointer<AppModel> model, SettledProposal proposal,
                            std::shared_ptr<std::vector<SettledProposal>> accepted)
{
    if (!model) co_return;
    const auto store = model->store();
    AppModel::Operation accept = [store, id = proposal.knowledgeId] { return acceptProposalQuietly(store, id); };
    const bool ok = co_await model->settleInboxItem(proposal.key, std::nullopt, std::move(accept));
    // In the order the answers arrive.
    if (ok) accepted->push_back(std::move(proposal));
}

// `next` without what it brings that `shown` lacks: its entries, days, transcripts and the Review
// run entry that come, what stays in the records and order of `next`; the lines that count the
// rows and the pane stay as `shown` has them, to change as the rows come. Sets `brings` and
// `takes` to whether `next` adds to or takes from `shown`.
DecisionsPage decisionsWithoutComing(const DecisionsPage& shown, DecisionsPage next, bool& brings, bool& takes)
{
    brings = takes = false;
    const auto kept = [&](auto& list, const auto& was, const auto& idOf) {
        std::set<std::string> before;
        for (const auto& one : was) before.insert(idOf(one));
        std::set<std::string> after;
        for (const auto& one : list) after.insert(idOf(one));
        takes = takes || std::any_of(before.begin(), before.end(), [&](const std::string& id) { return !after.contains(id); });
        const auto coming = std::remove_if(list.begin(), list.end(), [&](const auto& one) { return !before.contains(idOf(one)); });
        brings = brings || coming != list.end();
        list.erase(coming, list.end());
    };
    kept(next.transcripts, shown.transcripts, [](const CallTranscript& transcript) { return transcriptInboxKey(transcript.id); });
    const auto dayOf = [](const DecisionsSection& section) { return std::to_string(static_cast<int>(section.day)); };
    for (DecisionsSection& section : next.sections) {
        const auto was = std::find_if(shown.sections.begin(), shown.sections.end(),
                                      [&](const DecisionsSection& old) { return old.day == section.day; });
        if (was != shown.sections.end())
            kept(section.entries, was->entries, [](const InboxEntry& entry) { return entry.id(); });
    }
    kept(next.sections, shown.sections, dayOf);
    if (next.reviewRunCount && !shown.reviewRunCount) {
        brings = true;
        next.reviewRunCount.reset();
    }
    takes = takes || (shown.reviewRunCount && !next.reviewRunCount);
    next.title = shown.title;
    next.subtitle = shown.subtitle;
    next.countLine = shown.countLine;
    next.pane = shown.pane;
    next.paneKey = shown.paneKey;
    return next;
}

} // namespace

DecisionsSlots& DecisionsSlots::installed()
{
    static DecisionsSlots installedSlots;
    return installedSlots;
}

struct DecisionsView::Remembered {
    // The shown bucket's queue keys as last seen; a change is a change of the queue.
    std::vector<std::string> keys;
    ShownItems shown;
    bool rowsBuilt = false;
    bool paneBuilt = false;
    // What the pane shows now.
    DecisionsPane pane = DecisionsPane::loading;
    std::vector<QPointer<QueueRow>> rows;
    std::vector<QPointer<BatchCard>> cards;
    std::vector<std::pair<std::string, QPointer<TranscriptQueueRow>>> transcripts;
    // The widget of each key, to scroll to.
    std::map<std::string, QPointer<QWidget>> places;
    std::optional<std::int64_t> reviewCount;
    CurrentRowTeller current;
    // Under Reduce Motion what comes waits while what went still fades: the turn of that wait.
    int heldTurn = 0;
    bool holding = false;
};

namespace {

// The button of the row that shows `key`, the one read as where the keyboard is.
RowButton* rowButtonAt(const std::map<std::string, QPointer<QWidget>>& places, const std::string& key)
{
    const auto place = places.find(key);
    if (place == places.end() || !place->second) return nullptr;
    QWidget* shown = place->second.data();
    if (auto* row = dynamic_cast<QueueRow*>(shown)) return row->button();
    if (auto* row = dynamic_cast<TranscriptQueueRow*>(shown)) return row->button();
    return dynamic_cast<RowButton*>(shown);
}

} // namespace

DecisionsView::DecisionsView(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , selection_(std::make_unique<DecisionsSelection>())
    , page_(std::make_unique<DecisionsPage>())
    , confirming_(std::make_unique<std::optional<InboxBatch>>())
    , remembered_(std::make_unique<Remembered>())
{
    setObjectName(QStringLiteral("decisionsView"));
    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    columns_ = new QWidget(this);
    frame->addWidget(columns_, 1);
    auto* columns = new QHBoxLayout(columns_);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    queue_ = new QScrollArea(columns_);
    queue_->setObjectName(QStringLiteral("decisionsQueue"));
    queue_->setFrameShape(QFrame::NoFrame);
    queue_->setWidgetResizable(true);
    queue_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    queue_->setVerticalScrollBar(new DecisionsQueueScrollBar(queue_));
    queue_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    queue_->setFixedWidth(queueWidth);
    queue_->setFocusPolicy(Qt::StrongFocus);
    queue_->installEventFilter(this);
    columns->addWidget(queue_);
    // The rule between the columns fades back in with them when a Review run is left.
    columns->addWidget(new Hairline(Qt::Vertical, columns_));

    queueContent_ = new QWidget;
    queueContent_->setObjectName(QStringLiteral("decisionsQueueContent"));
    auto* content = new QVBoxLayout(queueContent_);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);

    auto* header = new QWidget(queueContent_);
    header->setObjectName(QStringLiteral("decisionsHeader"));
    headerStack_ = new QVBoxLayout(header);
    headerStack_->setContentsMargins(24, 28, 24, 12);
    headerStack_->setSpacing(18);
    // The two numbers roll as they change.
    total_ = new RollingLabel(qt(Copy::Waiting::totalWhileLoading), P::text3);
    total_->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    total_->setObjectName(QStringLiteral("decisionsTotal"));
    auto* ruled = new RuledLabel(std::string(Copy::waitingOnYou), true, total_, header);
    AccessibleActions::on(*ruled->textLabel()).countedBy(*total_);
    headerStack_->addWidget(ruled);
    countLine_ = new RollingLabel(qt(Copy::Waiting::loading), P::text1, header);
    countLine_->setFont(spacedBrandFont(BrandFace::bold, 26, -0.91));
    countLine_->setObjectName(QStringLiteral("decisionsCountLine"));
    headerStack_->addWidget(countLine_);
    picker_ = new BucketPicker(
        selection_->bucket,
        [this](InboxBucket bucket) {
            const auto index = static_cast<std::size_t>(
                std::find(InboxQueue::buckets.begin(), InboxQueue::buckets.end(), bucket) - InboxQueue::buckets.begin());
            return index < page_->counts.size() ? page_->counts[index] : 0;
        },
        [this](InboxBucket bucket) { pickBucket(bucket); }, header);
    headerStack_->addWidget(picker_, 0, Qt::AlignLeft);
    content->addWidget(header);
    // The Review run entry stands under the header's last line, as one more line of it.
    entrySlot_ = new QWidget(queueContent_);
    entrySlot_->setObjectName(QStringLiteral("decisionsReviewEntry"));
    auto* entryStack = new QVBoxLayout(entrySlot_);
    entryStack->setContentsMargins(24, 18 - 12, 24, 12);
    entrySlot_->hide();
    content->addWidget(entrySlot_);
    // The entry comes rising 6 points, as the pane does, and goes fading where it stood, the rows
    // gliding with its room.
    columnMotion_ = new LayoutMotion(*queueContent_, {1, [this](const QWidget& widget) -> std::optional<ShiftFade> {
                                                          if (&widget == entrySlot_) return decisionsPaneMotion;
                                                          return ShiftFade{};
                                                      }});

    rows_ = new QWidget(queueContent_);
    rows_->setObjectName(QStringLiteral("decisionsRows"));
    rowStack_ = new QVBoxLayout(rows_);
    rowStack_->setContentsMargins(0, 0, 0, 20);
    rowStack_->setSpacing(0);
    // A section only fades as it comes or goes: its day label stands, and its entries carry the
    // entries' own shift (shiftEntries).
    days_ = new KeyedRows(*rowStack_, 0, KeyedRows::Motion{ShiftFade{}, Animation::gentle()});
    content->addWidget(rows_);
    content->addStretch(1);
    setScrolledContent(*queue_, queueContent_, qt(Copy::decisionsQueue));
    layScrollBarOverContent(*queue_);
    glide_ = new GlideNamespace(*rows_);

    // Leaving a Review run fades it where it stood while the queue and the pane fade back in.
    runMotion_ = new LayoutMotion(*this);

    paneHost_ = new QWidget(columns_);
    paneHost_->setObjectName(QStringLiteral("decisionsPaneHost"));
    auto* paneStack = new QVBoxLayout(paneHost_);
    paneStack->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(paneHost_, 1);

    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::receivedInbox || property == StoreProperty::sendingInboxKeys ||
            property == StoreProperty::answeredInboxKeys || property == StoreProperty::connection)
            storeChanged();
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::focusedInboxKey) focusRequested();
        if (property == AppProperty::reviewRun) showReviewRun();
    });

    remembered_->keys = queue().keys(selection_->bucket);
    remembered_->shown = rememberShown(queue().inbox());
    opening_ = true;
    render();
    opening_ = false;
    showReviewRun();
}

DecisionsView::~DecisionsView() = default;

const std::optional<InboxBatch>& DecisionsView::confirming() const noexcept
{
    return *confirming_;
}

MessageSheet* DecisionsView::confirmation() const noexcept
{
    return confirmation_;
}

void DecisionsView::addPageActions(QToolBar& toolbar)
{
    PageActions({new RefreshButton(model_, &toolbar)}).addTo(toolbar);
}

DecisionsQueue DecisionsView::queue() const
{
    const auto& store = model_.store();
    return DecisionsQueue(store ? store->inbox() : std::nullopt, model_.wallClock()->now(), model_.calendar());
}

std::vector<QueueRow*> DecisionsView::queueRows() const
{
    std::vector<QueueRow*> rows;
    for (const auto& row : remembered_->rows)
        if (row) rows.push_back(row);
    return rows;
}

std::vector<BatchCard*> DecisionsView::batchCards() const
{
    std::vector<BatchCard*> cards;
    for (const auto& card : remembered_->cards)
        if (card) cards.push_back(card);
    return cards;
}

std::vector<TranscriptQueueRow*> DecisionsView::transcriptRows() const
{
    std::vector<TranscriptQueueRow*> rows;
    for (const auto& [key, row] : remembered_->transcripts)
        if (row) rows.push_back(row);
    return rows;
}

// ---- Events --------------------------------------------------------------------------------------

void DecisionsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!appeared_) arrive();
}

void DecisionsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A window minimised keeps the screen; only the screen itself going counts as leaving.
    if (!event->spontaneous()) appeared_ = false;
}

void DecisionsView::arrive()
{
    appeared_ = true;
    const auto now = queue();
    const auto focused = model_.focusedInboxKey();
    *selection_ = decisionsArrive(*selection_, now, focused);
    remembered_->keys = now.keys(selection_->bucket);
    if (focused) model_.setFocusedInboxKey(std::nullopt);
    queue_->setFocus(Qt::OtherFocusReason);
    remembered_->shown = rememberShown(now.inbox());
    opening_ = true;
    render();
    opening_ = false;
    // Once laid out, so the selected row has its place.
    QMetaObject::invokeMethod(this, [guarded = QPointer<DecisionsView>(this)] {
        if (guarded) guarded->scrollToSelection();
    }, Qt::QueuedConnection);
}

void DecisionsView::focusRequested()
{
    if (!appeared_) return;
    const auto key = model_.focusedInboxKey();
    const auto next = decisionsFocus(*selection_, queue(), key);
    if (!next) return;
    // The bucket of an item brought forward is taken at once; the highlight slides to it briskly.
    glide_->setAnimation(Animation::brisk());
    setSelection(*next, nullptr);
    model_.setFocusedInboxKey(std::nullopt);
    scrollToSelection();
}

void DecisionsView::storeChanged()
{
    const auto now = queue();
    const auto keys = now.keys(selection_->bucket);
    const Animation* switched = nullptr;
    if (keys != remembered_->keys) {
        const auto change = decisionsQueueDidChange(*selection_, remembered_->keys, keys, now, remembered_->shown,
                                                    model_.settledInboxKeys());
        if (change.toast) model_.showToast(*change.toast, Tone::neutral, "circle.dashed");
        // A bucket that emptied hands over to the next one waiting on the selection's curve.
        if (change.selection.bucket != selection_->bucket) switched = &Animation::standard();
        // The selection that moves on from an item that went settles to its next row.
        glide_->setAnimation(Animation::standard());
        *selection_ = change.selection;
        remembered_->keys = now.keys(selection_->bucket);
        remembered_->shown = rememberShown(now.inbox());
    }
    render(switched);
}

void DecisionsView::setSelection(const DecisionsSelection& next, const Animation* switchCurve)
{
    *selection_ = next;
    remembered_->keys = queue().keys(selection_->bucket);
    render(switchCurve);
}

bool DecisionsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == queue_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        switch (key->key()) {
        case Qt::Key_Down: return moveSelection(1);
        case Qt::Key_Up: return moveSelection(-1);
        case Qt::Key_Return:
        case Qt::Key_Enter: return openSelectedTask();
        default: return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DecisionsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(P::canvas, *this));
}

// ---- Actions -------------------------------------------------------------------------------------

void DecisionsView::choose(const std::string& key)
{
    DecisionsSelection next = *selection_;
    next.selectedKey = key;
    // The highlight slides on the curve of what moved the selection.
    glide_->setAnimation(Animation::brisk());
    setSelection(next, &Animation::brisk());
}

void DecisionsView::pickBucket(InboxBucket bucket)
{
    if (bucket == selection_->bucket) return;
    glide_->setAnimation(Animation::brisk());
    setSelection(decisionsSelectBucket(queue(), bucket), &Animation::brisk());
}

bool DecisionsView::moveSelection(int delta)
{
    const auto target = decisionsMoveSelection(selection_->selectedKey, queue().keys(selection_->bucket), delta);
    if (!target) return false;
    choose(*target);
    scrollToSelection();
    return true;
}

bool DecisionsView::openSelectedTask()
{
    const auto task = decisionsTaskToOpen(selection_->selectedKey, queue());
    if (!task) return false;
    model_.openTask(*task);
    return true;
}

void DecisionsView::askToAcceptAll(const InboxBatch& batch)
{
    if (confirmation_) {
        disconnect(confirmation_, nullptr, this, nullptr);
        confirmation_->reject();
    }
    *confirming_ = batch;
    const auto count = static_cast<std::int64_t>(batch.items.size());
    confirmation_ = showConfirmationSheet(this, Copy::Settle::acceptCountQuestion(count),
                                          std::string(Copy::Settle::acceptAllDetail),
                                          SheetChoice{std::string(Copy::Settle::acceptAll), false, "Cancel"});
    connect(confirmation_, &QDialog::finished, this, [this](int result) {
        auto presented = std::move(*confirming_);
        confirming_->reset();
        confirmation_ = nullptr;
        // The acceptance outlives the screen; its outcome is the model's to report.
        if (result == QDialog::Accepted && presented)
            spawn(model_.executor(), acceptAll(QPointer<AppModel>(&model_), batchProposals(*presented)));
    });
}

void DecisionsView::startReview()
{
    startReviewRunInOrder(model_, reviewRunItems(queue(), selection_->bucket));
}

Task<void> DecisionsView::acceptAll(QPointer<AppModel> model, std::vector<SettledProposal> proposals)
{
    auto accepted = std::make_shared<std::vector<SettledProposal>>();
    std::vector<Task<void>> answers;
    for (SettledProposal& proposal : proposals) answers.push_back(acceptOneOfBatch(model, std::move(proposal), accepted));
    co_await whenAll(std::move(answers));
    if (!model || accepted->empty()) co_return;
    const auto count = static_cast<std::int64_t>(accepted->size());
    ToastAction undo{std::string(Copy::Settle::undo),
                     [model, proposals = *accepted, closing = Copy::Settle::proposalsWaitAgain(count)] {
                         return DecisionsView::undoAccepted(model, proposals, closing);
                     }};
    model->showToast(Copy::Settle::proposalsAccepted(count), Tone::positive, "checkmark.circle", std::move(undo));
}

// ---- Rendering -----------------------------------------------------------------------------------

void DecisionsView::render(const Animation* switchCurve)
{
    const auto now = queue();
    DecisionsPage next = decisionsPage(now, *selection_);
    // Under Reduce Motion nothing moves: what goes fades where it stands, everything else holding
    // still around it, and only once it has faded does the rest take its new place, what comes
    // fading in there. Taken at once, what comes would push what stays onto what still fades.
    const bool reduce = reducesMotion();
    bool brings = false;
    bool takes = false;
    if (reduce && remembered_->rowsBuilt && !opening_ && rows_->isVisible()) {
        DecisionsPage held = decisionsWithoutComing(*page_, next, brings, takes);
        if (brings && (takes || remembered_->holding)) next = std::move(held);
    }
    const bool holds = brings && (takes || remembered_->holding);
    const bool rowsChanged = !remembered_->rowsBuilt || next.transcripts != page_->transcripts ||
                             next.sections != page_->sections;
    const bool paneChanged = !remembered_->paneBuilt || next.pane != page_->pane || next.paneKey != page_->paneKey;
    *page_ = std::move(next);

    // Each number rolls on the curve of what changed it: the inbox's own changes on the queue's,
    // another bucket on its switch's (at once for a bucket taken at once); nothing rolls as the
    // screen opens.
    const Animation atOnce{Animation::brisk().curve, 0};
    const bool switches = selection_->bucket != picker_->bucket();
    const Animation& inboxCurve = opening_ ? atOnce : motion(Animation::gentle(), reduce);
    const Animation& switchRoll = opening_ || !switchCurve ? atOnce : motion(*switchCurve, reduce);
    total_->rollTo(qt(page_->total), inboxCurve);
    countLine_->rollTo(qt(page_->countLine), switches ? switchRoll : inboxCurve);
    picker_->setBucket(selection_->bucket, opening_ ? nullptr : switchCurve);
    picker_->refresh();
    setWindowTitle(qt(page_->title));

    const auto& entry = DecisionsSlots::installed().reviewRunEntry;
    const auto& recount = DecisionsSlots::installed().reviewRunEntryCount;
    const auto reviewCount = entry ? page_->reviewRunCount : std::nullopt;
    if (reviewEntry_ && reviewCount && recount && reviewCount != remembered_->reviewCount) {
        remembered_->reviewCount = reviewCount;
        recount(*reviewEntry_, *reviewCount);
    } else if (reviewCount != remembered_->reviewCount || (reviewCount && !reviewEntry_)) {
        remembered_->reviewCount = reviewCount;
        // The entry comes and goes on the switch that showed or left the review bucket, else with
        // the queue whose count it follows, its room gliding with the rows.
        const Animation& entryCurve = switches && switchCurve ? *switchCurve : Animation::gentle();
        columnMotion_->play(entryCurve, [&] {
            if (reviewEntry_) {
                // Shown in its slot until the slot's picture is taken.
                entrySlot_->layout()->removeWidget(reviewEntry_);
                reviewEntry_->deleteLater();
                reviewEntry_ = nullptr;
            }
            if (reviewCount) {
                reviewEntry_ = entry(*reviewCount, [this] { startReview(); }, entrySlot_);
                if (reviewEntry_) entrySlot_->layout()->addWidget(reviewEntry_);
            }
            entrySlot_->setVisible(reviewEntry_ != nullptr);
        });
    }

    if (rowsChanged)
        buildRows();
    else
        showSelection();
    const auto& key = selection_->selectedKey;
    RowButton* current = key ? rowButtonAt(remembered_->places, *key) : nullptr;
    remembered_->current.selectionIs(*queue_, current ? key : std::nullopt, current);
    if (paneChanged)
        buildPane();
    else if (auto* detail = dynamic_cast<DecisionDetail*>(pane_))
        reloadPane(*detail, now);
    if (holds && (takes || !remembered_->holding)) {
        // What went fades on the short ease-in-out; what comes follows as it ends.
        remembered_->holding = true;
        const int turn = ++remembered_->heldTurn;
        QPointer<DecisionsView> self(this);
        animate(this, Animation::reducedMotion(), 0, 0, 1, [](double) {}, [self, turn] {
            if (!self || self->remembered_->heldTurn != turn) return;
            self->remembered_->holding = false;
            self->render();
        });
    }
    update();
}

// A reload of the inbox can bring a newer record of the selected item under the same key.
void DecisionsView::reloadPane(DecisionDetail& shown, const DecisionsQueue& now)
{
    const InboxItem* item = page_->paneKey ? now.item(*page_->paneKey) : nullptr;
    if (!item || *item == shown.item()) return;
    // In place: what is being typed keeps its cursor and undo.
    if (shown.setItem(*item)) return;
    const DecisionDraft draft = shown.draft();
    auto* stack = static_cast<QVBoxLayout*>(paneHost_->layout());
    auto* next = new DecisionDetail(model_, *item, paneHost_);
    // In place and without motion: it is the same item.
    stack->removeWidget(pane_);
    pane_->hide();
    pane_->deleteLater();
    pane_ = next;
    stack->addWidget(pane_, 1);
    pane_->show();
    next->takeDraft(draft);
}

void DecisionsView::buildRows()
{
    const bool first = !remembered_->rowsBuilt;
    remembered_->rowsBuilt = true;
    // The header arrives with the first rows only: rebuilt rows leave it drawn as it stands.
    if (first) {
        ArrivalScope::on(*queueContent_).evaluate(ArrivalKey(std::string("queue")));
        StaggeredAppear::apply(*headerStack_->parentWidget(), 0);
        if (entrySlot_->isVisible()) StaggeredAppear::apply(*entrySlot_, 0);
    }

    const auto& selected = selection_->selectedKey;
    const auto now = model_.wallClock()->now();
    const bool hasTranscripts = !page_->transcripts.empty();
    // The transcripts' section first, then one per day; none for no group.
    const auto groupAt = [this, hasTranscripts](std::size_t index) -> const DecisionsSection* {
        return hasTranscripts ? (index == 0 ? nullptr : &page_->sections[index - 1]) : &page_->sections[index];
    };
    std::vector<RowKey> sectionIds;
    if (hasTranscripts) sectionIds.emplace_back(std::string("transcripts"));
    for (const DecisionsSection& group : page_->sections)
        sectionIds.emplace_back(std::string("day-") + std::to_string(static_cast<int>(group.day)));
    // A row that goes leaves the selection highlight to the rows that stay, so its fading picture
    // carries none while the highlight waits where the next row rises to.
    std::set<std::string> staying;
    for (const CallTranscript& transcript : page_->transcripts) staying.insert(transcriptInboxKey(transcript.id));
    for (const DecisionsSection& group : page_->sections)
        for (const InboxEntry& entry : group.entries) {
            if (const auto* item = std::get_if<InboxItem>(&entry.value))
                staying.insert(item->key);
            else
                for (const InboxItem& item : std::get<InboxBatch>(entry.value).items) staying.insert(item.key);
        }
    // A row that takes the highlight from one that goes (another bucket's first) is made without
    // it, and takes it once made, so that it glides there from where the one that goes held it.
    bool handsOn = false;
    for (const auto& [key, place] : remembered_->places)
        if (RowButton* row = rowButtonAt(remembered_->places, key); row != nullptr && !staying.contains(key)) {
            handsOn = handsOn || (row->selected() && selected && staying.contains(*selected));
            row->leaveGlide();
            row->setSelected(false);
        }
    const std::optional<std::string> madeSelected = handsOn ? std::nullopt : selected;

    // The focus stays on the queue while the arrows move the selection: the selected row is read
    // as where the keyboard is.
    const auto readInQueue = [this](RowButton& row) {
        row.setFocusPolicy(Qt::NoFocus);
        readAsCurrentWhileSelected(row, *queue_, [&row] { return row.selected(); });
    };
    const auto listTranscripts = [&](DecisionsQueueSection& section) {
        std::vector<RowKey> ids;
        for (const CallTranscript& transcript : page_->transcripts) ids.emplace_back(transcriptInboxKey(transcript.id));
        section.entries().setRows(
            ids,
            [&](const RowKey& id, std::size_t index) -> QWidget* {
                const std::string key = std::get<std::string>(id);
                auto* row = new TranscriptQueueRow(page_->transcripts[index], madeSelected == key, glide_,
                                                   [this, key] { choose(key); }, &section);
                row->setNow(now);
                readInQueue(*row->button());
                return row;
            },
            [&](const RowKey& id, QWidget& row, std::size_t index) {
                static_cast<TranscriptQueueRow&>(row).showTranscript(page_->transcripts[index],
                                                                     selected == std::get<std::string>(id), now);
                return true;
            });
    };
    const auto listEntries = [&](DecisionsQueueSection& section, const DecisionsSection& group) {
        std::vector<RowKey> ids;
        for (const InboxEntry& entry : group.entries) ids.emplace_back(entry.id());
        section.entries().setRows(
            ids,
            [&](const RowKey&, std::size_t index) -> QWidget* {
                const InboxEntry& entry = group.entries[index];
                if (const auto* item = std::get_if<InboxItem>(&entry.value)) {
                    const std::string key = item->key;
                    auto* row = new QueueRow(*item, madeSelected == key, glide_, [this, key] { choose(key); }, &section);
                    readInQueue(*row->button());
                    return row;
                }
                const auto& batch = std::get<InboxBatch>(entry.value);
                auto* card = new BatchCard(
                    batch, madeSelected, glide_, [this](const std::string& key) { choose(key); },
                    [this](const InboxBatch& shown) { askToAcceptAll(shown); }, &section);
                for (RowButton* row : card->rows()) readInQueue(*row);
                return card;
            },
            // A kept entry shows its newer record; only an item that became a batch, or the other way
            // round, is made again.
            [&](const RowKey&, QWidget& row, std::size_t index) {
                const InboxEntry& entry = group.entries[index];
                if (const auto* item = std::get_if<InboxItem>(&entry.value)) {
                    auto* queueRow = dynamic_cast<QueueRow*>(&row);
                    if (!queueRow) return false;
                    queueRow->showItem(*item, selected == item->key);
                    return true;
                }
                auto* card = dynamic_cast<BatchCard*>(&row);
                if (!card) return false;
                card->showBatch(std::get<InboxBatch>(entry.value), selected);
                return true;
            });
    };
    // The entries of a section that comes or goes drop in or slide away as a single entry does,
    // while the section's fade fades them and its label.
    const bool shifts = !first && rows_->isVisible();
    const auto shiftEntries = [](DecisionsQueueSection& section, ShiftFade::Phase phase) {
        const bool reduce = reducesMotion();
        const bool coming = phase == ShiftFade::Phase::willAppear;
        const MotionLook shifted{1, decisionsEntryMotion.look(phase, reduce).offset};
        section.entriesAway = !coming;
        for (QWidget* entry : section.entries().rows())
            changeLook(*entry, coming ? shifted : MotionLook{}, coming ? MotionLook{} : shifted,
                       motion(Animation::gentle(), reduce));
    };
    const auto bringEntriesBack = [shifts](DecisionsQueueSection& section) {
        if (!section.entriesAway) return;
        section.entriesAway = false;
        for (QWidget* entry : section.entries().rows()) {
            if (shifts)
                changeLook(*entry, motionLookOf(*entry), {}, motion(Animation::gentle(), reducesMotion()));
            else
                settleLook(*entry);
        }
    };
    if (shifts)
        for (std::size_t i = 0; i < days_->ids().size(); ++i)
            if (std::find(sectionIds.begin(), sectionIds.end(), days_->ids()[i]) == sectionIds.end())
                shiftEntries(static_cast<DecisionsQueueSection&>(*days_->rows()[i]), ShiftFade::Phase::didDisappear);
    std::vector<QWidget*> comingDays;
    days_->setRows(
        sectionIds,
        [&](const RowKey&, std::size_t index) -> QWidget* {
            const DecisionsSection* group = groupAt(index);
            if (!group) {
                auto* section = new DecisionsQueueSection("decisionsTranscripts", page_->transcriptsLabel, rows_);
                // The transcript rows carry an inset of 6 of their own.
                section->stack().setContentsMargins(4, 0, 4, 0);
                section->label().setContentsMargins(20, 22, 20, 6);
                listTranscripts(*section);
                if (shifts) shiftEntries(*section, ShiftFade::Phase::willAppear);
                return section;
            }
            auto* section = new DecisionsQueueSection("decisionsDay", group->label, rows_);
            section->stack().setContentsMargins(10, 0, 10, 0);
            listEntries(*section, *group);
            // The days come in one after another as the queue first arrives.
            if (first) StaggeredAppear::apply(*section, group->stagger);
            if (shifts) shiftEntries(*section, ShiftFade::Phase::willAppear);
            comingDays.push_back(section);
            return section;
        },
        [&](const RowKey&, QWidget& row, std::size_t index) {
            auto& section = static_cast<DecisionsQueueSection&>(row);
            bringEntriesBack(section);
            if (const DecisionsSection* group = groupAt(index))
                listEntries(section, *group);
            else
                listTranscripts(section);
            return true;
        });
    // A day that comes where the entries of a day that stays still fade (that day closing over
    // them as it glides) comes in once they have faded from sight: the words of the two never lie
    // over each other.
    if (shifts && !comingDays.empty()) {
        std::vector<QWidget*> fading;
        for (QWidget* day : days_->rows())
            for (QWidget* entry : static_cast<DecisionsQueueSection&>(*day).entries().leaving()) fading.push_back(entry);
        const bool reduce = reducesMotion();
        const Animation& moving = motion(Animation::gentle(), reduce);
        for (QWidget* day : comingDays)
            if (const double wait = waitForLeavingToFade(*day, fading, moving); wait > 0)
                changeLookAfter(*day, ShiftFade{}.look(ShiftFade::Phase::willAppear, reduce), {}, moving, wait);
    }

    remembered_->rows.clear();
    remembered_->cards.clear();
    remembered_->transcripts.clear();
    remembered_->places.clear();
    for (QWidget* sectionRow : days_->rows()) {
        const auto& section = static_cast<DecisionsQueueSection&>(*sectionRow);
        const auto& keys = section.entries().ids();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            QWidget* entry = section.entries().rows()[i];
            const std::string& key = std::get<std::string>(keys[i]);
            if (auto* transcript = dynamic_cast<TranscriptQueueRow*>(entry)) {
                remembered_->transcripts.emplace_back(key, transcript);
                remembered_->places[key] = transcript;
            } else if (auto* row = dynamic_cast<QueueRow*>(entry)) {
                remembered_->rows.emplace_back(row);
                remembered_->places[key] = row;
            } else if (auto* card = dynamic_cast<BatchCard*>(entry)) {
                remembered_->cards.emplace_back(card);
                for (const InboxItem& item : card->batch().items) remembered_->places[item.key] = card->row(item.key);
            }
        }
    }
    if (handsOn) showSelection();
}

void DecisionsView::showSelection()
{
    const auto& selected = selection_->selectedKey;
    for (const auto& row : remembered_->rows)
        if (row) row->setSelected(selected == row->item().key);
    for (const auto& card : remembered_->cards)
        if (card) card->setSelectedKey(selected);
    for (const auto& [key, row] : remembered_->transcripts)
        if (row) row->setSelected(selected == key);
}

void DecisionsView::buildPane()
{
    remembered_->paneBuilt = true;
    auto* stack = static_cast<QVBoxLayout*>(paneHost_->layout());
    if (pane_ && opening_) {
        // Never seen: the pane the screen was made with before it knew what to select; the one it
        // opens on comes in as the first does.
        stack->removeWidget(pane_);
        pane_->hide();
        pane_->deleteLater();
        pane_ = nullptr;
    }
    if (pane_) {
        // The old pane fades where it stood while the new one rises into place: an item's or a
        // transcript's briskly, the loading and empty states on the pane's own curve.
        const bool detail = remembered_->pane == DecisionsPane::item || remembered_->pane == DecisionsPane::transcript;
        stack->removeWidget(pane_);
        QPointer<QWidget> leaving = pane_;
        pane_ = nullptr;
        leaving->lower();
        leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
        ShiftFade{}.remove(*leaving, detail ? Animation::quick() : Animation::measured(), [leaving] {
            if (leaving) leaving->deleteLater();
        });
    }
    remembered_->pane = page_->pane;
    const auto now = queue();
    QWidget* next = nullptr;
    switch (page_->pane) {
    case DecisionsPane::transcript:
        if (const auto transcript = now.transcript(*page_->paneKey))
            next = new TranscriptDecision(model_, *transcript, paneHost_);
        break;
    case DecisionsPane::item:
        if (const InboxItem* item = now.item(*page_->paneKey)) next = new DecisionDetail(model_, *item, paneHost_);
        break;
    case DecisionsPane::loading: next = decisionsLoadingState(paneHost_); break;
    case DecisionsPane::empty: next = decisionsEmptyState(paneHost_); break;
    }
    // A key that names nothing any more keeps the pane's place until the queue moves on.
    if (!next) next = new QWidget(paneHost_);
    pane_ = next;
    stack->addWidget(pane_, 1);
    pane_->show();
    // The loading state comes with a plain fade; the others rise into place.
    if (page_->pane == DecisionsPane::loading)
        ShiftFade{}.insert(*pane_, Animation::measured());
    else
        decisionsPaneMotion.insert(*pane_, Animation::measured());
}

void DecisionsView::showReviewRun()
{
    const auto& view = DecisionsSlots::installed().reviewRunView;
    const bool running = model_.reviewRun() && view;
    // A run starts at once; one that is left plays on the run's animation.
    const bool leaving = reviewRun_ && !running;
    if (!leaving && running == (reviewRun_ != nullptr)) return;
    runMotion_->play(
        Animation::standard(),
        [&] {
            if (leaving) {
                layout()->removeWidget(reviewRun_);
                reviewRun_->hide();
                reviewRun_->deleteLater();
                reviewRun_ = nullptr;
            }
            if (running && !reviewRun_) {
                reviewRun_ = view(model_, this);
                if (reviewRun_) {
                    layout()->addWidget(reviewRun_);
                    reviewRun_->show();
                }
            }
            columns_->setVisible(!reviewRun_);
        },
        leaving);
    update();
}

void DecisionsView::scrollToSelection()
{
    if (!selection_->selectedKey) return;
    const auto place = remembered_->places.find(*selection_->selectedKey);
    if (place == remembered_->places.end() || !place->second) return;
    queueContent_->layout()->activate();
    // In the middle of the column.
    const int half = queue_->viewport()->height() / 2;
    queue_->ensureWidgetVisible(place->second, 0, std::max(0, half - place->second->height() / 2));
}

} // namespace kestrove::app
