#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/game.h"

namespace lirik {
class Ini;
class SharedState;
class Storage;
}

namespace lirik::catalogue {

// One read pass: all 1,221 values, each file opened once. A missing file
// or key reads its default. A file is parsed again only when it changed
// since this object's last pass; every value is written on every pass.
class ReadPass {
public:
    void run(Storage& storage, SharedState& global);

private:
    static constexpr size_t kFiles = 6;
    struct Read {
        std::string name;
        Value value;
        unsigned long long mark = 0;  // of this pass's last write of it
    };
    // A file's values as the last pass read them, and the parse they came
    // from: while the storage hands back that same parse, they still hold.
    struct FileValues {
        std::shared_ptr<const Ini> from;
        std::vector<Read> values;
    };
    std::array<FileValues, kFiles> files_;
};

// The periodic reader: copies every key of the five catalogue files and
// the unlock record into the shared state, once at its creation and then
// every 15 frames, so a swapped-in catalogue or a new unlock shows without
// a restart.
class ObjRead : public Instance {
public:
    static constexpr const char* kName = "obj_read";
    void on_create() override;
    void on_alarm(int n) override;

private:
    ReadPass pass_;
};

// One pass that remembers no values (the storage still parses only
// the files that changed).
void read_pass(Storage& storage, SharedState& global);

} // namespace lirik::catalogue
