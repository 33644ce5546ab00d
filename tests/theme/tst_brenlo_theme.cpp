// The theme list is part of what stored settings mean, and its schemes are the generator's.
#include "theme/brenlo_theme.h"
#include "theme/color_scheme.h"

#include <QSet>
#include <QTest>

// Pins the theme list and the colour schemes that belong to its entries. All values are read
// through static calls of BrenloTheme, so the tests share no state and can run in any order. The
// list test fixes the size, both ends and the colour order; the index tests check that a position,
// also one outside the list, leads to the seed of the right entry. The data-driven test then
// compares single roles of the light and dark schemes with fixed values for the first, second and
// last entry.
class TestBrenloTheme : public QObject {
  Q_OBJECT
 private slots:
  void listHasItsHundredEntries() {
    const auto& list = BrenloTheme::themeList();
    QCOMPARE(list.size(), 100);
    QCOMPARE(list[0].name, QStringLiteral("DEFAULT"));
    QCOMPARE(list[0].color, 0xFF607D8Bu);
    QCOMPARE(list[1].name, u"绀青绀紫"_qs);
    QCOMPARE(list[1].color, 0xFF003371u);
    QCOMPARE(list[99].name, u"粉红"_qs);
    QCOMPARE(list[99].color, 0xFFFFB3A7u);
    QSet<quint32> seen;
    // Starts at 1 because the default entry stands outside the ascending order: its 0xFF607D8B is
    // greater than the 0xFF003371 that follows it.
    for (qsizetype i = 1; i < list.size(); ++i) {
      QCOMPARE(list[i].color >> 24, 0xFFu);
      if (i > 1) QVERIFY2(list[i - 1].color < list[i].color, qPrintable(list[i].name));
      seen.insert(list[i].color);
    }
    QCOMPARE(seen.size(), 99);
  }

  void indexesOutsideTheListGiveTheDefault() {
    QCOMPARE(BrenloTheme::themeAt(-1).name, QStringLiteral("DEFAULT"));
    QCOMPARE(BrenloTheme::themeAt(100).name, QStringLiteral("DEFAULT"));
    QCOMPARE(BrenloTheme::schemesAt(100).seed, 0xFF607D8Bu);
  }

  void schemesFollowTheListSeeds() {
    for (qsizetype i = 0; i < BrenloTheme::themeList().size(); ++i)
      QCOMPARE(BrenloTheme::schemesAt(i).seed, BrenloTheme::themeList()[i].color);
  }

  // Values printed by @material/material-color-utilities 0.4.0 (Scheme.light / Scheme.dark).
  void schemesMatchTheGenerator_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("lightPrimary");
    QTest::addColumn<quint32>("lightSurface");
    QTest::addColumn<quint32>("darkPrimary");
    QTest::addColumn<quint32>("darkPrimaryContainer");
    QTest::addColumn<quint32>("darkBackground");
    QTest::newRow("DEFAULT") << 0 << 0xFF006783u << 0xFFFBFCFEu << 0xFF65D3FFu << 0xFF004D64u
                             << 0xFF191C1Eu;
    QTest::newRow("1") << 1 << 0xFF305DA8u << 0xFFFEFBFFu << 0xFFACC7FFu << 0xFF0C448Eu
                       << 0xFF1B1B1Fu;
    QTest::newRow("99") << 99 << 0xFF9C4236u << 0xFFFFFBFFu << 0xFFFFB4A8u << 0xFF7D2B21u
                        << 0xFF201A19u;
  }
  void schemesMatchTheGenerator() {
    QFETCH(int, index);
    const SeedSchemes& s = BrenloTheme::schemesAt(index);
    // QTEST compares with the column of that name in the current row. The light onPrimary is the
    // same white in all three rows, so it has no column.
    QTEST(s.light.primary, "lightPrimary");
    QCOMPARE(s.light.onPrimary, 0xFFFFFFFFu);
    QTEST(s.light.surface, "lightSurface");
    QTEST(s.dark.primary, "darkPrimary");
    QTEST(s.dark.primaryContainer, "darkPrimaryContainer");
    QTEST(s.dark.background, "darkBackground");
  }
};

QTEST_GUILESS_MAIN(TestBrenloTheme)
#include "tst_brenlo_theme.moc"
