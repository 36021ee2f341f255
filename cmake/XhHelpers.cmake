# Helpers every CMakeLists.txt of the tree uses. docs/BUILD.md describes the build as a whole.

# xh_glob_library(<name> [DEPS ...]): a static library of every .h/.cpp/.qrc in the current folder.
function(xh_glob_library name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# A module of the client (src/platform/modules/Modules.h): a shared object of ours that the
# program loads the first time it needs the part, with the large libraries that part stands
# on. It is put beside xhclient, where the program looks for it first.
#   xh_add_module(<name> SOURCES ... LIBS ...)
function(xh_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${M_LIBS})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/src/client/app)
endfunction()

# <lib> loads <module> through ModuleEntry: the module's built file as the definition
# <define>, and the module built with every program that links <lib>.
function(xh_use_module lib module define)
  target_compile_definitions(${lib} PRIVATE ${define}="$<TARGET_FILE:${module}>")
  target_link_libraries(${lib} PUBLIC xh_platform_modules)
  add_dependencies(${lib} ${module})
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, so that new folders join the build by themselves.
function(xh_add_subfolders)
  # CONFIGURE_DEPENDS: a folder that gains a CMakeLists.txt joins at the next build.
  file(GLOB _lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT _lists)
  foreach(_l ${_lists})
    get_filename_component(_d ${_l} DIRECTORY)
    add_subdirectory(${_d})
  endforeach()
endfunction()

# ---------------------------------------------------------------------------------------------
# Tests
#
# xh_add_test(<name> SOURCES ... LIBS ... [DEFINITIONS ...] [INCLUDES ...] [DEPENDS ...])
#
# One Qt Test class (the QTEST_MAIN, QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN of its sources, or
# XH_TEST_MAIN_APP(TestClass, ApplicationClass) for a test that needs an application object of
# its own: tests/tools/xhtestmain.h),
# registered with CTest as <name>. The tests of one folder share one executable, named after
# the folder (tests/client/shell -> tests_client_shell): one automoc step and one link for the
# folder instead of one per test. Its first argument names the test to run, the rest go to
# Qt Test, so `ctest -R <name>` and `tests_client_shell shell_toolbar -functions` work as
# before. A folder's new test joins its executable by itself.
#
# Because the sources of a folder end up in one program, helper classes of a test file belong
# in an anonymous namespace (two files defining the same class name would otherwise clash).
# DEFINITIONS are compile definitions the test needs and INCLUDES folders it includes from
# (a fixture of a neighbouring test folder), both given to the folder's executable;
# DEPENDS are targets built before it (for example a program the test starts); ARGS are Qt
# Test's arguments the test runs with (a test function of the file: one file split into several
# CTest tests that run side by side, each named by its own xh_add_test).
function(xh_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEFINITIONS;INCLUDES;DEPENDS;ARGS" ${ARGN})
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${_rel}" _group)
  if(NOT TARGET ${_group})
    add_executable(${_group})
    set_property(TARGET ${_group} PROPERTY XH_TEST_ENTRIES "")
    # Deferred call arguments are read when the call runs: bake the name in now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _xh_finish_test_group ${_group})")
  endif()

  set(_class "")
  set(_sources "")
  set(_cpps "")
  foreach(_s IN LISTS T_SOURCES)
    get_filename_component(_abs ${_s} ABSOLUTE)
    list(APPEND _sources ${_abs})
    if(_abs MATCHES "\\.(cpp|cc|cxx)$")
      list(APPEND _cpps ${_abs})
      file(STRINGS ${_abs} _main REGEX "^[ \t]*(QTEST_(APPLESS_|GUILESS_)?MAIN|XH_TEST_MAIN_APP)[ \t]*\\([ \t]*[A-Za-z_][A-Za-z_0-9]*")
      if(_main)
        string(REGEX REPLACE ".*MAIN(_APP)?[ \t]*\\([ \t]*([A-Za-z_][A-Za-z_0-9]*).*" "\\2" _class "${_main}")
      endif()
    endif()
  endforeach()
  if(NOT _class)
    message(FATAL_ERROR "xh_add_test(${name}): none of its sources has a QTEST_MAIN, QTEST_GUILESS_MAIN, QTEST_APPLESS_MAIN or XH_TEST_MAIN_APP line")
  endif()

  target_sources(${_group} PRIVATE ${_sources})
  target_link_libraries(${_group} PRIVATE Qt6::Test ${T_LIBS})
  if(T_DEFINITIONS)
    # On the whole executable: a source with definitions of its own would leave its unity batch.
    target_compile_definitions(${_group} PRIVATE ${T_DEFINITIONS})
  endif()
  if(T_INCLUDES)
    target_include_directories(${_group} PRIVATE ${T_INCLUDES})
  endif()
  if(T_DEPENDS)
    add_dependencies(${_group} ${T_DEPENDS})
  endif()
  set_property(TARGET ${_group} APPEND PROPERTY XH_TEST_ENTRIES "${name}=${_class}")

  add_test(NAME ${name} COMMAND ${_group} ${name} ${T_ARGS})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_NO_GLIB=1;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;XH_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
  if(XH_TEST_ENVIRONMENT)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${XH_TEST_ENVIRONMENT})
  endif()
  if(XH_SANITIZE)
    # See XH_ASAN_OPTIONS (cmake/XhBuildOptions.cmake): the web engine's own size mismatch.
    # The page view (xh_platform_web) loads the web engine's module when it makes a view.
    foreach(_l IN LISTS T_LIBS)
      _xh_links(${_l} "Qt6::WebEngineCore;Qt6::WebEngineWidgets;xh_platform_web" _web)
      if(_web)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=${XH_ASAN_OPTIONS}:new_delete_type_mismatch=0")
        break()
      endif()
    endforeach()
  endif()
