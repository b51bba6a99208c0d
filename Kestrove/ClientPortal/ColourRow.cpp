/*
 * Keeps one brand colour in step between the text field, the shared draft, the colour wheel and
 * the store. Typing, the darker button and wheel picks write the draft, and the draft's signals
 * then bring the field, the wheel and the row's face in line. commit() lets colourCommit decide
 * whether the text should go out, saveColour sends it, and finishSave takes the answer. saving_
 * keeps a second request from starting while one runs, and refusedText_ keeps a refused value from
 * going out again until the text changes. Tasks and wheel callbacks hold guarded pointers, because
 * the row can be gone when they run.
 */
#include "Kestrove/ClientPortal/ColourRow.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/ClientPortal/ColourDraft.h"
#include "Kestrove/ClientPortal/ColourRowModel.h"
#include "Kestrove/ClientPortal/ColourWheel.h"
#include "Kestrove/ClientPortal/ConcourseSent.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/ClientPortal/FieldPlaceholder.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/ClientPortal/Swatch.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Uuid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <chrono>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace C = Copy::Concourse;

namespace {

// Sends one colour and reports back to the row. What it needs from the model is taken before the
// wait; after it, only the row is used, and only if it still exists.
Task<void> saveColour(QPointer<AppModel> model, QPointer<ColourRow> row, std::string value)
{
    // Starting from a failure means finishSave still gets an answer when the model is gone, so the
    // row does not stay busy.
    ConcourseSent sent = ConcourseSent::failed();
    if (model) {
        auto store = model->store();
        ConcourseBrandChange change;
        change.colour = value;
        auto sending = sendConcourseChange(*model, keepsRefusalOf(ConcourseRefusal::Field::colour),
                                                   [store, change] { return store->updateCompanyConcourse(change); });
        sent = co_await std::move(sending);
    }
    if (row) row->finishSave(sent, value);
}

Task<void> savePicks(QPointer<ColourRow> row, Duration delay)
{
    co_await sleepFor(delay);
    while (row && row->saving()) co_await sleepFor(std::chrono::milliseconds(100));
    if (row) row->commit();
}

// The swatch as a plain button: the whole square takes the click. Tab reaches it as it reaches
// the field beside it, and Return presses it as Space does; the focus mark shows where the keys are.
class SwatchButton final : public QAbstractButton {
public:
    explicit SwatchButton(QWidget* parent) : QAbstractButton(parent), swatch_(new Swatch(std::nullopt, 18, 4, this))
    {
        setFixedSize(18, 18);
        setCursor(Qt::PointingHandCursor);
        // Only Tab gives the swatch the focus, so pressing it with the mouse does not by itself
        // take the focus from the field.
        setFocusPolicy(Qt::TabFocus);
        submitOnReturn(*this, [this] { click(); });
        new FocusMarkOver(*this, 4);
    }

    Swatch* swatch() const noexcept { return swatch_; }

protected:
    // QAbstractButton leaves painting to its subclass. The child swatch draws the square, so the
    // button adds nothing.
    void paintEvent(QPaintEvent*) override {}

private:
    Swatch* swatch_;
};

// Draws the shade for the darker button. The pixmap has 28 pixels at ratio 2, so the painter works
// in a 14 by 14 square. The outline's path is inset by 0.5, which keeps its 1-point pen inside
// that square, and its radius drops from 3 to 2.5 to follow the same corner.
QIcon swatchIcon(const std::string& hex)
{
    QPixmap pixmap(28, 28);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, 14, 14), 3, 3);
    painter.fillPath(path, toQColor(RGBA(hex, 1)));
    painter.setPen(QPen(QColor(20, 20, 20, 31), 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 2.5, 2.5);
    return QIcon(pixmap);
}

} // namespace

