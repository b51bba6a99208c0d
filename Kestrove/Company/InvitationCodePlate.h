#pragma once

// The code of an invitation just issued, with a Copy button and a caption saying whom it is for
// and whether the server e-mailed it. An invitation without a code draws nothing.

#include "KestroveKit/Records/CompanyRef.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
struct Animation;

// "For <address or A shared code>. <whether it was e-mailed>"
std::string invitationPlateCaption(const Invitation& invitation);

class InvitationCodePlate final : public QWidget {
    Q_OBJECT

public:
    InvitationCodePlate(AppModel& model, Invitation invitation, QWidget* parent = nullptr);

    const Invitation& invitation() const noexcept { return invitation_; }
    // Shows another invitation with a code in place, its words cross-fading on `animation`.
    void setInvitation(Invitation invitation, const Animation& animation);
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

// The plate `slot` shows for `issued`: `current` while it shows that very invitation, else a new
// one, owned by `parent`; a plate with a code that stands takes another with a code in place, its
// words cross-fading. Any change plays on `room` (a container holding the slot): the new plate
// fades in as its room opens, a plate that goes leaves its picture fading where it stood as its
// room closes, and what follows glides. `within` runs inside the change, told whether a plate
// shows: a slot that hides when empty, a sheet that takes its new size, do it there.
InvitationCodePlate* placeInvitationPlate(AppModel& model, QBoxLayout& slot, QWidget& parent,
                                          InvitationCodePlate* current, const std::optional<Invitation>& issued,
                                          LayoutMotion& room, const std::function<void(bool)>& within = {});

// Places the plate of an invitation `pressed` just issued through `place`. Where the keyboard was
// on `pressed`, which cannot issue another until an address is typed, it goes on to the code the
// plate shows, so that what the invitation made is heard; to `next` when there is no code.
InvitationCodePlate* placeIssuedPlate(QWidget& pressed, QWidget& next,
                                      const std::function<InvitationCodePlate*()>& place);

} // namespace kestrove::app
