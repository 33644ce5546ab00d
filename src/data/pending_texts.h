/*
 * Supplies fixed English sentences and short time labels through one shared object. Callers fetch
 * it with current() and call the entry they need; the object holds no data, so each text depends
 * only on its arguments. Numbers become text in one helper, to which the entries add a unit letter
 * or a sentence.
 */
#pragma once
// English texts used by the state operations until the message catalogs are in place.
// Replaced by the accessor S; names and arguments match its entries.

#include <QString>

struct PendingTexts {
  // The object is created on the first call and lives until the program ends, so the returned
  // reference may be kept.
  static const PendingTexts& current() {
    static const PendingTexts texts;
    return texts;
  }
  // Plain digits without group separators, whatever the locale: 1500 gives "1500".
  static QString n(qint64 v) { return QString::number(v); }
  QString sortYear(qint64 v) const { return n(v) + u'y'; }
  // Only the case of the letter tells months from minutes: 3 gives "3M" here and "3m" in
  // sortMinute.
  QString sortMonth(qint64 v) const { return n(v) + u'M'; }
  QString sortDay(qint64 v) const { return n(v) + u'd'; }
  QString sortHour(qint64 v) const { return n(v) + u'h'; }
  QString sortMinute(qint64 v) const { return n(v) + u'm'; }
  QString sortSec(qint64 v) const { return n(v) + u's'; }
  QString downloading() const { return QStringLiteral("Downloading"); }
  QString seeding() const { return QStringLiteral("Seeding"); }
  QString paused() const { return QStringLiteral("Paused"); }
  QString queued() const { return QStringLiteral("Queued"); }
  QString verifyinglocaldata() const { return QStringLiteral("Verifying Local Data"); }
  QString removed() const { return QStringLiteral("Removed"); }
  QString error() const { return QStringLiteral("Error"); }
  QString actionSuccess() const { return QStringLiteral("Success"); }
  QString removeInBulk(qint64 v) const {
    return QStringLiteral("Remove ") + n(v) + QStringLiteral(" download tasks in bulk.");
  }
  QString nasAdded(const QString& t) const {
    return QStringLiteral("New configuration added: ") + t + u'.';
  }
  QString nasEdited(const QString& t) const {
    return QStringLiteral("Configuration modified: ") + t + u'.';
  }
  // This text and nasDisabled end with the title itself, while the added, edited and deleted texts
  // close with a full stop.
  QString nasEnabled(const QString& t) const { return QStringLiteral("Configuration enabled: ") + t; }
  QString nasDisabled(const QString& t) const {
    return QStringLiteral("Disabled configuration: ") + t;
  }
  QString nasDeleted(const QString& t) const {
    return QStringLiteral("Configuration removed: ") + t + u'.';
  }
};
