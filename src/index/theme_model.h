#pragma once
// The window's colours and fonts, as the singleton "Theme" of the module Morvik. The seed is the
// theme-list entry the settings index; light or dark follows the system and is never overridden
// by the program. Everything is recomputed whenever the state object notifies.

#include "theme/color_scheme.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <optional>

class QQmlEngine;
class QJSEngine;
class TaskCtlProvider;

class ThemeModel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Theme)
  QML_SINGLETON
  Q_PROPERTY(bool dark READ dark NOTIFY changed)
  Q_PROPERTY(int themeIndex READ themeIndex NOTIFY changed)
  Q_PROPERTY(QColor seed READ seed NOTIFY changed)
  Q_PROPERTY(QColor primary READ primary NOTIFY changed)
  Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
  Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
  Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed)
  Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
  Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
  Q_PROPERTY(QColor surface READ surface NOTIFY changed)
  Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
  Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed)
  Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
  Q_PROPERTY(QColor outline READ outline NOTIFY changed)
  Q_PROPERTY(QColor error READ error NOTIFY changed)
  Q_PROPERTY(QColor background READ background NOTIFY changed)
  Q_PROPERTY(QColor sheetBackground READ sheetBackground NOTIFY changed)
  Q_PROPERTY(QColor navigationBar READ navigationBar NOTIFY changed)
  Q_PROPERTY(QColor appBar READ appBar NOTIFY changed)
  Q_PROPERTY(QColor onAppBar READ onAppBar NOTIFY changed)
  Q_PROPERTY(QColor accentText READ accentText NOTIFY changed)
  Q_PROPERTY(QColor cancelText READ cancelText NOTIFY changed)
  Q_PROPERTY(QColor red READ red CONSTANT)
  Q_PROPERTY(QColor green READ green CONSTANT)
  Q_PROPERTY(QString bodyFont READ bodyFont CONSTANT)
  Q_PROPERTY(QString titleFont READ titleFont CONSTANT)
  Q_PROPERTY(QString displayFont READ displayFont CONSTANT)
  Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
  Q_PROPERTY(int transitionMs READ transitionMs CONSTANT)

 public:
  static ThemeModel* instance();
  static ThemeModel* create(QQmlEngine* engine, QJSEngine* js);

  /// Follows the theme colour of the state object's settings from now on.
  void follow(TaskCtlProvider* ctl);
  /// Stands in for the system's light or dark preference (screenshots and tests); none: the system.
  void setSystemDark(std::optional<bool> dark);

  bool dark() const { return dark_; }
  int themeIndex() const { return index_; }
  QColor seed() const;
  QColor primary() const { return color(scheme().primary); }
  QColor onPrimary() const { return color(scheme().onPrimary); }
  QColor primaryContainer() const { return color(scheme().primaryContainer); }
  QColor onPrimaryContainer() const { return color(scheme().onPrimaryContainer); }
  QColor secondaryContainer() const { return color(scheme().secondaryContainer); }
  QColor onSecondaryContainer() const { return color(scheme().onSecondaryContainer); }
  QColor surface() const { return color(scheme().surface); }
  QColor onSurface() const { return color(scheme().onSurface); }
  QColor surfaceVariant() const { return color(scheme().surfaceVariant); }
  QColor onSurfaceVariant() const { return color(scheme().onSurfaceVariant); }
  QColor outline() const { return color(scheme().outline); }
  QColor error() const { return color(scheme().error); }
  /// Pages: a light grey, or black.
  QColor background() const;
  /// Sheets: the page grey, or the dark scheme's background so that a sheet stands out from black.
  QColor sheetBackground() const { return dark_ ? color(scheme().background) : background(); }
  QColor navigationBar() const { return background(); }
  /// The seed itself in the light theme, black in the dark one.
  QColor appBar() const;
  QColor onAppBar() const;
  /// Texts and icons that take the primary colour in the light theme keep the default in the dark.
  QColor accentText() const;
  /// A sheet header's "Cancel": the primary colour, or white at 70 % in the dark theme.
  QColor cancelText() const;
  /// Removals and failures.
  QColor red() const { return color(0xFFF44336u); }
  QColor green() const { return color(0xFF4CAF50u); }
  QString bodyFont() const { return QStringLiteral("ABeeZee"); }
  QString titleFont() const { return QStringLiteral("Reem Kufi"); }
  QString displayFont() const { return QStringLiteral("Graduate"); }
  QString iconFont() const { return QStringLiteral("Material Icons"); }
  int transitionMs() const { return 200; }

 signals:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ThemeModel() = default;
  const ColorScheme& scheme() const;
  static QColor color(quint32 argb) { return QColor::fromRgba(argb); }
  void update(int index, bool dark);
  bool systemDark() const;

  int index_ = 0;
  bool dark_ = false;
  std::optional<bool> darkOverride_;
  TaskCtlProvider* ctl_ = nullptr;
};
