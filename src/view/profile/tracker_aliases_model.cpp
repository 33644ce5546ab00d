/*
 * Shows the stored tracker aliases and routes each change through the provider, whose change
 * signal then rebuilds the rows. Removal, export and import first open a confirmation card and go
 * on in its callback, possibly after the list has changed or this model is gone. The callbacks
 * therefore hold a guarded pointer and read the list afresh.
 */
#include "tracker_aliases_model.h"

#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "generated/l10n.h"
#include "index/shell_platform.h"
#include "index/state_container.h"
#include "tracker_alias_clipboard.h"

#include <QPointer>

namespace {

// The separator keeps pairs apart that would otherwise join to the same text: "ab" with "c" and
// "a" with "bc" get different keys. Two identical aliases still share one key.
QString entryKey(const TrackerAlias& a) {
  return a.tracker + QChar(0x1F) + a.alias;
}

SnackOptions red(const QString& title = {}, const QString& detail = {}) {
  SnackOptions o;
  o.title = title;
  o.detail = detail;
  o.red = true;
  return o;
}

}  // namespace

TrackerAliasesModel::TrackerAliasesModel(QObject* parent)
    : TrackerAliasesModel(StateContainer::instance(), &ShellPlatform::instance()->clipboard(),
                          parent) {}

TrackerAliasesModel::TrackerAliasesModel(TaskCtlProvider* ctl, Clipboard* clipboard,
                                         QObject* parent)
    : QObject(parent),
      ctl_(ctl),
      clipboard_(clipboard),
      rows_({"entry", "alias", "tracker"}, "entry") {
  connect(ctl_, &TaskCtlProvider::changed, this, &TrackerAliasesModel::update);
  // The first fill is done by hand, because the signal reports only later changes.
  update();
}

QString TrackerAliasesModel::title() const {
  return S::current().serverAlias() + QStringLiteral(" (") +
         QString::number(ctl_->trackerAliases.size()) + u')';
}

void TrackerAliasesModel::update() {
  QList<QVariantMap> rows;
  rows.reserve(ctl_->trackerAliases.size());
  for (const TrackerAlias& a : ctl_->trackerAliases)
    rows.append({{"entry", entryKey(a)}, {"alias", a.alias}, {"tracker", a.tracker}});
  rows_.setRows(rows);
  emit titleChanged();
}

QString TrackerAliasesModel::aliasAt(int row) const {
  return row >= 0 && row < ctl_->trackerAliases.size() ? ctl_->trackerAliases[row].alias
                                                       : QString();
}

QString TrackerAliasesModel::trackerAt(int row) const {
  return row >= 0 && row < ctl_->trackerAliases.size() ? ctl_->trackerAliases[row].tracker
                                                       : QString();
}

void TrackerAliasesModel::requestRemove(int row) {
  // A question that cannot be asked is answered with false at once, so a page waiting for
  // removeAnswered is not left hanging.
  if (row < 0 || row >= ctl_->trackerAliases.size() || !ctl_->dialogs) {
    emit removeAnswered(row, false);
    return;
  }
  // The row is the position asked about; it is removed only when that position still holds the
  // same alias, so a list changed meanwhile never loses another entry (hosts may repeat).
  const TrackerAlias asked = ctl_->trackerAliases[row];
  QPointer<TrackerAliasesModel> self(this);
  ctl_->dialogs->confirmCard(
      S::current().removeOrNot(), SheetAccent::red, [self, row, asked](std::optional<bool> yes) {
        if (!self) return;
        const QList<TrackerAlias>& list = self->ctl_->trackerAliases;
        // A card closed without an answer counts as no. If row 2 was asked about and the list has
        // shrunk to two entries, the size test fails and nothing is removed. The comparison comes
        // before the removal, which changes what the position holds.
        const bool removed = yes.value_or(false) && row < list.size() && list[row] == asked;
        if (removed) self->ctl_->removeTrackerAlias(row);
        emit self->removeAnswered(row, removed);
      });
}

void TrackerAliasesModel::requestExport() {
  if (!ctl_->dialogs) return;
  QPointer<TrackerAliasesModel> self(this);
  ctl_->dialogs->confirmCard(
      S::current().copyConfReminder(), SheetAccent::primary, [self](std::optional<bool> yes) {
        if (!self || !yes.value_or(false) || !self->clipboard_) return;
        // The text is built after the answer, so it includes changes made while the card was open.
        const QString text = TrackerAliasClipboard::exportText(self->ctl_->trackerAliases);
        if (self->ctl_->haptics) self->ctl_->haptics->lightImpact();
        self->clipboard_->setText(text);
        SnackOptions o;
        o.title = S::current().copied();
        o.detail = text;
        ShowSnack::showSnackBar(*self->ctl_, S::current().tapToViewCopiedContent().toUpper(), o);
      });
}

void TrackerAliasesModel::requestImport() {
  if (!ctl_->dialogs) return;
  QPointer<TrackerAliasesModel> self(this);
  ctl_->dialogs->confirmCard(S::current().importConfReminder(), SheetAccent::primary,
                             [self](std::optional<bool> yes) {
                               if (self && yes.value_or(false)) self->importFromClipboard();
                             });
}

void TrackerAliasesModel::importFromClipboard() {
  const std::optional<QString> text = clipboard_ ? clipboard_->text() : std::nullopt;
  // A missing clipboard, no text and empty text all end in the same message.
  if (!text || text->isEmpty()) {
    ShowSnack::showSnackBar(*ctl_, S::current().failedToReadClipboard(), red());
    return;
  }
  // The whole text is converted before the first alias is added, so one bad element leaves the
  // stored list untouched.
  const auto read = TrackerAliasClipboard::importText(*text);
  if (const auto* error = std::get_if<TrackerAliasClipboard::ImportError>(&read)) {
    ShowSnack::showSnackBar(*ctl_, S::current().failedToReadClipboard(),
                            red(QStringLiteral("Bad JSON"), error->description));
    return;
  }
  // Entries are added in text order, without looking for ones already stored.
  for (const TrackerAlias& a : std::get<QList<TrackerAlias>>(read)) ctl_->addTrackerAlias(a);
}

void TrackerAliasesModel::submit(int row, const QString& alias, const QString& tracker) {
  if (alias.isEmpty() || tracker.isEmpty()) return;
  // With three aliases stored, row -1 appends, rows 0 to 2 replace, and row 3 does nothing, as
  // when the edited entry has vanished meanwhile.
  if (row < 0) {
    ctl_->addTrackerAlias(TrackerAlias{tracker, alias});
  } else if (row < ctl_->trackerAliases.size()) {
    ctl_->addTrackerAlias(TrackerAlias{tracker, alias}, row);
  }
}
