// Command line of kolibri-backend.
#include <gtest/gtest.h>

#include "BackendOptions.h"

namespace kolibri::devbackend {
namespace {

// Hands argument lists to ParseBackendOptions, with no program name in front, and checks either
// the options or the error text that comes back. Failure is reported through that string, an empty
// one meaning the line was accepted. The refusal cases compare whole messages, so rewording one in
// the parser breaks them, and the last test ties the usage text to the flags.
TEST(BackendOptionsTest, ReadsEveryFlag) {
    const ParsedOptions parsed = ParseBackendOptions(
        {"--config", "c.json", "--port", "8443", "--state", "s.db", "--cert", "c.pem", "--key", "k.pem",
         "--secrets", "s.json", "--port-file", "p.txt", "--generate-cert"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.configFile, "c.json");
    EXPECT_EQ(parsed.options.port, 8443);
    EXPECT_EQ(parsed.options.stateFile, "s.db");
    EXPECT_EQ(parsed.options.certFile, "c.pem");
    EXPECT_EQ(parsed.options.keyFile, "k.pem");
    EXPECT_EQ(parsed.options.secretsFile, "s.json");
    EXPECT_EQ(parsed.options.portFile, "p.txt");
    EXPECT_TRUE(parsed.options.generateCertOnly);
    EXPECT_FALSE(parsed.options.help);
}

TEST(BackendOptionsTest, ReportsUnknownFlagsMissingValuesAndBadPorts) {
    // 65536 is one past the largest port, and 80x shows that digits followed by other characters
    // are refused, not cut short. In the --config case the next option is not swallowed as a file
    // name.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--port"}, "--port needs a value"},
        {{"--config", "--port", "9"}, "--config needs a value, not the option --port"},
        {{"--port", "65536"}, "--port needs a number from 0 to 65535"},
        {{"--port", "-1"}, "--port needs a number from 0 to 65535"},
        {{"--port", "80x"}, "--port needs a number from 0 to 65535"},
        {{"stray"}, "unknown option stray"},
        {{"--data", "d", "--cert", "c.pem"},
         "--cert cannot be combined with --data, which keeps it in its folder"},
        {{"--state", "s.db", "--data", "d"},
         "--state cannot be combined with --data, which keeps it in its folder"},
        {{"--data", "d", "--generate-cert"}, "--generate-cert cannot be combined with --data"},
    };
    for (const auto& [args, error] : cases) {
        EXPECT_EQ(ParseBackendOptions(args).error, error);
    }
}

TEST(BackendOptionsTest, HelpDocumentsEveryFlag) {
    const std::string usage = BackendUsage();
    // The space after --port matters: without it the search would also succeed inside --port-file
    // and hide a missing entry.
    for (const char* flag : {"--config", "--port ", "--port-file", "--state", "--cert", "--key",
                             "--generate-cert", "--secrets", "--data", "--version", "--help"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
    EXPECT_TRUE(ParseBackendOptions({"--help"}).options.help);
    EXPECT_TRUE(ParseBackendOptions({"--version"}).options.version);
    EXPECT_EQ(ParseBackendOptions({"--data", "d", "--port", "9"}).options.dataDir, "d");
}

}  // namespace
}  // namespace kolibri::devbackend
