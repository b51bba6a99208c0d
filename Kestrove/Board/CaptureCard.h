#pragma once

// A quick capture on the board until its Task arrives: the Project's key and the number's
// split-flap cells (dimmed and empty on the way, flipping to the number when it arrives), the
// title as typed, and, when it was not captured, why, with "Retry" (only when the server never
// answered or the computer was offline) and "Edit".

#include "KestroveKit/Store/WorkspaceStoreTypes.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QPushButton;

namespace kestrove::app {

class FlapDisplay;
class LayoutMotion;

struct CaptureCardContent {
    std::string keyText;
    // The created Task's number, once arrived.
    std::optional<std::string> number;
    std::size_t cells = 0;
    bool dimmed = true;
    std::string displayLabel;
    std::string title;
    std::optional<std::string> failure;
    bool offersRetry = false;
    std::string spoken;

    friend bool operator==(const CaptureCardContent&, const CaptureCardContent&) = default;
};
CaptureCardContent captureCardContent(const Capture& capture, const std::string& projectKey, int digits);

class CaptureCard final : public QWidget {
public:
    CaptureCard(const Capture& capture, std::string projectKey, int digits, std::function<void()> retry,
                std::function<void()> edit, QWidget* parent = nullptr);

    // The store's newer state of the same capture.
    void setCapture(const Capture& capture);

    const CaptureCardContent& content() const noexcept { return content_; }
    FlapDisplay& display() const noexcept { return *display_; }
    QWidget* failureBlock() const noexcept { return failureBlock_; }
    QPushButton* retryButton() const noexcept { return retryButton_; }
    QPushButton* editButton() const noexcept { return editButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFailure(bool animated);
    QString spokenName() const;

    std::string projectKey_;
    int digits_;
    std::function<void()> retry_;
    std::function<void()> edit_;
    CaptureCardContent content_;
    FlapDisplay* display_ = nullptr;
    QWidget* failureBlock_ = nullptr;
    QPushButton* retryButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    // Opens and closes the failure's room as it comes and goes.
    LayoutMotion* motion_ = nullptr;
};

} // namespace kestrove::app
