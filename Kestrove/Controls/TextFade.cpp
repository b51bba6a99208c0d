#include "Kestrove/Controls/TextFade.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ScreenSnapshot.h"

#include <QLabel>
#include <QPointer>

namespace kestrove::app {
namespace TextFadeParts {

// Kept on the label while its words cross-fade.
class TextFadeState final : public QObject {
public:
    explicit TextFadeState(QLabel& label) : QObject(&label) { setObjectName(QStringLiteral("textFade")); }

    static TextFadeState* of(const QLabel& label)
    {
        return label.findChild<TextFadeState*>(QStringLiteral("textFade"), Qt::FindDirectChildrenOnly);
    }

    QPointer<ScreenSnapshot> words;
};

} // namespace TextFadeParts

void crossFadeText(QLabel& label, const QString& text, const Animation& animation)
{
    using namespace TextFadeParts;
    if (label.text() == text) return;
    QWidget* parent = label.parentWidget();
    auto* state = TextFadeState::of(label);
    if (state && state->words) delete state->words.data();
    settleLook(label);
    if (!parent || !label.isVisible() || animation.duration <= 0) {
        label.setText(text);
        return;
    }
    if (!state) state = new TextFadeState(label);
    state->words = fadeOutSnapshot(label, *parent, animation, ScreenSnapshot::Picture::part);
    state->words->setObjectName(QStringLiteral("fadingText"));
    label.setText(text);
    changeLook(label, MotionLook{0, QPointF(), 1}, {}, animation);
}

QWidget* fadingTextOf(const QLabel& label)
{
    const auto* state = TextFadeParts::TextFadeState::of(label);
    return state ? state->words.data() : nullptr;
}

} // namespace kestrove::app
