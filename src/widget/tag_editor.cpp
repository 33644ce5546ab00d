/*
 * Keeps typed and selected tags apart and joins them again when either changes, so the result is
 * current before changed() goes out. Only toggle() drops a tag standing in both lists.
 */
#include "widget/tag_editor.h"

#include "data/taskctl.h"
#include "index/state_container.h"
#include "widget/tag_lists.h"

TagEditor::TagEditor(QObject* parent) : TagEditor(StateContainer::instance(), parent) {}

TagEditor::TagEditor(TaskCtlProvider* ctl, QObject* parent) : QObject(parent), ctl_(ctl) {}

void TagEditor::setTags(const QStringList& tags) {
  tags_ = tags;
  selected_ = tags;
  result_ = typed_ + selected_;
  emit changed();
}

void TagEditor::setNasUuid(const QString& uuid) {
  nasUuid_ = uuid;
  // Cleared first, so that an unknown server, or one without tmp, does not keep the previous
  // server's tags.
  knownTags_.clear();
  for (const NasModel& nas : ctl_->nasList) {
    if (nas.uuid == uuid && nas.tmp) knownTags_ = nas.tmp->tags;
  }
  emit changed();
}

void TagEditor::setText(const QString& text) {
  // Returning here also keeps a result that toggle() made distinct from being joined afresh.
  if (text == text_) return;
  text_ = text;
  typed_ = TagLists::typed(text);
  // Joined as they are: a tag both typed and selected stands twice until the next tap.
  result_ = typed_ + selected_;
  emit changed();
}

void TagEditor::toggle(const QString& tag) {
  selected_ = TagLists::toggled(selected_, tag);
  result_ = TagLists::distinct(typed_ + selected_);
  emit changed();
}
