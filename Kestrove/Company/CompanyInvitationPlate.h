#pragma once

// The plate the company settings and the add-people sheet show for the invitation they issued
// last: the shared InvitationCodePlate once it is part of the app, else the code and how it was
// delivered on a plain plate.

#include "KestroveKit/Records/CompanyRef.h"

class QWidget;

namespace kestrove::app {

class AppModel;

QWidget* makeIssuedInvitationPlate(AppModel& model, const Invitation& invitation, QWidget* parent);

} // namespace kestrove::app
