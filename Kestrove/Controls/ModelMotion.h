#pragma once

// What a view that stands on its own (a window, a popup, a view made alone) takes from the app
// model for the split-flap motion inside it.

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Model/AppModel.h"

#include <QWidget>

namespace kestrove::app {

// The split-flap runs in `scope` keep the model's time, and its tiles follow the model's split-flap
// preference, from now on and as it changes.
inline void followModelMotion(QWidget& scope, AppModel& model)
{
    setMotionExecutor(scope, model.executor());
    setFlapMotionEnabled(scope, model.flapMotion());
    QObject::connect(&model, &AppModel::changed, &scope, [&scope, &model](AppProperty property) {
        if (property == AppProperty::flapMotion) setFlapMotionEnabled(scope, model.flapMotion());
    });
}

} // namespace kestrove::app
