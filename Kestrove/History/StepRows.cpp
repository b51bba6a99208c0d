#include "Kestrove/History/StepRows.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleFocus.h"
#include "Kestrove/Board/HistoryStepBody.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/History/WorkHistoryModel.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyCode.h"
#include "KestroveKit/Copy/CopyHistory.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace {
namespace P = Tokens::Palette;


SymbolView* rowSymbol(const char* name, QWidget* parent)
{
    auto* symbol = new SymbolView(name, 10.5, P::text3, parent);
    symbol->setWeight(1.3);
    symbol->setFixedSize(16, 16);
    return symbol;
}

// The card opens and closes, and the chevron turns, on the standard motion.
const Animation& handOffReadingMotion()
{
    return motion(Animation::standard(), reducesMotion());
}

} // namespace

ThemedLabel* stepText(const std::string& text, double points, ThemedColor colour, QWidget* parent,
                      QFont::Weight weight, FontDesign design)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(points, weight, design));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* plainButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    // The style sheet takes the style's focus frame away with the rest.
    new FocusMarkOver(*button, 4);
    return button;
}

QPushButton* chevronButton(const std::string& text, double points, const char* chevron, double chevronPoints,
                           int spacing, QWidget* parent)
{
    auto* button = plainButton(parent);
    auto* label = new QHBoxLayout(button);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(spacing);
    auto* words = stepText(text, points, P::text1, button, QFont::Medium);
    words->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(words);
    auto* mark = new SymbolView(chevron, chevronPoints, P::text1, button);
    mark->setWeight(1.3);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(mark, 0, Qt::AlignVCenter);
    button->setFixedSize(label->sizeHint());
    button->setAccessibleName(qt(text));
    return button;
}

StepDay::StepDay(const std::string& text, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stepDay"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 4);
    auto* label = new ThemedLabel(QString(), P::text3, this);
    setCapitalsText(*label, text);
    label->setFont(spacedBrandFont(BrandFace::medium, 10, 2.2));
    column->addWidget(label);
    setAccessibleName(qt(text));
    AccessibleActions::on(*this).oneElement(QAccessible::Heading);
}

