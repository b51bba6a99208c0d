#pragma once

// The strip that tells, until the user dismisses it, that no unlocked keyring was there and where
// the secrets are kept instead: someone who starts the app from the desktop's menu never sees its
// log. The dismissal is remembered, so the notice is shown once.

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QPushButton;

namespace kestrove::app {

class AppModel;
class LimitedLines;
class SymbolView;

class SecretsNotice final : public QWidget {
public:
    // The notice to show, when there is one (the process's: KeychainTokenStore::fileNotice).
    using Source = std::function<std::optional<std::string>()>;
    static constexpr std::string_view dismissedKey = "secretsNoticeDismissed";

    SecretsNotice(AppModel& model, Source source, QWidget* parent = nullptr);

    // What the strip shows; none while it is hidden.
    const std::optional<std::string>& shown() const noexcept { return shown_; }
    QPushButton* dismissButton() const noexcept { return dismiss_; }
    void dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The secrets are chosen when first needed, after the strip is made: it looks again whenever
    // the model changes.
    void follow();

    AppModel& model_;
    Source source_;
    std::optional<std::string> shown_;
    SymbolView* symbol_ = nullptr;
    LimitedLines* text_ = nullptr;
    QPushButton* dismiss_ = nullptr;
};

} // namespace kestrove::app
