/*
 * Shows call transcripts waiting for a Project: a list row for each, and a pane where the user
 * picks Projects or dismisses the transcript. What they show is first worked out by plain
 * functions into row and decision models, which the widgets then copy into their labels and
 * buttons. In the pane, ticks and store changes lead to `apply`, which rebuilds the model from
 * `selection_`, `working_` and the store. `place` and `dismiss` set `working_`, spawn a request
 * that settles the inbox item, and `finished` releases the buttons.
 */
#include "Kestrove/Company/TranscriptQueue.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/LeadingPage.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

namespace TR = Copy::Transcripts;

// The call mark: a waveform in the orange accent on a disc of the orange wash.
class TranscriptCallMark final : public QWidget {
public:
    explicit TranscriptCallMark(QWidget* parent) : QWidget(parent) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(P::attentionFill, *this));
        painter.drawEllipse(QRectF(rect()));
        // Centres the 11-point symbol on the 24-point disc: (24 - 11) / 2 = 6.5.
        const QRectF symbol(QPointF(6.5, 6.5), QSizeF(11, 11));
        drawSymbol(painter, "waveform", symbol, resolve(P::attention, *this), 1.3);
    }
};

// Makes a label that does not ask for wrapping; callers with longer text, such as the detail and
// the note, switch it on themselves.
ThemedLabel* transcriptText(const std::string& text, double size, const ThemedColor& colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size));
    return label;
}

QFont transcriptQuestionFont()
{
    QFont font = brandFont(BrandFace::bold, 28);
    // The spacing is absolute, so it is worked out from the font size: 28 * -0.035 = -0.98 per
    // letter. A new size has to be changed in both places.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 28 * -0.035);
    return font;
}

// The store's answer is not used here: the store reloads the queue and the inbox itself.
Task<void> discardTranscriptAnswer(Task<CallTranscript> answer)
{
    // Awaiting the answer here turns a `Task<CallTranscript>` into the `Task<void>` that the
    // model's operation returns.
    co_await std::move(answer);
}

// `done` runs once the model has finished with the item, and also when the model was already gone.
// It is told nothing about the outcome, so it must suit success and failure alike. The parameters
// are values because the coroutine outlasts the call that spawned it.
Task<void> settleTranscript(QPointer<AppModel> model, std::string key, std::optional<std::string> message,
                            AppModel::Operation operation, std::function<void()> done)
{
    if (model) co_await model->settleInboxItem(std::move(key), std::move(message), std::move(operation));
    done();
}

} // namespace

// Transcript 42 gives "transcript-42". `place` and `dismiss` both settle under this key, so it has
// to match the one the inbox uses for the item.
std::string transcriptInboxKey(std::int64_t transcriptId)
{
    return "transcript-" + std::to_string(transcriptId);
}

std::string transcriptAge(platform::Instant createdAt, platform::Instant now, std::string_view locale)
{
    // The absolute difference is taken, so a creation time slightly ahead of this clock also reads
    // as just now. 59 seconds either way does; exactly 60 goes to the relative format.
    if (std::chrono::abs(now - createdAt) < std::chrono::seconds(60)) return "just now";
    return platform::formatRelativeDate(createdAt, now, locale);
}

TranscriptQueueRowModel transcriptQueueRowModel(const CallTranscript& transcript, bool selected,
                                                platform::Instant now, std::string_view locale)
{
    // Filled by position: title, selected, prompt, age. Reordering the model's fields would swap
    // the texts without a compile error.
    return {transcript.title, selected, std::string(TR::chooseItsProjects), transcriptAge(transcript.createdAt, now, locale)};
}

