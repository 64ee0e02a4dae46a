#include "savefile/save_file.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "savefile/escaped_utf8.h"
#include "savefile/native_file.h"
#include "savefile/persistent_folder.h"
#include "savefile/save_format.h"

namespace pocken {
namespace {

namespace fs = std::filesystem;

// Messages are UTF-8 everywhere; path::string() is the system's narrow code page on Windows.
// A POSIX path is bytes, which need not be UTF-8: those that are not are shown escaped, so
// that the user can still tell the folder. Windows' UTF-16 paths convert whole.
std::string Utf8(const fs::path& file) {
  const std::u8string text = file.u8string();
  return EscapedUtf8({reinterpret_cast<const char*>(text.data()), text.size()});
}

// The file's name expanded against the current directory. A working folder that was
// deleted, or whose path is longer than the system can tell, leaves the name as it is;
// the file itself is always reached through its name relative to the working folder.
std::string ShownPath(const fs::path& file) {
  std::error_code error;
  const fs::path full = fs::absolute(file, error);
  return Utf8(error ? file : full);
}

// Reads the file in large chunks: one system call per field would cost more than the
// decoding itself.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(native_file::InputFile& file) : file_(file), remaining_(file.Size()) {}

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
    filled_ = file_.Read(chunk_.data(), chunk_.size());
    next_ = 0;
    return filled_ > 0;
  }

  native_file::InputFile& file_;
  std::uint64_t remaining_;
  std::array<char, 4096> chunk_{};
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
};

// Runs a command on file, and names the file in the message of whatever it fails with;
// lack of memory counts as the failure of outOfMemory.
template <typename Command>
void NamingTheFile(const fs::path& file, FileStep outOfMemory, Command&& command) {
  try {
    std::forward<Command>(command)();
  } catch (const FileFault& fault) {
    FailNamed(fault.step(), ShownPath(file), fault.what());
  } catch (const std::bad_alloc&) {
    FailNamed(outOfMemory, ShownPath(file), "Out of memory");
  }
}

// Why a file beyond kLargestSaveFile is refused; is is "is" or "would be".
std::string TooLarge(std::string_view is) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of operator+.
  std::string reason = "The file ";
  reason += is;
  reason += " larger than ";
  reason += std::to_string(kLargestSaveFile >> 20);
  reason += " MiB, the largest save file this program loads";
  return reason;
}

// Saves what encode makes of a roster whose own bytes are rosterSize: a roster beyond the limit
// is refused before anything is encoded.
template <typename Encode>
void Save(std::uint64_t rosterSize, const fs::path& file, FileProgress* progress, Encode encode) {
  const ReportingTo reporting(progress);
  NamingTheFile(file, FileStep::kWrite, [&] {
    if (rosterSize > kLargestSaveFile) FailFile(FileStep::kWrite, TooLarge("would be"));
    native_file::ReplaceContents(file, encode());
    persistent_folder::Store();
  });
}

// Loads what decode reads from the file; only a whole valid file gives anything.
template <typename Decode>
auto Load(const fs::path& file, FileProgress* progress, Decode decode) {
  const ReportingTo reporting(progress);
  std::optional<decltype(decode(std::declval<ByteSource&>()))> loaded;
  NamingTheFile(file, FileStep::kRead, [&] {
    persistent_folder::Refresh();
    native_file::InputFile input(file);
    if (input.Size() > kLargestSaveFile) FailFile(FileStep::kRead, TooLarge("is"));
    FileSource source(input);
    try {
      loaded = decode(source);
    } catch (const FormatError& fault) {
      throw SaveFileError("Invalid save file \"" + ShownPath(file) + "\": " + fault.what());
    }
  });
  return std::move(*loaded);
}

}  // namespace

void PrepareSaving() {
  native_file::KeepFileSizeLimitAnError();
  persistent_folder::Open();
}

void SaveRoster(const Roster& roster, const fs::path& file, FileProgress* progress) {
  Save(EncodedSize(roster), file, progress, [&] { return EncodeRoster(roster); });
}

void SaveGame(const Roster& roster, const Course& course, const fs::path& file,
              FileProgress* progress) {
  Save(EncodedSize(roster), file, progress,
       [&] { return EncodeGame(roster, course, kLargestSaveFile); });
}

void LoadRoster(Roster& roster, const fs::path& file, FileProgress* progress) {
  roster = Load(file, progress, [](ByteSource& source) { return DecodeRoster(source); });
}

SavedGame LoadGame(const fs::path& file, FileProgress* progress) {
  return Load(file, progress, [](ByteSource& source) { return DecodeGame(source); });
}

}  // namespace pocken
