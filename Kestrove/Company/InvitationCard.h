#pragma once

// The preview of the invitation e-mail a client person receives: the brand's logo and name, a
// headline naming the Project as the client knows it, who invited them, the e-mail's button in
// the brand colour and a note on the sign-in link. Drawn in the e-mail's own colours, the same in
// light and dark; nothing on it can be clicked.

#include "KestroveKit/Records/CompanyConcourse.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;

namespace kestrove::app {

class AppModel;
class KeyedTaskBase;

// The button's fill: the brand colour when it reads as six hex digits, else a quiet grey.
std::string invitationCardButtonColour(const std::optional<std::string>& colour);
// The logo's frame: 18 high and as wide as its aspect asks, at most 90 (18 when it has no height).
QSizeF invitationCardLogoSize(QSizeF image);
// Which logo the card shows: a new address, file name or upload loads it again.
std::string invitationCardLogoKey(const ConcourseBrand& brand, std::int64_t logoVersion);

class InvitationCard final : public QWidget {
public:
    InvitationCard(AppModel& model, std::int64_t projectId, ConcourseBrand brand, std::string clientTitle,
                   std::string inviter, QWidget* parent = nullptr);
    ~InvitationCard() override;

    const QImage& logo() const noexcept { return logo_; }
    const ConcourseBrand& brand() const noexcept { return brand_; }
    QLabel* logoLabel() const noexcept { return logoLabel_; }
    QLabel* brandName() const noexcept { return name_; }
    QLabel* headline() const noexcept { return headline_; }
    QLabel* message() const noexcept { return message_; }
    QWidget* button() const noexcept { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Flows;

    void setLogo(QImage logo);

    QPointer<AppModel> model_;
    std::int64_t projectId_;
    ConcourseBrand brand_;
    QImage logo_;
    QLabel* logoLabel_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* headline_ = nullptr;
    QLabel* message_ = nullptr;
    QWidget* button_ = nullptr;
    KeyedTaskBase* load_ = nullptr;
};

} // namespace kestrove::app