endfunction()

# Writes the folder executable's main(): a table from test name to the test's entry, which
# tests/tools/xhtestmain.h makes of each QTEST_*MAIN.
function(_xh_finish_test_group group)
  get_property(_entries TARGET ${group} PROPERTY XH_TEST_ENTRIES)
  set(_decls "")
  set(_rows "")
  set(_seen "")
  foreach(_e IN LISTS _entries)
    string(REPLACE "=" ";" _pair "${_e}")
    list(GET _pair 0 _name)
    list(GET _pair 1 _class)
    if(NOT _class IN_LIST _seen)
      string(APPEND _decls "int xhTestEntry_${_class}(int argc, char *argv[]);\n")
      list(APPEND _seen ${_class})
    endif()
    string(APPEND _rows "    {\"${_name}\", xhTestEntry_${_class}},\n")
  endforeach()
  set(_file ${CMAKE_CURRENT_BINARY_DIR}/${group}_main.cpp)
  file(CONFIGURE OUTPUT ${_file} @ONLY CONTENT [=[
// Made by xh_add_test (cmake/XhHelpers.cmake): the tests of one folder in one program.
// The first argument names the test; the others are Qt Test's.
#include <cstdio>
#include <cstring>

@_decls@
namespace {
struct Entry {
    const char *name;
    int (*run)(int argc, char *argv[]);
};
const Entry entries[] = {
@_rows@};
} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 2) {
        for (const Entry &e : entries) {
            if (std::strcmp(argv[1], e.name) == 0) {
                argv[1] = argv[0];
                return e.run(argc - 1, argv + 1);
            }
        }
    }
    std::fprintf(stderr, "usage: %s <test> [Qt Test options]\ntests:\n", argv[0]);
    for (const Entry &e : entries)
        std::fprintf(stderr, "  %s\n", e.name);
    return 2;
}
]=])
  target_sources(${group} PRIVATE ${_file})
  if(NOT XH_PCH)
    # Without the precompiled header the entry macro comes in as a forced include.
    target_compile_options(${group} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/tools/xhtestmain.h)
  endif()
endfunction()