// Depends only on its inputs, clock and locale included, so the same inputs give the same pane.
TranscriptDecisionModel transcriptDecisionModel(const TranscriptDecisionInputs& inputs)
{
    TranscriptDecisionModel model;
    const auto& transcript = inputs.transcript;
    model.title = transcript.title;
    model.age = transcriptAge(transcript.createdAt, inputs.now, inputs.locale);
    model.ageHelp = KestroveTime::dateTime(transcript.createdAt, inputs.reference, inputs.zone, inputs.locale);
    // A detail that is blank once trimmed is left out, so the pane shows no empty paragraph; any
    // other keeps its text untrimmed.
    if (transcript.detail && !platform::trimmed(*transcript.detail).empty()) model.detail = transcript.detail;
    // Ticks are narrowed to Projects still open, so a ticked Project that was archived neither
    // counts nor enables the button.
    model.chosen = chosenOpenProjectIds(inputs.projects, inputs.selection, inputs.locale);
    // The ids arrive in the checklist's name order; sorting makes them independent of names and
    // locale. Projects listed as 9, 4 become 4, 9.
    std::sort(model.chosen.begin(), model.chosen.end());
    // The message counts the narrowed ids, not the raw ticks: three ticks with one Project
    // archived give a message for two. Without any it stays unset.
    if (!model.chosen.empty()) model.placedMessage = TR::addedToProjects(static_cast<std::int64_t>(model.chosen.size()));
    model.primaryTitle = std::string(inputs.working ? TR::adding : TR::addToTheseProjects);
    // Adding needs at least one open Project ticked, while dismissing needs none. Both wait while
    // a request is under way.
    model.primaryEnabled = !inputs.working && !model.chosen.empty();
    model.dismissEnabled = !inputs.working;
    return model;
}

// ---- Row ----------------------------------------------------------------------------------------

TranscriptQueueRow::TranscriptQueueRow(CallTranscript transcript, bool selected, GlideNamespace* glide,
                                       std::function<void()> select, QWidget* parent)
    : QWidget(parent), transcript_(std::move(transcript))
{
    setObjectName(QStringLiteral("transcriptQueueRow"));
    // Worked out before the widgets are made, since the title, prompt and age labels below take
    // their texts from it.
    shown_ = transcriptQueueRowModel(transcript_, selected, std::chrono::system_clock::now(), platform::userLocale());

    auto* inset = new QHBoxLayout(this);
    inset->setContentsMargins(6, 0, 6, 0);
    inset->setSpacing(0);
    button_ = new RowButton(RowButtonStyle{selected, 8, glide}, this);
    button_->setObjectName(QStringLiteral("transcriptRowButton"));
    // As wide as the list, however long the title: it wraps instead.
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // An empty `select` is allowed: the row then shows but a click does nothing.
    connect(button_, &QAbstractButton::clicked, this, [select = std::move(select)] {
        if (select) select();
    });
    inset->addWidget(button_);

    // Made without a parent; `setContent` hands it to the button once its layout is complete.
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new TranscriptCallMark(label), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    title_ = new LimitedLines(qt(shown_.title), systemFont(13, selected ? QFont::DemiBold : QFont::Medium), P::text1, 2,
                              label);
    title_->setObjectName(QStringLiteral("transcriptTitle"));
    // Wrapped as the selected weight, so that a selection never changes the row's height.
    title_->setWrapsLike(systemFont(13, QFont::DemiBold));
    lines->addWidget(title_);
    auto* prompt = new QHBoxLayout;
    prompt->setSpacing(5);
    prompt->addWidget(transcriptText(shown_.prompt, 11, P::text3, label), 0, Qt::AlignVCenter);
    prompt->addWidget(transcriptText(std::string(TR::separator), 11, P::text3, label), 0, Qt::AlignVCenter);
    age_ = transcriptText(shown_.age, 11, P::text3, label);
    age_->setObjectName(QStringLiteral("transcriptAge"));
    prompt->addWidget(age_, 0, Qt::AlignVCenter);
    prompt->addStretch(1);
    lines->addLayout(prompt);
    row->addLayout(lines, 1);
    button_->setContent(label);
    // The content fills the row's width, its parts at the leading edge.
    button_->layout()->setAlignment(label, Qt::Alignment());
    // Comes last because it needs both `age_` and `button_`; it also gives the button its first
    // accessible name.
    showAge();
}

// Updates the row in place for a newer copy of the transcript. `transcript_` is replaced first
// because the model is built from it, and `setNow` later builds from it again.
void TranscriptQueueRow::showTranscript(CallTranscript transcript, bool selected, platform::Instant now)
{
    transcript_ = std::move(transcript);
    shown_ = transcriptQueueRowModel(transcript_, selected, now, platform::userLocale());
    // Compared first, so that an unchanged title is not set again.
    if (title_->text() != qt(shown_.title)) title_->setText(qt(shown_.title));
    setSelected(selected);
    showAge();
}

