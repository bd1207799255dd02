# Build helpers shared by every folder's CMakeLists.

# One precompiled header per kind of target: the heavy headers nearly every file includes. The first target
# of a kind that asks compiles it; the others reuse that file, which needs the same compiler options
# everywhere. Libraries and programs share `kolibri_pch`; tests share `kolibri_test_pch`, which adds
# GoogleTest and is compiled with the tests' own options (kolibri_test_options).
set(KOLIBRI_PCH_HEADERS <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <string> <vector> <map>
    <memory> <functional> <optional>)
function(kolibri_precompiled_headers target)
  if(NOT TARGET kolibri_pch)
    add_library(kolibri_pch OBJECT "${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp")
    target_link_libraries(kolibri_pch PRIVATE nlohmann_json::nlohmann_json kolibri_warnings)
    target_compile_definitions(kolibri_pch PRIVATE GLM_ENABLE_EXPERIMENTAL)
    target_precompile_headers(kolibri_pch PRIVATE ${KOLIBRI_PCH_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM kolibri_pch)
endfunction()

# Tests compile as in a Debug build whatever the build type: their code is set-up and assertions, while the
# code they exercise is the libraries', built as the preset says. Optimising them took a third of the
# optimised build.
function(kolibri_test_options target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0> -g1)
endfunction()

function(kolibri_test_precompiled_headers target)
  if(NOT TARGET kolibri_test_pch)
    add_library(kolibri_test_pch OBJECT "${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp")
    target_link_libraries(kolibri_test_pch PRIVATE nlohmann_json::nlohmann_json GTest::gtest kolibri_warnings)
    target_compile_definitions(kolibri_test_pch PRIVATE GLM_ENABLE_EXPERIMENTAL)
    kolibri_test_options(kolibri_test_pch)
    target_precompile_headers(kolibri_test_pch PRIVATE ${KOLIBRI_PCH_HEADERS} <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM kolibri_test_pch)
endfunction()

# Compiles the target's sources a folder at a time (at most KOLIBRI_UNITY_FILES files per compiler run):
# the files of one folder share most of what they include and instantiate (GoogleTest, JSON, the engine),
# which a separate run per file compiled again each time. Files of one folder therefore need distinct names for
# their file-local helpers. -DKOLIBRI_UNITY_BUILD=OFF compiles every file on its own.
set(KOLIBRI_UNITY_FILES 16)
option(KOLIBRI_UNITY_BUILD "Compile sources a folder at a time" ON)
function(kolibri_unity_by_folder target)
  if(NOT KOLIBRI_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(folders)
  foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    list(APPEND folders "${folder}")
    list(APPEND "files_${folder}" "${source}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${folder}")
    string(MAKE_C_IDENTIFIER "${name}" name)
    list(LENGTH "files_${folder}" count)
    # Even chunks: a folder of 7 files compiles as 4 + 3, not 6 + 1.
    math(EXPR chunks "(${count} + ${KOLIBRI_UNITY_FILES} - 1) / ${KOLIBRI_UNITY_FILES}")
    set(index 0)
    foreach(source IN LISTS "files_${folder}")
      math(EXPR chunk "${index} * ${chunks} / ${count}")
      set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP "${name}_${chunk}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # Types from a file's anonymous namespace used by its fixtures are fine when that file is compiled inside
  # the folder's unity file; GCC only sees that they are no longer in the main file.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# Headers our own libraries may not include, by family, as stubs that stop the compiler with the reason. A
# library that must not see a family gets the stub folder first on its include path, which shadows the real
# headers even where they sit in the compiler's default search path (as GL, curl, SQLite and OpenSSL do).
find_path(KOLIBRI_SDL_DIR SDL.h PATH_SUFFIXES SDL2)
find_path(KOLIBRI_IMGUI_DIR imgui.h PATH_SUFFIXES imgui)
find_path(KOLIBRI_BULLET_DIR btBulletDynamicsCommon.h PATH_SUFFIXES bullet)
find_path(KOLIBRI_STB_DIR stb_image.h PATH_SUFFIXES stb)
find_path(KOLIBRI_EPOXY_PARENT epoxy/gl.h)
find_path(KOLIBRI_GL_PARENT GL/gl.h)
find_path(KOLIBRI_CURL_PARENT curl/curl.h)
find_path(KOLIBRI_OPENSSL_CONF_PARENT openssl/opensslconf.h)
find_path(KOLIBRI_SQLITE_DIR sqlite3.h)
find_path(KOLIBRI_HTTPLIB_DIR httplib.h)

# Writes a stub for every header under `root`, named `prefix/relative path` (or just the relative path when
# the prefix is empty: families whose flags put their own folder on the include path).
function(_kolibri_stub_tree stubs root prefix message)
  if(NOT root OR NOT IS_DIRECTORY "${root}")
    return()
  endif()
  file(GLOB_RECURSE headers RELATIVE "${root}" "${root}/*.h" "${root}/*.hpp")
  foreach(header IN LISTS headers)
    set(name "${header}")
    if(prefix)
      set(name "${prefix}/${header}")
    endif()
    file(CONFIGURE OUTPUT "${stubs}/${name}" CONTENT "#error \"<${name}> ${message}\"\n" @ONLY)
  endforeach()
endfunction()

function(_kolibri_stub_family stubs family message)
  if(family STREQUAL "SDL")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_SDL_DIR}" "" "${message}")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_SDL_DIR}" "SDL2" "${message}")
  elseif(family STREQUAL "GL")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_EPOXY_PARENT}/epoxy" "epoxy" "${message}")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_GL_PARENT}/GL" "GL" "${message}")
  elseif(family STREQUAL "ImGui")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_IMGUI_DIR}" "" "${message}")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_IMGUI_DIR}" "imgui" "${message}")
  elseif(family STREQUAL "stb")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_STB_DIR}" "" "${message}")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_STB_DIR}" "stb" "${message}")
  elseif(family STREQUAL "Bullet")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_BULLET_DIR}" "" "${message}")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_BULLET_DIR}" "bullet" "${message}")
  elseif(family STREQUAL "curl")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_CURL_PARENT}/curl" "curl" "${message}")
  elseif(family STREQUAL "OpenSSL")
    _kolibri_stub_tree("${stubs}" "${OPENSSL_INCLUDE_DIR}/openssl" "openssl" "${message}")
    _kolibri_stub_tree("${stubs}" "${KOLIBRI_OPENSSL_CONF_PARENT}/openssl" "openssl" "${message}")
  elseif(family STREQUAL "SQLite")
    foreach(header sqlite3.h sqlite3ext.h)
      file(CONFIGURE OUTPUT "${stubs}/${header}" CONTENT "#error \"<${header}> ${message}\"\n" @ONLY)
    endforeach()
  elseif(family STREQUAL "httplib")
    file(CONFIGURE OUTPUT "${stubs}/httplib.h" CONTENT "#error \"<httplib.h> ${message}\"\n" @ONLY)
  elseif(family STREQUAL "simdjson")
    file(CONFIGURE OUTPUT "${stubs}/simdjson.h" CONTENT "#error \"<simdjson.h> ${message}\"\n" @ONLY)
  else()
    message(FATAL_ERROR "unknown header family ${family}")
  endif()
