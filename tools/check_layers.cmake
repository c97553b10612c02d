# Checks that the engine's folders are layers that only point down.
#
# Run it by hand from the top of the tree (it needs nothing but CMake):
#   cmake -DSRC=src -DEXCEPTIONS=tools/layer_exceptions.txt -P tools/check_layers.cmake
# ctest runs it as source_layers. It prints one line per problem and fails
# when there is any.
#
# The folders of src/, bottom first:
#   platform base resources sound movie script screens app
# A source may include the headers of its own folder and of the folders
# below it, never of one above. Every source lies in one of these folders
# and includes only their headers. Only platform/ includes the headers of
# SDL, OpenGL, EGL, X11, FFmpeg, FreeType and fontconfig.
#
# EXCEPTIONS lists the upward includes that are still allowed, one
# "<source> <header>" pair a line, both relative to SRC (# starts a
# comment). The list can only shrink: a listed include that no longer
# occurs fails too, so that its line is deleted with the include.
#
# It also reports every include circle that spans two folders (headers
# that reach each other through includes), whether or not its includes
# are listed; circles inside one folder are allowed.

cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src> [-DEXCEPTIONS=<file>] -P check_layers.cmake")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

set(order platform base resources sound movie script screens app)
# The headers only platform/ includes (angle brackets).
set(platform_only_regex "^(SDL|GL/|GLES|KHR/|EGL/|X11/|libav|libsw|ft2build\\.h|freetype/|fontconfig/)")

set(problems "")
macro(problem text)
  list(APPEND problems "${text}")
endmacro()

# The listed upward includes, as "<source> <header>".
set(exceptions "")
if(DEFINED EXCEPTIONS AND NOT EXCEPTIONS STREQUAL "")
  if(NOT EXISTS "${EXCEPTIONS}")
    message(FATAL_ERROR "no exception list ${EXCEPTIONS}")
  endif()
  file(STRINGS "${EXCEPTIONS}" exception_lines)
  foreach(line IN LISTS exception_lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" " " line "${line}")
    if(NOT line MATCHES "^[^ ]+ [^ ]+$")
      problem("bad exception line (want \"<source> <header>\"): ${line}")
      continue()
    endif()
    list(APPEND exceptions "${line}")
  endforeach()
endif()
set(exceptions_used "")

function(folder_rank path out_rank out_folder)
  string(FIND "${path}" "/" slash)
  if(slash LESS 1)
    set(${out_rank} -1 PARENT_SCOPE)
    set(${out_folder} "" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${path}" 0 ${slash} folder)
  list(FIND order "${folder}" rank)
  set(${out_rank} ${rank} PARENT_SCOPE)
  set(${out_folder} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.hpp" "${SRC}/*.cpp" "${SRC}/*.c")
list(SORT sources)
set(headers "")
foreach(source IN LISTS sources)
  if(source MATCHES "\\.(h|hpp)$")
    list(APPEND headers "${source}")
  endif()
endforeach()

# Every include; the includes between headers make the graph the circles
# are looked for in (inc_<header> holds the headers it includes).
set(cross_edges "")
foreach(source IN LISTS sources)
  folder_rank("${source}" rank folder)
  if(rank LESS 0)
    problem("not in a known folder: ${source}")
    continue()
  endif()
  get_filename_component(source_dir "${source}" DIRECTORY)
  set(is_header FALSE)
  if(source MATCHES "\\.(h|hpp)$")
    set(is_header TRUE)
  endif()
  file(STRINGS "${SRC}/${source}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS include_lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(system_header "${CMAKE_MATCH_1}")
      if(NOT folder STREQUAL "platform" AND system_header MATCHES "${platform_only_regex}")
        problem("platform header outside platform/: ${source} includes <${system_header}>")
      endif()
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    if(NOT header MATCHES "/")
      # Beside the source.
      set(header "${source_dir}/${header}")
    endif()
    folder_rank("${header}" header_rank header_folder)
    if(header_rank LESS 0)
      problem("header of no known folder: ${source} includes \"${header}\"")
      continue()
    endif()
    if(header_rank GREATER rank)
      list(FIND exceptions "${source} ${header}" listed)
      if(listed LESS 0)
        problem("upward include: ${source} (${folder}/) includes ${header} (${header_folder}/)")
      else()
        list(APPEND exceptions_used "${source} ${header}")
      endif()
    endif()
    if(is_header AND EXISTS "${SRC}/${header}")
      list(APPEND inc_${source} "${header}")
      if(NOT header_folder STREQUAL folder)
        list(APPEND cross_edges "${source}>${header}")
      endif()
    endif()
  endforeach()
endforeach()

foreach(exception IN LISTS exceptions)
  list(FIND exceptions_used "${exception}" used)
  if(used LESS 0)
    problem("listed exception no longer occurs (delete its line): ${exception}")
  endif()
endforeach()

# Include circles across folders: every such circle has an include from
# one folder into another, so for each include a -> b between folders, a
# path from b back to a closes one. One search from each such b, recording
# how each header was reached.
set(searched "")
set(circles_seen "")
foreach(edge IN LISTS cross_edges)
  string(REPLACE ">" ";" pair "${edge}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  list(FIND searched "${to}" done)
  if(done LESS 0)
    list(APPEND searched "${to}")
    set(reach_${to} "${to}")
    set(queue "${to}")
    while(queue)
      list(POP_FRONT queue node)
      foreach(next IN LISTS inc_${node})
        list(FIND reach_${to} "${next}" known)
        if(known LESS 0)
          list(APPEND reach_${to} "${next}")
          set(via_${to}_${next} "${node}")
          list(APPEND queue "${next}")
        endif()
      endforeach()
    endwhile()
  endif()
  list(FIND reach_${to} "${from}" back)
  if(back LESS 0)
    continue()
  endif()
  # The path to -> ... -> from, then from -> to closes the circle.
  set(path "${from}")
  set(node "${from}")
  while(NOT node STREQUAL to)
    set(node "${via_${to}_${node}}")
    list(PREPEND path "${node}")
  endwhile()
  set(key ${path})
  list(SORT key)
  string(REPLACE ";" " " key "${key}")
  list(FIND circles_seen "${key}" seen)
  if(seen LESS 0)
    list(APPEND circles_seen "${key}")
    string(REPLACE ";" " -> " shown "${from};${path}")
    problem("include circle across folders: ${shown}")
  endif()
endforeach()

list(LENGTH sources source_count)
list(LENGTH exceptions exception_count)
if(problems)
  foreach(p IN LISTS problems)
    message("${p}")
  endforeach()
  list(LENGTH problems problem_count)
  message(FATAL_ERROR "${problem_count} layering problem(s) in ${source_count} sources")
endif()
message("layers hold: ${source_count} sources, ${exception_count} listed upward include(s)")
