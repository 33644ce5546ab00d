#pragma once
// What the live benchmarks share: the daemon fixtures of a state folder (as scripts/daemons/
// writes them), a server of the program for each, and the process's resident memory.

#include "model/nas_model.h"

#include <QFile>
#include <QHash>
#include <QString>

namespace LiveFixtures {

/// The NAME=VALUE lines of STATE/NAME.env.
inline QHash<QString, QString> fixtureEnv(const QString& state, const QString& name) {
  QHash<QString, QString> values;
  QFile f(state + u'/' + name + QStringLiteral(".env"));
  if (!f.open(QIODevice::ReadOnly)) qFatal("no %s fixture in the state folder", qPrintable(name));
  for (const QByteArray& line : f.readAll().split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0)
      values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
  }
  return values;
}

/// A server of kind `type` for the fixture `fixture` of `state`, titled `title` (by default its
/// id in capitals).
inline NasModel server(const QString& state, const QString& fixture, const QString& uuid,
                       NasType type, const QString& title = QString()) {
  const auto fx = fixtureEnv(state, fixture);
  NasModel nas;
  nas.uuid = uuid;
  nas.title = title.isEmpty() ? uuid.toUpper() : title;
  nas.type = type;
  nas.url = fx.value("URL");
  nas.auth->account = AccountModel{fx.value("USER"), fx.value("PASSWORD"), fx.value("SECRET")};
  return nas;
}

inline double residentMiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  }
  return 0;
}

}  // namespace LiveFixtures
