#pragma once
// What the state object needs from the platform. Tests hand in fakes.

#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/install_config.h"
#include "platform/preferences.h"
#include "platform/uuid.h"

#include <functional>

struct TaskCtlServices {
  Preferences* preferences = nullptr;
  CredentialStore* credentials = nullptr;
  std::function<QString()> newUuid = newTimeUuid;
  InstallConfig install;
  /// Times the waits of the state object; none: the system's clock.
  Clock* clock = nullptr;

  Clock& timer() const { return clock ? *clock : systemClock(); }
};
