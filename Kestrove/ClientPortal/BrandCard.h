#pragma once

// The "Your brand" card: the logo, name, colour and signature rows beside the live preview of
// what a client sees, drawn from what is typed so far. The card fetches the stored logo's image
// whenever the company, the logo's version or its address changes.

#include "KestroveKit/Records/CompanyConcourse.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace kestrove::app {

class AppModel;
struct Animation;
class ColourDraft;
class ColourRow;
class ConcoursePreview;
class LogoRow;
class NameRow;
class SignatureRow;

class BrandCard final : public QWidget {
public:
    BrandCard(AppModel& model, ColourDraft& draft, const CompanyConcourse& concourse, const std::string& companyName,
              QWidget* parent = nullptr);

    // `words`: the animation that words changing with the portal's state fade over on; none for at once.
    void setConcourse(const CompanyConcourse& concourse, const std::string& companyName,
                      const Animation* words = nullptr);
    void setLogo(std::optional<QImage> logo);

    const std::optional<QImage>& logo() const noexcept { return logo_; }
    LogoRow* logoRow() const noexcept { return logoRow_; }
    NameRow* nameRow() const noexcept { return nameRow_; }
    ColourRow* colourRow() const noexcept { return colourRow_; }
    SignatureRow* signatureRow() const noexcept { return signatureRow_; }
    ConcoursePreview* preview() const noexcept { return preview_; }

private:
    void refreshPreview();
    void followLogo();

    QPointer<AppModel> model_;
    QPointer<ColourDraft> draft_;
    CompanyConcourse concourse_;
    std::string companyName_;
    std::optional<QImage> logo_;
    std::optional<std::int64_t> seeItProject_;
    QObject* logoTask_ = nullptr;

    LogoRow* logoRow_ = nullptr;
    NameRow* nameRow_ = nullptr;
    ColourRow* colourRow_ = nullptr;
    SignatureRow* signatureRow_ = nullptr;
    ConcoursePreview* preview_ = nullptr;
};

} // namespace kestrove::app
