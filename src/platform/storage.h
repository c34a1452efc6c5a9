#pragma once
// The app's storage folder and the INI files in it. File names are plain
// names inside the folder: anything that could step outside it is refused.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lirik {

class EventSink;
class Ini;

// Tells one state of a file from another: writing a file changes its size
// or modification time, and renaming another file over it changes its
// inode. A missing file has the stamp {}.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, modified_ns = 0, changed_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

// $<xdg_var>/lirik when that variable holds an absolute path, else
// $HOME/<home_fallback>/lirik.
std::filesystem::path user_folder(const char* xdg_var, std::string_view home_fallback);

class Storage {
public:
    // Creates the folder (and its parents) when missing, and removes the
    // temporary files that processes now gone left in it.
    explicit Storage(std::filesystem::path folder = default_folder());
    virtual ~Storage() = default;

    // Why `folder` cannot be the storage folder, once made when missing and
    // tried with a write: "cannot create the storage folder F: why" or
    // "cannot write in the storage folder F: why"; empty when it can.
    static std::string folder_problem(const std::filesystem::path& folder);

    // $XDG_DATA_HOME/lirik, else ~/.local/share/lirik.
    static std::filesystem::path default_folder();
    // A plain file name: not empty, not "." or "..", no '/', '\\' or NUL,
    // not hidden, and short enough that its temporary names fit too.
    static bool valid_name(std::string_view name) { return name_problem(name).empty(); }
    // Why a name is not valid; empty when it is.
    static std::string name_problem(std::string_view name);
    // Room for ".<name>.<pid>-<n>.part" within the system's 255 bytes, with
    // the pid and the counter at their 10 digits at most.
    static constexpr size_t kMaxName = 255 - (1 + 1 + 10 + 1 + 10 + 1 + 4);

    // Where refusals are logged (none until set).
    void set_sink(EventSink* sink) { sink_ = sink; }
    EventSink* sink() const { return sink_; }

    // Our temporary files are ".<name>.<pid>-<n>.<kind>": hidden from valid
    // names, unique to each write, and the pid tells whose they are.
    struct TempFile {
        int fd = -1;  // -1 when it could not be made
        std::filesystem::path path;
        std::string error;
    };
    // Creates a new temporary file for `name` in `dir`, exclusively and never
    // through a symbolic link, so no one else's file or link is ever written.
    static TempFile create_temporary(const std::filesystem::path& dir, std::string_view name,
                                     std::string_view kind);
    // Removes our temporary files whose process is gone, and nothing else;
    // returns how many went.
    size_t remove_stale_temporaries();

    const std::filesystem::path& folder() const { return folder_; }
    bool ready() const { return ready_; }  // the folder exists
    // What folder_problem said of the folder at the start; empty when it can
    // be used. The program says it once: what then fails for that reason (a
    // transfer, a store, a rename) is not logged again.
    const std::string& problem() const { return problem_; }
    // The file's path inside the folder; empty for a name that is not valid.
    std::filesystem::path path_of(std::string_view name) const;

    bool exists(std::string_view name) const;
    bool remove(std::string_view name);  // false when there was nothing to remove
    // Replaces `to` when it exists, in one step: `to` is never missing on the
    // way. A failure leaves both files as they were and is logged. Virtual
    // for tests, whose storage can stop the program at a chosen rename.
    virtual bool rename(std::string_view from, std::string_view to);
    FileStamp stamp(std::string_view name) const;

    // The INI file as it stands, parsed again only when its stamp changed, so
    // a large file costs its parse once rather than at every read. The same
    // object comes back for as long as the file is unchanged. A parse is let
    // go when its file is removed or renamed through the storage, and holds
    // nothing when the file was refused. Frame thread only.
    std::shared_ptr<const Ini> read_ini(std::string_view name);
    // The same for a file that may not be there: null when it is missing
    // (for the price of one look at the folder, as read_ini).
    std::shared_ptr<const Ini> read_ini_if_present(std::string_view name);
    // Whether `parse`, read from `name` above, is told of for the first
    // time: true once for each file that arrives under the name, however
    // often the objects that look at it come and go with their rooms.
    bool first_notice(std::string_view name, const std::shared_ptr<const Ini>& parse);

private:
    struct ReadIni {
        FileStamp stamp;
        std::shared_ptr<const Ini> ini;
    };
    std::shared_ptr<const Ini> read_ini(std::string_view name, const FileStamp& now);
    std::filesystem::path folder_;
    bool ready_ = false;
    std::string problem_;
    EventSink* sink_ = nullptr;
    std::unordered_map<std::string, ReadIni> read_;
    // The parse last told of under each name, without keeping it alive.
    std::unordered_map<std::string, std::weak_ptr<const Ini>> noticed_;
};

