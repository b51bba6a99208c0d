/*
 * Shows one knowledge record that waits on the user and sends the answer, acceptance or rejection
 * through the model. knowledgeDecisionLook turns the record, the typed text and the sending state
 * into a plain look; the widgets are built from it, and refresh works it out again when the text,
 * the store or the sending state changes. A press goes through submit to runKnowledgeSend, a
 * coroutine that may outlive the widget and ends by calling sendEnded if the widget is still
 * there. A newer record comes in through takeRecord, which replaces item_ and knowledge_ first,
 * then look_, and then fits the existing widgets to the difference.
 */
#include "Kestrove/Decisions/KnowledgeDecision.h"

#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ConfirmKey.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Decisions/DecisionCard.h"
#include "Kestrove/Decisions/DecisionsView.h"
#include "Kestrove/Knowledge/CitationChip.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Settings/RuledLabel.h"
#include "Kestrove/TaskPage/PlanPlainButton.h"
#include "Kestrove/Views/FlowLayout.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyDecisionDetail.h"
#include "KestroveKit/Copy/CopySettle.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace SettleText = Copy::Settle;

namespace {

// Keeps the order of alsoWaitingOn, so the first name belongs to the person whose avatar
// makeTrailing shows.
std::vector<std::string> knowledgeWaitingNames(const InboxItem& item)
{
    std::vector<std::string> names;
    for (const Person& person : item.alsoWaitingOn) names.push_back(person.name);
    return names;
}

// The store's answer is not used: the store reloads the Knowledge and the inbox itself.
Task<void> discardKnowledgeAnswer(Task<KnowledgeItem> answer)
{
    co_await std::move(answer);
}

// Sends one decision and follows it to its end, whether or not the view that started it survives.
// Both pointers are weak and are tested again after the wait, since model or view may be destroyed
// while the send is under way. The success callback therefore captures what it needs by value and
// must not rely on the view.
Task<void> runKnowledgeSend(QPointer<AppModel> model, std::string key, AppModel::Operation operation,
                            std::function<void()> succeeded, QPointer<KnowledgeDecision> view)
{
    bool settled = false;
    if (model) settled = co_await model->settleInboxItem(std::move(key), std::nullopt, std::move(operation));
    if (settled) {
        if (succeeded) succeeded();
    } else if (model) {
        // The item is back (or another answer is on its way): show the workspace as the server has it.
        if (const auto store = model->store()) co_await store->loadWorkspace();
    }
    // Reached after success and after failure alike; without it the view would stay in its saving
    // state and refuse further presses.
    if (view) view->sendEnded();
}

// Loads the project's details because the citation chips need them before a source can be opened.
// Does nothing without a store, without citations or when the details are already there. The
// shared pointer is taken by value, so the store stays alive across the wait.
Task<void> loadKnowledgeProject(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, bool cites)
{
    if (!store || !cites || store->projectDetails().contains(projectId)) co_return;
    co_await store->loadProject(projectId);
}

// The line spacing of 4 is repeated where takeRecord puts newer words into these labels; change
// both together, or a paragraph shifts when its record is updated.
ThemedLabel* knowledgeBodyText(const std::string& text, QWidget* parent)
{
    auto* label = new ThemedLabel(QString(), P::text1, parent);
    label->setFont(systemFont(14.5));
    setLineSpacedText(*label, text, 4);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The answer field: a plain multi-line input whose colours follow the appearance it is shown in.
class KnowledgeNoteField final : public QPlainTextEdit {
public:
    explicit KnowledgeNoteField(QWidget* parent) : QPlainTextEdit(parent)
    {
        setObjectName(QStringLiteral("knowledgeDecisionField"));
        setFrameShape(QFrame::NoFrame);
        setFont(systemFont(13.5));
        // Tab moves on to the buttons instead of typing a tab character into the note.
        setTabChangesFocus(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // fitField computes the height from text lines alone, so a document margin would make the
        // field too short for its text.
        document()->setDocumentMargin(0);
        viewport()->setAutoFillBackground(false);
        restyle();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // A forced appearance reaches the field only as a repaint.
        if (appearance_ != appearanceOf(*this)) restyle();
        QPlainTextEdit::paintEvent(event);
    }

private:
    void restyle()
    {
        // Noted before the palette is set: the repaint that setPalette brings about then finds the
        // appearance unchanged and does not restyle again.
        appearance_ = appearanceOf(*this);
        QPalette shown = palette();
        shown.setColor(QPalette::Text, resolve(P::text1, *this));
        shown.setColor(QPalette::PlaceholderText, resolve(P::text3, *this));
        shown.setColor(QPalette::Base, Qt::transparent);
        shown.setColor(QPalette::Window, Qt::transparent);
        setPalette(shown);
    }

    Appearance appearance_ = Appearance::light;
};

} // namespace

namespace {

// True when a source could be opened right now: a source sheet is installed, there is a store, and
// it holds this project's details. openSource relies on all three, as it calls the sheet and looks
// the project up with at().
bool sourcesReadable(const std::shared_ptr<WorkspaceStore>& store, std::int64_t projectId)
{
    return knowledgeSourceSheet() && store && store->projectDetails().contains(projectId);
}

} // namespace

// Works out everything the pane shows from its arguments alone, touching no widget, so it can be
// called at any time and compared with an earlier result. An open item is to be answered; any
// other status is treated as a proposal to accept or reject.
KnowledgeDecisionLook knowledgeDecisionLook(const InboxItem& item, const KnowledgeItem& knowledge,
                                            const std::string& text, bool working, bool sourcesReadable)
{
    KnowledgeDecisionLook look;
    const bool answer = knowledge.status == KnowledgeItemStatus::open;
    look.mode = answer ? KnowledgeDecisionMode::answer : KnowledgeDecisionMode::decision;
    // The status is tested as well as the outcomes: a record that is no longer proposed shows no
    // consequences even if it still carries their texts.
    look.showsConsequences = knowledge.status == KnowledgeItemStatus::proposed && knowledge.hasOutcomes();
    if (look.showsConsequences) {
        look.ifAccepted = knowledge.acceptedOutcome();
        look.ifRejected = knowledge.rejectedOutcome();
    }
    // An empty rationale counts as none, so no heading appears over a blank paragraph and the
    // trailing link can take its place.
    if (knowledge.rationale && !knowledge.rationale->empty()) look.rationale = knowledge.rationale;
    look.showsSources = !knowledge.citations.empty();
    look.chipsEnabled = sourcesReadable;
    look.decisionLabel = std::string(answer ? SettleText::yourAnswer : SettleText::yourDecision);

    const auto names = knowledgeWaitingNames(item);
    // The people also waiting take the place beside the heading first. The link to Knowledge goes
    // there only when nobody else is named and there is no rationale, because the rationale's own
    // heading already carries that link.
    if (const auto waiting = SettleText::alsoWaitingOn(names)) {
        look.trailing = KnowledgeDecisionTrailing::alsoWaiting;
        look.alsoWaitingText = *waiting;
        look.alsoWaitingHelp = SettleText::whoeverDecides(names).value_or(std::string());
    } else if (!look.rationale) {
        look.trailing = KnowledgeDecisionTrailing::openInKnowledge;
    }

    look.prompt = std::string(answer ? SettleText::answerField : SettleText::addNote);
    look.hint = std::string(answer ? SettleText::answerStaysInRecord : SettleText::agentsFollow);
    // Text of nothing but spaces or line breaks counts as blank and keeps Record answer off.
    // Reject and Accept do not look at this: their note is optional. submit trims the same way, so
    // what was judged here is what gets sent.
    const bool blank = platform::trimmed(text, platform::WhiteSpace::unicode).empty();
    look.answerTitle = working ? "Saving" : "Record answer";
    look.answerEnabled = !working && !blank;
    look.rejectTitle = working ? "Saving" : "Reject";
    look.acceptTitle = working ? "Saving" : "Accept";
    look.decideEnabled = !working;
    return look;
}

// Builds the pane for its first record. The look is computed before any widget exists, with no
// text and nothing being sent; refresh at the end repeats it from the real field, which also gives
// the buttons their titles and states.
KnowledgeDecision::KnowledgeDecision(AppModel& model, InboxItem item, KnowledgeItem knowledge, QWidget* parent)
    : QWidget(parent), model_(model), item_(std::move(item)), knowledge_(std::move(knowledge))
{
    setObjectName(QStringLiteral("knowledgeDecision"));
    const auto store = model_.store();
    look_ = knowledgeDecisionLook(item_, knowledge_, {}, false,
                                  sourcesReadable(store, item_.project.id));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(44);

    // No earlier look is passed, so the sections are not shown one by one; they appear together
    // with this widget. They go into the column before the decision is added, which puts the
    // decision below them.
    showSections(std::nullopt);

    // The decision.
    auto* decision = new QVBoxLayout;
    decision->setSpacing(14);
    decisionLabel_ = new RuledLabel(look_.decisionLabel, false, makeTrailing(), this);
    decision->addWidget(decisionLabel_);

    auto* box = new DecisionCard(0, 12, this);
    box->setObjectName(QStringLiteral("knowledgeDecisionBox"));
    auto* fieldHolder = new QWidget(box);
    auto* fieldInset = new QVBoxLayout(fieldHolder);
    fieldInset->setContentsMargins(16, 14, 16, 14);
    field_ = new KnowledgeNoteField(fieldHolder);
    setFieldPrompt(*field_, qt(look_.prompt));
    fieldInset->addWidget(field_);
    fieldHolder->setMinimumHeight(84);
    box->content()->addWidget(fieldHolder);
    box->content()->addWidget(new Hairline(box));
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(16, 10, 10, 10);
    controls->setSpacing(8);
    auto* hint = new ThemedLabel(qt(look_.hint), P::text3, box);
    hint->setObjectName(QStringLiteral("knowledgeDecisionHint"));
    hint->setFont(systemFont(12));
    hint->setWordWrap(true);
    controls->addWidget(hint, 1, Qt::AlignVCenter);
    controls->addSpacing(16);
    controls_ = controls;
    // Needs the box to have its object name and controls_ to be set, since showButtons finds the
    // one by name and adds to the other.
    showButtons();
    box->content()->addLayout(controls);
    decision->addWidget(box);
    column->addLayout(decision);

    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        fitField();
        refresh();
    });
    // A narrower or wider pane wraps the same text into a different number of lines without any
    // textChanged, so the height also follows the document's layout.
    connect(field_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitField(); });
    auto* watch = new StoreWatch(model_, this);
    // The look depends on the store only through whether sources can be read, which these two
    // properties can change. Changes to the record itself arrive through takeRecord.
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectDetails || property == StoreProperty::connection) refresh();
    });
    const bool cites = !knowledge_.citations.empty();
    // The captured flag stays as it was for the first record. When a later record brings another
    // project or other citations, takeRecord starts a load of its own.
    new KeyedTask<std::int64_t>(*this, model_.executor(), item_.project.id,
                                [model = QPointer<AppModel>(&model_), cites](std::int64_t projectId) {
                                    return loadKnowledgeProject(model ? model->store() : nullptr, projectId, cites);
                                });
    fitField();
    refresh();
}

