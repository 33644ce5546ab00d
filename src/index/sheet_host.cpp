/*
 * Turns a question to the user into a numbered request and brings the reply back to whoever asked.
 * The card methods and openSheet() go through open(), which stores an answer function under a new
 * id and emits openRequested. Later finish() or dismiss() takes that function out and calls it
 * with the value or with none, and the card's lambda converts the value to its own choice type.
 * Each close also restarts a timer that frees what the closed sheets left in the engine and the
 * graphics driver.
 */
#include "index/sheet_host.h"

#include "platform/log.h"
#include "platform/memory.h"

#include <QJSEngine>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

namespace {
QString accentName(SheetAccent accent) {
  return accent == SheetAccent::red ? QStringLiteral("red") : QStringLiteral("primary");
}

// Tells "no number" from zero: "12" gives 12 and 0 stays 0, while a missing key, a null or a text
// such as "abc" gives none.
std::optional<qint64> wholeNumber(const QVariant& v) {
  bool ok = false;
  const qint64 n = v.toLongLong(&ok);
  if (!v.isValid() || v.isNull() || !ok) return std::nullopt;
  return n;
}

// Without a NAS the map is empty, so the sheet receives neither property rather than blank ones.
QVariantMap nasProps(const std::optional<NasModel>& nas) {
  if (!nas) return {};
  return {{QStringLiteral("nasUuid"), nas->uuid}, {QStringLiteral("nasType"), int(nas->type)}};
}
}  // namespace

SheetHost::SheetHost() {
  // Single shot and restarted by each close: sheets closed at 0 s and 1.5 s lead to one cleanup,
  // at 3.5 s.
  releaseTimer_.setSingleShot(true);
  releaseTimer_.setInterval(2000);
  connect(&releaseTimer_, &QTimer::timeout, this, &SheetHost::releaseClosed);
}

SheetHost* SheetHost::instance() {
  static auto* host = new SheetHost;
  return host;
}

SheetHost* SheetHost::create(QQmlEngine*, QJSEngine* js) {
  SheetHost* h = instance();
  // Without this the engine would treat the shared host as its own and delete it, though C++ code
  // still holds the pointer.
  QJSEngine::setObjectOwnership(h, QJSEngine::CppOwnership);
  // The latest engine replaces an earlier one; the QPointer turns null when that engine is
  // destroyed.
  h->engine_ = js;
  return h;
}

int SheetHost::open(const QString& sheet, const QVariantMap& props, Answer answer) {
  const int id = next_++;
  // Stored before the signal goes out, so a handler that closes the sheet at once still finds its
  // answer.
  pending_.insert(id, std::move(answer));
  emit openRequested(id, sheet, props);
  return id;
}

int SheetHost::openSheet(const QString& sheet, const QVariantMap& props, const QJSValue& callback) {
  // The answer may come after the engine is gone. The guarded pointer then reads null and no value
  // is converted with it.
  QPointer<QJSEngine> js = engine_;
  return open(sheet, props, [callback, js](std::optional<QVariant> value) mutable {
    if (!callback.isCallable()) return;
    if (value && js) {
      callback.call(QJSValueList{js->toScriptValue(*value)});
    } else {
      callback.call();
    }
  });
}

void SheetHost::finish(int id, const QVariant& value) {
  releaseTimer_.start();
  // Taken out before it is called: a second close of the same id finds an empty function and does
  // nothing, and the answer itself may open another sheet while pending_ is already up to date.
  const Answer answer = pending_.take(id);
  if (answer) answer(value);
}

void SheetHost::dismiss(int id) {
  releaseTimer_.start();
  const Answer answer = pending_.take(id);
  if (answer) answer(std::nullopt);
}

void SheetHost::releaseClosed() {
  if (auto* qml = qobject_cast<QQmlEngine*>(engine_.data())) {
    // Collected before trimming, because a component type still used by a living object cannot be
    // dropped from the cache.
    qml->collectGarbage();
    qml->trimComponentCache();
  }
  // The pipelines and shaders the graphics driver made for the closed screens; those the window
  // still shows are made again at its next frame.
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (auto* quick = qobject_cast<QQuickWindow*>(window)) quick->releaseResources();
  }
  trimSoon();
}

