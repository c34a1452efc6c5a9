#pragma once
// What both audio services share: the table of sounds (assets from id 0
// in the order added, streams from kFirstStream), handle numbering, and
// the last position of voices that have ended.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

struct OggVorbis_File;

namespace lirik {

// Downloaded songs are untrusted: a stream outside these plays as a failed
// sound (a rate near 2^31 makes each block cost seconds of decoding).
constexpr int kMinChannels = 1, kMaxChannels = 8;
constexpr long kMinRate = 8000, kMaxRate = 192000;
inline bool playable_format(int channels, long rate) {
    return channels >= kMinChannels && channels <= kMaxChannels && rate >= kMinRate && rate <= kMaxRate;
}

// Whether every stream chained in an opened OGG file is of a playable format.
bool all_streams_playable(OggVorbis_File& vf);

// Seconds of audio in an opened OGG file; none when its length is unknown
// or a stream in it is not of a playable format. Every voice opens its
// file by this test, so what passes it is what plays.
std::optional<double> playable_length(OggVorbis_File& vf);

// Seconds of audio in an OGG file; none when it is missing, no valid OGG,
// a stream in it is not of a playable format, or learning its length
// would read far more than the file (a run of megabytes that are no OGG
// after its last page).
std::optional<double> ogg_length(const std::filesystem::path& file);

// Whether a file of this length plays: some audio past its headers. A file
// of headers alone (a body cut short in its first audio page) opens, but
// its playback never moves.
inline bool plays(const std::optional<double>& length) { return length && *length > 0; }

// Whether an OGG file's stream is whole: the page that ends the file is a
// valid page (its checksum holds) and carries the end-of-stream flag. A
// body cut short anywhere, half way or a page before its end, still opens
// and plays up to the cut, so only this tells it from a song. Reads at most
// the longest page a stream can have from the file's end.
bool ogg_stream_whole(const std::filesystem::path& file);

class AudioBase : public Audio {
public:
    static constexpr int kFirstStream = 100000;
    static constexpr double kFirstHandle = 100001;
    static constexpr int kMaxVoices = 32;

    void set_sink(EventSink* sink) override { sink_ = sink; }
    int add_asset(std::string name, std::filesystem::path file) override;
    int find_asset(std::string_view name) const override;
    int asset_count() const override { return static_cast<int>(assets_.size()); }
    int create_stream(std::filesystem::path file) override;
    void destroy_stream(int sound) override;
    void set_asset_position(int sound, double seconds) override;
    bool opens_as_ogg(const std::filesystem::path& file) override {
        return ogg_stream_whole(file) && plays(ogg_length(file));
    }

protected:
    struct Sound {
        std::string name;  // asset name, or the stream's file name
        std::filesystem::path file;
        double start = 0;  // where the next play begins, seconds
    };
    const Sound* sound(int id) const;
    // Stops every voice of the sound (a stream that is destroyed).
    virtual void stop_sound(int id) = 0;

    double new_handle() { return next_handle_++; }
    // When all voices are taken, the one of lowest priority gives way to a
    // sound of at least its priority: its index, or -1 when none may.
    static int give_way(const std::vector<double>& priorities, double incoming);
    // Ended or stopped voices keep reading the position they had.
    void remember(double handle, double position);
    double remembered(double handle) const;
    void log(std::string_view what, std::string_view details) const {
        if (sink_) sink_->log(what, details);
    }

    EventSink* sink_ = nullptr;

private:
    std::vector<Sound> assets_;
    std::map<int, Sound> streams_;
    int next_stream_ = kFirstStream;
    double next_handle_ = kFirstHandle;
    std::map<double, double> ended_;
};

} // namespace lirik
