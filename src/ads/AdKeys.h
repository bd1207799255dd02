// The settings keys of the ad layer: rotation starting points, the frequency window, the caps the backend
// last sent, and the player's e-mail (written by the account panel, sent with reward verifications).
#pragma once

namespace Vantor {

inline constexpr const char* KEY_AD_BANNER = "ad.banner";
inline constexpr const char* KEY_AD_INST = "ad.inst";
inline constexpr const char* KEY_AD_REWARD = "ad.reward";
inline constexpr const char* KEY_AD_FQ = "ad.fq";
inline constexpr const char* KEY_AD_DT = "ad.dt";
inline constexpr const char* KEY_AD_TFQ = "ad.tfq";
inline constexpr const char* KEY_AD_TEL = "ad.tel";
inline constexpr const char* KEY_EMAIL = "email";

}  // namespace Vantor
