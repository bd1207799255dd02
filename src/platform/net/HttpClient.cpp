// libcurl multi-handle client: one easy handle per transfer, connections pooled by the
// multi handle, results kept until the caller takes them. libcurl's process-wide set-up
// is done once, on first use, by a function-local static (CurlGlobal) and undone at exit.
#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

#include "platform/net/PinnedCertificates.h"

namespace kolibri::net {
namespace {

class CurlGlobal {
  public:
    CurlGlobal() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not be initialised");
        }
    }
    ~CurlGlobal() { curl_global_cleanup(); }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
};

// Constructed before the first client finishes its constructor, hence destroyed after the
// last client (static objects die in reverse order of completed construction).
void EnsureCurlGlobal() {
    static const CurlGlobal global;
}

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// Membership of an easy handle in the multi handle; leaving it is required before cleanup.
class MultiMembership {
  public:
    MultiMembership() = default;
    MultiMembership(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {}
    ~MultiMembership() {
        if (multi_ != nullptr) {
            curl_multi_remove_handle(multi_, easy_);
        }
    }
    MultiMembership(const MultiMembership&) = delete;
    MultiMembership& operator=(const MultiMembership&) = delete;

  private:
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
};

// The query may carry request data; error texts name only scheme, host and path.
std::string UrlForMessages(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

bool IsValidHeaderName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7f || c == ':' || c == ';') {
            return false;
        }
    }
    return true;
}

bool IsValidHeaderValue(const std::string& value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

std::optional<std::string> InvalidHeader(const HttpHeaders& headers) {
    for (const auto& [name, value] : headers) {
        if (!IsValidHeaderName(name) || !IsValidHeaderValue(value)) {
            return "invalid request header \"" + name + "\"";
        }
    }
    return std::nullopt;
}

HeaderList BuildHeaderList(const HttpHeaders& headers) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        // libcurl drops "name:" with nothing after the colon; "name;" sends an empty header.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* extended = curl_slist_append(list, line.c_str());
        if (extended == nullptr) {
            curl_slist_free_all(list);
            throw std::bad_alloc();
        }
        list = extended;
    }
    return HeaderList(list);
}

TransferResult Failure(const std::string& url, const std::string& detail, long status = 0) {
    return TransferResult{false, status, {}, "GET " + UrlForMessages(url) + ": " + detail};
}

}  // namespace

class HttpClient::Impl {
  public:
    explicit Impl(HttpClientOptions options);

    TransferId Get(std::string url, HttpHeaders headers);
    void Poll();
    bool AwaitAll(std::chrono::steady_clock::duration budget);
    bool Done(TransferId id) const { return finished_.contains(id.value); }
    std::optional<TransferResult> Take(TransferId id);
    void Cancel(TransferId id);
    std::size_t InFlight() const { return running_.size(); }

  private:
    class Transfer;

    void Finish(std::uint64_t id, TransferResult result);
    void FailAllRunning(const std::string& detail);
    static CURLcode EnforcePinnedCertificates(CURL* easy, void* sslContext, void* pinned);

    const HttpClientOptions options_;
    const std::optional<PinnedCertificates> pinned_;
    const MultiHandle multi_;
    std::uint64_t lastId_ = 0;
    // Declared after multi_ so that every transfer leaves the multi handle before it is cleaned up.
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> running_;
    std::unordered_map<std::uint64_t, TransferResult> finished_;
};

// One GET: its easy handle and everything libcurl points into while it runs. Lives at a
// fixed address (owned through unique_ptr) because libcurl keeps pointers to it.
class HttpClient::Impl::Transfer {
  public:
    Transfer(std::uint64_t id, std::string url, const HttpHeaders& headers, std::size_t maxBodyBytes,
             std::size_t maxHeaderBytes)
        : id_(id),
          url_(std::move(url)),
          easy_(curl_easy_init()),
          headers_(BuildHeaderList(headers)),
          maxBodyBytes_(maxBodyBytes),
          maxHeaderBytes_(maxHeaderBytes) {
        if (!easy_) {
            throw std::runtime_error("libcurl could not create a transfer");
        }
    }

