// The scene graph's atlas of small images is held to 512 x 512 pixels unless the environment
// sets a size of its own.
#include "platform/memory.h"

#include <QTest>

// The variables belong to the whole process and outlive a row, so each run sets or removes both of
// them before calling limitTextureAtlas.
class TestMemory : public QObject {
  Q_OBJECT

 private slots:
  void textureAtlasLimit_data() {
    QTest::addColumn<QByteArray>("width");
    QTest::addColumn<QByteArray>("height");
    QTest::addColumn<QByteArray>("expectedWidth");
    QTest::addColumn<QByteArray>("expectedHeight");
    // A default-constructed QByteArray is null, which the test takes as a variable to be removed.
    QTest::newRow("unset") << QByteArray() << QByteArray() << QByteArray("512")
                           << QByteArray("512");
    QTest::newRow("both set") << QByteArray("4096") << QByteArray("2048") << QByteArray("4096")
                              << QByteArray("2048");
    // Width and height are filled in separately: the given 1024 stays and only the missing height
    // becomes 512.
    QTest::newRow("width set") << QByteArray("1024") << QByteArray() << QByteArray("1024")
                               << QByteArray("512");
  }
  void textureAtlasLimit() {
    QFETCH(QByteArray, width);
    QFETCH(QByteArray, height);
    const auto set = [](const char* name, const QByteArray& value) {
      // isNull and not isEmpty: an empty but non-null value would be set as an empty variable.
      if (value.isNull()) {
        qunsetenv(name);
      } else {
        qputenv(name, value);
      }
    };
    set("QSG_ATLAS_WIDTH", width);
    set("QSG_ATLAS_HEIGHT", height);
    limitTextureAtlas();
    QFETCH(QByteArray, expectedWidth);
    QFETCH(QByteArray, expectedHeight);
    QCOMPARE(qgetenv("QSG_ATLAS_WIDTH"), expectedWidth);
    QCOMPARE(qgetenv("QSG_ATLAS_HEIGHT"), expectedHeight);
  }
};

QTEST_GUILESS_MAIN(TestMemory)
#include "tst_memory.moc"
