#include "Kestrove/TaskPage/QuestionRow.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/TaskPage/AnswerRow.h"
#include "Kestrove/TaskPage/AuthorLine.h"
#include "Kestrove/TaskPage/AuthorMark.h"
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"


#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;
namespace Q = Copy::Questions;

QIcon questionActionIcon(std::string_view symbol, const QColor& colour)
{
    constexpr int side = 12;
    constexpr qreal ratio = 2;
    QPixmap pixmap(static_cast<int>(side * ratio), static_cast<int>(side * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSymbol(painter, symbol, QRectF(0, 0, side, side), colour, 1.2);
    painter.end();
    return QIcon(pixmap);
}

StyledButton* questionActionButton(const char* name, std::string_view title, QWidget* parent)
{
    auto* button = new StyledButton(GhostButtonStyle{ControlSize::small}, parent);
    button->setObjectName(QLatin1String(name));
    button->setText(qt(title));
    button->setIconSize(QSize(12, 12));
    return button;
}

QString bodyHTML(const std::vector<BodyRun>& runs, const QColor& meColour)
{
    QString html = QStringLiteral("<p style=\"line-height:125%; margin:0\">");
    for (const BodyRun& run : runs) {
        QString text = qt(run.text).toHtmlEscaped();
        text.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        if (!run.mention) {
            html += text;
        } else if (run.mentionsMe) {
            html += QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>").arg(meColour.name(), text);
        } else {
            html += QStringLiteral("<span style=\"font-weight:600\">%1</span>").arg(text);
        }
    }
    return html + QStringLiteral("</p>");
}

// What a question row draws: the dimming lies on it, so that the list may fade and move the row
// itself.
class QuestionRowBody final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), resolve(P::lineSoft, *this));
    }
};

Task<void> withdrawAndNote(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t questionId,
                           std::shared_ptr<bool> restorable)
{
    const TaskDetail answered = co_await store->withdrawQuestion(taskId, questionId);
    *restorable = false;
    if (answered.questions)
        for (const TaskQuestion& question : *answered.questions)
            if (question.id == questionId) *restorable = question.canRestore;
}

Task<void> restoreWithdrawn(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t questionId)
{
    co_await store->restoreQuestion(taskId, questionId);
}

Task<void> undoWithdrawal(QPointer<AppModel> model, std::shared_ptr<WorkspaceStore> store, std::int64_t taskId,
                          std::int64_t questionId)
{
    if (!model) co_return;
    AppModel::Operation restore = [store, taskId, questionId] { return restoreWithdrawn(store, taskId, questionId); };
    co_await model->perform(std::nullopt, restore);
}

Task<void> answerTaskQuestion(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t questionId,
                              std::string text)
{
    co_await store->answerQuestion(taskId, questionId, std::move(text));
}

Task<void> questionEditClock(QPointer<QuestionRow> row)
{
    while (row) {
        row->evaluateEdit();
        co_await sleepFor(editRecheckInterval);
    }
}

} // namespace

Task<void> sendQuestionAnswer(QPointer<QuestionRow> row, QPointer<AppModel> model, std::int64_t taskId,
                              TaskQuestion question, std::string text)
{
    bool sent = false;
    if (model) {
        if (auto store = model->store()) {
            AppModel::Operation answer = [store, taskId, id = question.id, text] {
                return answerTaskQuestion(store, taskId, id, text);
            };
            sent = co_await model->settleInboxItem(question.inboxKey(), std::nullopt, answer);
        }
    }
    // A row that went meanwhile hears nothing.
    if (row) row->sendFinished(sent);
}