KnowledgeDecision::~KnowledgeDecision() = default;

std::string KnowledgeDecision::text() const { return field_->toPlainText().toStdString(); }

void KnowledgeDecision::setText(const std::string& text) { field_->setPlainText(qt(text)); }

// Brings the sections above the decision in line with look_ and knowledge_, which must already
// hold the new record. An earlier look means the pane may be on screen: Qt does not show a child
// added to a visible parent by itself, so new parts then get an explicit show().
void KnowledgeDecision::showSections(const std::optional<KnowledgeDecisionLook>& before)
{
    // What follows from each answer, why it was proposed and the sources: a part whose pieces stay
    // takes the newer words where it stands; one whose pieces differ is made again, fading.
    auto* column = static_cast<QVBoxLayout*>(layout());
    const auto drop = [this](QWidget*& part) {
        if (!part) return;
        // The link button may live inside the part being removed; its pointer is cleared first so
        // that it does not outlast the button.
        if (openButton_ && part->isAncestorOf(openButton_)) openButton_ = nullptr;
        // deleteLater waits for the event loop, so the part is hidden at once rather than staying
        // visible until then.
        part->hide();
        part->deleteLater();
        part = nullptr;
    };
    int at = 0;
    // Compares which sides have a text, not what they say. If only the wording of the accepted
    // outcome changed, the row stays and takeRecord rewrites its label; if a rejected outcome was
    // added to it, the row is made again.
    const bool sameSides = before && before->showsConsequences == look_.showsConsequences &&
                           before->ifAccepted.has_value() == look_.ifAccepted.has_value() &&
                           before->ifRejected.has_value() == look_.ifRejected.has_value();
    if (!sameSides) drop(consequences_);
    if (look_.showsConsequences && !consequences_) {
        consequences_ = new QWidget(this);
        consequences_->setObjectName(QStringLiteral("knowledgeConsequences"));
        auto* row = new QHBoxLayout(consequences_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(32);
        const auto addSide = [&](std::string_view label, const std::optional<std::string>& text, const char* name) {
            auto* side = new QWidget(consequences_);
            if (text) {
                auto* stack = new QVBoxLayout(side);
                stack->setContentsMargins(0, 0, 0, 0);
                stack->setSpacing(14);
                stack->addWidget(new RuledLabel(std::string(label), false, nullptr, side));
                auto* body = knowledgeBodyText(*text, side);
                body->setObjectName(QLatin1String(name));
                stack->addWidget(body);
            } else {
                // Keeps its half of the row.
                side->setFixedHeight(0);
            }
            // Ignoring the width the text would like, together with the equal stretch, keeps both
            // halves equally wide however long one outcome is.
            side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(side, 1, Qt::AlignTop);
        };
        addSide(SettleText::ifYouAccept, look_.ifAccepted, "knowledgeIfAccepted");
        addSide(SettleText::ifYouReject, look_.ifRejected, "knowledgeIfRejected");
        column->insertWidget(at, consequences_);
        if (before) consequences_->show();
    }
    if (consequences_) ++at;

    if (before && before->rationale.has_value() != look_.rationale.has_value()) drop(why_);
    if (look_.rationale && !why_) {
        why_ = new QWidget(this);
        why_->setObjectName(QStringLiteral("knowledgeWhy"));
        auto* why = new QVBoxLayout(why_);
        why->setContentsMargins(0, 0, 0, 0);
        why->setSpacing(14);
        auto* open = makeOpenButton(why_);
        why->addWidget(new RuledLabel(std::string(SettleText::why), false, open, why_));
        auto* rationale = knowledgeBodyText(*look_.rationale, why_);
        rationale->setObjectName(QStringLiteral("knowledgeRationale"));
        why->addWidget(rationale);
        column->insertWidget(at, why_);
        if (before) why_->show();
        // There is one link button at a time: a rationale rules out the link as trailing widget.
        // When takeRecord adds a rationale, this already points to the new button before the old
        // trailing one is replaced.
        openButton_ = open;
    }
    if (why_) ++at;

    if (!look_.showsSources) {
        drop(sources_);
        // The chips are children of the removed section, and refresh walks this list, so it has to
        // be emptied along with it.
        chips_.clear();
        return;
    }
    if (!sources_) {
        sources_ = new QWidget(this);
        sources_->setObjectName(QStringLiteral("knowledgeSources"));
        auto* sources = new QVBoxLayout(sources_);
        sources->setContentsMargins(0, 0, 0, 0);
        sources->setSpacing(14);
        sources->addWidget(new RuledLabel(std::string(SettleText::sources), false, nullptr, sources_));
        auto* chipsHolder = new QWidget(sources_);
        chipsHolder->setObjectName(QStringLiteral("knowledgeSourceChips"));
        auto* flow = new FlowLayout(chipsHolder, 5, 5);
        flow->setContentsMargins(0, 0, 0, 0);
        sources->addWidget(chipsHolder);
        column->insertWidget(at, sources_);
        if (before) sources_->show();
    }
    // A citation shown before keeps its chip, under the pointer too.
    auto* chipsHolder = sources_->findChild<QWidget*>(QStringLiteral("knowledgeSourceChips"));
    // Emptying the layout deletes its items but not the chips, which remain children of the
    // holder. They are then added again in the order of the new citations.
    auto* flow = static_cast<FlowLayout*>(chipsHolder->layout());
    while (flow->count() > 0) delete flow->takeAt(0);
    std::vector<CitationChip*> old = std::exchange(chips_, {});
    for (const KnowledgeCitation& citation : knowledge_.citations) {
        const auto found =
            std::find_if(old.begin(), old.end(), [&](CitationChip* chip) { return chip && chip->citation() == citation; });
        // Taking the chip out of the old list lets it be used once only, so equal citations each
        // get a chip. With old chips A, B and new citations B, A, A, the first two are reused and
        // the third is made new. Whatever is left in the old list is removed below.
        CitationChip* chip = found == old.end() ? nullptr : std::exchange(*found, nullptr);
        if (!chip) {
            const SourceFocus focus{citation.sourceId, citation.passageId};
            chip = new CitationChip(citation, [this, focus] { openSource(focus); }, chipsHolder);
            if (before) chip->show();
        }
        flow->addWidget(chip);
        chips_.push_back(chip);
    }
    for (CitationChip* gone : old)
        if (gone) {
            gone->hide();
            gone->deleteLater();
        }
}

namespace {

// The pointer finds the help over the whole line; a screen reader, which passes the nameless line
// by, hears it with the words it explains: what the help says beyond them.
void describeAlsoWaiting(QLabel& text, const KnowledgeDecisionLook& look)
{
    // With the text "X" on the line and the help "X. Y", the description becomes "Y". Help that
    // does not begin with the shown text is given whole.
    QString help = qt(look.alsoWaitingHelp);
    if (const QString shown = qt(look.alsoWaitingText); !shown.isEmpty() && help.startsWith(shown)) {
        help.remove(0, shown.size());
        while (!help.isEmpty() && (help.front() == QLatin1Char('.') || help.front().isSpace())) help.remove(0, 1);
    }
    text.setAccessibleDescription(help);
}

} // namespace

// Makes the widget beside the decision's heading for the current look, or returns null when there
// is none. Resets alsoWaiting_ first, so takeRecord does not go on updating a line that has been
// replaced. The avatar takes the first person, which relies on the waiting text existing only when
// somebody is named.
QWidget* KnowledgeDecision::makeTrailing()
{
    alsoWaiting_ = nullptr;
    if (look_.trailing == KnowledgeDecisionTrailing::alsoWaiting) {
        alsoWaiting_ = new QWidget(this);
        alsoWaiting_->setObjectName(QStringLiteral("knowledgeAlsoWaiting"));
        auto* line = new QHBoxLayout(alsoWaiting_);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new Avatar(item_.alsoWaitingOn.front(), 18, AvatarRole::plain, alsoWaiting_), 0,
                        Qt::AlignVCenter);
        auto* text = new ThemedLabel(qt(look_.alsoWaitingText), P::text3, alsoWaiting_);
        text->setObjectName(QStringLiteral("knowledgeAlsoWaitingText"));
        text->setFont(systemFont(12));
        text->setElided(true);
        line->addWidget(text, 0, Qt::AlignVCenter);
        alsoWaiting_->setToolTip(qt(look_.alsoWaitingHelp));
        describeAlsoWaiting(*text, look_);
        // Remembers whom the avatar was made for. By the time takeRecord asks whether the line can
        // stay, item_ already holds the newer people.
        alsoWaitingPerson_ = item_.alsoWaitingOn.front();
        return alsoWaiting_;
    }
    if (look_.trailing == KnowledgeDecisionTrailing::openInKnowledge) {
        openButton_ = makeOpenButton(this);
        return openButton_;
    }
    return nullptr;
}

