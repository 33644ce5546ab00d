// Rules of the whole window, held by walking every scene of the screen harness, so that a screen
// added later is held too:
// - in English, the program shows no Chinese text of its own (texts from outside may be Chinese;
//   the language's own name, the language tile and the theme colours' names are Chinese on
//   purpose);
// - a notice shown while a sheet is open lies clear of the sheet, and every sheet of the program
//   is walked.
#include "data/taskctl_task_control.h"
#include "generated/l10n.h"
#include "l10n/user_lang.h"
#include "outside_text_check.h"
#include "scene.h"
#include "theme/brenlo_theme.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {

bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

bool holdsCjk(const QString& text) {
  const QList<uint> points = text.toUcs4();
  return std::any_of(points.cbegin(), points.cend(), [](uint c) { return isCjk(c); });
}

/// An outside text with its Chinese characters written as code points, so that what Chinese
/// remains on the screen is the program's own.
QString withoutCjk(const QString& text) {
  QString out;
  for (const uint c : text.toUcs4()) {
    if (isCjk(c))
      out += QStringLiteral("u%1").arg(c, 4, 16, QChar(u'0'));
    else
      out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
  }
  return out;
}

/// The texts the English interface shows in Chinese on purpose: the language setting's name
/// (so that a reader of either language finds it), the name of Chinese, and the theme colours.
QStringList chineseOnPurpose() {
  QStringList words{S::load(QStringLiteral("en_US")).language(),
                    QString::fromUtf8(userLangInfo(UserLang::zh).label)};
  for (const ThemeProperty& theme : BrenloTheme::themeList()) words << theme.name;
  // Longest first, so that a name holding a shorter one goes whole.
  std::sort(words.begin(), words.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  return words;
}

void collectCjk(const QQuickItem* item, const QStringList& allowed, QStringList& found) {
  if (!item->isVisible() || item->opacity() <= 0) return;
  if (item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
      item->inherits("QQuickTextEdit")) {
    QString text = item->property("text").toString();
    for (const QString& word : allowed) text.remove(word);
    if (holdsCjk(text))
      found.append(
          QStringLiteral("%1: \"%2\"").arg(whereIs(item), item->property("text").toString()));
  }
  for (const QQuickItem* child : item->childItems()) collectCjk(child, allowed, found);
}

/// The QML type a sheet was made from: "TaskAddView" for TaskAddView_QMLTYPE_12.
QString typeName(const QObject* o) {
  return QString::fromLatin1(o->metaObject()->className())
      .section(QStringLiteral("_QMLTYPE_"), 0, 0);
}

bool isSheet(const QObject* o) {
  for (const QMetaObject* m = o->metaObject(); m; m = m->superClass()) {
    if (QByteArray(m->className()).startsWith("BottomSheet_QMLTYPE_")) return true;
  }
  return false;
}

/// The program's sheets: its QML files made on the sheet frame.
QStringList sheetFiles() {
  static const QRegularExpression root(QStringLiteral("^BottomSheet\\s*\\{"),
                                       QRegularExpression::MultilineOption);
  QStringList names;
  for (QDirIterator it(QStringLiteral(":/Morvik"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly) && root.match(QString::fromUtf8(file.readAll())).hasMatch())
      names << QFileInfo(file.fileName()).baseName();
  }
  names.removeDuplicates();
  names.sort();
  return names;
}

QRectF sceneRect(const QObject* popup) {
  return QRectF(popup->property("x").toReal(), popup->property("y").toReal(),
                popup->property("width").toReal(), popup->property("height").toReal());
}

}  // namespace

class TestWindowRules : public QObject {
  Q_OBJECT

  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
  ScreenContext context_;
  QSet<QString> sheetsSeen_;

  QList<QObject*> openSheets() const {
    QList<QObject*> sheets;
    for (QObject* o : window_->findChildren<QObject*>()) {
      if (o->inherits("QQuickPopup") && o->property("opened").toBool() && isSheet(o)) sheets << o;
    }
    return sheets;
  }

  /// Shows a refused command's notice (a long one, the tallest there is) over the open
  /// `sheets`: what it covers, or "".
  QString coveredSheets(const QList<QObject*>& sheets) {
    TaskControl::showCommandError(
        *context_.ctl, QStringLiteral("A server with a long name that takes a line of its own"),
        QStringLiteral("HTTP 409: the daemon refused the command, and says so at length\nmore"));
    QTest::qWait(300);
    auto* bar = qobject_cast<QQuickItem*>(context_.find(QStringLiteral("snackBar")));
    if (!bar || !bar->isVisible()) return QStringLiteral("no notice shown");
    const QRectF notice = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    QStringList covered;
    for (QObject* sheet : sheets) {
      sheetsSeen_.insert(typeName(sheet));
      if (sceneRect(sheet).intersects(notice) || notice.top() < 0)
        covered << QStringLiteral("%1 at %2").arg(typeName(sheet)).arg(sceneRect(sheet).top());
    }
    QMetaObject::invokeMethod(bar, "hide");
    if (covered.isEmpty()) return {};
    return QStringLiteral("the notice (%1 to %2) covers ").arg(notice.top()).arg(notice.bottom()) +
           covered.join(QStringLiteral(", "));
  }

  static void scenes() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < sceneRegistry().size(); ++i)
      QTest::newRow(qPrintable(sceneRegistry()[i].name)) << i;
  }

  void show(const Scene& scene) {
    scene.show(context_);
    waitForPopupsOpened(window_);
    QTest::qWait(250);
  }
  void hide(const Scene& scene) {
    if (scene.hide) scene.hide(context_);
    QTest::qWait(300);
  }

 private slots:
  void initTestCase() {
    setOutsideText(withoutCjk);
    static WindowServices services;
    context_ = showSceneWindow(services, engine_);
    window_ = context_.window;
    QVERIFY(window_);
  }

  void englishShowsNoChineseOfItsOwn_data() { scenes(); }
  void englishShowsNoChineseOfItsOwn() {
    QFETCH(int, index);
    const Scene& scene = sceneRegistry()[index];
    show(scene);
    QStringList found;
    collectCjk(window_->contentItem(), chineseOnPurpose(), found);
    hide(scene);
    found.removeDuplicates();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
  }

  // A notice shown while sheets are open lies clear of every one of them.
  void aNoticeLiesClearOfEverySheet_data() { scenes(); }
  void aNoticeLiesClearOfEverySheet() {
    QFETCH(int, index);
    const Scene& scene = sceneRegistry()[index];
    show(scene);
    const QList<QObject*> sheets = openSheets();
    QString failure;
    if (!sheets.isEmpty()) failure = coveredSheets(sheets);
    hide(scene);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  // Every sheet of the program was among them, so a new sheet needs a scene.
  void everySheetWasWalked() {
    QStringList missing;
    for (const QString& name : sheetFiles()) {
      if (!sheetsSeen_.contains(name)) missing << name;
    }
    QVERIFY2(!sheetFiles().isEmpty(), "no sheet found in the module");
    QVERIFY2(missing.isEmpty(), qPrintable("no scene shows " + missing.join(QStringLiteral(", "))));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestWindowRules test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_rules_main.moc"
