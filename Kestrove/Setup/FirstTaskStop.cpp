/*
 * Runs the stop where a person's first Task lands: a field to add it or prompts for an agent, and
 * a board that receives it. Model and store changes reach refresh, which passes on the current
 * Project, notices a newly landed Task and calls rebuild; rebuild derives the page afresh and
 * alters the widgets in place. A waiting coroutine notes the Task ids already on the board, then
 * reloads until another appears. land records that Task, flips its key in and looks up who added
 * it. The coroutines hold the stop by QPointer, since it may be gone after a wait.
 */
#include "Kestrove/Setup/FirstTaskStop.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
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
        // The half-point inset puts the middle of the 1-wide border inside the edge: a box 100
        // wide gets a path from 0.5 to 99.5, and its stroke covers 0 to 100 without being clipped.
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
    // The object name is what rebuild later finds some of these labels by, so a name given here
    // must match the one in its findChild call.
    auto* result = new ThemedLabel(qt(text), colour, parent);
    result->setFont(systemFont(size, weight));
    if (name) result->setObjectName(QLatin1String(name));
    return result;
}

std::vector<TaskSummary> boardOf(const WorkspaceStore* store, std::int64_t projectId)
{
    // A missing store and a Project whose Tasks are not in the store's lists both count as an
    // empty board. The result is a copy, so it stays valid while the store changes.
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
    // Made before the connections below, because refresh uses wait_ without a null check.
    wait_ = new KeyedTask<std::optional<std::int64_t>>(
        *this, model.executor(), projectId(), [this](std::optional<std::int64_t> id) {
            // The coroutine gets a QPointer rather than this, so that it can tell after each wait
            // whether the stop still exists.
            return waitForFirstTask(QPointer<FirstTaskStop>(this), model_.store(), id);
        });
    // Only these properties feed the page; a new input to rebuild needs its property added here or
    // in the store watch below.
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
    // Derived on each call instead of stored, so an archived Project or a changed setup progress
    // takes effect at the next refresh.
    const auto& store = model_.store();
    if (!store) return std::nullopt;
    const auto project = firstTaskProject(model_.setup(), store->projects());
    return project ? std::optional(project->id) : std::nullopt;
}

std::optional<TaskSummary> FirstTaskStop::landed() const
{
    const auto id = projectId();
    if (!id) return std::nullopt;
    // With no recorded Task and no baseline yet, this gives none, so Tasks found before the first
    // load has finished are not taken for new ones.
    return landedTask(model_.setup(), boardOf(model_.store().get(), *id), baseline_);
}

void FirstTaskStop::refresh()
{
    // The Project may have changed with the store or the progress, so the waiting task is told
    // before anything is derived from the board.
    static_cast<KeyedTask<std::optional<std::int64_t>>*>(wait_)->setKey(projectId());
    const auto task = landed();
    const auto id = task ? std::optional(task->id) : std::nullopt;
    // Many store changes leave the landed Task as it was. Comparing ids keeps those from starting
    // its landing again; they only redraw.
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
    // The steps run apart from refresh because they wait; they come back to the page through
    // rebuild.
    landing_ = spawn(model_.executor(), land(QPointer<FirstTaskStop>(this), model_.store()));
}

