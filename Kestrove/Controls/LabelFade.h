#pragma once

// A styled button's label that cross-fades to a new text in the same place, as "Copy image" does
// to "Copied", its symbols with it.

#include <QString>

class QWidget;

#include <functional>
#include <optional>
#include <string>

namespace kestrove::app {

struct Animation;
class StyledButton;

struct LabelFade {
    // The label fading out; the button's text is the one fading in.
    QString from;
    // The width the label fading out left before it for the button's leading view.
    double fromLeading = 0;
    double progress = 0;
    // The symbols drawn with the label fading out.
    std::string fromLeadingSymbol;
    std::string fromTrailingSymbol;
    // The room the label fading out was cut to: it fades as it was drawn, not cut anew to the room
    // of the one that comes.
    double fromRoom = 0;
    // The width of the button it was drawn in.
    double fromWidth = 0;
};

// Sets `button`'s text to `text`, the old label fading out as the new one fades in on `animation`
// (Reduce Motion is the caller's choice). A change while one runs fades out from the new label.
void crossFadeLabel(StyledButton& button, const QString& text, const Animation& animation);
// The same for whatever `change` does to `button`'s words and symbols: what it drew fades out inside
// its body as what it draws now fades in ("magnifyingglass" turning into "xmark"). Nothing fades
// where they stay as they were.
void crossFadeFace(StyledButton& button, const std::function<void()>& change, const Animation& animation);
// The fade `button` is drawn with now; none at rest.
std::optional<LabelFade> labelFadeOf(const StyledButton& button);

// Makes `view` (taken over; a turning spinner) stand before `button`'s label while it is not
// hidden: the label's row makes room for it and centres it with the words, and words fading out
// keep the room they had.
void setLeadingView(StyledButton& button, QWidget& view);
// The room the leading view takes before the label now: its width and the gap after it.
double leadingRoomOf(const StyledButton& button);

} // namespace kestrove::app
