// Which update addresses from the backend's start-up reply the download button may open: https links and
// the Android store's own "market:" links. Anything else (javascript:, file:, intent:, http:) could run
// code or leave the player on an unprotected page, and is never handed to the platform's URL opener.
#pragma once

#include <string>
#include <string_view>

namespace Vantor {

// True for "https://<host>..." and "market:<something>" (schemes in any case), made of visible ASCII only.
[[nodiscard]] bool IsOpenableUpdateUrl(std::string_view url);

// The scheme of a refused address, for its log line: up to the first ':' (at most a few characters), with
// anything not a letter, digit, '+', '-' or '.' shown as '?'.
[[nodiscard]] std::string UrlSchemeForLog(std::string_view url);

}  // namespace Vantor
