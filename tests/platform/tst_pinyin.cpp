// Pinyin with tone marks: the subtitles of all theme colours, the word fixes, and text that is
// not Chinese.
#include "platform/pinyin.h"
#include "theme/brenlo_theme.h"

#include <QTest>

// Checks the theme list against a complete table of readings first, then single texts that pin
// down how characters are separated, looked up or copied.
class TestPinyin : public QObject {
  Q_OBJECT

 private slots:
  // Every colour's name, in list order, with the subtitle its tile shows.
  void themeSubtitles() {
    // Position matters: entry i is compared with theme i, so a colour added, removed or moved in
    // the theme list needs the same change here. Several entries depend on the word and not on the
    // character, such as 藏青 with zàng, where 藏 alone is read cáng.
    const QList<std::pair<QString, QString>> expected{
        {"DEFAULT", "D E F A U L T"},
        {"绀青绀紫", "gàn qīng gàn zǐ"},
        {"松花绿", "sōng huā lǜ"},
        {"靛蓝", "diàn lán"},
        {"青葱", "qīng cōng"},
        {"绿沈", "lǜ chén"},
        {"漆黑", "qī hēi"},
        {"靛青", "diàn qīng"},
        {"松柏绿", "sōng bǎi lǜ"},
        {"藏青", "zàng qīng"},
        {"煤黑", "méi hēi"},
        {"乌黑", "wū hēi"},
        {"苍黑", "cāng hēi"},
        {"藏蓝", "zàng lán"},
        {"玄青", "xuán qīng"},
        {"黯", "àn"},
        {"鸦青", "yā qīng"},
        {"黛蓝", "dài lán"},
        {"黛绿", "dài lǜ"},
        {"蓝", "lán"},
        {"青碧", "qīng bì"},
        {"缁色", "zī sè"},
        {"黛", "dài"},
        {"宝蓝", "bǎo lán"},
        {"紫檀", "zǐ tán"},
        {"群青", "qún qīng"},
        {"墨色", "mò sè"},
        {"苍翠", "cāng cuì"},
        {"铜绿", "tóng lǜ"},
        {"紫棠", "zǐ táng"},
        {"黛紫", "dài zǐ"},
        {"黧", "lí"},
        {"栗色", "lì sè"},
        {"黝黑", "yǒu hēi"},
        {"黝", "yǒu"},
        {"褐色", "hè sè"},
        {"乌色", "wū sè"},
        {"苍青", "cāng qīng"},
        {"黎", "lí"},
        {"苍色", "cāng sè"},
        {"墨灰", "mò huī"},
        {"竹青", "zhú qīng"},
        {"棕黑", "zōng hēi"},
        {"青莲", "qīng lián"},
        {"灰色", "huī sè"},
        {"紫酱", "zǐ jiàng"},
        {"酱紫", "jiàng zǐ"},
        {"棕绿", "zōng lǜ"},
        {"水色", "shuǐ sè"},
        {"秋色", "qiū sè"},
        {"绛紫", "jiàng zǐ"},
        {"紫色", "zǐ sè"},
        {"赭色", "zhě sè"},
        {"豆青", "dòu qīng"},
        {"棕红", "zōng hóng"},
        {"赭", "zhě"},
        {"胭脂", "yān zhī"},
        {"蓝灰色", "lán huī sè"},
        {"苍黄", "cāng huáng"},
        {"乌金", "wū jīn"},
        {"驼色", "tuó sè"},
        {"绾", "wǎn"},
        {"棕黄", "zōng huáng"},
        {"雪青", "xuě qīng"},
        {"棕色", "zōng sè"},
        {"茶色", "chá sè"},
        {"檀", "tán"},
        {"殷红", "yān hóng"},
        {"枣红", "zǎo hóng"},
        {"赤", "chì"},
        {"绯红", "fēi hóng"},
        {"昏黄", "hūn huáng"},
        {"赫赤", "hè chì"},
        {"樱桃色", "yīng táo sè"},
        {"琥珀", "hǔ pò"},
        {"茜色", "qiàn sè"},
        {"丁香色", "dīng xiāng sè"},
        {"秋香色", "qiū xiāng sè"},
        {"海棠红", "hǎi táng hóng"},
        {"酡红", "tuó hóng"},
        {"黄栌", "huáng lú"},
        {"藕荷色", "ǒu hé sè"},
        {"妃色", "fēi sè"},
        {"嫣红", "yān hóng"},
        {"品红", "pǐn hóng"},
        {"银红", "yín hóng"},
        {"缃色", "xiāng sè"},
        {"石榴红", "shí liú hóng"},
        {"赤金", "chì jīn"},
        {"桃红", "táo hóng"},
        {"酡颜", "tuó yán"},
        {"橙色", "chéng sè"},
        {"大红", "dà hóng"},
        {"火红", "huǒ hóng"},
        {"炎", "yán"},
        {"朱红", "zhū hóng"},
        {"橘红", "jú hóng"},
        {"杏红", "xìng hóng"},
        {"杏黄", "xìng huáng"},
        {"粉红", "fěn hóng"},
    };
    const QList<ThemeProperty>& themes = BrenloTheme::themeList();
    // A failed QCOMPARE leaves the test function, so the loop below cannot index past the end of
    // the shorter list.
    QCOMPARE(themes.size(), expected.size());
    for (qsizetype i = 0; i < themes.size(); ++i) {
      // The name is compared before the reading, so a list out of step is reported as a wrong name
      // and not as a wrong pinyin.
      QCOMPARE(themes[i].name, expected[i].first);
      QCOMPARE(Pinyin::toPinyin(themes[i].name), expected[i].second);
    }
  }

  // Rows for the rules the theme names hardly touch. One space stands between the results of
  // neighbouring characters, with none at the start or the end.
  void otherTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pinyin");
    // No characters means no separators either: the result is empty.
    QTest::newRow("empty") << ""
                           << "";
    // Latin letters and digits are not grouped into words; each counts as a character of its own,
    // so A1 becomes A, a space and 1.
    QTest::newRow("latin and digits") << "A1"
                                      << "A 1";
    // The change from Chinese to Latin adds nothing beyond the usual single space.
    QTest::newRow("mixed") << "蓝A"
                           << "lán A";
    // A fixed word inside a longer text is still read as the word.
    QTest::newRow("word inside text") << "深藏青色"
                                      << "shēn zàng qīng sè";
    // 藏 alone keeps the table's reading.
    QTest::newRow("character alone") << "藏"
                                     << "cáng";
    // 㐀 lies outside the basic block of Chinese characters but still has a reading in the table.
    QTest::newRow("extension A") << "㐀"
                                 << "qiū";
    // Outside the table: copied as one character, surrogate pair included.
    QTest::newRow("beyond the plane") << "𠀀蓝"
                                      << "𠀀 lán";
    // The full-width comma has no reading and is copied, with a space before it like any other
    // character.
    QTest::newRow("punctuation") << "蓝，"
                                 << "lán ，";
  }
  void otherTexts() {
    QFETCH(QString, text);
    QFETCH(QString, pinyin);
    QCOMPARE(Pinyin::toPinyin(text), pinyin);
  }
};

// Starts the tests with a QCoreApplication. The theme list and the conversion are used here
// without a window or a display.
QTEST_GUILESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