// Makes the buttons for the current mode and leaves them without titles; refresh supplies those
// and must follow. The buttons get the box as parent because the constructor calls this before the
// row of controls is part of the box's layout.
void KnowledgeDecision::showButtons()
{
    // Answer mode: one button; decision mode: Reject then Accept.
    auto* box = findChild<QWidget*>(QStringLiteral("knowledgeDecisionBox"));
    const bool answers = look_.mode == KnowledgeDecisionMode::answer;
    // Keeps the buttons, and with them focus and hover, when the mode is unchanged. The second
    // test matters on the first call: in decision mode answer_ is rightly null, but reject_ is
    // null too, so the buttons are still to be made.
    if (answers == (answer_ != nullptr) && (answer_ || reject_)) return;
    for (StyledButton** button : {&answer_, &reject_, &accept_})
        if (*button) {
            (*button)->hide();
            (*button)->deleteLater();
            *button = nullptr;
        }
    // The confirm key was made for the answer button being removed, so it goes with it. Decision
    // mode makes no such key.
    delete answerKey_;
    answerKey_ = nullptr;
    const bool shown = box->isVisible();
    if (answers) {
        answer_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, box);
        answer_->setObjectName(QStringLiteral("knowledgeRecordAnswer"));
        connect(answer_, &QAbstractButton::clicked, this, [this] { recordAnswer(); });
        controls_->addWidget(answer_, 0, Qt::AlignVCenter);
        answerKey_ = confirmKeyIn(*this, [this] { recordAnswer(); }, {answer_});
    } else {
        reject_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, box);
        reject_->setObjectName(QStringLiteral("knowledgeReject"));
        connect(reject_, &QAbstractButton::clicked, this, [this] { rejectProposal(); });
        controls_->addWidget(reject_, 0, Qt::AlignVCenter);
        accept_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, box);
        accept_->setObjectName(QStringLiteral("knowledgeAccept"));
        connect(accept_, &QAbstractButton::clicked, this, [this] { acceptProposal(); });
        controls_->addWidget(accept_, 0, Qt::AlignVCenter);
    }
    if (shown)
        for (StyledButton* button : {answer_, reject_, accept_})
            if (button) button->show();
}

