// The locale in force: the chosen language wins, otherwise the system's preferred locales are
// resolved against en_US and zh_CN.
#include "l10n/locale_choice.h"

#include <QTest>

// The test table stores each cell by its Qt metatype, and an optional of this enum has none until
// it is declared here.
Q_DECLARE_METATYPE(std::optional<UserLang>)

class TestLocaleChoice : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs choose() once per row; the cells of a row must follow the column order and types.
  void choose_data() {
    QTest::addColumn<std::optional<UserLang>>("chosen");
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("expected");
    // A typed empty optional, since a bare std::nullopt would not match the column's type.
    const std::optional<UserLang> none;
    QTest::newRow("Traditional Chinese of Taiwan") << none << QStringList{"zh_TW"} << "zh_CN";
    QTest::newRow("BCP 47 with script") << none << QStringList{"zh-Hant-TW", "zh-TW"} << "zh_CN";
    QTest::newRow("POSIX name") << none << QStringList{"zh_CN.UTF-8"} << "zh_CN";
    QTest::newRow("British English") << none << QStringList{"en-GB", "en"} << "en_US";
    QTest::newRow("French then Chinese") << none << QStringList{"fr", "zh"} << "zh_CN";
    QTest::newRow("French alone") << none << QStringList{"fr-FR", "fr"} << "en_US";
    QTest::newRow("nothing known") << none << QStringList{} << "en_US";
    QTest::newRow("first language wins") << none << QStringList{"en-GB", "zh-CN"} << "en_US";
    // Position matters: en-GB in first place gives en_US in the row above, but behind the
    // unsupported fr it loses to zh-CN, which names a supported locale exactly.
    QTest::newRow("full match beats a later language match")
        << none << QStringList{"fr", "en-GB", "zh-CN"} << "zh_CN";
    QTest::newRow("chosen English on a Chinese system")
        << std::optional(UserLang::en) << QStringList{"zh-CN"} << "en_US";
    QTest::newRow("chosen Chinese on an English system")
        << std::optional(UserLang::zh) << QStringList{"en-US"} << "zh_CN";
  }
  void choose() {
    // QFETCH finds a column by the variable's name, so these names must equal the column titles.
    QFETCH(std::optional<UserLang>, chosen);
    QFETCH(QStringList, preferred);
    QFETCH(QString, expected);
    QCOMPARE(chooseLocaleName(chosen, preferred), expected);
  }
};

QTEST_GUILESS_MAIN(TestLocaleChoice)
#include "tst_locale_choice.moc"