    std::uint64_t Id() const { return id_; }
    const std::string& Url() const { return url_; }
    CURL* Easy() const { return easy_.get(); }
    curl_slist* Headers() const { return headers_.get(); }
    char* ErrorBuffer() { return errorBuffer_.data(); }
    void JoinMulti(CURLM* multi) { membership_.emplace(multi, easy_.get()); }

    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* self) {
        return static_cast<Transfer*>(self)->Append(data, size * count);
    }

    static std::size_t CountHeader(char*, std::size_t size, std::size_t count, void* self) {
        return static_cast<Transfer*>(self)->AddHeaderBytes(size * count);
    }

    TransferResult Result(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
        if (bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
            return Failure(url_, "response body larger than " + std::to_string(maxBodyBytes_) + " bytes",
                           status);
        }
        // libcurl refuses a single header line beyond its own buffer as "out of memory", before any body.
        if (headerTooLarge_ || (code == CURLE_OUT_OF_MEMORY && !bodyStarted_)) {
            return Failure(url_,
                           "reply header larger than " +
                               std::to_string(headerTooLarge_ ? maxHeaderBytes_ : CURL_MAX_HTTP_HEADER) +
                               " bytes",
                           status);
        }
        if (code != CURLE_OK) {
            const std::string detail =
                errorBuffer_[0] != '\0' ? errorBuffer_.data() : curl_easy_strerror(code);
            return Failure(url_, detail, status);
        }
        if (status < 200 || status > 299) {
            TransferResult result = Failure(url_, "HTTP status " + std::to_string(status), status);
            result.body = std::move(body_);
            return result;
        }
        return TransferResult{true, status, std::move(body_), {}};
    }

  private:
    std::size_t AddHeaderBytes(std::size_t length) {
        headerBytes_ += length;
        if (headerBytes_ > maxHeaderBytes_) {
            headerTooLarge_ = true;
            return 0;  // aborts the transfer
        }
        return length;
    }

    std::size_t Append(const char* data, std::size_t length) {
        bodyStarted_ = true;
        if (body_.size() + length > maxBodyBytes_) {
            bodyTooLarge_ = true;
            return 0;  // anything but `length` makes libcurl abort the transfer
        }
        body_.append(data, length);
        return length;
    }

    const std::uint64_t id_;
    const std::string url_;
    const EasyHandle easy_;
    const HeaderList headers_;
    const std::size_t maxBodyBytes_;
    const std::size_t maxHeaderBytes_;
    std::array<char, CURL_ERROR_SIZE> errorBuffer_{};
    std::string body_;
    std::size_t headerBytes_ = 0;
    bool bodyStarted_ = false;
    bool bodyTooLarge_ = false;
    bool headerTooLarge_ = false;
    // Last member: leaves the multi handle first, while the easy handle and header list still exist.
    std::optional<MultiMembership> membership_;
};

HttpClient::Impl::Impl(HttpClientOptions options)
    : options_(std::move(options)),
      pinned_(options_.caFile ? std::optional(PinnedCertificates::FromFile(*options_.caFile)) : std::nullopt),
      multi_((EnsureCurlGlobal(), curl_multi_init())) {
    if (!multi_) {
        throw std::runtime_error("libcurl could not create a multi handle");
    }
}

CURLcode HttpClient::Impl::EnforcePinnedCertificates(CURL* /*easy*/, void* sslContext, void* pinned) {
    static_cast<const PinnedCertificates*>(pinned)->Enforce(static_cast<SSL_CTX*>(sslContext));
    return CURLE_OK;
}

