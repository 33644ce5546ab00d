#pragma once
// The editor's login test: a throw-away client of the record's kind, made in the interface
// thread, logs in once and is dropped with its result. The waiting notice and a failure's red
// notice are shown through the state object, so a failure is reported also when the editor has
// been closed meanwhile.

#include "model/nas_model.h"

#include <functional>

class TaskCtlProvider;

namespace NasLoginTest {

/// Shows the waiting notice, sends one login and reports the result: `succeeded` with the
/// record, or a red notice of the failure. The client comes from the state object's factory
/// (Downloader::setType when it has none).
void start(TaskCtlProvider& ctl, const NasModel& record,
           std::function<void(const NasModel&)> succeeded);

}  // namespace NasLoginTest
