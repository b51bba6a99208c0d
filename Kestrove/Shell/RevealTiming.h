#pragma once

// The timings of the sign-in screen's reveals and the one way they are run.

#include <functional>

class QObject;

namespace kestrove::app {

enum class RevealEase { standard, easeOut, easeInOut };

// One animated change: wait `delay` seconds, then run `duration` seconds on `ease`.
struct RevealTiming {
    double delay = 0;
    double duration = 0;
    RevealEase ease = RevealEase::standard;

    friend bool operator==(const RevealTiming&, const RevealTiming&) = default;
};

// The form's own changes: the standard curve over 0.18 s, or 0.12 s ease-in-out when `reduceMotion`.
RevealTiming formMotion(bool reduceMotion);

// The app's Reduce Motion preference when the program installed one on the application, else off.
bool reducesMotion();

// Runs `apply` with values from `from` to 1 on the timing; the animation belongs to `owner` and
// ends with it.
void animateReveal(QObject* owner, RevealTiming timing, double from, std::function<void(double)> apply);

} // namespace kestrove::app