// Takes a newer version of the record while the user may be typing or a send may be running. The
// field is not rebuilt and working_ is carried into the new look, so neither the note nor the
// saving state is lost.
void KnowledgeDecision::takeRecord(const InboxItem& item, const KnowledgeItem& knowledge)
{
    // In place, whatever changed: the note being typed keeps its cursor and undo; a part that
    // comes or goes fades, what follows gliding.
    const KnowledgeDecisionLook before = look_;
    // Has to be worked out before the members are overwritten. Changed citations count as well: a
    // record that cited nothing loaded no project, so its first citation needs the load even
    // though the project is the same.
    const bool otherProject = item.project.id != item_.project.id || knowledge.citations != knowledge_.citations;
    item_ = item;
    knowledge_ = knowledge;
    look_ = knowledgeDecisionLook(item_, knowledge_, text(), working_, sourcesReadable(model_.store(), item_.project.id));
    if (!motion_) motion_ = new LayoutMotion(*this, {3});
    // The changes capture the earlier look by reference, and the lines below update the widgets
    // made here, so this relies on play running them before it returns.
    motion_->play(Animation::standard(), [&] {
        showSections(before);
        // The same kind of trailing widget can stay, except that a waiting line must still start
        // with the same person, as its avatar is not updated. A change among the others only
        // alters the words, which are set further down.
        const bool sameTrailing =
            look_.trailing == before.trailing &&
            (look_.trailing != KnowledgeDecisionTrailing::alsoWaiting || alsoWaitingPerson_ == item_.alsoWaitingOn.front());
        if (!sameTrailing) {
            // Cleared only when the button sits in the heading that is about to change; a button
            // just made beside the rationale keeps its pointer.
            if (openButton_ && decisionLabel_->isAncestorOf(openButton_)) openButton_ = nullptr;
            decisionLabel_->setTrailing(makeTrailing());
            if (QWidget* trailing = decisionLabel_->trailing()) trailing->show();
        }
        showButtons();
    });
    if (otherProject) {
        const bool cites = !knowledge_.citations.empty();
        spawn(model_.executor(), loadKnowledgeProject(model_.store(), item_.project.id, cites));
    }
    refresh();
    const auto show = [this](const char* name, const std::optional<std::string>& text) {
        // Sections that stayed still hold the earlier words. For one made anew this sets nothing
        // different, and a missing label or text is passed over.
        if (auto* label = findChild<QLabel*>(QLatin1String(name)); label && text) setLineSpacedText(*label, *text, 4);
    };
    show("knowledgeIfAccepted", look_.ifAccepted);
    show("knowledgeIfRejected", look_.ifRejected);
    show("knowledgeRationale", look_.rationale);
    decisionLabel_->setText(look_.decisionLabel);
    setFieldPrompt(*field_, qt(look_.prompt));
    if (auto* hint = findChild<QLabel*>(QStringLiteral("knowledgeDecisionHint"))) hint->setText(qt(look_.hint));
    if (alsoWaiting_) {
        alsoWaiting_->setToolTip(qt(look_.alsoWaitingHelp));
        if (auto* text = alsoWaiting_->findChild<QLabel*>(QStringLiteral("knowledgeAlsoWaitingText"))) {
            text->setText(qt(look_.alsoWaitingText));
            describeAlsoWaiting(*text, look_);
        }
    }
}

