/*
 * Shows a question waiting in the inbox and sends the answer typed to it. Plain functions work out
 * the texts and enabled states from the inbox item, the question, the typed text and whether a
 * send is running; the widgets only display the result. Sending marks the view as working, then a
 * coroutine settles the inbox item through the model and reports back to the view if it still
 * exists. A newer record replaces the old one in place, and the files and the link to the Task are
 * added, updated or removed to match.
 */
#include "Kestrove/Decisions/QuestionDecision.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Decisions/QuestionFiles.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace {

namespace QdP = Tokens::Palette;
namespace QdCopy = Copy::Questions;

constexpr double questionCardRadius = 12;

// The card of the decision panes: a surface plate inside a 1-point hairline.
class QuestionAnswerCard final : public QWidget {
public:
    explicit QuestionAnswerCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, width(), height());
        QPainterPath shape;
        shape.addRoundedRect(box, questionCardRadius, questionCardRadius);
        painter.fillPath(shape, resolve(QdP::surface, *this));
        painter.setPen(QPen(resolve(QdP::line, *this), 1));
        // A 1-point pen straddles its path, so the path is inset by half a point to keep the whole
        // line inside the widget: at width 300 it runs from 0.5 to 299.5 and paints 0 to 300. The
        // radius shrinks to 11.5 to stay concentric with the plate.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), questionCardRadius - 0.5, questionCardRadius - 0.5);
    }
};

ThemedLabel* questionWrappingLabel(const std::string& text, ThemedColor colour, double points, const char* name,
                                   QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(systemFont(points));
    label->setWordWrap(true);
    return label;
}

// A coroutine with parameters by value, so its frame owns the answer and the store for as long as
// the request runs, whatever becomes of the lambda that started it.
Task<void> answerDecisionQuestion(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t questionId,
                                  std::string answer)
{
    co_await store->answerQuestion(taskId, questionId, std::move(answer));
}

} // namespace

// ---- Decisions

std::string questionAskerName(const TaskQuestion& question)
{
    // An agent's name wins whenever it is present; the person in `askedBy` is named only without
    // one.
    return question.agentName ? *question.agentName : question.askedBy.name;
}

QuestionAskedByLook questionAskedByLook(const InboxItem& item, const TaskQuestion& question)
{
    QuestionAskedByLook look;
    look.agentMark = question.agentName;
    look.asker = question.askedBy;
    look.detail = item.detail;
    // The avatar and the text are set together or not at all. With three people waiting, the
    // avatar is the first one's while the text is made from all three names.
    if (!item.alsoWaitingOn.empty()) {
        look.alsoWaitingAvatar = item.alsoWaitingOn.front();
        std::vector<std::string> names;
        for (const Person& person : item.alsoWaitingOn) names.push_back(person.name);
        look.alsoWaitingText = QdCopy::alsoWaiting(names);
    }
    return look;
}

// The one test of what counts as an answer, used both to enable the button and to send. "  yes "
// gives "yes"; a text of nothing but white space gives none.
std::optional<std::string> questionDecisionAnswer(std::string_view text)
{
    std::string answer = platform::trimmed(text, platform::WhiteSpace::unicode);
    if (answer.empty()) return std::nullopt;
    return answer;
}

// Files and answering both need the item's Task, because each request names it by id. With a Task
// and the text "yes", `canAnswer` is true until `working` is set; with blank text it is false
// either way.
QuestionDecisionLook questionDecisionLook(const InboxItem& item, const TaskQuestion& question, std::string_view text,
                                          bool working)
{
    QuestionDecisionLook look;
    look.showsFiles = item.task.has_value() && !question.files.empty();
    look.note = QdCopy::answerGoesBack(questionAskerName(question));
    look.buttonTitle = working ? "Sending" : std::string(QdCopy::answer);
    look.canAnswer = !working && item.task.has_value() && questionDecisionAnswer(text).has_value();
    if (item.task) look.openTitle = "Open in " + item.task->identifier;
    return look;
}

// Holds the view and the model weakly, since either may go while the answer is on its way. The
// store is held by shared pointer, so the reload after a refusal works without touching the model
// again.
Task<void> sendQuestionDecision(QPointer<QuestionDecision> view, QPointer<AppModel> model, std::string key,
                                std::int64_t taskId, std::int64_t questionId, std::string answer,
                                std::string successMessage)
{
    auto store = model ? model->store() : nullptr;
    if (store) {
        AppModel::Operation operation = [store, taskId, questionId, answer] {
            return answerDecisionQuestion(store, taskId, questionId, answer);
        };
        const bool sent = co_await model->settleInboxItem(std::move(key), std::move(successMessage), operation);
        // Refused or already on its way: what the server holds now decides what the inbox shows.
        if (!sent) co_await store->loadWorkspace();
    }
    // Reached without a store too, so the view does not stay in its working state when nothing
    // could be sent.
    if (view) view->sendFinished();
}

