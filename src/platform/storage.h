#pragma once
// The app's storage folder and the INI files in it. File names are plain
// names inside the folder: anything that could step outside it is refused.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lirik {

// $<xdg_var>/lirik when that variable holds an absolute path, else
// $HOME/<home_fallback>/lirik.
std::filesystem::path user_folder(const char* xdg_var, std::string_view home_fallback);

class Storage {
public:
    // Creates the folder (and its parents) when missing.
    explicit Storage(std::filesystem::path folder = default_folder());

    // $XDG_DATA_HOME/lirik, else ~/.local/share/lirik.
    static std::filesystem::path default_folder();
    // A plain file name: not empty, not "." or "..", no '/', '\\' or NUL.
    static bool valid_name(std::string_view name);

    const std::filesystem::path& folder() const { return folder_; }
    bool ready() const { return ready_; }  // the folder exists
    // The file's path inside the folder; empty for a name that is not valid.
    std::filesystem::path path_of(std::string_view name) const;

    bool exists(std::string_view name) const;
    bool remove(std::string_view name);  // false when there was nothing to remove
    // Replaces `to` when it exists.
    bool rename(std::string_view from, std::string_view to);

private:
    std::filesystem::path folder_;
    bool ready_ = false;
};

// One INI file, read whole when opened and stored when closed after a
// change. Sections are "[name]" lines, keys are key="value" lines.
// Reading never fails: what cannot be understood is passed over and its
// keys read their defaults.
class Ini {
public:
    Ini(Storage& storage, std::string_view name);
    explicit Ini(std::filesystem::path file);  // a file outside the storage folder (settings)
    ~Ini();  // closes
    Ini(const Ini&) = delete;
    Ini& operator=(const Ini&) = delete;

    std::string read_string(std::string_view section, std::string_view key, std::string_view def) const;
    // A value that is not a number reads as the default.
    double read_real(std::string_view section, std::string_view key, double def) const;
    bool has(std::string_view section, std::string_view key) const;
    void write_string(std::string_view section, std::string_view key, std::string_view value);
    void write_real(std::string_view section, std::string_view key, double value);

    // Stores the file when it was changed: a temporary file renamed into
    // place, so the file on disk is always whole. False when storing failed.
    bool close();

    // Bytes beyond this are not read (the file still opens, with what came before).
    static constexpr size_t kMaxRead = 64u << 20;

    // Parsing and number forms, shared with tests.
    static bool parse_real(std::string_view text, double& out);
    static std::string format(double value);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;  // in file order
        std::unordered_map<std::string, size_t> index;          // first occurrence wins
    };
    void load();
    void parse(std::string_view text);
    const std::string* find(std::string_view section, std::string_view key) const;
    Section& section_for_write(std::string_view name);
    std::string serialise() const;

    std::filesystem::path file_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> section_index_;
    bool dirty_ = false;
    bool closed_ = false;
};

} // namespace lirik
