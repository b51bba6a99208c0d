/*
 * Builds the widget that shows an issued invitation. Whether InvitationCodePlate.h exists at
 * compile time decides between that shared plate and a plain column with the code above a delivery
 * caption.
 */
#include "Kestrove/Company/CompanyInvitationPlate.h"

#if __has_include("Kestrove/Company/InvitationCodePlate.h")
#include "Kestrove/Company/InvitationCodePlate.h"
// Carries the header check down to the function body, so the includes and the code using them
// always switch together.
#define KESTROVE_HAS_INVITATION_CODE_PLATE 1
#else
#include "Kestrove/Controls/ControlText.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Design/Tokens.h"

#include <QVBoxLayout>
#endif

namespace kestrove::app {

QWidget* makeIssuedInvitationPlate(AppModel& model, const Invitation& invitation, QWidget* parent)
{
#ifdef KESTROVE_HAS_INVITATION_CODE_PLATE
    return new InvitationCodePlate(model, invitation, parent);
#else
    (void)model;
    auto* plate = new QWidget(parent);
    plate->setObjectName(QStringLiteral("issuedInvitationPlate"));
    auto* column = new QVBoxLayout(plate);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // An invitation without a code leaves this label blank, and below, an unset emailSent is
    // worded as not sent.
    auto* code = new ThemedLabel(qt(invitation.code.value_or("")), Tokens::Palette::text1, plate);
    code->setFont(systemFont(18, QFont::DemiBold, FontDesign::monospaced));
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(code);
    auto* caption = new ThemedLabel(qt(Copy::Company::codeDelivery(invitation.emailSent.value_or(false))),
                                    Tokens::Palette::text3, plate);
    caption->setFont(systemFont(11));
    caption->setWordWrap(true);
    column->addWidget(caption);
    return plate;
#endif
}

} // namespace kestrove::app