Task<void> withdrawTaskQuestion(QPointer<AppModel> model, std::int64_t taskId, TaskQuestion question)
{
    if (!model) co_return;
    auto store = model->store();
    if (!store) co_return;
    // Read from the record as it stood before the withdrawal.
    const std::string notice = Copy::Questions::withdrawnNotice(question);
    auto restorable = std::make_shared<bool>(false);
    AppModel::Operation withdraw = [store, taskId, id = question.id, restorable] {
        return withdrawAndNote(store, taskId, id, restorable);
    };
    if (!co_await model->perform(std::nullopt, withdraw) || !model) co_return;
    std::optional<ToastAction> undo;
    if (*restorable)
        undo = ToastAction{std::string(Q::undo), [model, store, taskId, id = question.id] {
                               return undoWithdrawal(model, store, taskId, id);
                           }};
    model->showToast(notice, Tone::neutral, std::string("xmark.circle"), std::move(undo));
}

QuestionRow::QuestionRow(AppModel& model, TaskDetail task, TaskQuestion question, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), question_(std::move(question)),
      state_(std::make_shared<QuestionRowState>())
{
    setObjectName(QStringLiteral("questionRow"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* drawn = new QuestionRowBody(this);
    frame->addWidget(drawn);
    opacity_ = new QGraphicsOpacityEffect(drawn);
    opacity_->setOpacity(1);
    opacity_->setEnabled(false);
    drawn->setGraphicsEffect(opacity_);

    auto* row = new QHBoxLayout(drawn);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(14);
    row->addWidget(new AuthorMark(question_.askedBy, question_.agentName, 24, this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 3, 0, 0);
    column->setSpacing(6);
    row->addLayout(column, 1);

    author_ = new AuthorLine(model_, question_.askedBy, question_.agentName, question_.createdAt,
                             question_.editedAt.has_value(), this);
    column->addWidget(author_);

    body_ = new ThemedLabel(QString(), P::text1, this);
    body_->setObjectName(QStringLiteral("questionBody"));
    body_->setFont(systemFont(13));
    body_->setWordWrap(true);
    body_->setTextFormat(Qt::RichText);
    body_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(body_);
    // Named by its question, heard as the focus comes in: its Edit, Withdraw and Answer say which
    // question they act on by their verbs alone. The question is not heard again inside it.
    AccessibleActions::on(*this).group({body_});

    composerSlot_ = new QWidget(this);
    composerSlot_->setObjectName(QStringLiteral("questionComposerSlot"));
    new QVBoxLayout(composerSlot_);
    composerSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    composerSlot_->hide();
    column->addWidget(composerSlot_);

    filesSlot_ = new QWidget(this);
    filesSlot_->setObjectName(QStringLiteral("questionFilesSlot"));
    new QVBoxLayout(filesSlot_);
    filesSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    filesSlot_->hide();
    column->addWidget(filesSlot_);

    answers_ = new QWidget(this);
    answers_->setObjectName(QStringLiteral("questionAnswers"));
    answersColumn_ = new QVBoxLayout(answers_);
    answersColumn_->setContentsMargins(0, 0, 0, 0);
    answersColumn_->setSpacing(0);
    // The answers follow the question's record: their list keeps its curve under Reduce Motion.
    KeyedRowsMotion answersMotion;
    answersMotion.animation = answersMotion.animation.keepingCurve();
    answerRows_ = new KeyedRows(*answersColumn_, 0, std::move(answersMotion));
    answerRows_->hidesEmptyBox();
    column->addWidget(answers_);

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("questionStatus"));
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 2, 0, 0);
    statusRow->setSpacing(6);
    statusSymbolBox_ = new QWidget(status);
    auto* symbolBox = new QHBoxLayout(statusSymbolBox_);
    symbolBox->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(statusSymbolBox_, 0, Qt::AlignTop);
    statusText_ = new ThemedLabel(QString(), P::text2, status);
    statusText_->setObjectName(QStringLiteral("questionStatusText"));
    statusText_->setWordWrap(true);
    statusText_->setMaximumHeight(QFontMetrics(systemFont(12.5)).lineSpacing() * 2 + 2);
    // The text takes the room the actions leave; it wraps only when that is too little, and
    // widens or narrows on the row's curve as an action comes or goes.
    LayoutMotion::setSizeFollows(*statusText_);
    statusRow->addWidget(statusText_, 1, Qt::AlignTop);
    statusRow->addSpacing(8);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(2);
    edit_ = questionActionButton("questionEdit", Q::edit, status);
    edit_->setToolTip(qt(Q::editHelp));
    connect(edit_, &QPushButton::clicked, this, [this] { startEditing(); });
    withdraw_ = questionActionButton("questionWithdraw", Q::withdraw, status);
    withdraw_->setToolTip(qt(Q::withdrawHelp));
    connect(withdraw_, &QPushButton::clicked, this, [this] { withdraw(); });
    answer_ = questionActionButton("questionAnswer", Q::answer, status);
    connect(answer_, &QPushButton::clicked, this, [this] { startAnswering(); });
    actions->addWidget(edit_);
    actions->addWidget(withdraw_);
    actions->addWidget(answer_);
    statusRow->addLayout(actions);
    // The words and their symbol stand where the actions' height centres them, with or without
    // actions beside them: the line closes under them as the actions go, rather than carrying them
    // along as they cross-fade.
    statusCentre_ = answer_->sizeHint().height();
    const int wordsInset = std::max(0, (statusCentre_ - QFontMetrics(systemFont(12.5)).height()) / 2);
    statusText_->setContentsMargins(0, wordsInset, 0, 0);
    statusText_->setMaximumHeight(statusText_->maximumHeight() + wordsInset);
    column->addWidget(status);

    answerBox_ = new QWidget(this);
    answerBox_->setObjectName(QStringLiteral("answerBox"));
    auto* answerColumn = new QVBoxLayout(answerBox_);
    answerColumn->setContentsMargins(0, 4, 0, 0);
    answerColumn->setSpacing(8);
    KestroveTextField::Options options;
    options.axis = FieldAxis::vertical;
    // The row may be going away when the field reports its last focus change.
    options.onFocusChange = [state = state_](bool focused) { state->typing = focused; };
    field_ = new KestroveTextField(std::move(options), answerBox_);
    field_->setObjectName(QStringLiteral("answerField"));
    connect(field_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        state_->draft = text.toStdString();
        refresh();
    });
    answerColumn->addWidget(field_);
    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    note_ = new ThemedLabel(QString(), P::text2, answerBox_);
    note_->setObjectName(QStringLiteral("answerNote"));
    note_->setFont(systemFont(11.5));
    note_->setWordWrap(true);
    footer->addWidget(note_, 100, Qt::AlignVCenter);
    describeByLine(*note_, *field_->textEdit());
    footer->addSpacing(8);
    // Keeps the buttons at the trailing end while there is no note.
    footer->addStretch(1);
    cancel_ = questionActionButton("answerCancel", Q::cancel, answerBox_);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelAnswer(); });
    footer->addWidget(cancel_, 0, Qt::AlignVCenter);
    auto* sendKeys = new KeyHint("\u2318\u21A9", answerBox_);
    footer->addWidget(sendKeys, 0, Qt::AlignVCenter);
    send_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, answerBox_);
    send_->setObjectName(QStringLiteral("answerSend"));
    tellKeysOf(*sendKeys, *send_);
    connect(send_, &QPushButton::clicked, this, [this] { send(); });
    footer->addWidget(send_, 0, Qt::AlignVCenter);
    answerColumn->addLayout(footer);
    column->addWidget(answerBox_);
    // Ctrl+Return sends only from inside the field.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), field_);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (state_->typing) send();
        });
    }

    // The row plays the changes of its parts: the answer field comes down from 4 points above as it
    // fades in and goes back up, while the row opens and closes its room on the same curve. What it
    // draws is the container, so that what goes is dimmed with the rest. The status line's
    // buttons glide aside as the Answer button among them goes or comes.
    motion_ = new LayoutMotion(*drawn, {2, [this](const QWidget& widget) -> std::optional<ShiftFade> {
                                          if (&widget == answerBox_) return ShiftFade{QSizeF(0, -4), QSizeF(0, -4)};
                                          return ShiftFade{};
                                      }});

    placeAnswers();
    built_ = true;
    refresh();
    editClock_ = spawn(model_.executor(), questionEditClock(QPointer<QuestionRow>(this)));
}

