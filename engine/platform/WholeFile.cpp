// WholeFile: one POSIX read loop; folders, pipes and I/O errors come back as answers.
#include "engine/platform/WholeFile.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Reads a file into a string and reports failures as a status with a reason. A missing path is
// answered without a log line; the other failures go through refused(), which logs before it
// builds the result. The path is opened once, and the type check, size check and reads share that
// descriptor, so they concern the same file even if the path is replaced meanwhile.
WholeFile::Result refused(const std::string& path, WholeFile::Status status, std::string failure) {
    log("WholeFile: cannot read \"%s\": %s", path.c_str(), failure.c_str());
    return {status, {}, std::move(failure)};
}

WholeFile::Result unreadable(const std::string& path, std::string failure) {
    return refused(path, WholeFile::Status::Unreadable, std::move(failure));
}

WholeFile::Result notAFile(const std::string& path, std::string failure) {
    return refused(path, WholeFile::Status::NotAFile, std::move(failure));
}

// Closes the descriptor on whichever return read() takes. A copy would close the same number
// twice, so copying is ruled out.
class ClosingFd {
public:
    explicit ClosingFd(int fd) : mFd(fd) {}
    ~ClosingFd() {
        if (mFd >= 0)
            ::close(mFd);
    }
    ClosingFd(const ClosingFd&) = delete;
    ClosingFd& operator=(const ClosingFd&) = delete;
    int get() const { return mFd; }

private:
    int mFd;
};

} // namespace

WholeFile::Result WholeFile::read(const std::string& path, Links links) {
    // Non-blocking so that a pipe in the file's place cannot hang the open.
    const int noFollow = links == Links::NotFollowed ? O_NOFOLLOW : 0;
    ClosingFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow));
    if (fd.get() < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist there
        // either.
        if (errno == ENOENT || errno == ENOTDIR)
            return {Status::Missing, {}, std::strerror(errno)};
        // ELOOP can also mean too many links in a row while they are followed; the flag tells the
        // two cases apart.
        if (errno == ELOOP && noFollow != 0)
            return unreadable(path, "it is a symbolic link, which is not followed");
        return unreadable(path, std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return unreadable(path, std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return notAFile(path, "it is a folder");
    if (!S_ISREG(info.st_mode))
        return notAFile(path, "it is not a regular file");
    if (info.st_size > kMaxSize)
        return notAFile(path, "it is too large");

    Result result{Status::Read, {}, {}};
    // The stated size just saves reallocations; the loop reads until the end, whatever the size
    // was.
    result.data.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count == 0)
            return result;
        if (count < 0) {
            // A signal interrupted the call before any bytes came, so the same read is tried
            // again.
            if (errno == EINTR)
                continue;
            return unreadable(path, std::strerror(errno));
        }
        // The file may have grown since fstat(), so the limit is checked again before each append.
        // Exactly kMaxSize bytes still pass.
        if (static_cast<long long>(result.data.size()) + count > kMaxSize)
            return notAFile(path, "it is too large");
        result.data.append(buffer, static_cast<size_t>(count));
    }
}

} // namespace engine
