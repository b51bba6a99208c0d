#pragma once

// Joins an existing company with the invitation code an admin sent.

#include "Kestrove/Setup/CompanyEntrySheet.h"

namespace kestrove::app {

class JoinCompanySheet final : public CompanyEntrySheet {
    Q_OBJECT

public:
    explicit JoinCompanySheet(AppModel& model, QWidget* parent = nullptr);
};

} // namespace kestrove::app
