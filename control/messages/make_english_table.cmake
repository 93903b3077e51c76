# Turns english.txt into the rows of the built-in English table.
#   cmake -DIN=<english.txt> -DOUT=<english_table.inc> -P make_english_table.cmake
#
# english.txt is itself a language file: "NNNN=text" lines (four digits), section
# headers in square brackets, blank lines and lines starting with "#" are skipped. Any
# other line stops the build, so a mistyped number cannot vanish silently.

file(READ "${IN}" content)
# List separators and brackets would disturb the split into lines below.
string(REPLACE ";" "@SEMICOLON@" content "${content}")
string(REPLACE "[" "@LBRACKET@" content "${content}")
string(REPLACE "]" "@RBRACKET@" content "${content}")
string(REPLACE "\r" "" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

set(rows "// Generated from english.txt by make_english_table.cmake; edit english.txt instead.\n")
set(line_no 0)
foreach(line IN LISTS lines)
  math(EXPR line_no "${line_no} + 1")
  if(line STREQUAL "" OR line MATCHES "^#" OR line MATCHES "^@LBRACKET@")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9][0-9][0-9][0-9])=(.*)$")
    message(FATAL_ERROR "${IN}:${line_no}: not a \"NNNN=text\" line")
  endif()
  math(EXPR number "1${CMAKE_MATCH_1} - 10000")
  set(text "${CMAKE_MATCH_2}")
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  string(REPLACE "@LBRACKET@" "[" text "${text}")
  string(REPLACE "@RBRACKET@" "]" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "?" "\\?" text "${text}")
  string(APPEND rows "{${number}, \"${text}\"},\n")
endforeach()

file(WRITE "${OUT}" "${rows}")
