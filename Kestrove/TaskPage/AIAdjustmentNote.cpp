/*
 * Draws the note that tells the user AI reworded a Task, shows the wording as it was typed, and
 * lets it be put back. The constructor builds the widgets once; after that, changes of state go
 * through refresh(), which asks aiAdjustmentNoteFace() what to show and copies the answer into the
 * widgets. Putting back runs as a coroutine through the model and reports to finishPutBack() with
 * the id of the Task it was started for. That id matters because setTask() can hand the same
 * widget to another Task in the meantime.
 */
#include "Kestrove/TaskPage/AIAdjustmentNote.h"

#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Calendar.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

ThemedLabel* aiNoteText(const QString& text, double points, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(text, colour, parent);
    label->setFont(systemFont(points));
    // Task wording goes through here, so it is held to plain text: QLabel's default would guess,
    // and a title such as "<b>Fix</b>" would lose its tags and turn bold.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Takes guarded pointers because the model or the note may be destroyed before the coroutine runs
// or while it waits. The Task's id travels by value, since the note's own may have changed by the
// end.
Task<void> aiNotePutBack(QPointer<AppModel> model, std::int64_t taskId, QPointer<AIAdjustmentNote> note)
{
    if (model) {
        // The closure holds its own store handle, so the revert goes to the store that was current
        // when the put-back began, even if the model has another by the time it runs.
        AppModel::Operation operation = [store = model->store(), taskId]() {
            return store->revertClarification(taskId);
        };
        co_await model->perform(std::string(Copy::Clarify::putBackDone), std::move(operation));
    }
    // Reached also when the model was already gone, so the note does not stay busy.
    if (note) note->finishPutBack(taskId);
}

} // namespace

// Works out everything the note shows from plain values, without touching a widget. The put-back
// button and the edited line never appear together, as they need opposite values of canRestore.
// With canRestore true and canEdit false neither appears; with canRestore false the edited line
// waits until the typed wording is open.
AIAdjustmentNoteFace aiAdjustmentNoteFace(const AIAdjustment& adjustment, bool canEdit, bool showsTyped,
                                          bool restoring, const platform::Calendar& calendar,
                                          std::string_view locale)
{
    AIAdjustmentNoteFace face;
    face.sentence = Copy::Clarify::rewroteNote(adjustment.adjustedAt, calendar, locale);
    face.showsTyped = showsTyped;
    face.typedTitle = adjustment.originalTitle;
    if (adjustment.originalDescription && !adjustment.originalDescription->empty())
        face.typedDescription = adjustment.originalDescription;
    face.toggle = std::string(showsTyped ? Copy::Clarify::hideTyped : Copy::Clarify::showTyped);
    face.showsPutBack = canEdit && adjustment.canRestore;
    face.putBackBusy = restoring;
    face.showsEditedSince = showsTyped && !adjustment.canRestore;
    return face;
}

