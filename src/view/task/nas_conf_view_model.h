#pragma once
// The server configuration editor (NasConfView): the form's texts and switches, the kind, and
// Save & Exit with its login test. The rules live in NasConfForm; this adapts them for QML.

#include "model/nas_model.h"
#include "view/task/nas_conf_form.h"

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QVariant>

class TaskCtlProvider;

class NasConfViewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// The server to edit; empty for a new one. Read once, when the model is complete.
  Q_PROPERTY(QString nasUuid MEMBER nasUuid_ NOTIFY loaded)
  Q_PROPERTY(bool editing READ editing NOTIFY loaded)
  /// The sheet's title: "Add new Configuration..." or "Edit " and the server's title.
  Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY loaded)
  /// The record's kind as its index (tr 0, qb 1, aria2 2).
  Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)
  Q_PROPERTY(QStringList kindNames READ kindNames CONSTANT)
  /// The token field replaces the user and password fields.
  Q_PROPERTY(bool onlyToken READ onlyToken NOTIFY kindChanged)
  Q_PROPERTY(QString urlHint READ urlHint NOTIFY kindChanged)
  Q_PROPERTY(QString titleText READ titleText WRITE setTitleText NOTIFY fieldsChanged)
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY fieldsChanged)
  Q_PROPERTY(QString user READ user WRITE setUser NOTIFY fieldsChanged)
  Q_PROPERTY(QString passwd READ passwd WRITE setPasswd NOTIFY fieldsChanged)
  Q_PROPERTY(QString token READ token WRITE setToken NOTIFY fieldsChanged)
  Q_PROPERTY(bool passwdVisible MEMBER passwdVisible_ NOTIFY switchesChanged)
  Q_PROPERTY(bool dontTestConnectivity MEMBER dontTestConnectivity_ NOTIFY switchesChanged)
  Q_PROPERTY(bool canSave READ canSave NOTIFY fieldsChanged)
  /// A field or the kind was changed since the editor opened: a tap outside the sheet then no
  /// longer throws the input away.
  Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)
  /// The article on logging what a server receives, opened by the last line of the form.
  Q_PROPERTY(QString captureArticleUrl READ captureArticleUrl CONSTANT)

 public:
  explicit NasConfViewModel(QObject* parent = nullptr);
  NasConfViewModel(TaskCtlProvider* ctl, QObject* parent);

  /// Builds the working record and the fields for `nasUuid` (an unknown uuid: a new server).
  void load(const QString& nasUuid);

  bool editing() const { return edited_.has_value(); }
  QString headerTitle() const;
  int kind() const { return int(type_); }
  void setKind(int kind);
  static QStringList kindNames();
  bool onlyToken() const { return onlyToken_; }
  QString urlHint() const { return NasConfForm::urlHint(type_); }
  QString titleText() const { return fields_.title; }
  QString url() const { return fields_.url; }
  QString user() const { return fields_.user; }
  QString passwd() const { return fields_.passwd; }
  QString token() const { return fields_.token; }
  void setTitleText(const QString& v) { setField(&NasConfForm::Fields::title, v); }
  void setUrl(const QString& v) { setField(&NasConfForm::Fields::url, v); }
  void setUser(const QString& v) { setField(&NasConfForm::Fields::user, v); }
  void setPasswd(const QString& v) { setField(&NasConfForm::Fields::passwd, v); }
  void setToken(const QString& v) { setField(&NasConfForm::Fields::token, v); }
  bool canSave() const { return NasConfForm::canSave(fields_.title, fields_.url); }
  bool dirty() const { return dirty_; }
  static QString captureArticleUrl();

  /// The record the editor would return now.
  NasModel record() const { return NasConfForm::savedRecord(start_, type_, fields_); }

  /// Save & Exit: closes at once with the test switched off, else after a successful login
  /// test. Each press runs a test of its own.
  Q_INVOKABLE void save();

  void classBegin() override {}
  void componentComplete() override { load(nasUuid_); }

 signals:
  void loaded();
  void kindChanged();
  void fieldsChanged();
  void switchesChanged();
  void dirtyChanged();
  /// Close the editor with this value (see NasRecords).
  void saved(const QVariant& record);

 private:
  void setField(QString NasConfForm::Fields::*field, const QString& value);
  void markDirty();

  TaskCtlProvider* ctl_;
  QString nasUuid_;
  std::optional<NasModel> edited_;
  NasModel start_;
  NasType type_ = NasType::tr;
  NasConfForm::Fields fields_;
  bool onlyToken_ = false;
  bool passwdVisible_ = false;
  bool dontTestConnectivity_ = false;
  bool dirty_ = false;
};
