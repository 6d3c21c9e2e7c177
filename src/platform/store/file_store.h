// FileStore: the native persistent store, one small text file in a directory
// (`store.dat` for progress, `settings.dat` for the player's settings).
// Saving writes a freshly created temporary file beside it, syncs it and
// renames it over the old one, so a crash at any instant leaves the old or
// the new content; opening the store removes what killed saves left. A damaged
// or unreadable file reads as empty and is kept aside; something that is not a
// regular file is left alone, and then nothing is saved over it. A link in
// its place stays: its target gets the saves. No failure stops the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store.h"
#include "platform/store/store_owner.h"

namespace engine {

// Where the store lives: `--store DIR`, else $BANKDAY_STORE, else
// $XDG_DATA_HOME/bankday, else ~/.local/share/bankday.
std::filesystem::path default_store_dir(std::optional<std::string> cli_dir);

class FileStore final : public Store {
 public:
  static constexpr const char* kFileName = "store.dat";
  static constexpr const char* kSettingsFileName = "settings.dat";

  // Reads the file in `dir` (creating the directory when missing). A missing
  // file reads as empty; a damaged or unreadable one as empty with one warning,
  // renamed to <file>.bad-<n> (the newest few are kept); a directory, FIFO
  // or device there, or a file that cannot be moved aside, is left alone with
  // one warning and saves then fail; an unusable directory gives one warning.
  explicit FileStore(std::filesystem::path dir, const std::string& file_name = kFileName);
  ~FileStore() override;

  // Takes the store over from any older game on the same folder (the
  // progress store does; see store_owner.h): from then on whichever game
  // claimed last saves, and the others are superseded.
  void claim();
  static constexpr const char* kSupersededNotice = "Bank Day is open in another window";
  std::string superseded_notice() override;

  // Replaces the file with the values in memory. On any failure: one warning,
  // the old file untouched, false.
  bool save() override;

  const std::filesystem::path& file() const { return file_; }

 private:
  void load();
  // Why a write failed, or nothing when it worked.
  std::optional<std::string> write_file() const;

  std::filesystem::path dir_;
  std::filesystem::path file_;
  bool left_alone_ = false;  // what is at file_ must not be replaced
  std::unique_ptr<StoreOwner> owner_;
  bool told_superseded_ = false;
};

// The file's text for a set of values; and the reverse, which fills `out` and
// returns nothing, or returns why the text is not a store file.
std::string encode_store(const std::map<std::string, Store::StoredValue>& values);
std::optional<std::string> decode_store(const std::string& text, std::map<std::string, Store::StoredValue>& out);

// The standard CRC-32 (as in zip and PNG) that closes every store file.
uint32_t crc32(std::string_view bytes);

}  // namespace engine
