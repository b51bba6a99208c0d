/*
 * Shows a member's week as a small sign, beside a week stepper, a names switch and buttons that
 * share, save or copy the picture. What is on screen follows from one WeekSignSheetState: an
 * action copies state_, changes the copy and hands it to update, which stores it and calls
 * showFace. showFace derives a WeekSignSheetFace from the state and brings the widgets into line
 * with it. Weeks arrive through the coroutine Loads::load, which may finish after the sheet has
 * gone and so checks for it before writing. The widgets must exist before the first showFace,
 * which ends the constructor.
 */
#include "Kestrove/History/WeekSignSheet.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/History/WeekSignExport.h"
#include "Kestrove/History/WeekSignView.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/SheetHeading.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyWeekSign.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Calendar.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <chrono>

namespace kestrove::app {
namespace {

namespace Palette = Tokens::Palette;
namespace WeekCopy = Copy::WeekSign;

// Shared by previewSize, the WeekSignView and its corner radius, so the frame and the sign inside
// it shrink by the same factor.
constexpr double previewScale = 0.36;
// Counted from the latest copy, since copyImage cancels the running timer before it starts
// another.
constexpr auto copiedHolds = std::chrono::milliseconds(1600);

// Rounds just as WeekSignView::sizeHint does, so the sign at this scale fills the fixed-size stack
// to the pixel. A side of 1000, for example, would come to 360.
QSize previewSize()
{
    return {static_cast<int>(std::lround(WeekSignMeasure::width * previewScale)),
            static_cast<int>(std::lround(WeekSignMeasure::height * previewScale))};
}

// The picture's frame: rounded, with its shadow, on a sunken card.
class PreviewCard final : public QWidget {
public:
    explicit PreviewCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 1 px pen is centred on its path, so the path moves in by half a pixel. The line then
        // covers whole pixels, and its outer half is not cut off at the widget's edge.
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(resolve(Palette::line, *this), 1));
        painter.setBrush(resolve(Palette::sunken, *this));
        painter.drawRoundedRect(card, 10, 10);
    }
};

// The sign's ground under the placeholder's words.
class PlaceholderBox final : public QWidget {
public:
    explicit PlaceholderBox(QWidget* parent) : QWidget(parent) { setFixedSize(previewSize()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 4, 4);
        // The dark variant is used in both appearances, as on the sign itself, so the swap from
        // placeholder to sign keeps the same ground.
        painter.fillPath(shape, toQColor(Palette::signBoard.dark));
    }
};

// A row with a hairline along its top and bottom edges.
class RuledRow final : public QWidget {
public:
    explicit RuledRow(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor rule = resolve(Palette::line, *this);
        painter.fillRect(QRectF(0, 0, width(), 1), rule);
        // One pixel up from the bottom: a rule at y = height() would fall outside the widget.
        painter.fillRect(QRectF(0, height() - 1, width(), 1), rule);
    }
};

// The label's bar across the column.
class Bar final : public QWidget {
public:
    explicit Bar(QWidget* parent) : QWidget(parent) { setFixedHeight(3); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), resolve(Palette::text1, *this)); }
};