CommitStep::CommitStep(const PushedCommit& commit, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("commitStep"));
    setMinimumHeight(24);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(rowSymbol("circle.and.line.horizontal", this), 0, Qt::AlignVCenter);
    row->addWidget(stepText(std::string(Copy::History::pushed), 13, P::text2, this), 0, Qt::AlignVCenter);
    if (isOpenableLink(commit.url.text)) {
        auto* link = plainButton(this);
        link->setObjectName(QStringLiteral("commitLink"));
        auto* inside = new QHBoxLayout(link);
        inside->setContentsMargins(0, 0, 0, 0);
        auto* sha = stepText(commit.shortSha, 12, P::accentInk, link, QFont::Normal, FontDesign::monospaced);
        sha->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(sha);
        link->setFixedSize(inside->sizeHint());
        // Offered as the step's action: its name says what it does, as the code card's link does.
        // Tab onto it is heard as the step.
        link->setAccessibleName(qt(Copy::Code::openOnGitHub(commit.shortSha)));
        focusHeardAsElement(*link, HeardPress::offered);
        link->setToolTip(qt(commitHelp(commit)));
        connect(link, &QAbstractButton::clicked, link, [url = commit.url.text] { openLink(url); });
        row->addWidget(link, 0, Qt::AlignVCenter);
        link_ = link;
    } else {
        row->addWidget(stepText(commit.shortSha, 12, P::text3, this, QFont::Normal, FontDesign::monospaced), 0,
                       Qt::AlignVCenter);
    }
    auto* title = stepText(commit.title, 13, P::text2, this);
    title->setObjectName(QStringLiteral("commitTitle"));
    title->setElided(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(title, 1, Qt::AlignVCenter);
    setAccessibleName(qt(std::string(Copy::History::pushed) + " " + commit.shortSha + " " + commit.title));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

HandOffStep::HandOffStep(AppModel& model, const HandOff& handOff, const WorkHistoryEntry& entry, bool offersReading,
                         bool showsRemaining, Reading reading, QWidget* parent)
    : QWidget(parent), toggle_(std::move(reading.toggle)), showsRemaining_(showsRemaining)
{
    setObjectName(QStringLiteral("handOffStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* summary = new QHBoxLayout;
    summary->setSpacing(8);
    auto* symbol = rowSymbol("square.and.arrow.up", this);
    summary->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* said = stepText(std::string(Copy::History::handedOff), 13, P::text2, this);
    said->setMinimumHeight(24);
    summary->addWidget(said, 0, Qt::AlignVCenter);
    if (handOff.agentName) summary->addWidget(new AgentBadge(*handOff.agentName, this), 0, Qt::AlignVCenter);
    summary->addStretch(1);
    summary_ = summary;
    reading_ = reading.open;
    if (offersReading) makeReadButton();
    column->addLayout(summary);
    column_ = column;
    // The card makes and gives back its room on the reading's curve, what stands below following,
    // and the read button takes the width of its new words on it, the words cross-fading.
    motion_ = new LayoutMotion(*this, {2});
    makeCard_ = [this, &model, handOff, person = HistoryPerson{entry.actor.id, entry.actor.personName()}](
                    QWidget* parent) -> QWidget* {
        auto* holder = new QWidget(parent);
        auto* inset = new QHBoxLayout(holder);
        inset->setContentsMargins(24, 0, 0, 6);
        auto* card = new HandOffCard(handOff, person, signedInId(model), false, showsRemaining_, holder);
        card->setObjectName(QStringLiteral("handOffStepCard"));
        inset->addWidget(card);
        cardBody_ = card;
        // The work left open comes and goes inside it, what follows gliding.
        new LayoutMotion(*card);
        return holder;
    };
    if (reading_) {
        card_ = makeCard_(this);
        column->addWidget(card_);
    }
}

void HandOffStep::makeReadButton()
{
    auto* read = plainButton(this);
    auto* label = new QHBoxLayout(read);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(4);
    readWords_ = stepText(std::string(reading_ ? Copy::History::hideHandOff : Copy::History::readHandOff), 12,
                          P::text1, read, QFont::Medium);
    readWords_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(readWords_);
    auto* chevron = new DisclosureChevron(9, P::text1, 1.3, read);
    chevron->setFixedSize(10, 10);
    chevron->setUnfolded(reading_);
    chevron_ = chevron;
    label->addWidget(chevron, 0, Qt::AlignVCenter);
    read->setObjectName(QStringLiteral("readHandOff"));
    // The step is read as one element, this its action: Tab onto it is heard as the step.
    focusHeardAsElement(*read, HeardPress::offered);
    AccessibleActions::on(*read).folds([this] { return reading_; });
    connect(read, &QAbstractButton::clicked, this, [this] {
        if (toggle_) toggle_();
    });
    summary_->addWidget(read, 0, Qt::AlignVCenter);
    read_ = read;
    LayoutMotion::setSizeFollows(*readWords_);
    read_->setAccessibleName(readWords_->text());
    read_->setFixedSize(read_->layout()->sizeHint());
}

void HandOffStep::setRole(bool offersReading, bool showsRemaining, const Animation& animation)
{
    const bool remainingChanged = showsRemaining != showsRemaining_;
    showsRemaining_ = showsRemaining;
    // The step stays: the read button fades in or out where it stands, beside a stretch that
    // leaves the rest of the line where it is.
    const Animation& fade = motion(animation, reducesMotion());
    if (!offersReading && read_) {
        fadeOutWhereItStood(*read_, {}, fade);
        // Hidden first, so that the keyboard on it moves on to what follows.
        read_->hide();
        std::exchange(read_, nullptr)->deleteLater();
        readWords_ = nullptr;
        chevron_ = nullptr;
    } else if (offersReading && !read_) {
        makeReadButton();
        read_->show();
        changeLook(*read_, {0, {}, 1}, {}, fade);
    }
    if (!remainingChanged || !card_) return;
    // An open card takes the remaining work in or out in place: it fades in or out where it stands
    // as the card's room follows and what is below it glides.
    motion_->play(animation, [&] {
        cardBody_->findChild<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly)->play(animation, [&] {
            cardBody_->setShowsRemaining(showsRemaining);
        });
    });
}

void HandOffStep::readCardApartFrom(QWidget& element)
{
    element_ = &element;
    readCardApart();
}

void HandOffStep::readCardApart()
{
    // Read after the step, as what it shows: its headings heard as headings, its words not in the
    // step's name a second time.
    if (element_ && card_) AccessibleActions::on(*element_).readsApart(*card_);
}

double HandOffStep::chevronTurn() const
{
    return chevron_ ? 90 * chevron_->turn() : 0;
}

void HandOffStep::setReading(bool open)
{
    if (open == reading_) return;
    reading_ = open;
    const Animation& animation = handOffReadingMotion();
    if (read_) {
        const QString words = qt(open ? Copy::History::hideHandOff : Copy::History::readHandOff);
        motion_->play(animation, [&] {
            crossFadeText(*readWords_, words, animation);
            read_->setFixedSize(read_->layout()->sizeHint());
        });
        read_->setAccessibleName(words);
        chevron_->setUnfolded(open, animation);
        AccessibleActions::foldChanged(*read_);
    }
    if (open) {
        card_ = makeCard_(this);
        column_->addWidget(card_);
        readCardApart();
        ShiftFade{}.insert(*card_, animation);
        // Whole once the row's edge has opened its room and the steps below have glided past it.
        LayoutMotion::comeWhenClear(*card_);
        if (read_) elementHeardChanged(*read_);
        return;
    }
    if (!card_) return;
    QPointer<QWidget> leaving(card_);
    card_ = nullptr;
    cardBody_ = nullptr;
    // It keeps its room until it has faded, but is heard no more.
    AccessibleActions::on(*leaving).hidden();
    if (read_) elementHeardChanged(*read_);
    // It fades where it stands, then gives its room back on the curve: the steps below never
    // glide over it while it can be seen.
    changeLook(*leaving, {}, {0, {}}, animation, [this, leaving] {
        if (!leaving) return;
        motion_->play(handOffReadingMotion(), [&] { leaving->hide(); });
        leaving->deleteLater();
    });
}

StepRow::Shape StepRow::shapeOf(AppModel& model, const TaskHistoryStory::Step& step, const TaskHistoryStory& story,
                                const Setup& setup)
{
    Shape shape{step, std::nullopt, std::nullopt, setup.route, signedInId(model)};
    if (const auto* entry = step.entry()) {
        shape.chip = app::actorChip(*entry, story, shape.you);
        if (HandOff::fromEntry(*entry)) shape.role = handOffStepRole(entry->id, story, setup.handOffAtTop);
    }
    return shape;
}

bool StepRow::update(AppModel& model, const TaskHistoryStory::Step& step, const TaskHistoryStory& story,
                     const Setup& setup)
{
    Shape next = shapeOf(model, step, story, setup);
    Shape inPlace = shape_;
    inPlace.chip = next.chip;
    if (handOff_ && next.role) inPlace.role = next.role;
    if (!(next == inPlace)) return false;
    if (next.role != shape_.role) {
        // The card at the top comes or goes, or a newer hand-off takes the open work: the step
        // keeps its row, its focus and hover, and takes its new part in place.
        shape_.role = next.role;
        handOff_->setRole(next.role->offersReading, next.role->showsRemaining, setup.change);
    }
    if (next.chip != shape_.chip) {
        // An earlier page can bring another first person: the chip comes, goes or names another
        // where it stands, its old self fading there, and the words beside it glide; the row stays.
        shape_.chip = std::move(next.chip);
        static const Animation chipChange = Animation::gentle().keepingCurve();
        parts_->play(chipChange, [this] {
            if (QWidget* going = std::exchange(chip_, nullptr)) {
                // It fades in the row itself, riding with it as the list glides the row elsewhere:
                // a picture of it left in the window would stay behind where the row stood.
                body_->removeWidget(going);
                LayoutMotion::setLeavingByItself(*going, true);
                going->setAttribute(Qt::WA_TransparentForMouseEvents);
                AccessibleActions::on(*going).hidden();
                QPointer<QWidget> faded(going);
                changeLook(*going, motionLookOf(*going), MotionLook{0, QPointF(), 1}, motion(chipChange, reducesMotion()),
                           [faded] {
                               if (faded) faded->deleteLater();
                           });
                // Seen only where the words gliding into its room are not.
                LayoutMotion::keepClearOfNeighbours(*going, going->parentWidget());
            }
            if (shape_.chip) {
                chip_ = makeChip(*shape_.chip);
                body_->insertWidget(0, chip_, 0, Qt::AlignTop);
                chip_->show();
            }
        });
    }
    clock_ = stepClock(step, setup.showsTime, model.timeReference(), platform::currentZoneIdentifier(),
                       platform::userLocale());
    time_->setText(qt(clock_));
    return true;
}

QWidget* StepRow::makeChip(const ActorChip& chip)
{
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("actorChip"));
    holder->setFixedHeight(24);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    line->addWidget(new HistoryAvatar(chip.person, 16, holder), 0, Qt::AlignVCenter);
    line->addWidget(stepText(chip.label, 13, P::text1, holder, QFont::DemiBold), 0, Qt::AlignVCenter);
    holder->setAccessibleName(qt(chip.label));
    return holder;
}

StepRow::StepRow(AppModel& model, const TaskHistoryStory::Step& step, const TaskHistoryStory& story, Setup setup,
                 QWidget* parent)
    : QWidget(parent), shape_(shapeOf(model, step, story, setup))
{
    setObjectName(QStringLiteral("stepRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    clock_ = stepClock(step, setup.showsTime, model.timeReference(), platform::currentZoneIdentifier(),
                       platform::userLocale());
    auto* time = stepText(clock_, 11, P::text3, this, QFont::Normal, FontDesign::monospaced);
    time->setObjectName(QStringLiteral("stepClock"));
    time->setFixedSize(64, 24);
    time->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(time, 0, Qt::AlignTop);
    time_ = time;
    // The row is heard as one step, its time first: two steps that say the same words (two
    // hand-offs of one person and agent) are told apart by the time they show, where the time
    // read on its own before them would leave a step reached by Tab sounding like the other.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);

    if (const auto* commit = step.commit()) {
        commit_ = new CommitStep(*commit, this);
        row->addWidget(commit_, 1, Qt::AlignTop);
        return;
    }
    const auto& entry = *step.entry();
    entryId_ = entry.id;
    auto* entryStep = new QWidget(this);
    entryStep->setObjectName(QStringLiteral("entryStep"));
    auto* body = new QHBoxLayout(entryStep);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    row->addWidget(entryStep, 1);
    body_ = body;
    // The chip changes in place; the words beside it glide as it does.
    parts_ = new LayoutMotion(*this, {2});
    const auto you = shape_.you;
    if (const auto& chip = shape_.chip) {
        chip_ = makeChip(*chip);
        body->addWidget(chip_, 0, Qt::AlignTop);
    }
    if (const auto handOff = HandOff::fromEntry(entry)) {
        const auto role = *shape_.role;
        handOff_ = new HandOffStep(model, *handOff, entry, role.offersReading, role.showsRemaining,
                                   std::move(setup.reading), this);
        body->addWidget(handOff_, 1, Qt::AlignTop);
        handOff_->readCardApartFrom(*this);
        return;
    }
    auto* words = new HistoryStepBody(entry, you, setup.route, true, true, this);
    words->setContentsMargins(0, 1, 0, 0);
    body->addWidget(words, 1, Qt::AlignTop);
    for (QWidget* chip : words->readApart()) AccessibleActions::on(*this).readsApart(*chip);
}

} // namespace kestrove::app