// ---- Views

QuestionAskedBy::QuestionAskedBy(InboxItem item, TaskQuestion question, QWidget* parent)
    : QWidget(parent), look_(questionAskedByLook(item, question))
{
    setObjectName(QStringLiteral("questionAskedBy"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* askerRow = new QHBoxLayout;
    askerRow->setSpacing(8);
    // The casts give both branches the common type QWidget*, which the conditional operator needs.
    QWidget* mark = look_.agentMark ? static_cast<QWidget*>(new AgentMark(*look_.agentMark, 18, this))
                                    : static_cast<QWidget*>(new Avatar(look_.asker, 18, AvatarRole::plain, this));
    mark->setObjectName(QStringLiteral("questionAskerMark"));
    askerRow->addWidget(mark, 0, Qt::AlignVCenter);
    detail_ = questionWrappingLabel(look_.detail, QdP::text2, 12.5, "questionAskedDetail", this);
    askerRow->addWidget(detail_, 1, Qt::AlignVCenter);
    column->addLayout(askerRow);

    if (look_.alsoWaitingAvatar && look_.alsoWaitingText) {
        auto* waitingRow = new QHBoxLayout;
        waitingRow->setSpacing(8);
        waitingRow->addWidget(new Avatar(*look_.alsoWaitingAvatar, 18, AvatarRole::plain, this), 0, Qt::AlignVCenter);
        alsoWaiting_ = questionWrappingLabel(*look_.alsoWaitingText, QdP::text3, 12, "questionAlsoWaiting", this);
        waitingRow->addWidget(alsoWaiting_, 1, Qt::AlignVCenter);
        column->addLayout(waitingRow);
    }
}

QuestionDecision::QuestionDecision(AppModel& model, InboxItem item, TaskQuestion question, QWidget* parent)
    : QWidget(parent), model_(model), item_(std::move(item)), question_(std::move(question))
{
    setObjectName(QStringLiteral("questionDecision"));
    // The text is passed as empty because `field_` does not exist yet, and text() reads from it.
    look_ = questionDecisionLook(item_, question_, {}, working_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    showFiles();

    auto* card = new QuestionAnswerCard(this);
    card->setObjectName(QStringLiteral("questionAnswerCard"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 16, 16, 16);
    cardColumn->setSpacing(12);
    KestroveTextField::Options options;
    options.title = qt(QdCopy::yourAnswer);
    options.axis = FieldAxis::vertical;
    field_ = new KestroveTextField(std::move(options), card);
    field_->setObjectName(QStringLiteral("questionAnswerField"));
    connect(field_, &KestroveTextField::textEdited, this, [this] { refresh(); });
    cardColumn->addWidget(field_);
    auto* answerRow = new QHBoxLayout;
    answerRow->setSpacing(8);
    note_ = questionWrappingLabel(look_.note, QdP::text3, 11.5, "questionAnswerNote", card);
    answerRow->addWidget(note_, 1, Qt::AlignVCenter);
    answerRow->addSpacing(12);
    answer_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular}, card);
    answer_->setObjectName(QStringLiteral("questionAnswerButton"));
    connect(answer_, &QPushButton::clicked, this, [this] { send(); });
    answerRow->addWidget(answer_, 0, Qt::AlignVCenter);
    cardColumn->addLayout(answerRow);
    column->addWidget(card);
    // Return and the keypad's Enter are different keys in Qt, so each gets its own shortcut. The
    // context lets them work while the focus is in the answer field, a child of this widget.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { send(); });
    }

    // Has to follow the making of `field_`, whose text it reads; refresh() also needs the note and
    // the button.
    showOpenRow();
    refresh();
}

std::string QuestionDecision::text() const { return field_->text().toStdString(); }

void QuestionDecision::setText(const std::string& text)
{
    field_->setText(QString::fromStdString(text));
    refresh();
}

// Brings the files area in line with the current record: removed, updated or newly made. The cast
// relies on the constructor having installed a QVBoxLayout, so a change of layout there must be
// matched here.
void QuestionDecision::showFiles()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    const auto taskId = [](const InboxItem& of) { return of.task ? std::optional(of.task->id) : std::nullopt; };
    const bool shows = item_.task.has_value() && !question_.files.empty();
    // Files of another question or Task are other files.
    if (files_ && (!shows || filesOf_ != std::pair(taskId(item_), question_.id))) {
        // Hidden at once because deleteLater waits for the event loop; the pointer is cleared so
        // that the code below can make a replacement in the same call.
        files_->hide();
        files_->deleteLater();
        files_ = nullptr;
    }
    if (!shows) return;
    if (files_) {
        // Still the same question of the same Task, so the existing widget is given the new list
        // instead of being rebuilt.
        files_->setFiles(question_.files);
        return;
    }
    files_ = new QuestionFiles(model_, item_.task->id, question_.id, question_.files, false, this);
    filesOf_ = {taskId(item_), question_.id};
    column->insertWidget(0, files_);
    // A child made after its parent became visible starts out hidden. During construction the
    // parent is not yet visible and will show it along with itself.
    if (isVisible()) files_->show();
}

