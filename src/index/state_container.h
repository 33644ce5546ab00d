#pragma once
// Hands the one state object to the screens. It is created the first time a screen reads it,
// starts its loading without waiting for it, and lives until the process ends.

#include "data/taskctl.h"

#include <functional>

class QQmlEngine;
class QJSEngine;

class StateContainer {
 public:
  using ServicesFactory = std::function<TaskCtlServices()>;

  /// Sets how the services are made; call before the first read.
  static void configure(ServicesFactory factory);
  /// The state object, created on the first call.
  static TaskCtlProvider* instance();
  /// Registers the singleton "Ctl" of the QML module Morvik.
  static void registerQmlSingleton();
};
