#pragma once

// The Settings window's Concourse pane: the company's client-portal settings, for company admins
// only. It reads the store on every change and loads the settings each time it comes on screen,
// when the company changes, and (quietly) when its window becomes active again. Every section
// sends its own changes; the page sends nothing itself.

#include "Kestrove/ClientPortal/ConcourseSettingsModel.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kestrove::app {

class AddressAndEmails;
class AppModel;
class BrandCard;
class Captioned;
class ClientProjects;
class ColourDraft;
class ConcourseHeader;
class KestroveSign;
class LayoutMotion;
class ThemedLabel;
class TurnOnFooter;

class ConcourseHeader final : public QWidget {
public:
    ConcourseHeader(const std::string& companyName, const CompanyConcourse& concourse, QWidget* parent = nullptr);
    void setContent(const std::string& companyName, const CompanyConcourse& concourse);
    const ConcourseHeaderFace& face() const noexcept { return face_; }
    ThemedLabel* intro() const noexcept { return intro_; }

    KestroveSign* sign() const noexcept { return sign_; }
    // The pill's words and its dot.
    ThemedLabel* pill() const noexcept { return pill_; }
    QWidget* pillDot() const noexcept { return dot_; }

private:
    void buildSign();
    // The sign takes the face's words in place, those that differ from `was` cross-fading.
    void showFace(const ConcourseHeaderFace* was);

    ConcourseHeaderFace face_;
    QVBoxLayout* column_ = nullptr;
    KestroveSign* sign_ = nullptr;
    ThemedLabel* pill_ = nullptr;
    QWidget* dot_ = nullptr;
    ThemedLabel* intro_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

class ConcourseSettings final : public QWidget {
public:
    explicit ConcourseSettings(AppModel& model, QWidget* parent = nullptr);
    ~ConcourseSettings() override;

    ConcoursePaneState state() const noexcept { return state_; }
    ColourDraft& colourDraft() const noexcept { return *draft_; }
    ThemedLabel* notice() const noexcept { return notice_; }
    QScrollArea* page() const noexcept { return scroll_; }
    ConcourseHeader* header() const noexcept { return header_; }
    Captioned* brandBlock() const noexcept { return brandBlock_; }
    BrandCard* brandCard() const noexcept { return brandCard_; }
    AddressAndEmails* addressAndEmails() const noexcept { return address_; }
    ClientProjects* clientProjects() const noexcept { return clientProjects_; }
    QWidget* nextStep() const noexcept { return nextStep_; }
    TurnOnFooter* turnOnFooter() const noexcept { return footer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void buildPage(const CompanyConcourse& concourse, const std::string& companyName);
    void showPage(const std::string& companyName, const CompanyConcourse& concourse, bool built);
    void reloadQuietly();

    QPointer<AppModel> model_;
    ColourDraft* draft_ = nullptr;
    ConcoursePaneState state_ = ConcoursePaneState::notForThisUser;
    std::optional<std::int64_t> pageCompany_;
    QObject* load_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    bool wasInactive_ = false;

    QWidget* noticePanel_ = nullptr;
    ThemedLabel* notice_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* pageBody_ = nullptr;
    // Plays the page's changes: the sections the portal's state brings and takes away.
    LayoutMotion* pageMotion_ = nullptr;
    ConcourseHeader* header_ = nullptr;
    Captioned* brandBlock_ = nullptr;
    BrandCard* brandCard_ = nullptr;
    AddressAndEmails* address_ = nullptr;
    ClientProjects* clientProjects_ = nullptr;
    QWidget* nextStep_ = nullptr;
    TurnOnFooter* footer_ = nullptr;
};

} // namespace kestrove::app
