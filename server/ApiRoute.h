// Where HTTP meets the protocol: an admitted request for "/api/<name>.php" becomes an ApiRequest (the
// protocol headers and the query value "d") for the ApiHandler; any other path is answered 404.
#pragma once

#include <string_view>

#include "ApiHandler.h"
#include "HttpExchange.h"

namespace kolibri::devbackend {

inline constexpr std::string_view API_PATH_PREFIX = "/api/";
inline constexpr std::string_view API_PATH_SUFFIX = ".php";

// The api name of a path "/api/<letters, digits, '_'>.php"; empty when the path is none.
[[nodiscard]] std::string_view ApiName(std::string_view path);

[[nodiscard]] HttpResponse ServeApiRequest(ApiHandler& handler, const HttpRequest& request);

}  // namespace kolibri::devbackend
