/*
 * Builds the exception's message from whichever parts of the site are known.
 */
#include "platform/data/DataError.h"

namespace kolibri {

namespace {
// File "a.json", object "clip 'swing'" and field "t" give "a.json: clip 'swing', t: reason";
// without the object it is "a.json: t: reason".
std::string Describe(const DataSite& site, const std::string& reason) {
    std::string text;
    if (!site.file.empty()) text += site.file + ": ";
    std::string where = site.object;
    if (!site.field.empty()) where += (where.empty() ? "" : ", ") + site.field;
    if (!where.empty()) text += where + ": ";
    return text + reason;
}
}  // namespace

// The base class is initialised first, so the message is built before `where` is moved into the
// member.
DataError::DataError(DataSite where, const std::string& why)
    : std::runtime_error(Describe(where, why)), site(std::move(where)), reason(why) {}

}  // namespace kolibri
