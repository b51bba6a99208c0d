/*
 * Shows one open question as a row of reference, statement and who raised it, with a button when
 * it may be answered. A click runs startAnswering(), which opens a popover for the note; sending
 * it runs closeThenAnswer(), which hides the popover and then awaits the row's Answer.
 * recordKnowledgeAnswer() makes such an Answer, one that resolves the item on the model's store.
 * Widgets and model can go while a task is suspended, so the coroutines hold them by QPointer and
 * test them before use.
 */
#include "Kestrove/Knowledge/OpenQuestionRow.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleRow.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/DecisionPopover.h"
#include "Kestrove/Knowledge/RecordEntryRow.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyDecisionDetail.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Copy/CopySettle.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace K = Copy::Knowledge;

// content_ is built from item_, as the parameter has been moved from by then; item_ must therefore
// be declared before content_, since members are initialised in the order of their declaration.
OpenQuestionRow::OpenQuestionRow(KnowledgeItem item, bool canAnswer, Answer answer,
                                 std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent)
    , item_(std::move(item))
    , content_(openQuestionContent(item_, platform::userLocale(), platform::currentZoneIdentifier()))
    , answer_(std::move(answer))
    , executor_(std::move(executor))
{
    setObjectName(QStringLiteral("openQuestionRow"));
    // Named as it reads, its reference before its statement.
    setAccessibleName(joinSpoken({qt(content_.reference), qt(content_.statement)}, QStringLiteral(", ")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, verticalInset, 0, verticalInset + 1);
    row->setSpacing(spacing);
    QWidget* reference = recordReferenceColumn(content_.reference, this);
    row->addWidget(reference, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(textSpacing);
    auto* statement = recordStatementLabel(content_.statement, false, false, this);
    texts->addWidget(statement);
    // The row's name is its reference and statement, not heard again inside it.
    AccessibleActions::on(*this).group({reference, statement});
    auto* raised = new ThemedLabel(qt(content_.raisedBy), P::text3, this);
    raised->setObjectName(QStringLiteral("openQuestionRaisedBy"));
    raised->setFont(systemFont(12));
    raised->setElided(true);
    texts->addWidget(raised);
    row->addLayout(texts, 1);

    // Without the button startAnswering() returns at once, so a row that cannot be answered never
    // opens the popover.
    if (canAnswer) {
        auto* button = new StyledButton(SecondaryButtonStyle{ControlSize::small}.body(), this);
        button->setObjectName(QStringLiteral("answerQuestion"));
        button->setText(qt(K::answer));
        describeByRow(*button, qt(content_.statement));
        connect(button, &QAbstractButton::clicked, this, [this] { startAnswering(); });
        answerButton_ = button;
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
}

DecisionPopover* OpenQuestionRow::popover() const noexcept { return popover_; }

void OpenQuestionRow::startAnswering()
{
    // answering_ holds from the click until the popover is closed, so a second click in between
    // opens no second popover.
    if (!answerButton_ || answering_ || !executor_) return;
    answering_ = true;
    DecisionPopoverSetup setup;
    setup.title = content_.popoverTitle;
    setup.explanation = std::string(Copy::Settle::answerStaysInRecord);
    setup.action = std::string(K::recordAnswer);
    setup.primary = true;
    setup.requiresNote = true;
    // The lambda holds a guarded pointer and its own copy of the answer, not `this`, so it can
    // still run after the row is gone. It is no coroutine itself: closeThenAnswer() takes the
    // values as parameters, which live on in its frame even if the lambda is destroyed.
    setup.perform = [row = QPointer<OpenQuestionRow>(this), answer = answer_](std::string text) {
        return closeThenAnswer(row, answer, std::move(text));
    };
    // Made without a parent here; showPopover() sees to its end, whether it is presented or not.
    popover_ = new DecisionPopover(std::move(setup), executor_);
    spawn(executor_, showPopover(QPointer<OpenQuestionRow>(this), popover_, QPointer<QWidget>(answerButton_)));
}

Task<void> OpenQuestionRow::showPopover(QPointer<OpenQuestionRow> row, QPointer<DecisionPopover> popover,
                                        QPointer<QWidget> anchor)
{
    // Presenting takes the popover and deletes it once it is hidden.
    if (popover && anchor)
        co_await presentPopover(popover, anchor);
    else
        delete popover.data();
    // Dismissed, or closed to send the answer; or the row went meanwhile.
    if (row) row->answering_ = false;
}

// The answer is sent even when the row has gone, as only the closing needs the row. An empty
// Answer just closes the popover.
Task<void> OpenQuestionRow::closeThenAnswer(QPointer<OpenQuestionRow> row, Answer answer, std::string text)
{
    if (row) row->closePopover();
    if (answer) co_await answer(std::move(text));
}

// Hiding is enough, since a presented popover is deleted once hidden; deleting it here as well
// would do so twice.
void OpenQuestionRow::closePopover()
{
    answering_ = false;
    if (popover_) popover_->hide();
}

void OpenQuestionRow::paintEvent(QPaintEvent*) { paintRecordRowRule(*this); }

namespace {

// Taking the store by value keeps it alive in this coroutine's frame until the item is resolved.
Task<void> resolveOnStore(std::shared_ptr<WorkspaceStore> store, std::int64_t itemId, std::string answer)
{
    co_await store->resolveKnowledgeItem(itemId, std::move(answer));
}

Task<void> performAnswer(QPointer<AppModel> model, std::int64_t itemId, std::string reference, std::string answer)
{
    if (!model) co_return;
    // The store is fetched once and held by the operation, which thus works on the store that was
    // current when the answer was sent. With no model or no store the answer ends here, and
    // perform() is not called.
    const auto store = model->store();
    if (!store) co_return;
    AppModel::Operation operation = [store, itemId, answer = std::move(answer)] {
        // Copied, not moved, so the operation would send the same text if it were called again.
        return resolveOnStore(store, itemId, answer);
    };
    co_await model->perform(Copy::DecisionDetail::knowledgeAnswered(reference), std::move(operation));
}

} // namespace

// Only the item's id and reference are copied out, and the model is held by QPointer, so the
// returned Answer may outlive both arguments.
OpenQuestionRow::Answer recordKnowledgeAnswer(AppModel& model, const KnowledgeItem& item)
{
    return [model = QPointer<AppModel>(&model), itemId = item.id, reference = item.reference](std::string text) {
        return performAnswer(model, itemId, reference, std::move(text));
    };
}

} // namespace kestrove::app