QuestionRow::~QuestionRow()
{
    editClock_.cancel();
}

void QuestionRow::setInputs(TaskDetail task, TaskQuestion question)
{
    if (task == task_ && question == question_) return;
    const bool answersChanged = question.answers != question_.answers;
    // New words of the question, or its "Edited" mark, change the row's height and the author
    // line's places: they join the row's motion, as what the page below glides with.
    const bool wordsChange = question.body != question_.body || question.mentions != question_.mentions ||
                             question.editedAt.has_value() != question_.editedAt.has_value() ||
                             question.askedBy != question_.askedBy || question.agentName != question_.agentName;
    task_ = std::move(task);
    question_ = std::move(question);
    if (answersChanged) placeAnswers();
    wordsChange_ = wordsChange;
    refresh();
    wordsChange_ = false;
}

QAbstractButton* QuestionRow::editButton() const noexcept { return edit_; }
QAbstractButton* QuestionRow::withdrawButton() const noexcept { return withdraw_; }
QAbstractButton* QuestionRow::answerButton() const noexcept { return answer_; }
QAbstractButton* QuestionRow::cancelButton() const noexcept { return cancel_; }
QAbstractButton* QuestionRow::sendButton() const noexcept { return send_; }
QLabel* QuestionRow::body() const noexcept { return body_; }
QLabel* QuestionRow::statusText() const noexcept { return statusText_; }
QLabel* QuestionRow::answerNote() const noexcept { return note_; }