endfunction()

# The game libraries see only our own headers (and glm and nlohmann-json, our vocabulary); the headless
# engine sees none of what the host library wraps.
set(KOLIBRI_GAME_FORBIDS SDL GL ImGui stb Bullet curl OpenSSL SQLite httplib simdjson)
set(KOLIBRI_GAME_FORBID_MESSAGE "is not for game code: it reaches the machine through src/platform")
set(KOLIBRI_ENGINE_FORBIDS SDL GL ImGui stb)
set(KOLIBRI_ENGINE_FORBID_MESSAGE
    "is for the host library (src/platform/host): the engine stays headless")

function(kolibri_forbid_headers target audience)
  set(stubs "${PROJECT_BINARY_DIR}/forbidden/${audience}")
  if(NOT TARGET _kolibri_stubs_${audience})
    add_custom_target(_kolibri_stubs_${audience})  # marks that the stubs of this audience exist
    foreach(family IN LISTS KOLIBRI_${audience}_FORBIDS)
      _kolibri_stub_family("${stubs}" ${family} "${KOLIBRI_${audience}_FORBID_MESSAGE}")
    endforeach()
  endif()
  target_include_directories(${target} BEFORE PRIVATE "${stubs}")
endfunction()

# One library per layer. Sources are picked up by folder (every .cpp below each of DIRS, except below
# EXCLUDE), so adding a file needs no edit here. A layer with no sources yet is just its dependencies.
# FORBID GAME or ENGINE keeps the families above out of the library's sources.
function(kolibri_library name)
  cmake_parse_arguments(ARG "" "FORBID" "DIRS;EXCLUDE;SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(sources ${ARG_SOURCES})
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp")
    foreach(excluded IN LISTS ARG_EXCLUDE)
      list(FILTER found EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/${excluded}/")
    endforeach()
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} kolibri_warnings)
  kolibri_precompiled_headers(${name})
  kolibri_unity_by_folder(${name})
  if(ARG_FORBID)
    kolibri_forbid_headers(${name} ${ARG_FORBID})
  endif()
endfunction()