void TranscriptQueueRow::setSelected(bool selected)
{
    // Kept in the model because `setNow` passes it on when it rebuilds the row; without this a
    // clock update would carry the old selection.
    shown_.selected = selected;
    // The same two weights as in the constructor. The fade below needs a visible row and a real
    // change of font, so selecting a selected row again plays nothing.
    const QFont font = systemFont(13, selected ? QFont::DemiBold : QFont::Medium);
    // The weight crosses over with the highlight, the words never seen jumping to their new widths.
    if (isVisible() && title_->font() != font)
        crossFadeWords(*title_, [this, &font] { title_->setFont(font); },
                       motion(Animation::brisk(), reducesMotion()));
    else
        title_->setFont(font);
    button_->setSelected(selected);
}

void TranscriptQueueRow::setNow(platform::Instant now)
{
    // The transcript and the selection are the ones already shown, so with time passing only the
    // age needs to be written again.
    shown_ = transcriptQueueRowModel(transcript_, shown_.selected, now, platform::userLocale());
    showAge();
}

void TranscriptQueueRow::showAge()
{
    age_->setText(qt(shown_.age));
    // The spoken name includes the age, so it is renewed with it. It reads title, prompt and age
    // joined by commas, without the separator drawn between the labels.
    button_->setAccessibleName(joinSpoken({qt(shown_.title), qt(shown_.prompt), qt(shown_.age)}, QStringLiteral(", ")));
}

// ---- Pane ---------------------------------------------------------------------------------------

TranscriptDecision::TranscriptDecision(AppModel& model, CallTranscript transcript, QWidget* parent)
    : QWidget(parent), model_(model), transcript_(std::move(transcript))
{
    setObjectName(QStringLiteral("transcriptDecision"));
    // Up to 760 points wide, kept at the leading edge.
    const LeadingPage leading = makeLeadingPage(*this, QStringLiteral("transcriptDecision"), 760, qt(Copy::decisionsDetail));
    scroll_ = leading.scroll;
    QWidget* content = leading.content;
    auto* column = new QVBoxLayout(content);
    // The side margins leave 760 - 32 - 32 = 696 points for the content, the same width the title
    // is given below; change them together.
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(22);

    // Header.
    auto* header = new QVBoxLayout;
    header->setSpacing(10);
    header->addWidget(new SignLabel(std::string(TR::callTranscript), false, P::attention, 10.5, content), 0,
                      Qt::AlignLeft);
    auto* question = new ThemedLabel(qt(TR::whichProject), P::text1, content);
    question->setObjectName(QStringLiteral("transcriptQuestion"));
    question->setFont(transcriptQuestionFont());
    question->setWordWrap(true);
    header->addWidget(question);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    // On one line while it fits, wrapping only when the pane is too narrow for it.
    auto* title = new LimitedLines(qt(transcript_.title), systemFont(12), P::text3, 8, content, 696);
    title->setObjectName(QStringLiteral("transcriptDecisionTitle"));
    line->addWidget(title, 0, Qt::AlignVCenter);
    line->addWidget(transcriptText(std::string(TR::separator), 12, P::text3, content), 0, Qt::AlignVCenter);
    // Starts empty, as does the detail label: `apply` fills both at the end of the constructor.
    age_ = transcriptText({}, 12, P::text3, content);
    age_->setObjectName(QStringLiteral("transcriptDecisionAge"));
    line->addWidget(age_, 0, Qt::AlignVCenter);
    line->addStretch(1);
    header->addLayout(line);
    detail_ = transcriptText({}, 13, P::text2, content);
    detail_->setObjectName(QStringLiteral("transcriptDetail"));
    detail_->setWordWrap(true);
    header->addWidget(detail_);
    column->addLayout(header);

    // The Project choice.
    auto* choice = new QVBoxLayout;
    choice->setSpacing(8);
    // The ticks live in this pane's `selection_`; the checklist reads a copy and hands back a
    // whole new set.
    checklist_ = new InviteProjectsChecklist(
        model_, {[this] { return selection_; }, [this](ProjectIdSet selection) { selection_ = std::move(selection); }},
        content);
    checklist_->setItemSpacing(8);
    // The signal comes after the new set was written, so `apply` already sees the tick that caused
    // it.
    connect(checklist_, &InviteProjectsChecklist::selectionChanged, this, [this] { apply(); });
    choice->addWidget(checklist_);
    column->addLayout(choice);

    auto* note = transcriptText(std::string(TR::wholeTranscriptEach), 11.5, P::text3, content);
    note->setObjectName(QStringLiteral("transcriptNote"));
    note->setWordWrap(true);
    column->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    add_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, content);
    add_->setObjectName(QStringLiteral("addTranscript"));
    connect(add_, &QAbstractButton::clicked, this, [this] { place(); });
    buttons->addWidget(add_, 0, Qt::AlignVCenter);
    dismiss_ = new StyledButton(GhostButtonStyle{ControlSize::regular}, content);
    dismiss_->setObjectName(QStringLiteral("dismissTranscript"));
    dismiss_->setText(qt(TR::notAboutAProject));
    connect(dismiss_, &QAbstractButton::clicked, this, [this] { dismiss(); });
    buttons->addWidget(dismiss_, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    auto* watch = new StoreWatch(model_, this);
    // A Project archived or reopened changes which ticks count, and so whether the add button is
    // enabled, without any click in the pane.
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projects || property == StoreProperty::connection) apply();
    });
    // The time reference goes into the age's tooltip, so a change to it calls for a new `apply`.
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference) apply();
    });
    // Needs every label and button above to exist, as it writes to them.
    apply();
}

