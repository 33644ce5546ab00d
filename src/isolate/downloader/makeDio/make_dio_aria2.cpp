/*
 * Passes the aria2 client's own HTTP client, server model and configuration to the shared set-up.
 */
#include "isolate/downloader/makeDio/make_dio_aria2.h"

#include "isolate/downloader/aria2.h"
#include "isolate/downloader/makeDio/make_dio.h"

namespace MakeDio {

QString makeDioAria2(Aria2& client) {
  return setUp(client.httpClient, client.nas, client.config, {});
}

}  // namespace MakeDio
