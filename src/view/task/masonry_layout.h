#pragma once
// Places cards of different heights into columns: each card goes into the column that is
// shortest so far (the leftmost of equals), with fixed gaps between cards and margins around.
// The shortest column never gets shorter, so the cards' tops rise with their rows: a change
// from one row on re-places only the rows from there, and the cards in a band are found by a
// binary search.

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
  /// Places the cards of `heights` from `first` on again, after the cards before `first` as
  /// they are placed. The geometry must be the one they had.
  void layoutFrom(int first, const std::vector<double>& heights);
  QRectF rect(int row) const;
  int count() const { return int(rects_.size()); }
  /// The height of the whole grid, margins included.
  double contentHeight() const { return contentHeight_; }
  /// The cards that reach into [top, bottom], in row order.
  std::vector<int> rowsIn(double top, double bottom) const;

 private:
  void place(int first, int count, const double* heights);
  /// The bottom of each column (where its next card goes) after the cards before `row`.
  std::vector<double> bottomsBefore(int row) const;

  Spacing spacing_;
  double width_ = 0;
  int columns_ = 1;
  std::vector<QRectF> rects_;
  std::vector<int> columnOf_;
  /// At least the tallest card's height (it may stay above it after a card shrinks).
  double tallestCard_ = 0;
  double contentHeight_ = 0;
};
