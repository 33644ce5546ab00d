// QML reads the interface texts through the singleton Texts and follows a change of language,
// Qt's own texts included.
#include "data/taskctl.h"
#include "index/texts.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// Builds one small QML object whose four properties bind to the interface texts, then switches
// language from C++ and checks that the same object shows the new texts. The Texts singleton is
// shared by the C++ side and the QML engine, so a change made on one side reaches the other. The
// language is first applied directly, then taken from a provider that Texts follows, and last
// falls back to the system locales. Qt's own translations are checked along the way.
Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestTextsQml : public QObject {
  Q_OBJECT
 private slots:
  void bindingsFollowTheLanguage() {
    Texts* texts = Texts::instance();
    texts->setSystemLocales({QStringLiteral("fr-FR")});
    // An empty choice leaves the decision to the system locales; fr-FR ends up as en_US.
    texts->applyLanguage(std::nullopt);
    QCOMPARE(S::current().localeName(), QStringLiteral("en_US"));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // Nothing assigns these properties again, so each later change of value must come from the
    // bindings being evaluated anew.
    component.setData(R"(
      import QtQuick
      import Morvik
      QtObject {
        property string cancel: Texts.s.cancel
        property string edit: Texts.s.editProfile("NAS1")
        property string bulk: Texts.s.removeInBulk(12)
        property string language: Texts.s.language
      })",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    QCOMPARE(view->property("cancel").toString(), QStringLiteral("Cancel"));
    QCOMPARE(view->property("edit").toString(), QStringLiteral("Edit NAS1"));
    QCOMPARE(view->property("bulk").toString(),
             QStringLiteral("Remove 12 download tasks in bulk."));
    // The language label is written in the other language: 语言 under English, Language under
    // Chinese.
    QCOMPARE(view->property("language").toString(), u"语言"_qs);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    TaskCtlProvider ctl{TaskCtlServices{}};
    ctl.globalConfig.userLang = UserLang::zh;
    // Following takes over the provider's current language at once; no notification is sent before
    // the checks below.
    texts->follow(&ctl);
    QCOMPARE(view->property("cancel").toString(), u"取消"_qs);
    QCOMPARE(view->property("edit").toString(), u"修改 NAS1"_qs);
    QCOMPARE(view->property("bulk").toString(), u"删除12个下载任务。"_qs);
    QCOMPARE(view->property("language").toString(), QStringLiteral("Language"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"取消"_qs);

    ctl.globalConfig.userLang = UserLang::en;
    // Setting the field is a plain write, so the listeners have to be told before the texts are
    // compared.
    ctl.notifyListeners();
    QCOMPARE(S::current().localeName(), QStringLiteral("en_US"));
    QCOMPARE(view->property("cancel").toString(), QStringLiteral("Cancel"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    // No language chosen: the system's, here Traditional Chinese.
    texts->setSystemLocales({QStringLiteral("zh-Hant-TW")});
    ctl.globalConfig.userLang.reset();
    ctl.notifyListeners();
    QCOMPARE(texts->localeName(), QStringLiteral("zh_CN"));
    QCOMPARE(view->property("cancel").toString(), u"取消"_qs);
  }
};

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  TestTextsQml test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_texts_qml.moc"
