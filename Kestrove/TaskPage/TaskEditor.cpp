/*
 * Builds the editing sheet and keeps its typed texts, its Save button and its reassessment notice
 * in step. Each edit writes into texts_ and calls refresh(), which computes a new TaskEditorLook
 * from those texts and the current Task and applies it. setTask() takes the same path with a new
 * record, so typed text is compared with the latest Task and is not replaced by it. Closing goes
 * through accept() or reject(), which share answered_ so that at most one of the two actions runs,
 * and only once.
 */
#include "Kestrove/TaskPage/TaskEditor.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/Announcements.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

TaskEditorLook TaskEditorLook::of(const TaskDetail& task, const std::string& title, const std::string& description,
                                  const std::string& criteria)
{
    TaskEditorLook look;
    look.header = Copy::TaskPage::editorTitle(task.identifier);
    look.showsCriteria = task.permissions.canEdit;
    // Both conditions are needed: a changed title alone does not bring the notice, nor does a
    // changed description while readiness is not approved.
    look.showsReassessment =
        task.readinessStatus == ReadinessStatus::approved && requirementsChanged(task, description, criteria);
    // Line breaks are kept: a title of blank lines still has text.
    look.saveEnabled = !platform::trimmed(title, platform::WhiteSpace::horizontal).empty();
    return look;
}

TaskEditorDraft startingTexts(const TaskDetail& task, const std::optional<TaskEditorDraft>& draft)
{
    // A given draft is taken whole, so a field left empty in it stays empty and is not filled from
    // the Task.
    if (draft) return *draft;
    return {task.title, task.description.value_or(std::string()), task.acceptanceCriteria.value_or(std::string()),
            task.permissions.canEdit};
}

bool requirementsChanged(const TaskDetail& task, const std::string& description, const std::string& criteria)
{
    // An absent text equals an empty one, so typing into a Task without a description and clearing
    // it again counts as no change. Nothing is trimmed: one added space is a change.
    return description != task.description.value_or(std::string()) ||
           criteria != task.acceptanceCriteria.value_or(std::string());
}

// The texts are read from task_, not from the parameter, which has been moved from by then. This
// relies on task_ being declared before texts_.
TaskEditor::TaskEditor(TaskDetail task, std::optional<Draft> draft, std::function<void(Draft)> save,
                       std::function<void()> cancel, QWidget* parent)
    : QDialog(parent), task_(std::move(task)), texts_(startingTexts(task_, draft)), save_action_(std::move(save)),
      cancel_action_(std::move(cancel))
{
    setObjectName(QStringLiteral("taskEditor"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    // Needed before any widget is made: the header, the presence of the criteria field and the
    // notice's first visibility all come from it.
    look_ = TaskEditorLook::of(task_, texts_.title, texts_.description, texts_.criteria);
    setWindowTitle(qt(look_.header));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* header = new ThemedLabel(qt(look_.header), P::text1, this);
    header->setObjectName(QStringLiteral("title"));
    header->setFont(brandFont("HaasGrotTextTrial-75Bold", 20));
    column->addWidget(header);

    KestroveTextField::Options titleOptions;
    titleOptions.title = qt(Copy::TaskPage::titleField);
    titleOptions.text = QString::fromStdString(texts_.title);
    title_ = new KestroveTextField(titleOptions, this);
    title_->setObjectName(QStringLiteral("titleField"));
    connect(title_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        texts_.title = text.toStdString();
        refresh();
    });
    column->addWidget(title_);

    KestroveTextField::Options descriptionOptions;
    descriptionOptions.title = qt(Copy::TaskPage::descriptionField);
    descriptionOptions.text = QString::fromStdString(texts_.description);
    descriptionOptions.prompt = qt(Copy::TaskPage::descriptionPrompt);
    descriptionOptions.axis = FieldAxis::vertical;
    description_ = new KestroveTextField(descriptionOptions, this);
    description_->setObjectName(QStringLiteral("descriptionField"));
    connect(description_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        texts_.description = text.toStdString();
        refresh();
    });
    column->addWidget(description_);

    // Decided once, at construction. Without the permission criteria_ stays null, so users of
    // criteriaField() must allow for that; a later setTask() neither adds nor removes the field.
    if (look_.showsCriteria) {
        KestroveTextField::Options criteriaOptions;
        criteriaOptions.title = qt(Copy::TaskPage::criteriaField);
        criteriaOptions.text = QString::fromStdString(texts_.criteria);
        criteriaOptions.prompt = qt(Copy::TaskPage::criteriaPrompt);
        criteriaOptions.axis = FieldAxis::vertical;
        criteria_ = new KestroveTextField(criteriaOptions, this);
        criteria_->setObjectName(QStringLiteral("criteriaField"));
        connect(criteria_, &KestroveTextField::textEdited, this, [this](const QString& text) {
            texts_.criteria = text.toStdString();
            refresh();
        });
        column->addWidget(criteria_);
    }

    notice_ = new QWidget(this);
    notice_->setObjectName(QStringLiteral("reassessmentNotice"));
    auto* noticeRow = new QHBoxLayout(notice_);
    noticeRow->setContentsMargins(0, 0, 0, 0);
    noticeRow->setSpacing(6);
    noticeRow->addWidget(new SymbolView("arrow.triangle.2.circlepath", 12, P::attention, notice_), 0, Qt::AlignTop);
    auto* noticeText = new ThemedLabel(qt(Copy::TaskPage::reassessmentNotice), P::attention, notice_);
    noticeText->setFont(systemFont(12));
    noticeText->setWordWrap(true);
    noticeRow->addWidget(noticeText, 1);
    // Set directly because refresh() acts only on a change. A restored draft that already differs
    // from an approved Task opens with the notice in place, without animation or announcement.
    notice_->setVisible(look_.showsReassessment);
    column->addWidget(notice_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    cancel_ = sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(Copy::TaskPage::cancel));
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(cancel_);
    save_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, this);
    save_->setObjectName(QStringLiteral("saveButton"));
    save_->setText(qt(Copy::TaskPage::save));
    save_->setDefault(true);
    // accept() is virtual, so the click runs the override below with its checks.
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    // Must exist before refresh() can run, which uses it when the notice changes.
    height_ = new SheetHeight(*this, sheetWidth);
    refresh();
    height_->fit();
}

