/*
 * Fills the version line one event-loop turn after construction and hands two web addresses to the
 * platform to open.
 */
#include "about_view_model.h"

#include "index/index_view_model.h"
#include "index/shell_platform.h"

#include <QTimer>

// Passing this as the timer's context drops the call if the object is destroyed first.
AboutViewModel::AboutViewModel(QObject* parent) : QObject(parent) {
  // The platform answers after the screen is built, as a package query would.
  QTimer::singleShot(0, this, [this] {
    version_ = versionLine();
    emit versionChanged();
  });
}

QString AboutViewModel::versionLine() {
  // Adjacent literals join at compile time, so both macros must be string literals: "1.2" and "34"
  // give "1.2 (34)".
  return QStringLiteral(MORVIK_VERSION " (" MORVIK_BUILD_NUMBER ")");
}

QString AboutViewModel::eulaUrl() {
  return QStringLiteral("https://www.apple.com/legal/internet-services/itunes/dev/stdeula/");
}

QString AboutViewModel::privacyPolicyUrl() {
  return IndexViewModel::privacyPolicyUrl();
}

void AboutViewModel::openEula() {
  ShellPlatform::instance()->openUrl(eulaUrl());
}

void AboutViewModel::openPrivacyPolicy() {
  ShellPlatform::instance()->openUrl(privacyPolicyUrl());
}
