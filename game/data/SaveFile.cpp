#include "game/data/SaveFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovelKit {

using engine::nrbf::ErrorCode;
using engine::nrbf::MakeError;
using engine::nrbf::Result;
using engine::nrbf::Status;

namespace {

std::string Why() { return std::strerror(errno); }

engine::nrbf::Error IoError(std::string message) { return MakeError(ErrorCode::Invalid, std::move(message)); }

// Closes on every path out; a close error is reported by Close() where it matters.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is only durable once the folder's entry is on disk too.
bool SyncFolder(const std::filesystem::path& folder) {
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return false;
    return ::fsync(dir.get()) == 0;
}

// A temporary file that is ours alone: whatever a crash left under its name (a file, a link,
// a folder) goes first, and O_EXCL | O_NOFOLLOW make sure nothing planted meanwhile is
// written through. A stale folder is kept aside rather than deleted with its contents.
int OpenFreshTemp(const std::filesystem::path& temp) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
        struct stat info {};
        if (::lstat(temp.c_str(), &info) != 0) continue;  // gone meanwhile: try again
        if (S_ISDIR(info.st_mode)) {
            if (!SaveFile::MoveAside(temp, "stale")) return -1;
        } else if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::filesystem::path SaveFile::TempPathOf(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    return temp;
}

Result<std::vector<std::uint8_t>> SaveFile::Read(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    // Non-blocking, so a FIFO or a device in the file's place is refused instead of waited on.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return IoError(fmt::format("cannot open {}: {}", file.string(), Why()));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return IoError(fmt::format("cannot read {}: {}", file.string(), Why()));
    }
    if (!S_ISREG(info.st_mode)) {
        return IoError(fmt::format("cannot read {}: it is not a file", file.string()));
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes) {
        return MakeError(ErrorCode::Malformed,
                         fmt::format("cannot read {}: it holds {} bytes, more than the {} a save "
                                     "file may hold",
                                     file.string(), size, maxBytes));
    }
    // One byte more than the size, so a file that grew since fstat shows as too long.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return IoError(fmt::format("cannot read {}: {}", file.string(), Why()));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > size) {
        return IoError(fmt::format("cannot read {}: it grew while it was read", file.string()));
    }
    bytes.resize(done);
    return bytes;
}

Status SaveFile::WriteWhole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                            Flush flush) {
    const std::filesystem::path temp = TempPathOf(file);
    auto fail = [&](std::string what) -> Status {
        const std::string why = Why();
        ::unlink(temp.c_str());
        return IoError(fmt::format("cannot {} {}: {}", what, temp.string(), why));
    };
    Fd fd(OpenFreshTemp(temp));
    if (fd.get() < 0) return IoError(fmt::format("cannot create {}: {}", temp.string(), Why()));
    if (!WriteAll(fd.get(), bytes)) return fail("write");
    if (flush == Flush::ToDisk && ::fsync(fd.get()) != 0) return fail("flush");
    if (!fd.Close()) return fail("close");
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = Why();
        ::unlink(temp.c_str());
        return IoError(fmt::format("cannot rename {} to {}: {}", temp.string(), file.string(), why));
    }
    if (flush == Flush::ToDisk && !SyncFolder(file.parent_path())) {
        return IoError(fmt::format("cannot flush the folder of {}: {}", file.string(), Why()));
    }
    return {};
}

namespace {

// "<file>.<why>-YYYYMMDD-HHMMSS" (UTC), "-2", "-3"... when that is taken.
std::filesystem::path AsideName(const std::filesystem::path& file, std::string_view why) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = fmt::format("{}.{}-{}", file.string(), why, stamp);

    std::filesystem::path target = base;
    for (int n = 2; n < 1000; ++n) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) break;
        target = fmt::format("{}-{}", base, n);
    }
    return target;
}

}  // namespace

Result<std::filesystem::path> SaveFile::KeepCopy(const std::filesystem::path& file, std::string_view why) {
    auto bytes = Read(file, std::uintmax_t{64} << 20);
    if (!bytes) return bytes.error();
    const std::filesystem::path target = AsideName(file, why);
    if (auto written = WriteWhole(target, *bytes); !written) return written.error();
    return target;
}

Result<std::filesystem::path> SaveFile::MoveAside(const std::filesystem::path& file, std::string_view why) {
    const std::filesystem::path target = AsideName(file, why);
    // link + unlink instead of rename, so a name taken meanwhile is never replaced; a rename
    // where the file system has no hard links.
    if (::link(file.c_str(), target.c_str()) != 0) {
        const bool noLinks = errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK;
        if (!noLinks || ::rename(file.c_str(), target.c_str()) != 0) {
            return IoError(
                fmt::format("cannot move {} aside to {}: {}", file.string(), target.string(), Why()));
        }
    } else if (::unlink(file.c_str()) != 0) {
        const std::string reason = Why();
        ::unlink(target.c_str());
        return IoError(fmt::format("cannot move {} aside: {}", file.string(), reason));
    }
    SyncFolder(file.parent_path());
    return target;
}

}  // namespace tovelKit