# ---------------------------------------------------------------------------------------------
# Precompiled headers and test build flags, applied to every target of src/, tests/ and bench/
# once all folders are read (xh_finish_targets at the end of the top CMakeLists.txt), so that
# new libraries and executables get them without a line of their own.
#
# Three precompiled headers are built once each and reused by every target of their kind:
#   core  Qt Core and the standard library: targets that do not link Qt Widgets (server, common, ...)
#   gui   core plus Qt Gui, Widgets and Sql: the client's libraries and xhclient
#   test  gui plus Qt Test: every target under tests/ and bench/
# A precompiled header is only used by a compile with the same flags and the same definitions
# of the macros it reads (and, should it be refused, the include paths of its headers), so each
# target links the Qt modules of its kind's header, and test targets get the light debug
# information the test PCH was made with (XH_TEST_DEBUG_INFO). The build runs with
# -Winvalid-pch: a refused precompiled header shows as a warning (an error in CI).
# A target with compile options of its own keeps its own flags and does without; setting the
# target property XH_PCH to OFF opts a target out. A target with the property XH_BARE set
# gets none of this (no header, no libraries of its kind): a benchmark's floor program that
# must link only what it names.

set(XH_PCH_CORE_HEADERS
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QJsonValue> <QList> <QMap> <QObject> <QPointer> <QRegularExpression> <QSet> <QString>
  <QStringList> <QTimer> <QVariant>
  <algorithm> <cmath> <functional> <map> <memory> <optional> <stdexcept> <vector>)
set(XH_PCH_GUI_HEADERS ${XH_PCH_CORE_HEADERS}
  <QAction> <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QDialog> <QFormLayout> <QGridLayout>
  <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu>
  <QPainter> <QPushButton> <QShowEvent> <QSqlDatabase> <QSqlError> <QSqlQuery> <QStandardItemModel>
  <QStyledItemDelegate> <QTableView> <QToolBar> <QToolButton> <QTreeView> <QVBoxLayout> <QWidget>)
set(XH_PCH_TEST_HEADERS ${XH_PCH_GUI_HEADERS}
  <QTest> <QSignalSpy> <QTemporaryDir> <QUuid>
  "${PROJECT_SOURCE_DIR}/tests/tools/xhtestmain.h")

# Every target made in dir and below.
function(_xh_collect_targets dir out)
  get_property(_t DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_s IN LISTS _subs)
    _xh_collect_targets(${_s} _more)
    list(APPEND _t ${_more})
  endforeach()
  set(${out} ${_t} PARENT_SCOPE)
endfunction()

# Whether target (or anything it links, transitively) is one of wanted.
function(_xh_links target wanted out)
  set(_todo ${target})
  set(_seen "")
  set(_found FALSE)
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    if(_t IN_LIST wanted)
      set(_found TRUE)
      break()
    endif()
    if(NOT TARGET ${_t})
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    get_target_property(_imported ${_t} IMPORTED)
    set(_libs "")
    if(NOT _imported AND NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_l ${_t} LINK_LIBRARIES)
      if(_l)
        list(APPEND _libs ${_l})
      endif()
    endif()
    get_target_property(_il ${_t} INTERFACE_LINK_LIBRARIES)
    if(_il)
      list(APPEND _libs ${_il})
    endif()
    foreach(_x IN LISTS _libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _x "${_x}")
      if(NOT _x MATCHES "^\\$<" AND NOT _x IN_LIST _seen)
        list(APPEND _todo ${_x})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

function(_xh_make_pch kind)
  set(_src ${PROJECT_BINARY_DIR}/xh_pch/xh_pch_${kind}.cpp)
  file(CONFIGURE OUTPUT ${_src} CONTENT "// The precompiled headers of kind ${kind} are built with this file's flags.\n")
  add_library(xh_pch_${kind} STATIC ${_src})
  set_target_properties(xh_pch_${kind} PROPERTIES AUTOMOC OFF AUTORCC OFF UNITY_BUILD OFF)
  string(TOUPPER ${kind} _k)
  target_precompile_headers(xh_pch_${kind} PRIVATE ${XH_PCH_${_k}_HEADERS})
endfunction()

