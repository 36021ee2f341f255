# The tests include <QTest> (the test functions), never <QtTest>, the header of the whole
# module: every source that includes it pays for the module's every header. Run as
# `cmake -P` with -DSOURCE_DIR=<the source tree>, registered as the test cmake_test_includes.
file(GLOB_RECURSE _sources ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h)
set(_found "")
foreach(_f ${_sources})
  file(STRINGS ${_f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]QtTest(/QtTest)?[>\"]")
  if(_lines)
    file(RELATIVE_PATH _rel ${SOURCE_DIR} ${_f})
    list(APPEND _found ${_rel})
  endif()
endforeach()
if(_found)
  list(JOIN _found "\n  " _list)
  message(FATAL_ERROR "these include <QtTest>, the whole module; include <QTest>:\n  ${_list}")
endif()
list(LENGTH _sources _count)
message(STATUS "${_count} test sources, none includes <QtTest>")
