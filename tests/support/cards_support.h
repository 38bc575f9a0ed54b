// What the card index tests share: a scratch folder, a listing of it with
// every file's bytes and time, and cards to store.
#pragma once

#include "cards/card.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace korvilen::cards::test {

// A new uniquely named folder under the system temp directory, made on construction and removed
// with everything inside it on destruction.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the trailing XXXXXX of the writable buffer in place and creates the
        // folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "korvilen-cards-XXXXXX").string();
        // Without a folder the tests cannot run, so the process stops.
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps the destructor from throwing; a failure to remove is
        // ignored.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, so only one object ever deletes the folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const noexcept { return path_; }
    // Plain string joining with "/", no path normalization.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Returns the file's bytes unchanged. A file that cannot be opened reads as empty, the same as an
// empty file.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Truncates first, so the file ends up holding exactly these bytes.
inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every file and folder under a folder: its kind, bytes (their size and hash)
// and modification time.
using Listing = std::map<std::string, std::string>;
// Keys are full paths, so two listings of the same folder compare entry by entry. A change in
// content, size or modification time shows up as a different value.
inline Listing ListingOf(const std::string& folder) {
    Listing listing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Zero-filled, so a failed lstat gives time 0.0 and not stale memory. lstat reports a
        // symbolic link itself, not its target.
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        std::string what = "folder";
        if (!entry.is_directory()) {
            const std::string bytes = ReadFile(entry.path().string());
            // std::hash is only comparable within one run, so listings are compared within the
            // same process.
            what = "file of " + std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
        }
        // Nanosecond precision, so rewriting a file with identical bytes still changes its entry.
        what += " @" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        listing.emplace(entry.path().string(), what);
    }
    return listing;
}

// Only the name is required. Every card shares the same default birth input unless one is passed,
// and group and notes default to empty.
inline Card MakeCard(std::string name, ChartInput birth = {15, 5, 1980, 6, 2}, std::string group = {},
                     std::string notes = {}) {
    Card c;
    c.name = std::move(name);
    c.birth = birth;
    c.group = std::move(group);
    c.notes = std::move(notes);
    return c;
}

inline ClockEntry SamaraClock() {
    using namespace std::chrono;
    // The zone and the pair 50.15, 53.2 match Samara's row in the place list, and the date is the
    // same 15 May 1980 as MakeCard's default.
    return ClockEntry{1980y / May / 15d, 9h + 30min, "Europe/Samara", 50.15, 53.2, "Самара", false};
}

}  // namespace korvilen::cards::test