TransferId HttpClient::Impl::Get(std::string url, HttpHeaders headers) {
    const std::uint64_t id = ++lastId_;
    if (const std::optional<std::string> problem = InvalidHeader(headers)) {
        Finish(id, Failure(url, *problem));
        return TransferId{id};
    }
    std::unique_ptr<Transfer> transfer;
    try {
        transfer =
            std::make_unique<Transfer>(id, url, headers, options_.maxBodyBytes, options_.maxHeaderBytes);
    } catch (const std::runtime_error& error) {
        Finish(id, Failure(url, error.what()));
        return TransferId{id};
    }
    CURL* easy = transfer->Easy();
    curl_easy_setopt(easy, CURLOPT_URL, transfer->Url().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->Headers());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (pinned_) {
        // The pinned certificates are the only trust: the system bundle is not even loaded.
        curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile->c_str());
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Impl::EnforcePinnedCertificates);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &*pinned_);
    } else if (options_.systemCaFile) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, options_.systemCaFile->c_str());
    }
    // The store comes from the CA bundle file alone: with a CA folder as well libcurl re-reads
    // the bundle for every new connection (about 28 ms of main-thread CPU here), without it the
    // parsed store is cached in the multi handle.
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options_.stallSeconds);
    // A peer that trickles a byte now and then never stalls; this bounds the transfer as a whole.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, options_.transferSeconds);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::CountHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorBuffer());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (!options_.reuseConnections) {
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    const CURLMcode added = curl_multi_add_handle(multi_.get(), easy);
    if (added != CURLM_OK) {
        Finish(id, Failure(transfer->Url(), curl_multi_strerror(added)));
        return TransferId{id};
    }
    transfer->JoinMulti(multi_.get());
    running_.emplace(id, std::move(transfer));
    return TransferId{id};
}

void HttpClient::Impl::Poll() {
    int stillRunning = 0;
    const CURLMcode performed = curl_multi_perform(multi_.get(), &stillRunning);
    if (performed != CURLM_OK) {
        // The multi handle is unusable; failing everything beats transfers that never end.
        FailAllRunning(curl_multi_strerror(performed));
        return;
    }
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message is only valid until its handle leaves the multi handle; read it first.
        const CURLcode code = message->data.result;
        char* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto* transfer = reinterpret_cast<Transfer*>(privateData);
        const std::uint64_t id = transfer->Id();
        TransferResult result = transfer->Result(code);
        running_.erase(id);
        Finish(id, std::move(result));
    }
}

bool HttpClient::Impl::AwaitAll(std::chrono::steady_clock::duration budget) {
    // libcurl's sockets and timers end the sleep early; the cap bounds one that neither can announce.
    constexpr auto LONGEST_SLEEP = std::chrono::milliseconds(50);
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        Poll();
        if (running_.empty()) {
            return true;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return false;
        }
        const auto sleep = std::min(std::chrono::ceil<std::chrono::milliseconds>(left), LONGEST_SLEEP);
        if (curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(sleep.count()), nullptr) != CURLM_OK) {
            Poll();  // reports the broken multi handle as failed transfers
            return running_.empty();
        }
    }
}

void HttpClient::Impl::Finish(std::uint64_t id, TransferResult result) {
    finished_.emplace(id, std::move(result));
}

void HttpClient::Impl::FailAllRunning(const std::string& detail) {
    for (auto& [id, transfer] : running_) {
        Finish(id, Failure(transfer->Url(), detail));
    }
    running_.clear();
}

std::optional<TransferResult> HttpClient::Impl::Take(TransferId id) {
    const auto found = finished_.find(id.value);
    if (found == finished_.end()) {
        return std::nullopt;
    }
    TransferResult result = std::move(found->second);
    finished_.erase(found);
    return result;
}

void HttpClient::Impl::Cancel(TransferId id) {
    running_.erase(id.value);
    finished_.erase(id.value);
}

HttpClient::HttpClient(HttpClientOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
HttpClient::~HttpClient() = default;

TransferId HttpClient::Get(std::string url, HttpHeaders headers) {
    return impl_->Get(std::move(url), std::move(headers));
}
void HttpClient::Poll() {
    impl_->Poll();
}
bool HttpClient::AwaitAll(std::chrono::steady_clock::duration budget) {
    return impl_->AwaitAll(budget);
}
bool HttpClient::Done(TransferId id) const {
    return impl_->Done(id);
}
std::optional<TransferResult> HttpClient::Take(TransferId id) {
    return impl_->Take(id);
}
void HttpClient::Cancel(TransferId id) {
    impl_->Cancel(id);
}
std::size_t HttpClient::InFlight() const {
    return impl_->InFlight();
}

}  // namespace kolibri::net
