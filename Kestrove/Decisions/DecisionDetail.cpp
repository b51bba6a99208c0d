/*
 * Builds the pane for one inbox item and keeps it current: a ruled label, a header, then one block
 * of answers chosen by decisionActionBlock. The build methods make and place the widgets; refresh
 * then sets what depends on the clock, the stored Task, the typed answer and working_. A newer
 * record with the same key comes in through setItem, which keeps the pieces that still fit and
 * remakes the others. Pressing an answer sets working_ and starts a send that can outlast the
 * pane, and sendEnded clears working_ if the pane still stands.
 */
#include "Kestrove/Decisions/DecisionDetail.h"

#include "Kestrove/Views/DiscardItems.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/History/TaskStanding.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Decisions/DecisionCard.h"
#include "Kestrove/Decisions/KnowledgeDecision.h"
#include "Kestrove/Decisions/QuestionDecision.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ConfirmKey.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Settings/RuledLabel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/TaskPage/CriteriaList.h"
#include "Kestrove/TaskPage/HumanUpdateComposer.h"
#include "Kestrove/TaskPage/NextStepBar.h"
#include "Kestrove/TaskPage/PlanPlainButton.h"
#include "Kestrove/Inspector/TaskDates.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/LeadingPage.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopyDecisionDetail.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Copy/CopySettle.h"
#include "KestroveKit/Copy/CopyTaskCard.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/DecisionRequest.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace D = Copy::DecisionDetail;

namespace {

ThemedLabel* detailText(const std::string& text, double size, const ThemedColor& colour, QWidget* parent,
                        QFont::Weight weight = QFont::Normal)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size, weight));
    return label;
}

ThemedLabel* wrappingDetailText(const std::string& text, double size, const ThemedColor& colour, QWidget* parent)
{
    auto* label = detailText(text, size, colour, parent);
    label->setWordWrap(true);
    return label;
}

// The store's answer is not used: the store schedules its follow-up reloads itself.
template <class Answer>
Task<void> discardDecisionAnswer(Task<Answer> answer)
{
    co_await std::move(answer);
}

// Both pointers are QPointers because the send suspends: the item may be settled and its pane
// deleted before the answer is back. The pane is therefore looked at only after the wait, and a
// pane that is gone gets no sendEnded. The key, message and operation are held by value, so
// nothing here reads the pane's members.
Task<void> runDecisionSend(QPointer<AppModel> model, std::string key, std::optional<std::string> message,
                           AppModel::Operation operation, QPointer<DecisionDetail> pane)
{
    if (model) co_await model->settleInboxItem(std::move(key), std::move(message), std::move(operation));
    if (pane) pane->sendEnded();
}

// Takes the store as a shared pointer by value, so the coroutine itself keeps it alive until the
// load ends. With no store, or an item that names no Task, it finishes without loading.
Task<void> loadDecisionTask(std::shared_ptr<WorkspaceStore> store, std::optional<std::int64_t> taskId)
{
    if (!store || !taskId) co_return;
    co_await store->loadTask(*taskId);
}

// A Task's section: the shared header over its content, 10 points apart.
QVBoxLayout* decisionSection(const std::string& title, QVBoxLayout& into, QWidget* parent, int spacing = 10)
{
    auto* section = new QVBoxLayout;
    section->setSpacing(spacing);
    section->addWidget(new SectionHeader(title, std::nullopt, nullptr, parent));
    // Joined to the column while it holds only its header; the caller fills the returned layout,
    // which `into` now owns.
    into.addLayout(section);
    return section;
}

} // namespace

// Builds the whole pane in one pass and ends with refresh, because the build methods leave some
// words unset: the record and acknowledge buttons have no title until then, and a Task block has
// only its spinner. The model is held by reference and must outlive the pane.
DecisionDetail::DecisionDetail(AppModel& model, InboxItem item, QWidget* parent)
    : QWidget(parent), model_(model), item_(std::move(item))
{
    setObjectName(QStringLiteral("decisionDetail"));
    DecisionClock clock{model_.wallClock()->now(), model_.timeReference(), platform::currentZoneIdentifier(),
                        platform::userLocale()};
    // Both are settled before any widget is made: buildRuled and buildHeader read header_, and
    // buildActions switches on block_.
    header_ = decisionHeaderLook(item_, clock);
    block_ = decisionActionBlock(item_);

    // At most 800 points wide, kept at the leading edge.
    const LeadingPage leading = makeLeadingPage(*this, QStringLiteral("decisionDetail"), 800, qt(Copy::decisionsDetail));
    scroll_ = leading.scroll;
    QWidget* content = leading.content;
    content_ = content;
    auto* column = new QVBoxLayout(content);
    column_ = column;
    column->setContentsMargins(56, 28, 56, 40);
    column->setSpacing(0);

    column->addWidget(buildRuled(*content));
    column->addSpacing(26);

    headerColumn_ = new QVBoxLayout;
    headerColumn_->setSpacing(16);
    buildHeader(*headerColumn_, *content);
    column->addLayout(headerColumn_);
    column->addSpacing(44);

    actions_ = new QVBoxLayout;
    actions_->setSpacing(22);
    buildActions(*actions_, *content);
    column->addLayout(actions_);
    column->addStretch(1);

    auto* watch = new StoreWatch(model_, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        // These are the store changes that can alter what refresh reads or what may be sent; the
        // other properties are let pass without a redraw.
        if (property == StoreProperty::taskDetails || property == StoreProperty::projectDetails ||
            property == StoreProperty::connection) {
            // What the Task brings or takes away (its block where the spinner stood, its new owner,
            // its latest update) fades in or out where it stands, what follows gliding on the
            // curve a newer record of the item takes; words that change in place take them at once.
            // Under Reduce Motion it all stands at once, as the pane's first drawing does.
            if (!reducesMotion() && taskBringsOrTakesAway())
                contentMotion().play(Animation::gentle(), [this] { refresh(); });
            else
                refresh();
        }
    });
    // The time's words and its help are worked out from the time reference, so a change of it
    // redraws them without a new record.
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference) refresh();
    });
    std::optional<std::int64_t> taskId;
    if (item_.task) taskId = item_.task->id;
    // Loads the Task's details for this item; refresh shows them once the store reports
    // taskDetails. The id is copied from the first record, so a later record of the same key that
    // names another Task gets its own load in showActions. The model is looked up when the load
    // starts, and a model that is gone gives no store.
    new KeyedTask<std::string>(*this, model_.executor(), item_.key,
                               [model = QPointer<AppModel>(&model_), taskId](const std::string&) {
                                   return loadDecisionTask(model ? model->store() : nullptr, taskId);
                               });
    refresh();
}

