#pragma once
// The rules of the refresh and time-out pages: slider positions in whole seconds, and the
// steppers of the file threshold and its ratio.

#include <QtGlobal>
#include <optional>

namespace RefreshSteps {

constexpr qint64 minSeconds = 1;
constexpr qint64 maxSeconds = 60;
/// The lowest value either stepper goes down to.
constexpr qint64 stepFloor = 100;

/// A slider position as whole seconds: truncated, within minSeconds..maxSeconds.
qint64 sliderSeconds(double position);

/// The threshold after a step of `delta` (±100, ±1000): a step down stops at stepFloor, a step up
/// has no bound.
qint64 thresholdStep(qint64 threshold, qint64 delta);

/// The ratio after a step of `delta`. A step down stops at stepFloor; a step up is refused
/// (none) unless the result stays strictly below `threshold`.
std::optional<qint64> ratioStep(qint64 ratio, qint64 threshold, qint64 delta);

}  // namespace RefreshSteps
