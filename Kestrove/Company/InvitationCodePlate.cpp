/*
 * Shows an issued code with its Copy button and caption, and settles how a plate enters, changes
 * and leaves a slot. The constructor builds the labels only for an invitation with a code; without
 * one code_, copy_ and caption_ stay null, and a null code label is how the other functions
 * recognise such a plate. placeInvitationPlate keeps, changes, replaces or removes the plate
 * inside the room's motion, while placeIssuedPlate wraps a placement of that kind to carry the
 * keyboard focus across it.
 */
#include "Kestrove/Company/InvitationCodePlate.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Copy/CopyInvitations.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {

namespace PlateCopy = Copy::Invitations;

namespace {

// The code on the well, edged by a hairline.
class InvitationCodeWell final : public ThemedLabel {
public:
    InvitationCodeWell(const QString& code, QWidget* parent) : ThemedLabel(code, Tokens::Palette::text1, parent)
    {
        setContentsMargins(14, 8, 14, 8);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
        painter.setBrush(resolve(Tokens::Palette::sunken, *this));
        painter.drawRoundedRect(body, 8, 8);
        // The label's own painting opens another painter on this widget, and Qt allows one at a
        // time, so this one ends first. The words then lie over the fill.
        painter.end();
        ThemedLabel::paintEvent(event);
    }
};

} // namespace

std::string invitationPlateCaption(const Invitation& invitation)
{
    // A server that doesn't say whether it sent the e-mail counts as not having sent it.
    return PlateCopy::plateCaption(invitation.emailAddress, invitation.emailSent.value_or(false));
}

InvitationCodePlate::InvitationCodePlate(AppModel& model, Invitation invitation, QWidget* parent)
    : QWidget(parent), model_(&model), invitation_(std::move(invitation))
{
    setObjectName(QStringLiteral("invitationCodePlate"));
    if (!invitation_.code) {
        // A plate without a code has no layout or children and takes no height in its slot.
        setFixedHeight(0);
        return;
    }
    const std::string& code = *invitation_.code;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* well = new InvitationCodeWell(qt(code), this);
    well->setObjectName(QStringLiteral("invitationCode"));
    QFont font = systemFont(20, QFont::DemiBold, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    well->setFont(font);
    well->setTextInteractionFlags(Qt::TextSelectableByMouse);
    well->setAccessibleName(qt(PlateCopy::codeAccessibleName(code)));
    code_ = well;
    row->addWidget(well, 0, Qt::AlignVCenter);
    auto* copy = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, this);
    copy->setObjectName(QStringLiteral("copyInvitationCode"));
    copy->setText(qt(PlateCopy::copy));
    // Inside a dialog a push button is an auto default that Return can press; with this off,
    // Return typed in a sheet's field doesn't copy the code.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, [this] { copyCode(); });
    copy_ = copy;
    row->addWidget(copy, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);

    auto* caption = new ThemedLabel(qt(invitationPlateCaption(invitation_)), Tokens::Palette::text2, this);
    caption->setObjectName(QStringLiteral("invitationCodeCaption"));
    caption->setFont(systemFont(11.5));
    caption->setWordWrap(true);
    caption_ = caption;
    column->addWidget(caption);
}

void InvitationCodePlate::setInvitation(Invitation invitation, const Animation& animation)
{
    invitation_ = std::move(invitation);
    // Only a plate built with a code has labels to change, and only an invitation with a code has
    // words for them. Otherwise the new invitation is kept but the labels stay as they were.
    if (!code_ || !invitation_.code) return;
    // The old words fade where they stood as the new ones fade in over them.
    const auto crossFade = [&animation](QLabel& label, const QString& text) {
        // Words that stay the same don't fade: a second code for the same address, with the same
        // e-mail result, changes the code and leaves the caption still.
        if (label.text() == text) return;
        // Must come before setText, as it is the old words that fade out.
        fadeOutWhereItStood(label, QSizeF(0, 0), animation);
        label.setText(text);
        changeLook(label, MotionLook{0, {}, 1}, {}, animation);
    };
    crossFade(*code_, qt(*invitation_.code));
    // The accessible name was set explicitly, so it doesn't follow the label's text and has to be
    // renewed with it.
    code_->setAccessibleName(qt(PlateCopy::codeAccessibleName(*invitation_.code)));
    crossFade(*caption_, qt(invitationPlateCaption(invitation_)));
}

// Takes the code from the invitation, not from the label, so a selection or a running fade has no
// bearing on it. With the model gone the code is still copied, without a toast.
void InvitationCodePlate::copyCode()
{
    if (!invitation_.code) return;
    Clipboard::copyPlainText(*invitation_.code);
    if (model_) model_->showToast(PlateCopy::codeCopied(*invitation_.code), Tone::positive, "doc.on.doc");
}

InvitationCodePlate* placeInvitationPlate(AppModel& model, QBoxLayout& slot, QWidget& parent,
                                          InvitationCodePlate* current, const std::optional<Invitation>& issued,
                                          LayoutMotion& room, const std::function<void(bool)>& within)
{
    // The same invitation changes nothing, so neither the motion nor `within` runs.
    if (current && issued && current->invitation() == *issued) return current;
    // A plate that stands takes another code in place.
    if (current && issued && current->codeLabel() && issued->code) {
        room.play(Animation::standard(), [&] {
            current->setInvitation(*issued, motion(Animation::standard(), reducesMotion()));
            if (within) within(true);
        });
        return current;
    }
    if (!current && !issued) {
        // Nothing stood and nothing comes: `within` is still told, without motion, so that a slot
        // that hides when empty can settle at the start.
        if (within) within(false);
        return nullptr;
    }
    InvitationCodePlate* placed = nullptr;
    // Reached when a plate comes or goes, and when one of the two invitations lacks a code. The
    // result is set inside the change and returned after it, so this relies on play running the
    // change before it returns.
    room.play(Animation::standard(), [&] {
        if (current) {
            // Leaves the layout and is hidden at once, because deleteLater waits for the event
            // loop and the old plate would otherwise still be seen beside the new one.
            slot.removeWidget(current);
            current->hide();
            current->deleteLater();
        }
        if (issued) {
            placed = new InvitationCodePlate(model, *issued, &parent);
            slot.addWidget(placed);
            // Shown now, so that a sheet fitting itself within the change counts it.
            placed->show();
        }
        // An invitation without a code also places a plate, so `within` is told true for it
        // although that plate has no height.
        if (within) within(placed != nullptr);
    });
    return placed;
}

InvitationCodePlate* placeIssuedPlate(QWidget& pressed, QWidget& next,
                                      const std::function<InvitationCodePlate*()>& place)
{
    // Let go before the change, which leaves the button unavailable under the keyboard.
    const bool keyboard = letGoOfFocus(pressed);
    InvitationCodePlate* plate = place();
    if (keyboard && plate && plate->codeLabel())
        plate->codeLabel()->setFocus(Qt::OtherFocusReason);
    else if (keyboard)
        passFocusOn(pressed, {&next});
    // The caller has to keep this pointer as its current plate, since the one it held before may
    // be on its way to deletion. Focus that wasn't on the pressed button has been left alone.
    return plate;
}

} // namespace kestrove::app
