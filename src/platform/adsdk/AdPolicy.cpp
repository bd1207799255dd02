/*
 * Turns a policy text into a checked AdPolicy, which the sandbox then reads for its chances and
 * delays. The part before the first comma picks the base, a built-in preset or a JSON file, and
 * the remaining field=value items are laid over it from left to right. Both routes find a field's
 * member through one shared table and pass the same range checks. The first fault throws
 * std::invalid_argument, so a caller gets a whole policy or none.
 */
#include "platform/adsdk/AdPolicy.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/data/ReadFile.h"

namespace kolibri::adsdk {
namespace {
// Finite, and beyond any run (a run lasts a day at most): a policy says "never" with a million seconds.
constexpr double MAX_POLICY_SECONDS = 1e6;
// Must stay a key of Presets(): Base takes a name it doesn't find there for a file path.
constexpr std::string_view DEFAULT_PRESET = "fill all";

using nlohmann::json;

// The defaults of the struct are this preset, so changing one there changes every preset that
// doesn't set that field.
AdPolicy FillAll() {
    return {};
}

AdPolicy NoFill() {
    AdPolicy p;
    p.name = "no fill";
    p.fillRate = 0.0;
    return p;
}

AdPolicy Slow() {
    AdPolicy p;
    p.name = "slow";
    p.initSeconds = {2.0, 6.0};
    p.loadSeconds = {4.0, 12.0};
    p.viewSeconds = {15.0, 30.0};
    p.closeSeconds = {1.0, 4.0};
    return p;
}

// Start-up failures, silent shows and threading keep their defaults, all off. The load failure is
// drawn before the fill, so about 0.85 * 0.7 = 60% of loads with a unit id get an ad.
AdPolicy Chaos() {
    AdPolicy p;
    p.name = "chaos";
    p.initSeconds = {0.1, 3.0};
    p.fillRate = 0.7;
    p.loadFailRate = 0.15;
    p.loadSeconds = {0.1, 4.0};
    p.expireRate = 0.05;
    p.expireSeconds = {5.0, 60.0};
    p.showFailRate = 0.15;
    p.viewSeconds = {2.0, 8.0};
    p.closeSeconds = {0.0, 2.0};
    p.earlyCloseRate = 0.25;
    p.rewardAfterCloseRate = 0.5;
    p.duplicateRate = 0.2;
    p.reorderRate = 0.3;
    p.bannerClickRate = 0.1;
    return p;
}

// Holds functions rather than policies, so each lookup builds a fresh one for the overrides to
// change. std::less<> lets find take a string_view without building a string.
const std::map<std::string, std::function<AdPolicy()>, std::less<>>& Presets() {
    static const std::map<std::string, std::function<AdPolicy()>, std::less<>> presets{
        {"fill all", FillAll}, {"no fill", NoFill}, {"slow", Slow}, {"chaos", Chaos}};
    return presets;
}

// Being noreturn, it can end Flag without a return value, and the code after a failed check can
// rely on what was checked.
[[noreturn]] void Fail(const std::string& what) {
    throw std::invalid_argument("ad policy: " + what);
}

// The whole text has to be a number: "0.3x", an empty text or a leading space fails. from_chars
// ignores the locale, so the decimal sign is always a point. It also reads "inf" and "nan", which
// the range checks in Rate and Seconds then refuse.
double Number(std::string_view field, std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        Fail(std::string(field) + ": not a number: " + std::string(text));
    return value;
}

// Written so that NaN fails too.
double Rate(std::string_view field, double value) {
    if (!(value >= 0.0 && value <= 1.0)) Fail(std::string(field) + ": a rate between 0 and 1");
    return value;
}

// The negated test refuses NaN as in Rate, and the upper limit refuses infinity. Equal bounds pass
// and mean a fixed time.
SecondsRange Seconds(std::string_view field, double min, double max) {
    if (!(min >= 0.0 && max >= min && max <= MAX_POLICY_SECONDS))
        Fail(std::string(field) + ": seconds from a minimum up to a maximum of at most " +
             std::to_string(static_cast<long>(MAX_POLICY_SECONDS)));
    return {min, max};
}

bool Flag(std::string_view field, std::string_view text) {
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    Fail(std::string(field) + ": 1 or 0");
}

// Each field once, for both the override text and the JSON file.
struct Field {
    // Exactly one of the three is set in each table entry. Override and FromJson test flag, then
    // rate, and otherwise use seconds unchecked, so an entry with none set would go through a null
    // member pointer.
    double AdPolicy::*rate = nullptr;
    SecondsRange AdPolicy::*seconds = nullptr;
    bool AdPolicy::*flag = nullptr;
};

// A new policy field can be set from text or JSON only once it has an entry here. The policy's
// name has none: FromJson handles it apart, and as an override it is an unknown field.
const std::map<std::string, Field, std::less<>>& Fields() {
    static const std::map<std::string, Field, std::less<>> fields{
        {"initSeconds", {nullptr, &AdPolicy::initSeconds}},
        {"initFailRate", {&AdPolicy::initFailRate, nullptr}},
        {"fillRate", {&AdPolicy::fillRate, nullptr}},
        {"loadFailRate", {&AdPolicy::loadFailRate, nullptr}},
        {"loadSeconds", {nullptr, &AdPolicy::loadSeconds}},
        {"expireRate", {&AdPolicy::expireRate, nullptr}},
        {"expireSeconds", {nullptr, &AdPolicy::expireSeconds}},
        {"showFailRate", {&AdPolicy::showFailRate, nullptr}},
        {"silentShowRate", {&AdPolicy::silentShowRate, nullptr}},
        {"viewSeconds", {nullptr, &AdPolicy::viewSeconds}},
        {"closeSeconds", {nullptr, &AdPolicy::closeSeconds}},
        {"earlyCloseRate", {&AdPolicy::earlyCloseRate, nullptr}},
        {"rewardAfterCloseRate", {&AdPolicy::rewardAfterCloseRate, nullptr}},
        {"duplicateRate", {&AdPolicy::duplicateRate, nullptr}},
        {"reorderRate", {&AdPolicy::reorderRate, nullptr}},
        {"bannerClickRate", {&AdPolicy::bannerClickRate, nullptr}},
        {"threaded", {nullptr, nullptr, &AdPolicy::threaded}},
    };
    return fields;
}

const Field& FieldNamed(std::string_view name) {
    const auto it = Fields().find(name);
    if (it == Fields().end()) Fail("unknown field: " + std::string(name));
    return it->second;
}

// "0.3", or for seconds "2" (fixed) or "2..5".
void Override(AdPolicy& policy, std::string_view name, std::string_view value) {
    const Field& field = FieldNamed(name);
    if (field.flag) {
        policy.*field.flag = Flag(name, value);
        return;
    }
    if (field.rate) {
        policy.*field.rate = Rate(name, Number(name, value));
        return;
    }
    // "2..5" gives dots = 1, so the minimum is "2" and the maximum starts at 3, "5". Without dots,
    // substr(0, npos) is the whole value and serves as both bounds. "2.." fails, as its maximum is
    // empty.
    const auto dots = value.find("..");
    const double min = Number(name, value.substr(0, dots));
    const double max = dots == std::string_view::npos ? min : Number(name, value.substr(dots + 2));
    policy.*field.seconds = Seconds(name, min, max);
}

// Fields the object leaves out keep the value the policy came with.
void FromJson(AdPolicy& policy, const json& object, const std::string& file) {
    if (!object.is_object()) Fail(file + ": expected a JSON object");
    for (const auto& [name, value] : object.items()) {
        if (name == "name") {
            if (!value.is_string()) Fail(file + ": name must be text");
            policy.name = value.get<std::string>();
            continue;
        }
        // Every fault names the file as well as the field.
        const std::string where = file + ": " + name;
        // Checked ahead of FieldNamed, whose own message would lack the file.
        if (Fields().find(name) == Fields().end()) Fail(file + ": unknown field: " + name);
        const Field& field = FieldNamed(name);
        if (field.flag) {
            if (!value.is_boolean()) Fail(where + " must be true or false");
            policy.*field.flag = value.get<bool>();
        } else if (field.rate) {
            if (!value.is_number()) Fail(where + " must be a number");
            policy.*field.rate = Rate(where, value.get<double>());
        } else if (value.is_number()) {
            policy.*field.seconds = Seconds(where, value.get<double>(), value.get<double>());
        } else if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
            policy.*field.seconds = Seconds(where, value[0].get<double>(), value[1].get<double>());
        } else {
            Fail(file + ": " + name + " must be seconds or [min, max]");
        }
    }
}

// A preset wins over a file of the same name; "./chaos" still reaches the file.
AdPolicy Base(std::string_view head) {
    const auto preset = Presets().find(head);
    if (preset != Presets().end()) return preset->second();
    const std::filesystem::path file{std::string(head)};
    const std::optional<std::string> text = ReadFile(file);
    if (!text)
        Fail("neither a preset (fill all, no fill, slow, chaos) nor a readable file: " + std::string(head));
    // With exceptions off, bad JSON comes back as a discarded value, so it too is reported as
    // std::invalid_argument.
    const json object = json::parse(*text, nullptr, false);
    if (object.is_discarded()) Fail(file.string() + ": not valid JSON");
    AdPolicy policy;
    // Set before the fields are read, so a "name" in the file replaces it: "ads/harsh.json" is
    // "harsh" unless it says otherwise.
    policy.name = file.stem().string();
    FromJson(policy, object, file.string());
    return policy;
}

}  // namespace

