// Cleaning a feed description as a whole: a long one of ordinary markup, and short ones made of
// openings that never close (comments, quoted attribute values), whose cost once grew with the
// square of their length; and as an item's page shows it, within its length, a description of
// 16 MiB of ordinary markup or of tags that are all dropped. Run it beside an older revision's
// build for a comparison.
#include "func/html_clean.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

QString repeated(QStringView piece, qsizetype chars) {
  QString html;
  html.reserve(chars + piece.size());
  while (html.size() < chars) html += piece;
  return html;
}

void cleanEach(benchmark::State& st, QStringView piece) {
  const QString html = repeated(piece, st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(HtmlClean::clean(html));
  st.SetBytesProcessed(st.iterations() * html.size() * qsizetype(sizeof(QChar)));
}

const QStringView ordinaryMarkup =
    u"<p>Some <b>bold</b> text and a <a href=\"https://example.org/x\">link</a>, "
    u"<img src=\"https://example.org/i.png\"><script>track()</script>with a few "
    u"more words.</p>\n";
const QStringView droppedTags = u"<x>";

void BM_CleanOrdinary(benchmark::State& st) {
  cleanEach(st, ordinaryMarkup);
}

void showEach(benchmark::State& st, QStringView piece) {
  const QString html = repeated(piece, st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(HtmlClean::clean(html, HtmlClean::maxShownChars));
}

void BM_ShowOrdinary(benchmark::State& st) {
  showEach(st, ordinaryMarkup);
}

void BM_ShowDroppedTags(benchmark::State& st) {
  showEach(st, droppedTags);
}

void BM_CleanUnclosedComments(benchmark::State& st) {
  cleanEach(st, u"<!--a>");
}

void BM_CleanUnclosedQuotes(benchmark::State& st) {
  cleanEach(st, u"<a title=\"x>");
}

}  // namespace

BENCHMARK(BM_CleanOrdinary)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanUnclosedComments)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowOrdinary)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowDroppedTags)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanUnclosedQuotes)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
