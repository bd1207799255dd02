// Body of the development backend's request fuzz target, shared by the libFuzzer executable and the corpus
// replay test. The input is what a client sends on one connection after the TLS handshake: its first byte
// picks the size of the reads it arrives in, the rest are the bytes. They go through Beast's request parser
// under the backend's limits and admission rules, and admitted requests through the api route into the api
// handler (fixed secrets, an in-memory store), once whole and once in pieces, as the listener reads them.
// Invariants: the same statuses either way, only GET requests reach a handler, nothing beyond the limits is
// ever held, and every admitted request gets a status the protocol knows.
#pragma once

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ApiHandler.h"
#include "ApiRoute.h"
#include "BackendStore.h"
#include "RequestAdmission.h"

namespace kolibri::fuzz {

// The seeds are encrypted with these: the fuzzer starts from requests the handler admits.
inline constexpr std::string_view FUZZ_SECRET = "Fuzz0123456789";
inline constexpr std::string_view FUZZ_KEY = "0123456789abcdef";
inline constexpr std::string_view FUZZ_IV = "fedcba9876543210";
inline constexpr std::int64_t FUZZ_NOW = 1'700'000'000;

inline devbackend::DevBackendConfig FuzzBackendConfig() {
    devbackend::DevBackendConfig config;
    config.gameInfo = {false, true, "Update", "https://example.org/get", "yes", 5, 30};
    config.ads.enabled = true;
    config.ads.units = {{"app", "admob", "b", "i", "r", "", true, 100, true}};
    config.verification = {3, 45, 10};
    return config;
}

struct ConnectionRun {
    std::vector<int> statuses;
    std::size_t maxBuffered = 0;
    bool onlyGetsHandled = true;
    bool endedMidHead = false;  // the bytes ran out before a head was whole
};

// The listener's reading of one connection without sockets: whole heads (and small bodies) are parsed
// from what has arrived so far, each admitted request answered, and the first refusal ends the connection.
inline ConnectionRun RunConnection(std::string_view bytes, std::size_t readSize) {
    const devbackend::BackendSecrets secrets{std::string(FUZZ_SECRET),
                                             crypto::AesKey::FromBytes(FUZZ_KEY).value(),
                                             crypto::AesIv::FromBytes(FUZZ_IV).value()};
    devbackend::BackendStore store(":memory:");
    devbackend::ApiHandler handler(FuzzBackendConfig(), secrets, store, [] { return FUZZ_NOW; });
    const devbackend::HttpsServerLimits limits;
    const std::size_t bufferLimit = limits.headBytes + limits.bodyBytes + readSize;
    ConnectionRun run;
    std::string buffered;
    std::size_t at = 0;
    std::optional<devbackend::HeadLineEnds> lineEnds;
    bool brokenLineEnd = false;
    const auto arrive = [&] {
        if (at >= bytes.size() || buffered.size() >= bufferLimit) {
            return false;
        }
        const std::size_t take = std::min({readSize, bytes.size() - at, bufferLimit - buffered.size()});
        buffered.append(bytes.substr(at, take));
        brokenLineEnd = brokenLineEnd || lineEnds->Broken(bytes.substr(at, take));
        at += take;
        run.maxBuffered = std::max(run.maxBuffered, buffered.size());
        return true;
    };
    for (std::size_t served = 0; served < limits.requestsPerConnection;) {
        devbackend::RequestParser parser;
        devbackend::ApplyLimits(parser, limits);
        // A request's line ends are looked at from its first byte, those already held included.
        lineEnds.emplace(limits.headBytes);
        brokenLineEnd = lineEnds->Broken(buffered);
        boost::system::error_code error;
        while (!brokenLineEnd && (!parser.is_header_done() || !parser.is_done())) {
            const std::size_t used = parser.put(boost::asio::buffer(buffered), error);
            buffered.erase(0, used);
            // Given no bytes in the middle of a body, the parser takes none and reports nothing: that too
            // means it waits for more, as Beast's own read loop takes it.
            if (error == boost::beast::http::error::need_more || (!error && used == 0)) {
                error = {};
                if (arrive()) {
                    continue;
                }
                if (buffered.size() >= bufferLimit) {
                    error = boost::beast::http::error::buffer_overflow;
                }
                break;
            }
            if (error || (parser.is_header_done() && devbackend::RefusalForHead(parser, limits))) {
                break;
            }
        }
        if (brokenLineEnd) {
            run.statuses.push_back(devbackend::RefusalForLineEnd().status);
            return run;
        }
        if (error) {
            if (devbackend::IsRequestFault(error)) {
                run.statuses.push_back(devbackend::RefusalForFault(error, buffered.size(), limits).status);
            }
            return run;
        }
        if (!parser.is_header_done()) {
            run.endedMidHead = true;  // the connection ended mid-request
            return run;
        }
        if (const auto refusal = devbackend::RefusalForHead(parser, limits)) {
            run.statuses.push_back(refusal->status);
            return run;
        }
        if (!parser.is_done()) {
            return run;
        }
        const devbackend::HttpRequest request = devbackend::PlainRequest(parser);
        run.onlyGetsHandled = run.onlyGetsHandled && request.method == "GET";
        run.statuses.push_back(devbackend::ServeApiRequest(handler, request).status);
        ++served;
        if (!parser.get().keep_alive()) {
            return run;
        }
    }
    return run;
}

inline bool IsKnownStatus(int status) {
    constexpr int KNOWN[] = {200, 400, 403, 404, 405, 413, 414, 431, 500};
    return std::find(std::begin(KNOWN), std::end(KNOWN), status) != std::end(KNOWN);
}

// Beast's parser, once it has asked for more, looks only for the blank line that ends a head. Bad line ends
// are looked for read by read beside it, but any other fault that arrives in a later read is seen only when
// the head's end comes: in pieces a connection may therefore stop, still waiting (the request deadline ends
// it), where the whole bytes are refused as malformed; every status before that is the same.
inline bool SameStatuses(const ConnectionRun& whole, const ConnectionRun& pieces) {
    if (whole.statuses == pieces.statuses) {
        return true;
    }
    constexpr int MALFORMED = 400;
    return pieces.endedMidHead && pieces.statuses.size() + 1 == whole.statuses.size() &&
           whole.statuses.back() == MALFORMED &&
           std::equal(pieces.statuses.begin(), pieces.statuses.end(), whole.statuses.begin());
}

inline bool FuzzDevBackendRequests(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return true;
    }
    const std::size_t readSize = static_cast<std::size_t>(data[0]) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const ConnectionRun whole = RunConnection(bytes, bytes.size() + 1);
    const ConnectionRun pieces = RunConnection(bytes, readSize);
    const devbackend::HttpsServerLimits limits;
    return SameStatuses(whole, pieces) && whole.onlyGetsHandled && pieces.onlyGetsHandled &&
           pieces.maxBuffered <= limits.headBytes + limits.bodyBytes + readSize &&
           std::all_of(whole.statuses.begin(), whole.statuses.end(), IsKnownStatus);
}

}  // namespace kolibri::fuzz
