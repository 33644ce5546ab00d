#pragma once
// The about screen's version line: asked for once, shown when the answer arrives.

#include <QtQml/qqmlregistration.h>
#include <QObject>

class AboutViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// Empty until the version has arrived; then "VERSION (BUILD)".
  Q_PROPERTY(QString version READ version NOTIFY versionChanged)

 public:
  explicit AboutViewModel(QObject* parent = nullptr);

  QString version() const { return version_; }
  /// The application's version and build number, as built.
  static QString versionLine();

  static QString eulaUrl();
  static QString privacyPolicyUrl();
  /// Opens the licence agreement or the privacy policy in the browser; a failure shows nothing.
  Q_INVOKABLE void openEula();
  Q_INVOKABLE void openPrivacyPolicy();

 signals:
  void versionChanged();

 private:
  QString version_;
};
