#include "Kestrove/Setup/FirstTaskStop.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Setup/FirstTaskModel.h"
#include "Kestrove/Setup/SetupPage.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <chrono>

namespace kestrove::app {

namespace {

namespace F = Copy::Setup::FirstTask;
namespace P = Tokens::Palette;
using namespace std::chrono_literals;

// A rounded box in a palette fill with a hairline border.
class Box final : public QWidget {
public:
    Box(ThemedColor fill, double radius, bool border, QWidget* parent)
        : QWidget(parent), fill_(fill), radius_(radius), border_(border)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
        painter.fillPath(path, resolve(fill_, *this));
        if (border_) {
            painter.setPen(QPen(resolve(P::line, *this), 1));
            painter.drawPath(path);
        }
    }

private:
    ThemedColor fill_;
    double radius_;
    bool border_;
};

ThemedLabel* label(const std::string& text, double size, QFont::Weight weight, ThemedColor colour, QWidget* parent,
                   const char* name = nullptr)
{
    auto* result = new ThemedLabel(qt(text), colour, parent);
    result->setFont(systemFont(size, weight));
    if (name) result->setObjectName(QLatin1String(name));
    return result;
}

std::vector<TaskSummary> boardOf(const WorkspaceStore* store, std::int64_t projectId)
{
    if (!store) return {};
    const auto& lists = store->taskLists();
    const auto found = lists.find(projectId);
    return found == lists.end() ? std::vector<TaskSummary>{} : found->second;
}

} // namespace

FirstTaskStop::FirstTaskStop(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("firstTaskStop"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild();
    wait_ = new KeyedTask<std::optional<std::int64_t>>(
        *this, model.executor(), projectId(), [this](std::optional<std::int64_t> id) {
            return waitForFirstTask(QPointer<FirstTaskStop>(this), model_.store(), id);
        });
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::setup || property == AppProperty::store) refresh();
    });
    auto* watch = new StoreWatch(model, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projects || property == StoreProperty::agentConnections ||
            property == StoreProperty::taskLists || property == StoreProperty::histories ||
            property == StoreProperty::connection)
            refresh();
    });
}

FirstTaskStop::~FirstTaskStop()
{
    landing_.cancel();
}

std::optional<std::int64_t> FirstTaskStop::projectId() const
{
    const auto& store = model_.store();
    if (!store) return std::nullopt;
    const auto project = firstTaskProject(model_.setup(), store->projects());
    return project ? std::optional(project->id) : std::nullopt;
}

std::optional<TaskSummary> FirstTaskStop::landed() const
{
    const auto id = projectId();
    if (!id) return std::nullopt;
    return landedTask(model_.setup(), boardOf(model_.store().get(), *id), baseline_);
}

void FirstTaskStop::refresh()
{
    static_cast<KeyedTask<std::optional<std::int64_t>>*>(wait_)->setKey(projectId());
    const auto task = landed();
    const auto id = task ? std::optional(task->id) : std::nullopt;
    if (id != landedId_) {
        landedId_ = id;
        // The landing steps run again for each newly landed Task while the stop shows; the
        // waiting task runs them itself for a Task already there when it began.
        if (id && begun_) startLanding();
    }
    rebuild();
}

void FirstTaskStop::startLanding()
{
    landing_.cancel();
    landing_ = spawn(model_.executor(), land(QPointer<FirstTaskStop>(this), model_.store()));
}

