#pragma once

// Pictures of the setup screen at the journey's current stop, in light and dark.

#include "Kestrove/Setup/SetupView.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <functional>

namespace kestrove::test {

// `prepare` runs on the shown screen before the picture is taken; `arrange`, in each appearance
// before the screen is built.
inline void shootSetupStop(app::AppModel& model, ManualExecutor& executor, const QString& prefix, const QString& name,
                           const std::function<void(app::SetupView&)>& prepare = {},
                           const std::function<void()>& arrange = {})
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        if (arrange) arrange();
        // The appearance is set before the screen is built, as the app's is.
        QWidget frame;
        paintGalleryCanvas(frame, appearance);
        frame.resize(1280, 820);
        auto& view = *new app::SetupView(model, *model.setupStop(), &frame);
        view.resize(1280, 820);
        frame.show();
        settleGallery(executor);
        if (prepare) {
            prepare(view);
            settleGallery(executor);
        }
        saveGalleryShot(view.grab().toImage(), prefix, name, appearance);
        frame.hide();
    }
}

} // namespace kestrove::test
