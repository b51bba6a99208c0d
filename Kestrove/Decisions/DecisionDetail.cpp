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
#include "Kestrove/Decisions/DecisionCard.h"
#include "Kestrove/Decisions/KnowledgeDecision.h"
#include "Kestrove/Decisions/QuestionDecision.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Settings/RuledLabel.h"
#include "Kestrove/Look/AppFonts.h"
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

Task<void> runDecisionSend(QPointer<AppModel> model, std::string key, std::optional<std::string> message,
                           AppModel::Operation operation, QPointer<DecisionDetail> pane)
{
    if (model) co_await model->settleInboxItem(std::move(key), std::move(message), std::move(operation));
    if (pane) pane->sendEnded();
}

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
    into.addLayout(section);
    return section;
}

} // namespace

DecisionDetail::DecisionDetail(AppModel& model, InboxItem item, QWidget* parent)
    : QWidget(parent), model_(model), item_(std::move(item))
{
    setObjectName(QStringLiteral("decisionDetail"));
    DecisionClock clock{model_.wallClock()->now(), model_.timeReference(), platform::currentZoneIdentifier(),
                        platform::userLocale()};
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
        if (property == StoreProperty::taskDetails || property == StoreProperty::projectDetails ||
            property == StoreProperty::connection)
            refresh();
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference) refresh();
    });
    std::optional<std::int64_t> taskId;
    if (item_.task) taskId = item_.task->id;
    new KeyedTask<std::string>(*this, model_.executor(), item_.key,
                               [model = QPointer<AppModel>(&model_), taskId](const std::string&) {
                                   return loadDecisionTask(model ? model->store() : nullptr, taskId);
                               });
    refresh();
}

DecisionDetail::~DecisionDetail() = default;

QWidget* DecisionDetail::buildRuled(QWidget& content)
{
    // The rule with the item's kind and its note.
    QWidget* note = nullptr;
    ruleNoteButton_ = nullptr;
    if (header_.ruleNote.taskId) {
        auto* button = new PlanPlainButton(&content);
        button->setObjectName(QStringLiteral("decisionRuleNoteButton"));
        button->addLabel(new RuledLabelNote(header_.ruleNote.text, button));
        button->setText(qt(header_.ruleNote.text));
        button->setToolTip(qt(header_.ruleNote.help));
        // Heard as it reads, the Knowledge item's reference and the Task's identifier ("K-8, KV-24"),
        // then where it leads.
        button->setAccessibleName(qt(header_.ruleNote.text).replace(QStringLiteral(" \u00B7 "), QStringLiteral(", ")));
        button->setAccessibleDescription(qt(header_.ruleNote.help));
        const std::int64_t taskId = *header_.ruleNote.taskId;
        connect(button, &QAbstractButton::clicked, this, [this, taskId] { model_.openTask(taskId); });
        ruleNoteButton_ = button;
        note = button;
    } else {
        note = new RuledLabelNote(header_.ruleNote.text, &content);
        // The Task's identifier is heard once, as the meta line's button to the Task under it.
        AccessibleActions::on(*note).hiddenWhile([this, said = header_.ruleNote.text] {
            return header_.meta.task && header_.meta.task->identifier == said;
        });
    }
    ruled_ = new RuledLabel(header_.eyebrow, true, note, &content);
    return ruled_;
}

