#include "task_card_slot.h"

void TaskCardSlot::bind(int row, const QString& key, bool notify) {
  row_ = row;
  key_ = key;
  if (notify) emit changed();
}

QVariant TaskCardSlot::value(int role) const {
  if (!model_ || row_ < 0) return {};
  return model_->data(model_->index(row_), role);
}
