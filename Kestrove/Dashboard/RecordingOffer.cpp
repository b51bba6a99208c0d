/*
 * Fills one OfferPanel with the words, callbacks and picture of the recording offer. The
 * constructor and setInputs both end in apply(), which builds the panel the first time and
 * afterwards hands new inputs to the same one. Accepting opens a sheet on the model, and declining
 * records an answer on the Project through answerProject.
 */
#include "Kestrove/Dashboard/RecordingOffer.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Dashboard/OfferModel.h"
#include "Kestrove/Dashboard/OfferPanel.h"
#include "Kestrove/Views/OverviewActions.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PO = Copy::ProjectOverview;

namespace {

QHBoxLayout* boxRow(QWidget* box, int height)
{
    // The row has no margin above or below, so this height alone decides how tall the box is,
    // whatever the font.
    box->setFixedHeight(height);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    return row;
}

// A terminal line with the push, and the Task's card as it would then look, in review.
QWidget* pushPreview(const TaskSummary& task)
{
    auto* preview = new QWidget;
    auto* column = new QVBoxLayout(preview);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    const QFont terminal = systemFont(11, QFont::Normal, FontDesign::monospaced);
    auto* line = new OfferBox(P::sunken, ControlPalette::clear, Tokens::Radius::r6, preview);
    line->setObjectName(QStringLiteral("pushLine"));
    auto* lineRow = boxRow(line, 30);
    lineRow->addWidget(sheetLabel("$", "pushPrompt", terminal, P::text3, line));
    auto* command = sheetLabel(PO::pushCommand(task.identifier, task.title), "pushCommand", terminal, P::text2, line);
    // With the stretch of 1 below, the command takes the width the prompt leaves, and a long title
    // is shortened there instead of widening the box.
    command->setElided(true);
    lineRow->addWidget(command, 1);
    column->addWidget(line);

    auto* card = new OfferBox(P::raised, P::text1, Tokens::Radius::r6, preview);
    card->setObjectName(QStringLiteral("pushCard"));
    auto* cardRow = boxRow(card, 38);
    cardRow->addWidget(
        sheetLabel(task.identifier, "pushIdentifier", systemFont(10, QFont::Normal, FontDesign::monospaced), P::text3, card));
    auto* title = sheetLabel(task.title, "pushTitle", systemFont(12, QFont::Medium), P::text1, card);
    title->setElided(true);
    cardRow->addWidget(title, 1);
    auto* pill = new QWidget(card);
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(5);
    pillRow->addWidget(new SymbolView("eye", 10, P::info, pill), 0, Qt::AlignVCenter);
    QFont pillFont = systemFont(10, QFont::Medium, FontDesign::monospaced);
    pillFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    auto* pillText = sheetLabel({}, "pushPill", pillFont, P::info, pill);
    setCapitalsText(*pillText, PO::lineKindLabel(HubLineKind::review));
    pillRow->addWidget(pillText, 0, Qt::AlignVCenter);
    cardRow->addWidget(pill, 0, Qt::AlignVCenter);
    column->addWidget(card);
    return preview;
}

} // namespace

RecordingOffer::RecordingOffer(AppModel& model, Inputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("recordingOffer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout must be set before this call, since apply() adds the new panel to layout().
    apply();
}

RecordingOffer::~RecordingOffer() = default;

void RecordingOffer::setInputs(Inputs inputs)
{
    inputs_ = std::move(inputs);
    apply();
}

std::optional<TaskSummary> RecordingOffer::workingTask(const std::vector<TaskSummary>& tasks)
{
    return recordingWorkingTask(tasks);
}

void RecordingOffer::openWhereWorkHappens()
{
    model_.setSheet(WorkspaceSheet{WorkspaceSheet::WhereWorkHappens{inputs_.project.id}});
}

void RecordingOffer::declineRecording()
{
    // Only the work answer is set. The coroutine behind answerProject takes its own copy of the
    // changes and the id, so this local may go before the request has run.
    ProjectChanges changes;
    changes.workAnswer = WorkAnswer::nothingToRecord;
    answerProject(model_, inputs_.project.id, changes);
}

void RecordingOffer::apply()
{
    const std::optional<TaskSummary> working = workingTask(inputs_.tasks);
    OfferPanel::Inputs offer;
    offer.label = std::string(PO::recordingNotSetUp);
    offer.headline = std::string(PO::letTheWorkKeepUp);
    offer.detail = std::string(PO::linkWhereCodeLives);
    offer.accept = std::string(PO::linkWhereItHappens);
    offer.decline = std::string(PO::nothingToRecordHere);
    // Both callbacks read inputs_ when they are called, not now, so after setInputs a click acts
    // on the Project shown then.
    offer.onAccept = [this] { openWhereWorkHappens(); };
    offer.onDecline = [this] { declineRecording(); };
    // With no Task in progress the picture and its two texts stay unset, and the offer is made in
    // words alone.
    if (working) {
        offer.pictureLabel = std::string(PO::whatOnePushWouldDo);
        // A function cannot be compared with another, so this string says what the picture draws:
        // identifier "K-7" and title "Fix login" give "K-7", a line break, then "Fix login". A
        // renamed Task gives a different string.
        offer.pictureShows = working->identifier + '\n' + working->title;
        // The closure holds its own copy of the Task, as it may be called after `working` has gone
        // and inputs_ has been replaced.
        offer.picture = [task = *working] { return pushPreview(task); };
    }
    // The same panel shows the change, so the button under the pointer stays.
    if (panel_) {
        panel_->setInputs(std::move(offer));
        return;
    }
    panel_ = new OfferPanel(std::move(offer), this);
    layout()->addWidget(panel_);
}

} // namespace kestrove::app
