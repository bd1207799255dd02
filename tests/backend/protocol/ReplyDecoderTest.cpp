// Reply decoding: exact key names, "yes" only, absent keys read as empty/0/false, the lenient readings,
// bodies that do not decrypt, and texts that are not JSON objects.
#include <gtest/gtest.h>

#include "backend/protocol/ReplyDecoder.h"
#include "platform/crypto/Random.h"

namespace Vantor {
namespace {

// Passes literal JSON to the decoder of each reply type and checks the resulting fields, then
// tests the decryption step that turns a reply body into such JSON. Decoders return an empty
// optional only when the text is not a JSON object; a missing or unusable field falls back to its
// default instead. Keys must match letter for letter, including "mantain", and unknown keys such
// as "extra" are ignored.
TEST(ReplyDecoderTest, ReadsEveryLoadDataFieldByItsExactKey) {
    const LoadData data = DecodeLoadData(R"({"success":"yes","mantain":"no","update":"yes","info":"New build",
      "download":"https://example.org/kolibri","ad_enabled":"yes","frequency":5,"elapse":30,"extra":1})")
                              .value();
    EXPECT_TRUE(data.Succeeded());
    EXPECT_EQ(data.mantain, "no");
    EXPECT_EQ(data.update, "yes");
    EXPECT_EQ(data.info, "New build");
    EXPECT_EQ(data.download, "https://example.org/kolibri");
    EXPECT_EQ(data.ad_enabled, "yes");
    EXPECT_EQ(data.frequency, 5);
    EXPECT_EQ(data.elapse, 30);
}

// Neither another letter case, a trailing space nor the boolean true counts, and the key itself is
// case-sensitive.
TEST(ReplyDecoderTest, CountsOnlyTheExactTextYesAsSuccess) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"success":"yes"})", true},   {R"({"success":"Yes"})", false},
        {R"({"success":"yes "})", false}, {R"({"success":"no"})", false},
        {R"({"success":true})", false},   {R"({"Success":"yes"})", false},
        {R"({"message":"yes"})", false},  {R"({})", false},
    };
    // Both decoders get the same texts, so the success rule cannot drift apart between the two
    // reply types.
    for (const auto& [json, succeeded] : cases) {
        EXPECT_EQ(DecodeServerReply(json).value().Succeeded(), succeeded) << json;
        EXPECT_EQ(DecodeLoadData(json).value().Succeeded(), succeeded) << json;
    }
}

// An empty object is a valid reply, so value() succeeds and callers see defaults, not a decoding
// failure.
TEST(ReplyDecoderTest, LeavesAbsentFieldsEmptyZeroOrFalse) {
    const AdData ads = DecodeAdData("{}").value();
    EXPECT_EQ(ads.success, "");
    EXPECT_FALSE(ads.enabled);
    EXPECT_EQ(ads.frequency, 0);
    EXPECT_EQ(ads.perDay, 0);
    EXPECT_FALSE(ads.testMode);
    EXPECT_TRUE(ads.units.empty());
    const AdMgrSSVResult ssv = DecodeAdMgrSSVResult(R"({"success":"no"})").value();
    EXPECT_EQ(ssv.frequency, 0);
    EXPECT_EQ(ssv.elapse, 0);
    EXPECT_EQ(ssv.perDay, 0);
}

// Covers empty text, other JSON types, an object cut off before its closing brace, and extra text
// after a complete object. All five decoders must refuse each of them.
TEST(ReplyDecoderTest, RejectsTextThatIsNotAJsonObject) {
    for (const char* text :
         {"", "yes", "[]", R"("success")", "42", R"({"success":"yes")", "{\"a\":1}{", "null"}) {
        EXPECT_EQ(DecodeServerReply(text), std::nullopt) << text;
        EXPECT_EQ(DecodeLoadData(text), std::nullopt) << text;
        EXPECT_EQ(DecodeAdData(text), std::nullopt) << text;
        EXPECT_EQ(DecodeAdMgrCallResult(text), std::nullopt) << text;
        EXPECT_EQ(DecodeAdMgrSSVResult(text), std::nullopt) << text;
    }
}

// Numbers may arrive as text and texts as numbers. A value that cannot be converted reads as the
// default and does not reject the reply.
TEST(ReplyDecoderTest, ReadsNumbersAndTextsSentInTheOtherType) {
    struct Case {
        const char* json;
        std::int32_t perDay;
    };
    // Fractions are cut towards zero, so 3.9 gives 3 and -3.9 gives -3. Values outside 32 bits
    // give 0 rather than being clamped or wrapped: 2147483647 is kept, while 2147483648 becomes 0.
    // Text may have spaces around the number, but "3x" gives 0, not 3.
    const Case numbers[] = {
        {R"({"perDay":3})", 3},
        {R"({"perDay":"3"})", 3},
        {R"({"perDay":" -4 "})", -4},
        {R"({"perDay":3.9})", 3},
        {R"({"perDay":-3.9})", -3},
        {R"({"perDay":2147483647})", 2147483647},
        {R"({"perDay":2147483648})", 0},
        {R"({"perDay":-2147483649})", 0},
        {R"({"perDay":1e300})", 0},
        {R"({"perDay":"3x"})", 0},
        {R"({"perDay":null})", 0},
        {R"({"perDay":[3]})", 0},
        {R"({"perDay":18446744073709551615})", 0},
    };
    for (const Case& c : numbers) {
        EXPECT_EQ(DecodeAdMgrSSVResult(c.json).value().perDay, c.perDay) << c.json;
    }
    // A numeric id becomes its decimal text, while an id sent as text keeps its leading zeros.
    // Null and objects read as empty.
    EXPECT_EQ(DecodeAdMgrCallResult(R"({"callid":12})").value().callid, "12");
    EXPECT_EQ(DecodeAdMgrCallResult(R"({"callid":"0012"})").value().callid, "0012");
    EXPECT_EQ(DecodeAdMgrCallResult(R"({"callid":null})").value().callid, "");
    EXPECT_EQ(DecodeAdMgrCallResult(R"({"callid":{"id":1}})").value().callid, "");
}

