/*
 * Numbers, prunes and sets aside the files that stand beside a save. NumbersInUse lists the folder
 * anew on each call, so the file names themselves are the only record of the numbers taken.
 * NextFree goes one above the highest while pruning removes from the lowest, which makes the
 * number stand for age. NextRescuePath just builds a name and creates nothing.
 */
#include "platform/storage/RescueCopies.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;
namespace {

// The numbers N of every "<file><suffix>N" beside `path`.
std::vector<int> NumbersInUse(const std::string& path, const std::string& suffix) {
    std::vector<int> numbers;
    const fs::path file(path);
    // A bare file name has an empty parent, which cannot be listed, so the current folder stands
    // in for it.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + suffix;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
        int n = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        auto [ptr, err] = std::from_chars(first, last, n);
        // The whole tail must be a positive number that fits an int: "settings.kv.corrupt-3" gives
        // 3, while tails such as "3.bak", "0" or "x" are skipped.
        if (err == std::errc() && ptr == last && n > 0) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string NextFree(const std::string& path, const std::string& suffix) {
    std::vector<int> used = NumbersInUse(path, suffix);
    // Gaps are not refilled: with 2 and 5 in use the next is 6, so a later copy sorts after the
    // earlier ones.
    return path + suffix + std::to_string(used.empty() ? 1 : used.back() + 1);
}

const char* KindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "not a regular file";
    }
}

} // namespace

std::string NextRescuePath(const std::string& path) { return NextFree(path, ".corrupt-"); }

void PruneRescueCopies(const std::string& path, int keep) {
    std::vector<int> used = NumbersInUse(path, ".corrupt-");
    // With 7 copies and keep 5, i runs over 0 and 1 and the two lowest numbers go. Adding keep on
    // the left avoids an unsigned wrap when there are fewer copies than that; a negative keep
    // counts as 0.
    for (size_t i = 0; i + static_cast<size_t>(std::max(keep, 0)) < used.size(); ++i) {
        std::error_code ec;
        fs::remove(path + ".corrupt-" + std::to_string(used[i]), ec);
    }
}

bool SetAsideIfNotAFile(const std::string& path) {
    std::error_code ec;
    // A link to a regular file is the player's own arrangement and is followed like the file.
    const fs::file_status status = fs::status(path, ec);
    const fs::file_type type = status.type();
    if (type == fs::file_type::not_found || type == fs::file_type::regular) return true;
    if (ec && type == fs::file_type::none) return true; // nothing we can look at; reading will say so
    // A suffix of its own keeps these out of the rescue numbering and out of reach of
    // PruneRescueCopies.
    const std::string aside = NextFree(path, ".set-aside-");
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Warning(path + " is " + KindOf(type) + ", not a save file, and could not be set aside (" + ec.message() +
                     "); it is left alone and this save is not kept");
        return false;
    }
    Log::Warning(path + " was " + KindOf(type) + ", not a save file; set it aside as " + aside +
                 " and the save starts fresh");
    return true;
}

} // namespace platform
