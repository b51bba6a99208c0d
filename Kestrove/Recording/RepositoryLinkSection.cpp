/*
 * Shows the choice of a Project's repository folder as a card, with notes and by-hand instructions
 * below it, and runs the picking. The card's button starts pickFolder as a task; its result goes
 * to take, which shows a problem, accepts the folder, or first asks when the folder is marked for
 * another Project. setPick and setInputs store the new values and then rebuild through refresh,
 * which reuses the widgets that still fit. The callbacks run once the section holds the new pick.
 */
#include "Kestrove/Recording/RepositoryLinkSection.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Views/CommandBox.h"
#include "Kestrove/Recording/RecordingLook.h"
#include "Kestrove/Views/DiscardItems.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "Platform/Paths.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <array>

namespace kestrove::app {
namespace {

namespace RCol = RecordingColor;
namespace First = Copy::Setup::FirstProject;

// Names and paths end up in rich text, so "a<b" has to become "a&lt;b" or the label would read it
// as markup.
QString escaped(std::string_view text)
{
    return qt(text).toHtmlEscaped();
}

// Words with monospaced file names among them, as one wrapping label.
ThemedLabel* mixedLabel(const QString& html, const char* name, ThemedColor colour, QWidget* parent)
{
    // `html` is taken as markup, so callers build it from escaped() and codeSpan().
    auto* label = new ThemedLabel(QString(), colour, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setFont(systemFont(12));
    label->setWordWrap(true);
    label->setText(html);
    return label;
}

// The label's own colour: a colour written into the text would not follow the appearance.
QString codeSpan(std::string_view text)
{
    const QFont mono = systemFont(12, QFont::Normal, FontDesign::monospaced);
    // The two-argument arg() fills both places in one pass, so a "%1" inside the text is left as
    // it is.
    return QStringLiteral("<span style=\"font-family:'%1'\">%2</span>").arg(mono.family(), escaped(text));
}

// The rounded square behind the card's symbol. One badge serves successive picks, taking each new
// face through setFace.
class Badge final : public QWidget {
public:
    Badge(const RepositoryCardFace& face, QWidget* parent) : QWidget(parent), fill_(face.badgeFill)
    {
        setObjectName(QStringLiteral("cardBadge"));
        setFixedSize(40, 40);
        auto* centre = new QVBoxLayout(this);
        centre->setContentsMargins(0, 0, 0, 0);
        symbol_ = new SymbolView(face.badgeSymbol, 17, face.badgeColour, this);
        centre->addWidget(symbol_, 0, Qt::AlignCenter);
        // The title beside it says what was chosen.
        AccessibleActions::on(*this).hidden();
    }
    void setFace(const RepositoryCardFace& face)
    {
        symbol_->setName(face.badgeSymbol);
        symbol_->setColour(face.badgeColour);
        fill_ = face.badgeFill;
        // The symbol is a child widget, but the fill is read in paintEvent and needs a repaint.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, resolve(fill_, *this));
    }

private:
    ThemedColor fill_;
    SymbolView* symbol_;
};

// The line that folds the instructions. A click changes nothing by itself: the section decides and
// calls turnTo. lit_ runs from 0 (folded) to 1 (unfolded) and mixes the text's colour between
// muted and secondary.
class Disclosure final : public QAbstractButton {
public:
    Disclosure(bool open, QWidget* parent) : QAbstractButton(parent), lit_(open ? 1 : 0)
    {
        new FocusMarkOver(*this, 4);
        setObjectName(QStringLiteral("addFileYourself"));
        setText(qt(First::addFileYourself));
        setCursor(Qt::PointingHandCursor);
        setFont(systemFont(12));
        chevron_ = new DisclosureChevron(9, RCol::muted, 1.3, this);
        chevron_->setUnfoldedColour(RCol::secondary);
        chevron_->resize(chevron_->sizeHint());
        chevron_->setUnfolded(open);
        describe(open);
    }
    // Turns the chevron and eases the text's colour with it, to `open`.
    void turnTo(bool open, const Animation& animation)
    {
        describe(open);
        chevron_->setUnfolded(open, animation);
        // An earlier turn is stopped first, or two runs would both write lit_. The new one starts
        // from the value lit_ holds now, so a second press during a turn goes back without a jump.
        stopAnimations(*this);
        animate(this, motion(animation, reducesMotion()), 0, lit_, open ? 1 : 0, [this](double lit) {
            lit_ = lit;
            update();
        });
    }
    QSize sizeHint() const override
    {
        // 9 for the chevron and 6 for the gap: the 15 at which paintEvent starts the text. Change
        // them together.
        return {9 + 6 + fontMetrics().horizontalAdvance(text()) + 2, fontMetrics().height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(mixedColour(resolve(RCol::muted, *this), resolve(RCol::secondary, *this), lit_));
        painter.drawText(QRectF(15, 0, width() - 15, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    // No layout places the chevron; at a height of 20, one 9 high sits at 5.
    void resizeEvent(QResizeEvent*) override { chevron_->move(0, (height() - chevron_->height()) / 2); }

private:
    // Called with the target state as a turn begins, so assistive technology need not wait for the
    // animation.
    void describe(bool open)
    {
        AccessibleActions::on(*this)
            .oneElement(QAccessible::Button, open ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"))
            .folds([open] { return open; });
    }

    DisclosureChevron* chevron_;
    double lit_;
};

} // namespace

// Static and holding the section weakly, because the section can be destroyed while the panel is
// open.
struct RepositoryLinkSection::Flows {
    static Task<void> choose(QPointer<RepositoryLinkSection> section, std::string name)
    {
        const auto picked = co_await pickFolder(section, std::move(name));
        // A cancelled panel gives no result and leaves the present pick alone.
        if (section && picked) section->take(*picked);
    }
};

RepositoryLinkSection::RepositoryLinkSection(Inputs inputs, RepositoryPick pick,
                                             std::function<void(const RepositoryFolder&)> onPick,
                                             std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , pick_(std::move(pick))
    , onPick_(std::move(onPick))
    , executor_(std::move(executor))
{
    setObjectName(QStringLiteral("repositoryLinkSection"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(14);
    // Deep enough for the card's parts, which make room for the button's new words.
    motion_ = new LayoutMotion(*this, {.depth = 2});
    // Called directly, not through motion_: nothing has been shown yet, so there is nothing to
    // move from.
    refresh();
}

void RepositoryLinkSection::setInputs(Inputs inputs)
{
    // Equal inputs cause no rebuild and no motion, so an owner may pass them again freely.
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    // A note or line that comes or goes, or words that wrap otherwise, play as a new pick does.
    motion_->play(Animation::standard(), [this] { refresh(); });
}

void RepositoryLinkSection::setPick(RepositoryPick pick)
{
    if (pick == pick_) return;
    // Only a folder that is not a repository opens the instructions, and only when they are
    // closed. Other picks leave them as the user set them.
    const bool opens = !showsManual_ && std::holds_alternative<RepositoryPick::NotARepository>(pick.value);
    pick_ = std::move(pick);
    // The card takes the new pick in place as what stands below glides; the instructions open with it.
    motion_->play(Animation::standard(), [this] { refresh(); });
    if (opens) setManualShown(true);
    // Told last, so a listener that reads the pick gets the new one.
    if (onPickChange_) onPickChange_();
}

void RepositoryLinkSection::choose()
{
    spawn(executor_, Flows::choose(QPointer<RepositoryLinkSection>(this), inputs_.projectName));
}

void RepositoryLinkSection::take(const FolderPickResult& picked)
{
    if (const auto* problem = std::get_if<RepositoryFolder::Problem>(&picked)) {
        // A problem goes through setPick alone, so onPick_ does not run: it hears of accepted
        // repositories only.
        setPick(RepositoryPick{RepositoryPick::NotARepository{problem->folderName}});
        // The focus is back on the card's button: what the card now names is told.
        const auto card = repositoryCardFace(pick_, inputs_.projectName, platform::homeFolder().string());
        // Joined as titleText joins them, so the spoken words match the card's title.
        announce(this, qt(card.titleCode + card.titleWords));
        return;
    }
    const auto& folder = std::get<RepositoryFolder>(picked);
    if (!asksToReplace(folder, inputs_.key)) {
        accept(folder);
        return;
    }
    // The answer may come after `picked` and even this section are gone, so the lambda copies the
    // folder and holds the section weakly. Until accept runs, the pick stays as it was.
    QPointer<RepositoryLinkSection> guarded(this);
    askToReplaceProject(this, folder.linkedKey.value_or(""), inputs_.key, [guarded, folder] {
        if (guarded) guarded->accept(folder);
    });
}

void RepositoryLinkSection::accept(const RepositoryFolder& folder)
{
    setPick(RepositoryPick{folder});
    // Runs even when setPick returned early, so choosing the same folder again reports it again.
    if (onPick_) onPick_(folder);
}

void RepositoryLinkSection::toggleManual()
{
    setManualShown(!showsManual_);
}

void RepositoryLinkSection::setManualShown(bool shown)
{
    // Set before anything else, because refresh and the fade's closing callback both read it.
    showsManual_ = shown;
    if (auto* disclosure = dynamic_cast<Disclosure*>(disclosure_.data()))
        disclosure->turnTo(shown, motion(Animation::standard(), reducesMotion()));
    // Without a disclosure or a place for the instructions there is nothing to animate; refresh
    // builds what showsManual_ now calls for.
    if (!disclosure_ || !instructions_) {
        refresh();
        return;
    }
    // The instructions' room opens and closes with their fade.
    if (!shown) {
        if (!manual_) return;
        QPointer<RepositoryLinkSection> section(this);
        ShiftFade{}.remove(*manual_, Animation::standard(), [section] {
            // By the time the fade ends, the section may be gone, the instructions may be open
            // again, or refresh may have dropped them. In those cases nothing is left to remove
            // here.
            if (!section || section->showsManual_ || !section->manual_) return;
            section->manual_->deleteLater();
            section->manual_ = nullptr;
        });
        return;
    }
    // A file still fading out can be brought back, but only if it was written for the present key;
    // its text contains that key.
    if (manual_ && manualKey_ != inputs_.key) {
        manual_->hide();
        manual_->deleteLater();
        manual_ = nullptr;
    }
    if (!manual_) instructions_->addWidget(makeManual());
    ShiftFade{}.insert(*manual_, Animation::standard());
}

// Makes the instructions hidden and leaves their appearing to the caller: setManualShown fades
// them in, refresh shows them at once. manual_ and manualKey_ are set together, since the key
// tells later whether the text still fits.
QWidget* RepositoryLinkSection::makeManual()
{
    manual_ = new QWidget(this);
    manual_->setObjectName(QStringLiteral("manualFile"));
    manual_->hide();
    manualKey_ = inputs_.key;
    auto* steps = new QVBoxLayout(manual_);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(8);
    steps->addWidget(mixedLabel(escaped(First::saveAs) + codeSpan(First::projectFileName) + escaped(First::inTopFolder) +
                                    codeSpan(".git") + escaped(First::andCommit),
                                "saveAs", RCol::muted, manual_));
    auto* file = new CommandBox(projectFileText(inputs_.key), true, executor_, manual_);
    file->setObjectName(QStringLiteral("projectFile"));
    file->setCopyName(std::string(Copy::Setup::copy));
    steps->addWidget(file);
    return manual_;
}

namespace {

// How the title is set: in words, in code, or in both.
int titleForm(const RepositoryCardFace& card)
{
    // 0 is words only, 1 code only, 2 code followed by words. A card with neither counts as 0.
    if (card.titleCode.empty()) return 0;
    return card.titleWords.empty() ? 1 : 2;
}

QString titleText(const RepositoryCardFace& card)
{
    // Only form 2 returns markup. The other two return plain text, so the label's text format has
    // to follow the form, as showTitleFace sees to.
    switch (titleForm(card)) {
    case 0: return qt(card.titleWords);
    case 1: return qt(card.titleCode);
    default: return codeSpan(card.titleCode) + escaped(card.titleWords);
    }
}

// Whether each of the card's parts, badge, title and subtitle, looks the same with either face:
// the same badge, and a title or subtitle set the same way, whatever its words.
std::array<bool, 3> partsLookingAlike(const RepositoryCardFace& one, const RepositoryCardFace& other)
{
    // Two different names both set in code count as alike and just swap their words; going from
    // words to code does not, and the title cross-fades.
    return {one.badgeSymbol == other.badgeSymbol && one.badgeColour == other.badgeColour &&
                one.badgeFill == other.badgeFill,
            titleForm(one) == titleForm(other),
            one.subtitleColour == other.subtitleColour && one.subtitleCode == other.subtitleCode};
}

// The card's part at `index`, its badge, title or subtitle, as it is first shown.
QWidget* makeCardPart(const RepositoryCardFace& card, std::size_t index, QWidget* header)
{
    // The order is fixed: refresh casts part 0 to Badge and parts 1 and 2 to ThemedLabel. The
    // labels start empty and get their words from the two functions below.
    if (index == 0) return new Badge(card, header);
    auto* words = sheetLabel("", index == 1 ? "cardTitle" : "cardSubtitle", systemFont(12), RCol::ink, header);
    // They give the button room for its new words on the curve.
    LayoutMotion::setSizeFollows(*words);
    return words;
}

// Sets each setting only where it differs: a title's selection survives words it already shows.
void showTitleFace(ThemedLabel& title, const RepositoryCardFace& card)
{
    const int form = titleForm(card);
    // A title wholly in code stays on one line and can be selected with the mouse; the other forms
    // wrap.
    const bool code = form == 1;
    title.setTextFormat(form == 2 ? Qt::RichText : Qt::PlainText);
    const QFont font = systemFont(14, QFont::Medium, code ? FontDesign::monospaced : FontDesign::standard);
    if (title.font() != font) title.setFont(font);
    // Code must not wrap and words must, so the two being equal means the wrapping is the wrong
    // way round.
    if (title.wordWrap() == code) title.setWordWrap(!code);
    const Qt::TextInteractionFlags interaction = code ? Qt::TextSelectableByMouse : Qt::LinksAccessibleByMouse;
    if (title.textInteractionFlags() != interaction) title.setTextInteractionFlags(interaction);
    if (title.text() != titleText(card)) title.setText(titleText(card));
}

void showSubtitleFace(ThemedLabel& subtitle, const RepositoryCardFace& card)
{
    const QFont font =
        systemFont(12, QFont::Normal, card.subtitleCode ? FontDesign::monospaced : FontDesign::standard);
    if (subtitle.font() != font) subtitle.setFont(font);
    subtitle.setColour(card.subtitleColour);
    // A subtitle in code keeps to one line and is shortened in the middle, so both ends of a long
    // one stay readable.
    subtitle.setElided(card.subtitleCode, Qt::ElideMiddle);
    if (subtitle.wordWrap() == card.subtitleCode) subtitle.setWordWrap(!card.subtitleCode);
    if (subtitle.text() != qt(card.subtitle)) subtitle.setText(qt(card.subtitle));
}

} // namespace

// Rebuilds the section from pick_ and inputs_. It first drops what no longer applies, then lists
// the widgets to keep, empties the layouts around them, and puts everything back from top to
// bottom. A widget meant to survive has to be in `kept` before discardItems runs.
void RepositoryLinkSection::refresh()
{
    const auto card = repositoryCardFace(pick_, inputs_.projectName, platform::homeFolder().string());
    const auto details = repositoryDetailsFace(pick_, inputs_.fileWritten, inputs_.fileWillBeAdded, inputs_.note);
    // The folder card with its button, the disclosure and open instructions stay through a change,
    // and so do the card's parts and the lines' marks, taking their new words: a press, the keyboard
    // or a selection on them survives it, and only a new mark is drawn anew.
    if (!details.instructions && disclosure_) {
        disclosure_->hide();
        disclosure_->deleteLater();
        disclosure_ = nullptr;
    }
    // The file written anew for another key takes the keyboard back once it is made.
    QPointer<QWidget> heldManual;
    if (manual_ && (!details.instructions || !showsManual_ || manualKey_ != inputs_.key)) {
        // Asked only when a new file will replace this one. deleteLater leaves the old widget
        // alive until the event loop runs again, so heldManual still points at it at the end.
        if (details.instructions && showsManual_ && letGoOfFocus(*manual_)) heldManual = manual_;
        manual_->hide();
        manual_->deleteLater();
        manual_ = nullptr;
    }
    std::vector<const QWidget*> kept{header_.data(), chooseButton_.data(), disclosure_.data(), manual_.data()};
    // The first run makes three null places, filled further down; later runs change nothing here.
    cardParts_.resize(3);
    for (const auto& part : cardParts_) kept.push_back(part.data());
    if (details.explains) kept.push_back(explanation_.data());
    std::vector<ShownLine> lines;
    for (std::size_t index = 0; index < details.lines.size(); ++index) {
        ShownLine line{details.lines[index], nullptr, nullptr};
        // Lines are matched by position and reused only with the same tone, because a mark gets
        // its symbol and colour when it is made. Going from good, good to good, problem keeps the
        // first line's widgets and makes new ones for the second.
        if (index < lines_.size() && lines_[index].line.good == line.line.good && lines_[index].mark &&
            lines_[index].words) {
            line.mark = lines_[index].mark;
            line.words = lines_[index].words;
            kept.push_back(line.mark.data());
            kept.push_back(line.words.data());
        }
        lines.push_back(std::move(line));
    }
    discardItems(*column_, kept);

    const Animation& fade = motion(Animation::standard(), reducesMotion());
    if (header_) {
        // The card itself is kept, so its own row has to be emptied separately before the parts
        // are added again.
        discardItems(*header_->layout(), kept);
        // Its fill and outline cross-fade to the new pick's as its parts do.
        if (header_->isVisible())
            header_->setLook(card.card, fade);
        else
            header_->setLook(card.card);
    } else {
        header_ = new RecordingCard(card.card, this);
        header_->setObjectName(QStringLiteral("folderCard"));
        auto* row = new QHBoxLayout(header_);
        row->setContentsMargins(20, 16, 16, 16);
        row->setSpacing(16);
    }
    auto* header = header_.data();
    auto* row = static_cast<QHBoxLayout*>(header->layout());
    // A child made under a parent that is already visible starts hidden, and makeManual hides its
    // widget on purpose, so each one is shown as it is added.
    const auto shown = [](QWidget* part) {
        part->show();
        return part;
    };
    // A part whose look changes cross-fades: the old face fades where it stood as the new one comes.
    std::array<bool, 3> alike{};
    // On the first run all three stay false, but the parts are new then and nothing fades out.
    if (shownCard_) alike = partsLookingAlike(*shownCard_, card);
    for (std::size_t index = 0; index < cardParts_.size(); ++index) {
        // Has to run before the new faces are set below, while the part still has its old look.
        if (!cardParts_[index]) cardParts_[index] = makeCardPart(card, index, header);
        else if (!alike[index]) fadeOutWhereItStood(*cardParts_[index], QSizeF(0, 0), fade, header);
    }
    static_cast<Badge*>(cardParts_[0].data())->setFace(card);
    showTitleFace(*static_cast<ThemedLabel*>(cardParts_[1].data()), card);
    showSubtitleFace(*static_cast<ThemedLabel*>(cardParts_[2].data()), card);
    // shownCard_ still holds the previous card here and is replaced just after, so the very first
    // card appears without a fade.
    if (shownCard_ && header->isVisible())
        for (std::size_t index = 0; index < cardParts_.size(); ++index)
            if (!alike[index]) ShiftFade{}.insert(*cardParts_[index], fade);
    shownCard_ = card;
    row->addWidget(shown(cardParts_[0]), 0, Qt::AlignVCenter);
    // Only widgets are reused; the layouts around them are made anew on each run.
    auto* words = new QVBoxLayout;
    words->setSpacing(3);
    words->addWidget(shown(cardParts_[1]));
    words->addWidget(shown(cardParts_[2]));
    row->addLayout(words, 1);
    if (!chooseButton_) {
        auto* button = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, header);
        button->setObjectName(QStringLiteral("chooseFolder"));
        // In a dialog, Enter pressed in another field can trigger an auto-default button; this one
        // must not open the panel that way.
        button->setAutoDefault(false);
        // Connected once, where the button is made: it outlives refreshes, and connecting again
        // would open several panels for one click.
        connect(button, &QAbstractButton::clicked, this, &RepositoryLinkSection::choose);
        LayoutMotion::setSizeFollows(*button);
        chooseButton_ = button;
    }
    auto* choose = static_cast<StyledButton*>(chooseButton_.data());
    // The look can change with the pick while the button stays, so it is applied on each run.
    if (card.buttonLook == LinkButtonLook::ghost)
        choose->applyStyle(GhostButtonStyle{ControlSize::regular});
    else
        choose->applyStyle(SecondaryButtonStyle{ControlSize::regular});
    // Only a change of words on a visible card fades. On the first run the header is not shown
    // yet, so the text is set at once.
    if (header->isVisible() && choose->text() != qt(card.button))
        crossFadeLabel(*choose, qt(card.button), fade);
    else
        choose->setText(qt(card.button));
    row->addWidget(shown(chooseButton_), 0, Qt::AlignVCenter);
    column_->addWidget(header);
    header->show();

    auto* below = new QVBoxLayout;
    below->setContentsMargins(details.indented ? 20 : 0, 0, 0, 0);
    below->setSpacing(8);
    if (!details.explains) {
        // It was left out of `kept` above; clearing the pointer makes a later pick that explains
        // build a new label.
        explanation_ = nullptr;
    } else {
        if (!explanation_)
            explanation_ = mixedLabel(escaped(First::linkNoteStart) + codeSpan(First::projectFileName) +
                                          escaped(First::linkNoteEnd),
                                      "explanation", RCol::secondary, this);
        below->addWidget(shown(explanation_));
    }
    for (auto& line : lines) {
        // The file name alone is set in monospace, between the words before and after it; a line
        // without one is plain escaped text.
        QString html = escaped(line.line.before);
        if (line.line.fileName) html += codeSpan(*line.line.fileName);
        html += escaped(line.line.after);
        if (!line.mark) {
            auto* mark = new SymbolView(line.line.good ? "checkmark" : "exclamationmark.circle", 11,
                                        toneColor(line.line.good ? Tone::positive : Tone::attention), this);
            mark->setWeight(1.5);
            line.mark = mark;
            line.words = mixedLabel(html, line.line.good ? "goodLine" : "problemLine", RCol::secondary, this);
        } else {
            static_cast<ThemedLabel*>(line.words.data())->setText(html);
        }
        auto* status = new QHBoxLayout;
        status->setSpacing(10);
        status->addWidget(shown(line.mark), 0, Qt::AlignTop);
        status->addWidget(shown(line.words), 1);
        below->addLayout(status);
    }
    // The next refresh matches its lines against these by position.
    lines_ = std::move(lines);
    // The block is made anew below when there are instructions. Left null, it tells setManualShown
    // to call refresh instead of animating.
    instructions_ = nullptr;
    if (details.instructions) {
        if (!disclosure_) {
            // Starts in the present state, so a disclosure made while the instructions are open
            // does not play a turn.
            auto* disclosure = new Disclosure(showsManual_, this);
            disclosure_ = disclosure;
            connect(disclosure, &QAbstractButton::clicked, this, &RepositoryLinkSection::toggleManual);
        }
        auto* block = new QVBoxLayout;
        block->setSpacing(10);
        block->addWidget(shown(disclosure_), 0, Qt::AlignLeft);
        if (showsManual_ && !manual_) makeManual();
        // With showsManual_ false, manual_ was already dropped above, so a refresh during a
        // closing fade ends that fade at once.
        if (manual_) block->addWidget(shown(manual_));
        below->addLayout(block);
        instructions_ = block;
    }
    column_->addLayout(below);
    // Comes last, when the new file is in its layout and shown and can take the keyboard.
    if (heldManual) passFocusOn(*heldManual, {manual_});
}

} // namespace kestrove::app