// Builds the controls, loads the stored colour, then connects the signals and draws the first
// face. The owner id is made afresh for each row, so the shared wheel can tell which row a call
// comes from.
ColourRow::ColourRow(AppModel& model, ColourDraft& draft, std::optional<std::string> saved, bool on, QWidget* parent)
    : BrandRow(std::string(C::colour), false, 28, {}, 5, parent), model_(&model), draft_(&draft),
      saved_(std::move(saved)), on_(on), wheelOwner_(platform::makeUuid())
{
    auto* line = new QHBoxLayout;
    line->setSpacing(12);

    auto* group = new QWidget;
    auto* groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(5, 0, 0, 0);
    groupRow->setSpacing(8);
    auto* swatchButton = new SwatchButton(group);
    swatchButton_ = swatchButton;
    swatchButton_->setObjectName(QStringLiteral("swatchButton"));
    swatchButton_->setToolTip(qt(C::pickColour));
    swatchButton_->setAccessibleName(qt(C::pickColour));
    swatch_ = swatchButton->swatch();
    groupRow->addWidget(swatchButton_);
    field_ = framedLineEdit(group, 2);
    field_->setObjectName(QStringLiteral("colourField"));
    field_->setAccessibleName(qt(C::colour));
    nameByTitle(*label(), *field_);
    field_->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
    fieldPlaceholder(*field_, std::string(C::colourPlaceholder), P::text4);
    groupRow->addWidget(field_, 1);
    frame_ = new FieldFrame(group, P::sunken, 7);
    frame_->setStyle({false, 2});
    frame_->setFixedSize(120, 28);
    line->addWidget(frame_);

    darker_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, this);
    darker_->setObjectName(QStringLiteral("useDarker"));
    line->addWidget(darker_);
    line->addStretch(1);
    control()->addLayout(line);

    refusalLine_ = new RefusalLine({}, this);
    control()->addWidget(refusalLine_);
    readable_ = new QWidget(this);
    readable_->setObjectName(QStringLiteral("readsClearly"));
    auto* readableRow = new QHBoxLayout(readable_);
    readableRow->setContentsMargins(0, 0, 0, 0);
    readableRow->setSpacing(6);
    auto* check = new SymbolView("checkmark.circle", 12, P::positive, readable_);
    check->setWeight(1.15);
    readableRow->addWidget(check);
    auto* readableText = new ThemedLabel(qt(C::whiteTextReads), P::text2, readable_);
    readableText->setFont(systemFont(12));
    readableRow->addWidget(readableText, 1);
    control()->addWidget(readable_);

    // Loaded before the draft is connected to this row, so the first text does not run the row's
    // own handlers; the refresh() at the end does that work once.
    field_->setText(qt(saved_.value_or("")));
    draft.setText(saved_.value_or(""));
    field_->installEventFilter(this);
    // textEdited fires for the user's edits but not for setText, so writing the draft's text back
    // into the field does not loop.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (draft_) draft_->setText(text.toStdString());
    });
    submitOnReturn(*field_, [this] { commit(); });
    connect(swatchButton_, &QAbstractButton::clicked, this, [this] { openPanel(); });
    connect(darker_, &QAbstractButton::clicked, this, [this] {
        if (!darkerShade_ || !draft_) return;
        // A copy is needed: setting the draft's text leads to showFace(), which overwrites
        // darkerShade_.
        const std::string shade = *darkerShade_;
        draft_->setText(shade);
        commit(shade);
    });
    // The draft emits textChanged before changed, so the field is up to date and the old refused
    // value forgotten by the time the face is drawn.
    connect(&draft, &ColourDraft::textChanged, this, [this] { textChanged(); });
    connect(&draft, &ColourDraft::changed, this, [this] { refresh(); });
    refresh();
}

// The wheel outlives the row, so the row's turn has to end here. The call does nothing when
// another owner holds the wheel.
ColourRow::~ColourRow()
{
    pickSave_.cancel();
    ColourWheel::shared().close(wheelOwner_);
}

// A hidden row gives up the wheel. Ending its turn runs onDone, which schedules a save with no
// delay, so a last pick does not wait out its 0.7 seconds.
void ColourRow::hideEvent(QHideEvent* event)
{
    ColourWheel::shared().close(wheelOwner_);
    BrandRow::hideEvent(event);
}

// Watches the field's focus without consuming the event, so the line edit still handles it. Every
// loss of focus asks for a commit; colourCommit turns it into nothing when the stored colour is
// unchanged, and brings that colour back when the field is blank.
bool ColourRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        if (event->type() == QEvent::FocusIn) frame_->setFocused(true);
        if (event->type() == QEvent::FocusOut) {
            frame_->setFocused(false);
            commit();
        }
    }
    return BrandRow::eventFilter(watched, event);
}

void ColourRow::textChanged()
{
    refusedText_.reset();
    if (!draft_) return;
    const QString text = qt(draft_->text());
    // Compared first because setText moves the cursor to the end, which would disturb someone
    // typing in the middle of the text.
    if (field_->text() != text) field_->setText(text);
    // The wheel follows the text only while the field has the focus and the text is a full colour;
    // half-typed text leaves it where it was.
    if (field_->hasFocus())
        if (const auto colour = ConcourseColour::normalized(draft_->text()))
            ColourWheel::shared().update(*colour, wheelOwner_);
}

void ColourRow::refresh()
{
    if (!draft_) return;
    // What a typed or picked colour brings or takes away (the refusal, the readable line, the
    // darker shade) opens or closes its room on the curve of the field's ring, played by the box
    // around that owns the room: the page below glides along.
    if (LayoutMotion* room = LayoutMotion::roomOf(*refusalLine_))
        room->play(Animation::quick(), [this] { showFace(); });
    else
        showFace();
}