IconButton* arrow(const char* name, std::string_view symbol, std::string_view label, QWidget* parent)
{
    auto* button = new IconButton(IconButtonStyle{28}, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(qt(label));
    button->setAccessibleName(qt(label));
    // A string_view does not own its characters, so the closure, which outlives this call, takes a
    // string of its own.
    const std::string drawn(symbol);
    button->setGlyph([drawn, button](QPainter& painter, const QRectF& box, const QColor&) {
        // The enabled state is read at each paint and the colour passed in is ignored, so an arrow
        // changes its ink when it is enabled or disabled, with no new call to setGlyph.
        const QColor ink = resolve(button->isEnabled() ? Palette::text2 : Palette::text4, *button);
        // Half of 11 is 5.5, so the 11 by 11 symbol sits in the middle of the box.
        const QRectF glyph(box.center() - QPointF(5.5, 5.5), QSizeF(11, 11));
        drawSymbol(painter, drawn, glyph, ink, 1.3);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(resolve(Palette::line, *button), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(button->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    });
    return button;
}

// Both arrows wait while a week loads, but the one the keyboard pressed keeps it, so that walking
// on through the weeks needs no walk back to it; an arrow with no more weeks its way hands the
// keyboard to the other. The one that stays enabled is settled first, so that it can take it.
void settleWeekArrows(QWidget& earlier, QWidget& later, bool loading, bool earlierOn, bool laterOn)
{
    // While a load runs the two flags are not looked at; they count once it has ended.
    if (loading) {
        setBusy(earlier, true);
        setBusy(later, true);
        return;
    }
    // With earlierOn true, laterOn false and the keyboard on later, the first loop enables
    // earlier; the second then passes the focus from later to earlier and disables later.
    const std::pair<QWidget*, bool> arrows[] = {{&earlier, earlierOn}, {&later, laterOn}};
    for (const auto& [held, on] : arrows)
        if (on) setBusy(*held, false, true);
    for (const auto& [held, on] : arrows) {
        if (on) continue;
        // Qt moves the focus along by itself when a focused widget is disabled, so the handover
        // has to come before setBusy.
        if (holdsFocus(*held)) passFocusOn(*held, {held == &earlier ? &later : &earlier});
        setBusy(*held, false, false);
    }
}

StyledButton* secondaryButton(std::string_view text, const char* name, ControlSize size, QWidget* parent)
{
    auto* button = new StyledButton(SecondaryButtonStyle{size}, parent);
    button->setObjectName(QLatin1String(name));
    button->setText(qt(text));
    // Qt makes push buttons in a dialog auto-default, which would let Return press one of these in
    // place of the sheet's main button.
    button->setAutoDefault(false);
    return button;
}

QLabel* placeholderText(std::string_view text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(qt(text), parent);
    // QLabel otherwise guesses the format from the text and could take part of it for markup.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(name));
    label->setFont(systemFont(12));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette shown = label->palette();
    // 0.7 * 255 is 178.5, cut to an alpha of 178. White is fixed here because the ground behind it
    // is dark in both appearances.
    shown.setColor(QPalette::WindowText, QColor(255, 255, 255, static_cast<int>(0.7 * 255)));
    label->setPalette(shown);
    return label;
}

} // namespace

// ---- Decisions ---------------------------------------------------------------------------------

WeekSignSheetFace weekSignSheetFace(const WeekSignSheetState& state)
{
    // Works from the state and touches no widget. showFace replaces face_ whole with the result,
    // so no field can be left over from an earlier state.
    WeekSignSheetFace face;
    // The switch goes into the content itself, so flipping it changes the preview and the exported
    // picture alike.
    if (state.week) face.content = WeekSignContent(*state.week, state.showNames, WeekCopy::signCopy());
    // Content comes first, so a failed later load leaves the sign on screen. Without a week, a
    // problem shows even while a retry is running, because load does not clear it. Loading is also
    // the answer before any load has begun.
    face.placeholder = face.content ? WeekSignPlaceholder::none
                       : state.problem ? WeekSignPlaceholder::problem
                                       : WeekSignPlaceholder::loading;
    const std::string title = face.content ? WeekCopy::stopsRange(*face.content) : std::string();
    // An empty title becomes one space, the same text the label is built with.
    face.stepperTitle = title.empty() ? " " : title;
    // A week together with a problem means that a later load failed. The title still names the
    // shown week, while the note gives the problem in place of the week's label.
    if (state.week && state.problem) {
        face.stepperNote = *state.problem;
        face.noteWarns = true;
    } else {
        face.stepperNote = state.week ? WeekCopy::weekLabel(state.week->weeksAgo) : " ";
    }
    // Both flags are false during a load, which is what makes stepEarlier and stepLater ignore a
    // press until it ends.
    face.earlierEnabled = state.week && !state.loading && state.week->hasEarlierWeek();
    face.laterEnabled = state.week && !state.loading && state.week->hasLaterWeek();
    // Follows the content and not the loading flag, so the shown week can still be copied while
    // another is on its way.
    face.exportEnabled = face.content.has_value();
    face.copyLabel = std::string(state.copied ? WeekCopy::copied : WeekCopy::copyImage);
    return face;
}

CalendarDate steppedWeekDay(const PersonalWeek& week, bool earlier)
{
    return earlier ? week.previousWeek() : week.nextWeek();
}

// ---- Loads -------------------------------------------------------------------------------------

struct WeekSignSheet::Loads {
    // The parameters are taken by value because the coroutine suspends at co_await and may resume
    // after the caller's variables are gone. The QPointer turns null when the sheet is destroyed,
    // and the shared_ptr keeps the store alive for the length of the load.
    static Task<void> load(QPointer<WeekSignSheet> sheet, std::shared_ptr<WorkspaceStore> store,
                           std::optional<CalendarDate> day, std::string timeZone)
    {
        // Stays empty when the store is null or the load throws; both end in the loadFailed text
        // below.
        std::optional<PersonalWeek> week;
        try {
            if (store) week = co_await store->loadPersonalWeek(day, std::move(timeZone));
        } catch (const Cancelled&) {
            // Caught ahead of the general handler, so a cancelled load ends here and is not shown
            // as a failure.
            throw;
        } catch (const std::exception&) {
        }
        if (!sheet) co_return;
        // Copied after the wait, not before it: a switch flipped or a picture copied in the
        // meantime is already in state_ and must not be overwritten.
        auto state = sheet->state_;
        state.loading = false;
        if (week) {
            state.problem.reset();
            state.week = std::move(week);
        } else {
            // The week is left as it was. If a step to an earlier week fails, the sheet keeps the
            // week it showed, and pressing the same arrow again asks for the same day.
            state.problem = std::string(WeekCopy::loadFailed);
        }
        sheet->update(std::move(state));
    }
};

// ---- The sheet ---------------------------------------------------------------------------------

WeekSignSheet::WeekSignSheet(AppModel& model, QWidget* parent) : QDialog(parent), model_(model)
{
    setObjectName(QStringLiteral("weekSignSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qt(WeekCopy::title));
    setFixedWidth(900);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(28, 28, 28, 28);
    columns->setSpacing(32);
    columns->setSizeConstraint(QLayout::SetFixedSize);

    // Left: the preview, or its placeholder.
    auto* card = new PreviewCard(this);
    card->setObjectName(QStringLiteral("previewCard"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    preview_ = new QStackedWidget(card);
    preview_->setFixedSize(previewSize());
    // Set on the stack rather than on its pages, so the placeholder and the sign cast the same
    // shadow. An alpha of 102 out of 255 is 40 percent.
    auto* shadow = new QGraphicsDropShadowEffect(preview_);
    shadow->setColor(QColor(0, 0, 0, 102));
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 12);
    preview_->setGraphicsEffect(shadow);
    cardLayout->addWidget(preview_);

    placeholder_ = new PlaceholderBox(preview_);
    placeholder_->setObjectName(QStringLiteral("placeholder"));
    // The box is painted dark in both appearances, so the spinner and the button inside it must
    // take their dark colours too, even in a light window.
    forceAppearance(*placeholder_, Appearance::dark);
    auto* placeholderColumn = new QVBoxLayout(placeholder_);
    placeholderColumn->setContentsMargins(24, 24, 24, 24);
    placeholderColumn->setSpacing(12);
    // This stretch and its twin below centre whichever of the two boxes is visible; a hidden
    // widget takes no room in a Qt layout.
    placeholderColumn->addStretch();
    loadingBox_ = new QWidget(placeholder_);
    auto* loadingColumn = new QVBoxLayout(loadingBox_);
    loadingColumn->setContentsMargins(0, 0, 0, 0);
    loadingColumn->setSpacing(12);
    auto* spinner = new ProgressSpinner(16, loadingBox_);
    loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* loadingText = placeholderText(WeekCopy::loading, "loadingText", loadingBox_);
    spinner->saidBy(*loadingText);
    loadingColumn->addWidget(loadingText);
    placeholderColumn->addWidget(loadingBox_);
    problemBox_ = new QWidget(placeholder_);
    auto* problemColumn = new QVBoxLayout(problemBox_);
    problemColumn->setContentsMargins(0, 0, 0, 0);
    problemColumn->setSpacing(12);
    problemColumn->addWidget(placeholderText(WeekCopy::loadFailed, "problemText", problemBox_));
    auto* retry = secondaryButton(WeekCopy::tryAgain, "tryAgain", ControlSize::small, problemBox_);
    connect(retry, &QAbstractButton::clicked, this, &WeekSignSheet::tryAgain);
    problemColumn->addWidget(retry, 0, Qt::AlignHCenter);
    placeholderColumn->addWidget(problemBox_);
    placeholderColumn->addStretch();
    preview_->addWidget(placeholder_);
    previewMotion_ = new LayoutMotion(*preview_, {2});
    columns->addWidget(card, 0, Qt::AlignTop);

    // Right: header, stepper and switch above; the note and the buttons below.
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    auto* upper = new QVBoxLayout;
    upper->setSpacing(24);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("header"));
    // Joins the title, the subtitle and the onlyYou line into one spoken heading, because the
    // header is made a single accessible element below.
    nameSheetHeading(*header, qt(std::string(WeekCopy::title) + ". " + std::string(WeekCopy::subtitle) + " " +
                                 std::string(WeekCopy::onlyYou)));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(14);
    auto* label = new ThemedLabel(QString(), Palette::text1, header);
    setCapitalsText(*label, WeekCopy::title);
    label->setFont(spacedBrandFont(BrandFace::medium, 11, 2.42));
    headerColumn->addWidget(label);
    headerColumn->addWidget(new Bar(header));
    auto* titles = new QWidget(header);
    // Two labels of the same font, with no gap between them, share the 66, which gives each 33.
    titles->setFixedHeight(66);
    auto* titleColumn = new QVBoxLayout(titles);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(0);
    for (const auto& [text, colour] : {std::pair{WeekCopy::subtitle, Palette::text1}, std::pair{WeekCopy::onlyYou, Palette::text3}}) {
        auto* line = new ThemedLabel(qt(text), colour, titles);
        line->setFont(spacedBrandFont(BrandFace::bold, 30, -1.2));
        titleColumn->addWidget(line);
    }
    headerColumn->addWidget(titles);
    AccessibleActions::on(*header).oneElement(QAccessible::Heading);
    upper->addWidget(header);

    auto* stepper = new RuledRow(this);
    stepper->setObjectName(QStringLiteral("stepper"));
    auto* stepperRow = new QHBoxLayout(stepper);
    stepperRow->setContentsMargins(0, 12, 0, 12);
    stepperRow->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    stepperTitle_ = new ThemedLabel(QStringLiteral(" "), Palette::text1, stepper);
    stepperTitle_->setObjectName(QStringLiteral("stepperTitle"));
    stepperTitle_->setFont(systemFont(13, QFont::Medium));
    texts->addWidget(stepperTitle_);
    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(4);
    warning_ = new ThemedLabel(symbolGlyph("exclamationmark.circle"), Palette::attention, stepper);
    warning_->setFont(systemFont(12));
    warning_->setObjectName(QStringLiteral("warning"));
    // The problem beside it says what is wrong.
    AccessibleActions::on(*warning_).hidden();
    // A hidden warning takes no room, so the note then starts at the row's left edge. showFace
    // shows the warning when the note holds a problem.
    noteRow->addWidget(warning_);
    stepperNote_ = new ThemedLabel(QStringLiteral(" "), Palette::text3, stepper);
    stepperNote_->setObjectName(QStringLiteral("stepperNote"));
    stepperNote_->setFont(systemFont(12));
    noteRow->addWidget(stepperNote_, 1);
    texts->addLayout(noteRow);
    stepperRow->addLayout(texts, 1);
    earlier_ = arrow("earlier", "chevron.left", WeekCopy::earlierWeek, stepper);
    later_ = arrow("later", "chevron.right", WeekCopy::laterWeek, stepper);
    connect(earlier_, &QAbstractButton::clicked, this, &WeekSignSheet::stepEarlier);
    connect(later_, &QAbstractButton::clicked, this, &WeekSignSheet::stepLater);
    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(6);
    arrows->addWidget(earlier_);
    arrows->addWidget(later_);
    stepperRow->addLayout(arrows);
    upper->addWidget(stepper);
    stepperMotion_ = new LayoutMotion(*stepper);

    auto* names = new QHBoxLayout;
    names->setSpacing(20);
    auto* namesText = new QVBoxLayout;
    namesText->setSpacing(2);
    auto* namesTitle = sheetLabel(WeekCopy::showNames, "showNamesLabel", systemFont(13, QFont::Medium), Palette::text1, this);
    namesText->addWidget(namesTitle);
    auto* help = sheetLabel(WeekCopy::showNamesNote, "showNamesHelp", systemFont(12), Palette::text3, this, true);
    namesText->addWidget(help);
    names->addLayout(namesText, 1);
    showNames_ = new KestroveSwitch(qt(WeekCopy::showNames), this);
    showNames_->setObjectName(QStringLiteral("showNames"));
    // Matches the default of WeekSignSheetState::showNames, so the first showFace finds nothing to
    // change. It is set before the signal is connected, so building the sheet sends no toggle
    // through setShowNames.
    showNames_->setChecked(true);
    nameByTitle(*namesTitle, *showNames_);
    describeByLine(*help, *showNames_);
    connect(showNames_, &QAbstractButton::toggled, this, &WeekSignSheet::setShowNames);
    names->addWidget(showNames_, 0, Qt::AlignTop);
    upper->addLayout(names);
    right->addLayout(upper);
    right->addSpacing(24);
    // Takes up the spare height, so the header stays at the top and the note and buttons stand at
    // the foot of the column. The 24 above remains as the least distance between them.
    right->addStretch(1);

    auto* lower = new QVBoxLayout;
    lower->setSpacing(16);
    auto* note = new ThemedLabel(qt(WeekCopy::imageNote), Palette::text3, this);
    note->setObjectName(QStringLiteral("imageNote"));
    QFont noteFont = systemFont(11, QFont::Normal, FontDesign::monospaced);
    noteFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    note->setFont(noteFont);
    lower->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* done = sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(WeekCopy::done));
    done->setObjectName(QStringLiteral("done"));
    buttons->addWidget(done);
    buttons->addStretch(1);
    // One parent for the three export buttons: Qt passes a disabled state down to child widgets,
    // so showFace has a single widget to switch.
    exports_ = new QWidget(this);
    auto* exportRow = new QHBoxLayout(exports_);
    exportRow->setContentsMargins(0, 0, 0, 0);
    exportRow->setSpacing(8);
    auto* shareButton = secondaryButton(WeekCopy::share, "share", ControlSize::regular, exports_);
    connect(shareButton, &QAbstractButton::clicked, this, &WeekSignSheet::share);
    exportRow->addWidget(shareButton);
    auto* saveButton = secondaryButton(WeekCopy::save, "save", ControlSize::regular, exports_);
    connect(saveButton, &QAbstractButton::clicked, this, &WeekSignSheet::save);
    exportRow->addWidget(saveButton);
    copy_ = sheetActionButton(*this, "copyImage");
    // The button is made for the sheet, then moved under exports_ so that it is enabled and
    // disabled together with share and save.
    copy_->setParent(exports_);
    copy_->setText(qt(WeekCopy::copied));
    // Both labels take the same place: the wider one sets the width.
    const int copiedWidth = copy_->sizeHint().width();
    copy_->setText(qt(WeekCopy::copyImage));
    copy_->setMinimumWidth(std::max(copiedWidth, copy_->sizeHint().width()));
    connect(copy_, &QAbstractButton::clicked, this, [this] { copyImage(); });
    exportRow->addWidget(copy_);
    buttons->addWidget(exports_);
    lower->addLayout(buttons);
    right->addLayout(lower);
    columns->addLayout(right, 1);

    // Called directly because update drops a state equal to state_, which still holds its starting
    // values. It uses the widgets built above, so it has to stay last.
    showFace();
}

WeekSignSheet::~WeekSignSheet()
{
    // Stops the first load and the pending reset of the copy button's label. Loads started by load
    // have no handle here; they find their QPointer null instead.
    appearance_.cancel();
    copiedReset_.cancel();
}

void WeekSignSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog is shown again. Without this check a second one
    // would put the current week in place of the one the member had stepped to.
    if (appeared_) return;
    appeared_ = true;
    auto state = state_;
    state.loading = true;
    update(std::move(state));
    // The handle is kept so that the destructor can cancel this load. No day is passed, which asks
    // for the current week.
    appearance_ = spawn(model_.executor(),
                        Loads::load(QPointer<WeekSignSheet>(this), model_.store(), std::nullopt, model_.calendar().identifier()));
}

void WeekSignSheet::load(std::optional<CalendarDate> day)
{
    // The shown week and an earlier problem stay in the state during the load, so the sign remains
    // on screen while the arrows wait.
    auto state = state_;
    state.loading = true;
    update(std::move(state));
    // Runs to its end even when the sheet closes; it then writes nowhere.
    spawn(model_.executor(), Loads::load(QPointer<WeekSignSheet>(this), model_.store(), day, model_.calendar().identifier()));
}

void WeekSignSheet::stepEarlier()
{
    // An arrow that is busy may still hold the keyboard, and this method can be called without it,
    // so the face's flag is checked here again. The second test guards the dereference below.
    if (!face_.earlierEnabled || !state_.week) return;
    load(steppedWeekDay(*state_.week, true));
}

void WeekSignSheet::stepLater()
{
    if (!face_.laterEnabled || !state_.week) return;
    load(steppedWeekDay(*state_.week, false));
}

// The button belongs to the placeholder, which shows when there is no week to step from, so the
// current week is asked for.
void WeekSignSheet::tryAgain() { load(std::nullopt); }

void WeekSignSheet::setShowNames(bool on)
{
    // Needs no new load: weekSignSheetFace builds the content again from the week already held.
    auto state = state_;
    state.showNames = on;
    update(std::move(state));
}

void WeekSignSheet::share()
{
    // Passes on the content the preview shows, so the names switch also decides what the shared
    // picture contains. Before a week has loaded this does nothing.
    if (face_.content) WeekSignExport::share(this, *face_.content);
}

void WeekSignSheet::save()
{
    if (face_.content) spawn(model_.executor(), WeekSignExport::save(this, *face_.content));
}

bool WeekSignSheet::copyImage()
{
    // Without content the clipboard is not touched. If the copy fails, the state stays as it was
    // and nothing is announced.
    if (!face_.content || !WeekSignExport::copyImage(*face_.content)) return false;
    auto state = state_;
    state.copied = true;
    update(std::move(state));
    // Kept outside update, since a second copy within the 1.6 s leaves the state equal and update
    // then returns early; the announcement is still made.
    announce(this, qt(WeekCopy::copied));
    // Copies at 0 s and 1 s would otherwise lose their label at 1.6 s, when the first timer ran
    // out. With the restart it holds until 2.6 s.
    copiedReset_.cancel();
    copiedReset_ = model_.executor()->postAfter(copiedHolds, [sheet = QPointer<WeekSignSheet>(this)] {
        if (!sheet) return;
        // Starts from the state at the moment the timer fires, so a week loaded since the copy is
        // kept.
        auto state = sheet->state_;
        state.copied = false;
        sheet->update(std::move(state));
    });
    return true;
}

void WeekSignSheet::update(WeekSignSheetState state)
{
    // An equal state starts no fades and moves no focus.
    if (state == state_) return;
    state_ = std::move(state);
    showFace();
}

void WeekSignSheet::showFace()
{
    // Comes first because the rest of the method and showPreview read face_.
    face_ = weekSignSheetFace(state_);
    // Try again goes with the placeholder once it brought the week: the keyboard moves on to the
    // stepper, rather than to wherever Qt would throw it.
    const bool retried = face_.content && preview_->currentWidget() == placeholder_ && letGoOfFocus(*placeholder_);
    const Animation& change = motion(Animation::quick(), reducesMotion());
    previewMotion_->play(change, [this] { showPreview(); });
    stepperMotion_->play(change, [this, &change] {
        crossFadeText(*stepperTitle_, qt(face_.stepperTitle), change);
        crossFadeText(*stepperNote_, qt(face_.stepperNote), change);
        stepperNote_->setColour(face_.noteWarns ? Palette::attention : Palette::text3);
        warning_->setVisible(face_.noteWarns);
    });
    // Its toggle comes back to setShowNames with the value the state already holds.
    if (showNames_->isChecked() != state_.showNames) showNames_->setChecked(state_.showNames);
    WeekSignSheetState rested = state_;
    rested.loading = false;
    const WeekSignSheetFace ruled = weekSignSheetFace(rested);
    settleWeekArrows(*earlier_, *later_, state_.loading, ruled.earlierEnabled, ruled.laterEnabled);
    exports_->setEnabled(face_.exportEnabled);
    // Runs after the arrows and the export row are settled, so the widgets offered the keyboard
    // already have their new enabled state.
    if (retried) passFocusOn(*placeholder_, {earlier_, later_, exports_});
    crossFadeLabel(*copy_, qt(face_.copyLabel), motion(Animation::quick(), reducesMotion()));
    // The accessible name takes the same words as the drawn label, so the two do not drift apart
    // when it changes to "Copied" and back.
    copy_->setAccessibleName(qt(face_.copyLabel));
}

void WeekSignSheet::showPreview()
{
    if (!face_.content) {
        preview_->setCurrentWidget(placeholder_);
        // One of the two boxes is shown: without content the face's placeholder is either loading
        // or problem.
        loadingBox_->setVisible(face_.placeholder == WeekSignPlaceholder::loading);
        problemBox_->setVisible(face_.placeholder == WeekSignPlaceholder::problem);
        return;
    }
    // WeekSignView needs content to be built, so it is made when the first week arrives and reused
    // for later ones.
    if (!sign_) {
        // Built with its counts hidden, so that the call below is a real change. setCountsShown
        // returns at once when the value stays the same, and no flip would play.
        sign_ = new WeekSignView(*face_.content, false, previewScale, preview_);
        // The radius is in the sign's own units: 4 / 0.36 is about 11.1, which at a scale of 0.36
        // is 4 again, the number PlaceholderBox uses.
        sign_->setCornerRadius(4 / previewScale);
        sign_->setAccessibleName(qt(WeekCopy::offerLine));
        preview_->addWidget(sign_);
        preview_->setCurrentWidget(sign_);
        // The counts flip in as the preview comes on screen; without motion they are there.
        sign_->setCountsShown(true);
    } else {
        // No page change is needed: this class does not empty state_.week once it is set, so the
        // sign is still the current page.
        sign_->setContent(*face_.content);
        // setContent puts the sign's whole text in the accessible name, so the short line has to
        // be set again after it.
        sign_->setAccessibleName(qt(WeekCopy::offerLine));
    }
    // The whole sign, every row, is the preview's value.
    AccessibleActions::on(*sign_).oneElement(QAccessible::Graphic, qt(face_.content->accessibilityText()));
}

void WeekSignSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(Palette::surface, *this));
}

} // namespace kestrove::app