TaskEditor::~TaskEditor() = default;

void TaskEditor::setTask(TaskDetail task)
{
    // The typed texts stay. If the new record's description differs from what is typed and
    // readiness is approved, the notice appears without a keystroke.
    task_ = std::move(task);
    refresh();
}

TaskEditor::Draft TaskEditor::draft() const
{
    Draft made = texts_;
    // Taken from the current Task, not from the draft the sheet started with, so a permission
    // changed through setTask() counts. makeChanges() leaves the criteria out when this is false.
    made.canEditCriteria = task_.permissions.canEdit;
    return made;
}

void TaskEditor::refresh()
{
    const auto next = TaskEditorLook::of(task_, texts_.title, texts_.description, texts_.criteria);
    // Compared before look_ is overwritten; afterwards the old state is gone and the notice would
    // never change.
    const bool noticeChanged = next.showsReassessment != look_.showsReassessment;
    look_ = next;
    // Applied before the early return, since Save can change while the notice does not, as when
    // the title is cleared.
    save_->setEnabled(look_.saveEnabled);
    if (!noticeChanged) return;
    // The sheet takes its new height on the same curve as the notice fades, the buttons gliding;
    // the sheet plays it whatever Reduce Motion says.
    height_->change([this] { notice_->setVisible(look_.showsReassessment); }, Animation::standard().keepingCurve());
    // It comes beside the field being typed in, which keeps the focus: a screen reader hears it as
    // it comes, and no longer once typing has taken it away.
    const QString notice = qt(Copy::TaskPage::reassessmentNotice);
    if (look_.showsReassessment)
        announce(this, notice);
    else
        withdrawAnnouncement(this, notice);
}

void TaskEditor::accept()
{
    // Return reaches the default button even while Save is disabled.
    if (answered_ || !look_.saveEnabled) return;
    // Set before the action runs, so that an action which leads back into accept() or reject()
    // cannot start a second one.
    answered_ = true;
    // The action receives its draft before the dialog closes. An empty function is allowed and
    // skipped.
    if (save_action_) save_action_(draft());
    QDialog::accept();
}

void TaskEditor::reject()
{
    // Escape and closing the window arrive here too, so both count as Cancel. Once an answer was
    // given, the dialog still closes but the cancel action stays silent.
    if (!answered_) {
        answered_ = true;
        if (cancel_action_) cancel_action_();
    }
    QDialog::reject();
}

void TaskEditor::showEvent(QShowEvent* event)
{
    // The base class goes first, so the focus set below is the one that remains.
    QDialog::showEvent(event);
    // The keyboard starts on the sheet itself, where Qt would put it in the first field as the
    // window comes forward: Tab then enters the fields in order, and Return and Escape still reach
    // Save and Cancel.
    setFocus(Qt::OtherFocusReason);
}

void TaskEditor::paintEvent(QPaintEvent*)
{
    // The colour is resolved for this widget at each paint, not stored.
    QPainter(this).fillRect(rect(), resolve(P::surface, *this));
}

} // namespace kestrove::app