QWidget* TranscriptDecision::detailLabel() const
{
    // Null while the transcript has no detail to show, though the hidden label itself still
    // exists.
    return shown_.detail ? detail_ : nullptr;
}

void TranscriptDecision::apply()
{
    // Held by value for the length of the call. Without a store the Projects stay empty, so
    // nothing is chosen and adding is disabled.
    const auto store = model_.store();
    TranscriptDecisionInputs inputs;
    inputs.transcript = transcript_;
    inputs.selection = selection_;
    inputs.working = working_;
    if (store) inputs.projects = store->projects();
    inputs.now = model_.wallClock()->now();
    inputs.reference = model_.timeReference();
    inputs.zone = platform::currentZoneIdentifier();
    inputs.locale = platform::userLocale();
    shown_ = transcriptDecisionModel(inputs);

    age_->setText(qt(shown_.age));
    age_->setToolTip(qt(shown_.ageHelp));
    detail_->setText(qt(shown_.detail.value_or(std::string())));
    // Hidden rather than left blank, so that the layout gives an absent detail no room.
    detail_->setVisible(shown_.detail.has_value());
    add_->setText(qt(shown_.primaryTitle));
    setBusy(*add_, working_, shown_.primaryEnabled);
    setBusy(*dismiss_, working_, shown_.dismissEnabled);
}

void TranscriptDecision::place()
{
    const auto store = model_.store();
    // `shown_` comes from the last `apply`, where `working_` turns this off, so a second press
    // during a request stops here.
    if (!shown_.primaryEnabled || !store) return;
    const std::int64_t id = transcript_.id;
    // Copied so that the operation uses the ids as they were at the press and never reaches back
    // into the pane.
    const std::vector<std::int64_t> chosen = shown_.chosen;
    // Set and applied before the request is spawned, so both buttons are already busy when it
    // starts. `apply` rebuilds `shown_` from the same ticks, so the message taken from it below
    // still belongs to this choice.
    working_ = true;
    apply();
    spawn(model_.executor(),
          settleTranscript(QPointer<AppModel>(&model_), transcriptInboxKey(id), shown_.placedMessage,
                           [store, id, chosen]() -> Task<void> {
                               return discardTranscriptAnswer(store->placeCallTranscript(id, chosen));
                           },
                           [self = QPointer<TranscriptDecision>(this)] {
                               // The pane may be gone by the time the item is settled; the request
                               // itself holds the store and does not need the pane.
                               if (self) self->finished();
                           }));
}

void TranscriptDecision::dismiss()
{
    const auto store = model_.store();
    // Ticks play no part here: a transcript can be dismissed with Projects still ticked, and they
    // are not sent.
    if (!shown_.dismissEnabled || !store) return;
    const std::int64_t id = transcript_.id;
    working_ = true;
    apply();
    // The same path as in `place`, but with no message for the settled item.
    spawn(model_.executor(),
          settleTranscript(QPointer<AppModel>(&model_), transcriptInboxKey(id), std::nullopt,
                           [store, id]() -> Task<void> {
                               return discardTranscriptAnswer(store->dismissCallTranscript(id));
                           },
                           [self = QPointer<TranscriptDecision>(this)] {
                               if (self) self->finished();
                           }));
}

// Reached after `place` and `dismiss`, whatever the outcome. `selection_` is untouched, so if the
// request failed the same choice can be tried again at once.
void TranscriptDecision::finished()
{
    working_ = false;
    apply();
}

} // namespace kestrove::app
