/*
 * Shows a Task's questions as one keyed list under a heading, with a place for the composer above
 * it. State flows one way: setTask() and toggleFolded() change the Task or the fold flag, choose
 * how the list will move, then call refresh(). That derives look_ from both and brings the
 * composer, the visibility and the rows in line with it. A click on the fold row comes back in
 * through toggleFolded(), so refresh() is the one place that sets the rows.
 */
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/TaskPage/QuestionRow.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <map>
#include <string>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

constexpr double foldToggleGap = 12;

// The shown questions are keyed by their ids, the folded ones apart from them: a question that
// folds away starts afresh in the other list.
RowKey discussionFoldedKey(std::int64_t questionId)
{
    return RowKey(std::string("folded-") + std::to_string(questionId));
}

const RowKey& discussionToggleKey()
{
    // Built once and handed out by reference. Its text cannot meet a folded question's key, which
    // starts with "folded-".
    static const RowKey key(std::string("toggle"));
    return key;
}

// The list follows the Task's questions on its own curve, Reduce Motion or not; folding is the
// user's act, on the short ease-in-out under Reduce Motion.
KeyedRowsMotion discussionListMotion(bool followsQuestions)
{
    KeyedRowsMotion motion;
    if (followsQuestions) motion.animation = motion.animation.keepingCurve();
    return motion;
}

} // namespace

DiscussionSlots& DiscussionSlots::installed()
{
    // One instance for the whole process. Its functions start empty, so a caller has to test one
    // before calling it, as refresh() does; calling an empty std::function throws.
    static DiscussionSlots plugged;
    return plugged;
}

// The full-width row that unfolds the earlier questions.
class TaskDiscussion::FoldToggle final : public QAbstractButton {
public:
    explicit FoldToggle(QWidget* parent)
        : QAbstractButton(parent), chevron_(new DisclosureChevron(10, P::text2, 1.3, this))
    {
        new FocusMarkOver(*this, 6);
        setObjectName(QStringLiteral("discussionFoldToggle"));
        setCursor(Qt::PointingHandCursor);
        setFont(systemFont(12.5));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The chevron turns with the list's animation.
    void setUnfolded(bool unfolded) { chevron_->setUnfolded(unfolded); }
    // A quarter turn at 1.
    double turn() const noexcept { return chevron_->turn(); }
    // The width leaves 24 points for the chevron and 14 before the words, the same 38 that
    // paintEvent() skips. The height is the text's plus 12 above and below, rounded up so that no
    // fraction is cut: a text height of 15.2 gives 39.2, hence 40.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(24 + 14 + metrics.horizontalAdvance(text()))),
                static_cast<int>(std::ceil(metrics.height() + 2 * foldToggleGap))};
    }