std::vector<AnswerRow*> QuestionRow::answerRows() const
{
    std::vector<AnswerRow*> rows;
    for (QWidget* row : answerRows_->rows()) rows.push_back(static_cast<AnswerRow*>(row));
    return rows;
}

void QuestionRow::placeAnswers()
{
    std::vector<std::int64_t> ids;
    for (const QuestionAnswer& answer : question_.answers) ids.push_back(answer.id);
    const auto answerAt = [this](std::size_t index) -> const QuestionAnswer& { return question_.answers[index]; };
    answerRows_->setRows(
        rowKeys(ids),
        [this, answerAt](const RowKey&, std::size_t index) -> QWidget* {
            return new AnswerRow(model_, answerAt(index), answers_);
        },
        [answerAt](const RowKey&, QWidget& row, std::size_t index) {
            static_cast<AnswerRow&>(row).showAnswer(answerAt(index));
            return true;
        });
}

bool QuestionRow::editWouldShow() const
{
    return editShown(question_, state_->editingQuestion, model_.wallClock()->now()) &&
           static_cast<bool>(DiscussionSlots::installed().composer);
}

void QuestionRow::evaluateEdit()
{
    const bool shown = editWouldShow();
    editVisible_ = shown;
    edit_->setVisible(shown);
}

void QuestionRow::refresh()
{
    const auto account = model_.store() ? model_.store()->account() : std::nullopt;
    const std::optional<std::int64_t> accountId = account ? std::optional<std::int64_t>(account->id) : std::nullopt;
    look_ = questionRowLook(question_, accountId, *state_);

    // The body and the editing composer replace each other in a fade, as do the answer field's
    // comings and goings, on the 0.18 s curve; what changes on the way joins the motion. The field
    // shows while the question waits on the user, so where the record brings or takes it its coming
    // and going keeps the curve under Reduce Motion, only its move from above left out; opened or
    // closed by the user, it fades in or out where it stands as the row takes its room at once.
    // The actions shown and the status words give the status line its width and height, so their
    // changes are the row's too: the actions fade where they stood, the words cross-fade.
    const bool moves = built_ && isVisible();
    const bool fieldChanges = answerBox_->isHidden() == look_.answerFieldShown;
    const auto zone = platform::currentZoneIdentifier();
    status_ = questionStatusLook(question_, Copy::Questions::statusLine(question_, model_.timeReference(),
                                                                        model_.wallClock()->now(), zone,
                                                                        platform::userLocale()));
    const bool statusChanges = withdraw_->isHidden() == look_.withdrawShown ||
                               answer_->isHidden() == look_.answerButtonShown ||
                               answer_->text() != qt(look_.answerTitle) || edit_->isHidden() == editWouldShow() ||
                               statusText_->text() != qt(status_.line.text);
    const bool partsChange = body_->isHidden() == look_.showsBody || fieldChanges || statusChanges || wordsChange_;
    if (partsChange) fieldFollowsRecord_ = fieldChanges && !usersAct_;
    const Animation parts = fieldFollowsRecord_ ? Animation::standard().keepingCurve() : Animation::standard();
    if (moves && (partsChange || motion_->playing())) {
        wordsFade_ = motion(parts, reducesMotion());
        motion_->play(parts, [this] { showLook(); });
        wordsFade_.reset();
    } else {
        showLook();
    }

    // A change of dimming fades on the same curve; it follows the question's state, not a user's
    // act, so Reduce Motion keeps that curve.
    const Animation& change = Animation::standard();
    const double target = look_.opacity;
    if (target == opacityTarget_) return;
    const double from = opacity_->isEnabled() ? opacity_->opacity() : 1;
    opacityTarget_ = target;
    // Drawn whole, the row takes no effect: one at full opacity draws the row straight onto the
    // window, and Qt cannot draw a faded or gliding part inside it that way.
    opacity_->setEnabled(from < 1);
    opacity_->setOpacity(from);
    stopAnimations(*opacity_);
    QPointer<QGraphicsOpacityEffect> effect(opacity_);
    animate(
        opacity_, moves ? change : Animation{}, 0, from, target,
        [effect](double level) {
            if (!effect) return;
            effect->setOpacity(level);
            effect->setEnabled(level < 1);
        },
        [effect, target] {
            if (effect) effect->setEnabled(target < 1);
        });
}

