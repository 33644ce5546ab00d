/*
 * Works out the window's colours from two inputs, a theme index and whether the system is dark.
 * State changes, palette changes and the test override all lead to update(), which stores the pair
 * and signals only on a real difference. The colour getters compute from that pair at each read,
 * so nothing else needs refreshing.
 */
#include "index/theme_model.h"

#include "data/taskctl.h"
#include "theme/brenlo_theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>

ThemeModel* ThemeModel::instance() {
  static auto* theme = [] {
    auto* t = new ThemeModel;
    // Assigned directly, without a signal, as nobody can be connected yet.
    t->dark_ = t->systemDark();
    if (qApp) qApp->installEventFilter(t);
    return t;
  }();
  return theme;
}

ThemeModel* ThemeModel::create(QQmlEngine*, QJSEngine*) {
  ThemeModel* t = instance();
  QJSEngine::setObjectOwnership(t, QJSEngine::CppOwnership);
  return t;
}

void ThemeModel::follow(TaskCtlProvider* ctl) {
  ctl_ = ctl;
  const auto apply = [this] { update(int(ctl_->globalConfig.themeColor), systemDark()); };
  apply();
  connect(ctl, &TaskCtlProvider::changed, this, apply);
}

void ThemeModel::setSystemDark(std::optional<bool> dark) {
  darkOverride_ = dark;
  // Passing none returns to the system's palette at once; the theme index is kept.
  update(index_, systemDark());
}

bool ThemeModel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
    update(index_, systemDark());
  // The event is only observed: the base class returns false, so it still reaches the application.
  return QObject::eventFilter(watched, event);
}

bool ThemeModel::systemDark() const {
  if (darkOverride_) return *darkOverride_;
  // Qt 6.4 has no colour-scheme hint: a desktop in dark mode hands us a dark window palette.
  const QPalette palette = QGuiApplication::palette();
  // A window of lightness 30 with text of 230 is dark; equal values count as light.
  return palette.color(QPalette::Window).lightness() <
         palette.color(QPalette::WindowText).lightness();
}

void ThemeModel::update(int index, bool dark) {
  // An index the settings screen never stores falls back to the default colour.
  if (index < 0 || index >= BrenloTheme::themeList().size()) index = 0;
  // The state object notifies for other reasons too; without this test each notice would
  // re-evaluate the colour bindings.
  if (index == index_ && dark == dark_) return;
  index_ = index;
  dark_ = dark;
  emit changed();
}

const ColorScheme& ThemeModel::scheme() const {
  const SeedSchemes& s = BrenloTheme::schemesAt(index_);
  return dark_ ? s.dark : s.light;
}

QColor ThemeModel::seed() const {
  return color(BrenloTheme::themeAt(index_).color);
}

QColor ThemeModel::background() const {
  return dark_ ? QColor(Qt::black) : color(0xFFF2F1F6u);
}

QColor ThemeModel::appBar() const {
  return dark_ ? QColor(Qt::black) : seed();
}

QColor ThemeModel::onAppBar() const {
  return dark_ ? onSurface() : QColor(Qt::white);
}

QColor ThemeModel::accentText() const {
  return dark_ ? onSurface() : primary();
}

QColor ThemeModel::cancelText() const {
  if (!dark_) return primary();
  QColor white(Qt::white);
  // Transparency rather than a fixed grey, so the shade follows what lies behind the text.
  white.setAlphaF(0.7f);
  return white;
}
