# The build runs moc through a wrapper that drops Qt's and the system's include folders
# (cmake/XhHelpers.cmake, _xh_make_lean_moc). Its output must be what Qt's moc writes with
# every include folder, but for the headers Qt's headers have moc include for types the file
# does not name: over lean_moc/leanmocsample.h, which uses every kind of meta-object
# declaration, lean_moc/leanmoccursor.h, whose signal passes such a type, and every file of
# the tree that declares more than Q_OBJECT (properties, invokables, enums, flags, class
# information, ...). Run as `cmake -P` with
#   REAL_MOC    Qt's moc
#   LEAN_MOC    the build's wrapper
#   SOURCE_DIR  the source tree
#   WORK_DIR    a folder for the outputs
#   COMPILER    the C++ compiler (its predefined macros, as automoc gives them to moc)
#   INCLUDES    Qt's and the compiler's include folders, separated by |
# registered as the test cmake_lean_moc.
foreach(_v REAL_MOC LEAN_MOC SOURCE_DIR WORK_DIR COMPILER INCLUDES)
  if(NOT ${_v})
    message(FATAL_ERROR "lean_moc.cmake needs -D${_v}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${COMPILER} -dM -E -x c++ /dev/null
  OUTPUT_FILE ${WORK_DIR}/moc_predefs.h RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "the compiler's predefined macros: ${_rc}")
endif()

set(_sample ${CMAKE_CURRENT_LIST_DIR}/lean_moc/leanmocsample.h)
set(_cursor ${CMAKE_CURRENT_LIST_DIR}/lean_moc/leanmoccursor.h)
set(_files ${_sample} ${_cursor})
file(GLOB_RECURSE _tree ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/tests/*.h
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp)
foreach(_f IN LISTS _tree)
  file(STRINGS ${_f} _meta REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
  if(NOT _meta)
    continue()
  endif()
  file(STRINGS ${_f} _more LIMIT_COUNT 1 REGEX
       "Q_(PROPERTY|INVOKABLE|ENUM|FLAG|DECLARE_FLAGS|DECLARE_INTERFACE|CLASSINFO|INTERFACES|PLUGIN_METADATA|SIGNAL|SLOT|SCRIPTABLE|REVISION|PRIVATE_|DISABLE_COPY|MOC_)")
  if(_more)
    list(APPEND _files ${_f})
  endif()
endforeach()
list(REMOVE_DUPLICATES _files)

string(REPLACE "|" ";" _system "${INCLUDES}")
set(_options -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB -DQT_SQL_LIB -DQT_NETWORK_LIB
    -DQT_PRINTSUPPORT_LIB -DQT_TESTLIB_LIB -DQT_NO_DEBUG -I${SOURCE_DIR}/src)
foreach(_i IN LISTS _system)
  list(APPEND _options -I${_i})
endforeach()

# Runs <moc> on <file> with <args> into <out>; fails the test when moc fails.
function(run_moc moc file out)
  get_filename_component(_dir ${file} DIRECTORY)
  execute_process(COMMAND ${moc} ${ARGN} -I${_dir} --include ${WORK_DIR}/moc_predefs.h -o ${out} ${file}
    RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${moc} on ${file}: ${_rc}\n${_err}")
  endif()
endfunction()

set(_n 0)
set(_different "")
foreach(_f IN LISTS _files)
  math(EXPR _n "${_n} + 1")
  run_moc(${REAL_MOC} ${_f} ${WORK_DIR}/real_${_n}.cpp ${_options})
  run_moc(${LEAN_MOC} ${_f} ${WORK_DIR}/lean_${_n}.cpp ${_options})
  file(READ ${WORK_DIR}/real_${_n}.cpp _real)
  file(READ ${WORK_DIR}/lean_${_n}.cpp _lean)
  # An include the lean output lacks may only be one Qt's headers asked for, of a type the
  # file does not name.
  file(READ ${_f} _text)
  string(TOLOWER "${_text}" _text)
  string(REGEX MATCHALL "#include <[^>\n]*>" _includes "${_real}")
  foreach(_inc IN LISTS _includes)
    string(FIND "${_lean}" "${_inc}\n" _at)
    if(_at EQUAL -1 AND _inc MATCHES "<(.*/)?([A-Za-z0-9_]+)(\\.h)?>$")
      string(TOLOWER "${CMAKE_MATCH_2}" _type)
      string(FIND "${_text}" "${_type}" _named)
      if(_named EQUAL -1)
        string(REPLACE "${_inc}\n" "" _real "${_real}")
      endif()
    endif()
  endforeach()
  if(NOT _real STREQUAL _lean)
    list(APPEND _different "${_f} (${WORK_DIR}/real_${_n}.cpp, lean_${_n}.cpp)")
  endif()
  if(_f STREQUAL _sample)
    set(_sample_output "${_lean}")
  elseif(_f STREQUAL _cursor)
    set(_cursor_output "${_lean}")
  endif()
endforeach()
if(_different)
  string(REPLACE ";" "\n  " _list "${_different}")
  message(FATAL_ERROR "moc without Qt's include folders writes other code for:\n  ${_list}")
endif()

# The sample's code has what the comparison is about: the signal from the tree's own macro,
# the flags, the gadget's property, the namespace's enum, the arguments that point to Qt's
# QObject classes registered as meta-types.
foreach(_want changedByMacro LocateOptions cents Stage picked exec "fromType< QComboBox* >"
              "fromType< QLineEdit* >")
  string(FIND "${_sample_output}" "${_want}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "the sample's meta-object code lacks ${_want}")
  endif()
endforeach()

# The cursor's signal: the wrapper gave moc Qt's folders, and the output includes its header.
string(FIND "${_cursor_output}" "#include <QtGui/qtextcursor.h>" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "the meta-object code of a signal passing QTextCursor lacks its header")
endif()

# The include folder given as two arguments (-I <folder>) stays with its folder.
run_moc(${LEAN_MOC} ${_sample} ${WORK_DIR}/lean_split.cpp ${_options} -I ${CMAKE_CURRENT_LIST_DIR}/lean_moc)
file(READ ${WORK_DIR}/lean_split.cpp _split)
if(NOT _split STREQUAL _sample_output)
  message(FATAL_ERROR "the wrapper changed the meta-object code of -I given as two arguments")
endif()
list(LENGTH _files _count)
message(STATUS "the same meta-object code with and without Qt's include folders: ${_count} files")
