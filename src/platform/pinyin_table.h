#pragma once
// The reading of single ideographs, generated from Unihan kMandarin.

namespace PinyinTable {
/// The first kMandarin reading of `c`, with tone marks, in UTF-8; empty when the table has none
/// (not an ideograph of the Basic Multilingual Plane's CJK blocks, or no Mandarin reading).
const char* reading(char32_t c);
}  // namespace PinyinTable
