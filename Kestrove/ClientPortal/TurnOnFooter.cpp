/*
 * Turns the client portal on and off through two widgets that work alike: a turning_ flag bars a
 * second send, a coroutine sends one brand change through the store, and finishTurning clears the
 * flag if the widget still exists. TurnOnFooter works out its face from the brand and the colour
 * draft, and keeps a refusal that belongs to it or passes it to the draft. TurnOffButton asks in a
 * sheet before it sends. Changes of the footer's face go through refresh, which plays showFace as
 * a motion.
 */
#include "Kestrove/ClientPortal/TurnOnFooter.h"

#include "Kestrove/ClientPortal/ColourDraft.h"
#include "Kestrove/ClientPortal/ConcourseSent.h"
#include "Kestrove/ClientPortal/ConcourseSettingsModel.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace C = Copy::Concourse;

namespace {

Task<void> sendTurnOn(QPointer<AppModel> model, QPointer<TurnOnFooter> footer, ConcourseBrandChange change)
{
    // Stands as the result if the model is already gone, so the footer still gets an answer and
    // leaves its turning state.
    ConcourseSent sent = ConcourseSent::failed();
    if (model) {
        auto store = model->store();
        auto sending = sendConcourseChange(*model,
            [](const ConcourseRefusal& refusal) {
                // Picks out the two kinds of refusal this footer has a place for. finishTurning
                // puts turnOn on the footer's own line and hands the rest to the colour draft, so
                // a field added here needs a place there too.
                return refusal.field == ConcourseRefusal::Field::colour ||
                       refusal.field == ConcourseRefusal::Field::turnOn;
            },
            [store, change] { return store->updateCompanyConcourse(change); });
        sent = co_await std::move(sending);
    }
    if (footer) footer->finishTurning(sent);
}

Task<void> sendTurnOff(QPointer<AppModel> model, QPointer<TurnOffButton> button)
{
    if (model) {
        auto store = model->store();
        ConcourseBrandChange change;
        change.on = false;
        auto sending = sendConcourseChange(*model, keepsNoRefusal,
                                            [store, change] { return store->updateCompanyConcourse(change); });
        co_await std::move(sending);
    }
    if (button) button->finishTurning();
}

// The address sentence, the address itself in the monospaced face.
QString addressSentence(const std::string& address)
{
    // Both texts are escaped before the search, so an address with an ampersand is found in the
    // same form as it has in the sentence. The label reads rich text, and unescaped characters
    // would be taken as markup.
    const QString sentence = qt(C::signInAddress(address)).toHtmlEscaped();
    const QString escaped = qt(address).toHtmlEscaped();
    QString html = sentence;
    // An empty text is found at position 0, which would put an empty span before the sentence. An
    // address that is not found leaves the sentence in the label's own face.
    if (!escaped.isEmpty()) {
        const auto at = html.indexOf(escaped);
        if (at >= 0) {
            const QString mono = QStringLiteral("<span style=\"font-family:'%1'\">%2</span>")
                                     .arg(systemFont(12, QFont::Normal, FontDesign::monospaced).family(), escaped);
            html.replace(at, escaped.size(), mono);
        }
    }
    return html;
}

} // namespace

TurnOnFooter::TurnOnFooter(AppModel& model, ColourDraft& draft, CompanyConcourse concourse, QWidget* parent)
    : QWidget(parent), model_(&model), draft_(&draft), concourse_(std::move(concourse))
{
    setObjectName(QStringLiteral("turnOnFooter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 21, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    button_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, this);
    button_->setObjectName(QStringLiteral("turnOnConcourse"));
    button_->setText(qt(C::turnOn));
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(button_, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    note_ = new ThemedLabel(QString(), P::text2, this);
    note_->setObjectName(QStringLiteral("turnOnNote"));
    note_->setFont(systemFont(12, QFont::Medium));
    lines->addWidget(note_);
    refusalLine_ = new RefusalLine({}, this);
    lines->addWidget(refusalLine_);
    address_ = new ThemedLabel(QString(), P::text3, this);
    address_->setObjectName(QStringLiteral("turnOnAddress"));
    address_->setFont(systemFont(12));
    address_->setTextFormat(Qt::RichText);
    address_->setWordWrap(true);
    lines->addWidget(address_);
    row->addLayout(lines, 1);
    column->addLayout(row);

    connect(button_, &QAbstractButton::clicked, this, [this] { turnOn(); });
    connect(&draft, &ColourDraft::changed, this, [this] { refresh(); });
    // showFace is called directly because refresh needs motion_, which is made just below; the
    // first face is therefore set without a motion.
    showFace();
    // The note or refusal that comes or goes opens or closes its line on the curve of the colour
    // field's ring, as the colour row's own lines do, and the address glides along.
    motion_ = new LayoutMotion(*this, {2});
}

void TurnOnFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), resolve(P::line, *this));
}

