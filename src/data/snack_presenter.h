#pragma once
// Where result messages are shown: a snack bar at the bottom of the window. The window layer
// implements it; tests record what would be shown.

#include <QString>

struct SnackOptions {
  /// When not empty, shown in bold above the message, which becomes an underlined line.
  QString title;
  /// When not empty and a title is present, tapping the message line opens a sheet with it.
  QString detail;
  /// When not empty, shown on the message's line before the message, cut to that one line.
  QString lead;
  /// Red background, white text; wins over green.
  bool red = false;
  /// Green background, white text.
  bool green = false;
  /// Seconds the snack bar stays.
  int duration = 4;
};

class SnackPresenter {
 public:
  virtual ~SnackPresenter() = default;
  /// Removes every snack bar shown or waiting, then shows this one.
  virtual void showSnackBar(const QString& message, const SnackOptions& options) = 0;
};
