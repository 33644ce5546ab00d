/*
 * Lists the theme colours and keeps the chosen row in step with the stored configuration. Choosing
 * a row only asks the provider to store it; the marks move when the provider's change signal leads
 * to an update, which compares the new choice with the row last shown.
 */
#include "theme_color_model.h"

#include "data/taskctl.h"
#include "index/state_container.h"
#include "platform/pinyin.h"
#include "theme/brenlo_theme.h"

#include <QColor>

ThemeColorModel::ThemeColorModel(QObject* parent)
    : ThemeColorModel(StateContainer::instance(), parent) {}

ThemeColorModel::ThemeColorModel(TaskCtlProvider* ctl, QObject* parent)
    : QAbstractListModel(parent), ctl_(ctl) {
  // Subtitles are computed once, in theme-list order, because data() reads both lists with the
  // same row number.
  for (const ThemeProperty& t : BrenloTheme::themeList())
    subtitles_.append(Pinyin::toPinyin(t.name));
  shown_ = chosen();
  connect(ctl_, &TaskCtlProvider::changed, this, &ThemeColorModel::update);
}

int ThemeColorModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(BrenloTheme::themeList().size());
}

QVariant ThemeColorModel::data(const QModelIndex& index, int role) const {
  const QList<ThemeProperty>& list = BrenloTheme::themeList();
  const int r = index.row();
  if (r < 0 || r >= list.size()) return {};
  switch (role) {
    case nameRole:
      return list[r].name;
    case colorRole:
      return QColor::fromRgba(list[r].color);
    case subtitleRole:
      return subtitles_[r];
    case chosenRole:
      return r == shown_;
    default:
      return {};
  }
}

QHash<int, QByteArray> ThemeColorModel::roleNames() const {
  return {
      {nameRole, "name"}, {colorRole, "color"}, {subtitleRole, "subtitle"}, {chosenRole, "chosen"}};
}

QString ThemeColorModel::title() const {
  return BrenloTheme::themeAt(chosen()).name;
}

int ThemeColorModel::chosen() const {
  const qint64 i = ctl_->globalConfig.themeColor;
  // The range is checked on the 64-bit value, before narrowing to int could turn a large number
  // into a valid row.
  return i >= 0 && i < BrenloTheme::themeList().size() ? int(i) : 0;
}

void ThemeColorModel::choose(int index) {
  // The comparison uses the raw stored value: if that lies outside the list, row 0 looks chosen
  // but can still be picked and stored.
  if (index < 0 || index >= rowCount() || index == ctl_->globalConfig.themeColor) return;
  ctl_->setThemeColor(index);
  if (ctl_->haptics) ctl_->haptics->lightImpact();
}

void ThemeColorModel::update() {
  const int next = chosen();
  if (next == shown_) return;
  const int before = shown_;
  // shown_ has to change before the signals, since views answer them by reading chosenRole again.
  shown_ = next;
  emit dataChanged(index(before), index(before), {chosenRole});
  emit dataChanged(index(next), index(next), {chosenRole});
  emit chosenChanged();
}