bool DecisionDetail::setItem(const InboxItem& item)
{
    if (item == item_) return true;
    // The answer block stays only while it would be built the same from the newer record; a
    // Knowledge item's or a question's answer takes a newer item, question or Task itself, where it
    // shows the same pieces.
    const bool answerTakes = (knowledge_ && item.knowledgeItem && knowledge_->takes(item, *item.knowledgeItem)) ||
                             (question_ && item.question && question_->takes(item, *item.question));
    const bool sameAnswer = decisionActionBlock(item) == block_ && item.key == item_.key && item.kind == item_.kind &&
                            item.project.id == item_.project.id && item.concourseRequestId == item_.concourseRequestId &&
                            (answerTakes || (item.task == item_.task && item.knowledgeItem == item_.knowledgeItem &&
                                             item.question == item_.question));
    if (!sameAnswer) return false;
    const DecisionClock clock{model_.wallClock()->now(), model_.timeReference(), platform::currentZoneIdentifier(),
                              platform::userLocale()};
    const DecisionHeaderLook before = header_;
    const InboxItem was = std::exchange(item_, item);
    header_ = decisionHeaderLook(item_, clock);
    if (header_.eyebrow != before.eyebrow || header_.ruleNote != before.ruleNote) {
        QWidget* old = ruled_;
        delete column_->replaceWidget(old, buildRuled(*content_));
        old->hide();
        old->deleteLater();
        ruled_->show();
    }
    // What follows a header that takes more or fewer lines glides to its place.
    if (!headerMotion_) headerMotion_ = new LayoutMotion(*content_, {1});
    headerMotion_->play(Animation::gentle(), [&] {
        // The answer's words that take more or fewer lines glide with the header's.
        if (answerTakes && knowledge_) knowledge_->takeRecord(item_, *item_.knowledgeItem);
        if (answerTakes && question_) question_->takeRecord(item_, *item_.question);
        if (showHeaderInPlace(before, was)) return;
        discardItems(*headerColumn_);
        buildHeader(*headerColumn_, *content_);
        for (auto* child : content_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
    });
    refresh();
    return true;
}

bool DecisionDetail::showHeaderInPlace(const DecisionHeaderLook& before, const InboxItem& was)
{
    // The header's words change where they stand while its pieces stay the same: a title or detail
    // under the pointer, or the identifier button under the keyboard, stays.
    const auto pieces = [](DecisionHeaderLook look) {
        look.title.clear();
        if (look.statement) look.statement->clear();
        look.meta.time.clear();
        look.meta.timeHelp.clear();
        return look;
    };
    if (pieces(before) != pieces(header_) || was.detail.empty() != item_.detail.empty()) return false;
    if (header_.body == DecisionHeaderBody::askedBy &&
        questionAskedByLook(was, *was.question) != questionAskedByLook(item_, *item_.question))
        return false;
    const auto show = [this](const char* name, const std::string& text, double lineSpacing) {
        auto* label = content_->findChild<QLabel*>(QLatin1String(name));
        if (!label) return;
        // Words that take another line grow or shrink their room on the curve.
        LayoutMotion::setSizeFollows(*label);
        if (lineSpacing > 0)
            setLineSpacedText(*label, text, lineSpacing);
        else
            label->setText(qt(text));
    };
    if (header_.title != before.title) show("decisionTitle", header_.title, header_.lineSpacing);
    if (header_.statement && header_.statement != before.statement) show("decisionStatement", *header_.statement, 4);
    if (header_.body == DecisionHeaderBody::detail && item_.detail != was.detail)
        show("decisionItemDetail", item_.detail, 0);
    return true;
}

void DecisionDetail::buildHeader(QVBoxLayout& header, QWidget& content)
{
    auto* title = new ThemedLabel(qt(header_.title), P::text1, &content);
    title->setObjectName(QStringLiteral("decisionTitle"));
    title->setFont(spacedBrandFont(BrandFace::bold, header_.titleSize, header_.letterSpacing));
    if (header_.lineSpacing > 0) setLineSpacedText(*title, header_.title, header_.lineSpacing);
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    header.addWidget(title);

    if (header_.statement) {
        auto* statement = wrappingDetailText(*header_.statement, 15, P::text2, &content);
        setLineSpacedText(*statement, *header_.statement, 4);
        statement->setObjectName(QStringLiteral("decisionStatement"));
        statement->setTextInteractionFlags(Qt::TextSelectableByMouse);
        header.addWidget(statement);
    }

    auto* status = new QHBoxLayout;
    status->setSpacing(10);
    if (header_.status)
        status->addWidget(new StatusPill(header_.status->label, header_.status->symbol, Tone::neutral, false, true,
                                         &content),
                          0, Qt::AlignVCenter);
    status->addWidget(buildMetaLine(content), 1, Qt::AlignVCenter);
    header.addLayout(status);

    if (header_.body == DecisionHeaderBody::askedBy) {
        header.addWidget(new QuestionAskedBy(item_, *item_.question, &content));
    } else if (header_.body == DecisionHeaderBody::detail && !item_.detail.empty()) {
        auto* detail = wrappingDetailText(item_.detail, 13, P::text2, &content);
        detail->setObjectName(QStringLiteral("decisionItemDetail"));
        header.addWidget(detail);
    }
}

QWidget* DecisionDetail::buildMetaLine(QWidget& parent)
{
    const DecisionMetaLine& meta = header_.meta;
    auto* line = new QWidget(&parent);
    line->setObjectName(QStringLiteral("decisionMetaLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto add = [row](QWidget* piece) { row->addWidget(piece, 0, Qt::AlignVCenter); };
    const auto separator = [&] { add(detailText("\u00B7", 12.5, P::text3, line)); };
    add(new RouteDot(meta.route, 7, line));
    add(detailText(meta.projectName, 12.5, P::text2, line));
    if (meta.task) {
        separator();
        auto* identifier =
            new PlanPlainButton(meta.task->identifier, systemFont(11.5, QFont::Medium, FontDesign::monospaced),
                                P::accentInk, line);
        identifier->setObjectName(QStringLiteral("decisionMetaIdentifier"));
        const std::int64_t taskId = meta.task->id;
        connect(identifier, &QAbstractButton::clicked, this, [this, taskId] { model_.openTask(taskId); });
        metaIdentifier_ = identifier;
        add(identifier);
        if (meta.taskTitle) {
            separator();
            auto* title = detailText(*meta.taskTitle, 12.5, P::text3, line);
            title->setElided(true);
            row->addWidget(title, 1, Qt::AlignVCenter);
        }
    }
    if (meta.proposedBy) {
        separator();
        add(detailText(*meta.proposedBy, 12.5, P::text3, line));
        if (meta.appliesTo) {
            separator();
            add(detailText(*meta.appliesTo, 12.5, P::text3, line));
        }
    }
    separator();
    time_ = detailText(meta.time, 12.5, P::text3, line);
    time_->setObjectName(QStringLiteral("decisionTime"));
    add(time_);
    row->addStretch(1);
    return line;
}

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
        const std::int64_t projectId = item_.project.id;
        const std::int64_t requestId = *item_.concourseRequestId;
        connect(requests_, &QAbstractButton::clicked, this,
                [this, projectId, requestId] { model_.openRequest(projectId, requestId); });
        actions.addWidget(requests_, 0, Qt::AlignLeft);
        break;
    }
    case DecisionActionBlock::taskBlock: {
        progress_ = new ProgressSpinner(16, &content);
        progress_->setObjectName(QStringLiteral("decisionTaskProgress"));
        actions.addWidget(progress_, 0, Qt::AlignLeft);
        break;
    }
    case DecisionActionBlock::none: break;
    }
    // Ctrl+Return presses the primary answer of the pane.
    if (record_ || acknowledge_ || requests_) {
        primaryKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
        primaryKey_->setContext(Qt::WindowShortcut);
        connect(primaryKey_, &QShortcut::activated, this, [this] {
            for (StyledButton* button : {record_, acknowledge_, requests_})
                if (button && button->isEnabled()) button->click();
        });
    }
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
    if (item_.task) {
        openTask_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, block);
        openTask_->setObjectName(QStringLiteral("decisionHandoverOpenTask"));
        openTask_->setText(qt("Open " + item_.task->identifier));
        const std::int64_t taskId = item_.task->id;
        connect(openTask_, &QAbstractButton::clicked, this, [this, taskId] { model_.openTask(taskId); });
        row->addWidget(openTask_, 0, Qt::AlignVCenter);
    }
    acknowledge_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, block);
    acknowledge_->setObjectName(QStringLiteral("decisionAcknowledge"));
    connect(acknowledge_, &QAbstractButton::clicked, this, [this] { acknowledge(); });
    row->addWidget(acknowledge_, 0, Qt::AlignVCenter);
    handoverColumn_->addLayout(row);
    actions.addWidget(block);
}

