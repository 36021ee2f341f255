# How the tree is compiled and linked: compiler cache, linker, warnings, sanitizers and
# debug information. Included by the top CMakeLists.txt before any target is made;
# docs/BUILD.md explains each option and what it costs.

option(XH_PCH "Precompile the Qt headers once per kind of target (core, gui, test) and share them" ON)
option(XH_UNITY "Compile the sources of a target in batches (unity build): each batch parses the headers once" ON)
set(XH_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
option(XH_WERROR "Treat compiler warnings as errors (CI turns this on)" OFF)
option(XH_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(XH_LINKER "auto" CACHE STRING "Linker: auto (lld, else mold, else the compiler's default), lld, mold or default")
set_property(CACHE XH_LINKER PROPERTY STRINGS auto lld mold default)
option(XH_LEAN_MOC "Run moc with the tree's own include folders only, not Qt's and the system's" ON)
option(XH_SPLIT_DWARF "Keep the debug information in a .dwo file beside each object rather than copying it into every program that links the object" ON)
set(XH_TEST_DEBUG_INFO "-g1" CACHE STRING
    "Debug information for tests, test tools and benchmarks (line tables only by default; empty keeps the build type's)")
set(XH_TEST_OPTIMIZE "-O0" CACHE STRING
    "Optimisation of the test code under tests/ (the libraries and programs it tests keep the build type's; empty keeps it for tests too)")
set(XH_DEBUG_INFO "" CACHE STRING
    "Debug information for the whole tree in place of the build type's (empty keeps it; .ci/run gives -g1, line tables)")

# ccache: the precompiled headers are part of what it hashes. pch_defines and time_macros
# let it cache compiles that use them; the setting travels with the launcher so that a
# user's own ccache configuration is left alone.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(_xh_launcher /usr/bin/env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_xh_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_xh_launcher})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# Split debug information: the client and server libraries are linked into the programs,
# some seventy test programs and the benchmarks. With the debug information inside the
# objects, every program carried its own copy of the libraries' (about 100 MB each, 8 GB in
# all). With -gsplit-dwarf the debug information stays once, in the .dwo file beside each
# object; the programs keep only references to it, which gdb follows.
# The name indexes (pubnames, pubtypes) that GCC adds for split objects would stay in every
# program as well, and gdb finds its way without them. What still goes into a program (line
# tables, the addresses of the split parts) is compressed by the linker.
if(XH_SPLIT_DWARF)
  add_compile_options(-gsplit-dwarf -gno-pubnames)
endif()

# How much debug information the whole tree carries. The build type's -g (RelWithDebInfo: types,
# variables, inlined frames) is a third of the processor time of a compile here; CI, which
# only needs a backtrace with file and line when a test crashes, builds with -g1 (line tables)
# and keeps -O2, so that the warnings GCC gives only with optimisation stay as strong as in
# the build that ships. The option comes after the build type's flags, so -g1 lowers -g.
# What ships (scripts/build, the packages) keeps the build type's.
if(XH_DEBUG_INFO)
  add_compile_options(${XH_DEBUG_INFO})
endif()
# Not with the sanitizers: their instrumentation makes GCC warn of what the code does not do
# (-Warray-bounds on a read behind a size check), as GCC's manual says it may.
if(XH_WERROR AND NOT XH_SANITIZE)
  add_compile_options(-Werror)
endif()

# Sanitizers: any report fails the test that caused it. Leaks inside the system libraries
# (fontconfig, Chromium of the web engine, ...) are listed in tests/sanitizers/lsan.supp.
# Chromium inside Qt WebEngine frees one of its own objects with the size of another type
# (allocated and freed within libQt6WebEngineCore); AddressSanitizer cannot suppress that by
# library, so tests that link the web engine or the page view that loads it run with
# new_delete_type_mismatch=0 (xh_add_test); every other check stays on for them.
set(XH_TEST_ENVIRONMENT "")
set(XH_ASAN_OPTIONS "detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1")
if(XH_SANITIZE)
  set(_xh_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_xh_san})
  add_link_options(${_xh_san})
  # Tests that measure latencies know that they run instrumented (several times slower).
  add_compile_definitions(XH_SANITIZED=1)
  set(XH_TEST_ENVIRONMENT
    "ASAN_OPTIONS=${XH_ASAN_OPTIONS}"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0")
endif()

# The linker: lld links a test several times faster than ld.bfd. scripts/setup installs it.
include(CheckLinkerFlag)
set(_xh_ld "")
if(XH_LINKER STREQUAL "auto")
  find_program(XH_LLD_PROGRAM NAMES ld.lld)
  find_program(XH_MOLD_PROGRAM NAMES mold)
  if(XH_LLD_PROGRAM)
    set(_xh_ld lld)
  elseif(XH_MOLD_PROGRAM)
    set(_xh_ld mold)
  endif()
elseif(NOT XH_LINKER STREQUAL "default")
  set(_xh_ld ${XH_LINKER})
endif()
if(_xh_ld)
  check_linker_flag(CXX -fuse-ld=${_xh_ld} XH_HAVE_LD_${_xh_ld})
  if(XH_HAVE_LD_${_xh_ld})
    add_link_options(-fuse-ld=${_xh_ld})
    message(STATUS "Linker: ${_xh_ld}")
  elseif(NOT XH_LINKER STREQUAL "auto")
    message(FATAL_ERROR "XH_LINKER=${XH_LINKER}, but the compiler cannot link with it")
  endif()
endif()

check_linker_flag(CXX -Wl,--compress-debug-sections=zlib XH_HAVE_COMPRESSED_DEBUG)
if(XH_SPLIT_DWARF AND XH_HAVE_COMPRESSED_DEBUG)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# The directories whose targets are test code (tests/, bench/): they get XH_TEST_DEBUG_INFO
# in place of the build type's -g (see xh_light_debug_info).
function(xh_light_debug_info)
  if(NOT XH_TEST_DEBUG_INFO)
    return()
  endif()
  # The build type's flags come first on the command line; a later -g1 lowers -g to line tables.
  add_compile_options(${XH_TEST_DEBUG_INFO})
endfunction()

# Unity build: a target's sources are compiled in batches of XH_UNITY_BATCH, one translation
# unit per batch, so that the Qt headers are parsed and their templates instantiated once per
# batch rather than once per file. Names at file scope (anonymous namespaces, static
# functions, using-directives) are then shared by the files of a batch and must not clash;
# a file that cannot share gets the source property SKIP_UNITY_BUILD_INCLUSION.
if(XH_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${XH_UNITY_BATCH})
  # GCC warns when a class outside the anonymous namespace holds a member of a type inside
  # it, unless the class is defined in the main file: meant for headers, where the class
  # would differ per translation unit. In a batch every .cpp is an included file, so a test
  # class holding its file's helper would warn although it is defined once; a build with
  # XH_UNITY=OFF keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()