void QuestionRow::showLook()
{
    author_->setInputs(question_.askedBy, question_.agentName, question_.createdAt, question_.editedAt.has_value());
    body_->setVisible(look_.showsBody);
    refreshBody();
    const auto& plugged = DiscussionSlots::installed();
    if (look_.showsBody && composer_) {
        composer_->deleteLater();
        composer_ = nullptr;
    } else if (!look_.showsBody && !composer_ && plugged.composer) {
        composer_ = plugged.composer(model_, task_, question_, [row = QPointer<QuestionRow>(this)] {
            if (row) row->finishEditing();
        }, composerSlot_);
        composerSlot_->layout()->addWidget(composer_);
    }
    composerSlot_->setVisible(composer_ != nullptr);
    filesSlot_->setVisible(false);
    if (look_.showsFiles && plugged.files && filesSlot_->layout()->count() == 0) {
        filesSlot_->layout()->addWidget(
            plugged.files(model_, task_.id, question_.id, question_.files, look_.compactFiles, filesSlot_));
    }
    filesSlot_->setVisible(look_.showsFiles && filesSlot_->layout()->count() > 0);

    const auto& status = status_;
    if (!statusSymbol_) {
        statusSymbol_ = new SymbolView(status.symbol, 11.5, status.symbolColour, statusSymbolBox_);
        statusSymbol_->setWeight(1.15);
        statusSymbolBox_->layout()->addWidget(statusSymbol_);
        statusSymbolBox_->layout()->setContentsMargins(
            0, std::max(0, (statusCentre_ - statusSymbol_->sizeHint().height()) / 2), 0, 0);
        statusSymbolColour_ = status.symbolColour;
    } else if (statusSymbol_->name() != status.symbol || statusSymbolColour_ != status.symbolColour) {
        // The symbol changes with the words, cross-fading in its place.
        const auto change = [this, &status] {
            statusSymbol_->setName(status.symbol);
            statusSymbol_->setColour(status.symbolColour);
        };
        if (wordsFade_)
            crossFadeWords(*statusSymbol_, change, *wordsFade_);
        else
            change();
        statusSymbolColour_ = status.symbolColour;
    }
    showText(*statusText_, qt(status.line.text), wordsFade_ ? &*wordsFade_ : nullptr);
    statusText_->setColour(status.textColour);
    statusText_->setFont(systemFont(12.5, status.semibold ? QFont::DemiBold : QFont::Normal));

    const QColor ink = resolve(GhostButtonStyle::colors(false, false).ink, *this);
    edit_->setIcon(questionActionIcon("pencil", ink));
    withdraw_->setIcon(questionActionIcon("xmark.circle", ink));
    answer_->setIcon(questionActionIcon("arrowshape.turn.up.left", ink));
    evaluateEdit();
    // A part going with the keyboard on it (the closing field, Answer once answered, Withdraw once
    // withdrawn) leaves it on Answer, not on whatever follows the row; else on the row, heard by
    // its question.
    const auto showPart = [this](QWidget& part, bool shown) {
        if (!shown) handOnFocus(part, {answer_}, this);
        part.setVisible(shown);
    };
    showPart(*withdraw_, look_.withdrawShown);
    answer_->setText(qt(look_.answerTitle));
    showPart(*answer_, look_.answerButtonShown);

    showPart(*answerBox_, look_.answerFieldShown);
    field_->setPrompt(qt(look_.prompt));
    if (field_->text().toStdString() != state_->draft) field_->setText(qt(state_->draft));
    note_->setText(look_.answerNote ? qt(*look_.answerNote) : QString());
    note_->setVisible(look_.answerNote.has_value());
    // Heard with the field it is about, once.
    field_->textEdit()->setAccessibleDescription(note_->text());
    cancel_->setVisible(look_.cancelShown);
    send_->setText(qt(look_.answerTitle));
    setBusy(*send_, state_->sending, look_.sendEnabled);
}