void DecisionDetail::refreshHandoverOwner(const TaskDetail* task)
{
    const HandoverLook look = handoverLook(item_, task, working_);
    const bool ownerChanged = !handover_ || handover_->owner != look.owner;
    handover_ = look;
    acknowledge_->setText(qt(look.acknowledgeTitle));
    acknowledge_->setEnabled(look.acknowledgeEnabled);
    if (!ownerChanged) return;
    delete ownerCard_;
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
    handoverColumn_->insertWidget(0, card);
    ownerCard_ = card;
}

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
    if (const ProjectDetail* loaded = store ? store->projectDetail(task) : nullptr) project = *loaded;
    nextStep_ = new NextStepBar(model_, task, project, taskBlock_);
    const std::int64_t taskId = task.id;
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

    delete progress_;
    progress_ = nullptr;
    actions_->addWidget(taskBlock_);
}

void DecisionDetail::refreshLatestUpdate(const TaskDetail& task)
{
    (void)task;
    delete latest_;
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
}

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

DecisionDraft DecisionDetail::draft() const
{
    DecisionDraft draft;
    const QWidget* focus = QApplication::focusWidget();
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

void DecisionDetail::takeDraft(const DecisionDraft& draft)
{
    using Field = DecisionDraft::Field;
    if (responseField_) {
        responseField_->setText(qt(draft.response));
        if (draft.focused == Field::response) responseField_->focusInput();
    }
    if (knowledge_) {
        knowledge_->setText(draft.knowledge);
        if (draft.focused == Field::knowledge) knowledge_->field()->setFocus(Qt::OtherFocusReason);
    }
    if (question_) {
        question_->setText(draft.question);
        if (draft.focused == Field::question) question_->field()->focusInput();
    }
    // The new pane has no height yet: its place is taken once it is laid out.
    QMetaObject::invokeMethod(
        this, [this, scrolled = draft.scrolled] { scroll_->verticalScrollBar()->setValue(scrolled); },
        Qt::QueuedConnection);
    refresh();
}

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
        record_->setEnabled(look.buttonEnabled);
        break;
    }
    case DecisionActionBlock::handover: refreshHandoverOwner(task); break;
    case DecisionActionBlock::taskBlock: {
        if (!task) break;
        const TaskBlockLook look = taskBlockLook(item_.kind, *task, clock.now, clock.locale);
        const bool latestChanged = !taskLook_ || taskLook_->latest != look.latest;
        taskLook_ = look;
        if (!taskBlock_) {
            buildTaskBlock(*task);
            break;
        }
        const auto store = model_.store();
        std::optional<ProjectDetail> project;
        if (const ProjectDetail* loaded = store ? store->projectDetail(*task) : nullptr) project = *loaded;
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

void DecisionDetail::recordDecision()
{
    const auto store = model_.store();
    if (!record_ || !record_->isEnabled() || !store) return;
    if (!item_.decisionRequestId) return;
    const std::int64_t id = *item_.decisionRequestId;
    // Sent exactly as typed.
    const std::string answer = response();
    working_ = true;
    refresh();
    AppModel::Operation operation = [store, id, answer] {
        return discardDecisionAnswer(store->answerDecisionRequest(id, answer));
    };
    spawn(model_.executor(), runDecisionSend(QPointer<AppModel>(&model_), item_.key, std::string(D::decisionRecorded),
                                             std::move(operation), QPointer<DecisionDetail>(this)));
}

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

void DecisionDetail::sendEnded()
{
    working_ = false;
    refresh();
}

} // namespace kestrove::app
