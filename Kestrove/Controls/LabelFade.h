#pragma once

// A styled button's label that cross-fades to a new text in the same place, as "Copy image" does
// to "Copied".

#include <QString>

#include <optional>

namespace kestrove::app {

struct Animation;
class StyledButton;

struct LabelFade {
    // The label fading out; the button's text is the one fading in.
    QString from;
    double progress = 0;
};

// Sets `button`'s text to `text`, the old label fading out as the new one fades in on `animation`
// (Reduce Motion is the caller's choice). A change while one runs fades out from the new label.
void crossFadeLabel(StyledButton& button, const QString& text, const Animation& animation);
// The fade `button` is drawn with now; none at rest.
std::optional<LabelFade> labelFadeOf(const StyledButton& button);

} // namespace kestrove::app
