#pragma once

// The code of an invitation just issued, with a Copy button and a caption saying whom it is for
// and whether the server e-mailed it. An invitation without a code draws nothing.

#include "KestroveKit/Records/CompanyRef.h"

#include <QPointer>
#include <QWidget>

#include <string>

class QLabel;
class QPushButton;

namespace kestrove::app {

class AppModel;

// "For <address or A shared code>. <whether it was e-mailed>"
std::string invitationPlateCaption(const Invitation& invitation);

class InvitationCodePlate final : public QWidget {
    Q_OBJECT

public:
    InvitationCodePlate(AppModel& model, Invitation invitation, QWidget* parent = nullptr);

    const Invitation& invitation() const noexcept { return invitation_; }
    // Puts the code alone on the clipboard and says so in a toast.
    void copyCode();

    QLabel* codeLabel() const noexcept { return code_; }
    QPushButton* copyButton() const noexcept { return copy_; }
    QLabel* captionLabel() const noexcept { return caption_; }

private:
    QPointer<AppModel> model_;
    Invitation invitation_;
    QLabel* code_ = nullptr;
    QPushButton* copy_ = nullptr;
    QLabel* caption_ = nullptr;
};

} // namespace kestrove::app
