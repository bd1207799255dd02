// An HTTPS server on loopback that answers every request with one fixed status and body, for replies the
// development backend never sends; it can hold its answers back until the test releases them.
#pragma once

#include <sys/socket.h>

#include <filesystem>
#include <string>

#include "platform/net/Gate.h"
#include "platform/net/LoopbackHttpsServer.h"

namespace kolibri::test {

inline constexpr int HTTP_OK = 200;

class ScriptedServer {
  public:
    enum class Answer { AtOnce, WhenReleased };

    ScriptedServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile, int status,
                   std::string body, Answer answer = Answer::AtOnce)
        : server(certFile, keyFile, [this, status, body = std::move(body), answer](httplib::Server& routes) {
              // Plain address reuse (httplib's default is port sharing only), so that a server started on
              // this port after this one is gone is not refused while the old connections linger in
              // TIME_WAIT.
              routes.set_socket_options([](socket_t socket) {
                  const int on = 1;
                  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
              });
              routes.Get(".*",
                         [this, status, body, answer](const httplib::Request&, httplib::Response& response) {
                             if (answer == Answer::WhenReleased) gate.Wait();
                             response.status = status;
                             // No idle keep-alive connection to wait for when the server stops.
                             response.set_header("Connection", "close");
                             response.set_content(body, "text/plain");
                         });
          }) {}
    // Held requests must end before the server can stop.
    ~ScriptedServer() { Release(); }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    void Release() { gate.Open(); }
    int Port() const { return server.Port(); }

  private:
    net::testing::Gate gate;
    net::testing::LoopbackHttpsServer server;
};

}  // namespace kolibri::test
