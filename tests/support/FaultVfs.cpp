// The layer wraps the platform's own: each open file is the platform's file behind a small header, and
// every call but the three that change the disk is handed straight on.
#include "support/FaultVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <stdexcept>

namespace kolibri::test {

namespace {

// Puts a layer between SQLite and the platform's file layer that can make a chosen disk change
// fail or kill the process. The constructor copies the platform's layer, replaces its open call
// and registers the copy as the default; each file opened through it then gets a method table that
// forwards to the platform's file. Write, truncate and sync first ask Strike, which counts them
// and compares the count with the armed position. The layer, the method table and the active
// pointer are shared by the whole process, so only one FaultVfs can exist at a time.
constexpr const char* VFS_NAME = "kolibri-fault";
// SQLite uses the shared-memory methods from version 2 and the fetch methods from version 3. The
// forwarders call them unchecked, so the platform's table must provide them too.
constexpr int IO_METHODS_VERSION = 3;

// File methods receive only the file, not the layer, so they reach the counter through this
// pointer.
FaultVfs* active = nullptr;
sqlite3_vfs layer{};
sqlite3_io_methods methods{};

}  // namespace

// The header SQLite sees; the platform's file follows it in the same allocation.
struct FaultVfsFile {
    // Must stay the first member: Of casts SQLite's file pointer straight to this struct.
    sqlite3_file base;
    // One whole header past this. With an 8-byte header, the platform's file starts at byte 8 of
    // the allocation.
    sqlite3_file* Inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    static FaultVfsFile* Of(sqlite3_file* file) { return reinterpret_cast<FaultVfsFile*>(file); }
    static sqlite3_file* InnerOf(sqlite3_file* file) { return Of(file)->Inner(); }

