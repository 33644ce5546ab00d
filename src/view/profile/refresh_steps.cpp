/*
 * Plain arithmetic on the values passed in; ratioStep takes its lower bound from thresholdStep.
 */
#include "refresh_steps.h"

#include <algorithm>
#include <cmath>

namespace RefreshSteps {

qint64 sliderSeconds(double position) {
  if (!std::isfinite(position)) return minSeconds;
  // The inner clamp keeps the cast defined, as a double beyond qint64 has no valid conversion.
  return std::clamp(qint64(std::trunc(std::clamp(position, -1e9, 1e9))), minSeconds, maxSeconds);
}

qint64 thresholdStep(qint64 threshold, qint64 delta) {
  const qint64 next = threshold + delta;
  // From 150, a step of -100 gives 100, not 50.
  return delta < 0 && next < stepFloor ? stepFloor : next;
}

std::optional<qint64> ratioStep(qint64 ratio, qint64 threshold, qint64 delta) {
  const qint64 next = thresholdStep(ratio, delta);
  if (delta > 0 && next >= threshold) return std::nullopt;
  return next;
}

}  // namespace RefreshSteps
