// AtomicFile: temporary file, fsync, rename, fsync of the folder.
#include "engine/platform/AtomicFile.h"

#include "engine/base/Log.h"
#include "engine/platform/DataWrites.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace engine {
namespace {

// Owns a POSIX file descriptor.
class FileDescriptor {
public:
    // Takes ownership of `fd`. A negative value, as a failed open returns, is held as "none" and
    // not closed.
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor() {
        if (mFd >= 0)
            ::close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return mFd; }
    bool valid() const { return mFd >= 0; }
    // Closes now and reports whether the close itself succeeded.
    bool close() {
        const int fd = mFd;
        // Cleared before closing, so the destructor cannot close the same number again after
        // another open has reused it.
        mFd = -1;
        return ::close(fd) == 0;
    }

private:
    int mFd;
};

// write() may accept only part of the data: if 4 of 10 bytes go out, the loop comes round with the
// remaining 6. A call interrupted by a signal is repeated, and empty data succeeds without a
// write.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

std::string AtomicFile::writeTemporary(const std::string& path, std::string_view data) {
    // mkostemp() fills in the six X's in place, so they must end the name. Staying in the folder
    // of `path` keeps the later link or rename within one file system.
    std::string tempPath = path + ".tmp-XXXXXX";
    FileDescriptor fd(::mkostemp(tempPath.data(), O_CLOEXEC));
    if (!fd.valid()) {
        log("AtomicFile: cannot create a temporary file beside \"%s\": %s", path.c_str(),
            std::strerror(errno));
        return {};
    }
    // The order matters: fsync covers only what has been written, and close can still report a
    // write error. The chain stops at the first failure, so errno belongs to that step when it is
    // logged.
    if (!writeAll(fd.get(), data) || ::fsync(fd.get()) != 0 || !fd.close()) {
        log("AtomicFile: cannot write \"%s\": %s", tempPath.c_str(), std::strerror(errno));
        ::unlink(tempPath.c_str());
        return {};
    }
    return tempPath;
}

namespace {

// link() errors of file systems without hard links (the browser's in-memory one answers EMLINK).
bool hasNoHardLinks(int error) {
    return error == EMLINK || error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

// Without hard links: claim the name with an exclusive create, which fails on an existing file,
// then move the complete temporary file over the empty claim.
bool claimAndRename(const std::string& tempPath, const std::string& path) {
    FileDescriptor claim(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    // errno stays as open() set it; createNew() reads it to tell an existing file (EEXIST) from
    // other failures.
    if (!claim.valid())
        return false;
    claim.close();
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        // Removing the claim keeps a failed create from leaving an empty file under the final
        // name. That unlink may change errno, which the caller still needs, so it is saved and
        // restored.
        const int renameError = errno;
        ::unlink(path.c_str());
        errno = renameError;
        return false;
    }
    return true;
}

} // namespace

bool AtomicFile::replace(const std::string& path, std::string_view data, const BeforeRename& beforeRename) {
    const std::string tempPath = writeTemporary(path, data);
    if (tempPath.empty())
        return false;
    if (beforeRename && !beforeRename())
        return false;
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        log("AtomicFile: cannot rename \"%s\" to \"%s\": %s", tempPath.c_str(), path.c_str(),
            std::strerror(errno));
        ::unlink(tempPath.c_str());
        return false;
    }
    return syncedAndNotified(path);
}

// Where hard links work, `path` appears with its full content or not at all, because link() gives
// the finished temporary file a second name. The temporary name is then unlinked whatever the
// outcome; once claimAndRename() has moved the file, that unlink finds nothing.
bool AtomicFile::createNew(const std::string& path, std::string_view data) {
    const std::string tempPath = writeTemporary(path, data);
    if (tempPath.empty())
        return false;
    // link() fails with EEXIST instead of replacing, which rename() would do.
    bool linked = ::link(tempPath.c_str(), path.c_str()) == 0;
    // Saved at once, since the unlink below can overwrite errno before the error is examined.
    int linkError = errno;
    if (!linked && hasNoHardLinks(linkError)) {
        linked = claimAndRename(tempPath, path);
        linkError = errno;
    }
    ::unlink(tempPath.c_str());
    if (!linked) {
        if (linkError != EEXIST) {
            log("AtomicFile: cannot create \"%s\": %s", path.c_str(), std::strerror(linkError));
        }
        return false;
    }
    return syncedAndNotified(path);
}

bool AtomicFile::syncedAndNotified(const std::string& path) {
    if (!syncParentFolder(path))
        return false;
    // Reached only once the folder is synced, so a failed sync sends no notification.
    DataWrites::notify();
    return true;
}

// The time has a resolution of one second, so a second file set aside within it gets "-1", the
// next "-2". The name is only checked, not reserved: it stays free only until something else takes
// it.
std::string AtomicFile::asideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
    std::string name = base;
    std::error_code error;
    // symlink_status() does not follow links, so a dangling symbolic link also counts as taken.
    for (int n = 1;
         std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found; ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

bool AtomicFile::syncParentFolder(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare name such as "save.dat" has an empty parent, which open() would reject; "." stands
    // for the current folder.
    const std::string folder = parent.empty() ? std::filesystem::path(".").string() : parent.string();
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) != 0) {
        log("AtomicFile: cannot sync the folder \"%s\": %s", folder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace engine