    static int Close(sqlite3_file* f) { return InnerOf(f)->pMethods->xClose(InnerOf(f)); }
    static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return InnerOf(f)->pMethods->xRead(InnerOf(f), data, amount, offset);
    }
    // A struck write returns before the platform sees it, so the file keeps its old content; a
    // struck truncate likewise leaves the size alone.
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (active->Strike()) return SQLITE_FULL;
        return InnerOf(f)->pMethods->xWrite(InnerOf(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (active->Strike()) return SQLITE_FULL;
        return InnerOf(f)->pMethods->xTruncate(InnerOf(f), size);
    }
    // Writes made before a struck sync have already been handed to the platform; only the flush is
    // left out.
    static int Sync(sqlite3_file* f, int flags) {
        if (active->Strike()) return SQLITE_FULL;
        return InnerOf(f)->pMethods->xSync(InnerOf(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return InnerOf(f)->pMethods->xFileSize(InnerOf(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return InnerOf(f)->pMethods->xLock(InnerOf(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return InnerOf(f)->pMethods->xUnlock(InnerOf(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return InnerOf(f)->pMethods->xCheckReservedLock(InnerOf(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return InnerOf(f)->pMethods->xFileControl(InnerOf(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return InnerOf(f)->pMethods->xSectorSize(InnerOf(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return InnerOf(f)->pMethods->xDeviceCharacteristics(InnerOf(f));
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return InnerOf(f)->pMethods->xShmMap(InnerOf(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return InnerOf(f)->pMethods->xShmLock(InnerOf(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { InnerOf(f)->pMethods->xShmBarrier(InnerOf(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return InnerOf(f)->pMethods->xShmUnmap(InnerOf(f), deleteFlag);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return InnerOf(f)->pMethods->xFetch(InnerOf(f), offset, amount, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return InnerOf(f)->pMethods->xUnfetch(InnerOf(f), offset, page);
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultVfs*>(vfs->pAppData);
        FaultVfsFile* wrapped = Of(file);
        // SQLite calls xClose on a file whose methods are set, so they stay null until the
        // platform's open has succeeded.
        wrapped->base.pMethods = nullptr;
        // The platform's open must get its own layer, because pAppData in ours points to the
        // FaultVfs.
        const int result = self->inner->xOpen(self->inner, name, wrapped->Inner(), flags, outFlags);
        if (result == SQLITE_OK && wrapped->Inner()->pMethods != nullptr) wrapped->base.pMethods = &methods;
        return result;
    }
};

FaultVfs::FaultVfs() {
    if (active != nullptr) throw std::logic_error("one fault layer at a time");
    inner = sqlite3_vfs_find(nullptr);
    if (inner == nullptr) throw std::runtime_error("no SQLite file layer to wrap");
    methods = {};
    methods.iVersion = IO_METHODS_VERSION;
    methods.xClose = FaultVfsFile::Close;
    methods.xRead = FaultVfsFile::Read;
    methods.xWrite = FaultVfsFile::Write;
    methods.xTruncate = FaultVfsFile::Truncate;
    methods.xSync = FaultVfsFile::Sync;
    methods.xFileSize = FaultVfsFile::FileSize;
    methods.xLock = FaultVfsFile::Lock;
    methods.xUnlock = FaultVfsFile::Unlock;
    methods.xCheckReservedLock = FaultVfsFile::CheckReservedLock;
    methods.xFileControl = FaultVfsFile::FileControl;
    methods.xSectorSize = FaultVfsFile::SectorSize;
    methods.xDeviceCharacteristics = FaultVfsFile::DeviceCharacteristics;
    methods.xShmMap = FaultVfsFile::ShmMap;
    methods.xShmLock = FaultVfsFile::ShmLock;
    methods.xShmBarrier = FaultVfsFile::ShmBarrier;
    methods.xShmUnmap = FaultVfsFile::ShmUnmap;
    methods.xFetch = FaultVfsFile::Fetch;
    methods.xUnfetch = FaultVfsFile::Unfetch;

    // Everything but opening is the platform layer's own.
    layer = *inner;
    // SQLite allocates this many bytes per file, enough for the header and the platform's file
    // behind it. An 8-byte header and a 120-byte platform file would need 128.
    layer.szOsFile = static_cast<int>(sizeof(FaultVfsFile)) + inner->szOsFile;
    layer.zName = VFS_NAME;
    layer.pNext = nullptr;
    layer.pAppData = this;
    layer.xOpen = FaultVfsFile::Open;
    // Set before registration, since SQLite may use the layer as soon as it is registered. If
    // registration fails it is cleared again, so that a later FaultVfs can be built.
    active = this;
    if (sqlite3_vfs_register(&layer, 1) != SQLITE_OK) {
        active = nullptr;
        throw std::runtime_error("cannot register the fault layer");
    }
}

// Databases opened through the layer must be closed first, because their writes, truncates and
// syncs go through active, which is null afterwards. Registering the platform's layer again makes
// it the default.
FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&layer);
    sqlite3_vfs_register(inner, 1);
    active = nullptr;
}

// Counts from the calls already made: after 10 calls, a callsBefore of 2 sets position 12, so
// calls 10 and 11 pass and call 12 is struck. Zero strikes the very next call. The action is
// stored first because Strike reads it only after it has seen the position.
void FaultVfs::Arm(Action a, int callsBefore) {
    action = a;
    armedAt = calls.load() + callsBefore;
}

void FaultVfs::Disarm() {
    armedAt = -1;
}

// Calls are numbered from 0 and counted even while disarmed, so Calls() after an undisturbed run
// tells how many positions there are to strike. Once the position is reached, every later call
// fails as well, as on a disk that stays full, until Disarm or a new Arm.
bool FaultVfs::Strike() {
    const int call = calls++;
    const int at = armedAt.load();
    if (at < 0 || call < at) return false;
    // SIGKILL cannot be caught, so no destructor or rollback runs and the current call never
    // reaches the platform.
    if (action == Action::Kill) std::raise(SIGKILL);
    return true;
}

}  // namespace kolibri::test