DecisionDetail::~DecisionDetail() = default;

// Made at first use and then reused, so Task changes and newer records move the content through
// the same motion. Building the pane does not call it, which is why the first drawing is not
// animated.
LayoutMotion& DecisionDetail::contentMotion()
{
    if (!contentMotion_) contentMotion_ = new LayoutMotion(*content_, {2});
    return *contentMotion_;
}

QWidget* DecisionDetail::buildRuled(QWidget& content)
{
    ruled_ = new RuledLabel(header_.eyebrow, true, makeRuleNote(content), &content);
    return ruled_;
}

namespace {

// Replaces only a middle dot with a space on each side; a dot inside a word is left as it is.
QString ruleNoteHeard(const std::string& text)
{
    return qt(text).replace(QStringLiteral(" \u00B7 "), QStringLiteral(", "));
}

} // namespace

QWidget* DecisionDetail::makeRuleNote(QWidget& parent)
{
    // The item's kind's note, a button when it opens a Task.
    ruleNoteButton_ = nullptr;
    if (header_.ruleNote.taskId) {
        auto* button = new PlanPlainButton(&parent);
        button->setObjectName(QStringLiteral("decisionRuleNoteButton"));
        button->addLabel(new RuledLabelNote(header_.ruleNote.text, button));
        button->setText(qt(header_.ruleNote.text));
        button->setToolTip(qt(header_.ruleNote.help));
        // Heard as it reads, the Knowledge item's reference and the Task's identifier ("K-8, KV-24"),
        // then where it leads.
        button->setAccessibleName(ruleNoteHeard(header_.ruleNote.text));
        button->setAccessibleDescription(qt(header_.ruleNote.help));
        // Reads the Task from header_ at the moment of the press instead of capturing its id. That
        // lets showRuled keep this button when a newer record points to another Task, and the
        // check covers a record that no longer names one.
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (header_.ruleNote.taskId) model_.openTask(*header_.ruleNote.taskId);
        });
        ruleNoteButton_ = button;
        return button;
    }
    auto* note = new RuledLabelNote(header_.ruleNote.text, &parent);
    // The Task's identifier is heard once, as the meta line's button to the Task under it.
    AccessibleActions::on(*note).hiddenWhile([this] {
        return header_.meta.task && header_.meta.task->identifier == header_.ruleNote.text;
    });
    return note;
}

// Brings the ruled label to the newer header. `before` must be the look that is on screen, since
// the note is touched only when it differs from that.
void DecisionDetail::showRuled(const DecisionHeaderLook& before)
{
    ruled_->setText(header_.eyebrow);
    if (header_.ruleNote == before.ruleNote) return;
    QWidget* note = ruled_->trailing();
    // A note with a Task is a button and one without is a plain label, so gaining or losing the
    // Task calls for another widget. From one Task to another the button stays and takes new
    // words.
    if (header_.ruleNote.taskId.has_value() != before.ruleNote.taskId.has_value() || !note) {
        ruled_->setTrailing(makeRuleNote(*ruled_));
        return;
    }
    // The same note, another word: it stays under the pointer and the keyboard.
    auto* label = dynamic_cast<ThemedLabel*>(note);
    if (!label) label = note->findChild<RuledLabelNote*>();
    if (label) setCapitalsText(*label, header_.ruleNote.text);
    if (ruleNoteButton_) {
        ruleNoteButton_->setToolTip(qt(header_.ruleNote.help));
        ruleNoteButton_->setAccessibleName(ruleNoteHeard(header_.ruleNote.text));
        ruleNoteButton_->setAccessibleDescription(qt(header_.ruleNote.help));
        static_cast<QAbstractButton*>(ruleNoteButton_)->setText(qt(header_.ruleNote.text));
    }
}

