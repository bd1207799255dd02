// Path matching and header extraction for the api handler.
#include "ApiRoute.h"

#include <algorithm>

namespace kolibri::devbackend {
namespace {

// Turns an HTTP request into one protocol call and its answer back into an HTTP response. ApiName
// cuts the name out of the path, and ServeApiRequest adds the header and query values and hands
// the result to the handler. An empty name is the only sign of a path that is no api, and the
// handler is not called then.
constexpr std::string_view NOT_FOUND_BODY = "not found\n";
constexpr std::string_view NO_NOTE = "-";

bool IsApiNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A header that is absent and one that is sent empty both arrive at the handler as empty text.
std::string HeaderText(const HttpRequest& request, std::string_view name) {
    return std::string(request.Header(name).value_or(""));
}

}  // namespace

std::string_view ApiName(std::string_view path) {
    // The size test demands a name of at least one character: "/api/.php" has both ends right, but
    // its 9 characters are just 5 + 4. It also keeps the subtraction below from wrapping around.
    if (!path.starts_with(API_PATH_PREFIX) || !path.ends_with(API_PATH_SUFFIX) ||
        path.size() <= API_PATH_PREFIX.size() + API_PATH_SUFFIX.size()) {
        return {};
    }
    const std::string_view name =
        path.substr(API_PATH_PREFIX.size(), path.size() - API_PATH_PREFIX.size() - API_PATH_SUFFIX.size());
    // One foreign character refuses the whole name, so "/api/a/b.php" yields nothing because of
    // the '/'. The view returned points into the caller's path and is valid only as long as that
    // text.
    return std::all_of(name.begin(), name.end(), IsApiNameChar) ? name : std::string_view();
}

HttpResponse ServeApiRequest(ApiHandler& handler, const HttpRequest& request) {
    const std::string_view name = ApiName(request.path);
    if (name.empty()) {
        return {HTTP_NOT_FOUND, std::string(NOT_FOUND_BODY), std::string(NO_NOTE)};
    }
    ApiRequest api;
    api.api = name;
    api.app = HeaderText(request, "app");
    api.version = HeaderText(request, "version");
    api.secret = HeaderText(request, "secret");
    api.device = HeaderText(request, "device");
    api.data = QueryValue(request.query, "d");
    ApiResponse answer = handler.Handle(api);
    return {answer.status, std::move(answer.body), std::move(answer.note)};
}

}  // namespace kolibri::devbackend
