/*
 * Derives the navigation from the shared TaskCtlProvider and compares it with the last shown
 * copies to decide what to signal. Application and window events feed the same two flags, seen_
 * and away_, and both paths end in returnIfBack, which alone clears away_ and starts the reload.
 * The provider is used without a null check from construction on, so it must be valid and outlive
 * this object's use of it.
 */
#include "index/index_view_model.h"

#include "data/taskctl.h"
#include "data/taskctl_task_list_clear.h"
#include "generated/l10n.h"
#include "index/shell_platform.h"
#include "index/state_container.h"

#include <QGuiApplication>

namespace {
const QString tasksPage = QStringLiteral("tasks");
const QString rssPage = QStringLiteral("rss");
const QString morePage = QStringLiteral("more");

bool away(Qt::ApplicationState state) {
  return state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
}
bool away(QWindow::Visibility visibility) {
  return visibility == QWindow::Hidden || visibility == QWindow::Minimized;
}
}  // namespace

IndexViewModel::IndexViewModel(QObject* parent)
    : IndexViewModel(StateContainer::instance(), parent) {}

IndexViewModel::IndexViewModel(TaskCtlProvider* ctl, QObject* parent) : QObject(parent), ctl_(ctl) {
  // The shown copies are filled before connecting, so the first notification is compared with real
  // values and not with empty ones.
  shownItems_ = navigationItems();
  shownIndex_ = currentIndex();
  shownPage_ = currentPage();
  connect(ctl_, &TaskCtlProvider::changed, this, &IndexViewModel::stateChanged);
  if (qGuiApp) {
    appState_ = QGuiApplication::applicationState();
    seen_ = appState_ == Qt::ApplicationActive;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &IndexViewModel::applicationStateChanged);
  }
}

void IndexViewModel::stateChanged() {
  QVariantList items = navigationItems();
  if (items != shownItems_) {
    shownItems_ = std::move(items);
    emit navigationChanged();
  }
  // The page is compared as well as the index: when RSS is switched off at index 1, the index
  // stays 1 but the page changes from "rss" to "more".
  if (currentIndex() != shownIndex_ || currentPage() != shownPage_) {
    shownIndex_ = currentIndex();
    shownPage_ = currentPage();
    emit currentIndexChanged();
  }
}

QStringList IndexViewModel::pages() const {
  if (ctl_->globalConfig.show.showRss) return {tasksPage, rssPage, morePage};
  return {tasksPage, morePage};
}

// Labels are read from S::current() at each call, so this belongs on the interface thread, and a
// changed language shows up as changed items.
QVariantList IndexViewModel::navigationItems() const {
  const S& s = S::current();
  QVariantList items;
  for (const QString& page : pages()) {
    QString icon;
    QString label;
    if (page == tasksPage) {
      icon = QStringLiteral("rocket_launch");
      label = s.tasks();
    } else if (page == rssPage) {
      icon = QStringLiteral("rss_feed");
      label = QStringLiteral("RSS");
    } else {
      icon = QStringLiteral("more_horiz");
      label = s.more();
    }
    items.append(QVariantMap{{QStringLiteral("page"), page},
                             {QStringLiteral("icon"), icon},
                             {QStringLiteral("label"), label}});
  }
  return items;
}

int IndexViewModel::currentIndex() const {
  // The stored index is clamped but not rewritten: a stored 2 reads as 1 while RSS is hidden and
  // as 2 again once it is back. There are at least two pages, so the upper bound is never
  // negative.
  return std::clamp(ctl_->pageIndex, 0, int(pages().size()) - 1);
}

QString IndexViewModel::currentPage() const {
  return pages().at(currentIndex());
}

void IndexViewModel::tap(int index) {
  if (index < 0 || index >= pages().size()) return;
  if (index != currentIndex()) {
    // Only the home view redraws: the state object is not notified.
    ctl_->pageIndex = index;
    // Updated before the signal, so a later notification from the state object does not announce
    // the same change again.
    shownIndex_ = currentIndex();
    shownPage_ = currentPage();
    emit currentIndexChanged();
    return;
  }
  if (pages().at(index) == tasksPage && ctl_->globalConfig.filter.useNavFilterBtn)
    emit filterSheetRequested();
}

void IndexViewModel::checkLegalNotice() {
  Preferences* prefs = ctl_->services.preferences;
  // A missing store, an unset value and a stored false all lead to the notice.
  if (prefs && prefs->boolean(PrefKey::agree).value_or(false)) return;
  emit legalNoticeRequested();
}

void IndexViewModel::answerLegalNotice(bool agreed) {
  if (!agreed) {
    // "agree" stays unset, so the notice comes again at the next start.
    ShellPlatform::instance()->exitProcess(0);
    return;
  }
  if (Preferences* prefs = ctl_->services.preferences) prefs->setBoolean(PrefKey::agree, true);
}

QString IndexViewModel::privacyPolicyUrl() {
  return QStringLiteral("https://morvik.github.io/privacy-policy.html");
}

void IndexViewModel::openPrivacyPolicy() {
  ShellPlatform::instance()->openUrl(privacyPolicyUrl());
}

void IndexViewModel::setWindow(QWindow* window) {
  // Setting the same window again must not connect twice, or each visibility change would be
  // handled twice.
  if (window_ == window) return;
  if (window_) disconnect(window_, nullptr, this, nullptr);
  window_ = window;
  if (window_) {
    // A window already visible counts as seen at once, since it may send no further change before
    // it is minimised.
    seen_ = seen_ || !away(window_->visibility());
    connect(window_, &QWindow::visibilityChanged, this, &IndexViewModel::windowVisibilityChanged);
  }
  emit windowChanged();
}

void IndexViewModel::applicationStateChanged(Qt::ApplicationState state) {
  appState_ = state;
  if (away(state)) {
    // Being hidden before anything was shown is part of starting up, so it does not count as
    // leaving.
    if (seen_) away_ = true;
    return;
  }
  // Inactive is only another window having the focus.
  if (state != Qt::ApplicationActive) return;
  seen_ = true;
  returnIfBack();
}

void IndexViewModel::windowVisibilityChanged(QWindow::Visibility visibility) {
  if (away(visibility)) {
    if (seen_) away_ = true;
    return;
  }
  seen_ = true;
  returnIfBack();
}

void IndexViewModel::returnIfBack() {
  // Application and window must both be back. If the application becomes active while the window
  // is still minimised, away_ stays set and the window's own event completes the return. A
  // destroyed window reads as null here, leaving the application state to decide.
  if (!away_ || away(appState_) || (window_ && away(window_->visibility()))) return;
  // Cleared before the reload, so the second of two events for one return finds nothing left to
  // do.
  away_ = false;
  TaskListClear::reloadEveryTaskList(*ctl_, true);
}
