#pragma once

// The async core: tasks on an executor, with cancellation and task-local values.
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Async/RunLoop.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Async/TaskLocal.h"
#include "KestroveKit/Async/WhenAll.h"
