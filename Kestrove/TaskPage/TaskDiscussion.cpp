#include "Kestrove/TaskPage/TaskDiscussion.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/TaskPage/QuestionRow.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <set>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

constexpr double foldToggleGap = 12;

} // namespace

DiscussionSlots& DiscussionSlots::installed()
{
    static DiscussionSlots plugged;
    return plugged;
}

// The full-width row that unfolds the earlier questions.
class TaskDiscussion::FoldToggle final : public QAbstractButton {
public:
    explicit FoldToggle(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("discussionFoldToggle"));
        setCursor(Qt::PointingHandCursor);
        setFont(systemFont(12.5));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setUnfolded(bool unfolded)
    {
        unfolded_ = unfolded;
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(24 + 14 + metrics.horizontalAdvance(text()))),
                static_cast<int>(std::ceil(metrics.height() + 2 * foldToggleGap))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, 0, width(), 1), resolve(P::lineSoft, *this));
        const QColor ink = resolve(P::text2, *this);
        const QRectF box(0, 0, 24, height());
        painter.save();
        painter.translate(box.center());
        if (unfolded_) painter.rotate(90);
        drawSymbol(painter, "chevron.right", QRectF(-5, -5, 10, 10), ink, 1.3);
        painter.restore();
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(QRectF(24 + 14, 0, width() - 38, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    bool unfolded_ = false;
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
    composerSlot_->hide();
    bodyColumn->addWidget(composerSlot_);

    list_ = new QWidget(body);
    list_->setObjectName(QStringLiteral("discussionList"));
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    bodyColumn->addWidget(list_);

    toggle_ = new FoldToggle(list_);
    connect(toggle_, &QAbstractButton::clicked, this, [this] { toggleFolded(); });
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
            composer_ = nullptr;
        }
    }
    task_ = std::move(task);
    refresh();
}

void TaskDiscussion::toggleFolded()
{
    showsFolded_ = !showsFolded_;
    refresh();
}

QAbstractButton* TaskDiscussion::foldToggle() const noexcept
{
    return look_.foldLabel ? toggle_ : nullptr;
}

std::vector<QuestionRow*> TaskDiscussion::rows() const
{
    std::vector<QuestionRow*> shown;
    for (int i = 0; i < listColumn_->count(); ++i)
        if (auto* row = dynamic_cast<QuestionRow*>(listColumn_->itemAt(i)->widget())) shown.push_back(row);
    return shown;
}

void TaskDiscussion::refresh()
{
    look_ = discussionLook(task_, showsFolded_);

    const auto& plugged = DiscussionSlots::installed();
    if (look_.showsComposer && !composer_ && plugged.composer) {
        composer_ = plugged.composer(model_, task_, std::nullopt, [] {}, composerSlot_);
        composerSlot_->layout()->addWidget(composer_);
    } else if (!look_.showsComposer && composer_) {
        composer_->deleteLater();
        composer_ = nullptr;
    }
    composerSlot_->setVisible(composer_ != nullptr);
    // Until the composer is plugged in, a Task without questions would show a heading over nothing.
    const bool hasQuestions = !look_.shownQuestions.empty() || !look_.foldedQuestions.empty();
    setVisible(look_.shown && (hasQuestions || composer_ != nullptr));

    // The items only: the rows and the toggle are placed again below.
    while (auto* item = listColumn_->takeAt(0)) delete item;
    std::set<std::pair<bool, std::int64_t>> wanted;
    const auto place = [&](const TaskQuestion& question, bool folded) {
        const auto key = std::make_pair(folded, question.id);
        wanted.insert(key);
        auto& row = rows_[key];
        if (row)
            row->setInputs(task_, question);
        else
            row = new QuestionRow(model_, task_, question, list_);
        listColumn_->addWidget(row);
        row->show();
    };
    for (const auto& question : look_.shownQuestions) place(question, false);
    toggle_->setVisible(look_.foldLabel.has_value());
    if (look_.foldLabel) {
        toggle_->setText(qt(*look_.foldLabel));
        toggle_->setUnfolded(look_.unfolded);
        toggle_->setAccessibleDescription(qt(look_.foldValue));
        listColumn_->addWidget(toggle_);
    }
    if (look_.unfolded)
        for (const auto& question : look_.foldedQuestions) place(question, true);
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->hide();
        it->second->deleteLater();
        it = rows_.erase(it);
    }
    list_->setVisible(!look_.shownQuestions.empty());
    list_->parentWidget()->setVisible(composer_ || !look_.shownQuestions.empty());
}

} // namespace kestrove::app
