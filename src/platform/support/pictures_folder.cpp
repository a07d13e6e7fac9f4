#include "platform/support/pictures_folder.h"

#include <sstream>

#include "platform/services/whole_file.h"
#include "platform/support/data_folder.h"

namespace fw {

namespace {
constexpr const char* Key = "XDG_PICTURES_DIR";
constexpr std::size_t MaxFileSize = 64 * 1024;  // the file is a dozen short lines

std::size_t skip_blanks(const std::string& line, std::size_t i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return i;
}

// The quoted value of a `KEY="value"` line, with backslash escapes undone; nothing when the
// line assigns something else or is not of that form.
bool quoted_value_of(const std::string& line, std::string& value) {
    std::size_t i = skip_blanks(line, 0);
    const std::string key = Key;
    if (line.compare(i, key.size(), key) != 0) return false;
    i = skip_blanks(line, i + key.size());
    if (i >= line.size() || line[i] != '=') return false;
    i = skip_blanks(line, i + 1);
    if (i >= line.size() || line[i] != '"') return false;
    value.clear();
    for (++i; i < line.size(); ++i) {
        if (line[i] == '"') return true;
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        value += line[i];
    }
    return false;  // no closing quote
}

// "$HOME/..." or an absolute path; anything else is not usable.
std::string expand(const std::string& value, const std::string& home) {
    const std::string prefix = "$HOME";
    if (value.compare(0, prefix.size(), prefix) == 0) {
        const std::string rest = value.substr(prefix.size());
        if (home.empty() || (!rest.empty() && rest[0] != '/')) return "";
        return DataFolder::without_trailing_slashes(home + rest);
    }
    if (value.empty() || value[0] != '/') return "";
    return DataFolder::without_trailing_slashes(value);
}
}  // namespace

std::string PicturesFolder::parse(const std::string& user_dirs_text, const std::string& home_in) {
    const std::string home = DataFolder::without_trailing_slashes(home_in);
    std::istringstream lines(user_dirs_text);
    std::string line, value, found;
    while (std::getline(lines, line)) {
        if (quoted_value_of(line, value)) found = expand(value, home);  // the last one counts
    }
    if (found == home) return "";
    return found;
}

std::string PicturesFolder::find(const std::string& home_in, const std::string& config_home) {
    const std::string home = DataFolder::without_trailing_slashes(home_in);
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    const std::string config =
        !config_home.empty() && config_home[0] == '/' ? config_home : home + "/.config";
    // Nothing when the file is missing, too large, or not a plain file: a FIFO in its place
    // must not hold the game at F12.
    const std::string dirs = read_whole_file(config + "/user-dirs.dirs", MaxFileSize).bytes;
    const std::string named = parse(dirs, home);
    if (!named.empty() || home.empty()) return named;
    return home + "/Pictures";
}

}  // namespace fw
