#pragma once
// Places cards of different heights into columns: each card goes into the column that is
// shortest so far (the leftmost of equals), with fixed gaps between cards and margins around.

#include <QRectF>
#include <functional>
#include <vector>

class MasonryLayout {
 public:
  struct Spacing {
    double gap = 16;
    double marginX = 14;
    double marginY = 16;
  };

  MasonryLayout() = default;
  explicit MasonryLayout(Spacing spacing) : spacing_(spacing) {}

  /// The width the cards share and the number of columns (at least 1).
  void setGeometry(double width, int columns);
  int columns() const { return columns_; }
  double cellWidth() const;

  /// Places `count` cards; `height(i)` is card i's height.
  void layout(int count, const std::function<double(int)>& height);
  QRectF rect(int row) const;
  int count() const { return int(rects_.size()); }
  /// The height of the whole grid, margins included.
  double contentHeight() const { return contentHeight_; }
  /// The cards that reach into [top, bottom], in row order.
  std::vector<int> rowsIn(double top, double bottom) const;

 private:
  Spacing spacing_;
  double width_ = 0;
  int columns_ = 1;
  std::vector<QRectF> rects_;
  double contentHeight_ = 0;
};