void FirstTaskStop::rebuild()
{
    const auto& store = model_.store();
    const auto setup = model_.setup();
    const auto project = store ? firstTaskProject(setup, store->projects()) : std::nullopt;
    const auto agent = store ? firstTaskAgent(store->agentConnections()) : std::nullopt;
    const auto task = landed();
    const auto agentName = agent ? std::optional(agent->agentName) : std::nullopt;
    const FirstTaskPage shape = firstTaskPage(project.has_value(), agentName, task.has_value());

    // Rebuilding keeps the Task field (and its focus) when nothing it shows changed; the landed
    // card's title and facts change in place, so its display goes on flipping.
    std::string key = shape.title + "|" + std::to_string(static_cast<int>(shape.content)) + "|" +
                      (task ? task->identifier : "") + "|" + (adding_ ? "1" : "0") + "|" +
                      (project ? project->key : "") + "|" + (setup ? std::to_string(static_cast<int>(setup->start)) : "");
    if (page_ && key == shape_) {
        if (task && landedFacts_) showLandedFacts(*task, true);
        flipInKey();
        return;
    }
    shape_ = key;
    // A landed Task other than the one drawn last comes in with the standard motion; the first
    // drawing shows what it finds at once.
    const std::optional<std::int64_t> landedNow = task ? std::optional(task->id) : std::nullopt;
    const bool landing = drawnLanded_ && *drawnLanded_ != landedNow && landedNow;
    drawnLanded_ = landedNow;
    landedKey_ = nullptr;
    landedTitle_ = nullptr;
    landedFacts_ = nullptr;
    if (page_) {
        page_->clearContent();
        page_->setHeading(shape.title, shape.statement, shape.footnote);
    } else {
        page_ = new SetupPage(model_, {SetupStop::firstTask, shape.title, shape.statement, shape.footnote}, this);
        layout()->addWidget(page_);
    }
    auto* content = page_->content();
    content->addSpacing(40);
    auto* parts = new QVBoxLayout;
    parts->setSpacing(36);
    content->addLayout(parts);

    if (shape.content == FirstTaskPage::Content::noProject) {
        auto* card = new Box(P::surface, 10, true, page_);
        card->setObjectName(QStringLiteral("noProjectCard"));
        auto* inner = new QVBoxLayout(card);
        inner->setContentsMargins(18, 16, 18, 16);
        inner->setSpacing(6);
        inner->addWidget(label(std::string(F::needsProject), 15, QFont::DemiBold, P::text1, card));
        auto* body = label(noProjectBody(setup), 13, QFont::Normal, P::text2, card, "noProjectBody");
        body->setWordWrap(true);
        inner->addWidget(body);
        parts->addWidget(card);
    }
    if (shape.content == FirstTaskPage::Content::taskField) {
        KestroveTextField::Options options;
        options.title = qt(F::task);
        options.text = qt(title_);
        options.prompt = qt(F::placeholder);
        options.autofocus = true;
        auto* field = new KestroveTextField(options, page_);
        field->setObjectName(QStringLiteral("taskField"));
        field->setMaximumWidth(560);
        connect(field, &KestroveTextField::textEdited, this, [this](const QString& text) {
            const bool wasEmpty = QString::fromStdString(title_).trimmed().isEmpty();
            title_ = text.toStdString();
            if (wasEmpty != text.trimmed().isEmpty()) {
                if (auto* button = page_->findChild<StyledButton*>(QStringLiteral("setupPrimary")))
                    button->setEnabled(!adding_ && !text.trimmed().isEmpty());
            }
        });
        parts->addWidget(field);
    }
    if (shape.agentInstructions) {
        auto* instructions = new QVBoxLayout;
        instructions->setSpacing(10);
        instructions->addWidget(label(F::sayOneOfThese(*agentName), 15, QFont::DemiBold, P::text1, page_));
        for (const auto phrase : F::examplePrompts) {
            auto* row = new Box(P::sunken, 8, true, page_);
            row->setObjectName(QStringLiteral("examplePrompt"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(12, 8, 8, 8);
            line->setSpacing(12);
            auto* mark = new ThemedLabel(QStringLiteral("\u203A"), P::text3, row);
            mark->setFont(systemFont(13, QFont::Normal, FontDesign::monospaced));
            line->addWidget(mark);
            auto* text = new ThemedLabel(qt(phrase), P::text1, row);
            text->setFont(systemFont(13, QFont::Normal, FontDesign::monospaced));
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            line->addWidget(text, 1);
            line->addWidget(new SetupCopyButton(std::string(phrase), std::nullopt, row));
            instructions->addWidget(row);
        }
        parts->addLayout(instructions);
    }
    if (shape.content == FirstTaskPage::Content::board) {
        auto* section = new QVBoxLayout;
        section->setSpacing(10);
        QWidget* trailing = nullptr;
        if (task) {
            trailing = new QWidget(page_);
            trailing->setObjectName(QStringLiteral("landedMark"));
            auto* mark = new QHBoxLayout(trailing);
            mark->setContentsMargins(0, 0, 0, 0);
            mark->setSpacing(6);
            auto* tick = new Box(P::positiveFill, 4, false, trailing);
            tick->setFixedSize(16, 16);
            auto* symbol = new SymbolView("checkmark", 8, P::positive, tick);
            symbol->setWeight(1.6);
            symbol->setGeometry(4, 4, 8, 8);
            mark->addWidget(tick);
            mark->addWidget(label(std::string(F::landedJustNow), 12, QFont::DemiBold, P::positive, trailing));
        } else if (agent) {
            trailing = label(std::string(F::waitingForIt), 12, QFont::Normal, P::text3, page_, "waitingForIt");
        }
        section->addWidget(new SetupSectionLabel(std::string(F::onYourBoard), trailing, page_));
        auto* board = new Box(P::surface, 10, false, page_);
        board->setObjectName(QStringLiteral("boardCard"));
        auto* inner = new QVBoxLayout(board);
        inner->setContentsMargins(18, 18, 18, 18);
        if (!task) {
            auto* row = new QHBoxLayout;
            row->setSpacing(16);
            FlapDisplayContent empty;
            empty.length = project ? project->key.size() + 2 : 4;
            empty.size = FlapSize::medium;
            empty.dimmed = true;
            empty.label = "No Task yet";
            row->addWidget(new FlapDisplay(empty, board));
            auto* watch = label(std::string(F::watchItLand), 13, QFont::Normal, P::text3, board);
            row->addWidget(watch, 1);
            inner->addLayout(row);
        } else {
            auto* card = new QWidget(board);
            card->setObjectName(QStringLiteral("landedCard"));
            auto* landedColumn = new QVBoxLayout(card);
            landedColumn->setContentsMargins(0, 0, 0, 0);
            landedColumn->setSpacing(6);
            FlapDisplayContent flap;
            // Built with what the display showed last, so that a new identifier flips in.
            flap.value = flippedKey_;
            flap.length = QString::fromStdString(task->identifier).size();
            flap.size = FlapSize::medium;
            flap.label = "New Task " + task->identifier;
            auto* display = new FlapDisplay(flap, card);
            display->setObjectName(QStringLiteral("landedKey"));
            landedKey_ = display;
            landedColumn->addWidget(display, 0, Qt::AlignLeft);
            auto* title = new ThemedLabel(qt(task->title), P::text1, card);
            QFont font = systemFont(15, QFont::DemiBold);
            font.setLetterSpacing(QFont::AbsoluteSpacing, -0.15);
            title->setFont(font);
            title->setWordWrap(true);
            title->setObjectName(QStringLiteral("landedTitle"));
            landedColumn->addWidget(title);
            landedTitle_ = title;
            landedFacts_ = new QHBoxLayout;
            landedFacts_->setSpacing(8);
            landedColumn->addLayout(landedFacts_);
            shownFacts_.clear();
            showLandedFacts(*task, false);
            inner->addWidget(card);
            if (landing) {
                ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.insert(*card, Animation::standard());
                changeLook(*trailing, MotionLook{0, {}}, MotionLook{}, motion(Animation::standard(), reducesMotion()));
            }
        }
        section->addWidget(board);
        parts->addLayout(section);
    }

    auto* buttons = page_->buttons();
    buttons->addWidget(setupQuietButton(std::string(Copy::Setup::back), [this] {
        model_.advanceSetup(SetupDirection::back);
    }, page_));
    if (shape.buttons == FirstTaskPage::Buttons::adding) {
        buttons->addWidget(setupQuietButton(std::string(Copy::Setup::skipForNow), [this] { leave(); }, page_));
        const bool empty = QString::fromStdString(title_).trimmed().isEmpty();
        buttons->addWidget(setupPrimaryButton(std::string(adding_ ? F::adding : F::addToBacklog), adding_ || empty,
                                              [this] { add(); }, page_));
    } else {
        buttons->addWidget(setupPrimaryButton(std::string(F::openWhereWorkStands), false, [this] { leave(); }, page_));
    }
    flipInKey();
}

void FirstTaskStop::showLandedFacts(const TaskSummary& task, bool animated)
{
    if (landedTitle_) landedTitle_->setText(qt(task.title));
    const std::string facts = task.stage.name + "\n" + task.primaryOwner.name + "\n" + addedBy_.value_or("");
    if (facts == shownFacts_ || !landedTitle_) return;
    const bool arrives = animated && addedBy_ && shownFacts_.ends_with("\n");
    shownFacts_ = facts;
    QWidget* card = landedTitle_->parentWidget();
    while (auto* item = landedFacts_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto add = [&](QWidget* part, Qt::Alignment alignment = {}) {
        landedFacts_->addWidget(part, 0, alignment);
        part->show();
        return part;
    };
    add(label(task.stage.name, 12, QFont::Normal, P::text2, card));
    add(new SetupDot(P::text3, 3, card), Qt::AlignVCenter);
    add(label(F::primaryOwner(task.primaryOwner.name), 12, QFont::Normal, P::text2, card));
    if (addedBy_) {
        QWidget* dot = add(new SetupDot(P::text3, 3, card), Qt::AlignVCenter);
        QWidget* by = add(label(F::addedBy(*addedBy_), 12, QFont::Normal, P::text2, card, "addedBy"));
        if (arrives)
            for (QWidget* part : {dot, by}) ShiftFade{}.insert(*part, Animation::standard());
    }
    landedFacts_->addStretch(1);
}

void FirstTaskStop::flipInKey()
{
    if (!landedKey_ || flippedKey_ == shownKey_) return;
    flippedKey_ = shownKey_;
    landedKey_->setValue(shownKey_);
}

void FirstTaskStop::leave()
{
    if (auto setup = model_.setup()) {
        setup->skip(SetupStop::firstTask);
        model_.setSetup(std::move(setup));
        model_.saveSetup();
    }
    model_.finishSetup(Destination::overview());
}

void FirstTaskStop::add()
{
    const auto id = projectId();
    const std::string title = QString::fromStdString(title_).trimmed().toStdString();
    if (!id || adding_ || title.empty()) return;
    adding_ = true;
    rebuild();
    creating_ = spawn(model_.executor(), create(QPointer<FirstTaskStop>(this), &model_, *id, title));
}

namespace {

// Only the title: the new Task starts in the backlog with its maker as Primary Owner.
Task<void> createOn(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::string title)
{
    NewTask task;
    task.title = std::move(title);
    co_await store->createTask(projectId, std::move(task));
}

} // namespace

Task<void> FirstTaskStop::create(QPointer<FirstTaskStop> self, AppModel* model, std::int64_t projectId,
                                 std::string title)
{
    const auto store = model->store();
    // Named first: GCC 12 frees a temporary in a co_await expression twice.
    AppModel::Operation operation = [store, projectId, title] { return createOn(store, projectId, title); };
    co_await model->perform(std::nullopt, std::move(operation));
    if (!self) co_return;
    self->adding_ = false;
    self->rebuild();
}

Task<void> FirstTaskStop::waitForFirstTask(QPointer<FirstTaskStop> self, std::shared_ptr<WorkspaceStore> store,
                                           std::optional<std::int64_t> projectId)
{
    if (!projectId || !store) co_return;
    co_await store->loadAgentConnections();
    co_await store->loadProject(*projectId);
    if (!self) co_return;
    const auto setup = self->model_.setup();
    if (!self->baseline_ && !(setup && setup->taskId)) {
        std::set<std::int64_t> ids;
        for (const auto& task : boardOf(store.get(), *projectId)) ids.insert(task.id);
        self->baseline_ = std::move(ids);
    }
    self->begun_ = true;
    if (self->landed()) {
        self->landedId_ = self->landed()->id;
        self->rebuild();
        co_await land(self, store);
    }
    while (true) {
        if (isCancelled() || !self || self->landed()) co_return;
        try {
            co_await sleepFor(4s);
        } catch (const Cancelled&) {
        }
        co_await store->loadTasks(*projectId);
    }
}

Task<void> FirstTaskStop::land(QPointer<FirstTaskStop> self, std::shared_ptr<WorkspaceStore> store)
{
    if (!self) co_return;
    const auto task = self->landed();
    if (!task) co_return;
    AppModel& model = self->model_;
    auto setup = model.setup();
    if (!(setup && setup->taskId == task->id)) {
        if (setup) {
            setup->taskId = task->id;
            model.setSetup(setup);
            model.saveSetup();
        }
        model.answerSetupStop(F::landed(task->identifier), false);
    }
    try {
        co_await sleepFor(250ms);
    } catch (const Cancelled&) {
    }
    if (!self) co_return;
    self->shownKey_ = task->identifier;
    self->rebuild();
    co_await store->loadHistory(HistoryScope::task(task->id), false);
    if (!self) co_return;
    const auto& histories = store->histories();
    const auto feed = histories.find(HistoryScope::task(task->id));
    self->addedBy_ = feed == histories.end() ? std::nullopt : addedBy(feed->second.entries, *task);
    self->rebuild();
}

} // namespace kestrove::app
