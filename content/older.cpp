/*
 * Turns the embedded record arrays into tables that callers read by reference. Each accessor
 * builds its table on the first call, in a function-local static, and returns that same table
 * afterwards. Strings stay views into the embedded records, while marks and windows are copied
 * into vectors. The sound list is derived from two other tables, so its first call builds those as
 * well.
 */
#include "content/older.h"

#include <map>
#include <string>

#include "content/older_record.h"
#include "content/songs.h"

namespace lirik::content {

const std::vector<OlderLyric>& older_lyrics() {
    static const std::vector<OlderLyric> all = [] {
        std::vector<OlderLyric> out;
        for (std::size_t i = 0; i < kOlderLyricRecordCount; ++i) {
            const OlderLyricRecord& r = kOlderLyricRecords[i];
            // The stored size sets the text's length, so a zero byte inside it would not cut it
            // short.
            out.push_back({r.object, r.flag, r.sound, r.priority, std::string_view(r.text, r.text_size)});
        }
        return out;
    }();
    return all;
}

const std::vector<StanzaSong>& stanza_songs() {
    static const std::vector<StanzaSong> all = [] {
        std::vector<StanzaSong> out;
        for (std::size_t i = 0; i < kStanzaSongRecordCount; ++i) {
            const StanzaSongRecord& r = kStanzaSongRecords[i];
            StanzaSong song{r.object, r.sound, r.priority, {}};
            for (std::size_t s = 0; s < r.stanza_count; ++s) {
                const StanzaRecord& st = r.stanzas[s];
                Stanza stanza{st.text, {}};
                // The count is in pairs, not doubles: window 1 reads entries 2 and 3, so two
                // windows need four doubles.
                for (std::size_t w = 0; w < st.window_count; ++w)
                    stanza.windows.push_back({st.windows[2 * w], st.windows[2 * w + 1]});
                song.stanzas.push_back(std::move(stanza));
            }
            out.push_back(std::move(song));
        }
        return out;
    }();
    return all;
}

const std::vector<SecondMarkTable>& second_mark_tables(std::string_view object) {
    static const std::map<std::string, std::vector<SecondMarkTable>, std::less<>> by_object = [] {
        std::map<std::string, std::vector<SecondMarkTable>, std::less<>> out;
        for (std::size_t i = 0; i < kSecondMarkRecordCount; ++i) {
            const SecondMarkRecord& r = kSecondMarkRecords[i];
            // The first record of an object creates its vector; later ones append, which keeps
            // record order.
            out[r.object].push_back({r.flag, std::vector<int>(r.marks, r.marks + r.mark_count)});
        }
        return out;
    }();
    // An unknown object needs something that outlives the call, since the result is a reference.
    static const std::vector<SecondMarkTable> none;
    auto it = by_object.find(object);
    return it == by_object.end() ? none : it->second;
}

const std::vector<OlderListBlock>& older_list_blocks() {
    static const std::vector<OlderListBlock> all = [] {
        std::vector<OlderListBlock> out;
        for (std::size_t i = 0; i < kOlderListRecordCount; ++i) {
            const OlderListRecord& r = kOlderListRecords[i];
            out.push_back({r.song, r.second_counter, std::vector<double>(r.marks, r.marks + r.mark_count)});
        }
        return out;
    }();
    return all;
}

const std::vector<std::string_view>& older_sound_list() {
    // Only the stanza sounds that no built-in song already has.
    static const std::vector<std::string_view> list = [] {
        std::vector<std::string_view> out;
        for (const StanzaSong& s : stanza_songs()) {
            bool built_in = false;
            // Sounds compare by content. songs() must not come to call this function, because
            // re-entering a static's initialiser is undefined.
            for (const Song& song : songs()) built_in = built_in || song.sound == s.sound;
            if (!built_in) out.push_back(s.sound);
        }
        return out;
    }();
    return list;
}

} // namespace lirik::content
