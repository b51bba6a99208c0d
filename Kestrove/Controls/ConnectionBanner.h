#pragma once

// The strip at the top of the workspace that says the workspace shows sample data or that the
// store is offline, each with one action.

#include "Platform/Time.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;

namespace kestrove {
class ConnectionState;
}

namespace kestrove::app {

class AppModel;

enum class BannerAction { leaveSampleData, refresh };

struct BannerContent {
    std::string symbol;
    std::string text;
    std::string actionTitle;
    BannerAction action = BannerAction::refresh;

    friend bool operator==(const BannerContent&, const BannerContent&) = default;
};

// "Offline. No synced view is available yet." or "Offline. Showing the last synced view · "
// and the last sync's date and time in `zone`.
std::string offlineBannerText(std::optional<platform::Instant> lastSynced, std::string_view zone,
                              std::string_view locale);

// Sample data first, whatever the connection; then offline; nothing otherwise.
std::optional<BannerContent> bannerContent(bool isSample, const ConnectionState& connection, std::string_view zone,
                                           std::string_view locale);

class ConnectionBanner final : public QWidget {
    Q_OBJECT

public:
    static constexpr int shownHeight = 30;

    explicit ConnectionBanner(AppModel& model, QWidget* parent = nullptr);
    ~ConnectionBanner() override;

    const std::optional<BannerContent>& content() const noexcept { return content_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void runAction();

    AppModel& model_;
    std::optional<BannerContent> content_;
    QLabel* symbol_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* action_ = nullptr;
};

} // namespace kestrove::app