void QuestionRow::refreshBody()
{
    const auto account = model_.store() ? model_.store()->account() : std::nullopt;
    const std::optional<std::int64_t> accountId = account ? std::optional<std::int64_t>(account->id) : std::nullopt;
    const QString body = bodyHTML(bodyRuns(question_.body, question_.mentions, accountId), resolve(P::accentInk, *this));
    // Words that change inside the row's motion cross-fade as the row takes their height.
    if (wordsFade_ && body_->text() != body)
        crossFadeText(*body_, body, *wordsFade_);
    else if (body_->text() != body)
        body_->setText(body);
    if (const QString question = qt(question_.body).trimmed(); accessibleName() != question) setAccessibleName(question);
}

void QuestionRow::startAnswering()
{
    state_->answering = true;
    refreshForUser();
    // Opened by Answer: the field takes the focus.
    field_->focusInput();
}

void QuestionRow::cancelAnswer()
{
    state_->draft.clear();
    closeAnswer();
}

void QuestionRow::closeAnswer()
{
    state_->answering = false;
    field_->setText(QString());
    refreshForUser();
}

void QuestionRow::refreshForUser()
{
    const bool was = std::exchange(usersAct_, true);
    refresh();
    usersAct_ = was;
}

void QuestionRow::startEditing()
{
    if (!editVisible_) return;
    state_->editingQuestion = true;
    refresh();
}

void QuestionRow::finishEditing()
{
    state_->editingQuestion = false;
    refresh();
}

void QuestionRow::send()
{
    const auto text = answerToSend(*state_);
    if (!text) return;
    state_->sending = true;
    refresh();
    spawn(model_.executor(), sendQuestionAnswer(QPointer<QuestionRow>(this), QPointer<AppModel>(&model_), task_.id,
                                                question_, *text));
}

void QuestionRow::sendFinished(bool sent)
{
    state_->sending = false;
    if (!sent) {
        refresh();
        return;
    }
    state_->draft.clear();
    closeAnswer();
}

void QuestionRow::withdraw()
{
    spawn(model_.executor(), withdrawTaskQuestion(QPointer<AppModel>(&model_), task_.id, question_));
}

void QuestionRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (built_ && event->type() == QEvent::PaletteChange) refresh();
}

} // namespace kestrove::app
