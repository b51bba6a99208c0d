#pragma once

// The sign-in screen: the brand panel and the form, with the arrival video's reveal.

#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Shell/ArrivalPlayer.h"
#include "Kestrove/Shell/RevealTiming.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace kestrove::app {

class AppModel;
class ArrivalVideoView;
class SignInForm;

// The arrival video the screen plays: the app's own clip unless a test gives another.
struct ArrivalSource {
    std::optional<std::filesystem::path> url;
    std::function<std::unique_ptr<ArrivalPlayer>(const std::filesystem::path&)> makePlayer;

    static ArrivalSource bundled();
};

// Ends the arrival video: reveals the form at once and, two seconds later, forgets the video
// unless something else changed the arrival meanwhile. Only while the video plays.
void finishArrival(AppModel& model);

// The width of the form column.
inline constexpr double signInFormWidth = 400;

// The headline's point size for a brand panel this wide: 10.5 % of it, within 44...92.
double headlineSize(double panelWidth);
// The factor a headline line is drawn at so that it fits without wrapping: 1 when it fits,
// otherwise smaller, but never under 0.6 (what is still too wide is cut off).
double headlineLineScale(double naturalWidth, double availableWidth);

// How the screen stands for one arrival state (form at `formWidth`).
struct ArrivalLayout {
    // The form is in: the panel and the backdrop run their reveal.
    bool revealed = true;
    // The video is (or was just) on screen: the panel's texts and backdrop wait for the reveal.
    bool overVideo = false;
    double formOpacity = 1;
    // Rightwards, out of the window while the video plays.
    double formOffset = 0;
    double formShadowOpacity = 0;
    // The click-anywhere layer with its Skip intro button.
    bool skipLayer = false;

    friend bool operator==(const ArrivalLayout&, const ArrivalLayout&) = default;
};
ArrivalLayout arrivalLayout(SignInArrival arrival, double formWidth);

// The form sliding in when the video ends.
RevealTiming formRevealTiming();
// The Skip intro button fading in after its layer shows.
RevealTiming skipButtonTiming();
// The panel's rows fading in and its rule drawing.
RevealTiming panelAppearTiming(bool overVideo, bool reduceMotion);
// Headline line `index` (0, 1, 2) rising into place.
RevealTiming headlineLineTiming(int index, bool overVideo, bool reduceMotion);
// The backdrop arriving.
RevealTiming backdropShowTiming(bool reduceMotion);

// What the panel's reveal moves while it fades its parts in. Under Reduce Motion nothing moves:
// each part fades in where it stands.
struct PanelRevealMotion {
    // Points a headline line starts below its place.
    double lineRise = 18;
    // The photograph's scale about its centre as it starts to show; it settles to 1.
    double photographFrom = 1.06;
    // The rule draws itself from its leading edge; otherwise it fades in whole.
    bool ruleDraws = true;

    friend bool operator==(const PanelRevealMotion&, const PanelRevealMotion&) = default;
};
PanelRevealMotion panelRevealMotion(bool reduceMotion);

// What the main window shows while nobody is signed in. Children for tests and the smoke test:
// "arrivalVideo" while the arrival lasts, "signPanel" with "signWords" and "signBackdrop" (dynamic
// properties "appeared", "shown" and "drifting"), "skipLayer" with "skipIntro", and the form.
class SignInView final : public QWidget {
    Q_OBJECT

public:
    explicit SignInView(AppModel& model, QWidget* parent = nullptr, ArrivalSource arrival = ArrivalSource::bundled());
    ~SignInView() override;

    SignInForm& form() const noexcept { return *form_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void arrivalChanged();
    void showVideo(bool shown);
    void setRevealProgress(double progress);
    void place();

    AppModel& model_;
    ArrivalSource arrival_;
    QPointer<ArrivalVideoView> video_;
    SignInForm* form_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* shadow_ = nullptr;
    QWidget* skipLayer_ = nullptr;
    SignInArrival shownArrival_ = SignInArrival::none;
    // 0 while the video plays, 1 once the form is in.
    double revealProgress_ = 1;
};

} // namespace kestrove::app
