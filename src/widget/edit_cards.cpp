/*
 * Gives QML one shared object that forwards to the card result builders, the number stepper and
 * the save path list. It keeps no state of its own: each call works from its arguments or from the
 * application's singletons.
 */
#include "widget/edit_cards.h"

#include "index/sheet_host.h"
#include "index/shell_platform.h"
#include "index/state_container.h"
#include "widget/card_results.h"
#include "widget/save_paths.h"
#include "widget/whole_number.h"

#include <QJSEngine>

EditCards* EditCards::instance() {
  static auto* cards = new EditCards;
  return cards;
}

EditCards* EditCards::create(QQmlEngine*, QJSEngine*) {
  EditCards* cards = instance();
  // Without this the QML engine would own the singleton and delete it with itself, while
  // instance() goes on handing out the same pointer.
  QJSEngine::setObjectOwnership(cards, QJSEngine::CppOwnership);
  return cards;
}

QString EditCards::step(const QString& text, int delta) const {
  ShellPlatform::instance()->lightImpact();
  return QString::number(WholeNumber::step(text, delta));
}

QStringList EditCards::savePaths() const {
  return distinctSavePaths(StateContainer::instance()->allTasks);
}

QVariantMap EditCards::location(const QString& path, bool move, bool recheck) const {
  return CardResults::location(path, move, recheck);
}

QVariantMap EditCards::addTrackers(const QString& text) const {
  return CardResults::addTrackers(text);
}

QVariantMap EditCards::editedTracker(const QString& text) const {
  return CardResults::editedTracker(text);
}

QString EditCards::oneLine(const QString& text) const {
  return CardResults::oneLine(text);
}

QVariantMap EditCards::removeTracker() const {
  return CardResults::removeTracker();
}

void EditCards::finishSpeedLimit(int sheetId, const QString& downloadText,
                                 const QString& uploadText) const {
  // The map goes to the host with its numbers still qint64. As a script number, 9007199254740993
  // would arrive as 9007199254740992.
  SheetHost::instance()->finish(sheetId, CardResults::speedLimit(downloadText, uploadText));
}