// The text is split at commas and nothing is trimmed, so a file path can't hold a comma, nor an
// equals sign, which would make it an override.
AdPolicy ParseAdPolicy(std::string_view text) {
    const auto comma = text.find(',');
    const std::string_view head = text.substr(0, comma);
    // Overrides alone ("fillRate=0.3") change the default preset.
    const bool overridesOnly = head.find('=') != std::string_view::npos;
    AdPolicy policy = Base(overridesOnly ? DEFAULT_PRESET : head);
    std::string_view rest = overridesOnly                     ? text
                            : comma == std::string_view::npos ? std::string_view()
                                                              : text.substr(comma + 1);
    // A repeated field takes its last value. One trailing comma is harmless, since it leaves rest
    // empty, but an empty item between two commas fails for want of an equals sign.
    while (!rest.empty()) {
        const auto next = rest.find(',');
        const std::string_view item = rest.substr(0, next);
        const auto equals = item.find('=');
        if (equals == std::string_view::npos) Fail("expected field=value: " + std::string(item));
        Override(policy, item.substr(0, equals), item.substr(equals + 1));
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return policy;
}

// Written by hand, not built from Presets() or Fields(): a new preset or field has to be added
// here too, and a preset also in the message in Base.
const char* AdPolicyHelp() {
    // One paragraph on what a policy is, one on what it holds, wrapped as the usage above them.
    return "  An ad POLICY is a preset, \"fill all\" (default), \"no fill\", \"slow\" or \"chaos\", or a "
           "JSON file of the\n"
           "  fields below, optionally followed by ,field=value overrides (\"chaos,fillRate=0.3\"; alone, "
           "they change\n"
           "  \"fill all\").\n"
           "  It holds: initSeconds and initFailRate (SDK start-up), fillRate, loadFailRate, loadSeconds, "
           "expireRate\n"
           "  and expireSeconds (loads), showFailRate, silentShowRate, viewSeconds (the countdown a rewarded "
           "ad pays\n"
           "  at), closeSeconds and earlyCloseRate (when the simulated user closes), rewardAfterCloseRate,\n"
           "  duplicateRate and reorderRate (event order), bannerClickRate, and threaded=1 (each network "
           "calls back\n"
           "  from a thread of its own). Rates are 0..1; seconds are S or MIN..MAX. \"chaos\" mixes no-fill, "
           "load and\n"
           "  show failures, duplicate and reordered events, rewards before or after the close and ads "
           "closed before\n"
           "  their reward. The sandbox draws from its own generator (seeded by --seed), so ads never change "
           "what a\n"
           "  game seed plays.\n";
}

}  // namespace kolibri::adsdk
