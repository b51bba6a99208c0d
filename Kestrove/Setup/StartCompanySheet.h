#pragma once

// Starts a new company of which the person becomes the admin.

#include "Kestrove/Setup/CompanyEntrySheet.h"

namespace kestrove::app {

class StartCompanySheet final : public CompanyEntrySheet {
    Q_OBJECT

public:
    explicit StartCompanySheet(AppModel& model, QWidget* parent = nullptr);
};

} // namespace kestrove::app
