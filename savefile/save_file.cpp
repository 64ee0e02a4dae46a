#include "savefile/save_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "savefile/platform_file.h"
#include "savefile/save_format.h"

namespace pocken {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The system's words for an error, without the trailing blanks, line breaks and full stops
// that would clash with the sentence around them.
std::string SystemText(const std::error_code& error) {
  std::string text = error.message();
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

// Messages are UTF-8 everywhere; path::string() is the system's narrow code page on Windows.
std::string Utf8(const fs::path& file) {
  const std::u8string text = file.u8string();
  return {text.begin(), text.end()};
}

std::error_code LastError() {
  return {errno, std::generic_category()};
}

[[noreturn]] void Fail(const char* action, const fs::path& file, const std::error_code& error) {
  throw SaveFileError(std::string(action) + " \"" + Utf8(file) + "\". " + SystemText(error));
}

// Reads the file in large chunks: one library call per field would cost more than the
// decoding itself.
class FileSource final : public ByteSource {
 public:
  FileSource(std::FILE* file, const fs::path& path, std::uint64_t size)
      : file_(file), path_(path), remaining_(size) {}

  std::size_t Read(char* into, std::size_t count) override {
    std::size_t given = 0;
    while (given < count) {
      if (next_ == filled_ && !Refill()) break;
      const std::size_t part = std::min(count - given, filled_ - next_);
      std::copy_n(chunk_.data() + next_, part, into + given);
      next_ += part;
      given += part;
    }
    remaining_ -= std::min<std::uint64_t>(given, remaining_);
    return given;
  }
  std::uint64_t Remaining() const override { return remaining_; }

 private:
  bool Refill() {
    filled_ = std::fread(chunk_.data(), 1, chunk_.size(), file_);
    next_ = 0;
    if (filled_ == 0 && std::ferror(file_)) Fail("Cannot read file", path_, LastError());
    return filled_ > 0;
  }

  std::FILE* file_;
  const fs::path& path_;
  std::uint64_t remaining_;
  std::array<char, 4096> chunk_{};
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
};

// A fresh, unique name beside target, so that concurrent saves never share a temporary.
FileHandle CreateTemporary(const fs::path& target, fs::path& temporary) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = target;
    temporary += '.';
    temporary += std::to_string(entropy());
    temporary += ".tmp";
    if (std::FILE* file = platform::CreateNew(temporary)) return FileHandle(file);
    if (errno != EEXIST) break;
  }
  Fail("Cannot create file", target, LastError());
}

void WriteAll(FileHandle file, const std::string& bytes, const fs::path& target) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                       std::fflush(file.get()) == 0 && platform::SyncToDisk(file.get());
  const std::error_code error = LastError();
  const bool closed = std::fclose(file.release()) == 0;
  if (!written) Fail("Cannot write file", target, error);
  if (!closed) Fail("Cannot write file", target, LastError());
}

void Replace(const fs::path& temporary, const fs::path& target) {
  std::error_code error;
  fs::rename(temporary, target, error);
  if (error) Fail("Cannot create file", target, error);
  platform::SyncDirectory(target.parent_path());
}

}  // namespace

void SaveRoster(const Roster& roster, const fs::path& file) {
  const fs::path target = fs::absolute(file);
  const std::string bytes = EncodeRoster(roster);
  fs::path temporary;
  FileHandle handle = CreateTemporary(target, temporary);
  try {
    WriteAll(std::move(handle), bytes, target);
    Replace(temporary, target);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
}

void LoadRoster(Roster& roster, const fs::path& file) {
  const fs::path path = fs::absolute(file);
  FileHandle handle(platform::OpenForReading(path));
  if (!handle) Fail("Cannot open file", path, LastError());
  std::uint64_t size = 0;
  if (!platform::SizeOf(handle.get(), size)) Fail("Cannot open file", path, LastError());
  FileSource source(handle.get(), path, size);
  try {
    roster = DecodeRoster(source);
  } catch (const FormatError& fault) {
    throw SaveFileError("Invalid save file \"" + Utf8(path) + "\": " + fault.what());
  }
}

}  // namespace pocken
