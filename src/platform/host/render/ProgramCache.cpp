/*
 * Keeps linked programs as files named by a hash of their key, which joins the driver's strings
 * with both shader texts. A program is first sought with Load; when that gives nothing, the caller
 * compiles, links with the retrievable hint and hands the result to Store. A file holds the magic
 * text, the key's size, the key, the binary's format, its size and its bytes, and Load reads them
 * back in that order. File times record the last use, and each successful Store removes the oldest
 * files beyond the limit.
 */
#include "platform/host/render/ProgramCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace kolibri::render {
namespace {

// Load compares this text exactly, so changing it makes existing files count as absent. Change it
// along with the file layout.
constexpr std::string_view MAGIC = "kolibri program binary 1\n";
// As epoxy reports versions; a desktop context before 4.1 has binaries only with the extension.
constexpr GLint DESKTOP_BINARIES_VERSION = 41;
constexpr GLint ES_BINARIES_VERSION = 30;

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// The API alone is not enough, since a driver may offer the calls and still report no binary
// format. A desktop 3.3 context reports 33, below 41, and so needs the extension.
bool DriverKeepsBinaries() {
    const bool api = epoxy_is_desktop_gl() ? epoxy_gl_version() >= DESKTOP_BINARIES_VERSION ||
                                                 epoxy_has_gl_extension("GL_ARB_get_program_binary")
                                           : epoxy_gl_version() >= ES_BINARIES_VERSION;
    if (!api) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// Writes the word in the machine's own byte order, which Reader::Word reads back the same way.
void PutWord(std::string& out, std::uint32_t word) {
    char bytes[sizeof word];
    std::memcpy(bytes, &word, sizeof word);
    out.append(bytes, sizeof word);
}

// Reads the file's parts in order; every read past its end fails, and so does every later one.
class Reader {
  public:
    // Holds a reference, and the views from Take point into the same bytes, so the vector must
    // outlive both.
    explicit Reader(const std::vector<char>& bytes) : bytes_(bytes) {}
    bool Text(std::string_view expected) {
        const std::string_view got = Take(expected.size());
        return ok_ && got == expected;
    }
    // Gives 0 once a read has failed; callers learn of the failure from AtEnd.
    std::uint32_t Word() {
        const std::string_view got = Take(sizeof(std::uint32_t));
        std::uint32_t word = 0;
        if (ok_) std::memcpy(&word, got.data(), sizeof word);
        return word;
    }
    std::string_view Take(std::size_t count) {
        // Compares with what remains instead of adding to at_, so a huge count from a damaged file
        // cannot wrap round. With 10 bytes and at_ at 8, a count of 4 exceeds the remaining 2 and
        // fails.
        if (!ok_ || count > bytes_.size() - at_) {
            ok_ = false;
            return {};
        }
        const std::string_view part(bytes_.data() + at_, count);
        at_ += count;
        return part;
    }
    bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

  private:
    const std::vector<char>& bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

ProgramCache::ProgramCache(std::filesystem::path folder, std::size_t keep)
    : folder_(std::move(folder)), keep_(keep) {
    // Leaves supported_ false, so Load and Store return at once and Keeps tells GlProgram not to
    // ask for a retrievable link.
    if (folder_.empty()) return;
    supported_ = DriverKeepsBinaries();
    driver_ = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION) + "\n" +
              GlString(GL_SHADING_LANGUAGE_VERSION);
}

// The null characters mark where each part ends, so moving text from one shader to the other
// changes the key.
std::string ProgramCache::Key(std::string_view vertex, std::string_view fragment) const {
    std::string key = driver_;
    for (const std::string_view part : {vertex, fragment}) {
        key += '\0';
        key += part;
    }
    return key;
}

// Two hex digits per byte of the hash, zero-padded: 16 digits for a 64-bit size_t, plus the
// terminator. Keys with equal hashes share a file name, which is why Load compares the whole key
// stored inside.
std::filesystem::path ProgramCache::File(const std::string& key) const {
    char name[2 * sizeof(std::size_t) + 1];
    std::snprintf(name, sizeof name, "%0*zx", static_cast<int>(2 * sizeof(std::size_t)),
                  std::hash<std::string>{}(key));
    return folder_ / (std::string(name) + ".bin");
}

std::optional<GlProgramName> ProgramCache::Load(const std::string& key) {
    if (!supported_) return std::nullopt;
    std::ifstream in(File(key), std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Reader reader(bytes);
    if (!reader.Text(MAGIC)) return std::nullopt;
    const std::uint32_t keySize = reader.Word();
    if (keySize != key.size() || !reader.Text(key)) return std::nullopt;
    const auto format = static_cast<GLenum>(reader.Word());
    // The stored size is read first and then that many bytes are taken. AtEnd rejects both a file
    // that is too short and one with bytes left over.
    const std::string_view binary = reader.Take(reader.Word());
    if (!reader.AtEnd()) return std::nullopt;
    GlProgramName program(glCreateProgram());
    glProgramBinary(program.Id(), format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
    // The wrapper deletes the refused program on return. The caller then compiles, and Store
    // replaces the file under the same name.
    if (ok != GL_TRUE) return std::nullopt;
    // Its time says when it was last used, which decides what goes first.
    std::error_code error;
    std::filesystem::last_write_time(File(key), std::filesystem::file_time_type::clock::now(), error);
    ++stats_.loaded;
    return program;
}

void ProgramCache::Store(const std::string& key, GlName program) {
    if (!supported_) return;

    GLint size = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &size);
    if (size <= 0) return;
    std::vector<char> binary(static_cast<std::size_t>(size));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, size, &written, &format, binary.data());
    if (written <= 0) return;
    std::string file(MAGIC);
    PutWord(file, static_cast<std::uint32_t>(key.size()));
    file += key;
    PutWord(file, format);
    PutWord(file, static_cast<std::uint32_t>(written));
    file.append(binary.data(), static_cast<std::size_t>(written));

    // Written aside and renamed into place, so that no run reads half a file, whatever runs beside it.
    std::error_code error;
    // A failure here is not checked; it shows when the file below cannot be opened or written.
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path target = File(key);
    std::filesystem::path aside = target;
    // The random number keeps concurrent writers of one key apart, and the .part ending keeps
    // KeepMostRecent from counting the unfinished file.
    aside += "." + std::to_string(std::random_device{}()) + ".part";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        // A failed open or write also ends here, because the stream stays in its failed state.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(aside, error);
            return;
        }
    }
    std::filesystem::rename(aside, target, error);
    if (error) {
        std::filesystem::remove(aside, error);
        return;
    }
    // Set to the clock's full precision: the time a write leaves may be coarser than a start's programs.
    std::filesystem::last_write_time(target, std::filesystem::file_time_type::clock::now(), error);
    ++stats_.stored;
    KeepMostRecent();
}

// Sorts by time, then path, so the oldest come first. With 66 files and a limit of 64, i runs over
// 0 and 1 and those two are removed. Files whose time cannot be read are left out of the count.
void ProgramCache::KeepMostRecent() const {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> kept;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (entry.path().extension() != ".bin") continue;
        const auto time = entry.last_write_time(error);
        if (!error) kept.emplace_back(time, entry.path());
    }
    if (kept.size() <= keep_) return;
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + keep_ < kept.size(); ++i) std::filesystem::remove(kept[i].second, error);
}

}  // namespace kolibri::render