// Flags follow another rule than success: "true" and "1" count as set, but "yes" does not.
TEST(ReplyDecoderTest, ReadsFlagsFromBooleansNumbersAndTrueText) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"enabled":true})", true},   {R"({"enabled":false})", false}, {R"({"enabled":1})", true},
        {R"({"enabled":0})", false},     {R"({"enabled":"true"})", true}, {R"({"enabled":"1"})", true},
        {R"({"enabled":"yes"})", false}, {R"({"enabled":null})", false},
    };
    for (const auto& [json, enabled] : cases) {
        EXPECT_EQ(DecodeAdData(json).value().enabled, enabled) << json;
    }
}

// Covers every field of the configuration and of a unit, plus list entries of the wrong type.
TEST(ReplyDecoderTest, ReadsTheAdConfigurationWithItsUnitsInOrder) {
    const AdData ads = DecodeAdData(R"({"success":"yes","message":"m","path":"p","enabled":true,"frequency":5,
      "elapse":30,"perDay":10,"ipRating":7,"testMode":true,"units":[
        {"app":"app-1","name":"admob","banner":"b1","interstitial":"i1","reward":"r1","rewardID":"x",
         "enabled":true,"percent":40,"testOnly":true},
        "not an object",
        {"name":"fb","enabled":false}]})")
                           .value();
    EXPECT_TRUE(ads.Succeeded());
    EXPECT_EQ(ads.message, "m");
    EXPECT_EQ(ads.path, "p");
    EXPECT_TRUE(ads.enabled);
    EXPECT_EQ(ads.frequency, 5);
    EXPECT_EQ(ads.elapse, 30);
    EXPECT_EQ(ads.perDay, 10);
    EXPECT_EQ(ads.ipRating, 7);
    EXPECT_TRUE(ads.testMode);
    // The entry that is not an object still takes a place as a unit with default values, so the
    // later units keep their positions: "fb" is at index 2, not 1.
    ASSERT_EQ(ads.units.size(), 3u);
    const AdUnitData& admob = ads.units[0];
    EXPECT_EQ(admob.app, "app-1");
    EXPECT_EQ(admob.name, "admob");
    EXPECT_EQ(admob.banner, "b1");
    EXPECT_EQ(admob.interstitial, "i1");
    EXPECT_EQ(admob.reward, "r1");
    EXPECT_EQ(admob.rewardID, "x");
    EXPECT_TRUE(admob.enabled);
    EXPECT_EQ(admob.percent, 40);
    EXPECT_TRUE(admob.testOnly);
    EXPECT_EQ(ads.units[1].name, "");
    EXPECT_FALSE(ads.units[1].enabled);
    EXPECT_EQ(ads.units[2].name, "fb");
    // An object where the list belongs gives no units, even though it looks like a single one.
    EXPECT_TRUE(DecodeAdData(R"({"units":{"name":"admob"}})").value().units.empty());
}

// The second reply type carries the limits as numbers, the first only an id.
TEST(ReplyDecoderTest, ReadsTheVerificationReplies) {
    const AdMgrCallResult call = DecodeAdMgrCallResult(R"({"success":"yes","callid":"c0ffee"})").value();
    EXPECT_TRUE(call.Succeeded());
    EXPECT_EQ(call.callid, "c0ffee");
    const AdMgrSSVResult ssv =
        DecodeAdMgrSSVResult(R"({"success":"yes","frequency":4,"elapse":60,"perDay":2})").value();
    EXPECT_TRUE(ssv.Succeeded());
    EXPECT_EQ(ssv.frequency, 4);
    EXPECT_EQ(ssv.elapse, 60);
    EXPECT_EQ(ssv.perDay, 2);
}

// A fresh random key and IV serve each run, so the expectations rest on the round trip and not on
// fixed cipher text.
TEST(ReplyBodyTest, DecryptsABodyWithSurroundingWhiteSpaceAndRejectsOthers) {
    const MessageCipher cipher(kolibri::crypto::AesKey::FromBytes(kolibri::crypto::RandomBytes(16)).value(),
                               kolibri::crypto::AesIv::FromBytes(kolibri::crypto::RandomBytes(16)).value());
    const std::string body = cipher.Encrypt(R"({"success":"yes"})");
    EXPECT_EQ(DecryptReplyBody(body, cipher), R"({"success":"yes"})");
    // Spaces and line ends around the body are removed before decoding, so a trailing newline does
    // no harm.
    EXPECT_EQ(DecryptReplyBody(" " + body + "\r\n", cipher), R"({"success":"yes"})");
    // Only the outside is trimmed; a line break after the fourth Base64 character makes the body
    // invalid.
    EXPECT_EQ(DecryptReplyBody(body.substr(0, 4) + "\n" + body.substr(4), cipher), std::nullopt);
    // Readable JSON is refused too, so a reply that was not encrypted never counts as one.
    EXPECT_EQ(DecryptReplyBody("{\"success\":\"yes\"}", cipher), std::nullopt);
    EXPECT_EQ(DecryptReplyBody("", cipher), std::nullopt);
}

}  // namespace
}  // namespace Vantor