// Applies the whole face on each call, so no part depends on what was shown before. It also stores
// the shade that the darker button will use when clicked.
void ColourRow::showFace()
{
    const ColourRowFace face = colourRowFace(draft_->text(), draft_->refusal(), on_);
    swatch_->setHex(face.swatch);
    frame_->setRefused(face.refusal.has_value());
    darkerShade_ = face.darker;
    // The shade taken from the keyboard is in the field now: the keyboard goes there with it,
    // not on past the row.
    if (!face.darker) handOnFocus(*darker_, {field_});
    // Hidden only after the focus was handed on, because Qt moves the focus along the tab order
    // when a focused widget disappears.
    darker_->setVisible(face.darker.has_value());
    if (face.darker) {
        darker_->setIcon(swatchIcon(*face.darker));
        darker_->setIconSize(QSize(14, 14));
        darker_->setText(qt(C::useColour(*face.darker)));
    }
    refusalLine_->setVisible(face.refusal.has_value());
    if (face.refusal) refusalLine_->setMessage(face.refusal->message);
    // A colour can read clearly and still be refused by the server; the refusal then takes the
    // place of this line.
    readable_->setVisible(!face.refusal && face.readsClearly);
    setPadding(face.padding);
    setBusy(*field_, saving_);
    setBusy(*darker_, saving_);
}

// Records the stored colour even when the text must stay as it is, so the next commit compares
// with the newest value. A focused field keeps what the user is typing.
void ColourRow::setSaved(const std::optional<std::string>& saved)
{
    if (saved == saved_) return;
    saved_ = saved;
    // A pick still waiting to be saved is newer than any stored colour.
    const bool pickWaiting = pickSave_ && !pickSave_.done();
    if (!field_->hasFocus() && !pickWaiting && draft_) draft_->setText(saved_.value_or(""));
}

void ColourRow::setOn(bool on)
{
    on_ = on;
    refresh();
}

// An explicit text is judged instead of the draft's. Restoring the stored colour only changes the
// draft and sends nothing.
void ColourRow::commit(std::optional<std::string> text)
{
    if (!draft_ || !model_) return;
    const ColourCommit next = colourCommit(text.value_or(draft_->text()), saved_, saving_, refusedText_);
    switch (next.step) {
    case ColourCommit::Step::nothing: return;
    case ColourCommit::Step::restoreSaved: draft_->setText(next.value); return;
    case ColourCommit::Step::send: break;
    }
    // Set before the task starts, so finishSave is what clears it, and so a focus loss right after
    // Return finds a save running and sends nothing more.
    saving_ = true;
    refresh();
    spawn(model_->executor(), saveColour(model_, QPointer<ColourRow>(this), next.value));
}

// Takes the outcome of a save. A saved colour replaces the text only if colourAfterSave agrees,
// and a refused one is remembered. Any other outcome leaves the draft alone and remembers nothing,
// so the next commit can send the same value again.
void ColourRow::finishSave(const ConcourseSent& sent, const std::string& value)
{
    if (draft_) {
        if (sent.outcome == ConcourseSent::Outcome::saved && sent.settings) {
            if (const auto text = colourAfterSave(draft_->text(), value, sent.settings->brand.colour))
                draft_->setText(*text);
        } else if (sent.outcome == ConcourseSent::Outcome::refused) {
            draft_->setRefusal(sent.refusal);
            refusedText_ = value;
        }
    }
    saving_ = false;
    // Needed even when the draft did not change, since no signal would then take the busy state
    // off the controls.
    refresh();
}

// Replaces the waiting save, so a run of picks ends in one commit: with a 0.7 s delay, picks at 0,
// 0.3 and 0.5 s are saved once, at 1.2 s.
void ColourRow::schedulePickSave(Duration delay)
{
    pickSave_.cancel();
    if (!model_) return;
    pickSave_ = spawn(model_->executor(), savePicks(QPointer<ColourRow>(this), delay));
}

// Opens the wheel on the typed colour, or else the stored one. A pick writes the draft first and
// then restarts the delay. The end of the turn replaces that delay with zero, so a panel closed
// 0.2 s after a pick saves at once.
void ColourRow::openPanel()
{
    if (!draft_) return;
    QPointer<ColourRow> row(this);
    ColourWheel::shared().open(
        wheelOwner_, colourPanelStart(draft_->text(), saved_),
        [row](std::string colour) {
            if (!row || !row->draft_) return;
            row->draft_->setText(colour);
            row->schedulePickSave(std::chrono::milliseconds(700));
        },
        [row] {
            if (row) row->schedulePickSave(Duration::zero());
        });
}

} // namespace kestrove::app
