// Command line parsing for kolibri-backend.
#include "BackendOptions.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kolibri::devbackend {
namespace {

// Turns the argument list into BackendOptions or one error text, without touching any file.
// ParseBackendOptions walks the arguments from left to right and returns at the first bad one;
// combinations are tested after the walk, so the order of the flags does not matter for them.
// ParsePort serves --port and accepts 0 to 65535 with nothing around the digits. BackendUsage
// holds the help text, whose flags and defaults have to be kept in step with the parser and the
// BackendOptions struct by hand.
std::optional<std::uint16_t> ParsePort(const std::string& text) {
    // Wider than the result, so "70000" parses as 70000 and fails the range test instead of
    // wrapping; "-1" and an empty text fail in from_chars, and "80x" leaves the end pointer short
    // of the end.
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() ||
        value > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

ParsedOptions ParseBackendOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    BackendOptions& options = parsed.options;
    // The flags that came with a value. The options have defaults, so their contents cannot show
    // whether the user set them: "--state kolibri-backend.sqlite" looks just like no --state at
    // all.
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Parsing goes on after this flag, so "--help --bogus" yields both help and an error.
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            continue;
        }
        if (flag == "--version") {
            options.version = true;
            continue;
        }
        if (flag == "--generate-cert") {
            options.generateCertOnly = true;
            continue;
        }
        // This list and the chain of comparisons below must name the same flags. One added here
        // alone would fall into the last else and set portFile.
        const bool takesValue = flag == "--config" || flag == "--port" || flag == "--state" ||
                                flag == "--cert" || flag == "--key" || flag == "--secrets" ||
                                flag == "--port-file" || flag == "--data";
        if (!takesValue) {
            parsed.error = "unknown option " + flag;
            return parsed;
        }
        // Also guards the read of args[i + 1] in the next test.
        if (i + 1 >= args.size()) {
            parsed.error = flag + " needs a value";
            return parsed;
        }
        // A flag left without its value would take the next flag for it ("--config --port 9").
        if (args[i + 1].starts_with("--")) {
            parsed.error = flag + " needs a value, not the option " + args[i + 1];
            return parsed;
        }
        // Advancing i keeps the loop from reading the value as a flag. Only a leading "--" is
        // turned away above, so "--port -1" gets this far and fails in ParsePort.
        const std::string& value = args[++i];
        // A repeated flag overwrites its earlier value: "--port 1 --port 2" leaves 2.
        if (flag == "--config") {
            options.configFile = value;
        } else if (flag == "--port") {
            const std::optional<std::uint16_t> port = ParsePort(value);
            if (!port) {
                parsed.error = "--port needs a number from 0 to 65535";
                return parsed;
            }
            options.port = *port;
        } else if (flag == "--state") {
            options.stateFile = value;
        } else if (flag == "--cert") {
            options.certFile = value;
        } else if (flag == "--key") {
            options.keyFile = value;
        } else if (flag == "--secrets") {
            options.secretsFile = value;
        } else if (flag == "--data") {
            options.dataDir = value;
        } else {
            // Only --port-file is left at this point, as takesValue has ruled out every other
            // name.
            options.portFile = value;
        }
        given.push_back(flag);
    }
    // --config, --port and --port-file remain allowed together with --data.
    if (options.dataDir) {
        // The folder decides where these live; a second say would leave the game pointing elsewhere.
        for (const char* own : {"--state", "--cert", "--key", "--secrets"}) {
            // The error names the first match in the order of this list, not of the command line:
            // "--key k --cert c --data d" complains about --cert.
            if (std::find(given.begin(), given.end(), own) != given.end()) {
                parsed.error =
                    std::string(own) + " cannot be combined with --data, which keeps it in its folder";
                return parsed;
            }
        }
        if (options.generateCertOnly) {
            parsed.error = "--generate-cert cannot be combined with --data";
        }
    }
    // The options may be partly filled when error is set, so the caller has to look at error
    // first.
    return parsed;
}

std::string BackendUsage() {
    // A raw string: line breaks and indentation are printed as they stand, and a closing
    // parenthesis directly followed by a double quote would end it early.
    return R"(kolibri-backend: development backend for Kolibri, HTTPS on 127.0.0.1.

Serves https://127.0.0.1:<port>/api/<api>.php for the apis game_info, game_ads, ad_req_info, ssv_req and
ssv_add. Parameters arrive in the query value "d" (AES-128-CBC, Base64, percent-escaped); every reply is the
Base64 of the encrypted reply JSON. The headers "secret", "app" and "version" are checked on every request.
Writes one line per request to standard error; e-mail addresses are masked and secrets never written.

Set up a backend for a game's data folder in one step:
  kolibri-backend --data DIR
On its first run this writes DIR/deployment.json (the address, secret, key and IV the game needs) and a
self-signed certificate that the settings pin, keeps its state in DIR, and prints the address to play with:
  kolibri --data DIR --server https://127.0.0.1:<port>/api/
Later runs reuse the folder's secrets and certificate; the address is written back into the settings each time.
Every argument and file is checked before anything is written.

Options:
  --data DIR        Serve the game whose data folder is DIR, as above (not with --state, --cert, --key or
                    --secrets). DIR/dev-backend.json, when present, is the configuration unless --config names one.
  --config FILE     JSON configuration with the sections "client" (app, minVersion), "game_info" (maintenance,
                    update, info, download, ad_enabled, frequency, elapse), "game_ads" (enabled, ipRating, testMode,
                    units) and "verification" (frequency, elapse, perDay). Without it every value is neutral
                    (no maintenance, no update, no ads). The game's asset folder has an example,
                    dev-backend.json (share/kolibri/assets/ in an installed tree); the same with test mode
                    on is share/kolibri/examples/dev-backend.json (docs/examples/ in the sources).
  --port N          Port on 127.0.0.1; 0 picks a free one (default 0). The chosen port is printed on standard
                    output as "listening on https://127.0.0.1:<port>/api/".
  --port-file FILE  Also write the chosen port to FILE once requests are accepted.
  --state FILE      SQLite file for issued call ids, verifications and ad request reports
                    (default kolibri-backend.sqlite; ":memory:" keeps nothing).
  --cert FILE       TLS certificate, PEM (default kolibri-backend-cert.pem).
  --key FILE        TLS private key, PEM (default kolibri-backend-key.pem). When neither file exists, a self-signed
                    certificate for 127.0.0.1 and localhost is generated into both; clients pin that certificate.
  --generate-cert   Write a fresh self-signed certificate and key to --cert and --key, then exit.
  --secrets FILE    JSON {"SECRET": "<14 letters and digits>", "KEY": "<16 characters or 32 hex digits>", "IV": ...}
                    shared with the client (default kolibri-backend-secrets.json); the game's deployment settings
                    file has these keys and can be given as is. Generated with random values, readable by its owner
                    only, when it does not exist; refused when other users may read it (as is the --key file).
  --version         Show the version (and the source revision it was built from, when known).
  --help            Show this text.

Stop it with Ctrl-C or SIGTERM.
)";
}

}  // namespace kolibri::devbackend
