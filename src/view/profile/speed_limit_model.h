#pragma once
// One server's global speed-limit page: the four fields filled once from the server's reported
// limits, their arrows, Transmission's check boxes and switch, qBittorrent's mode switch, and
// Save.

#include "speed_limit_fields.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

class TaskCtlProvider;
struct NasModel;

class SpeedLimitModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The server; setting it fills the fields from its reported limits, once.
  Q_PROPERTY(QString nasUuid READ nasUuid WRITE setNasUuid NOTIFY filled)
  /// "tr", "qb" or "aria2".
  Q_PROPERTY(QString kind READ kind NOTIFY filled)
  Q_PROPERTY(QString dl READ dl WRITE setDl NOTIFY fieldsChanged)
  Q_PROPERTY(QString up READ up WRITE setUp NOTIFY fieldsChanged)
  Q_PROPERTY(QString altDl READ altDl WRITE setAltDl NOTIFY fieldsChanged)
  Q_PROPERTY(QString altUp READ altUp WRITE setAltUp NOTIFY fieldsChanged)
  Q_PROPERTY(
      bool downloadLimited READ downloadLimited WRITE setDownloadLimited NOTIFY fieldsChanged)
  Q_PROPERTY(bool uploadLimited READ uploadLimited WRITE setUploadLimited NOTIFY fieldsChanged)
  /// The alternative limits (Transmission: part of Save; qBittorrent: toggled at once).
  Q_PROPERTY(bool altSpeedEnabled READ altSpeedEnabled NOTIFY fieldsChanged)

 public:
  explicit SpeedLimitModel(QObject* parent = nullptr);
  SpeedLimitModel(TaskCtlProvider* ctl, QObject* parent);

  QString nasUuid() const { return uuid_; }
  void setNasUuid(const QString& uuid);
  QString kind() const;
  QString dl() const { return texts_.dl; }
  QString up() const { return texts_.up; }
  QString altDl() const { return texts_.altDl; }
  QString altUp() const { return texts_.altUp; }
  void setDl(const QString& t) { setText(texts_.dl, t); }
  void setUp(const QString& t) { setText(texts_.up, t); }
  void setAltDl(const QString& t) { setText(texts_.altDl, t); }
  void setAltUp(const QString& t) { setText(texts_.altUp, t); }
  bool downloadLimited() const { return flags_.downloadLimited; }
  bool uploadLimited() const { return flags_.uploadLimited; }
  bool altSpeedEnabled() const { return flags_.altSpeedEnabled; }
  void setDownloadLimited(bool on) { setFlag(flags_.downloadLimited, on); }
  void setUploadLimited(bool on) { setFlag(flags_.uploadLimited, on); }
  SpeedLimitFields::Texts texts() const { return texts_; }

  /// An arrow of field "dl", "up", "altDl" or "altUp": a light tick, then ±100.
  Q_INVOKABLE void step(const QString& field, bool up);
  /// The alternative-limits switch. qBittorrent toggles its mode at once (the request carries
  /// no target state); Transmission keeps it for Save; aria2 has none.
  Q_INVOKABLE void setAltSpeedEnabled(bool on);
  /// Sends the fields and flags as the server's global limits; the page stays as it is but for
  /// the fields left out, which then show the limits the server keeps.
  Q_INVOKABLE void save();

 signals:
  void filled();
  void fieldsChanged();

 private:
  void setText(QString& field, const QString& text);
  void setFlag(bool& flag, bool on);
  const NasModel* server() const;
  /// A field's section and label, as the page shows them.
  QString label(QStringView field) const;

  TaskCtlProvider* ctl_;
  QString uuid_;
  NasType type_ = NasType::tr;
  SpeedLimitFields::Texts texts_;
  SpeedLimitFields::TrFlags flags_;
};
