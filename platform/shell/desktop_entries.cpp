// Reading desktop entries: the [Desktop Entry] group's Name, Exec, Icon,
// Categories, NoDisplay, Hidden, Terminal and Type.
#include "shell/desktop_entries.h"

#include <dirent.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include "kernel/plain_file.h"
#include "kernel/search_list.h"
#include "shell/processes.h"

namespace {

// Exec's words: double quotes group, and inside them a backslash escapes.
std::vector<std::string> SplitExec(const std::string& exec) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size()) word.push_back(exec[++i]);
            else if (c == '"') quoted = false;
            else word.push_back(c);
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// Field codes (%f, %U, %i, ...) stand for what a launcher would add: dropped.
std::vector<std::string> DropFieldCodes(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& word : words) {
        std::string kept;
        for (size_t i = 0; i < word.size(); ++i) {
            if (word[i] != '%') kept.push_back(word[i]);
            else if (i + 1 < word.size() && word[++i] == '%') kept.push_back('%');
        }
        if (!kept.empty() || word.empty()) out.push_back(kept);
    }
    return out;
}

std::string FolderOfCategories(const std::string& categories) {
    static const std::pair<const char*, const char*> kFolders[] = {
        {"Game", "Games"},          {"Graphics", "Graphics"},       {"AudioVideo", "Multimedia"},
        {"Audio", "Multimedia"},    {"Video", "Multimedia"},        {"Network", "Internet"},
        {"Office", "Office"},       {"Development", "Development"}, {"Education", "Education"},
        {"Science", "Education"},   {"Settings", "Settings"},       {"System", "System"},
        {"Utility", "Accessories"},
    };
    std::set<std::string> have;
    size_t start = 0;
    while (start < categories.size()) {
        size_t end = categories.find(';', start);
        if (end == std::string::npos) end = categories.size();
        have.insert(categories.substr(start, end - start));
        start = end + 1;
    }
    for (auto& [category, folder] : kFolders) {
        if (have.count(category)) return folder;
    }
    return "Other";
}

bool FindOnPath(const std::string& name, std::string* found) {
    return !name.empty() && name.find('/') == std::string::npos && FindOnHostPath(name, found);
}

// A program's bare name: Exec may name it by its host path when that is
// the one PATH finds.
bool BareProgramName(const std::string& exec, std::string* bare) {
    if (exec.find('/') == std::string::npos) {
        std::string unused;
        *bare = exec;
        return FindOnPath(exec, &unused);
    }
    std::string name = exec.substr(exec.rfind('/') + 1), found;
    if (!FindOnPath(name, &found)) return false;
    char* a = realpath(found.c_str(), nullptr);
    char* b = realpath(exec.c_str(), nullptr);
    bool same = a && b && std::string(a) == b;
    free(a);
    free(b);
    *bare = name;
    return same;
}

// An entry is a page or two; its translations make the largest some 100 KB.
constexpr size_t kLargestEntry = 1u << 20;

bool ReadEntry(const std::string& file, DesktopProgram* program) {
    std::string text;
    return ReadHostPlainFile(file, kLargestEntry, &text) == PlainFile::Ok && ParseDesktopEntry(text, program);
}

std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> out;
    for (const std::string& dir : HostSearchList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        out.push_back(dir + "/applications");
    return out;
}

}  // namespace

bool ParseDesktopEntry(std::string_view text, DesktopProgram* program) {
    std::string_view rest = text;
    std::string line, exec, type, categories;
    bool inGroup = false, hidden = false, terminal = false;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        line.assign(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        value.erase(0, value.find_first_not_of(' '));  // all of it when it is only blanks
        if (key == "Name") program->name = value;
        else if (key == "Exec") exec = value;
        else if (key == "Icon") program->icon = value;
        else if (key == "Categories") categories = value;
        else if (key == "Type") type = value;
        else if ((key == "NoDisplay" || key == "Hidden") && value == "true") hidden = true;
        else if (key == "Terminal" && value == "true") terminal = true;
    }
    if (type != "Application" || hidden || terminal || program->name.empty() || exec.empty()) return false;
    std::vector<std::string> words = DropFieldCodes(SplitExec(exec));
    if (words.empty() || !BareProgramName(words[0], &program->program)) return false;
    program->args.assign(words.begin() + 1, words.end());
    // An icon given by its file: the theme name is the file's stem.
    if (program->icon.find('/') != std::string::npos) {
        std::string stem = program->icon.substr(program->icon.rfind('/') + 1);
        program->icon = stem.substr(0, stem.rfind('.'));
    }
    program->folder = FolderOfCategories(categories);
    return true;
}

std::vector<DesktopProgram> ReadDesktopPrograms(size_t limit) {
    std::vector<DesktopProgram> programs;
    std::set<std::string> seenIds;
    size_t read = 0;
    for (const std::string& folder : ApplicationFolders()) {
        DIR* dir = opendir(folder.c_str());
        if (!dir) continue;
        std::vector<std::string> names;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0) names.push_back(name);
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (read >= limit) return programs;
            if (!seenIds.insert(name).second) continue;  // an earlier folder's entry wins
            ++read;
            DesktopProgram program;
            if (ReadEntry(folder + "/" + name, &program)) programs.push_back(std::move(program));
        }
    }
    return programs;
}

std::string DesktopIconOfProgram(const std::string& program) {
    static std::once_flag once;
    static std::map<std::string, std::string> icons;
    std::call_once(once, [] {
        for (const DesktopProgram& entry : ReadDesktopPrograms(500)) {
            if (!entry.icon.empty()) icons.emplace(entry.program, entry.icon);
        }
    });
    auto it = icons.find(program);
    return it == icons.end() ? std::string() : it->second;
}