QWidget* KnowledgeDecision::makeOpenButton(QWidget* parent)
{
    auto* button = new PlanPlainButton(parent);
    button->setObjectName(QStringLiteral("openInKnowledge"));
    button->content()->setSpacing(5);
    auto* label = new ThemedLabel(qt(SettleText::openInKnowledge), P::text2, button);
    label->setFont(systemFont(12, QFont::Medium));
    button->addLabel(label);
    button->addLabel(new SymbolView("arrow.right", 10, P::text2, button));
    button->setText(qt(SettleText::openInKnowledge));
    button->setAccessibleName(qt(SettleText::openInKnowledge));
    connect(button, &QAbstractButton::clicked, this, [this] { openInKnowledge(); });
    return button;
}

// Makes the field as tall as its wrapped text, within what visibleLineCount allows. If that gives
// 5 lines at a spacing of 16.3, the height is 81.5 rounded up to 82, so the last line is not cut.
void KnowledgeDecision::fitField()
{
    const QFontMetricsF metrics(field_->font());
    int lines = 0;
    // Counts wrapped lines, not paragraphs, and takes a paragraph that has no layout yet as one
    // line. Three paragraphs with 1 line, 3 lines and no layout make 5.
    for (auto block = field_->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() != nullptr && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    field_->setFixedHeight(static_cast<int>(std::ceil(visibleLineCount(lines) * metrics.lineSpacing())));
}

// Computes the look afresh and applies the parts that change while typing or sending: chips,
// button titles and states. It makes or removes no widgets; a different mode or section needs
// takeRecord. The action methods test look_, so call this after changing anything it depends on.
void KnowledgeDecision::refresh()
{
    const auto store = model_.store();
    look_ = knowledgeDecisionLook(item_, knowledge_, text(), working_,
                                  sourcesReadable(store, item_.project.id));
    for (CitationChip* chip : chips_) chip->setEnabled(look_.chipsEnabled);
    if (answer_) {
        answer_->setText(qt(look_.answerTitle));
        // Saving what was pressed: the keyboard that pressed it stays on it.
        setBusy(*answer_, working_, look_.answerEnabled);
        // The key follows the button, so it cannot record a blank answer or send a second time
        // while saving.
        answerKey_->setEnabled(look_.answerEnabled);
    }
    // Reject and Accept are made and removed together in showButtons, so testing one covers both.
    if (reject_) {
        reject_->setText(qt(look_.rejectTitle));
        setBusy(*reject_, !look_.decideEnabled);
        accept_->setText(qt(look_.acceptTitle));
        setBusy(*accept_, !look_.decideEnabled);
    }
}

// The common path of all three actions. Ignores a press while a send is running or when there is
// no store. The text is trimmed and copied at the press, so typing on during the send does not
// change what is sent.
void KnowledgeDecision::submit(Send operation, std::function<void()> succeeded)
{
    const auto store = model_.store();
    if (working_ || !store) return;
    const std::string trimmedText = platform::trimmed(text(), platform::WhiteSpace::unicode);
    // Set before the coroutine starts, because sendEnded clears it: the other way round, a send
    // that ended at once would leave the view saving.
    working_ = true;
    refresh();
    AppModel::Operation send = [operation = std::move(operation), trimmedText] { return operation(trimmedText); };
    spawn(model_.executor(), runKnowledgeSend(QPointer<AppModel>(&model_), item_.key, std::move(send),
                                              std::move(succeeded), QPointer<KnowledgeDecision>(this)));
}

// Reached from both the button and the confirm key, so it checks the state itself instead of
// relying on a disabled control.
void KnowledgeDecision::recordAnswer()
{
    if (!look_.answerEnabled || look_.mode != KnowledgeDecisionMode::answer) return;
    const auto store = model_.store();
    const std::int64_t id = knowledge_.id;
    // The store is captured, so the answer goes to the one present at the press. It may be null
    // here, but submit then returns before this is ever called.
    submit([store, id](std::string answer) { return discardKnowledgeAnswer(store->resolveKnowledgeItem(id, answer)); },
           [model = QPointer<AppModel>(&model_), reference = knowledge_.reference] {
               if (model)
                   model->showToast(Copy::DecisionDetail::knowledgeAnswered(reference), Tone::positive,
                                    "checkmark.circle");
           });
}

namespace {

// "<reference> accepted." (or rejected) with an Undo that reopens the item.
std::function<void()> knowledgeDecidedToast(QPointer<AppModel> model, std::string message, std::string key,
                                            std::int64_t id, std::string reference)
{
    // Runs only after the decision has settled, possibly without the view. The Undo holds its own
    // copies because the toast keeps it beyond this call. Rejected items go through undoAccepted
    // too, as a list of one.
    return [model, message = std::move(message), key = std::move(key), id, reference = std::move(reference)] {
        if (!model) return;
        ToastAction undo{std::string(SettleText::undo), [model, key, id, reference]() -> Task<void> {
                             return DecisionsView::undoAccepted(model, {SettledProposal{key, id}},
                                                                SettleText::waitsOnYouAgain(reference));
                         }};
        model->showToast(message, Tone::positive, "checkmark.circle", std::move(undo));
    };
}

} // namespace

// The note may be empty, so unlike an answer this needs no text. Key, id and reference are copied
// now: takeRecord may put another record in place before the send ends.
void KnowledgeDecision::acceptProposal()
{
    if (!look_.decideEnabled || look_.mode != KnowledgeDecisionMode::decision) return;
    const auto store = model_.store();
    const std::int64_t id = knowledge_.id;
    submit([store, id](std::string note) { return discardKnowledgeAnswer(store->acceptKnowledgeItem(id, note)); },
           knowledgeDecidedToast(QPointer<AppModel>(&model_), SettleText::accepted(knowledge_.reference), item_.key, id,
                                 knowledge_.reference));
}

void KnowledgeDecision::rejectProposal()
{
    if (!look_.decideEnabled || look_.mode != KnowledgeDecisionMode::decision) return;
    const auto store = model_.store();
    const std::int64_t id = knowledge_.id;
    submit([store, id](std::string note) { return discardKnowledgeAnswer(store->rejectKnowledgeItem(id, note)); },
           knowledgeDecidedToast(QPointer<AppModel>(&model_), SettleText::rejected(knowledge_.reference), item_.key, id,
                                 knowledge_.reference));
}

// Sets the project's mode and drops its board focus before navigating, so the project page already
// finds the knowledge mode when it opens.
void KnowledgeDecision::openInKnowledge()
{
    const std::int64_t projectId = item_.project.id;
    model_.revealProject(projectId);
    model_.editProjectModes([projectId](std::map<std::int64_t, ProjectMode>& modes) {
        modes[projectId] = ProjectMode::knowledge;
    });
    model_.editBoardFocus([projectId](std::map<std::int64_t, StageCategory>& focus) { focus.erase(projectId); });
    model_.navigate(Destination::project(projectId));
}

void KnowledgeDecision::openSource(SourceFocus focus)
{
    const auto store = model_.store();
    // Checked again at the click, since the details may have gone after the chip was last enabled,
    // and at() below throws for a missing project.
    if (!sourcesReadable(store, item_.project.id)) return;
    focus_ = focus;
    // A copy, so the sheet's argument stays valid even if the store replaces its project details
    // during the call.
    const ProjectDetail project = store->projectDetails().at(item_.project.id);
    knowledgeSourceSheet()(model_, project, focus, this);
}

// Called by runKnowledgeSend when the send is over. Refreshing from the text now in the field
// means Record answer comes back enabled only if that text is not blank.
void KnowledgeDecision::sendEnded()
{
    working_ = false;
    refresh();
}

} // namespace kestrove::app
