/*
 * Binds a slot to a row and reads the shown values from the model when asked, storing none of
 * them.
 */
#include "task_card_slot.h"

#include "task_card_texts.h"

TaskCardSlot::TaskCardSlot(TaskGridModel* model, QObject* parent) : QObject(parent), model_(model) {
  // A newly bound row may belong to another server.
  connect(this, &TaskCardSlot::changed, this, &TaskCardSlot::serverChipChanged);
  if (model_)
    connect(model_, &TaskGridModel::serverHealthChanged, this, &TaskCardSlot::serverChipChanged);
}

bool TaskCardSlot::serverFailing() const {
  return model_ && model_->serverFailing(nasUuid());
}

QString TaskCardSlot::serverChipColor() const {
  const TaskPtr task = model_ ? model_->taskAt(row_) : nullptr;
  return task ? TaskCard::serverChipColor(*task, serverFailing()) : QString();
}

void TaskCardSlot::bind(int row, const QString& key, bool notify) {
  row_ = row;
  key_ = key;
  if (notify) emit changed();
}

QVariant TaskCardSlot::value(int role) const {
  // Before the first bind, or once the model is destroyed, the getters convert an invalid value.
  if (!model_ || row_ < 0) return {};
  return model_->data(model_->index(row_), role);
}
