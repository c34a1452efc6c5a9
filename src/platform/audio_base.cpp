#include "platform/audio_base.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace lirik {

namespace {
constexpr size_t kRememberedVoices = 256;

// A file opened to learn its length, read within a budget. The open looks
// back from the end for the last page, and over a long run of bytes that
// hold no page it reads the same bytes again for every step back: an OGG
// start followed by 100 MB of anything else takes half a minute, on the
// frame thread at a download's end. A whole file needs its headers, a
// look at its end and a few bisection steps; a short tail of something
// else costs little more. Reading more than the file and 64 MiB besides
// (some tens of milliseconds) ends the open.
constexpr long long kExtraReading = 64ll << 20;  // bytes

struct BudgetedFile {
    std::FILE* f;
    long long left;  // bytes still to be read
};

size_t budgeted_read(void* ptr, size_t size, size_t n, void* source) {
    auto* b = static_cast<BudgetedFile*>(source);
    if (b->left <= 0) {
        errno = EIO;  // a read error to the decoder, which ends the open
        return 0;
    }
    const size_t got = std::fread(ptr, size, n, b->f);
    b->left -= static_cast<long long>(got * size);
    return got;
}
int budgeted_seek(void* source, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<BudgetedFile*>(source)->f, static_cast<off_t>(offset), whence);
}
long budgeted_tell(void* source) { return static_cast<long>(ftello(static_cast<BudgetedFile*>(source)->f)); }

// An Ogg page: a 27-byte header ending in its count of lacing values, the
// lacing values (each a segment's length), then the segments.
constexpr size_t kPageHeader = 27;
constexpr size_t kMaxOggPage = kPageHeader + 255 + 255 * 255;
constexpr unsigned char kEndOfStream = 0x04;  // in the header type byte

// Whether a page starts at `at` and ends exactly at the end of `bytes`.
bool page_ends_here(std::vector<unsigned char>& bytes, size_t at) {
    unsigned char* p = bytes.data() + at;
    const size_t left = bytes.size() - at;
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return false;  // capture pattern, version 0
    const size_t header = kPageHeader + p[26];
    if (header > left) return false;
    size_t body = 0;
    for (size_t i = kPageHeader; i < header; ++i) body += p[i];
    if (header + body != left) return false;
    // The pattern may stand by chance in a page's data: the checksum decides.
    unsigned char stored[4];
    std::memcpy(stored, p + 22, 4);
    ogg_page page{p, static_cast<long>(header), p + header, static_cast<long>(body)};
    ogg_page_checksum_set(&page);
    const bool whole = std::memcmp(stored, p + 22, 4) == 0;
    std::memcpy(p + 22, stored, 4);
    return whole;
}

} // namespace

bool ogg_stream_whole(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> tail;
    bool read = false;
    const off_t size = fseeko(f, 0, SEEK_END) == 0 ? ftello(f) : -1;
    if (size >= 0) {
        const off_t from = std::max<off_t>(0, size - static_cast<off_t>(kMaxOggPage));
        tail.resize(static_cast<size_t>(size - from));
        read = fseeko(f, from, SEEK_SET) == 0 && std::fread(tail.data(), 1, tail.size(), f) == tail.size();
    }
    std::fclose(f);
    if (!read || tail.size() < kPageHeader) return false;
    // The last page is the one that ends where the file ends; a cut leaves
    // a part page there, or a whole page that does not end the stream.
    for (size_t at = tail.size() - kPageHeader;; --at) {
        if (page_ends_here(tail, at)) return (tail[at + 5] & kEndOfStream) != 0;
        if (at == 0) return false;
    }
}

bool all_streams_playable(OggVorbis_File& vf) {
    for (long link = 0, links = ov_streams(&vf); link < links; ++link) {
        const vorbis_info* info = ov_info(&vf, static_cast<int>(link));
        if (!info || !playable_format(info->channels, info->rate)) return false;
    }
    return true;
}

std::optional<double> playable_length(OggVorbis_File& vf) {
    const double t = ov_time_total(&vf, -1);
    if (!ov_info(&vf, -1) || t < 0 || !all_streams_playable(vf)) return std::nullopt;
    return t;
}

std::optional<double> ogg_length(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    BudgetedFile b{std::fopen(file.c_str(), "rb"), static_cast<long long>(size) + kExtraReading};
    if (!b.f) return std::nullopt;
    OggVorbis_File vf;
    const ov_callbacks io{budgeted_read, budgeted_seek, nullptr, budgeted_tell};
    std::optional<double> t;
    if (ov_open_callbacks(&b, &vf, nullptr, 0, io) == 0) {
        t = playable_length(vf);
        ov_clear(&vf);
    }
    std::fclose(b.f);
    return t;
}

int AudioBase::add_asset(std::string name, std::filesystem::path file) {
    assets_.push_back(Sound{std::move(name), std::move(file), 0});
    return static_cast<int>(assets_.size()) - 1;
}

int AudioBase::find_asset(std::string_view name) const {
    for (size_t i = 0; i < assets_.size(); ++i)
        if (assets_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AudioBase::create_stream(std::filesystem::path file) {
    int id = next_stream_++;
    std::string name = file.filename().string();
    streams_.emplace(id, Sound{std::move(name), std::move(file), 0});
    return id;
}

void AudioBase::destroy_stream(int sound) {
    if (!streams_.count(sound)) return;
    // The voices are stopped while the id still resolves; after the erase sound returns null for
    // it.
    stop_sound(sound);
    streams_.erase(sound);
}

void AudioBase::set_asset_position(int id, double seconds) {
    Sound* s = const_cast<Sound*>(sound(id));
    if (s) s->start = seconds > 0 ? seconds : 0;
}

const AudioBase::Sound* AudioBase::sound(int id) const {
    if (id >= 0 && id < static_cast<int>(assets_.size())) return &assets_[id];
    auto it = streams_.find(id);
    return it == streams_.end() ? nullptr : &it->second;
}

// Priorities 5, 2, 2 with an incoming 2 give index 1: the first of the lowest is chosen, and a tie
// may replace it. An incoming 1 gives -1, as does an empty list.
int AudioBase::give_way(const std::vector<double>& priorities, double incoming) {
    int low = -1;
    for (size_t i = 0; i < priorities.size(); ++i)
        if (low < 0 || priorities[i] < priorities[low]) low = static_cast<int>(i);
    return low >= 0 && priorities[low] <= incoming ? low : -1;
}

void AudioBase::remember(double handle, double position) {
    // Handles are numbered upwards, so the map's first key is the oldest handle; it is dropped at
    // the 257th entry and reads 0 from then on.
    ended_[handle] = position;
    while (ended_.size() > kRememberedVoices) ended_.erase(ended_.begin());
}

double AudioBase::remembered(double handle) const {
    auto it = ended_.find(handle);
    return it == ended_.end() ? 0 : it->second;
}

} // namespace lirik