void SheetHost::confirmCard(const QString& text, SheetAccent accent, Done<bool> done) {
  open(QStringLiteral("ConfirmCard"),
       {{QStringLiteral("text"), text}, {QStringLiteral("accent"), accentName(accent)}},
       [done](std::optional<QVariant> v) {
         // Only a true value counts as a yes. A false value and a dismissal both reach `done` as
         // none, so callers never receive false.
         done(v && v->toBool() ? std::optional<bool>(true) : std::nullopt);
       });
}

void SheetHost::confirmRemoveCard(const QString& text, SheetAccent accent,
                                  std::optional<qint64> count, std::optional<NasModel> nas,
                                  Done<RemoveChoice> done) {
  QVariantMap props = nasProps(nas);
  props.insert(QStringLiteral("text"), text);
  props.insert(QStringLiteral("accent"), accentName(accent));
  // An unknown count is passed as an invalid QVariant, which keeps it apart from a count of 0.
  props.insert(QStringLiteral("count"), count ? QVariant(*count) : QVariant());
  // aria2 cannot delete a task's files: the switch stays off for its tasks.
  props.insert(QStringLiteral("deleteAllowed"), !(nas && nas->type == NasType::aria2));
  // Kept for the reply too: for an aria2 task deleteLocalData comes out false even if the sheet
  // returns true. With no NAS given, deletion is allowed.
  const bool deleteAllowed = props.value(QStringLiteral("deleteAllowed")).toBool();
  open(QStringLiteral("ConfirmRemoveCard"), props,
       [done, deleteAllowed](std::optional<QVariant> v) {
         if (!v) return done(std::nullopt);
         const QVariantMap m = v->toMap();
         RemoveChoice choice;
         choice.remove = true;
         choice.deleteLocalData =
             deleteAllowed && m.value(QStringLiteral("deleteLocalData")).toBool();
         done(choice);
       });
}

void SheetHost::speedLimitCard(Done<SpeedLimitChoice> done) {
  open(QStringLiteral("SpeedLimitCard"), {}, [done](std::optional<QVariant> v) {
    if (!v) return done(std::nullopt);
    const QVariantMap m = v->toMap();
    // The limits are read independently, so one may be none while the other holds a number.
    done(SpeedLimitChoice{wholeNumber(m.value(QStringLiteral("dlLimit"))),
                          wholeNumber(m.value(QStringLiteral("upLimit")))});
  });
}

void SheetHost::changeCatetgoryCard(std::optional<NasModel> nas, const QString& current,
                                    Done<QString> done) {
  QVariantMap props = nasProps(nas);
  props.insert(QStringLiteral("current"), current);
  open(QStringLiteral("ChangeCatetgoryCard"), props, [done](std::optional<QVariant> v) {
    // An empty text is still an answer here; only a dismissal gives none.
    done(v ? std::optional<QString>(v->toString()) : std::nullopt);
  });
}

void SheetHost::changeLocationCard(std::shared_ptr<const TaskModel> task,
                                   std::optional<NasModel> nas, Done<LocationChoice> done) {
  QVariantMap props = nasProps(nas);
  // The task's current location; the card shows "EMPTY" for none.
  props.insert(QStringLiteral("savePath"), task ? task->fileModel.savePath : QString());
  open(QStringLiteral("ChangeLocationCard"), props, [done](std::optional<QVariant> v) {
    if (!v) return done(std::nullopt);
    const QVariantMap m = v->toMap();
    LocationChoice choice;
    choice.path = m.value(QStringLiteral("path")).toString();
    // Keys the sheet leaves out take these defaults: the files are moved and not rechecked.
    choice.move = m.value(QStringLiteral("move"), true).toBool();
    choice.recheck = m.value(QStringLiteral("recheck"), false).toBool();
    done(choice);
  });
}