protected:
    // 7 points on either side of the 10-point chevron make up the 24. In a row 40 high its top
    // lies at (40 - 10) / 2 = 15.
    void resizeEvent(QResizeEvent*) override
    {
        // Centred in the 24 points before the words.
        chevron_->setGeometry(QRect(QPoint(7, (height() - 10) / 2), QSize(10, 10)));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, 0, width(), 1), resolve(P::lineSoft, *this));
        painter.setPen(resolve(P::text2, *this));
        painter.setFont(font());
        painter.drawText(QRectF(24 + 14, 0, width() - 38, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    DisclosureChevron* chevron_;
};

TaskDiscussion::TaskDiscussion(AppModel& model, TaskDetail task, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task))
{
    setObjectName(QStringLiteral("taskDiscussion"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* heading = new ThemedLabel(qt(Copy::Questions::discussion), P::text1, this);
    heading->setObjectName(QStringLiteral("discussionTitle"));
    heading->setFont(brandTitleFont());
    heading->setToolTip(qt(Copy::Questions::discussionNote));
    heading->setAccessibleDescription(qt(Copy::Questions::discussionNote));
    AccessibleActions::on(*heading).heading();
    column->addWidget(heading);

    // The composer and the list, 4 points apart.
    auto* body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(4);
    column->addWidget(body);

    composerSlot_ = new QWidget(body);
    composerSlot_->setObjectName(QStringLiteral("discussionComposerSlot"));
    auto* slotColumn = new QVBoxLayout(composerSlot_);
    slotColumn->setContentsMargins(0, 0, 0, 0);
    // A hidden widget takes no part in the layout, so the 4 points of spacing don't show above the
    // list while there is no composer.
    composerSlot_->hide();
    bodyColumn->addWidget(composerSlot_);

    list_ = new QWidget(body);
    list_->setObjectName(QStringLiteral("discussionList"));
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    bodyColumn->addWidget(list_);
    rows_ = new KeyedRows(*listColumn_);
    rows_->hidesEmptyBox();
    // Has to come last: refresh() uses the composer slot, the list and rows_.
    refresh();
}

void TaskDiscussion::setTask(TaskDetail task)
{
    if (task == task_) return;
    if (task.id != task_.id) {
        showsFolded_ = false;
        // Another Task gets a fresh composer.
        if (composer_) {
            composer_->deleteLater();
            // Deletion waits for the event loop, but the pointer is cleared at once, so the
            // refresh() below already builds the new Task's composer.
            composer_ = nullptr;
        }
    }
    task_ = std::move(task);
    // Set before refresh(), which is where the rows change.
    rows_->setMotion(discussionListMotion(true));
    refresh();
}

void TaskDiscussion::toggleFolded()
{
    showsFolded_ = !showsFolded_;
    rows_->setMotion(discussionListMotion(false));
    refresh();
}

QAbstractButton* TaskDiscussion::foldToggle() const noexcept
{
    return rows_->rowAs<FoldToggle>(discussionToggleKey());
}

std::vector<QuestionRow*> TaskDiscussion::rows() const
{
    std::vector<QuestionRow*> shown;
    // The list also holds the fold toggle; the cast leaves it out and keeps the order of the rest.
    for (QWidget* row : rows_->rows())
        if (auto* question = dynamic_cast<QuestionRow*>(row)) shown.push_back(question);
    return shown;
}

void TaskDiscussion::refresh()
{
    // Comes first, since everything below reads look_.
    look_ = discussionLook(task_, showsFolded_);

    const auto& plugged = DiscussionSlots::installed();
    // An existing composer is kept across refreshes, so an update to the same Task doesn't replace
    // it while someone is writing. With no question to edit there is nothing to end, hence the
    // empty callback.
    if (look_.showsComposer && !composer_ && plugged.composer) {
        composer_ = plugged.composer(model_, task_, std::nullopt, [] {}, composerSlot_);
        composerSlot_->layout()->addWidget(composer_);
    } else if (!look_.showsComposer && composer_) {
        composer_->deleteLater();
        composer_ = nullptr;
    }
    composerSlot_->setVisible(composer_ != nullptr);
    // Under the composer the list comes and goes. Without it (until it is plugged in, or without
    // the right to ask) the section shows only while it holds a question: it comes with the first
    // and goes with the last.
    if (composer_) {
        // The section may have been hidden as empty while it had no composer. The other branch
        // likewise shows the list again, because there the whole section is what hides.
        show();
        rows_->hidesEmptyBox();
    } else {
        list_->show();
        rows_->hidesEmptyBox(this);
    }

    // The shown questions, the toggle, then the folded questions while they show.
    std::vector<RowKey> ids;
    // The pointers lead into look_, which must not be reassigned while this map is in use.
    std::map<RowKey, const TaskQuestion*> questions;
    for (const auto& question : look_.shownQuestions) {
        ids.emplace_back(question.id);
        questions.emplace(ids.back(), &question);
    }
    // With questions 9 and 8 shown and 5 folded, the keys are 9, 8, "toggle" and, once unfolded,
    // "folded-5".
    if (look_.foldLabel) ids.push_back(discussionToggleKey());
    if (look_.unfolded)
        for (const auto& question : look_.foldedQuestions) {
            ids.push_back(discussionFoldedKey(question.id));
            questions.emplace(ids.back(), &question);
        }
    // Reads foldLabel unchecked: the toggle's key is listed only when there is a label. The
    // accessibility callbacks hold copies, so they answer with the values of the latest refresh
    // that set them.
    const auto setToggle = [this](FoldToggle& toggle) {
        toggle.setText(qt(*look_.foldLabel));
        toggle.setUnfolded(look_.unfolded);
        AccessibleActions::on(toggle)
            .folds([unfolded = look_.unfolded] { return unfolded; })
            .valued([value = qt(look_.foldValue)] { return value; });
    };
    // The first callback makes the widget for a key, the second brings an existing row up to date.
    // Each key other than the toggle's was entered in the map together with its question, so at()
    // finds it.
    rows_->setRows(
        ids,
        [&](const RowKey& id, std::size_t) -> QWidget* {
            if (id == discussionToggleKey()) {
                auto* toggle = new FoldToggle(list_);
                connect(toggle, &QAbstractButton::clicked, this, [this] { toggleFolded(); });
                setToggle(*toggle);
                return toggle;
            }
            return new QuestionRow(model_, task_, *questions.at(id), list_);
        },
        [&](const RowKey& id, QWidget& row, std::size_t) {
            // The key alone decides the row's type, which is what makes the static casts valid; a
            // new kind of row needs its own key and a branch in both callbacks.
            if (id == discussionToggleKey())
                setToggle(static_cast<FoldToggle&>(row));
            else
                static_cast<QuestionRow&>(row).setInputs(task_, *questions.at(id));
            return true;
        });
}

} // namespace kestrove::app