// One INI file, read whole when opened and stored when closed after a
// change. Sections are "[name]" lines, keys are key="value" lines; lines
// end in LF, CR LF or CR alike.
// Reading never fails: what cannot be understood is passed over and its
// keys read their defaults.
class Ini {
public:
    Ini(Storage& storage, std::string_view name);
    // A file outside the storage folder (settings); refusals go to `sink` when given.
    explicit Ini(std::filesystem::path file, EventSink* sink = nullptr);
    ~Ini();  // closes
    Ini(const Ini&) = delete;
    Ini& operator=(const Ini&) = delete;

    std::string read_string(std::string_view section, std::string_view key, std::string_view def) const;
    // A value that is not a number reads as the default.
    double read_real(std::string_view section, std::string_view key, double def) const;
    bool has(std::string_view section, std::string_view key) const;
    // The section is there with at least one key: the file holds INI text
    // that a reader of that section would take something from.
    bool has_keys(std::string_view section) const;
    // A section or key that would not read back as written is refused
    // (logged, nothing changes); a value's line breaks become spaces.
    void write_string(std::string_view section, std::string_view key, std::string_view value);
    void write_real(std::string_view section, std::string_view key, double value);

    // Why a name cannot be stored and read back as it is; empty when it can.
    static std::string section_problem(std::string_view name);
    static std::string key_problem(std::string_view key);

    // Stores the file when it was changed: a temporary file renamed into
    // place, so the file on disk is always whole. A file that was not read
    // whole is never stored (its rest would be lost). False when storing
    // failed or was refused.
    bool close();

    // Bytes beyond this are not read (the file still opens, with what came
    // before, but is never stored).
    static constexpr size_t kMaxRead = 64u << 20;
    // The most keys a file may hold, and sections too. The system's own
    // files hold a few hundred at most: one per catalogue song and the check
    // title, 100 in a timing table, 20 in the unlock record. A file with
    // more is refused (logged; it reads as empty and is never stored), and
    // its parse stops there: a few megabytes of tiny keys would otherwise
    // take hundreds of megabytes and seconds of a frame. A key given twice
    // counts twice.
    static constexpr size_t kMaxKeys = 4096;
    // Why the file reads as empty though it is not (more keys than
    // kMaxKeys); empty when it was read.
    const std::string& refusal() const { return refusal_; }

    // Each section that holds keys, with its keys in file order.
    using Contents = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;
    Contents contents() const;
    // What a file of these bytes holds, and what storing that file would write.
    static Contents parse_text(std::string_view text);
    static std::string store_text(std::string_view text);

    // Parsing and number forms, shared with tests.
    static bool parse_real(std::string_view text, double& out);
    static std::string format(double value);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;  // in file order
        std::unordered_map<std::string, size_t> index;          // first occurrence wins
    };
    Ini() = default;
    void load();
    // False when the file was refused (see kMaxKeys): it then holds nothing.
    bool parse(std::string_view text);
    void log(std::string_view what, std::string_view details) const;
    const std::string* find(std::string_view section, std::string_view key) const;
    Section& section_for_write(std::string_view name);
    std::string serialise() const;

    std::filesystem::path file_;
    std::string bad_name_;  // why the storage name was refused
    EventSink* sink_ = nullptr;
    bool unusable_folder_ = false;  // its storage's folder cannot be used: a store is not even tried
    bool whole_ = true;  // the file was read to its end (or is absent)
    std::string refusal_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> section_index_;
    bool dirty_ = false;
    bool closed_ = false;
};

} // namespace lirik