AIAdjustmentNote::AIAdjustmentNote(AppModel& model, std::int64_t taskId, bool canEdit, AIAdjustment adjustment,
                                   QWidget* parent)
    : QWidget(parent), model_(&model), taskId_(taskId), canEdit_(canEdit), adjustment_(std::move(adjustment))
{
    setObjectName(QStringLiteral("aiAdjustmentNote"));
    setMaximumWidth(680);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* label = new QWidget(this);
    label->setObjectName(QStringLiteral("aiAdjustmentLabel"));
    label->setAccessibleName(qt(Copy::Clarify::adjustedByAI));
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(6);
    auto* pencil = new SymbolView("pencil.line", 11, toneColor(Tone::info), label);
    pencil->setWeight(1.4);
    labelRow->addWidget(pencil, 0, Qt::AlignVCenter);
    auto* caps = new ThemedLabel(QString(), toneColor(Tone::info), label);
    setCapitalsText(*caps, Copy::Clarify::adjustedByAI);
    caps->setFont(spacedBrandFont("HaasGrotTextTrial-65Medium", 9, 1.98));
    // Read once, as written rather than in the capitals it is drawn in.
    readAsOneElement(*label);
    labelRow->addWidget(caps, 0, Qt::AlignVCenter);
    labelRow->addStretch(1);
    column->addWidget(label);

    sentence_ = aiNoteText({}, 12, Tokens::Palette::text2, this);
    sentence_->setObjectName(QStringLiteral("aiAdjustmentSentence"));
    column->addWidget(sentence_);

    typed_ = new QWidget(this);
    typed_->setObjectName(QStringLiteral("aiAdjustmentTyped"));
    auto* typedColumn = new QVBoxLayout(typed_);
    typedColumn->setContentsMargins(0, 2, 0, 2);
    typedColumn->setSpacing(8);
    // The label is handed back through a reference to the member pointer, so each call fills in
    // typedTitle_ or typedDescription_. Both stay empty until refresh() writes them.
    const auto block = [this, typedColumn](std::string_view heading, ThemedLabel*& value) {
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(aiNoteText(qt(heading), 11, Tokens::Palette::text3, typed_));
        value = aiNoteText({}, 13, Tokens::Palette::text1, typed_);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lines->addWidget(value);
        typedColumn->addLayout(lines);
    };
    block(Copy::Clarify::titleAsTyped, typedTitle_);
    block(Copy::Clarify::descriptionAsTyped, typedDescription_);
    // refresh() does not touch this block's visibility; later only toggleTyped() and setTask()
    // change it.
    typed_->hide();
    column->addWidget(typed_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    toggle_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    toggle_->setObjectName(QStringLiteral("aiAdjustmentToggle"));
    connect(toggle_, &QPushButton::clicked, this, [this] { toggleTyped(); });
    buttons->addWidget(toggle_);
    putBack_ = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, this);
    putBack_->setObjectName(QStringLiteral("aiAdjustmentPutBack"));
    putBack_->setText(qt(Copy::Clarify::putBackTyped));
    connect(putBack_, &QPushButton::clicked, this, [this] { putBack(); });
    buttons->addWidget(putBack_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    editedSince_ = aiNoteText(qt(Copy::Clarify::editedSince), 11, Tokens::Palette::text3, this);
    column->addWidget(editedSince_);
    // The typed wording and the edited line fade in and out in their room, which opens and closes
    // on the same curve, and the buttons below them glide.
    motion_ = new LayoutMotion(*this);
    // Must come last: refresh() dereferences the labels and buttons made above.
    refresh();
}

AIAdjustmentNote::~AIAdjustmentNote() = default;

// For the same Task the open wording and a running put-back are kept, and only the content is
// renewed.
void AIAdjustmentNote::setTask(std::int64_t taskId, bool canEdit, AIAdjustment adjustment)
{
    if (taskId != taskId_) {
        // Another Task's note: it opens closed, and a put-back still on its way is the old Task's.
        taskId_ = taskId;
        showsTyped_ = false;
        restoring_ = false;
        motion_->finish();
        typed_->hide();
    }
    canEdit_ = canEdit;
    adjustment_ = std::move(adjustment);
    refresh();
}

AIAdjustmentNoteFace AIAdjustmentNote::face() const
{
    return aiAdjustmentNoteFace(adjustment_, canEdit_, showsTyped_, restoring_, platform::Calendar::current(),
                                platform::userLocale());
}

void AIAdjustmentNote::toggleTyped()
{
    // Flipped before the motion starts, because face() inside the closure reads it for the new
    // title and the edited line.
    showsTyped_ = !showsTyped_;
    motion_->play(Animation::standard(), [this] {
        typed_->setVisible(showsTyped_);
        // The toggle's title cross-fades as the wording opens or closes.
        crossFadeLabel(*toggle_, qt(face().toggle), motion(Animation::standard(), reducesMotion()));
        refresh();
    });
}

void AIAdjustmentNote::putBack()
{
    // A second press while one put-back runs does nothing, and the right to put back is checked
    // again here, not only through the button's visibility.
    if (restoring_ || !model_ || !face().showsPutBack) return;
    restoring_ = true;
    refresh();
    spawn(model_->executor(), aiNotePutBack(model_, taskId_, QPointer<AIAdjustmentNote>(this)));
}

void AIAdjustmentNote::finishPutBack(std::int64_t taskId)
{
    // If the put-back began for Task 7 and the note now shows Task 8, the late answer is dropped
    // and Task 8's own busy state stands.
    if (taskId != taskId_) return;
    restoring_ = false;
    refresh();
}

void AIAdjustmentNote::refresh()
{
    const AIAdjustmentNoteFace shown = face();
    sentence_->setText(qt(shown.sentence));
    typedTitle_->setText(qt(shown.typedTitle));
    typedDescription_->setText(shown.typedDescription ? qt(*shown.typedDescription)
                                                      : qt(Copy::Clarify::noDescriptionTyped));
    typedDescription_->setColour(shown.typedDescription ? Tokens::Palette::text1 : Tokens::Palette::text3);
    // Written only when it differs, so a refresh that leaves the title as it is does not disturb
    // the button.
    if (toggle_->text() != qt(shown.toggle)) toggle_->setText(qt(shown.toggle));
    putBack_->setVisible(shown.showsPutBack);
    // Pressed from the keyboard, it keeps the keyboard while the wording is put back.
    setBusy(*putBack_, shown.putBackBusy);
    editedSince_->setVisible(shown.showsEditedSince);
}

void AIAdjustmentNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
    painter.setBrush(resolve(Tokens::Palette::surface, *this));
    // A pen 1 wide straddles its path, so the half-point inset keeps the whole line inside the
    // widget: on the left it covers 0 to 1. The radius of 9.5 runs along the line's middle, which
    // makes the outer corner 10.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
}

} // namespace kestrove::app