void TurnOnFooter::setConcourse(const CompanyConcourse& concourse)
{
    concourse_ = concourse;
    refresh();
}

void TurnOnFooter::reset()
{
    turning_ = false;
    refusal_.reset();
    refresh();
}

void TurnOnFooter::refresh()
{
    motion_->play(Animation::quick(), [this] { showFace(); });
}

void TurnOnFooter::showFace()
{
    const TurnOnFace face = turnOnFace(concourse_.brand, draft_ ? draft_->text() : std::string());
    setBusy(*button_, turning_, face.canTurnOn);
    refusalLine_->setVisible(refusal_.has_value());
    if (refusal_) refusalLine_->setMessage(*refusal_);
    // The note and the refusal share one place, and a refusal wins.
    note_->setVisible(!refusal_ && face.note.has_value());
    note_->setText(qt(face.note.value_or("")));
    address_->setText(addressSentence(concourse_.address));
}

void TurnOnFooter::turnOn()
{
    if (turning_ || !model_) return;
    // Worked out again from the present draft, not from what the button last showed. The change
    // sent is built from this same face, so what is checked is what goes out.
    const TurnOnFace face = turnOnFace(concourse_.brand, draft_ ? draft_->text() : std::string());
    if (!face.canTurnOn) return;
    turning_ = true;
    // An earlier refusal goes as the new attempt starts, so it can't be read as the answer to this
    // one.
    refusal_.reset();
    refresh();
    spawn(model_->executor(), sendTurnOn(model_, QPointer<TurnOnFooter>(this), turnOnChange(face)));
}

void TurnOnFooter::finishTurning(const ConcourseSent& sent)
{
    // Only a refusal with its details leaves words here. Other outcomes, such as failed, just end
    // the turning state below.
    if (sent.outcome == ConcourseSent::Outcome::refused && sent.refusal) {
        if (sent.refusal->field == ConcourseRefusal::Field::turnOn)
            refusal_ = sent.refusal->message;
        else if (draft_)
            draft_->setRefusal(sent.refusal);
    }
    turning_ = false;
    refresh();
}

TurnOffButton::TurnOffButton(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 0);
    row->addStretch(1);
    button_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, this);
    button_->setObjectName(QStringLiteral("turnOffConcourse"));
    button_->setText(qt(C::turnOffMenu));
    row->addWidget(button_);
    connect(button_, &QAbstractButton::clicked, this, [this] { confirm(); });
}

void TurnOffButton::confirm()
{
    if (turning_) return;
    SheetChoice choice;
    choice.confirm = std::string(C::turnOff);
    choice.destructive = true;
    auto* sheet = showConfirmationSheet(this, std::string(C::turnOffQuestion), std::string(C::turnOffDetail), choice);
    sheet->setObjectName(QStringLiteral("turnOffSheet"));
    QPointer<TurnOffButton> self(this);
    // Closing the sheet in another way than by accepting changes nothing. turnOff tests turning_
    // again, since time has passed since the question was asked.
    connect(sheet, &QDialog::finished, this, [self](int result) {
        if (self && result == QDialog::Accepted) self->turnOff();
    });
}

void TurnOffButton::turnOff()
{
    if (turning_ || !model_) return;
    turning_ = true;
    setBusy(*button_, true);
    spawn(model_->executor(), sendTurnOff(model_, QPointer<TurnOffButton>(this)));
}

void TurnOffButton::finishTurning()
{
    turning_ = false;
    setBusy(*button_, false);
}

} // namespace kestrove::app
