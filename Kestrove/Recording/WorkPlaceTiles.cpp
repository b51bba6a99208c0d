/*
 * Builds the tiles and the folder panel, and turns clicks and folder picks into a new choice or
 * folder. Setters, toggle() and take() first change a field and then call refresh(), which brings
 * tiles and panel into line with the fields. Only changes made in the view run onChange_, so an
 * owner that calls a setter is not called back. A pick runs as a coroutine from choose() and ends
 * in take(). The tiles and the panel's parts are made once and updated in place.
 */
#include "Kestrove/Recording/WorkPlaceTiles.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Recording/RecordingLook.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "Platform/Paths.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace kestrove::app {
namespace {

namespace RCol = RecordingColor;
namespace WP = Copy::WorkPlace;

// One tile: a plain button drawn as its card, holding the symbol, title and subtitle.
class WorkPlaceTile final : public QAbstractButton {
public:
    // Being checkable, the button flips its own check on a click before `clicked` goes out;
    // setFace() later sets it to what the choice says.
    WorkPlaceTile(const WorkPlaceTileFace& face, QWidget* parent) : QAbstractButton(parent), blend_(face.look)
    {
        new FocusMarkOver(*this, 10);
        setObjectName(QStringLiteral("tile"));
        setCheckable(true);
        setChecked(face.on);
        // One element, named by its title and subtitle, on while its flag is.
        AccessibleActions::on(*this)
            .oneElement(QAccessible::Button)
            .selectable([this] { return isChecked(); }, AccessibleActions::Choice::onOff);
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(10);
        symbol_ = new SymbolView(face.symbol, 12, face.symbolColour, this);
        symbol_->setFixedWidth(16);
        column->addWidget(symbol_, 0, Qt::AlignLeft);
        auto* words = new QVBoxLayout;
        words->setSpacing(3);
        words->addWidget(sheetLabel(face.title, "tileTitle", systemFont(13, QFont::DemiBold), RCol::ink, this));
        words->addWidget(sheetLabel(face.subtitle, "tileSubtitle", systemFont(12), RCol::muted, this, true));
        column->addLayout(words);
        column->addStretch();
        // A press on the symbol or a text must reach the button, so the children let the mouse
        // through. This has to come after all of them are added, since findChildren() sees only
        // those that exist by now.
        for (auto* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setMinimumHeight(84);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The layout's own hint with a floor of 120 by 84: a hint of 100 by 96 becomes 120 by 96.
    QSize sizeHint() const override { return layout()->sizeHint().expandedTo(QSize(120, 84)); }

    // The tile's flag and look change in place: the tile under the keyboard stays. Animated, the
    // tile blends its fill and outline from the old look to the new one.
    void setFace(const WorkPlaceTileFace& face, const Animation* animation = nullptr)
    {
        // refresh() also runs for a new folder, note or name, when the look is the same; the blend
        // is then left alone.
        if (face.look != blend_.look()) {
            if (animation && isVisible()) blend_.blendTo(*this, face.look, *animation);
            else blend_.take(*this, face.look);
        }
        // setChecked() does not emit `clicked`, so bringing the tile into line cannot call
        // toggle() again.
        setChecked(face.on);
        if (symbol_->colour() != face.symbolColour) {
            // `face` is held by reference here, so the lambda may be used only until setFace()
            // returns.
            const auto recolour = [this, &face] { symbol_->setColour(face.symbolColour); };
            if (animation && isVisible()) crossFadeWords(*symbol_, recolour, *animation);
            else recolour();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        blend_.paint(painter, *this);
    }

private:
    CardLookBlend blend_;
    SymbolView* symbol_ = nullptr;
};

} // namespace

// The coroutine is static and reaches the view only through a QPointer, since the view can be
// destroyed while the folder is being picked. The pointer is tested after the wait, and a pick
// that yields nothing changes nothing. `name` is passed by value so that the coroutine owns it.
struct WorkPlaceTiles::Flows {
    static Task<void> choose(QPointer<WorkPlaceTiles> tiles, std::string name)
    {
        const auto picked = co_await pickFolder(tiles, std::move(name));
        if (tiles && picked) tiles->take(*picked);
    }
};

WorkPlaceTiles::WorkPlaceTiles(std::string projectName, std::string key, QWidget* parent)
    : QWidget(parent), projectName_(std::move(projectName)), key_(std::move(key))
{
    setObjectName(QStringLiteral("workPlaceTiles"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // The question and its note read as one heading.
    auto* headingRow = new QWidget(this);
    headingRow->setObjectName(QStringLiteral("heading"));
    auto* heading = new QHBoxLayout(headingRow);
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(10);
    heading->addWidget(sheetLabel(WP::whereQuestion, "question", systemFont(14, QFont::DemiBold), RCol::ink, headingRow));
    heading->addWidget(sheetLabel(WP::pickAny, "pickAny", systemFont(12), RCol::muted, headingRow), 1, Qt::AlignBaseline);
    AccessibleActions::on(*headingRow).oneElement(QAccessible::Heading);
    column->addWidget(headingRow);
    tiles_ = new QHBoxLayout;
    tiles_->setSpacing(10);
    column->addLayout(tiles_);
    panel_ = new RecordingCard(CardLook{RCol::inset, std::nullopt, 1, false, 4, 3, 8}, this);
    panel_->setObjectName(QStringLiteral("folderPanel"));
    panelColumn_ = new QVBoxLayout(panel_);
    panelColumn_->setContentsMargins(12, 12, 12, 12);
    panelColumn_->setSpacing(8);
    // Hidden to agree with panelShown_, which starts false; refresh() below shows the panel if the
    // choice has code on.
    panel_->setVisible(false);
    column->addWidget(panel_);
    new LayoutMotion(*this);
    // Must come last: refresh() adds tiles to tiles_ and fills panel_ through panelColumn_, so all
    // three have to exist.
    refresh();
}

void WorkPlaceTiles::setChoice(WorkPlaceChoice choice)
{
    choice_ = choice;
    refresh();
}

void WorkPlaceTiles::setFolder(std::optional<RepositoryFolder> folder)
{
    folder_ = std::move(folder);
    refresh();
}

void WorkPlaceTiles::setProject(std::string projectName, std::string key)
{
    projectName_ = std::move(projectName);
    key_ = std::move(key);
    refresh();
}

void WorkPlaceTiles::setNote(std::optional<std::string> note)
{
    note_ = std::move(note);
    refresh();
}

// Worked out on each call from the note, the failed pick and the folder, so there is no stored
// text that could fall behind them.
std::optional<std::string> WorkPlaceTiles::warning() const
{
    return workPlaceTilesWarning(note_, notARepository_, folder_);
}

void WorkPlaceTiles::toggle(WorkPlaceChoice::Tile tile)
{
    choice_.toggle(tile);
    // All the tiles are set from choice_, which overrides the check the click flipped. The owner
    // is told after that, so it finds the view already up to date.
    refresh();
    if (onChange_) onChange_();
}

void WorkPlaceTiles::choose()
{
    spawn(motionExecutor(*this), Flows::choose(QPointer<WorkPlaceTiles>(this), projectName_));
}

// Ends in one of three ways: a problem sets the warning, a folder that needs a replacement waits
// for the answer, and any other folder is taken at once. onChange_ runs only where folder_ is set.
void WorkPlaceTiles::take(const FolderPickResult& picked)
{
    if (const auto* problem = std::get_if<RepositoryFolder::Problem>(&picked)) {
        // folder_ is not touched, so a failed pick does not lose the folder chosen before. The
        // name stays until a later pick yields a repository.
        notARepository_ = problem->folderName;
        refresh();
        // The focus is back on the panel's button: the warning that now stands under it is told.
        if (const auto shown = warning()) announce(this, qt(*shown));
        return;
    }
    // Cleared before the question of replacing is asked: the pick was a repository, so the old
    // warning goes even if the user then declines.
    notARepository_.reset();
    const auto& folder = std::get<RepositoryFolder>(picked);
    if (asksToReplace(folder, key_)) {
        // Takes the old warning away while the question is open; folder_ still holds the earlier
        // folder and keeps it unless the replacement is confirmed.
        refresh();
        QPointer<WorkPlaceTiles> guarded(this);
        // The answer can come after this call has returned and the view has gone. The lambda
        // therefore holds a QPointer and its own copy of the folder, as `folder` here only refers
        // into `picked`.
        askToReplaceProject(this, folder.linkedKey.value_or(""), key_, [guarded, folder] {
            if (!guarded) return;
            guarded->folder_ = folder;
            guarded->refresh();
            if (guarded->onChange_) guarded->onChange_();
        });
        return;
    }
    folder_ = folder;
    refresh();
    if (onChange_) onChange_();
}

// Runs once, from showPanel(). The row holds the parts for both states side by side, the chosen
// folder's mark and words and the empty state's mark and question, and showPanel() hides one set.
// A hidden widget takes no room in the layout, so the words or the question, each with stretch 1,
// fill the width alone.
void WorkPlaceTiles::buildPanel()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // A folder's mark and the mark of none: the one shown follows whether there is a folder.
    chosenMark_ = new SymbolView("folder.badge.checkmark", 14, RCol::green, panel_);
    row->addWidget(chosenMark_, 0, Qt::AlignVCenter);
    noneMark_ = new SymbolView("folder", 14, RCol::muted, panel_);
    row->addWidget(noneMark_, 0, Qt::AlignVCenter);
    folderWords_ = new QWidget(panel_);
    auto* words = new QVBoxLayout(folderWords_);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(2);
    folderTitle_ = sheetLabel({}, "folderTitle", systemFont(13, QFont::Medium, FontDesign::monospaced), RCol::ink,
                              folderWords_);
    words->addWidget(folderTitle_);
    folderPath_ = sheetLabel({}, "folderPath", systemFont(11.5, QFont::Normal, FontDesign::monospaced), RCol::muted,
                             folderWords_);
    // Cut in the middle, so that a long path keeps both its start and its last folder readable.
    folderPath_->setElided(true, Qt::ElideMiddle);
    words->addWidget(folderPath_);
    row->addWidget(folderWords_, 1);
    folderQuestion_ = sheetLabel({}, "folderQuestion", systemFont(13), RCol::secondary, panel_, true);
    row->addWidget(folderQuestion_, 1);
    auto* choose = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, panel_);
    choose->setObjectName(QStringLiteral("chooseFolder"));
    choose->setText(qt(WP::chooseFolder));
    // Keeps Return in a dialog from pressing this button merely because it has the focus or comes
    // first.
    choose->setAutoDefault(false);
    connect(choose, &QAbstractButton::clicked, this, &WorkPlaceTiles::choose);
    // Also tells showPanel() that the panel is built, so it has to be set here.
    choose_ = choose;
    row->addWidget(choose_, 0, Qt::AlignVCenter);
    panelColumn_->addLayout(row);
    warningLine_ = new QWidget(panel_);
    auto* line = new QHBoxLayout(warningLine_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(new SymbolView("exclamationmark.circle", 12, RCol::orange, warningLine_), 0, Qt::AlignTop);
    warningText_ = sheetLabel({}, "warning", systemFont(12), RCol::orange, warningLine_, true);
    line->addWidget(warningText_, 1);
    panelColumn_->addWidget(warningLine_);
}

void WorkPlaceTiles::showPanel()
{
    // The panel keeps its parts: a new folder, question or warning shows in them, and the button
    // under the keyboard stays.
    if (!choose_) buildPanel();
    chosenMark_->setVisible(folder_.has_value());
    noneMark_->setVisible(!folder_);
    if (folder_) {
        folderTitle_->setText(qt(repositoryTitle(*folder_)));
        folderPath_->setText(qt(folder_->displayPath(platform::homeFolder().string())));
    } else {
        // With an empty projectName_ the question speaks of "this Project" instead of leaving a
        // gap.
        folderQuestion_->setText(qt(WP::whereDoesCodeLive(projectName_.empty() ? "this Project" : projectName_)));
    }
    folderWords_->setVisible(folder_.has_value());
    folderQuestion_->setVisible(!folder_);
    const auto text = warning();
    // Without a warning the old text stays in the label, but its whole line is hidden below.
    if (text) warningText_->setText(qt(*text));
    warningLine_->setVisible(text.has_value());
}

// Safe to call after any change of a field, and called by the constructor to make the tiles. Tiles
// come first, then the panel's contents, and last whether the panel shows, because the tiles'
// animation depends on panelShown_ as the previous call left it.
void WorkPlaceTiles::refresh()
{
    // The tiles are always the same three: they take their new flags in place.
    const auto faces = workPlaceTileFaces(choice_);
    if (tiles_->count() == 0) {
        for (const auto& face : faces) {
            auto* tile = new WorkPlaceTile(face, this);
            // Copied, because `face` refers into a vector that ends with this call while the click
            // handler lives on with the tile.
            const auto which = face.tile;
            // A click has already flipped the tile's own check: the choice says what it shows.
            connect(tile, &QAbstractButton::clicked, this, [this, which] { toggle(which); });
            tiles_->addWidget(tile, 1);
        }
    } else {
        // Only a change of the code flag animates, the tiles' looks with the panel.
        const Animation* animation = choice_.code != panelShown_ ? &motion(Animation::brisk(), reducesMotion()) : nullptr;
        // Tiles and faces are paired by position, so workPlaceTileFaces() must keep its order
        // between calls.
        for (int index = 0; index < tiles_->count() && index < static_cast<int>(faces.size()); ++index)
            if (auto* tile = dynamic_cast<WorkPlaceTile*>(tiles_->itemAt(index)->widget()))
                tile->setFace(faces[static_cast<std::size_t>(index)], animation);
    }
    // Filled before the panel is shown, so that it fades in with the current folder and warning.
    showPanel();
    // The panel comes and goes with its room, on the curve of its fade.
    if (choice_.code != panelShown_) {
        // While fading out the panel can still be on screen, so this flag, not the panel's
        // visibility, tells the next refresh() which way it is going.
        panelShown_ = choice_.code;
        // A view not yet on screen shows its panel as it is, without a fade.
        if (!isVisible())
            panel_->setVisible(panelShown_);
        else if (panelShown_)
            ShiftFade{}.insert(*panel_, Animation::brisk());
        else
            ShiftFade{}.remove(*panel_, Animation::brisk(), nullptr);
    }
}

} // namespace kestrove::app
