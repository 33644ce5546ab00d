#include "masonry_layout.h"

#include <algorithm>

void MasonryLayout::setGeometry(double width, int columns) {
  width_ = width;
  columns_ = std::max(1, columns);
}

double MasonryLayout::cellWidth() const {
  const double w = (width_ - 2 * spacing_.marginX - (columns_ - 1) * spacing_.gap) / columns_;
  return std::max(0.0, w);
}

void MasonryLayout::layout(int count, const std::function<double(int)>& height) {
  const double cell = cellWidth();
  std::vector<double> bottoms(std::size_t(columns_), spacing_.marginY);
  rects_.resize(std::size_t(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    const auto shortest = std::min_element(bottoms.begin(), bottoms.end());
    const auto column = double(shortest - bottoms.begin());
    const double h = std::max(0.0, height(i));
    rects_[std::size_t(i)] =
        QRectF(spacing_.marginX + column * (cell + spacing_.gap), *shortest, cell, h);
    *shortest += h + spacing_.gap;
  }
  const double tallest = *std::max_element(bottoms.begin(), bottoms.end());
  contentHeight_ = count > 0 ? tallest - spacing_.gap + spacing_.marginY : 2 * spacing_.marginY;
}

QRectF MasonryLayout::rect(int row) const {
  return row >= 0 && row < count() ? rects_[std::size_t(row)] : QRectF();
}

std::vector<int> MasonryLayout::rowsIn(double top, double bottom) const {
  std::vector<int> rows;
  for (int i = 0; i < count(); ++i) {
    const QRectF& r = rects_[std::size_t(i)];
    if (r.bottom() >= top && r.top() <= bottom) rows.push_back(i);
  }
  return rows;
}
