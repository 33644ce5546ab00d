#include "platform/pinyin_words.h"

#include <algorithm>

namespace PinyinWords {

const QList<Word>& words() {
  static const QList<Word> list = [] {
    // The table gives each character its most common reading; in these colour names the
    // character is read otherwise (沈 as in 沉, 藏 as in 宝藏, 殷 the dark red).
    QList<Word> w{
        {QStringLiteral("绿沈"), {QStringLiteral("lǜ"), QStringLiteral("chén")}},
        {QStringLiteral("藏青"), {QStringLiteral("zàng"), QStringLiteral("qīng")}},
        {QStringLiteral("藏蓝"), {QStringLiteral("zàng"), QStringLiteral("lán")}},
        {QStringLiteral("殷红"), {QStringLiteral("yān"), QStringLiteral("hóng")}},
    };
    std::stable_sort(w.begin(), w.end(),
                     [](const Word& a, const Word& b) { return a.text.size() > b.text.size(); });
    return w;
  }();
  return list;
}

}  // namespace PinyinWords
