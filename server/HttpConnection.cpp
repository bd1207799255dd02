// Request framing and response writing for one connection; pipelined requests are answered in order.
#include "HttpConnection.h"

#include <algorithm>

namespace kolibri::devbackend {
namespace {

// Turns bytes from a peer into responses by alternating between two states: a head is collected
// and parsed, then its body is counted off and dropped, and only then is the handler called.
// Unfinished input waits in one buffer between calls, while finished responses gather in the
// output until the caller takes them. A refusal, a request that does not keep the connection alive
// or the last request allowed sets the closing flag, after which further input is ignored.
constexpr std::string_view HEAD_END = "\r\n\r\n";
constexpr const char* CONTENT_TYPE = "text/plain";

std::string_view ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case HTTP_METHOD_NOT_ALLOWED:
            return "Method Not Allowed";
        case HTTP_PAYLOAD_TOO_LARGE:
            return "Payload Too Large";
        case HTTP_URI_TOO_LONG:
            return "URI Too Long";
        case HTTP_HEADERS_TOO_LARGE:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case HTTP_VERSION_NOT_SUPPORTED:
            return "HTTP Version Not Supported";
        default:
            return "Unknown";
    }
}

}  // namespace

HttpConnection::HttpConnection(const HttpLimits& limits, HttpHandler handler, HttpObserver observer)
    : limits(limits), handler(std::move(handler)), observer(std::move(observer)) {}

void HttpConnection::Receive(std::string_view bytes) {
    if (closing) {
        return;
    }
    buffer.append(bytes);
    while (!closing) {
        // Both size and state are compared because a GET without a body changes only the state in
        // its second step: ReadBody drops 0 bytes, answers and clears inBody, and a pipelined
        // request may still be waiting.
        const std::size_t before = buffer.size();
        const bool wasInBody = inBody;
        if (inBody) {
            ReadBody();
        } else {
            ReadHead();
        }
        // Stop once a step neither consumed bytes nor moved between head and body.
        if (buffer.size() == before && inBody == wasInBody) {
            break;
        }
    }
}

std::string HttpConnection::TakeOutput() {
    return std::exchange(output, {});
}

void HttpConnection::ReadHead() {
    const std::size_t end = buffer.find(HEAD_END);
    if (end == std::string::npos) {
        // Without a blank line the head may still be arriving, so with a limit of 8192 a buffer of
        // 8192 bytes waits and one of 8193 is refused.
        if (buffer.size() > limits.headBytes) {
            Refuse(PartialRequest(), HTTP_HEADERS_TOO_LARGE, "request head too large");
        }
        return;
    }
    const std::size_t headLength = end + HEAD_END.size();
    // A long head that arrives complete in one read does not meet the check above, so its length
    // is tested here too.
    if (headLength > limits.headBytes) {
        Refuse(PartialRequest(), HTTP_HEADERS_TOO_LARGE, "request head too large");
        return;
    }
    HeadParse parsed = ParseRequestHead(std::string_view(buffer).substr(0, headLength), limits);
    // The parsed request holds its own strings, so the head can be erased; what follows it, body
    // or next request, moves to the front.
    buffer.erase(0, headLength);
    if (parsed.status != 0) {
        Refuse(parsed.request, parsed.status, parsed.reason);
        return;
    }
    // ReadBody counts down a length known in advance, so a chunked body is refused whatever its
    // size.
    if (parsed.request.chunked || parsed.request.contentLength > limits.bodyBytes) {
        Refuse(parsed.request, HTTP_PAYLOAD_TOO_LARGE, "request body too large");
        return;
    }
    pending = std::move(parsed.request);
    bodyLeft = pending.contentLength;
    inBody = true;
}

void HttpConnection::ReadBody() {
    // With 10 bytes left and 4 buffered, 4 are dropped and 6 stay due; with 10 left and 25
    // buffered, the other 15 begin the next request.
    const std::size_t dropped = std::min(bodyLeft, buffer.size());
    buffer.erase(0, dropped);
    bodyLeft -= dropped;
    if (bodyLeft == 0) {
        inBody = false;
        Answer();
    }
}

void HttpConnection::Answer() {
    const HttpResponse response = handler(pending);
    ++served;
    // The count already includes this request, so with a limit of 3 the third response announces
    // the close. Refusals are not counted.
    const bool keepAlive = pending.keepAlive && served < limits.requestsPerConnection;
    Write(response, keepAlive);
    observer(pending, response);
    closing = !keepAlive;
    pending = {};
}

void HttpConnection::Refuse(const HttpRequest& request, int status, const std::string& reason) {
    // What follows a refused head (an unread body, say) cannot be told from a next request: close.
    const HttpResponse response{status, reason + "\n", "-"};
    Write(response, false);
    observer(request, response);
    closing = true;
    buffer.clear();
}

void HttpConnection::Write(const HttpResponse& response, bool keepAlive) {
    output += "HTTP/1.1 " + std::to_string(response.status) + " " +
              std::string(ReasonPhrase(response.status)) + "\r\n";
    output += std::string("Content-Type: ") + CONTENT_TYPE + "\r\n";
    output += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    // HTTP requires a 405 response to name the methods that are allowed.
    if (response.status == HTTP_METHOD_NOT_ALLOWED) {
        output += "Allow: GET\r\n";
    }
    output += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    output += response.body;
}

HttpRequest HttpConnection::PartialRequest() const {
    // Only for the log line: the method and target, when the request line has arrived whole.
    HttpRequest request;
    const std::size_t lineEnd = buffer.find("\r\n");
    // A line end beyond the target limit is not worth copying for a log entry, so the request
    // stays empty.
    if (lineEnd == std::string::npos || lineEnd > limits.targetBytes) {
        return request;
    }
    const std::string_view line = std::string_view(buffer).substr(0, lineEnd);
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second != std::string_view::npos) {
        request.method = line.substr(0, first);
        request.target = line.substr(first + 1, second - first - 1);
        request.path = request.target.substr(0, request.target.find('?'));
    }
    return request;
}

}  // namespace kolibri::devbackend
