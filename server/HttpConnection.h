// The HTTP side of one connection to the development backend, free of sockets and TLS: bytes from the peer
// go in, complete responses come out. It never holds more than one request head and a read's worth of
// bytes, answers every refusal itself (and then closes), and hands only admitted GET requests to the handler.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "HttpRequest.h"

namespace kolibri::devbackend {

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string note;  // outcome for the log line
};

// Runs for every admitted request: a GET whose body, if any, was within the limit.
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// Sees every response written, refusals included, with the request as far as it was read.
using HttpObserver = std::function<void(const HttpRequest&, const HttpResponse&)>;

class HttpConnection {
  public:
    HttpConnection(const HttpLimits& limits, HttpHandler handler, HttpObserver observer);

    // Bytes read from the peer; every request they complete is answered into the output at once.
    void Receive(std::string_view bytes);

    // The response bytes written since the last call.
    [[nodiscard]] std::string TakeOutput();

    // No further request will be read: close once the output is sent.
    [[nodiscard]] bool Closing() const { return closing; }
    // Part of a request has arrived (the peer is in the middle of sending, not idle).
    [[nodiscard]] bool MidRequest() const { return !buffer.empty() || bodyLeft > 0; }
    // Bytes held for the request not yet complete.
    [[nodiscard]] std::size_t Buffered() const { return buffer.size(); }

  private:
    void ReadHead();
    void ReadBody();
    void Answer();
    void Refuse(const HttpRequest& request, int status, const std::string& reason);
    void Write(const HttpResponse& response, bool keepAlive);
    [[nodiscard]] HttpRequest PartialRequest() const;

    const HttpLimits limits;
    HttpHandler handler;
    HttpObserver observer;
    std::string buffer;
    std::string output;
    HttpRequest pending;
    std::size_t bodyLeft = 0;
    bool inBody = false;
    std::size_t served = 0;
    bool closing = false;
};

}  // namespace kolibri::devbackend
