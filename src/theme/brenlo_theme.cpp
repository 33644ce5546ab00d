/*
 * Keeps the seed colours in one function-local table and looks entries up by index. Both functions
 * return references into that table, which is built on the first call and lives until static
 * objects are destroyed at exit, so neither copies an entry. The lookup goes through themeList, so
 * it does not matter which of the two is called first. It has no failure result: an index that
 * fits no entry yields the first one.
 */
#include "theme/brenlo_theme.h"

namespace BrenloTheme {

// The table is constructed on the first call, which C++ makes thread-safe for a local static, so
// even another static's initialiser can call this. A position is what a stored index refers to: a
// colour inserted at position 2 would make a stored 3 show 0xFF057748 instead of 0xFF065279.
// Adding at the end leaves stored indexes alone, but a smaller value there breaks the ascending
// order.
const QList<ThemeProperty>& themeList() {
  // tools/theme/gen_color_schemes.mjs reads the seeds from this table, in this order.
  static const QList<ThemeProperty> list = {
      {QStringLiteral("DEFAULT"), 0xFF607D8Bu}, {QStringLiteral("绀青绀紫"), 0xFF003371u},
      {QStringLiteral("松花绿"), 0xFF057748u},  {QStringLiteral("靛蓝"), 0xFF065279u},
      {QStringLiteral("青葱"), 0xFF0AA344u},    {QStringLiteral("绿沈"), 0xFF0C8918u},
      {QStringLiteral("漆黑"), 0xFF161823u},    {QStringLiteral("靛青"), 0xFF177CB0u},
      {QStringLiteral("松柏绿"), 0xFF21A675u},  {QStringLiteral("藏青"), 0xFF2E4E7Eu},
      {QStringLiteral("煤黑"), 0xFF312520u},    {QStringLiteral("乌黑"), 0xFF392F41u},
      {QStringLiteral("苍黑"), 0xFF395260u},    {QStringLiteral("藏蓝"), 0xFF3B2E7Eu},
      {QStringLiteral("玄青"), 0xFF3D3B4Fu},    {QStringLiteral("黯"), 0xFF41555Du},
      {QStringLiteral("鸦青"), 0xFF424C50u},    {QStringLiteral("黛蓝"), 0xFF425066u},
      {QStringLiteral("黛绿"), 0xFF426666u},    {QStringLiteral("蓝"), 0xFF44CEF6u},
      {QStringLiteral("青碧"), 0xFF48C0A3u},    {QStringLiteral("缁色"), 0xFF493131u},
      {QStringLiteral("黛"), 0xFF4A4266u},      {QStringLiteral("宝蓝"), 0xFF4B5CC4u},
      {QStringLiteral("紫檀"), 0xFF4C221Bu},    {QStringLiteral("群青"), 0xFF4C8DAEu},
      {QStringLiteral("墨色"), 0xFF50616Du},    {QStringLiteral("苍翠"), 0xFF519A73u},
      {QStringLiteral("铜绿"), 0xFF549688u},    {QStringLiteral("紫棠"), 0xFF56004Fu},
      {QStringLiteral("黛紫"), 0xFF574266u},    {QStringLiteral("黧"), 0xFF5D513Cu},
      {QStringLiteral("栗色"), 0xFF60281Eu},    {QStringLiteral("黝黑"), 0xFF665757u},
      {QStringLiteral("黝"), 0xFF6B6882u},      {QStringLiteral("褐色"), 0xFF6E511Eu},
      {QStringLiteral("乌色"), 0xFF725E82u},    {QStringLiteral("苍青"), 0xFF7397ABu},
      {QStringLiteral("黎"), 0xFF75664Du},      {QStringLiteral("苍色"), 0xFF75878Au},
      {QStringLiteral("墨灰"), 0xFF758A99u},    {QStringLiteral("竹青"), 0xFF789262u},
      {QStringLiteral("棕黑"), 0xFF7C4B00u},    {QStringLiteral("青莲"), 0xFF801DAEu},
      {QStringLiteral("灰色"), 0xFF808080u},    {QStringLiteral("紫酱"), 0xFF815463u},
      {QStringLiteral("酱紫"), 0xFF815476u},    {QStringLiteral("棕绿"), 0xFF827100u},
      {QStringLiteral("水色"), 0xFF88ADA6u},    {QStringLiteral("秋色"), 0xFF896C39u},
      {QStringLiteral("绛紫"), 0xFF8C4356u},    {QStringLiteral("紫色"), 0xFF8D4BBBu},
      {QStringLiteral("赭色"), 0xFF955539u},    {QStringLiteral("豆青"), 0xFF96CE54u},
      {QStringLiteral("棕红"), 0xFF9B4400u},    {QStringLiteral("赭"), 0xFF9C5333u},
      {QStringLiteral("胭脂"), 0xFF9D2933u},    {QStringLiteral("蓝灰色"), 0xFFA1AFC9u},
      {QStringLiteral("苍黄"), 0xFFA29B7Cu},    {QStringLiteral("乌金"), 0xFFA78E44u},
      {QStringLiteral("驼色"), 0xFFA88462u},    {QStringLiteral("绾"), 0xFFA98175u},
      {QStringLiteral("棕黄"), 0xFFAE7000u},    {QStringLiteral("雪青"), 0xFFB0A4E3u},
      {QStringLiteral("棕色"), 0xFFB25D25u},    {QStringLiteral("茶色"), 0xFFB35C44u},
      {QStringLiteral("檀"), 0xFFB36D61u},      {QStringLiteral("殷红"), 0xFFBE002Fu},
      {QStringLiteral("枣红"), 0xFFC32136u},    {QStringLiteral("赤"), 0xFFC3272Bu},
      {QStringLiteral("绯红"), 0xFFC83C23u},    {QStringLiteral("昏黄"), 0xFFC89B40u},
      {QStringLiteral("赫赤"), 0xFFC91F37u},    {QStringLiteral("樱桃色"), 0xFFC93756u},
      {QStringLiteral("琥珀"), 0xFFCA6924u},    {QStringLiteral("茜色"), 0xFFCB3A56u},
      {QStringLiteral("丁香色"), 0xFFCCA4E3u},  {QStringLiteral("秋香色"), 0xFFD9B611u},
      {QStringLiteral("海棠红"), 0xFFDB5A6Bu},  {QStringLiteral("酡红"), 0xFFDC3023u},
      {QStringLiteral("黄栌"), 0xFFE29C45u},    {QStringLiteral("藕荷色"), 0xFFE4C6D0u},
      {QStringLiteral("妃色"), 0xFFED5736u},    {QStringLiteral("嫣红"), 0xFFEF7A82u},
      {QStringLiteral("品红"), 0xFFF00056u},    {QStringLiteral("银红"), 0xFFF05654u},
      {QStringLiteral("缃色"), 0xFFF0C239u},    {QStringLiteral("石榴红"), 0xFFF20C00u},
      {QStringLiteral("赤金"), 0xFFF2BE45u},    {QStringLiteral("桃红"), 0xFFF47983u},
      {QStringLiteral("酡颜"), 0xFFF9906Fu},    {QStringLiteral("橙色"), 0xFFFA8C35u},
      {QStringLiteral("大红"), 0xFFFF2121u},    {QStringLiteral("火红"), 0xFFFF2D51u},
      {QStringLiteral("炎"), 0xFFFF3300u},      {QStringLiteral("朱红"), 0xFFFF4C00u},
      {QStringLiteral("橘红"), 0xFFFF7500u},    {QStringLiteral("杏红"), 0xFFFF8C31u},
      {QStringLiteral("杏黄"), 0xFFFFA631u},    {QStringLiteral("粉红"), 0xFFFFB3A7u},
  };
  return list;
}

// The index stays 64 bits wide up to the range test, so a huge value is judged as it is:
// 4294967297 gives entry 0, whereas narrowing it to 32 bits first would select entry 1.
const ThemeProperty& themeAt(qint64 index) {
  const auto& list = themeList();
  // Both bounds are tested before the list is indexed, because QList's own check is only a debug
  // assertion. With 100 entries, -1 and 100 fall back to "DEFAULT", while 99 still gives the last
  // colour, 0xFFFFB3A7.
  if (index < 0 || index >= list.size()) return list.front();
  return list[index];
}

}  // namespace BrenloTheme
