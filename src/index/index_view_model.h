#pragma once
// The home view's rules: the bottom navigation's items and taps, the legal notice at the first
// start, and the full reload of every worker when the program comes back to the foreground: its
// window shown again after being hidden or minimised, or the application active again after being
// hidden or suspended. A change of focus between windows is no return.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QWindow>

class TaskCtlProvider;

class IndexViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// One map per navigation item, in page order: {"page": "tasks" | "rss" | "more", "icon",
  /// "label"}.
  Q_PROPERTY(QVariantList navigationItems READ navigationItems NOTIFY navigationChanged)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
  /// The page at the current index: "tasks", "rss" or "more".
  Q_PROPERTY(QString currentPage READ currentPage NOTIFY currentIndexChanged)
  /// The program's window, whose return from hidden or minimised is a return to the foreground.
  Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)

 public:
  explicit IndexViewModel(QObject* parent = nullptr);
  IndexViewModel(TaskCtlProvider* ctl, QObject* parent);

  QVariantList navigationItems() const;
  int currentIndex() const;
  QString currentPage() const;

  /// A tap on navigation item `index`: another page is shown; the current task list opens the
  /// filter sheet when the settings ask for it; any other tap does nothing.
  Q_INVOKABLE void tap(int index);
  /// Asks for the legal notice unless it was accepted before.
  Q_INVOKABLE void checkLegalNotice();
  /// The notice closed: accepted is stored for good; anything else ends the process.
  Q_INVOKABLE void answerLegalNotice(bool agreed);
  Q_INVOKABLE void openPrivacyPolicy();
  QWindow* window() const { return window_; }
  void setWindow(QWindow* window);

  /// The application hidden or suspended, then active again, is a return (with its window shown).
  void applicationStateChanged(Qt::ApplicationState state);
  /// The window hidden or minimised, then shown again, is a return.
  void windowVisibilityChanged(QWindow::Visibility visibility);

  static QString privacyPolicyUrl();

 signals:
  void navigationChanged();
  void currentIndexChanged();
  void filterSheetRequested();
  void legalNoticeRequested();
  void windowChanged();

 private:
  QStringList pages() const;
  /// Signals only what a notification of the state object changed: a page that loads while it
  /// is being made notifies, and a change signal then would re-enter the page's own binding.
  void stateChanged();

  TaskCtlProvider* ctl_;
  QVariantList shownItems_;
  QString shownPage_;
  int shownIndex_ = 0;
  /// Asks each worker for a full list when the program was away and is now in the foreground.
  void returnIfBack();

  QPointer<QWindow> window_;
  Qt::ApplicationState appState_ = Qt::ApplicationInactive;
  /// The window was shown or the application active: only then can it go away and come back.
  bool seen_ = false;
  bool away_ = false;
};