void QuestionDecision::showOpenRow()
{
    const QuestionDecisionLook look = questionDecisionLook(item_, question_, text(), working_);
    if (!look.openTitle) {
        if (openRow_) {
            openRow_->hide();
            openRow_->deleteLater();
        }
        // Both pointers are cleared together: the button is a child of the row and is deleted with
        // it.
        openRow_ = nullptr;
        open_ = nullptr;
        return;
    }
    if (!openRow_) {
        openRow_ = new QWidget(this);
        openRow_->setObjectName(QStringLiteral("questionOpenRow"));
        auto* openRow = new QHBoxLayout(openRow_);
        openRow->setContentsMargins(0, 0, 0, 0);
        openRow->setSpacing(12);
        open_ = new StyledButton(GhostButtonStyle{ControlSize::regular}, openRow_);
        open_->setObjectName(QStringLiteral("questionOpenTask"));
        open_->setTrailingSymbol("arrow.right");
        open_->setTrailingSymbolLook(6, 1);
        connect(open_, &QPushButton::clicked, this, [this] {
            // Reads the Task when pressed, not when the row was made, so a row kept across
            // takeRecord opens the Task of the current record.
            if (item_.task) model_.openTask(item_.task->id);
        });
        openRow->addWidget(open_, 0, Qt::AlignVCenter);
        openRow->addWidget(questionWrappingLabel(std::string(QdCopy::seeInDiscussion), QdP::text3, 11.5,
                                                 "questionSeeInDiscussion", openRow_),
                           1, Qt::AlignVCenter);
        layout()->addWidget(openRow_);
        if (isVisible()) openRow_->show();
    }
    // Set for a kept row as well as a new one, since a new record may name another Task.
    open_->setText(qt(*look.openTitle));
}

void QuestionDecision::takeRecord(const InboxItem& item, const TaskQuestion& question)
{
    // In place, whatever changed: the answer being typed keeps its cursor and undo, the files and
    // the way to the Task come and go with what the record holds.
    item_ = item;
    // Both parts are replaced before the layout changes below, which read them. `working_` is left
    // alone, so an answer already on its way still holds the button until sendFinished.
    question_ = question;
    if (!motion_) motion_ = new LayoutMotion(*this);
    motion_->play(Animation::standard(), [this] {
        showFiles();
        showOpenRow();
    });
    refresh();
}

void QuestionDecision::refresh()
{
    look_ = questionDecisionLook(item_, question_, text(), working_);
    answer_->setText(qt(look_.buttonTitle));
    // Sending what was pressed: the keyboard that pressed it stays on it.
    setBusy(*answer_, working_, look_.canAnswer);
    note_->setText(qt(look_.note));
}

// Checks everything again because the shortcuts call it directly, whether or not the button is
// enabled. No Task, a running send or a blank answer makes it do nothing.
void QuestionDecision::send()
{
    if (!item_.task || working_) return;
    const auto answer = questionDecisionAnswer(text());
    if (!answer) return;
    // Set before the work is spawned, so a second press returns early. The coroutine gets copies
    // of the key, ids and answer, and a record taken meanwhile does not redirect it.
    working_ = true;
    refresh();
    spawn(model_.executor(), sendQuestionDecision(QPointer<QuestionDecision>(this), QPointer<AppModel>(&model_),
                                                  item_.key, item_.task->id, question_.id, *answer,
                                                  QdCopy::answerSent(questionAskerName(question_))));
}

// Called after success and refusal alike. The typed text is not cleared, so a refused answer can
// be sent again while the item remains.
void QuestionDecision::sendFinished()
{
    working_ = false;
    refresh();
}

} // namespace kestrove::app