# moc follows every #include it can find, so with Qt's include folders it reads Qt Widgets
# (some 350 headers) again for each header it is run on: a second of processor time per
# header, where the header itself takes 30 ms, and most of automoc's share of the build. What
# moc takes from Qt's headers is little: moc knows Q_OBJECT, signals, slots, Q_PROPERTY,
# Q_INVOKABLE and the rest itself; from Qt's headers it learns which classes are QObjects (a
# signal's QComboBox * argument is then registered as a meta-type) and the headers Qt's own
# headers name with Q_MOC_INCLUDE (QTextCursor's beside QTextDocument, ...), which it includes
# in its output for the types of Qt's properties and signals. So moc runs through a wrapper
# that gives it the include folders of the source and build trees only, and Qt's QObject
# classes as a list of one-line declarations read from Qt's headers when the tree is
# configured (xh_moc/qobjects.h); a file that names one of the types Qt has moc include gets
# every include folder. tests/cmake/lean_moc.cmake compares the outputs with Qt's moc.
set(XH_LEAN_MOC_PROGRAM ${PROJECT_BINARY_DIR}/xh_moc/moc)
function(_xh_make_lean_moc out)
  get_target_property(_real Qt6::moc LOCATION)
  # The types Qt's headers have moc include for them: <QtGui/qtextcursor.h> -> qtextcursor.
  get_target_property(_core_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  set(_qt_root "")
  foreach(_d IN LISTS _core_dirs)
    if(_d MATCHES "/QtCore$")
      get_filename_component(_qt_root ${_d} DIRECTORY)
    endif()
  endforeach()
  set(_types "")
  if(_qt_root)
    execute_process(COMMAND grep -rhoE "Q_MOC_INCLUDE\\([^)]*\\)" ${_qt_root}
      OUTPUT_VARIABLE _found RESULT_VARIABLE _rc)
    string(REGEX MATCHALL "Q_MOC_INCLUDE\\([^)]*\\)" _found "${_found}")
    foreach(_inc IN LISTS _found)
      if(_inc MATCHES "[</\"]([A-Za-z0-9_]+)(\\.h)?[>\"]")
        string(TOLOWER "${CMAKE_MATCH_1}" _type)
        list(APPEND _types ${_type})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _types)
  endif()
  # Qt's QObject classes: a class whose declaration holds Q_OBJECT before the next class.
  set(_qobjects "")
  if(_qt_root)
    file(GLOB _qt_headers ${_qt_root}/Qt*/*.h)
    execute_process(COMMAND awk [=[
/^[ \t]*class[ \t]/ && !/;[ \t]*$/ {
  line = $0; sub(/[:{].*/, "", line); gsub(/^[ \t]+|[ \t]+$/, "", line)
  n = split(line, w, /[ \t]+/); current = w[n]; next
}
/^[ \t]*Q_OBJECT/ { if (current ~ /^[A-Za-z_][A-Za-z_0-9]*$/ && !seen[current]++) print "class " current " { Q_OBJECT };"; current = "" }
]=] ${_qt_headers} OUTPUT_VARIABLE _qobjects RESULT_VARIABLE _rc)
  endif()
  if(NOT _types OR NOT _qobjects MATCHES "class QWidget ")
    message(STATUS "moc: Qt's headers not read; moc runs with every include folder")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/xh_moc/qobjects.h CONTENT
       "// Qt's QObject classes for moc (cmake/XhHelpers.cmake, _xh_make_lean_moc).\n${_qobjects}")
  list(SORT _types)
  string(REPLACE ";" "|" _types "${_types}")
  set(_wrapper ${XH_LEAN_MOC_PROGRAM})
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/xh_moc/moc.in @ONLY CONTENT [=[
#!/bin/sh
# Qt's moc with the include folders of the source and build trees only (cmake/XhHelpers.cmake),
# unless the file names a type whose header Qt's headers have moc include.
src='@PROJECT_SOURCE_DIR@'
bin='@PROJECT_BINARY_DIR@'
for input do :; done
if [ -f "$input" ] && grep -qiE '@_types@' "$input"; then
  exec '@_real@' "$@"
fi
next_is_dir=0
for arg do
  shift
  if [ $next_is_dir = 1 ]; then
    set -- "$@" "$arg"
    next_is_dir=0
    continue
  fi
  case $arg in
    -I) next_is_dir=1 ;;
    -I"$src"|-I"$src"/*|-I"$bin"|-I"$bin"/*) ;;
    -I*) continue ;;
  esac
  set -- "$@" "$arg"
done
exec '@_real@' --include '@PROJECT_BINARY_DIR@/xh_moc/qobjects.h' "$@"
]=])
  file(COPY_FILE ${PROJECT_BINARY_DIR}/xh_moc/moc.in ${_wrapper} ONLY_IF_DIFFERENT)
  file(CHMOD ${_wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${out} ${_wrapper} PARENT_SCOPE)
endfunction()

function(xh_finish_targets)
  # The same test macros for every test target, so that one precompiled <QTest> serves them
  # all (Qt's own values differ per folder). No test uses QFINDTESTDATA; tests find their
  # fixtures through XH_SOURCE_DIR.
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS
    "QT_TESTLIB_LIB;QT_TESTCASE_BUILDDIR=\"${PROJECT_BINARY_DIR}\";QT_TESTCASE_SOURCEDIR=\"${PROJECT_SOURCE_DIR}\"")

  _xh_collect_targets(${PROJECT_SOURCE_DIR} _every)
  # The targets that compile something (not the custom and interface ones).
  set(_all "")
  foreach(_t IN LISTS _every)
    get_target_property(_type ${_t} TYPE)
    if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
      list(APPEND _all ${_t})
    endif()
  endforeach()
  if(XH_LEAN_MOC)
    _xh_make_lean_moc(_moc)
    foreach(_t IN LISTS _all)
      get_target_property(_automoc ${_t} AUTOMOC)
      if(_automoc AND _moc)
        set_property(TARGET ${_t} PROPERTY AUTOMOC_EXECUTABLE ${_moc})
      endif()
    endforeach()
  endif()
  set(_gui_libs Qt6::Widgets Qt6::Sql)
  set(_test_libs Qt6::Test Qt6::Widgets Qt6::Network Qt6::Sql)
  if(XH_PCH)
    _xh_make_pch(core)
    target_link_libraries(xh_pch_core PRIVATE Qt6::Core)
    _xh_make_pch(gui)
    target_link_libraries(xh_pch_gui PRIVATE ${_gui_libs})
    _xh_make_pch(test)
    target_link_libraries(xh_pch_test PRIVATE ${_test_libs})
    if(XH_TEST_DEBUG_INFO)
      target_compile_options(xh_pch_test PRIVATE ${XH_TEST_DEBUG_INFO})
    endif()
    # The test code's own optimisation (XH_TEST_OPTIMIZE) has headers of its own: a header
    # made at -O2 serves no compile at -O0 (__OPTIMIZE__), and the benchmarks keep -O2.
    if(XH_TEST_OPTIMIZE)
      set(XH_PCH_TESTCODE_HEADERS ${XH_PCH_TEST_HEADERS})
      _xh_make_pch(testcode)
      target_link_libraries(xh_pch_testcode PRIVATE ${_test_libs})
      target_compile_options(xh_pch_testcode PRIVATE ${XH_TEST_DEBUG_INFO} ${XH_TEST_OPTIMIZE})
    endif()
  endif()

  foreach(_t IN LISTS _all)
    get_target_property(_bare ${_t} XH_BARE)
    if(_bare)
      continue()
    endif()
    get_target_property(_dir ${_t} SOURCE_DIR)
    if(_dir MATCHES "^${PROJECT_SOURCE_DIR}/(tests|bench)(/|$)")
      set(_kind test)
    elseif(_dir MATCHES "^${PROJECT_SOURCE_DIR}/src(/|$)")
      _xh_links(${_t} "Qt6::Widgets" _gui)
      _xh_links(${_t} "Qt6::Core" _core)
      if(_gui)
        set(_kind gui)
      elseif(_core)
        set(_kind core)
      else()
        continue()
      endif()
    else()
      continue()
    endif()

    # Options of its own (beyond those of its folder) mean flags the shared headers were not made with.
    get_target_property(_own ${_t} COMPILE_OPTIONS)
    get_property(_dir_opts DIRECTORY ${_dir} PROPERTY COMPILE_OPTIONS)
    set(_plain TRUE)
    if(_own AND NOT "${_own}" STREQUAL "${_dir_opts}")
      set(_plain FALSE)
    endif()

    if(_kind STREQUAL "gui")
      target_link_libraries(${_t} PRIVATE ${_gui_libs})
    elseif(_kind STREQUAL "test")
      target_link_libraries(${_t} PRIVATE ${_test_libs})
      # A program of the tests or benchmarks that runs the client's code answers its message
      # boxes on the box shown (tests/tools/boxpresser.h): the presser's objects go into it.
      get_target_property(_type ${_t} TYPE)
      if(_type STREQUAL "EXECUTABLE" AND TARGET xh_testboxes)
        _xh_links(${_t} "xh_client_foundation" _client)
        if(_client)
          target_link_libraries(${_t} PRIVATE xh_testboxes)
        endif()
      endif()
      if(XH_TEST_DEBUG_INFO AND _plain)
        target_compile_options(${_t} PRIVATE ${XH_TEST_DEBUG_INFO})
      endif()
      # Test code itself is compiled for a short compile (-O0: a fifth less processor time
      # than -Og, and that a third less than -O2, on a batch of client tests) with its own
      # precompiled headers; the benchmarks under bench/ are timed and keep the build type's
      # optimisation, as does everything under src/ the tests link.
      if(XH_TEST_OPTIMIZE AND _plain AND _dir MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)")
        target_compile_options(${_t} PRIVATE ${XH_TEST_OPTIMIZE})
        set(_kind testcode)
      endif()
    endif()

    get_target_property(_opt ${_t} XH_PCH)
    get_target_property(_has ${_t} PRECOMPILE_HEADERS)
    get_target_property(_reuse ${_t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(XH_PCH AND _plain AND NOT _opt STREQUAL "OFF" AND NOT _has AND NOT _reuse)
      target_precompile_headers(${_t} REUSE_FROM xh_pch_${_kind})
      # The file automoc compiles the target's moc output in is often empty where the sources
      # include their .moc themselves (tests) or hold few QObject classes (core); loading the
      # precompiled header would be most of its cost. A client library whose headers declare
      # QObject classes has their moc output there, which parses Qt Widgets anew without the
      # header (xh_client_foundation's: 12.1 s of processor time without, 9.9 s with it).
      set(_moc_headers FALSE)
      if(_kind STREQUAL "gui")
        get_target_property(_srcs ${_t} SOURCES)
        foreach(_s IN LISTS _srcs)
          if(_s MATCHES "\\.h$")
            get_filename_component(_h ${_s} ABSOLUTE BASE_DIR ${_dir})
            file(STRINGS ${_h} _q REGEX "Q_OBJECT" LIMIT_COUNT 1)
            if(_q)
              set(_moc_headers TRUE)
              break()
            endif()
          endif()
        endforeach()
      endif()
      if(NOT _moc_headers)
        get_target_property(_bin ${_t} BINARY_DIR)
        set_source_files_properties(${_bin}/${_t}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${_t}
          PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()

  # What the test command builds (scripts/test builds xh_tests, not all): every target but the
  # programs under tests/ and bench/ that no test runs, the benchmarks and the programs that
  # render screenshots. A program a test starts is built through the test's DEPENDS.
  # `scripts/build` with no targets still builds everything.
  add_custom_target(xh_tests)
  foreach(_t IN LISTS _all)
    get_target_property(_excluded ${_t} EXCLUDE_FROM_ALL)
    if(_excluded)
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    get_target_property(_dir ${_t} SOURCE_DIR)
    get_property(_test_program TARGET ${_t} PROPERTY XH_TEST_ENTRIES SET)
    if(_type STREQUAL "EXECUTABLE" AND _dir MATCHES "^${PROJECT_SOURCE_DIR}/(tests|bench)(/|$)"
       AND NOT _test_program)
      continue()
    endif()
    add_dependencies(xh_tests ${_t})
  endforeach()
endfunction()