void FirstTaskStop::build()
{
    // The heading starts empty: rebuild fills it right after this, and again whenever the page's
    // shape changes.
    page_ = new SetupPage(model_, {SetupStop::firstTask, {}, {}, std::nullopt}, this);
    layout()->addWidget(page_);
    page_->content()->addSpacing(40);
    // The parts have a column of their own, so that rebuild can empty and refill it without
    // touching the heading or the spacing above.
    parts_ = new QWidget(page_);
    parts_->setObjectName(QStringLiteral("firstTaskParts"));
    auto* parts = new QVBoxLayout(parts_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(36);
    page_->content()->addWidget(parts_);
    // What comes and goes fades, the landed card rising from 6 points below, while the rest glides.
    partsMotion_ = new LayoutMotion(*parts_, {4, [](const QWidget& widget) -> std::optional<ShiftFade> {
                                                  if (widget.objectName() == QLatin1String("landedCard"))
                                                      return ShiftFade{QSizeF(0, 6), QSizeF(0, 0)};
                                                  return ShiftFade{};
                                              }});

    auto* buttons = page_->buttons();
    buttons->addWidget(setupQuietButton(std::string(Copy::Setup::back), [this] {
        model_.advanceSetup(SetupDirection::back);
    }, page_));
    skip_ = setupQuietButton(std::string(Copy::Setup::skipForNow), [this] { leave(); }, page_);
    buttons->addWidget(skip_);
    // One primary button, so that Return has one default action: it adds while the stop offers
    // adding and opens Where work stands otherwise.
    primary_ = setupPrimaryButton(std::string(F::addToBacklog), true, [this] {
        if (offersAdding_)
            add();
        else
            leave();
    }, page_);
    buttons->addWidget(primary_);
    LayoutMotion::setSizeFollows(*primary_);
}

// Safe to call as often as wanted, since it compares what should show with the widgets that exist.
// The order inside matters: parts first, then the footer, then the focus, the facts and the key.
void FirstTaskStop::rebuild()
{
    const auto& store = model_.store();
    const auto setup = model_.setup();
    const auto project = store ? firstTaskProject(setup, store->projects()) : std::nullopt;
    const auto agent = store ? firstTaskAgent(store->agentConnections()) : std::nullopt;
    const auto task = landed();
    const auto agentName = agent ? std::optional(agent->agentName) : std::nullopt;
    const FirstTaskPage shape = firstTaskPage(project.has_value(), agentName, task.has_value());

    // Noted before build makes the page. It is false just once, and that first drawing appears
    // without motion.
    const bool drawn = page_ != nullptr;
    if (!page_) build();
    const Animation& change = motion(Animation::standard(), reducesMotion());
    page_->setHeading(shape.title, shape.statement, shape.footnote, drawn ? &change : nullptr);
    // A landed Task other than the one drawn last comes in with the standard motion; the first
    // drawing shows what it finds at once.
    const std::optional<std::int64_t> landedNow = task ? std::optional(task->id) : std::nullopt;
    // With Task 7 drawn last, Task 9 now counts as landing, while Task 7 again or no Task at all
    // does not. The value must be read before the next line overwrites it.
    const bool landing = drawnLanded_ && *drawnLanded_ != landedNow && landedNow;
    drawnLanded_ = landedNow;
    QPointer<QWidget> fieldWithKeyboard;
    // Every part stays while it is shown and takes its change in place: the Task field keeps what
    // is typed and its focus, the landed card's display goes on flipping.
    partsMotion_->play(Animation::standard(), [&] {
        auto* parts = static_cast<QVBoxLayout*>(parts_->layout());
        std::vector<QWidget*> shown;
        // Taking the pointer by reference leaves the member null, so a later rebuild makes the
        // part anew. deleteLater keeps the widget alive until control returns to the event loop,
        // which the focus step further down relies on.
        const auto drop = [](QWidget*& part) {
            if (!part) return;
            part->hide();
            part->deleteLater();
            part = nullptr;
        };
        if (shape.content == FirstTaskPage::Content::noProject) {
            if (!noProject_) {
                auto* card = new Box(P::surface, 10, true, parts_);
                card->setObjectName(QStringLiteral("noProjectCard"));
                auto* inner = new QVBoxLayout(card);
                inner->setContentsMargins(18, 16, 18, 16);
                inner->setSpacing(6);
                inner->addWidget(label(std::string(F::needsProject), 15, QFont::DemiBold, P::text1, card));
                auto* body = label({}, 13, QFont::Normal, P::text2, card, "noProjectBody");
                body->setWordWrap(true);
                inner->addWidget(body);
                noProject_ = card;
            }
            // Set on each pass, not only when the card is made, because the words depend on how
            // the setup began.
            noProject_->findChild<QLabel*>(QStringLiteral("noProjectBody"))->setText(qt(noProjectBody(setup)));
            shown.push_back(noProject_);
        } else {
            drop(noProject_);
        }
        if (shape.content == FirstTaskPage::Content::taskField) {
            // A field that exists is kept, since a new one would lose the cursor and the focus.
            if (!field_) field_ = makeTaskField();
            shown.push_back(field_);
        } else {
            // Return in the field added the Task that takes its place: the keyboard goes on to
            // what acts next, as when the button was pressed, not to "Back" after the field.
            if (field_ && letGoOfFocus(*field_)) fieldWithKeyboard = field_;
            // Dropped only after the focus question above, because Qt moves the focus off a widget
            // once it is hidden.
            drop(field_);
        }
        if (shape.agentInstructions) {
            if (!instructions_) instructions_ = makeInstructions();
            // agentName has a value here: firstTaskPage sets agentInstructions only when an agent
            // was given. The text is renewed each time, as another agent may have become the
            // latest.
            instructions_->findChild<QLabel*>(QStringLiteral("sayOneOfThese"))->setText(qt(F::sayOneOfThese(*agentName)));
            shown.push_back(instructions_);
        } else {
            drop(instructions_);
        }
        if (shape.content == FirstTaskPage::Content::board) {
            if (!section_) makeBoardSection();
            // Runs on each pass, so the board follows a changed Project key, a landed Task or a
            // Task that is gone.
            placeBoard(project ? std::optional(project->key) : std::nullopt, task, agent.has_value());
            shown.push_back(section_);
        } else if (section_) {
            drop(section_);
            // These widgets are children of the section and go with it. Their pointers are cleared
            // at once, so that nothing reaches for them after the deletion.
            board_ = landedCard_ = emptyBoard_ = landedMark_ = waiting_ = nullptr;
            landedKey_ = nullptr;
            landedTitle_ = nullptr;
            landedFacts_ = nullptr;
        }
        while (auto* item = parts->takeAt(0)) delete item;
        // Only the layout items were deleted above; the widgets are still children of parts_.
        // Adding them again in this order keeps the instructions above the board, whichever of the
        // two was made first.
        for (QWidget* part : shown) {
            parts->addWidget(part);
            if (part->isHidden() && parts_->isVisible()) part->show();
        }
    }, drawn);
    // The landed card rises into its place and the landed mark fades in, also when the board
    // section comes with them.
    if (landing && landedCard_ && motionLookOf(*landedCard_) == MotionLook{})
        ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.insert(*landedCard_, Animation::standard());
    // The mark is kept for the section's whole life and merely shown or hidden, so its fade from
    // nothing is started by hand.
    if (landing && landedMark_)
        changeLook(*landedMark_, MotionLook{0, {}}, MotionLook{}, motion(Animation::standard(), reducesMotion()));
    // What the page waits for comes where no focus is: it is told as it lands.
    if (landing && task)
        announce(this, joinSpoken({qt(F::landed(task->identifier)), qt(task->title)}, QStringLiteral(", ")));

    // Set before the footer is drawn. The primary button's action and the field's edit handler
    // read it later to know which of the two jobs the button has.
    offersAdding_ = shape.buttons == FirstTaskPage::Buttons::adding;
    // The buttons that stay glide to their new places as "Skip for now" comes or goes, and the
    // primary button's new title cross-fades as it takes its new width.
    page_->playFooter(Animation::standard(), [&] {
        // Skipping makes sense only while there is something to add; otherwise the primary button
        // leaves the stop by the same function.
        skip_->setVisible(offersAdding_);
        const QString primaryTitle = qt(!offersAdding_ ? F::openWhereWorkStands : adding_ ? F::adding : F::addToBacklog);
        // Most rebuilds leave the title alone, and without this return each of them would
        // cross-fade the same words.
        if (primary_->text() == primaryTitle) return;
        if (drawn)
            crossFadeWords(*primary_, [&] { primary_->setText(primaryTitle); }, change);
        else
            primary_->setText(primaryTitle);
    }, drawn);
    // The button pressed keeps the keyboard while the Task is added, and as what it does next.
    setBusy(*primary_, offersAdding_ && adding_,
            !offersAdding_ || !QString::fromStdString(title_).trimmed().isEmpty());
    // Comes after the button has its new title and state, so that the keyboard arrives at a button
    // ready for its next action. The old field is hidden but not yet deleted.
    if (fieldWithKeyboard) passFocusOn(*fieldWithKeyboard, {primary_});
    // A card kept from an earlier pass gets its new title, stage and owner here, since placeBoard
    // leaves it untouched. For a card just made this repeats the same values.
    if (task && landedFacts_) showLandedFacts(*task, drawn);
    // Last, because a card made in this pass was built with the old key and needs the new one set
    // afterwards to flip.
    flipInKey();
}

QWidget* FirstTaskStop::makeTaskField()
{
    KestroveTextField::Options options;
    options.title = qt(F::task);
    // What was typed lives in title_, so a field made again after being dropped starts with the
    // same text.
    options.text = qt(title_);
    options.prompt = qt(F::placeholder);
    options.autofocus = true;
    auto* field = new KestroveTextField(options, parts_);
    field->setObjectName(QStringLiteral("taskField"));
    field->setMaximumWidth(560);
    connect(field, &KestroveTextField::textEdited, this, [this](const QString& text) {
        title_ = text.toStdString();
        // Only the button's state follows the typing, without a full rebuild. A title of nothing
        // but spaces counts as empty, as it does in add.
        if (offersAdding_) setBusy(*primary_, adding_, !text.trimmed().isEmpty());
    });
    return field;
}

QWidget* FirstTaskStop::makeInstructions()
{
    auto* block = new QWidget(parts_);
    block->setObjectName(QStringLiteral("agentInstructions"));
    auto* instructions = new QVBoxLayout(block);
    instructions->setContentsMargins(0, 0, 0, 0);
    instructions->setSpacing(10);
    // Left empty here; rebuild finds this label by its name and fills in the agent's name.
    instructions->addWidget(label({}, 15, QFont::DemiBold, P::text1, block, "sayOneOfThese"));
    for (const auto phrase : F::examplePrompts) {
        auto* row = new Box(P::sunken, 8, true, block);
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
        // The stretch gives the phrase all the spare width, which puts each "Copy" at the right
        // end of its row.
        line->addWidget(text, 1);
        auto* copy = new SetupCopyButton(std::string(phrase), std::nullopt, row);
        // Each row's "Copy" tells the phrase it copies, which is heard with it.
        describeByRow(*copy, *text);
        line->addWidget(copy);
        instructions->addWidget(row);
    }
    return block;
}

void FirstTaskStop::makeBoardSection()
{
    section_ = new QWidget(parts_);
    section_->setObjectName(QStringLiteral("boardSection"));
    auto* column = new QVBoxLayout(section_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The label's trailing words: the landed mark or "Waiting for it", each shown in its turn.
    auto* trailing = new QWidget;
    auto* words = new QHBoxLayout(trailing);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(0);
    landedMark_ = new QWidget(trailing);
    landedMark_->setObjectName(QStringLiteral("landedMark"));
    auto* mark = new QHBoxLayout(landedMark_);
    mark->setContentsMargins(0, 0, 0, 0);
    mark->setSpacing(6);
    auto* tick = new Box(P::positiveFill, 4, false, landedMark_);
    tick->setFixedSize(16, 16);
    auto* symbol = new SymbolView("checkmark", 8, P::positive, tick);
    symbol->setWeight(1.6);
    // There is no layout inside the tick, so the symbol is centred by hand: (16 - 8) / 2 = 4 on
    // each side.
    symbol->setGeometry(4, 4, 8, 8);
    mark->addWidget(tick);
    mark->addWidget(label(std::string(F::landedJustNow), 12, QFont::DemiBold, P::positive, landedMark_));
    // The mark and the waiting words share one row with no spacing, which works because placeBoard
    // never shows both.
    words->addWidget(landedMark_);
    waiting_ = label(std::string(F::waitingForIt), 12, QFont::Normal, P::text3, trailing, "waitingForIt");
    words->addWidget(waiting_);
    column->addWidget(new SetupSectionLabel(std::string(F::onYourBoard), trailing, section_));
    board_ = new Box(P::surface, 10, false, section_);
    board_->setObjectName(QStringLiteral("boardCard"));
    auto* inner = new QVBoxLayout(board_);
    inner->setContentsMargins(18, 18, 18, 18);
    column->addWidget(board_);
}

// The board card shows the empty board until a Task lands, then the landed card in its place.
void FirstTaskStop::placeBoard(const std::optional<std::string>& projectKey, const std::optional<TaskSummary>& task,
                               bool agent)
{
    auto* inner = static_cast<QVBoxLayout*>(board_->layout());
    // With a Task the mark shows; without one the waiting words show if there is an agent to wait
    // for. With neither, both stay hidden.
    landedMark_->setVisible(task.has_value());
    waiting_->setVisible(!task && agent);
    // Like drop in rebuild, but it also takes the part out of the board's layout, which is not
    // emptied on each pass as the column of parts is.
    const auto takeOut = [inner](QWidget*& part) {
        if (!part) return;
        inner->removeWidget(part);
        part->hide();
        part->deleteLater();
        part = nullptr;
    };
    if (!task) {
        takeOut(landedCard_);
        // These three sat in the card just taken out. landedTitle_ and landedKey_ also tell
        // showLandedFacts and flipInKey whether there is a card to work on.
        landedKey_ = nullptr;
        landedTitle_ = nullptr;
        landedFacts_ = nullptr;
        // A key of three characters gives a display of 5 flaps; without a Project key it has 4.
        const std::size_t length = projectKey ? projectKey->size() + 2 : 4;
        // The length is stored on the widget so that a key of another size is noticed: going from
        // 5 flaps to 6 replaces the empty board. A different key of equal length keeps it, as the
        // key itself is not shown.
        if (emptyBoard_ && emptyBoard_->property("length").toULongLong() != length) takeOut(emptyBoard_);
        if (!emptyBoard_) {
            emptyBoard_ = new QWidget(board_);
            emptyBoard_->setObjectName(QStringLiteral("emptyBoard"));
            emptyBoard_->setProperty("length", static_cast<qulonglong>(length));
            auto* row = new QHBoxLayout(emptyBoard_);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(16);
            FlapDisplayContent empty;
            empty.length = length;
            empty.size = FlapSize::medium;
            empty.dimmed = true;
            empty.label = "No Task yet";
            row->addWidget(new FlapDisplay(empty, emptyBoard_));
            row->addWidget(label(std::string(F::watchItLand), 13, QFont::Normal, P::text3, emptyBoard_), 1);
            inner->addWidget(emptyBoard_);
            if (board_->isVisible()) emptyBoard_->show();
        }
        return;
    }
    takeOut(emptyBoard_);
    // The Task's id is kept on the card. The same Task keeps its card, so a flip under way is not
    // cut short, and another Task gets a new one.
    if (landedCard_ && landedCard_->property("taskId").toLongLong() != task->id) takeOut(landedCard_);
    if (landedCard_) return;
    auto* card = new QWidget(board_);
    card->setObjectName(QStringLiteral("landedCard"));
    card->setProperty("taskId", static_cast<qlonglong>(task->id));
    auto* landedColumn = new QVBoxLayout(card);
    landedColumn->setContentsMargins(0, 0, 0, 0);
    landedColumn->setSpacing(6);
    FlapDisplayContent flap;
    // Built with what the display showed last, so that a new identifier flips in.
    flap.value = flippedKey_;
    // The length comes from the identifier and not from the value shown, so there is room for all
    // its characters before they flip in.
    flap.length = QString::fromStdString(task->identifier).size();
    flap.size = FlapSize::medium;
    // The spoken label carries the identifier from the start, even while the flaps still show the
    // earlier value.
    flap.label = "New Task " + task->identifier;
    auto* display = new FlapDisplay(flap, card);
    display->setObjectName(QStringLiteral("landedKey"));
    landedKey_ = display;
    landedColumn->addWidget(display, 0, Qt::AlignLeft);
    QFont font = systemFont(15, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.15);
    // An agent's long title is cut after its second line; it is heard whole.
    auto* title = new LimitedLines(qt(task->title), font, P::text1, 2, card);
    title->setObjectName(QStringLiteral("landedTitle"));
    landedColumn->addWidget(title);
    landedTitle_ = title;
    landedFacts_ = new QHBoxLayout;
    landedFacts_->setSpacing(8);
    landedColumn->addLayout(landedFacts_);
    stage_ = label({}, 12, QFont::Normal, P::text2, card);
    landedFacts_->addWidget(stage_);
    landedFacts_->addWidget(new SetupDot(P::text3, 3, card), 0, Qt::AlignVCenter);
    owner_ = label({}, 12, QFont::Normal, P::text2, card);
    landedFacts_->addWidget(owner_);
    // This stretch must stay the last item: showLandedFacts inserts "added by" just before it.
    landedFacts_->addStretch(1);
    // Any earlier pair belonged to the previous card. Both must be null before the call below,
    // which takes a non-null label to mean that this card already has one.
    addedByDot_ = nullptr;
    addedByLabel_ = nullptr;
    showLandedFacts(*task, false);
    inner->addWidget(card);
    landedCard_ = card;
    if (board_->isVisible()) card->show();
}

void FirstTaskStop::showLandedFacts(const TaskSummary& task, bool animated)
{
    // A null title means there is no card, and then the other pointers used below may not be
    // relied on.
    if (!landedTitle_) return;
    landedTitle_->setText(qt(task.title));
    stage_->setText(qt(task.stage.name));
    owner_->setText(qt(F::primaryOwner(task.primaryOwner.name)));
    // Equal means that the label exists exactly when there is a name for it, so at most its text
    // changes. Otherwise the pair is removed or made below.
    if (addedBy_.has_value() == (addedByLabel_ != nullptr)) {
        if (addedByLabel_) addedByLabel_->setText(qt(F::addedBy(*addedBy_)));
        return;
    }
    QWidget* card = landedTitle_->parentWidget();
    if (!addedBy_) {
        for (QWidget* part : {addedByDot_, static_cast<QWidget*>(addedByLabel_)}) {
            landedFacts_->removeWidget(part);
            delete part;
        }
        addedByDot_ = nullptr;
        addedByLabel_ = nullptr;
        return;
    }
    // "added by" joins the facts beside the owner and fades in.
    addedByDot_ = new SetupDot(P::text3, 3, card);
    addedByLabel_ = label(F::addedBy(*addedBy_), 12, QFont::Normal, P::text2, card, "addedBy");
    // Inserting at count - 1 lands before the stretch. With stage, dot, owner and stretch the
    // count is 4, so this dot goes to 3; the count is then 5 and the label goes to 4.
    landedFacts_->insertWidget(landedFacts_->count() - 1, addedByDot_, 0, Qt::AlignVCenter);
    landedFacts_->insertWidget(landedFacts_->count() - 1, addedByLabel_);
    for (QWidget* part : {addedByDot_, static_cast<QWidget*>(addedByLabel_)}) {
        // Qt leaves a child added to an already visible parent hidden until it is shown.
        if (card->isVisible()) part->show();
        if (animated) ShiftFade{}.insert(*part, Animation::standard());
    }
}

void FirstTaskStop::flipInKey()
{
    // Without a card flippedKey_ stays as it was, so the key still flips once a card exists. When
    // both are equal the display already has the key, and setting it again is not needed.
    if (!landedKey_ || flippedKey_ == shownKey_) return;
    flippedKey_ = shownKey_;
    landedKey_->setValue(shownKey_);
}

void FirstTaskStop::leave()
{
    // The progress is changed as a copy, so it has to be set back on the model before it is saved.
    // Without any progress the setup is simply finished.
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
    // Stops a second press while the first Task is still being added, and covers a Project that
    // went away after the button was drawn.
    if (!id || adding_ || title.empty()) return;
    // Raised before the rebuild, so that the button shows it is busy before the work starts.
    adding_ = true;
    rebuild();
    creating_ = spawn(model_.executor(), create(QPointer<FirstTaskStop>(this), &model_, *id, title));
}

namespace {

// Only the title: the new Task starts in the backlog with its maker as Primary Owner.
Task<void> createOn(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::string title)
{
    // The parameters are taken by value, so the coroutine owns them for as long as it is
    // suspended.
    NewTask task;
    task.title = std::move(title);
    co_await store->createTask(projectId, std::move(task));
}

} // namespace

// Works through self and not this, because the person may leave the stop while the Task is being
// made. It does not show the new Task itself: landed finds it once it is on the board.
Task<void> FirstTaskStop::create(QPointer<FirstTaskStop> self, AppModel* model, std::int64_t projectId,
                                 std::string title)
{
    const auto store = model->store();
    // Named first: GCC 12 frees a temporary in a co_await expression twice.
    AppModel::Operation operation = [store, projectId, title] { return createOn(store, projectId, title); };
    // The operation carries its own copies of the store, the id and the title, so it needs nothing
    // from the stop.
    co_await model->perform(std::nullopt, std::move(operation));
    if (!self) co_return;
    // Cleared whether or not a Task came of it. If none did, the field is still there with the
    // typed title and can be used again.
    self->adding_ = false;
    self->rebuild();
}

Task<void> FirstTaskStop::waitForFirstTask(QPointer<FirstTaskStop> self, std::shared_ptr<WorkspaceStore> store,
                                           std::optional<std::int64_t> projectId)
{
    // With no Project there is no board to watch. A Project that turns up later reaches this
    // coroutine through the key set in refresh.
    if (!projectId || !store) co_return;
    co_await store->loadAgentConnections();
    co_await store->loadProject(*projectId);
    // The stop may have gone during the two loads. The store is held by a shared pointer and stays
    // valid either way.
    if (!self) co_return;
    const auto setup = self->model_.setup();
    // Taken after the loads, because any Task missing from the baseline counts as landed: with ids
    // 4 and 7 noted, a later 9 is the new one. A recorded Task needs no baseline, and one already
    // taken is kept.
    if (!self->baseline_ && !(setup && setup->taskId)) {
        std::set<std::int64_t> ids;
        for (const auto& task : boardOf(store.get(), *projectId)) ids.insert(task.id);
        self->baseline_ = std::move(ids);
    }
    // From here on refresh may start landings itself. Until now it only noted the id, leaving the
    // landing to the lines below.
    self->begun_ = true;
    if (self->landed()) {
        // Noted before the rebuild and the landing, so that a refresh in the meantime does not see
        // this Task as new and start a second landing.
        self->landedId_ = self->landed()->id;
        self->rebuild();
        co_await land(self, store);
    }
    while (true) {
        // Checked before each round: the wait ends when it is cancelled, when the stop is gone or
        // when a Task has landed, however it was added.
        if (isCancelled() || !self || self->landed()) co_return;
        try {
            // A cancelled sleep is no error here. One more load follows, and the check at the head
            // of the loop then ends the wait.
            co_await sleepFor(4s);
        } catch (const Cancelled&) {
        }
        co_await store->loadTasks(*projectId);
    }
}

Task<void> FirstTaskStop::land(QPointer<FirstTaskStop> self, std::shared_ptr<WorkspaceStore> store)
{
    if (!self) co_return;
    // A copy, so the identifier and id used after the waits do not depend on the store's lists
    // staying the same.
    const auto task = self->landed();
    if (!task) co_return;
    AppModel& model = self->model_;
    auto setup = model.setup();
    // A Task already recorded was answered on an earlier visit, so coming back to the stop neither
    // saves nor answers again. Without any progress there is nothing to record, but the stop is
    // still answered.
    if (!(setup && setup->taskId == task->id)) {
        if (setup) {
            setup->taskId = task->id;
            // refresh listens for changes to the setup, but landedId_ already holds this id, so
            // recording it does not start another landing.
            model.setSetup(setup);
            model.saveSetup();
        }
        model.answerSetupStop(F::landed(task->identifier), false);
    }
    try {
        // The card stands for a quarter of a second with the earlier value before its key flips
        // in.
        co_await sleepFor(250ms);
    } catch (const Cancelled&) {
    }
    if (!self) co_return;
    self->shownKey_ = task->identifier;
    // This rebuild is what passes shownKey_ on to the display, through flipInKey.
    self->rebuild();
    co_await store->loadHistory(HistoryScope::task(task->id), false);
    if (!self) co_return;
    const auto& histories = store->histories();
    const auto feed = histories.find(HistoryScope::task(task->id));
    // No history for the Task gives no name, and then the card shows no "added by".
    self->addedBy_ = feed == histories.end() ? std::nullopt : addedBy(feed->second.entries, *task);
    // Draws the facts once more, now with the name, which fades in beside the owner.
    self->rebuild();
}

} // namespace kestrove::app
