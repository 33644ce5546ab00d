#pragma once
// Light haptic feedback for commands, steppers, copy actions and refreshes.

class Haptics {
 public:
  virtual ~Haptics() = default;
  /// One light tick.
  virtual void lightImpact() = 0;
};

/// Desktops have no haptic device: the tick is felt nowhere.
class NoHaptics : public Haptics {
 public:
  void lightImpact() override {}
};
