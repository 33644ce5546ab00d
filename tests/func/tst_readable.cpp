/*
 * Checks the texts that byte counts are shown as: steps of 1024 from B to EB, whole bytes below
 * the first step and two decimals above it. The integer rows go through Readable and the double
 * rows through ByteFormat, and both tests expect a rate to be the same text with "/s" behind it.
 */
#include "func/readable.h"

#include <QtTest>
#include <limits>

class TestReadable : public QObject {
  Q_OBJECT

 private slots:
  void byteFormat_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0 B";
    // A negative count is not scaled, however large: it stays in bytes.
    QTest::newRow("negative") << qint64(-5000) << "-5000 B";
    QTest::newRow("14") << qint64(14) << "14 B";
    QTest::newRow("1023 stays in bytes") << qint64(1023) << "1023 B";
    QTest::newRow("1024") << qint64(1024) << "1.00 KB";
    QTest::newRow("1025") << qint64(1025) << "1.00 KB";
    QTest::newRow("1536") << qint64(1536) << "1.50 KB";
    // 1152 / 1024 is exactly 1.125, which must give 1.13 and not the even neighbour 1.12.
    QTest::newRow("exact half rounds up") << qint64(1152) << "1.13 KB";
    // The unit is chosen before rounding: 1048575 / 1024 is 1023.999, which rounds to 1024.00 but
    // stays in KB.
    QTest::newRow("just below a mebibyte") << qint64(1048575) << "1024.00 KB";
    QTest::newRow("mebibyte") << qint64(1048576) << "1.00 MB";
    QTest::newRow("gibibyte") << qint64(1073741824) << "1.00 GB";
    QTest::newRow("tebibyte") << (qint64(1) << 40) << "1.00 TB";
    QTest::newRow("pebibyte") << (qint64(1) << 50) << "1.00 PB";
    QTest::newRow("exbibyte") << (qint64(1) << 60) << "1.00 EB";
    QTest::newRow("largest 64-bit") << std::numeric_limits<qint64>::max() << "8.00 EB";
  }
  void byteFormat() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(Readable::byteFormat(bytes), text);
    QCOMPARE(Readable::rateFormat(bytes), text + "/s");
  }

  void byteFormatAxis_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0 B";
    QTest::newRow("1023") << 1023.0 << "1023 B";
    QTest::newRow("fraction dropped") << 1023.9 << "1023 B";
    QTest::newRow("1024, as in every size text") << 1024.0 << "1.00 KB";
    QTest::newRow("1025") << 1025.0 << "1.00 KB";
    QTest::newRow("1536.7") << 1536.7 << "1.50 KB";
    QTest::newRow("1048576") << 1048576.0 << "1.00 MB";
    QTest::newRow("gibibyte") << 1073741824.0 << "1.00 GB";
    QTest::newRow("tebibyte") << 1099511627776.0 << "1.00 TB";
    QTest::newRow("pebibyte") << 1125899906842624.0 << "1.00 PB";
    QTest::newRow("exbibyte") << 1152921504606846976.0 << "1.00 EB";
    // 1e30 does not fit in 64 bits, so the expected text is that of the largest qint64.
    QTest::newRow("beyond 64 bits stays in EB") << 1e30 << "8.00 EB";
    // NaN compares false with every number, so it needs a defined result of its own.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0 B";
  }
  void byteFormatAxis() {
    QFETCH(double, number);
    QFETCH(QString, text);
    QCOMPARE(ByteFormat().format(number), text);
    QCOMPARE(ByteFormat().rate(number), text + "/s");
  }
};

QTEST_GUILESS_MAIN(TestReadable)
#include "tst_readable.moc"
