// Bad data in a file the game or a tool reads: the error names the file, the object in it and the field, so
// a mistake in a scene, a clip or a configuration can be found without a debugger.
#pragma once

#include <stdexcept>
#include <string>

namespace kolibri {

// Where a value comes from. Any part may be empty: a whole-file fault has no object, a top-level key no
// object either. `object` says what kind of thing it is ("object 'Player'", "clip 'swing'"); `field` is a
// path inside it ("GameManager.pointsToWin", "joints.Head[0].t", "game_info.frequency").
struct DataSite {
    std::string file;
    std::string object;
    std::string field;
};

class DataError : public std::runtime_error {
  public:
    // Reads "file: object, field: reason", leaving out the parts that are empty.
    DataError(DataSite site, const std::string& reason);

    const std::string& File() const { return site.file; }
    const std::string& Object() const { return site.object; }
    const std::string& Field() const { return site.field; }
    const std::string& Reason() const { return reason; }
    const DataSite& Site() const { return site; }

  private:
    DataSite site;
    std::string reason;
};

}  // namespace kolibri
