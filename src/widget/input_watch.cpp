#include "input_watch.h"

#include <QMetaMethod>

namespace {
QMetaMethod method(const QObject* object, const char* signature) {
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfMethod(signature);
  return index >= 0 ? meta->method(index) : QMetaMethod();
}

// The signal by which a control tells of the user's change, for the controls that only the user
// changes once shown: a switch's or box's toggled (not sent when the program sets it), a
// drop-down's choice, a spin box's step, a slider's move.
const char* userSignal(const QObject* item) {
  if (item->inherits("QQuickAbstractButton")) return "toggled()";
  if (item->inherits("QQuickComboBox")) return "activated(int)";
  if (item->inherits("QQuickSpinBox")) return "valueModified()";
  if (item->inherits("QQuickSlider") || item->inherits("QQuickDial")) return "moved()";
  return nullptr;
}
}  // namespace

void InputWatch::setRoot(QQuickItem* root) {
  if (root_ == root) return;
  for (const QMetaObject::Connection& c : std::as_const(connections_)) disconnect(c);
  connections_.clear();
  watched_.clear();
  root_ = root;
  if (root_) watch(root_);
  emit rootChanged();
}

void InputWatch::reset() {
  if (!edited_) return;
  edited_ = false;
  emit editedChanged();
}

void InputWatch::watch(QQuickItem* item) {
  if (watched_.contains(item)) return;
  watched_.insert(item);
  connections_ << connect(item, &QObject::destroyed, this,
                          [this](QObject* gone) { watched_.remove(gone); });
  connections_ << connect(item, &QQuickItem::childrenChanged, this,
                          [this, item] { watchChildren(item); });
  if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) {
    connections_ << connect(item, method(item, "textChanged()"), this,
                            method(this, "onTextChanged()"));
  } else if (const char* signal = userSignal(item)) {
    const QMetaMethod changed = method(item, signal);
    if (changed.isValid()) connections_ << connect(item, changed, this, method(this, "onEdited()"));
  }
  watchChildren(item);
}

void InputWatch::watchChildren(QQuickItem* item) {
  for (QQuickItem* child : item->childItems()) watch(child);
}

void InputWatch::onEdited() {
  if (edited_) return;
  edited_ = true;
  emit editedChanged();
}

void InputWatch::onTextChanged() {
  // A text the user cannot edit (a selectable label) is the program's.
  if (sender() && !sender()->property("readOnly").toBool()) onEdited();
}
