# Writes the C++ source that embeds the built-in songs: run at build time as
#   cmake -DCONTENT_DIR=<content> -DOUT=<file.cpp> -P embed_content.cmake
# The lyric texts go in as byte arrays so that their CR LF pairs survive
# exactly; marks and labels are checked here so that a bad line stops the
# build instead of reaching the app.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/read_manifest.cmake)
read_song_manifest(${CONTENT_DIR}/songs.tsv rows)

set(body "")
set(records "")
foreach(row IN LISTS rows)
  song_field(${row} ROW num)
  song_field(${row} FLAG flag)
  song_field(${row} BUTTON button)
  song_field(${row} OBJECT object)
  song_field(${row} SOUND sound)
  song_field(${row} PRIORITY priority)
  song_field(${row} TEST test)
  song_field(${row} CREATE create)
  song_field(${row} LABEL label)

  if(NOT label MATCHES "^[A-Za-z0-9 .,'()!-]+$")
    message(FATAL_ERROR "songs.tsv row ${num}: label holds a character it may not: ${label}")
  endif()

  file(READ ${CONTENT_DIR}/lyrics/${object}.txt hex HEX)
  if(hex MATCHES "^(..)*[89a-f]")
    message(FATAL_ERROR "lyrics/${object}.txt: holds a byte outside ASCII")
  endif()
  string(LENGTH "${hex}" hex_len)
  math(EXPR text_size "${hex_len} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")

  file(STRINGS ${CONTENT_DIR}/marks/${object}.txt marks)
  set(mark_list "")
  foreach(m IN LISTS marks)
    if(NOT m MATCHES "^[0-9]+(\\.[0-9]+)?$")
      message(FATAL_ERROR "marks/${object}.txt: not a time in seconds: '${m}'")
    endif()
    string(APPEND mark_list "${m}, ")
  endforeach()
  list(LENGTH marks mark_count)

  string(APPEND body "const char kText${num}[] = {\n    ${bytes}};\n")
  string(APPEND body "const double kMarks${num}[] = {${mark_list}};\n\n")
  if("${test}" STREQUAL "at_or_above")
    set(at_or_above_value true)
  elseif("${test}" STREQUAL "above")
    set(at_or_above_value false)
  else()
    message(FATAL_ERROR "songs.tsv row ${num}: test is 'above' or 'at_or_above', not '${test}'")
  endif()
  if("${create}" STREQUAL "up2")
    set(moves_up_value true)
  elseif("${create}" STREQUAL "none")
    set(moves_up_value false)
  else()
    message(FATAL_ERROR "songs.tsv row ${num}: create is 'up2' or 'none', not '${create}'")
  endif()
  string(APPEND records "    {${num}, \"${flag}\", \"${button}\", \"${object}\", \"${sound}\", ${priority}, ${at_or_above_value}, "
                        "${moves_up_value}, \"${label}\", kText${num}, ${text_size}, kMarks${num}, ${mark_count}},\n")
endforeach()

list(LENGTH rows count)
file(WRITE ${OUT} "// Generated from content/ by embed_content.cmake; do not edit.
#include \"content/song_record.h\"

namespace lirik::content {

namespace {

${body}} // namespace

const SongRecord kSongRecords[] = {
${records}};
const std::size_t kSongRecordCount = ${count};

} // namespace lirik::content
")