// Offers the pane another record. True means the pane now shows it, also when it was equal and
// nothing had to change; false means the key differs, nothing was touched, and the caller needs
// another pane for that item.
bool DecisionDetail::setItem(const InboxItem& item)
{
    if (item == item_) return true;
    if (item.key != item_.key) return false;
    const DecisionClock clock{model_.wallClock()->now(), model_.timeReference(), platform::currentZoneIdentifier(),
                              platform::userLocale()};
    // The old look and the old record are saved before header_ is worked out anew, since the show
    // methods compare the two to decide which widgets can stay. header_ comes from item_, so the
    // exchange has to stand before it.
    const DecisionHeaderLook before = header_;
    const InboxItem was = std::exchange(item_, item);
    header_ = decisionHeaderLook(item_, clock);
    // Every piece that stays takes the newer words where it stands; one that goes fades where it
    // stood and one that comes fades in, what follows gliding to its place on the page's curve.
    contentMotion().play(Animation::gentle(), [&] {
        showRuled(before);
        showHeader(before, was);
        showActions(was);
        // In Qt a child made under a parent that is already visible stays hidden until it is
        // shown. The new pieces are shown here, inside the motion, so that it can see them arrive.
        // A widget with the explicit show/hide mark was hidden on purpose, such as a piece on its
        // way out, and is left hidden.
        for (QWidget* holder : {content_, metaLine_})
            for (auto* child : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
    });
    // Run after the motion's change, when every block has its widgets, to set the time, the button
    // titles and the Task's parts for the new record.
    refresh();
    return true;
}

// Sorts the header's widgets into those that stay and those that go. A member set to null here is
// missing from `kept`, so discardItems lets its widget go, and buildHeader makes a new one if the
// new record still needs it. The title and the meta line are never dropped.
void DecisionDetail::showHeader(const DecisionHeaderLook& before, const InboxItem& was)
{
    // What does not stay is let go, to fade as the header is laid out again.
    if (!header_.statement) statement_ = nullptr;
    // The pill takes its label and symbol only when it is made, so a changed status needs a new
    // pill.
    if (!header_.status || header_.status != before.status) statusPill_ = nullptr;
    // The order of the tests matters: the questions are dereferenced only after both the old and
    // the new header are known to be of the askedBy kind, which is taken to mean that the item has
    // a question.
    if (header_.body != DecisionHeaderBody::askedBy || before.body != DecisionHeaderBody::askedBy ||
        questionAskedByLook(was, *was.question) != questionAskedByLook(item_, *item_.question))
        askedBy_ = nullptr;
    if (header_.body != DecisionHeaderBody::detail || item_.detail.empty()) detail_ = nullptr;
    std::vector<const QWidget*> kept;
    const std::vector<const QWidget*> pieces{title_, statement_, statusPill_, metaLine_, askedBy_, detail_};
    for (const QWidget* piece : pieces)
        if (piece) kept.push_back(piece);
    // Empties the header's layout of everything but the kept widgets, which buildHeader then adds
    // again in order. Skipping this would leave the old rows standing above the new ones.
    discardItems(*headerColumn_, kept);
    buildHeader(*headerColumn_, *content_);
}

// Serves both the first drawing and each newer record, by making only the pieces whose member is
// null and then adding all of them from top to bottom: title, statement, status row, and the
// question's asker or the item's detail. On a later call the layout must already have been
// cleared.
void DecisionDetail::buildHeader(QVBoxLayout& header, QWidget& content)
{
    // A piece kept from the record before shows the newer words; the others are made.
    if (!title_) {
        title_ = new ThemedLabel(QString(), P::text1, &content);
        title_->setObjectName(QStringLiteral("decisionTitle"));
        title_->setWordWrap(true);
        title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Words that take another line grow or shrink their room on the curve.
    LayoutMotion::setSizeFollows(*title_);
    // Set before the text, because setLineSpacedText measures the label's font to find its line
    // pitch.
    title_->setFont(spacedBrandFont(BrandFace::bold, header_.titleSize, header_.letterSpacing));
    if (header_.lineSpacing > 0)
        setLineSpacedText(*title_, header_.title, header_.lineSpacing);
    else
        title_->setText(qt(header_.title));
    header.addWidget(title_);

    if (header_.statement) {
        if (!statement_) {
            statement_ = wrappingDetailText(std::string(), 15, P::text2, &content);
            statement_->setObjectName(QStringLiteral("decisionStatement"));
            statement_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        LayoutMotion::setSizeFollows(*statement_);
        setLineSpacedText(*statement_, *header_.statement, 4);
        header.addWidget(statement_);
    }

    // The row is a new layout on each call, while the pill and the meta line in it may be widgets
    // kept from the record before.
    auto* status = new QHBoxLayout;
    status->setSpacing(10);
    if (header_.status) {
        if (!statusPill_)
            statusPill_ = new StatusPill(header_.status->label, header_.status->symbol, Tone::neutral, false, true,
                                         &content);
        status->addWidget(statusPill_, 0, Qt::AlignVCenter);
    }
    // Made empty the first time; showMetaLine needs it to exist, as it is the parent of every
    // piece of the line.
    if (!metaLine_) metaLine_ = buildMetaLine(content);
    showMetaLine();
    status->addWidget(metaLine_, 1, Qt::AlignVCenter);
    header.addLayout(status);

    if (header_.body == DecisionHeaderBody::askedBy) {
        // Takes its content at construction only. showHeader keeps it just when its look is
        // unchanged, so nothing needs to be set on a kept one.
        if (!askedBy_) askedBy_ = new QuestionAskedBy(item_, *item_.question, &content);
        header.addWidget(askedBy_);
    } else if (header_.body == DecisionHeaderBody::detail && !item_.detail.empty()) {
        if (!detail_) {
            detail_ = wrappingDetailText(std::string(), 13, P::text2, &content);
            detail_->setObjectName(QStringLiteral("decisionItemDetail"));
        }
        LayoutMotion::setSizeFollows(*detail_);
        detail_->setText(qt(item_.detail));
        header.addWidget(detail_);
    }
}

QWidget* DecisionDetail::buildMetaLine(QWidget& parent)
{
    auto* line = new QWidget(&parent);
    line->setObjectName(QStringLiteral("decisionMetaLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return line;
}

// Lays the line out as a route dot, the project, and then each further part with a middle dot
// before it. An item with a Task KV-24 and a title reads: dot, project, KV-24, title, time.
// Widgets are stored in metaPieces_ under the name of their part, and the separator of a part
// under "before-" and that name, so a separator comes and goes with its part.
void DecisionDetail::showMetaLine()
{
    // Each piece by its part of the line, kept while the line shows that part, so the identifier
    // under the pointer or the keyboard stays; a piece that comes or goes fades.
    const DecisionMetaLine& meta = header_.meta;
    auto* line = metaLine_;
    auto* row = static_cast<QHBoxLayout*>(line->layout());
    std::vector<std::pair<std::string, std::string>> parts{{"project", meta.projectName}};
    if (meta.task) {
        parts.emplace_back("identifier", meta.task->identifier + "#" + std::to_string(meta.task->id));
        if (meta.taskTitle) parts.emplace_back("taskTitle", *meta.taskTitle);
    }
    // What the item applies to is shown only beside who proposed it; without a proposer it is left
    // out.
    if (meta.proposedBy) {
        parts.emplace_back("proposedBy", *meta.proposedBy);
        if (meta.appliesTo) parts.emplace_back("appliesTo", *meta.appliesTo);
    }
    // The time closes the line and is always there, so time_ is set after the first call and
    // refresh can use it without a check.
    parts.emplace_back("time", std::string());
    std::map<std::string, QWidget*> pieces;
    std::vector<const QWidget*> kept;
    // Marks a piece as staying, both for the new map and for discardItems. A name with no widget
    // yet is passed over and its widget is made further down.
    const auto keep = [&](const std::string& key) {
        const auto found = metaPieces_.find(key);
        if (found == metaPieces_.end() || !found->second) return;
        pieces[key] = found->second;
        kept.push_back(found->second);
    };
    keep("route");
    for (const auto& [part, shown] : parts) {
        keep(part);
        keep("before-" + part);
    }
    // Another Task's identifier is another button.
    if (const auto found = metaIdentifierTask_; found && (!meta.task || meta.task->id != *found)) {
        pieces.erase("identifier");
        std::erase(kept, metaIdentifier_);
        metaIdentifier_ = nullptr;
    }
    if (!pieces.contains("identifier")) metaIdentifier_ = nullptr;
    // Must come before metaPieces_ is replaced and the pieces are added: it clears the row of old
    // places and the trailing stretch, and from then on the map names only widgets that stay.
    discardItems(*row, kept);
    metaPieces_ = pieces;

    // Finds or makes the label for a part and sets its words. The reference into the map stores a
    // new label at once, so the next record finds it there.
    const auto text = [&](const std::string& key, const std::string& words, const ThemedColor& colour) {
        auto*& piece = metaPieces_[key];
        if (!piece) piece = detailText(words, 12.5, colour, line);
        static_cast<ThemedLabel*>(piece)->setText(qt(words));
        return static_cast<ThemedLabel*>(piece);
    };
    const auto add = [row](QWidget* piece, int stretch = 0) { row->addWidget(piece, stretch, Qt::AlignVCenter); };
    auto*& route = metaPieces_["route"];
    if (!route) route = new RouteDot(meta.route, 7, line);
    static_cast<RouteDot*>(route)->setRoute(meta.route);
    add(route);
    add(text("project", meta.projectName, P::text2));
    // Starts at 1 because the project, at index 0, has been added already and has no separator
    // before it.
    for (std::size_t index = 1; index < parts.size(); ++index) {
        const std::string& part = parts[index].first;
        add(text("before-" + part, "\u00B7", P::text3));
        if (part == "identifier") {
            if (!metaIdentifier_) {
                auto* identifier = new PlanPlainButton(
                    meta.task->identifier, systemFont(11.5, QFont::Medium, FontDesign::monospaced), P::accentInk, line);
                identifier->setObjectName(QStringLiteral("decisionMetaIdentifier"));
                const std::int64_t taskId = meta.task->id;
                connect(identifier, &QAbstractButton::clicked, this, [this, taskId] { model_.openTask(taskId); });
                metaIdentifier_ = identifier;
                metaIdentifierTask_ = taskId;
                metaPieces_["identifier"] = identifier;
            }
            if (auto* words = metaIdentifier_->findChild<ThemedLabel*>())
                words->setText(qt(meta.task->identifier));
            add(metaIdentifier_);
        } else if (part == "taskTitle") {
            auto* title = text(part, parts[index].second, P::text3);
            title->setElided(true);
            // The title alone takes the spare width, and it is elided when that is too little for
            // it, so the other parts keep their room.
            add(title, 1);
        } else if (part == "time") {
            time_ = text(part, meta.time, P::text3);
            time_->setObjectName(QStringLiteral("decisionTime"));
            add(time_);
        } else {
            add(text(part, parts[index].second, P::text3));
        }
    }
    row->addStretch(1);
}

// Keeps the answer block when the newer record calls for the same one, and otherwise makes it
// again. A Task block is also remade for another Task, as its parts are built for one Task's id.
// `was` is the record shown until now; item_ must already be the new one.
void DecisionDetail::showActions(const InboxItem& was)
{
    const auto taskId = [](const InboxItem& of) { return of.task ? std::optional(of.task->id) : std::nullopt; };
    const DecisionActionBlock block = decisionActionBlock(item_);
    if (block != block_ || (block_ == DecisionActionBlock::taskBlock && taskId(item_) != taskId(was))) {
        // Another answer, or another Task's: made again in its place, fading, with what was typed.
        const DecisionDraft typed = draft();
        // The typed words were read just above, while the fields could still be reached. From here
        // the widgets are on their way out, so every member that points into the block is set to
        // null; refresh and draft would otherwise work on widgets that are gone.
        discardItems(*actions_);
        responseField_ = nullptr;
        record_ = acknowledge_ = openTask_ = requests_ = nullptr;
        knowledge_ = nullptr;
        question_ = nullptr;
        handoverColumn_ = nullptr;
        handoverRow_ = nullptr;
        ownerCard_ = progress_ = taskBlock_ = composer_ = latest_ = nullptr;
        nextStep_ = nullptr;
        standing_ = nullptr;
        dates_ = nullptr;
        criteria_ = nullptr;
        latestPlace_ = nullptr;
        // With these two empty, the next refresh takes the owner and the latest update as changed
        // and builds them for the new block, even if their content is the same as before.
        handover_.reset();
        taskLook_.reset();
        // The key belongs to the pane and not to the block, so discardItems on the actions does
        // not remove it. It goes before buildActions makes the key for the new buttons.
        delete primaryKey_;
        primaryKey_ = nullptr;
        block_ = block;
        buildActions(*actions_, *content_);
        // Only the field that the new block has gets its words back; text typed for another kind
        // of answer has no place there.
        if (responseField_) responseField_->setText(qt(typed.response));
        if (knowledge_) knowledge_->setText(typed.knowledge);
        if (question_) question_->setText(typed.question);
        // The load started in the constructor used the first record's Task, so a change of Task is
        // loaded from here. An item that now names no Task ends the load at once.
        if (taskId(item_) != taskId(was))
            spawn(model_.executor(), loadDecisionTask(model_.store(), taskId(item_)));
        return;
    }
    switch (block_) {
    case DecisionActionBlock::knowledge: knowledge_->takeRecord(item_, *item_.knowledgeItem); break;
    case DecisionActionBlock::question: question_->takeRecord(item_, *item_.question); break;
    case DecisionActionBlock::handover: showHandoverTask(); break;
    default: break;
    }
    if (taskId(item_) != taskId(was) && block_ != DecisionActionBlock::taskBlock)
        spawn(model_.executor(), loadDecisionTask(model_.store(), taskId(item_)));
}

// Fills the block for block_, which must be set beforehand, with the members of any earlier block
// cleared. The button titles of the decision card and the handover are left to the refresh that
// follows.
void DecisionDetail::buildActions(QVBoxLayout& actions, QWidget& content)
{
    switch (block_) {
    case DecisionActionBlock::decisionCard: buildDecisionCard(actions, content); break;
    case DecisionActionBlock::knowledge:
        knowledge_ = new KnowledgeDecision(model_, item_, *item_.knowledgeItem, &content);
        actions.addWidget(knowledge_);
        break;
    case DecisionActionBlock::question:
        question_ = new QuestionDecision(model_, item_, *item_.question, &content);
        actions.addWidget(question_);
        break;
    case DecisionActionBlock::handover: buildHandover(actions, content); break;
    case DecisionActionBlock::requests: {
        requests_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, &content);
        requests_->setObjectName(QStringLiteral("decisionReadInRequests"));
        requests_->setText(qt(Copy::Requests::readInRequests));
        // The record shown when it is pressed.
        connect(requests_, &QAbstractButton::clicked, this, [this] {
            if (item_.concourseRequestId) model_.openRequest(item_.project.id, *item_.concourseRequestId);
        });
        actions.addWidget(requests_, 0, Qt::AlignLeft);
        break;
    }
    case DecisionActionBlock::taskBlock: {
        // Stands in for the Task block until the Task's details are in the store; buildTaskBlock
        // takes it away. If they are there already, the refresh after building replaces it
        // straight away.
        progress_ = new ProgressSpinner(16, &content);
        progress_->setObjectName(QStringLiteral("decisionTaskProgress"));
        actions.addWidget(progress_, 0, Qt::AlignLeft);
        break;
    }
    case DecisionActionBlock::none: break;
    }
    // Ctrl+Return presses the primary answer of the pane.
    if (record_ || acknowledge_ || requests_)
        primaryKey_ = confirmKeyIn(*this, [this] {
            for (StyledButton* button : {record_, acknowledge_, requests_})
                if (button && button->isEnabled()) button->click();
        }, {record_, acknowledge_, requests_});
}

void DecisionDetail::buildDecisionCard(QVBoxLayout& actions, QWidget& content)
{
    auto* card = new DecisionCard(16, 12, &content);
    card->setObjectName(QStringLiteral("decisionRequestCard"));
    card->content()->setSpacing(12);
    KestroveTextField::Options options;
    options.title = qt(Copy::Settle::yourDecision);
    options.prompt = qt(D::decisionPrompt);
    options.axis = FieldAxis::vertical;
    responseField_ = new KestroveTextField(std::move(options), card);
    responseField_->setObjectName(QStringLiteral("decisionResponse"));
    // Each edit runs refresh, which works out from the typed text whether the record button may be
    // pressed.
    connect(responseField_, &KestroveTextField::textEdited, this, [this] { refresh(); });
    card->content()->addWidget(responseField_);
    auto* row = new QHBoxLayout;
    auto* note = wrappingDetailText(std::string(D::recordedInWorkHistory), 11.5, P::text3, card);
    row->addWidget(note, 1, Qt::AlignVCenter);
    record_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, card);
    record_->setObjectName(QStringLiteral("decisionRecord"));
    connect(record_, &QAbstractButton::clicked, this, [this] { recordDecision(); });
    row->addWidget(record_, 0, Qt::AlignVCenter);
    card->content()->addLayout(row);
    actions.addWidget(card);
}

void DecisionDetail::buildHandover(QVBoxLayout& actions, QWidget& content)
{
    auto* block = new QWidget(&content);
    block->setObjectName(QStringLiteral("decisionHandover"));
    handoverColumn_ = new QVBoxLayout(block);
    handoverColumn_->setContentsMargins(0, 0, 0, 0);
    handoverColumn_->setSpacing(16);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(wrappingDetailText(std::string(Copy::Agents::acknowledgeDetail), 11.5, P::text3, block), 1,
                   Qt::AlignVCenter);
    row->addSpacing(12);
    handoverRow_ = row;
    // Called while acknowledge_ is still null, so the button to the Task is added at the row's end
    // and the acknowledge button then lands after it.
    showHandoverTask();
    acknowledge_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, block);
    acknowledge_->setObjectName(QStringLiteral("decisionAcknowledge"));
    connect(acknowledge_, &QAbstractButton::clicked, this, [this] { acknowledge(); });
    row->addWidget(acknowledge_, 0, Qt::AlignVCenter);
    handoverColumn_->addLayout(row);
    actions.addWidget(block);
}

// Brings the button to the Task in line with the record: takes it away when no Task is named,
// makes it when one is, and otherwise only renames it. It works on handoverRow_ and
// handoverColumn_, so it may run only while the handover block stands.
void DecisionDetail::showHandoverTask()
{
    // "Open <identifier>" while the item names a Task, before the acknowledgement.
    if (!item_.task) {
        if (openTask_) {
            openTask_->hide();
            openTask_->deleteLater();
        }
        openTask_ = nullptr;
        return;
    }
    if (!openTask_) {
        auto* block = handoverColumn_->parentWidget();
        openTask_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, block);
        openTask_->setObjectName(QStringLiteral("decisionHandoverOpenTask"));
        connect(openTask_, &QAbstractButton::clicked, this, [this] {
            if (item_.task) model_.openTask(item_.task->id);
        });
        // Placed just before the acknowledge button if that exists. The row holds the note at 0
        // and the spacing at 1, so with acknowledge at 2 the new button takes 2 and moves
        // acknowledge to 3.
        handoverRow_->insertWidget(acknowledge_ ? handoverRow_->indexOf(acknowledge_) : handoverRow_->count(), openTask_,
                                   0, Qt::AlignVCenter);
        // On the first build the block is not visible yet and shows its children when it appears
        // itself; later, a new child has to be shown by hand.
        if (block->isVisible()) openTask_->show();
    }
    openTask_->setText(qt("Open " + item_.task->identifier));
}

// Updates the acknowledge button on each refresh but remakes the owner card only when the owner
// differs from the one shown. `task` may be null while the details are not loaded; handoverLook
// then works from the item alone.
void DecisionDetail::refreshHandoverOwner(const TaskDetail* task)
{
    const HandoverLook look = handoverLook(item_, task, working_);
    // Compared before handover_ is overwritten on the next line, or it would never find a
    // difference. An empty handover_ counts as changed, which covers the first call.
    const bool ownerChanged = !handover_ || handover_->owner != look.owner;
    handover_ = look;
    acknowledge_->setText(qt(look.acknowledgeTitle));
    // Sending what was pressed: the keyboard that pressed it stays on it.
    setBusy(*acknowledge_, working_, look.acknowledgeEnabled);
    if (!ownerChanged) return;
    if (ownerCard_) {
        ownerCard_->hide();
        ownerCard_->deleteLater();
    }
    ownerCard_ = nullptr;
    if (!look.owner) return;

    auto* parent = handoverColumn_->parentWidget();
    auto* card = new DecisionCard(14, 10, parent);
    card->setObjectName(QStringLiteral("decisionOwnerCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    const double avatarSize = 30;
    const double badgeSize = 17;
    auto* mark = new QWidget(card);
    if (look.owner->agentName) {
        // The badge sits over the avatar's bottom trailing corner, the avatar padded for it.
        const QRectF avatar(0, 0, avatarSize, avatarSize);
        const QRectF badge = agentBadgeFrame(avatar, badgeSize);
        // Rounded up so that the badge's edge is not cut: a right edge at 33.2 gives a width of
        // 34.
        mark->setFixedSize(static_cast<int>(std::ceil(badge.right())), static_cast<int>(std::ceil(badge.bottom())));
        (new Avatar(look.owner->owner, avatarSize, AvatarRole::executing, mark))->setGeometry(avatar.toAlignedRect());
        agentBadge(*look.owner->agentName, P::surface, badgeSize, mark)->setGeometry(badge.toAlignedRect());
    } else {
        mark->setFixedSize(static_cast<int>(avatarSize), static_cast<int>(avatarSize));
        (new Avatar(look.owner->owner, avatarSize, AvatarRole::executing, mark))->setGeometry(0, 0, 30, 30);
    }
    row->addWidget(mark, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(detailText(look.owner->ownerLine, 13, P::text1, card, QFont::DemiBold));
    lines->addWidget(detailText(look.owner->stageLine, 11.5, P::text3, card));
    row->addLayout(lines);
    row->addStretch(1);
    card->content()->addLayout(row);
    // Index 0 keeps the owner above the acknowledgement row, whenever it arrives.
    handoverColumn_->insertWidget(0, card);
    card->show();
    ownerCard_ = card;
}

// Makes the Task's parts once its details are in the store. refresh has to fill taskLook_ first,
// since the sections for dates and confirmation and the open button's title are read from it.
// Later changes to the same Task go to these widgets through refresh.
void DecisionDetail::buildTaskBlock(const TaskDetail& task)
{
    auto* content = actions_->parentWidget();
    taskBlock_ = new QWidget(content);
    taskBlock_->setObjectName(QStringLiteral("decisionTaskBlock"));
    auto* column = new QVBoxLayout(taskBlock_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    const auto store = model_.store();
    std::optional<ProjectDetail> project;
    // A project that is not loaded leaves this empty; the next step and the standing get it from
    // refresh when it comes in.
    if (const ProjectDetail* loaded = store ? store->projectDetail(task) : nullptr) project = *loaded;
    nextStep_ = new NextStepBar(model_, task, project, taskBlock_);
    const std::int64_t taskId = task.id;
    // The criteria are edited on the Task's own page, so asking for them from here opens that
    // page. The callback holds the model weakly and the id by value, and does not touch the pane.
    nextStep_->setFocusCriteria([model = QPointer<AppModel>(&model_), taskId] {
        if (model) model->openTask(taskId);
    });
    nextStep_->setInboxKey(item_.key);
    column->addWidget(nextStep_);
    standing_ = new StandingBoard(model_, task, project, taskBlock_);
    column->addWidget(standing_);

    if (taskLook_->showsDates) {
        auto* section = decisionSection(std::string(Copy::Dates::dates), *column, taskBlock_);
        auto* card = new DecisionCard(14, 10, taskBlock_);
        dates_ = new TaskDates(model_, task, TaskDatesLayout{70, std::nullopt, true}, card);
        card->content()->addWidget(dates_);
        section->addWidget(card);
        section->addWidget(wrappingDetailText(std::string(Copy::Dates::pastDueHint), 11.5, P::text3, taskBlock_));
    }
    if (taskLook_->showsConfirmation) {
        auto* section = decisionSection(std::string(D::confirmWhereThisStands), *column, taskBlock_);
        auto* card = new DecisionCard(14, 10, taskBlock_);
        HumanUpdateComposer::Setup setup;
        setup.startingKind = HumanUpdateKind::progress;
        setup.prominent = true;
        setup.done = [] {};
        composer_ = new HumanUpdateComposer(model_, task.id, std::move(setup), card);
        card->content()->addWidget(composer_);
        section->addWidget(card);
    }
    auto* criteria = decisionSection(std::string(Copy::TaskPage::criteriaField), *column, taskBlock_);
    criteria_ = new CriteriaList(task.acceptanceCriteria, std::string(Copy::TaskPage::noCriteriaYet), taskBlock_);
    criteria->addWidget(criteria_);

    // A layout of its own holds the place between the criteria and the open button, so
    // refreshLatestUpdate can swap the update without looking for its index in the column.
    latestPlace_ = new QVBoxLayout;
    latestPlace_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(latestPlace_);
    refreshLatestUpdate(task);

    auto* open = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, taskBlock_);
    open->setObjectName(QStringLiteral("decisionTaskOpen"));
    open->setText(qt(taskLook_->openTitle));
    open->setTrailingSymbol("arrow.right");
    open->setTrailingSymbolLook(6, 1);
    connect(open, &QAbstractButton::clicked, this, [this, taskId] { model_.openTask(taskId); });
    openTask_ = open;
    column->addWidget(open, 0, Qt::AlignLeft);

    if (progress_) {
        // Hidden at once so that it takes no room beside the new block, and deleted only when
        // control is back in the event loop.
        progress_->hide();
        progress_->deleteLater();
    }
    progress_ = nullptr;
    actions_->addWidget(taskBlock_);
    // Shown now, within the change that brings it, rather than once the event loop comes round.
    taskBlock_->show();
}

// Remakes the latest human update from taskLook_, which must already hold the new look. The old
// widget is always dropped first, so a Task without an update ends with nothing in its place.
void DecisionDetail::refreshLatestUpdate(const TaskDetail& task)
{
    (void)task;
    if (latest_) {
        latest_->hide();
        latest_->deleteLater();
    }
    latest_ = nullptr;
    if (!taskLook_ || !taskLook_->latest) return;
    const LatestUpdateLook& update = *taskLook_->latest;
    latest_ = new QWidget(taskBlock_);
    latest_->setObjectName(QStringLiteral("decisionLatestUpdate"));
    auto* column = new QVBoxLayout(latest_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SectionHeader(std::string(D::latestHumanUpdate), std::nullopt, nullptr, latest_));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new Avatar(update.author, 24, AvatarRole::plain, latest_), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    auto* byline = detailText(update.byline, 11.5, P::text3, latest_);
    byline->setObjectName(QStringLiteral("decisionLatestByline"));
    lines->addWidget(byline);
    auto* body = wrappingDetailText(update.body, 13, P::text1, latest_);
    body->setObjectName(QStringLiteral("decisionLatestBody"));
    lines->addWidget(body);
    lines->addWidget(new StatusPill(std::string(Copy::TaskCard::humanReported), std::string("person.wave.2"),
                                    Tone::info, false, true, latest_),
                     0, Qt::AlignLeft);
    row->addLayout(lines, 1);
    column->addLayout(row);
    latestPlace_->addWidget(latest_);
    latest_->show();
}

// Tells whether the next refresh would add, remove or replace a whole piece, in contrast to
// changing words in place. It compares fresh looks with the ones last shown, so it must be asked
// before refresh, which overwrites them.
bool DecisionDetail::taskBringsOrTakesAway() const
{
    const TaskDetail* task = storedTask();
    switch (block_) {
    case DecisionActionBlock::handover:
        return !handover_ || handover_->owner != handoverLook(item_, task, working_).owner;
    case DecisionActionBlock::taskBlock: {
        // Without details refresh leaves the Task block as it is, so there is nothing to animate.
        if (!task) return false;
        if (!taskBlock_ || !taskLook_) return true;
        const platform::Instant now = model_.wallClock()->now();
        return taskLook_->latest != taskBlockLook(item_.kind, *task, now, platform::userLocale()).latest;
    }
    default: return false;
    }
}

// Gives the loaded details of the item's Task, or null when there is no store, no Task, or nothing
// loaded yet. The pointer reaches into the store's own map: use it within the call and do not keep
// it.
const TaskDetail* DecisionDetail::storedTask() const
{
    const auto store = model_.store();
    if (!store || !item_.task) return nullptr;
    const auto& details = store->taskDetails();
    const auto found = details.find(item_.task->id);
    return found == details.end() ? nullptr : &found->second;
}

std::string DecisionDetail::response() const
{
    return responseField_ ? responseField_->text().toStdString() : std::string();
}

// Collects what the user has typed, which field has the keyboard and how far the page is scrolled,
// so that takeDraft on another pane, or showActions on a new block, can put it back.
DecisionDraft DecisionDetail::draft() const
{
    DecisionDraft draft;
    const QWidget* focus = QApplication::focusWidget();
    // A field counts as focused also when the keyboard is on a widget inside it, as a field made
    // of several widgets passes the focus to its inner editor.
    const auto holds = [focus](const QWidget* field) {
        return field && focus && (field == focus || field->isAncestorOf(focus));
    };
    draft.response = response();
    if (holds(responseField_)) draft.focused = DecisionDraft::Field::response;
    if (knowledge_) {
        draft.knowledge = knowledge_->text();
        if (holds(knowledge_->field())) draft.focused = DecisionDraft::Field::knowledge;
    }
    if (question_) {
        draft.question = question_->text();
        if (holds(question_->field())) draft.focused = DecisionDraft::Field::question;
    }
    draft.scrolled = scroll_->verticalScrollBar()->value();
    return draft;
}

// Puts a draft from another pane into the fields this pane has. Words for a field that is absent
// are ignored, and the keyboard moves only if the draft had it in a field that exists here.
void DecisionDetail::takeDraft(const DecisionDraft& draft)
{
    using Field = DecisionDraft::Field;
    if (responseField_) {
        responseField_->setText(qt(draft.response));
        if (draft.focused == Field::response) responseField_->focusInput();
    }
    if (knowledge_) {
        knowledge_->setText(draft.knowledge);
        if (draft.focused == Field::knowledge) knowledge_->field()->setFocus(movedFocusReason());
    }
    if (question_) {
        question_->setText(draft.question);
        if (draft.focused == Field::question) question_->field()->focusInput();
    }
    // The new pane has no height yet: its place is taken once it is laid out.
    QMetaObject::invokeMethod(
        this, [this, scrolled = draft.scrolled] { scroll_->verticalScrollBar()->setValue(scrolled); },
        Qt::QueuedConnection);
    // The words were set from code, so the record button is brought in line with them here and
    // does not wait for the next edit.
    refresh();
}

// Sets everything that can change without a new record, and may be called at any time after the
// widgets are built. Of the header only the time and its help are redrawn; the other header words
// change through setItem.
void DecisionDetail::refresh()
{
    const DecisionClock clock{model_.wallClock()->now(), model_.timeReference(), platform::currentZoneIdentifier(),
                              platform::userLocale()};
    header_ = decisionHeaderLook(item_, clock);
    time_->setText(qt(header_.meta.time));
    time_->setToolTip(qt(header_.meta.timeHelp));

    const TaskDetail* task = storedTask();
    switch (block_) {
    case DecisionActionBlock::decisionCard: {
        const DecisionCardLook look = decisionCardLook(response(), working_);
        record_->setText(qt(look.buttonTitle));
        setBusy(*record_, working_, look.buttonEnabled);
        break;
    }
    case DecisionActionBlock::handover: refreshHandoverOwner(task); break;
    case DecisionActionBlock::taskBlock: {
        // Until the details are loaded the spinner stays, and details that are missing later leave
        // the block as it was last shown.
        if (!task) break;
        const TaskBlockLook look = taskBlockLook(item_.kind, *task, clock.now, clock.locale);
        // Worked out before taskLook_ takes the new look. An unchanged update is not rebuilt, so
        // its widgets survive refreshes that concern something else.
        const bool latestChanged = !taskLook_ || taskLook_->latest != look.latest;
        taskLook_ = look;
        if (!taskBlock_) {
            buildTaskBlock(*task);
            break;
        }
        const auto store = model_.store();
        std::optional<ProjectDetail> project;
        if (const ProjectDetail* loaded = store ? store->projectDetail(*task) : nullptr) project = *loaded;
        // The first call gets a copy and the second may take the object itself; in the other order
        // the next step would get a project that had been moved from.
        nextStep_->setInputs(*task, project);
        standing_->setInputs(*task, std::move(project));
        if (dates_) dates_->setTask(*task);
        criteria_->setText(task->acceptanceCriteria);
        if (latestChanged) refreshLatestUpdate(*task);
        break;
    }
    default: break;
    }
}

// Sends the typed answer for the item's decision request. It does nothing without an enabled
// button, a store or a request id, and those checks also cover the Ctrl+Return path, which clicks
// the same button.
void DecisionDetail::recordDecision()
{
    const auto store = model_.store();
    if (!record_ || !record_->isEnabled() || !store) return;
    if (!item_.decisionRequestId) return;
    const std::int64_t id = *item_.decisionRequestId;
    // Sent exactly as typed.
    const std::string answer = response();
    // Set before refresh, so that the button turns busy before the send starts.
    working_ = true;
    refresh();
    // Holds the store, the id and the answer by value: the pane may be deleted or its text edited
    // while the send is under way, and what was pressed is still what is sent.
    AppModel::Operation operation = [store, id, answer] {
        return discardDecisionAnswer(store->answerDecisionRequest(id, answer));
    };
    spawn(model_.executor(), runDecisionSend(QPointer<AppModel>(&model_), item_.key, std::string(D::decisionRecorded),
                                             std::move(operation), QPointer<DecisionDetail>(this)));
}

// Takes the same path as recordDecision with the handover's id and its own closing message; there
// is no typed answer to carry.
void DecisionDetail::acknowledge()
{
    const auto store = model_.store();
    if (!acknowledge_ || !acknowledge_->isEnabled() || !store || !item_.executionHandoverId) return;
    const std::int64_t id = *item_.executionHandoverId;
    working_ = true;
    refresh();
    AppModel::Operation operation = [store, id] { return discardDecisionAnswer(store->acknowledgeHandover(id)); };
    spawn(model_.executor(),
          runDecisionSend(QPointer<AppModel>(&model_), item_.key, std::string(Copy::Agents::acknowledged),
                          std::move(operation), QPointer<DecisionDetail>(this)));
}

// Called by runDecisionSend once settling is over, whatever came of it. It makes the button usable
// again as far as its look allows, and leaves the typed answer in its field.
void DecisionDetail::sendEnded()
{
    working_ = false;
    refresh();
}

} // namespace kestrove::app
