#pragma once
// Snack bar options in one call, for tests that show snack bars themselves.

#include "data/snack_presenter.h"

inline SnackOptions snackOptions(const QString& title, const QString& detail, bool red = false,
                                 bool green = false, int duration = 4) {
  SnackOptions o;
  o.title = title;
  o.detail = detail;
  o.red = red;
  o.green = green;
  o.duration = duration;
  return o;
}
