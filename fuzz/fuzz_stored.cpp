// The readers of stored preferences and credentials: any text is read, or refused with a
// JsonReadError, and what is read is written back and read again unchanged; the values used of
// it stay within their bounds.
#include "data_model/global_config.h"
#include "data_model/json_read.h"
#include "data_model/rss.h"
#include "data_model/tmdb_task.h"
#include "data_model/tracker_alias.h"
#include "fuzz_support.h"
#include "model/conf.h"
#include "model/nas_credentials.h"
#include "model/nas_model.h"

#include <functional>

namespace {

// Only a JsonReadError counts as a refusal; any other exception leaves here and ends the run as a
// finding. Each reader gets a call of its own, so that one refusing the text does not keep the
// next from seeing it.
template <typename Read>
void refusedOrRead(Read read) {
  try {
    read();
  } catch (const JsonReadError&) {
  }
}

void server(const QString& text) {
  const NasModel nas = NasModel::fromRawJson(text);
  fuzz::checkRuntimeRecord(*nas.tmp);
  const QString written = nas.toRawJson();
  // The two written texts are compared, not the text read: the first reading may drop or normalise
  // parts of the input, but what was written once must stay as it is.
  fuzz::check(NasModel::fromRawJson(written).toRawJson() == written,
              "a server reads back differently");
  const Json stored = nasStoredForm(nas);
  fuzz::check(!NasCredentials::carriedBy(stored), "the stored form of a server carries secrets");
  // The secrets go into a copy, since the stored form is the half without them. The two halves
  // together must give back the same credentials.
  Json entry = stored;
  NasCredentials::of(nas).fillInto(entry);
  fuzz::check(NasCredentials::readFrom(entry) == NasCredentials::of(nas),
              "secrets put into an entry read back differently");
}

// Any JSON object will do here, even one that is no server. The results are dropped: what counts
// is that nothing but a JsonReadError comes out, also when empty credentials are filled in.
void entry(const QString& text) {
  Json json = jsonio::parseObject(text);
  if (NasCredentials::carriedBy(json)) NasCredentials::readFrom(json);
  NasCredentials().fillInto(json);
  jsonio::dump(json);
}

void settings(const QString& text) {
  const GlobalConfig config = GlobalConfig::fromRawJson(text);
  // Whatever is stored, the values used stay where milliseconds of them cannot overflow.
  const qint64 timeout = config.httpConf.safeTimeout();
  fuzz::check(timeout >= 1 && timeout <= HttpConf::maxTimeout, "a time-out out of bounds");
  for (const qint64 wait :
       {config.refresh.safeDuration(), config.refresh.safeDurationInTaskDetail()})
    fuzz::check(wait >= 1 && wait <= Refresh::maxDuration, "a refresh interval out of bounds");
  fuzz::check(GlobalConfig::fromRawJson(config.toRawJson()) == config,
              "the settings read back differently");
}

// Record is deduced from the reader, and std::invoke calls the writer given as a pointer to a
// member function. The records are compared with their own ==, so the spelling of the input may
// change but not their content or order.
template <typename Record, typename Write>
void list(const QString& text, Record (*read)(const Json&), Write write) {
  const QList<Record> records = jsonio::readArrayText(text, read);
  QStringList texts;
  for (const Record& r : records) texts.append(std::invoke(write, r));
  fuzz::check(jsonio::readArrayText(jsonio::joinArrayText(texts), read) == records,
              "a stored list reads back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  refusedOrRead([&] { server(text); });
  refusedOrRead([&] { entry(text); });
  refusedOrRead([&] { settings(text); });
  refusedOrRead([&] { NasCredentials::fromSecret(text); });
  refusedOrRead([&] { Conf::fromMap(jsonio::parseObject(text)); });
  refusedOrRead([&] { list(text, &TrackerAlias::fromJson, &TrackerAlias::toRawJson); });
  refusedOrRead([&] { list(text, &Rss::fromJson, &Rss::toRawJson); });
  refusedOrRead([&] { list(text, &TMDBTask::fromMap, &TMDBTask::toJson); });
  return 0;
}
