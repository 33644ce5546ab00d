// Server totals of every kind: the reply read as each kind's settings and speeds.
#include "data/taskctl_updatenasdata.h"
#include "fuzz_support.h"

namespace {

// Compares these five fields only; a difference in another field of the record does not count as a
// changed total.
bool sameTotals(const TmpModel& a, const TmpModel& b) {
  return a.message == b.message && a.size == b.size && a.speed == b.speed && a.limit == b.limit &&
         a.defaultSavePath == b.defaultSavePath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ReplyDocumentPtr doc = fuzz::parse(data, size);
  if (!doc) return 0;
  const ReplyDocumentPtr reduced = fuzz::parse(fuzz::lastMembersOnly(doc->root()));
  fuzz::check(reduced != nullptr, "the reply without repeated keys does not parse");
  // The same reply is read as all three kinds, so each converter also meets replies that do not
  // have its form.
  for (const NasType kind : {NasType::tr, NasType::qb, NasType::aria2}) {
    const auto totals = UpdateNasData::convertNasData(doc->root(), kind, TmpModel(), nullptr);
    const auto again = UpdateNasData::convertNasData(reduced->root(), kind, TmpModel(), nullptr);
    // Both readings must convert or both must refuse. As a failed check does not return, `again`
    // surely holds a value wherever `totals` does, which the dereference below relies on.
    fuzz::check(totals.has_value() == again.has_value(),
                "a repeated key decides whether the totals convert");
    if (!totals) continue;
    fuzz::checkRuntimeRecord(*totals);
    fuzz::check(sameTotals(*totals, *again), "a repeated key changes the totals");
  }
  return 0;
}
