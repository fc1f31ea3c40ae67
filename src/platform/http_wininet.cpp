#include <windows.h>
#include <wininet.h>

#include "platform/http.h"

namespace zelvan::platform {
namespace {

HttpResult NotReady() {
  HttpResult result;
  result.failure = HttpFailure::Other;
  result.detail = "the WinINet client is not built yet";
  return result;
}

}  // namespace

HttpResult WinInetHttpClient::Get(std::string_view, const HttpSink&, const HttpWatch&) {
  return NotReady();
}

HttpResult WinInetHttpClient::Post(std::string_view, std::string_view,
                                   std::span<const std::uint8_t>, const HttpSink&,
                                   const HttpWatch&) {
  return NotReady();
}

}  // namespace zelvan::platform
